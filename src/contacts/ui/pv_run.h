#pragma once
// The contacts window `pv_run`: the page frame with the contact list, the EBM and GOÄ entry pages, the
// invoice annex and the settings, the window-level buttons and the parked popups. A small shell: the
// logic is pv_run_logik, each page and popup is a class of its own.

#include <QElapsedTimer>
#include <filesystem>
#include <memory>

#include "frame/forms/formparameter.h"
#include "platform/ui/htmlview.h"

class QPushButton;
class QTabWidget;

namespace kalvera {

class abrechnungsanschluss;
class belegfenster;
class ebmdienste;
class erfassungsseite;
class kkassenfenster;
class neuposition;
class pv_run_logik;
class seite_einstellungen;
class seite_goae;
class ebmkontaktseite;
class kontaktlistenseite;
class seite_rechnung;
class lfdvon_bis;
class nachschlagesteuerung;
class pv_htmlbar;

class pv_run : public formparameter {
    Q_OBJECT
  public:
    // `arbeitsordner`: the folder of this running program's working tables. `abrechnung` and `dienste`: the
    // billing members of the window and of its EBM page, may be null.
    pv_run(globale& g, abrechnungsanschluss* abrechnung, ebmdienste* dienste,
           std::filesystem::path arbeitsordner, QWidget* parent = nullptr);
    ~pv_run() override;

    // The opening; false when the window's tables cannot be opened (the reason was shown).
    bool Init() override;

    pv_run_logik& logik() const { return *logik_; }
    QTabWidget* pageframe() const { return pageframe1_; }
    kontaktlistenseite* seite1() const { return seite1_; }
    ebmkontaktseite* seite2() const { return seite2_; }
    seite_goae* seite3() const { return seite3_; }
    neuposition* neupositionpopup() const { return neuposition_; }
    seite_rechnung* seite4() const { return seite4_; }
    seite_einstellungen* seite5() const { return seite5_; }
    lfdvon_bis* anlagenpopup() const { return lfdvon_bis_; }
    nachschlagesteuerung* nachschlag() const { return nachschlag_; }
    kkassenfenster* kkassenpopup() const { return kkassen_; }

    // Enables or disables the three new-contact buttons together.
    void neu_enabled(bool an);
    // The billing windows of the contact list's buttons; none: the buttons do nothing.
    void setBelegfenster(belegfenster* b) { belege_ = b; }

    // Parks the popups just below the visible area.
    void containerverbergen();
    // The hidden button hlocalresult: the distance from the look-up server's result file into the
    // distance field of page 2 when it is active, else of page 3; that field gets the focus.
    void hlocalresult();
    QPushButton* hlocalresultknopf() const { return hlocalresult_; }

    // --- the HTML side panel (pv_run_html.cpp)
    // The page view the panels use; empty: a view that shows nothing (tests).
    void setHtmlansicht(ui::HtmlViewFactory f) { htmlansicht_ = std::move(f); }
    // The hidden button hlocal, clicked by code with an address: shows it in a new panel.
    Q_INVOKABLE void hlocal(const QString& adresse);
    void url(const QString& adresse, bool datamode);
    void htmltoolbarerstellen(bool sichtbar);
    void htmltoolbaraufgeben();
    void htmltoolbarmaximieren();
    void htmltoolbarminimieren();
    void htmltoolbarandocken();
    void _screenanpassung();
    pv_htmlbar* htmltoolbar() const { return htmltoolbar_; }
    // The rule-book buttons "EBM" and "GOÄ": the whole local rule book in the side panel, brought back from
    // the dock first when the panel was docked away.
    void ebmhilfe();
    void goaehilfe();

    // The look-up could delete the previous result file on the server, so a new one can be fetched.
    bool ftp_is_ok = false;

  protected:
    void Destroy() override;

  private:
    QPushButton* knopf(const QString& name, const QString& caption, int links);
    erfassungsseite* erfassung() const;
    void zustandanwenden();
    void tabgewechselt(int index);
    // The rule-book buttons: created beside the window-level buttons, shown by the page that is active.
    void regelwerkknoepfeanlegen();
    void regelwerkknoepfezeigen(int aktiveseite);
    void regelwerkhilfe(const QString& adresse, const QString& titel);
    void positionsknoepfeverbinden(erfassungsseite* seite);
    // The insurer list of pages 2 and 3, and the list offered when the contact's insurer is missing.
    void kkassenverbinden();
    void beenden();
    // "Erzeugung Rechnungsanlage" and the popup's "Druck".
    void anlageoeffnen();
    void anlagedrucken();
    // "Suche..." of page 1 and the end of the search.
    void kontaktsuche();
    void sucheende(std::int64_t satznr);

    std::unique_ptr<pv_run_logik> logik_;
    ui::HtmlViewFactory htmlansicht_;
    pv_htmlbar* htmltoolbar_ = nullptr;
    QElapsedTimer oeffnungsuhr_;
    QTabWidget* pageframe1_ = nullptr;
    kontaktlistenseite* seite1_ = nullptr;
    ebmkontaktseite* seite2_ = nullptr;
    seite_goae* seite3_ = nullptr;
    seite_rechnung* seite4_ = nullptr;
    seite_einstellungen* seite5_ = nullptr;
    neuposition* neuposition_ = nullptr;
    lfdvon_bis* lfdvon_bis_ = nullptr;
    nachschlagesteuerung* nachschlag_ = nullptr;
    kkassenfenster* kkassen_ = nullptr;
    bool kkassenfehlt_ = false;
    abrechnungsanschluss* abrechnung_ = nullptr;
    QPushButton* neu_ebm_ = nullptr;
    QPushButton* neu_goae_ = nullptr;
    QPushButton* neu_iv_goae_ = nullptr;
    QPushButton* speichern_ = nullptr;
    QPushButton* verwerfen_ = nullptr;
    QPushButton* beenden_ = nullptr;
    QPushButton* hlocalresult_ = nullptr;
    QPushButton* ebmhilfe_ = nullptr;
    QPushButton* goaehilfe_ = nullptr;
    ebmdienste* dienste_ = nullptr;
    bool wechselt_ = false;
    belegfenster* belege_ = nullptr;
};

}  // namespace kalvera
