#pragma once
// Page 1 of the contacts window, "Arzt-Patienten-Kontakte", with its actions: the list of the contacts
// whose mark and note (and the other data cells) can be typed over, while the running number, billing
// kind, year and time stamp cannot; the diagnosis of the current contact; its deletion; its opening for
// correction ("Details->", also a double click); the search and the billing buttons, which the window
// serves.

#include "contacts/seite_kontaktliste.h"

class QPushButton;

namespace kalvera {

struct globale;
class kontaktlistenmodell;

namespace tables {
class Workspace;
}

class kontaktlistenseite : public seite_kontaktliste {
    Q_OBJECT
  public:
    kontaktlistenseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, QWidget* parent = nullptr);
    ~kontaktlistenseite() override;

    void zeigen() override;

    // "Löschen der ausgewählten  APKs".
    void loeschen();
    // "Details->": the current contact on its entry page.
    void details();
    // "Diagnose ->".
    void diagnosezeigen();

    QPushButton* loeschknopf() const { return command4_; }
    QPushButton* detailsknopf() const { return command3_; }

  signals:
    // After "Details->" filled the correction: the entry page to activate.
    void korrekturgeoeffnet(int seite);
    void kontaktsuche();
    void rechnungsanlage();
    void ivdienstrechnung();
    void privatrechnung();
    void bestatterrechnung();

  private:
    void aufdenkontakt();

    globale& g_;
    pv_run_logik& logik_;
    tables::Workspace& ws_;
    kontaktlistenmodell* liste_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command3_ = nullptr;
};

}  // namespace kalvera
