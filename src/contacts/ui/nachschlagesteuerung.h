#pragma once
// The look-ups of the contacts window: it owns their popups (children of the window, so they close with
// it), answers the entry points of the EBM and GOÄ pages (patient history, street, places, doctors,
// emergency fee, ICD, the online ICD catalogue), offers the insurer and place-name popups and the place
// list of a postcode for a list control, and runs the contact search of page 1. The decisions are
// nachschlagen's; this class binds them to the controls and moves the focus.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/result.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kalvera {

struct bedingung;
struct globale;
class erfassungsseite;
class icdfenster;
class nachschlagefenster;
class nachschlagen;
class pv_run_logik;
class suchfenster;

namespace tables {
class Database;
class Workspace;
}  // namespace tables

class nachschlagesteuerung : public QObject {
    Q_OBJECT
  public:
    nachschlagesteuerung(globale& g, pv_run_logik& logik, tables::Workspace& ws,
                         std::filesystem::path arbeitsordner, QWidget* form);
    ~nachschlagesteuerung() override;

    // Opens the tables and builds the popups; the window's tables must be open.
    Status oeffnen(const std::shared_ptr<tables::Database>& db);
    void verbinden(erfassungsseite* seite);
    // Parks every popup.
    void verbergen();

    // --- the look-ups (the window's methods of the same names)
    void arzteingabe(const QString& text, QLineEdit* feld, QWidget* danach);
    void arztuebernahme(std::int64_t satznr);
    void nameneingabe(const QString& text, erfassungsseite* seite);
    void namenuebernahme(std::int64_t satznr);
    void strasseneingabe(const QString& text, QLineEdit* feld);
    void ortsliste(long long plz, QLineEdit* feld, QWidget* danach);
    void ortsnameneintrag(const QString& ort);
    void ortpruefen(const QString& text, QLineEdit* feld);
    // The insurer popup over `kassen` and the place-name popup over `orte`: the take-over writes the name
    // into the field (the postcode field is not written); the focus stays.
    void kasseneingabe(const QString& text, QLineEdit* feld);
    void kassenuebernahme(std::int64_t satznr);
    void ortseingabe(const QString& text, QLineEdit* ort, QLineEdit* plz);
    void ortsuebernahme(std::int64_t satznr);
    // The places of a postcode into a list or combo control (QListWidget, QComboBox), the first one chosen;
    // a postcode that is no number is refused with a message. The control is filled again only for
    // another postcode or another control.
    void ortsliste_erstellen(const QString& plz, QWidget* liste);
    // `fallignorieren`: the picker's case box is ticked first.
    void icdeingabe(QPlainTextEdit* feld, bool fallignorieren = false);
    void icduebernahme(std::int64_t satznr);
    void nfgeingabe(QLineEdit* betrag, QLineEdit* grund);
    void nfguebernahme(std::int64_t satznr);

    // --- contact search of page 1: opened over `rahmen` (window coordinates)
    void sucheoeffnen(const QRect& rahmen);
    // Called when the search ends with the record that kontakte2 stands on (0: none).
    std::function<void(std::int64_t satznr)> sucheende;
    // The online ICD catalogue in the side panel.
    std::function<void()> icdkatalog;

    nachschlagen& logik() const { return *n_; }
    nachschlagefenster* aerzte() const { return aerzte_; }
    nachschlagefenster* patienten() const { return patienten_; }
    nachschlagefenster* strassen() const { return strassen_; }
    nachschlagefenster* ortsnamenliste() const { return ortsnamenliste_; }
    nachschlagefenster* gebuehren() const { return gebuehren_; }
    nachschlagefenster* kassen() const { return kassen_; }
    nachschlagefenster* orte() const { return orte_; }
    icdfenster* icd() const { return icd_; }
    suchfenster* suchen() const { return suchen_; }
    QLabel* ortfehler() const { return ortfehler_; }

  private:
    // Below a field of the window: 25 units under its bottom edge.
    QPoint unter(QWidget* feld) const;
    // Writes a text into a bound field of the active entry page and into the contact.
    void schreiben(QLineEdit* feld, const QString& text);
    void merken();
    void zurueck();
    // A catalogue popup (doctors, streets, insurers, places) filtered by `b` and shown under the field.
    void katalogoeffnen(nachschlagefenster* f, const char* alias, const bedingung& b, QLineEdit* feld,
                        const QString& titel);
    // Its take-over: the name of the row `satznr` into `ziel`, or (0) a cancel that drops what was typed
    // after "Neu" or "Korrektur"; then the popup is parked.
    void katalognehmen(nachschlagefenster* f, const char* alias, std::int64_t satznr, QLineEdit* ziel,
                       const QString& titel);
    erfassungsseite* aktiveseite() const;

    globale& g_;
    pv_run_logik& logik_;
    tables::Workspace& ws_;
    QWidget* form_;
    std::unique_ptr<nachschlagen> n_;
    nachschlagefenster* aerzte_ = nullptr;
    nachschlagefenster* patienten_ = nullptr;
    nachschlagefenster* strassen_ = nullptr;
    nachschlagefenster* ortsnamenliste_ = nullptr;
    nachschlagefenster* gebuehren_ = nullptr;
    nachschlagefenster* kassen_ = nullptr;
    nachschlagefenster* orte_ = nullptr;
    icdfenster* icd_ = nullptr;
    suchfenster* suchen_ = nullptr;
    QLabel* ortfehler_ = nullptr;
    std::vector<erfassungsseite*> seiten_;

    // the targets of the running look-ups
    std::string a_;  // the alias selected before a popup opened
    QPointer<QLineEdit> arztreferenz_, nfgreferenz1_, nfgreferenz2_, ortreferenz_;
    QPointer<QLineEdit> kassenreferenz_, plzreferenz_;
    // the postcode and the control that ortsliste_erstellen filled last
    long long lastplz_ = 0;
    QPointer<QWidget> lastplzliste_;
    QPointer<QWidget> arztfolgereferenz_;
    QPointer<erfassungsseite> namenseite_;
    QPointer<QPlainTextEdit> icdreferenz_;
    // A cancelled ICD picker gives the focus back to the diagnosis without opening it again.
    bool icdgesperrt_ = false;
};

}  // namespace kalvera
