/*
 * Connects the entry pages with the look-up popups. A page's signal filters or positions an alias
 * and shows the popup under the field, whose pointer is remembered; the popup later answers with a
 * record number, 0 meaning cancel, and the chosen text goes into that field and into the contact.
 * oeffnen has to succeed before a page sends its first look-up, since it creates the popups.
 * merken and zurueck enclose a look-up so that the alias selected before it is selected again
 * afterwards; with a popup, the two calls lie in different methods.
 */
#include "contacts/ui/nachschlagesteuerung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBlock>
#include <QTimer>

#include "contacts/nachschlagen.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/erfassungsseite.h"
#include "contacts/ui/icdfenster.h"
#include "contacts/ui/nachschlagefenster.h"
#include "contacts/ui/suchfenster.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

using aktion = nachschlagefenster::aktion;

// The contact's field behind a text field of an entry page.
const char* kontaktfeld(const QLineEdit* e) {
    // The keys are the widgets' object names and are compared with case, so "Namen" matches and
    // "namen" does not. Renaming a widget on a page without changing this table would stop its
    // text from reaching the contact through schreiben.
    static const std::pair<const char*, const char*> felder[] = {{"Namen", "namen"},
                                                                 {"vornamen", "vornamen"},
                                                                 {"strasse", "strasse"},
                                                                 {"hausnr", "hausnr"},
                                                                 {"ort", "ort"},
                                                                 {"kasse", "kasse"},
                                                                 {"kkasse", "kkasse"},
                                                                 {"weiterarzt", "weit_arzt"},
                                                                 {"vertragsarzt", "vert_arzt"},
                                                                 {"nfgbegruendung", "nf_grund"}};
    const QString n = e->objectName();
    for (const auto& [name, feld] : felder)
        if (n == QLatin1String(name)) return feld;
    return nullptr;
}

void meldungzeigen(globale& g, const Status& s, const QString& titel) {
    ui::Message m;
    m.text = QString::fromStdString(s.message);
    m.title = titel;
    m.explains = true;
    g.dialoge->messageBox(m);
}

}  // namespace

// No popup is built here; that waits for oeffnen, because the popups are constructed on cursors
// that n_ hands out.
nachschlagesteuerung::nachschlagesteuerung(globale& g, pv_run_logik& logik, tables::Workspace& ws,
                                           std::filesystem::path arbeitsordner, QWidget* form)
    : QObject(form),
      g_(g),
      logik_(logik),
      ws_(ws),
      form_(form),
      n_(std::make_unique<nachschlagen>(ws, std::move(arbeitsordner))) {}

// Defined here, where nachschlagen is a complete type, which unique_ptr needs in order to delete
// it.
nachschlagesteuerung::~nachschlagesteuerung() = default;

Status nachschlagesteuerung::oeffnen(const std::shared_ptr<tables::Database>& db) {
    if (Status s = n_->oeffnen(db); !s) return s;
    // Another database may hold other places for the same postcode, so the remembered postcode and
    // widget are dropped and ortsliste_erstellen reads again.
    lastplz_ = 0;
    lastplzliste_ = nullptr;
    // On a second call only n_ is opened anew. The popups keep the cursor references they got the
    // first time, so n_ has to go on using the same cursor objects for its aliases.
    if (aerzte_) return Status::ok();  // the popups stand already
    const auto knoepfe = nachschlagefenster::katalogknoepfe(true, true);
    aerzte_ =
        new nachschlagefenster(QStringLiteral("aerzte"), n_->katalog("aerzte"),
                               {{"namen", QStringLiteral("Titel & Namen"), false}}, knoepfe, true, form_);
    aerzte_->liste()->setToolTip(QStringLiteral("Enter / DblClick zur Übernahme"));
    strassen_ = new nachschlagefenster(QStringLiteral("strassen"), n_->katalog("strassen"),
                                       {{"strasse", QStringLiteral("Strasse"), false}}, knoepfe, true, form_);
    strassen_->setToolTip(QStringLiteral("Enter/DblClick im Datenblatt "));
    // Enter is not wired to take a patient over, and without Neu and Korrektur this list never
    // becomes editable.
    patienten_ = new nachschlagefenster(QStringLiteral("patienten"), n_->katalog("kontakte1"),
                                        {{"namen", QStringLiteral("Namen"), true},
                                         {"vornamen", QStringLiteral("Vornamen"), true},
                                         {"gebdat", QStringLiteral("Gebdat"), true},
                                         {"strasse", QStringLiteral("Strasse"), true},
                                         {"zeitpunkt", QStringLiteral("Kontakte"), true}},
                                        nachschlagefenster::katalogknoepfe(false, false), false, form_);
    patienten_->resize(560, 240);
    // The two buttons have their own names and captions but the usual actions, so the handler
    // below tells them apart by action and not by text.
    ortsnamenliste_ = new nachschlagefenster(QStringLiteral("ortsnamenliste"), n_->katalog("ortsliste"),
                                             {{"ort", QStringLiteral("Ort"), true}},
                                             {{aktion::uebernahme, QStringLiteral("ok"), QStringLiteral("ok"),
                                               QStringLiteral("mit <- in die Liste oder Enter für ok")},
                                              {aktion::abbrechen, QStringLiteral("x"), QStringLiteral("x"),
                                               QStringLiteral("Ortsauswahl ausblenden")}},
                                             true, form_);
    ortsnamenliste_->resize(260, 160);
    gebuehren_ = new nachschlagefenster(
        QStringLiteral("gebuehren"), n_->katalog("gebuehren"),
        {{"betrag", QStringLiteral("Betrag"), false}, {"grund", QStringLiteral("Grund"), false}}, knoepfe,
        true, form_);
    kassen_ = new nachschlagefenster(QStringLiteral("kassen"), n_->katalog("kassen"),
                                     {{"kasse", QStringLiteral("Kasse"), false}}, knoepfe, false, form_);
    orte_ = new nachschlagefenster(
        QStringLiteral("orte"), n_->katalog("orte"),
        {{"ort", QStringLiteral("Ort"), false}, {"orte_id", QStringLiteral("Orte_id"), false}},
        nachschlagefenster::katalogknoepfe(true, false), false, form_);
    icd_ = new icdfenster(*n_, form_);
    suchen_ = new suchfenster(g_, *n_, form_);
    ortfehler_ = ui::named(new QLabel(QStringLiteral("Fehler in Ortsbezeichnung !"), form_),
                           QStringLiteral("ortfehler"));
    ortfehler_->setAutoFillBackground(true);
    ortfehler_->setStyleSheet(QStringLiteral("background: #ffffe0; border: 1px solid #a0a0a0; padding: 2px"));
    ortfehler_->hide();

    // the catalogue popups: "Übernahme", "Neu", "Korrektur", "Abbrechen"
    const struct {
        nachschlagefenster* f;
        const char* alias;
        // Gets the number of the chosen record, or 0 for a cancel, and has to park the popup in
        // both cases.
        std::function<void(std::int64_t)> nehmen;
        // Supplies the text a new row starts with. It is a function so that the field is read when
        // Neu is pressed, not when this table is built.
        std::function<QString()> neutext;
    } kataloge[] = {
        {aerzte_, "aerzte", [this](std::int64_t s) { arztuebernahme(s); },
         [this] { return arztreferenz_ ? arztreferenz_->text() : QString(); }},
        {strassen_, "strassen",
         [this](std::int64_t s) {
             // the street popup has no opening field of its own: the active page's street
             erfassungsseite* seite = aktiveseite();
             katalognehmen(strassen_, "strassen", s, seite ? seite->feld(QStringLiteral("strasse")) : nullptr,
                           QStringLiteral("Straßen"));
             if (seite) seite->feld(QStringLiteral("hausnr"))->setFocus();
         },
         [this] {
             erfassungsseite* seite = aktiveseite();
             return seite ? seite->feld(QStringLiteral("strasse"))->text() : QString();
         }},
        {gebuehren_, "gebuehren", [this](std::int64_t s) { nfguebernahme(s); },
         [this] { return nfgreferenz2_ ? nfgreferenz2_->text() : QString(); }},
        {kassen_, "kassen", [this](std::int64_t s) { kassenuebernahme(s); },
         [this] { return kassenreferenz_ ? kassenreferenz_->text() : QString(); }},
        {orte_, "orte", [this](std::int64_t s) { ortsuebernahme(s); },
         [this] { return ortreferenz_ ? ortreferenz_->text() : QString(); }},
    };
    for (const auto& k : kataloge) {
        // k is captured by value, because the kataloge array ends with oeffnen while the
        // connection lives on.
        connect(k.f, &nachschlagefenster::gewaehlt, this, [this, k](aktion a) {
            switch (a) {
                case aktion::uebernahme:
                    // A list without a current row gives 0 here, which the take-over functions
                    // treat like a cancel.
                    k.nehmen(k.f->aktuellersatz());
                    break;
                case aktion::abbrechen:
                    k.nehmen(0);
                    break;
                case aktion::neu: {
                    // For the fee list the text comes from the reason field, not from the amount,
                    // and the row is created by a call of its own.
                    const Status s = std::string(k.alias) == "gebuehren"
                                         ? n_->neuegebuehr(k.neutext())
                                         : n_->neuerzeile(k.alias, k.neutext());
                    if (!s) {
                        meldungzeigen(g_, s, QStringLiteral("Neu"));
                        break;
                    }
                    // The cursor is expected to stand on the row just created; its record number
                    // tells the list which row to show. Only then is the list unlocked, so the
                    // user starts typing in the new row.
                    k.f->neuezeile(n_->katalog(k.alias).recno());
                    k.f->bearbeitbar(true);
                    k.f->liste()->setFocus();
                    break;
                }
                case aktion::korrektur:
                    // The popup has already unlocked its list before it sent the signal.
                    break;
            }
        });
    }
    connect(patienten_, &nachschlagefenster::gewaehlt, this,
            [this](aktion a) { namenuebernahme(a == aktion::uebernahme ? patienten_->aktuellersatz() : 0); });
    connect(ortsnamenliste_, &nachschlagefenster::gewaehlt, this, [this](aktion a) {
        if (a != aktion::uebernahme) {
            ortsnamenliste_->parken();
            return;
        }
        tables::Cursor& liste = n_->katalog("ortsliste");
        const std::int64_t satz = ortsnamenliste_->aktuellersatz();
        QString ort;
        // ort stays empty when the list has no current row or the record cannot be reached; the
        // page's field is then left as it is.
        if (satz > 0 && liste.goTo(satz)) ort = textvon(liste, "ort");
        ortsnamenliste_->parken();
        if (!ort.isEmpty()) ortsnameneintrag(ort);
    });
    connect(icd_, &icdfenster::uebernahme, this, &nachschlagesteuerung::icduebernahme);
    connect(suchen_, &suchfenster::beendet, this, [this] {
        if (sucheende) sucheende(n_->suchtreffer());
    });
    verbergen();
    return Status::ok();
}

void nachschlagesteuerung::verbinden(erfassungsseite* seite) {
    // Registration order matters, since the first page is the fallback in aktiveseite. A page
    // should be passed once only: a second call would connect its signals again and run the
    // look-ups twice.
    seiten_.push_back(seite);
    connect(seite, &erfassungsseite::patientensuche, this,
            [this, seite](const QString& namen) { nameneingabe(namen, seite); });
    connect(seite, &erfassungsseite::arztsuche, this, &nachschlagesteuerung::arzteingabe);
    connect(seite, &erfassungsseite::strassensuche, this,
            [this](const QString& text, QLineEdit* feld, QWidget*) { strasseneingabe(text, feld); });
    connect(seite, &erfassungsseite::ortsliste, this, &nachschlagesteuerung::ortsliste);
    connect(seite, &erfassungsseite::ortpruefen, this, &nachschlagesteuerung::ortpruefen);
    connect(seite, &erfassungsseite::ortslistefokus, this, [this] {
        // The pointer test covers a signal that arrives before oeffnen; a parked list must not get
        // the focus.
        if (ortsnamenliste_ && ortsnamenliste_->isVisible()) ortsnamenliste_->liste()->setFocus();
    });
    connect(seite, &erfassungsseite::icdeingabe, this, &nachschlagesteuerung::icdeingabe);
    connect(seite, &erfassungsseite::nfgeingabe, this,
            [this](const QString&, QLineEdit* betrag, QLineEdit* grund) { nfgeingabe(betrag, grund); });
    connect(seite, &erfassungsseite::icdkatalog, this, [this] {
        if (icdkatalog) icdkatalog();
    });
}

void nachschlagesteuerung::verbergen() {
    // The null tests allow this to be called before the popups exist. The search window is not
    // among those hidden here.
    for (nachschlagefenster* f :
         {aerzte_, patienten_, strassen_, ortsnamenliste_, gebuehren_, kassen_, orte_})
        if (f) f->parken();
    if (icd_) icd_->parken();
    if (ortfehler_) ortfehler_->hide();
}

QPoint nachschlagesteuerung::unter(QWidget* feld) const {
    // The popups are children of the form, so the point is mapped into the form's coordinates. A
    // field 22 high whose top lies at y = 100 gives y = 100 + 22 + 25 = 147.
    return feld->mapTo(form_, QPoint(0, feld->height() + 25));
}

void nachschlagesteuerung::schreiben(QLineEdit* feld, const QString& text) {
    // A null target is accepted and ignored, since a take-over can happen with no field
    // remembered.
    if (!feld) return;
    feld->setText(text);
    // A field missing from the table in kontaktfeld gets its text on screen only. If the write to
    // the contact fails, the message appears but the text stays in the widget.
    if (const char* f = kontaktfeld(feld)) {
        if (Status s = logik_.kontakte().replace(f, wert(text)); !s)
            meldungzeigen(g_, s, QStringLiteral("Übernahme"));
    }
}

// There is a single slot, so a further merken replaces the alias held until then.
void nachschlagesteuerung::merken() { a_ = ws_.selectedAlias(); }

void nachschlagesteuerung::zurueck() {
    // The alias may have been closed in the meantime, hence the test. a_ is not cleared, so a
    // second call selects the same alias again.
    if (!a_.empty() && ws_.isOpen(a_))
        proceedDespite(ws_.select(a_),
                       "an alias that is open can be selected; the look-up is done either way");
}

erfassungsseite* nachschlagesteuerung::aktiveseite() const {
    for (erfassungsseite* s : seiten_)
        if (s->nummer() == logik_.aktiveseite()) return s;
    // If no page carries the active number the first registered one stands in; null is returned
    // only before the first verbinden, and callers test for it.
    return seiten_.empty() ? nullptr : seiten_.front();
}

// --- doctors

void nachschlagesteuerung::arzteingabe(const QString& text, QLineEdit* feld, QWidget* danach) {
    // Both pointers are kept for arztuebernahme, which runs only when the user has chosen in the
    // popup.
    arztreferenz_ = feld;
    arztfolgereferenz_ = danach;
    katalogoeffnen(aerzte_, "aerzte", arztbedingung(text), feld, QStringLiteral("Ärzte"));
}

void nachschlagesteuerung::arztuebernahme(std::int64_t satznr) {
    katalognehmen(aerzte_, "aerzte", satznr, arztreferenz_, QStringLiteral("Ärzte"));
    // The focus moves on after a cancel too, so the user is not left in the popup that was just
    // parked.
    if (arztfolgereferenz_) arztfolgereferenz_->setFocus();
    zurueck();
}

void nachschlagesteuerung::katalogoeffnen(nachschlagefenster* f, const char* alias, const bedingung& b,
                                          QLineEdit* feld, const QString& titel) {
    // The alias is remembered before the filter runs, so that zurueck at the take-over leads back
    // to the one in use before the look-up. feld must not be null, as the popup is placed by it.
    merken();
    // A failed filter is reported but does not stop the popup. The filter has to come before
    // zeigen, which reads the rows.
    if (auto r = n_->filtern(alias, b); !r) meldungzeigen(g_, r.status(), titel);
    f->zeigen(unter(feld));
}

void nachschlagesteuerung::katalognehmen(nachschlagefenster* f, const char* alias, std::int64_t satznr,
                                         QLineEdit* ziel, const QString& titel) {
    // Three results are possible for a chosen record: an error is shown, an empty result writes
    // nothing, and a text goes into the target and its contact field. The popup is parked in each
    // case, and zurueck is left to the caller.
    if (satznr != 0) {
        auto r = n_->uebernahme(alias, satznr);
        if (!r) {
            meldungzeigen(g_, r.status(), titel);
        } else if (*r) {
            schreiben(ziel, **r);
        }
    } else {
        n_->abbrechen(alias);
    }
    f->parken();
}

// --- patient history

void nachschlagesteuerung::nameneingabe(const QString& text, erfassungsseite* seite) {
    // Remembered because the patient is taken over later, and then into the page that asked, even
    // if another one is active by that time.
    namenseite_ = seite;
    merken();
    auto r = n_->patientpositionieren(text);
    if (!r) {
        meldungzeigen(g_, r.status(), QStringLiteral("Nameneingabe"));
        return;
    }
    patienten_->zeigen(unter(seite->feld(QStringLiteral("Namen"))));
    // With no patient data the popup is still shown, empty or not, and the message follows it.
    if (!*r) {
        ui::Message m;
        m.text = QStringLiteral("Es gibt noch keine Kontaktdaten!");
        m.title = QStringLiteral("Nameneingabe");
        m.timeoutMs = 2;
        g_.dialoge->messageBox(m);
    }
}

void nachschlagesteuerung::namenuebernahme(std::int64_t satznr) {
    // a take-over while the list shows no row takes nothing, as a cancel
    const auto p = satznr != 0 ? n_->patient(satznr) : std::nullopt;
    if (p && namenseite_) {
        erfassungsseite* s = namenseite_;
        logik_.lastdata = true;
        schreiben(s->feld(QStringLiteral("Namen")), p->namen);
        schreiben(s->feld(QStringLiteral("vornamen")), p->vornamen);
        // Birth date and postcode are not in kontaktfeld's table. The widget gets formatted text,
        // while the contact gets the date or the number itself. An invalid date empties the
        // widget.
        if (auto* geb = s->findChild<QLineEdit*>(QStringLiteral("Gebdat"))) {
            geb->setText(p->gebdat.isValid() ? p->gebdat.toString(QStringLiteral("dd.MM.yyyy")) : QString());
            logik_.kontaktfeld("gebdat", wert(p->gebdat));
        }
        QButtonGroup* gruppe = s->geschlecht(false)->group();
        // In an exclusive group a checked button cannot be cleared by setChecked(false). For a
        // patient with neither m nor w set, the previous patient's choice would stay, so
        // exclusivity is lifted for the two calls and restored afterwards.
        if (gruppe) gruppe->setExclusive(false);
        s->geschlecht(false)->setChecked(p->m);
        s->geschlecht(true)->setChecked(p->w);
        if (gruppe) gruppe->setExclusive(true);
        // The page's own record of the choice is set along with the buttons.
        logik_.seite(s->nummer()).m = p->m;
        logik_.seite(s->nummer()).w = p->w;
        schreiben(s->feld(QStringLiteral("strasse")), p->strasse);
        schreiben(s->feld(QStringLiteral("hausnr")), p->hausnr);
        if (auto* plz = s->findChild<QLineEdit*>(QStringLiteral("Plz"))) {
            // The postcode is a number, so leading zeros are put back for display: 1067 becomes
            // "01067". A value of 0 or less shows an empty field.
            plz->setText(p->plz > 0 ? QString::number(p->plz).rightJustified(5, QLatin1Char('0'))
                                    : QString());
            logik_.kontaktfeld("plz", tables::Value(p->plz));
        }
        schreiben(s->feld(QStringLiteral("ort")), p->ort);
        s->km()->setValue(p->km_haus);
        schreiben(s->feld(QStringLiteral("kasse")), p->kasse);
        // Told last, when the page's fields already hold the patient's data.
        s->patientuebernommen(satznr);
    }
    patienten_->parken();
    zurueck();
}

// --- streets

void nachschlagesteuerung::strasseneingabe(const QString& text, QLineEdit* feld) {
    merken();
    // No popup is involved, so merken and zurueck both lie in this method. An empty result means
    // there is nothing to propose, and the field keeps what was typed.
    auto r = n_->strassenvortrag(text);
    if (!r) {
        meldungzeigen(g_, r.status(), QStringLiteral("Straßen"));
    } else if (*r) {
        g_.dialoge->showWaitWindow(QStringLiteral("Straßenvortrag"));
        schreiben(feld, **r);
        feld->setCursorPosition(static_cast<int>((*r)->size()));
    }
    zurueck();
}

// --- places

void nachschlagesteuerung::ortsliste(long long plz, QLineEdit* feld, QWidget* danach) {
    merken();
    auto r = n_->ortsliste(plz, feld->text());
    if (!r) {
        meldungzeigen(g_, r.status(), QStringLiteral("Ortsliste"));
        zurueck();
        return;
    }
    // An invalid postcode shows a waiting text, a single place is taken without asking, and
    // several places are offered in the list.
    switch (r->ergebnis) {
        case ortslistenergebnis::art::ungueltig:
            g_.dialoge->showWaitWindow(r->wartetext);
            ortsnamenliste_->parken();
            break;
        case ortslistenergebnis::art::eindeutig:
            ortsnamenliste_->parken();
            // An unchanged place is not written again, which spares the contact a needless
            // replace.
            if (feld->text() != r->ort) schreiben(feld, r->ort);
            if (danach) danach->setFocus();
            break;
        case ortslistenergebnis::art::liste: {
            tables::Cursor& liste = n_->katalog("ortsliste");
            // the list stands on the first place that the typed text begins; a failed step leaves it on
            // an earlier row, which the user can still move from
            Status s = liste.top();
            // zeile counts from the first row: 3 means top and then three steps, ending on the
            // fourth row, while 0 stays on the first. The popup then picks up the cursor's
            // position when it reloads.
            if (s && r->zeile > 0) s = liste.skip(r->zeile);
            proceedDespite(s, "the list is shown where it stands");
            // under the field; the focus stays in it for typing on
            ortsnamenliste_->zeigen(unter(feld), false);
            break;
        }
    }
    zurueck();
}

void nachschlagesteuerung::ortsnameneintrag(const QString& ort) {
    // The list's own handler has parked it already; parking again does no harm and serves callers
    // that come here directly.
    ortsnamenliste_->parken();
    if (erfassungsseite* s = aktiveseite()) schreiben(s->feld(QStringLiteral("ort")), ort);
}

void nachschlagesteuerung::ortpruefen(const QString& text, QLineEdit* feld) {
    // An error from an earlier check disappears first, so it does not remain when this check
    // succeeds or cannot be made.
    ortfehler_->hide();
    merken();
    auto n = n_->ortslistenzahl(text, logik_.lastortkorrekt);
    // The alias is restored before the result is looked at, so the error return needs no call of
    // its own.
    zurueck();
    if (!n) {
        meldungzeigen(g_, n.status(), QStringLiteral("Ortsprüfung"));
        return;
    }
    // No match shows the error label and one match corrects the field, whereas several matches
    // leave the field and show nothing.
    if (*n == 0) {
        ortfehler_->setText(nachschlagen::ortfehlertext(logik_.lastortkorrekt));
        // The label is resized to its new text before its height is used to set it above the
        // field. For a field at y = 10 and a label 20 high, the position is held at 0 instead of
        // -10.
        ortfehler_->adjustSize();
        const QPoint p = feld->mapTo(form_, QPoint(0, 0));
        ortfehler_->move(p.x(), std::max(0, p.y() - ortfehler_->height()));
        ortfehler_->show();
        ortfehler_->raise();
    } else if (*n == 1 && feld->text() != logik_.lastortkorrekt) {
        schreiben(feld, logik_.lastortkorrekt);
    }
}

// --- insurers and place names

void nachschlagesteuerung::kasseneingabe(const QString& text, QLineEdit* feld) {
    kassenreferenz_ = feld;
    katalogoeffnen(kassen_, "kassen", kassenbedingung(text), feld, QStringLiteral("Kassen"));
}

void nachschlagesteuerung::kassenuebernahme(std::int64_t satznr) {
    // Unlike the doctor's take-over, this one sets no focus.
    katalognehmen(kassen_, "kassen", satznr, kassenreferenz_, QStringLiteral("Kassen"));
    zurueck();
}

void nachschlagesteuerung::ortseingabe(const QString& text, QLineEdit* ort, QLineEdit* plz) {
    ortreferenz_ = ort;
    plzreferenz_ = plz;
    katalogoeffnen(orte_, "orte", ortbedingung(text), ort, QStringLiteral("Orte"));
}

void nachschlagesteuerung::ortsuebernahme(std::int64_t satznr) {
    katalognehmen(orte_, "orte", satznr, ortreferenz_, QStringLiteral("Orte"));
    zurueck();
}

void nachschlagesteuerung::ortsliste_erstellen(const QString& plz, QWidget* liste) {
    bool zahl = false;
    // Spaces around the number are accepted, so " 01067 " gives 1067; an empty text is not a
    // number and ends in the message.
    const long long p = plz.trimmed().toLongLong(&zahl);
    if (!zahl) {
        ui::Message m;
        m.text = QStringLiteral("Aufruffehler PLZ nicht numerisch!");
        m.title = QStringLiteral("ortsliste_ erstellen");
        g_.dialoge->messageBox(m);
        return;
    }
    // Both have to match: the same postcode for a different widget still has to fill that widget.
    if (p == lastplz_ && liste == lastplzliste_) return;
    merken();
    auto orte = n_->ortedesplz(p);
    zurueck();
    if (!orte) {
        meldungzeigen(g_, orte.status(), QStringLiteral("Ortsliste"));
        return;
    }
    // Remembered only after a successful read, so a failed one is tried again on the next call.
    lastplz_ = p;
    lastplzliste_ = liste;
    if (auto* combo = qobject_cast<QComboBox*>(liste)) {
        combo->clear();
        combo->addItems(*orte);
        // The first place is preselected, provided there is one.
        if (combo->count() > 0) combo->setCurrentIndex(0);
    } else if (auto* l = qobject_cast<QListWidget*>(liste)) {
        l->clear();
        l->addItems(*orte);
        if (l->count() > 0) l->setCurrentRow(0);
    }
}

// --- ICD

void nachschlagesteuerung::icdeingabe(QPlainTextEdit* feld, bool fallignorieren) {
    // the focus coming back from a cancelled picker does not open it again; the button does
    if (icdgesperrt_ && feld->hasFocus()) return;
    // Only ever ticks the box; with false it stays as the user left it.
    if (fallignorieren) icd_->check1()->setChecked(true);
    icdreferenz_ = feld;
    merken();
    // its bottom edge on the page frame's bottom edge, at the field's left
    QWidget* rahmen = feld->parentWidget();
    const QPoint links = feld->mapTo(form_, QPoint(0, 0));
    const int unten = rahmen ? rahmen->mapTo(form_, QPoint(0, rahmen->height())).y() : form_->height();
    int x = links.x();
    // In a form 1000 wide, a popup 400 wide at a field with x = 700 would end at 1100, so it
    // starts at 600.
    if (x + icd_->width() > form_->width()) x = std::max(0, form_->width() - icd_->width());
    icd_->zeigen(QPoint(x, std::max(0, unten - icd_->height())));
}

void nachschlagesteuerung::icduebernahme(std::int64_t satznr) {
    QPlainTextEdit* feld = icdreferenz_;
    if (satznr != 0 && feld) {
        // A record that yields no row leaves the diagnosis unchanged, just as a cancel does.
        if (const auto z = n_->icdzeile(satznr)) {
            const diagnosezeile d =
                diagnoseanfuegen(feld->toPlainText(), z->first, z->second, QStringLiteral("\n"));
            // the field writes the diagnosis into the contact as it changes
            feld->setPlainText(d.text);
            // The selection is set after setPlainText, which resets the cursor. The first
            // setPosition places the anchor and the second extends from it: start 10 and length 5
            // select positions 10 to 15, with the cursor at 15.
            QTextCursor c = feld->textCursor();
            c.setPosition(d.auswahlanfang);
            c.setPosition(d.auswahlanfang + d.auswahllaenge, QTextCursor::KeepAnchor);
            feld->setTextCursor(c);
        }
    }
    // a cancel leaves the diagnosis as it was
    icd_->parken();
    zurueck();
    if (feld) {
        // The lock has to be set before setFocus, since the returning focus can ask for the picker
        // again. The zero timer lifts it once control is back in the event loop.
        icdgesperrt_ = true;
        feld->setFocus();
        QTimer::singleShot(0, this, [this] { icdgesperrt_ = false; });
    }
}

// --- emergency fee

void nachschlagesteuerung::nfgeingabe(QLineEdit* betrag, QLineEdit* grund) {
    nfgreferenz1_ = betrag;
    nfgreferenz2_ = grund;
    const int jahr = kontaktjahr(logik_.kdatumstring);
    ui::Message m;
    m.text = zehnstellig(jahr);
    m.title = QStringLiteral("Kontaktjahr");
    m.timeoutMs = 1;
    g_.dialoge->messageBox(m);
    // Only this branch remembers the alias, because only here is a popup opened whose take-over
    // calls zurueck.
    if (gebuehrenlisteangeboten(jahr)) {
        merken();
        if (Status s = n_->gebuehrenoeffnen(); !s) meldungzeigen(g_, s, QStringLiteral("Gebühren"));
        QPoint p = unter(betrag);
        // The height comes from the amount field, but the popup sits at the form's right edge: 900
        // wide with a popup of 360 gives x = 540.
        p.setX(std::max(0, form_->width() - gebuehren_->width()));
        gebuehren_->zeigen(p);
        return;
    }
    // from 2013 on no fee is collected
    betrag->setText(QStringLiteral("0,00"));
    grund->setText(QStringLiteral("-"));
    // The widgets get German text, the contact gets the number 0.0, and both contact fields are
    // passed in one call.
    logik_.kontaktfelder({{"nf_gebuehr", tables::Value(0.0)}, {"nf_grund", wert(QStringLiteral("-"))}});
    if (erfassungsseite* s = aktiveseite()) s->feld(QStringLiteral("kasse"))->setFocus();
}

void nachschlagesteuerung::nfguebernahme(std::int64_t satznr) {
    if (satznr != 0) {
        auto r = n_->gebuehruebernahme(satznr);
        if (!r) {
            meldungzeigen(g_, r.status(), QStringLiteral("Gebühren"));
        } else if (*r && nfgreferenz1_ && nfgreferenz2_) {
            const auto [betrag, grund] = **r;
            // QString::number puts a dot in the text whatever the locale, so it is replaced: 12.5
            // becomes "12.50" and then "12,50". The contact receives the unformatted number below.
            nfgreferenz1_->setText(
                QString::number(betrag, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
            nfgreferenz2_->setText(grund);
            logik_.kontaktfelder({{"nf_gebuehr", tables::Value(betrag)}, {"nf_grund", wert(grund)}});
            nfgreferenz2_->setFocus();
        }
    } else {
        n_->abbrechen("gebuehren");
    }
    gebuehren_->parken();
    zurueck();
}

// --- contact search

void nachschlagesteuerung::sucheoeffnen(const QRect& rahmen) { suchen_->oeffnen(rahmen); }

}  // namespace kalvera
