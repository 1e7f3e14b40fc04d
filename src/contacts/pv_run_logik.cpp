/*
 * Runs the logic of the contacts window: it opens the tables, switches between five pages and
 * takes a contact from its new button to save or discard. oeffnen() has to succeed first, because
 * it fills the cursor pointers that the later steps dereference. A new contact is stored at once
 * as a numbered row, its positions are collected in a separate working table, and speichern() then
 * writes contact, positions and history copy together. `zustand_`, `aktiveseite_` and
 * `korrekturmodus` are shared by these steps and decide what a page change, a save or a discard
 * does.
 */
#include "contacts/pv_run_logik.h"

#include "contacts/abrechnungsanschluss.h"
#include "contacts/datenfehler.h"
#include "contacts/fensteroeffnung.h"
#include "contacts/gemeinsamspeichern.h"
#include "contacts/lfdpositfortschreiben.h"
#include "contacts/parameterpruefung.h"
#include "daten/kontakttabellen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

const QString iv_kasse = QStringLiteral("integr. Versorgung");

// Opens a table of the shared database, creating it from its definition when the data folder has none.
Result<tables::Cursor*> oeffne(tables::Workspace& ws, const std::shared_ptr<tables::Database>& db,
                               const tables::TableDef& def, const std::string& order) {
    // A failed creation counts as an error only if the table is still missing afterwards.
    if (!db->hasTable(def.name)) {
        // another workstation may have created it in the meantime
        if (Status s = db->createTable(def); !s && !db->hasTable(def.name)) return s;
    }
    tables::UseOptions o;
    o.order = order;
    o.noSelect = true;
    return ws.use(db, def.name, o);
}

}  // namespace

pv_run_logik::pv_run_logik(globale& g, tables::Workspace& ws, std::filesystem::path arbeitsordner,
                           abrechnungsanschluss* abrechnung)
    : g_(g), ws_(ws), arbeitsordner_(std::move(arbeitsordner)), abrechnung_(abrechnung) {}

pv_run_logik::~pv_run_logik() = default;

std::filesystem::path pv_run_logik::datenordner() const { return g_.datenbank->file().parent_path(); }

Status pv_run_logik::oeffnen() {
    if (!g_.datenbank) return Status::fail(err::FileNotFound, "Die Datenbank ist nicht geöffnet.");
    const std::shared_ptr<tables::Database> db = g_.datenbank;
    // Each entry ties a definition and its order to the member that receives the cursor. The loop
    // stops at the first table that fails, and the members after it are then not set.
    const struct {
        tables::TableDef def;
        const char* order;
        tables::Cursor* pv_run_logik::*ziel;
    } tabellen[] = {
        {daten::kontakte(), "lfdnr", &pv_run_logik::kontakte_},
        {daten::kontakte1(), "", &pv_run_logik::kontakte1_},
        {daten::parameter(), "", &pv_run_logik::parameter_},
        {daten::lfdposit(), "", &pv_run_logik::lfdposit_},
        {daten::plz_orte(), "plz", &pv_run_logik::plz_orte_},
    };
    for (const auto& t : tabellen) {
        auto c = oeffne(ws_, db, t.def, t.order);
        if (!c) return c.status();
        this->*t.ziel = *c;
    }
    // The working positions live in this program's own folder and not in the shared database, so
    // rows being entered here do not mix with those of another workstation.
    auto w = arbeitspositionenoeffnen(ws_, arbeitsordner_);
    if (!w) return w.status();
    positionen_ = std::make_unique<arbeitspositionen>(**w);
    // These catalogues are optional: a missing one is skipped and not created. `kkassen_` then
    // stays null, which is why its users test it first.
    for (const char* katalog : {"kkassen", "ebm", "goae"}) {
        if (db->hasTable(katalog)) {
            tables::UseOptions o;
            o.noSelect = true;
            const std::string name = katalog;
            o.order = name == "ebm" ? "cebmkey" : name == "kkassen" ? "kasse" : "";
            if (auto c = ws_.use(db, katalog, o); !c) {
                // without its tag the catalogue is read in record order
                o.order.clear();
                if (auto ohne = ws_.use(db, katalog, o); !ohne) return ohne.status();
            }
        }
    }
    // The function looks at `g_.nutzer` when it is called, not now, so a user who logs on after
    // the window was opened counts. Without a user it answers false.
    if (tables::Cursor* k = ws_.cursor("kkassen"))
        kkassen_ = std::make_unique<kkassenliste>(*k, *g_.dialoge,
                                                  [this] { return g_.nutzer && g_.nutzer->autorisiert(1); });
    if (Status s = ws_.select("kontakte"); !s) return s;

    const QDate heute = g_.uhr->today();
    quartal = quartalvon(heute);
    jahr = jahrvon(heute);
    // When the adjustment fails, the opening ends here with the answer of fehlermelden(), before
    // the start values below are set.
    if (jahr == 17 && abrechnung_) {
        if (Status s = abrechnung_->ebmanpassung(ws_); !s)
            return fehlermelden(g_, QStringLiteral("pv_run.init"), QStringLiteral("ebmanpassung"), s);
    }
    lfdnr = 0;
    lastcebmkey.clear();
    lastcgoaekey.clear();
    lastortkorrekt.clear();
    // The text form of `standardfaktor`; kkfaktorwert() turns it into a number at the
    // recalculation.
    ckkfaktor = QStringLiteral("2,3");
    korrekturmodus = false;
    return Status::ok();
}

// --- messages

void pv_run_logik::melden(const QString& text, const QString& titel, int timeoutMs) {
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.timeoutMs = timeoutMs;
    m.explains = true;
    g_.dialoge->messageBox(m);
}

void pv_run_logik::warten(const QString& text, int ms) { g_.dialoge->waitWindow(text, ms); }

// Writes into the current contact, so the cursor must stand on the right row. A failure has
// already been shown when the answer is false; the caller just stops.
bool pv_run_logik::kontaktfeld(std::string_view feld, const tables::Value& wert) {
    return gemeldet(kontakte_->replace(feld, wert), QStringLiteral("replace ") + QString::fromUtf8(feld));
}

bool pv_run_logik::kontaktfelder(const std::vector<std::pair<std::string, tables::Value>>& werte) {
    return gemeldet(kontakte_->replace(werte), QStringLiteral("replace"));
}

bool pv_run_logik::parameterfeld(std::string_view feld, const tables::Value& wert) {
    return gemeldet(parameter_->replace(feld, wert), QStringLiteral("replace ") + QString::fromUtf8(feld));
}

bool pv_run_logik::kontaktwaehlen(std::int64_t satznummer) {
    return gemeldet(kontakte_->goTo(satznummer), QStringLiteral("goto"));
}

ebmeinstellungen pv_run_logik::ebmlookupeinstellungen() const {
    const tables::Cursor& p = *parameter_;
    ebmeinstellungen e;
    e.plz = QString::number(ganzzahlvon(p, "plz"));
    e.ort = textvon(p, "ort");
    e.strasse = textvon(p, "strasse");
    // The column is read only when the settings table has it; otherwise the member keeps its
    // initial value.
    if (p.fieldIndex("browserexe") >= 0) e.browserexe = textvon(p, "browserexe");
    return e;
}

// Turns a Status into yes or no and shows a failure together with the name of the step. Callers
// must not report the same failure again.
bool pv_run_logik::gemeldet(const Status& s, const QString& schritt) {
    if (s) return true;
    (void)fehlermelden(g_, QStringLiteral("pv_run"), schritt, s);
    return false;
}

// --- pages

void pv_run_logik::anlagezeigen() {
    // The state is set before the page is activated, because seiteaktivieren() asks
    // schaltflaechen() whether the page may be entered and refuses it otherwise.
    zustand_ = fensterzustand::anlage;
    seite4an_ = true;
    seiteaktivieren(4);
}

// Pages count from 1 to 5 while the button array starts at 0. False means that nothing changed:
// the number is out of range or the page is switched off.
bool pv_run_logik::seiteaktivieren(int seite) {
    if (seite < 1 || seite > 5) return false;
    if (!schaltflaechen().seite[seite - 1]) return false;
    if (seite == aktiveseite_) {
        seitebetreten(seite);  // active again without having been left: pages 2 to 5 do nothing
    } else {
        const int alt = aktiveseite_;
        // The new page is entered in `aktiveseite_` before the leave and enter steps run.
        // seitebetreten() calls positionenneuberechnen(), which picks the fee schedule by this
        // member and would do nothing if it still named page 1.
        aktiveseite_ = seite;
        if (alt) seiteverlassen(alt);
        seitebetreten(seite);
    }
    if (beiaenderung) beiaenderung();
    return true;
}

void pv_run_logik::seiteverlassen(int seite) { besuche_.verlassen(seite); }

void pv_run_logik::seitebetreten(int seite) {
    // `besuche_` decides whether this counts as a real entry; if not, none of the page's
    // preparations below run.
    if (!besuche_.betreten(seite)) return;
    switch (seite) {
        case 1:
            lfdvon = lfdbis = 1;
            zustand_ = fensterzustand::liste;
            listepositionieren();
            // Cleared after the positioning, because listepositionieren() needs the flag to return
            // to the corrected contact instead of the newest one.
            korrekturmodus = false;
            break;
        case 2:
            // Starts with empty totals, so that a failed recalculation does not leave the sums of
            // the previous contact on the page.
            summen2_ = summenanzeige();
            gemeldet(positionenneuberechnen(), QStringLiteral("positionenneuberechnen"));
            break;
        case 3:
            summen3_ = summenanzeige();
            // The insurer's multiplier has to be known before wegegeldaktualisieren() runs, since
            // that ends in the recalculation which applies `ckkfaktor` to the rows.
            if (abrechnung_) {
                const QString kkasse = textvon(*kontakte_, "kkasse").trimmed();
                ckkfaktor = abrechnung_->kkassenfaktorbestimmung(ws_, kkasse);
                if (!kkasse.isEmpty() && kkassen_ && !kkassen_->vorhanden(kkasse) && kkassenfehlen)
                    kkassenfehlen(kkasse);
            }
            gemeldet(wegegeldaktualisieren(), QStringLiteral("wegegeldaktualisieren"));
            // Applies to a new contact begun with the IV button. In a correction the stored
            // `kasse` stays, even if `page3ivfrage` is still set from an earlier contact.
            if (!korrekturmodus && page3ivfrage) {
                if (gemeldet(kontakte_->replace("kasse", wert(iv_kasse)), QStringLiteral("replace kasse")))
                    warten(QStringLiteral("IV wird im Feld Kasse gespeichert!"), 1000);
            }
            break;
        case 4:
            zustand_ = fensterzustand::anlage;
            break;
        case 5:
            // read afresh: another workstation may have changed it
            gemeldet(parameter_->top(), QStringLiteral("parameter top"));
            // The state before any typing on this page; parameterzuruecksetzen() writes it back
            // when the changes are dropped or refused.
            parametersatz = kopie(*parameter_);
            break;
    }
}

void pv_run_logik::listepositionieren() {
    tables::Cursor& k = *kontakte_;
    proceedDespite(ws_.select("kontakte"),
                   "the list works on its cursor; the selection only follows the page");
    if (korrekturmodus) {
        // counted only here: the list itself never needs the number of stored rows
        const auto anzahl = k.recCount();
        // A failed count is taken as 0, so the range check below fails and the cursor stays where
        // it is.
        const long long n = anzahl ? *anzahl : 0;
        if (korrektursatznr > 0 && korrektursatznr <= n) {
            warten(QStringLiteral("Korrektur -->%1/%2").arg(korrektursatznr).arg(n), 1000);
            gemeldet(k.goTo(korrektursatznr), QStringLiteral("goto korrektursatznr"));
        }
        return;
    }
    // the newest contact is the current one
    Status s = k.setOrder("lfdnr", false);
    // The last row is the newest contact only under the ascending `lfdnr` order, so a failed
    // setOrder() must not be followed by the jump.
    if (s) s = k.bottom();
    gemeldet(s, QStringLiteral("kontakte bottom"));
}

// --- new contact

Status pv_run_logik::neu_ebm() { return neu(2, false); }
Status pv_run_logik::neu_goae() { return neu(3, false); }
Status pv_run_logik::neu_iv_goae() { return neu(3, true); }

// Sets the state for correcting a stored contact on page 2 or 3. It neither changes the page nor
// sets `korrekturmodus`.
void pv_run_logik::korrekturzustand(int seite) {
    zustand_ = seite == 2 ? fensterzustand::ebmerfassung : fensterzustand::goaeerfassung;
    neuerkontakt_ = false;
    faktorkontakt_ = -1;  // the stored rows stand at the contact's own multiplier, not at the last one's
}

Status pv_run_logik::naechstenummerziehen(QDate& datum, int& hh, int& mm, QChar& art, bool& leer) {
    // The record is stored from the new button on. Its running number is taken in the transaction that
    // stores it, so two workstations starting a contact at the same moment never get the same one, and
    // the table's unique tag refuses a second one; the number read here is what it will be unless another
    // workstation stores a contact first.
    tables::Cursor& k = *kontakte_;
    if (Status s = k.setOrder("lfdnr", false); !s) return s;
    if (Status s = k.bottom(); !s) return s;
    // An empty table has no contact to continue from, so the first one gets number 1, kind 'S',
    // today's date and 12:30. Otherwise number, kind, date and time follow the highest contact:
    // after 41 comes 42.
    leer = k.eof();
    if (leer) {
        lfdnr = 1;
        art = QLatin1Char('S');
        datum = g_.uhr->today();
        hh = 12;
        mm = 30;
    } else {
        lfdnr = ganzzahlvon(k, "lfdnr") + 1;
        const QString d = textvon(k, "dienstart").toUpper();
        art = d.isEmpty() ? QChar() : d.at(0);
        const QDateTime t = zeitpunktvon(k, "zeitpunkt");
        // the highest contact may still be open on another workstation, without its time yet
        datum = t.isValid() ? t.date() : g_.uhr->today();
        hh = t.isValid() ? t.time().hour() : 12;
        mm = t.isValid() ? t.time().minute() : 30;
    }
    dienstart = art;
    // The row is appended and filled in the buffer first; gemeinsamspeichern() then stores it
    // under its number in one step.
    Status s = k.appendBlank();
    if (s)
        s = k.replace({{"patienten", tables::Value(1)},
                       {"jahr", tables::Value(jahr)},
                       {"quartal", tables::Value(quartal)},
                       {"dienstart", wert(QString(art))},
                       {"lfdnr", tables::Value(lfdnr)}});
    if (s) {
        // The number passed in is a proposal, and the answer is the one really stored. If another
        // workstation has taken 42 in the meantime, `lfdnr` has to follow the answer, or the seek
        // below would land on a foreign contact.
        auto genommen = gemeinsamspeichern({&k}, k, "lfdnr", static_cast<double>(lfdnr));
        s = genommen.status();
        if (genommen) lfdnr = static_cast<long long>(*genommen);
    }
    // Drops the appended row, so that a failed start leaves no half-filled contact in the buffer.
    if (!s) {
        k.revert();
        return s;
    }
    // Puts the cursor on the stored row by its number, since the entry page and the save write to
    // the current row of `kontakte`.
    auto gefunden = k.seek(tables::Value(lfdnr), {tables::SeekMode::Exact, false});
    if (!gefunden) return gefunden.status();
    return Status::ok();
}

Status pv_run_logik::neu(int seite, bool iv) {
    zustand_ = seite == 2 ? fensterzustand::ebmerfassung : fensterzustand::goaeerfassung;
    korrekturmodus = false;
    neuerkontakt_ = true;
    faktorkontakt_ = -1;
    // The working positions are emptied before a number is taken. If this fails, no contact has
    // been stored yet and going back to the list is enough.
    if (Status s = positionen_->leeren(); !s) {
        zustand_ = fensterzustand::liste;
        neuerkontakt_ = false;
        melden(QString::fromStdString(s.message), QStringLiteral("Neuer Kontakt"));
        return s;
    }
    // Set before the page is activated, because entering page 3 reads it. The EBM page leaves it
    // as it was.
    if (seite == 3) page3ivfrage = iv;

    QDate datum;
    int hh = 0, mm = 0;
    QChar art;
    bool leer = false;
    if (Status s = naechstenummerziehen(datum, hh, mm, art, leer); !s) {
        zustand_ = fensterzustand::liste;
        neuerkontakt_ = false;
        melden(QString::fromStdString(s.message), QStringLiteral("Neuer Kontakt"));
        return s;
    }
    seitenfelder& f = this->seite(seite);
    // A kind other than S, F, T or P becomes a null character, meaning no choice on the page;
    // speicherndurchfuehren() stores that as "?".
    f.dienstart = QString(QStringLiteral("SFTP")).contains(art) && !art.isNull() ? art : QChar();
    f.m = !(leer && seite == 2);  // the first contact of an empty table leaves the sex unset on the EBM page
    f.w = false;
    f.cdatum = datum.toString(QStringLiteral("dd.MM.yyyy"));
    f.hh = hh;
    f.mm = mm;
    lastdata = false;
    // Start value for the new contact. Entering page 3 replaces it when a billing connection
    // exists; without one the standard multiplier stays.
    if (seite == 3) ckkfaktor = QStringLiteral("2,3");
    seiteaktivieren(seite);
    return Status::ok();
}

// --- checks

bool pv_run_logik::plzbekannt(long long plz) const {
    // A failed seek counts as an unknown postcode. The look-up moves the record pointer of
    // `plz_orte`, although the method is const.
    auto r = plz_orte_->seek(tables::Value(plz), {tables::SeekMode::Exact, false});
    return r && *r;
}

int pv_run_logik::datenfehler(int seite) {
    const std::string vorher = ws_.selectedAlias();
    // The input is mixed: date and sex come from the page, where they stay until the save, and the
    // rest comes from the contact's record.
    const seitenfelder& f = this->seite(seite);
    tables::Cursor& k = *kontakte_;
    kontakteingabe e;
    e.namen = textvon(k, "namen");
    e.gebdat = datumvon(k, "gebdat");
    e.kontaktdatum = f.cdatum;
    e.nf_grund = textvon(k, "nf_grund");
    e.nf_gebuehr = zahlvon(k, "nf_gebuehr");
    e.jahr = static_cast<int>(ganzzahlvon(k, "jahr"));
    e.plz = ganzzahlvon(k, "plz");
    e.m = f.m;
    e.w = f.w;
    const pruefergebnis r =
        kalvera::datenfehler(e, g_.uhr->today(), [this](long long p) { return plzbekannt(p); });
    // The check may correct the emergency fee and its reason. They are written back only if they
    // changed, which spares the record a needless write.
    if (r.nf_gebuehr != e.nf_gebuehr || r.nf_grund != e.nf_grund) {
        if (!gemeldet(
                k.replace({{"nf_gebuehr", tables::Value(r.nf_gebuehr)}, {"nf_grund", wert(r.nf_grund)}}),
                QStringLiteral("replace nf_gebuehr"))) {
            proceedDespite(ws_.select(vorher), "restores the caller's selection on the way out");
            // A failed write is answered like an input error, so that speichern() stops and the
            // page stays open.
            return 1;
        }
    }
    // The check itself shows nothing; it answers a list of messages and calendar requests, which
    // are carried out here in their order.
    for (const auto& s : r.schritte) {
        if (s.was == pruefschritt::art::meldung) g_.dialoge->messageBox(s.meldung);
        if (s.was == pruefschritt::art::kalender) g_.dialoge->calendar(s.datum);
    }
    proceedDespite(ws_.select(vorher), "restores the caller's selection on the way out");
    return r.code;
}

// --- save and discard

pv_run_logik::speicherergebnis pv_run_logik::speichern() {
    // Page 5 saves the settings and pages 2 and 3 save a contact; on the other pages there is
    // nothing to save.
    if (aktiveseite_ == 5)
        return einstellungenspeichern() ? speicherergebnis::gespeichert : speicherergebnis::fehlgeschlagen;
    if (aktiveseite_ != 2 && aktiveseite_ != 3) return speicherergebnis::nichtgefragt;
    const int seite = aktiveseite_;
    const seitenfelder& f = this->seite(seite);
    tables::Cursor& k = *kontakte_;
    proceedDespite(ws_.select("kontakte"),
                   "the save works on its cursors; the selection only follows the page");

    if (!f.m && !f.w) melden(QStringLiteral("Herr/Frau muss sein!"), QStringLiteral("m/w-Test"), 1);
    // A GOÄ contact carries no emergency fee. The fields are reset before the check, because
    // datenfehler() reads them from the record.
    if (seite == 3) {
        if (Status s =
                k.replace({{"nf_gebuehr", tables::Value(0.0)}, {"nf_grund", wert(QStringLiteral("---"))}});
            !s) {
            melden(QStringLiteral("Der Kontakt wurde nicht gespeichert:\n%1")
                       .arg(QString::fromStdString(s.message)),
                   QStringLiteral("speichern"));
            return speicherergebnis::fehlgeschlagen;
        }
    }
    // Any code other than 0 ends the save with the page still open and the entries kept; the code
    // remains readable in `letzterpruefcode`.
    letzterpruefcode = datenfehler(seite);
    if (letzterpruefcode != 0) return speicherergebnis::eingabefehler;

    if (containerverbergen) containerverbergen();
    if (Status s = speicherndurchfuehren(seite); !s) {
        melden(
            QStringLiteral("Der Kontakt wurde nicht gespeichert:\n%1").arg(QString::fromStdString(s.message)),
            QStringLiteral("speichern"));
        return speicherergebnis::fehlgeschlagen;
    }
    neuerkontakt_ = false;
    proceedDespite(ws_.select("kontakte"),
                   "the list works on its cursor; the selection only follows the page");
    // The state changes before page 1 is activated, and this happens only after the save has
    // succeeded. A failure returns earlier and leaves the entry page as it is.
    zustand_ = fensterzustand::liste;
    seiteaktivieren(1);
    return speicherergebnis::gespeichert;
}

Status pv_run_logik::speicherndurchfuehren(int seite) {
    const seitenfelder& f = this->seite(seite);
    tables::Cursor& k = *kontakte_;
    const QDate datum = kontaktdatumaus(f.cdatum);
    const QDateTime zeit(datum, QTime(f.hh, f.mm, 0));
    std::vector<std::pair<std::string, tables::Value>> werte = {
        {"dienstart", wert(f.dienstart.isNull() ? QStringLiteral("?") : QString(f.dienstart))},
        {"abart", wert(seite == 2 ? QStringLiteral("E") : QStringLiteral("G"))},
        {"zeitpunkt", wert(zeit)},
        {"m_w", wert(f.m ? QStringLiteral("m") : QStringLiteral("w"))},
    };
    // `kasse` is filled from `kkasse` only when it is empty, so the "integr. Versorgung" written
    // on entering page 3 survives the save.
    if (textvon(k, "kasse").isEmpty()) werte.push_back({"kasse", wert(textvon(k, "kkasse"))});

    const long long nummer = ganzzahlvon(k, "lfdnr");
    // The positions are read before the first field is replaced, so a read failure returns with
    // nothing changed in the contact.
    auto zeilen = positionen_->zeilen();
    if (!zeilen) return zeilen.status();

    // The stored positions, the contact and its copy in the history are one change: every row is locked
    // and buffered first, so that a row held elsewhere stops the save before anything is stored.
    const auto satz = k.recno();
    Status s = k.replace(werte);
    if (s) s = lfdpositfortschreiben(*lfdposit_, *zeilen, nummer);
    satzkopie schnappschuss;
    if (s) {
        // Taken after the replace above, so that the history row carries the values of this save
        // and not those from before it.
        schnappschuss = kopie(k);
        s = kontakte1_->appendBlank();
        if (s) s = zurueckschreiben(*kontakte1_, schnappschuss);
    }
    // The three tables go into one call, so that the history, the positions and the contact cannot
    // be stored apart from each other.
    if (s) s = gemeinsamspeichern({lfdposit_, kontakte_, kontakte1_});
    if (!s) {
        // the failure is the caller's to show; the buffers are dropped and the contact stays current
        lfdposit_->revert();
        kontakte1_->revert();
        proceedDespite(k.goTo(satz),
                       "the contact stays current where it can; the save's failure is returned");
        return s;
    }
    // Replaced after success only: `kontaktsatz` is what verwerfen() writes back in a correction,
    // and a failed save must not change it.
    kontaktsatz = std::move(schnappschuss);
    return Status::ok();
}

// Drops the entry on page 2 or 3 after a question, and hands page 5 to the settings. Any answer
// but Yes leaves everything as it is.
bool pv_run_logik::verwerfen() {
    if (aktiveseite_ == 5) return einstellungenverwerfen();
    if (aktiveseite_ != 2 && aktiveseite_ != 3) return false;
    ui::Message frage;
    frage.text =
        korrekturmodus ? QStringLiteral("Korrektur verwerfen?") : QStringLiteral("Neuerfassung verwerfen");
    frage.buttons = ui::Buttons::YesNo;
    frage.icon = ui::Icon::Question;
    if (g_.dialoge->messageBox(frage) != ui::Answer::Yes) return false;

    tables::Cursor& k = *kontakte_;
    Status s;
    // A corrected contact gets its earlier fields back from `kontaktsatz`. A new one has been in
    // the table since its button was pressed, so it has to be deleted. Both ways need the commit
    // that follows.
    if (korrekturmodus) {
        s = zurueckschreiben(k, kontaktsatz);
    } else {
        s = k.deleteRecord();
    }
    if (s) s = k.commit();
    if (!s) {
        melden(QStringLiteral("Die Eingabe konnte nicht verworfen werden:\n%1")
                   .arg(QString::fromStdString(s.message)),
               QStringLiteral("verwerfen"));
        return false;
    }
    neuerkontakt_ = false;
    if (containerverbergen) containerverbergen();
    zustand_ = fensterzustand::liste;
    seiteaktivieren(1);
    return true;
}

void pv_run_logik::einstellungen() {
    zustand_ = fensterzustand::einstellungen;
    seiteaktivieren(5);
}

// Common end of the settings page for changed and for restored values: commit, message, back to
// the list. An empty text gives no message. If the commit fails, the page stays open.
bool pv_run_logik::parameterabschliessen(const QString& erfolgsmeldung) {
    if (Status s = parameter_->commit(); !s) {
        melden(QString::fromStdString(s.message), QStringLiteral("Parameter"));
        return false;
    }
    if (!erfolgsmeldung.isEmpty()) melden(erfolgsmeldung, QString());
    zustand_ = fensterzustand::liste;
    seiteaktivieren(1);
    return true;
}

bool pv_run_logik::einstellungenspeichern() {
    if (containerverbergen) containerverbergen();
    ui::Message frage;
    frage.text = QStringLiteral("Sollen Ihre Parameterdaten gespeichert werden?");
    frage.buttons = ui::Buttons::YesNo;
    frage.icon = ui::Icon::Question;
    proceedDespite(ws_.select("parameter"),
                   "the settings work on their cursor; the selection only follows the page");
    // Each message comes after the step it reports has succeeded.
    if (g_.dialoge->messageBox(frage) != ui::Answer::Yes) {
        // Answering No writes the old values back and commits them. When both steps succeed this
        // counts as completed, so speichern() reports it like a save.
        if (!parameterzuruecksetzen()) return false;
        return parameterabschliessen(QStringLiteral("Parameterdaten wurden nicht verändert!"));
    }
    // The settings are shared by every workstation: changing them is the right of the settings' keeper,
    // checked here where they are stored. Refused, the record goes back to what it was.
    if (!g_.nutzer || !g_.nutzer->autorisiert(1)) {
        melden(QStringLiteral("Die Parameterdaten dürfen Sie nicht ändern: Ihnen fehlt das Recht dazu!"),
               QStringLiteral("Parameter"));
        // The silent form is used because the refusal has just been shown. The answer stays false
        // even though the page goes back to the list.
        if (parameterzuruecksetzen()) parameterabschliessen(QString());
        return false;
    }
    // A refused value keeps the page open with everything typed, so that it can be corrected.
    if (auto fehler = parameterfehler(*parameter_)) {
        melden(*fehler, QStringLiteral("Parameter"));
        return false;
    }
    return parameterabschliessen(QStringLiteral("Die Parameterdaten wurden gespeichert!"));
}

bool pv_run_logik::parameterzuruecksetzen() {
    if (Status s = zurueckschreiben(*parameter_, parametersatz); !s) {
        melden(QStringLiteral("Die Parameterdaten konnten nicht zurückgesetzt werden:\n%1")
                   .arg(QString::fromStdString(s.message)),
               QStringLiteral("Parameter"));
        return false;
    }
    return true;
}

ui::Dialogs* pv_run_logik::dialoge() const { return g_.dialoge; }

QString pv_run_logik::plzvortrag() const {
    const long long plz = ganzzahlvon(*parameter_, "plz");
    // Pads to five digits, so 1067 is proposed as "01067". Without a positive postcode in the
    // settings nothing is proposed.
    return plz > 0 ? QString::number(plz).rightJustified(5, QLatin1Char('0')) : QString();
}

bool pv_run_logik::autostr() const { return g_.autostr; }

QString pv_run_logik::emailpasswort() const {
    const QString gespeichert = textvon(*parameter_, "emailpassw");
    // The empty text stands for three cases that the caller cannot tell apart: no password stored,
    // no `schutz` plugged in, or a stored text that cannot be read.
    if (gespeichert.isEmpty() || !schutz) return QString();
    return schutz->entschluesseln(gespeichert).value_or(QString());
}

Status pv_run_logik::emailpasswortsetzen(const QString& klartext) {
    if (klartext.isEmpty()) return parameter_->replace("emailpassw", wert(QString()));
    // Without `schutz` a password is refused instead of being written as clear text. Removing one
    // needs no key and is handled above.
    if (!schutz)
        return Status::fail(err::NotPermitted,
                            "Das E-mail-Passwort kann ohne Schlüssel nicht geschützt gespeichert werden");
    return parameter_->replace("emailpassw", wert(schutz->verschluesseln(klartext)));
}

bool pv_run_logik::einstellungenverwerfen() {
    if (containerverbergen) containerverbergen();
    proceedDespite(ws_.select("parameter"),
                   "the settings work on their cursor; the selection only follows the page");
    if (!parameterzuruecksetzen()) return false;
    return parameterabschliessen(QStringLiteral("Parametereinstellungen werden nicht geändert!"));
}

satzkopie pv_run_logik::kopie(const tables::Cursor& c) const {
    satzkopie k;
    // Past the last row there is nothing to copy. The empty copy makes zurueckschreiben() a
    // successful no-op, so an empty table causes no error.
    if (c.eof()) return k;
    for (const auto& f : c.fields()) k.emplace_back(f.name, feld(c, f.name));
    return k;
}

Status pv_run_logik::zurueckschreiben(tables::Cursor& c, const satzkopie& k) {
    if (k.empty()) return Status::ok();
    return c.replace(k);
}

// --- positions

Status pv_run_logik::positionanfuegen(positionszeile z) {
    // The row takes the number of the current contact, whatever the caller had put there.
    z.lfdnr = ganzzahlvon(*kontakte_, "lfdnr");
    if (Status s = positionen_->anfuegen(z); !s) return s;
    if (z.textzeile()) return Status::ok();
    return positionenneuberechnen();
}

Status pv_run_logik::positionloeschen(int pos) {
    if (Status s = positionen_->loeschen(pos); !s) return s;
    // Recalculates so that the totals shown no longer contain the removed row.
    return positionenneuberechnen();
}

Status pv_run_logik::verschieben(int palt, int pneu) {
    // Equal numbers are no failure: the user gets a short notice and the caller an ok.
    if (palt == pneu) {
        warten(QStringLiteral("das war nix!"), 1000);
        return Status::ok();
    }
    auto r = positionen_->neupositionierung(palt, pneu);
    if (!r) return r.status();
    g_.dialoge->showWaitWindow(QStringLiteral("Verschieben beendet!"));
    return Status::ok();
}

void pv_run_logik::summenanzeigen(int seite, const positionssummen& s) {
    summenanzeige& a = seite == 3 ? summen3_ : summen2_;
    a.summepos = QString::number(s.anzahl);
    a.summeergebnis1 = summentext(s.ergebnis1);
    a.summeergebnis2 = summentext(s.ergebnis2);
    if (seite == 3) {
        a.summeauslagen = summentext(s.auslagen);
        // Uses the `wegegeld3_` computed last: with a first result of 50.00 and a fee of 7.16 the
        // field shows "57,16". The fee therefore has to be up to date before this runs.
        a.summepunkte = QString::number(s.punkte, 'f', 0);
        // the fee as computed, not as a shortened text, so that screen and invoice agree
        a.summeohneauslagen = summentext(s.ergebnis1 + wegegeld3_);
    }
}

Status pv_run_logik::positionenneuberechnen() {
    // On the other pages no fee schedule is chosen; the call succeeds and changes nothing.
    if (aktiveseite_ != 2 && aktiveseite_ != 3) return Status::ok();
    Result<arbeitspositionen::neuberechnung> r = Status::ok();
    if (aktiveseite_ == 2) {
        r = positionen_->neuberechnen(gebuehrenordnung::ebm, nullptr);
        if (r) lastcebmkey = r->letzterschluessel;
    } else {
        const long long kontakt = ganzzahlvon(*kontakte_, "lfdnr");
        // The previous multiplier counts only for the contact it was applied to. If this contact
        // was calculated at 1.8 and the insurer now has 2.0, the rows at 1.8 follow; for a
        // different contact the standard 2.3 is taken as the previous one.
        const double bisher = faktorkontakt_ == kontakt ? angewandterfaktor_ : standardfaktor;
        faktorwechsel w{kkfaktorwert(ckkfaktor).value_or(standardfaktor), bisher};
        r = positionen_->neuberechnen(gebuehrenordnung::goae, &w);
        // Remembered after success only. After a failed run the old value remains, so that the
        // next one still recognises the rows standing at it.
        if (r) {
            lastcgoaekey = r->letzterschluessel;
            angewandterfaktor_ = w.neu;
            faktorkontakt_ = kontakt;
        }
    }
    if (!r) return r.status();
    summenanzeigen(aktiveseite_, r->summen);
    if (beiaenderung) beiaenderung();
    return Status::ok();
}

Status pv_run_logik::kkassenuebernommen(const kkassenwahl& wahl) {
    // The insurer goes into the record first. If that fails, the multiplier and the rows stay as
    // they were and still match the stored insurer.
    if (Status s = kontakte_->replace("kkasse", wert(wahl.kasse)); !s) return s;
    ckkfaktor = wahl.ckkfaktor;
    return positionenneuberechnen();
}

Status pv_run_logik::kkassenfaktorneu() {
    // Without a billing connection the current multiplier is kept and the rows are merely
    // recalculated.
    if (abrechnung_) ckkfaktor = abrechnung_->kkassenfaktorbestimmung(ws_, textvon(*kontakte_, "kkasse"));
    return positionenneuberechnen();
}

double pv_run_logik::goepktsatz() const {
    tables::Cursor& p = *parameter_;
    // An exhausted cursor gets one try at the first row; if the table has none, the answer is 0.
    if (p.eof()) (void)p.top();
    return p.eof() ? 0 : zahlvon(p, "goepktsatz");
}

wegegeldsaetze pv_run_logik::saetze() const {
    wegegeldsaetze s;
    tables::Cursor& p = *parameter_;
    if (p.eof()) proceedDespite(p.top(), "without a settings row the rates stay zero, as for an empty table");
    if (p.eof()) return s;
    s.wg2tag = zahlvon(p, "wg2tag");
    s.wg2nacht = zahlvon(p, "wg2nacht");
    s.wg25tag = zahlvon(p, "wg25tag");
    s.wg25nacht = zahlvon(p, "wg25nacht");
    s.wg510tag = zahlvon(p, "wg510tag");
    s.wg510nacht = zahlvon(p, "wg510nacht");
    s.wg1025tag = zahlvon(p, "wg1025tag");
    s.wg1025nach = zahlvon(p, "wg1025nach");
    s.wg26 = zahlvon(p, "wg26");
    s.abw_bis8 = zahlvon(p, "abw_bis8");
    return s;
}

double pv_run_logik::wegegeld(int hh, double km, int teiler, bool keinneuberechnungsaufruf) {
    const std::string vorher = ws_.selectedAlias();
    const int t = wegegeldteiler(teiler);
    const double fee = kalvera::wegegeld(saetze(), hh, km, t);
    // With `keinneuberechnungsaufruf` the fee is only computed and page 3 stays untouched.
    // Otherwise the divisor is shown too, visible from 2 upwards.
    if (!keinneuberechnungsaufruf) {
        summen3_.teilerstring = teilerstring(t);
        summen3_.teilersichtbar = t > 1;
    }
    proceedDespite(ws_.select(vorher), "restores the caller's selection on the way out");
    return fee;
}

Status pv_run_logik::wegegeldaktualisieren() {
    const tables::Cursor& k = *kontakte_;
    // The hour comes from the page, because `zeitpunkt` is not written before the save. The fee is
    // set before the recalculation, which adds it to the first result in summenanzeigen().
    wegegeld3_ = wegegeld(seite3_.hh, zahlvon(k, "km_haus"), static_cast<int>(ganzzahlvon(k, "patienten")));
    summen3_.wegegeld = summentext(wegegeld3_);
    return positionenneuberechnen();
}

drucksummen pv_run_logik::positionenneuberechnen_druck(int art) {
    // Cleared first, so that a failed read yields zeros instead of the totals of the contact
    // printed before.
    possu = drucksummen();
    auto z = positionen_->zeilen();
    if (!z) return possu;
    const tables::Cursor& k = *kontakte_;
    // Printing takes the hour from the stored `zeitpunkt`, unlike the entry page, so it follows
    // what was saved.
    const druckkontakt kontakt{zeitpunktvon(k, "zeitpunkt").time().hour(), zahlvon(k, "km_haus"),
                               static_cast<int>(ganzzahlvon(k, "patienten"))};
    possu = druckrechnung(z.value(), art, saetze(), kontakt);
    // druckrechnung() has renumbered and recalculated the rows in memory; they are written back so
    // that the working table agrees with the totals. For another `art` the rows are unchanged.
    if (art == 2 || art == 3) gemeldet(positionen_->schreiben(*z), QStringLiteral("positionen schreiben"));
    return possu;
}

}  // namespace kalvera
