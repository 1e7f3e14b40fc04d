#pragma once
// The funeral-director letter popup `brieferstellung`: patient block, address list over `adressen`,
// letter number, the letter's own preview and the list of letters; binds to brieferstellung_logik.

#include <QWidget>
#include <array>
#include <memory>

#include "billing/brieferstellung_logik.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvera {

namespace tables {
class Cursor;
}
class dokumentenansicht;
struct empfaengerfelder;
class verzeichnisfenster;

class brieffenster : public QWidget {
    Q_OBJECT
  public:
    brieffenster(brieferstellung_logik::dienste d, tables::Cursor& adressen, QWidget* parent = nullptr);
    ~brieffenster() override;

    void oeffnen();
    brieferstellung_logik& logik() { return *logik_; }

  signals:
    void geschlossen();

  private:
    // Tells the user that a typed address did not reach the table.
    void nichtgespeichert(const Status& s);
    void adressenladen();
    void adressenaendern(int zeile, int spalte);
    void neueadresse();
    void uebernehmen();
    void fuerempfaenger();
    void felderlesen();
    void zeigen();

    std::unique_ptr<brieferstellung_logik> logik_;
    tables::Cursor& adressen_;
    std::unique_ptr<empfaengerfelder> empfaenger_felder_;
    QLineEdit *zeitpunkt_, *geburt_;
    QLineEdit *rn1_, *rn2_, *rdatum_, *darstelldn_;
    std::array<QLabel*, 5> adresse_{};
    QTableWidget* adressliste_;
    QWidget* briefadresse_;
    QPushButton* empfaenger_;
    dokumentenansicht* ansicht_;
    verzeichnisfenster* liste_;
    bool laden_ = false;
};

}  // namespace kalvera
