#pragma once
// The positions container `Container1` of the entry pages: the grid of the working positions, their
// totals (on the GOÄ page also the travel fee, its divisor and the insurer's multiplier) and the buttons
// to delete, renumber and save.

#include <QWidget>

#include "contacts/positionsmodell.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kalvera {

struct summenanzeige;

class positionscontainer : public QWidget {
    Q_OBJECT
  public:
    positionscontainer(gebuehrenordnung ordnung, QWidget* parent = nullptr);

    void zeilensetzen(std::vector<positionszeile> zeilen);
    void summensetzen(const summenanzeige& s, const QString& ckkfaktor);
    // The number of the row under the grid's cursor; 0 when there is none.
    int aktuelleposition() const;

    QTableView* grid() const { return grid_; }
    QPushButton* loeschenknopf() const { return loeschen_; }
    QPushButton* umnummerierknopf() const { return umnummerieren_; }
    QPushButton* okspeichernknopf() const { return okspeichern_; }

  signals:
    void loeschen();
    void umnummerieren();
    void okspeichern();

  private:
    QLineEdit* anzeige(const char* name, const QString& tooltip);

    gebuehrenordnung ordnung_;
    positionsmodell modell_;
    QTableView* grid_;
    QLineEdit* summepos_;
    QLineEdit* summeergebnis1_;
    QLineEdit* summeergebnis2_;
    QLineEdit* summeauslagen_ = nullptr;
    QLineEdit* summepunkte_ = nullptr;
    QLineEdit* summeohneauslagen_ = nullptr;
    QLineEdit* wegegeld_ = nullptr;
    QLabel* teilerstring_ = nullptr;
    QLineEdit* kkfaktor_ = nullptr;
    QPushButton* loeschen_;
    QPushButton* umnummerieren_;
    QPushButton* okspeichern_;
};

}  // namespace kalvera
