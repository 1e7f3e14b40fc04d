#pragma once
// Page 1 of the contacts window, "Arzt-Patienten-Kontakte", with its actions: the list of the contacts
// whose mark and note (and the other data cells) can be typed over, while the running number, billing
// kind, year and time stamp cannot; the diagnosis of the current contact; its deletion; its opening for
// correction ("Details->", also a double click); the search and the billing buttons, which the window
// serves; and the time the window's opening took.

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace kalvera {

struct globale;
class kontaktlistenmodell;
class pv_run_logik;

namespace tables {
class Workspace;
}

class kontaktlistenseite : public QWidget {
    Q_OBJECT
  public:
    kontaktlistenseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, QWidget* parent = nullptr);
    ~kontaktlistenseite() override;

    // Reads the list again and shows the current contact.
    void zeigen();

    // "Löschen der ausgewählten  APKs".
    void loeschen();
    // "Details->": the current contact on its entry page.
    void details();
    // "Diagnose ->".
    void diagnosezeigen();

    QPushButton* loeschknopf() const { return command4_; }
    QPushButton* detailsknopf() const { return command3_; }
    QTableView* grid() const { return grid_; }
    QLabel* oeffnungszeit() const { return label2_; }
    QPushButton* einstellungenknopf() const { return command1_; }

  signals:
    // After "Details->" filled the correction: the entry page to activate.
    void korrekturgeoeffnet(int seite);
    void kontaktsuche();
    void rechnungsanlage();
    void ivdienstrechnung();
    void privatrechnung();
    void bestatterrechnung();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void aufdenkontakt();
    // Scrolls the current row into view with the rows and the size the view has now.
    void inblick();

    globale& g_;
    pv_run_logik& logik_;
    tables::Workspace& ws_;
    kontaktlistenmodell* liste_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* label2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command3_ = nullptr;
    // The current row is still to be shown: the view may not have its rows laid out or its size yet.
    bool inblickhalten_ = false;
};

}  // namespace kalvera
