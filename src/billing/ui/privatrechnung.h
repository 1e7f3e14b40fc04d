#pragma once
// The private invoice dialog `privatrechnung`: binds its fields to privatrechnung_logik, which decides.

#include <QWidget>
#include <memory>

#include "billing/privatrechnung_logik.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kalvera {

class dokumentenansicht;
struct empfaengerfelder;

class privatrechnung : public QWidget {
    Q_OBJECT
  public:
    privatrechnung(privatrechnung_logik::dienste d, QWidget* parent = nullptr);
    ~privatrechnung() override;

    // Opens the dialog for the current contact; false when it is no GOÄ contact (the dialog stays closed).
    bool oeffnen();
    privatrechnung_logik& logik() { return *logik_; }

  signals:
    // The dialog was closed: the contact list takes over again.
    void geschlossen();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void felderzeigen();
    void felderlesen();
    void erstellen();
    void verzeichniszeigen();
    void nummeruebernehmen();
    void schliessen();

    std::unique_ptr<privatrechnung_logik> logik_;
    std::unique_ptr<empfaengerfelder> empfaenger_felder_;
    QLineEdit *rn1_, *rn2_, *zeitpunkt_, *rdatum_, *zahldatum_, *angezeigt_, *lfdnr_;
    QPlainTextEdit* text_;
    QPushButton *erstellen_, *liste_, *schliessen_;
    QWidget* verzeichnis_;
    QTableWidget* grid_;
    dokumentenansicht* ansicht_;
    std::vector<rechnungsdatei> zeilen_;
};

}  // namespace kalvera
