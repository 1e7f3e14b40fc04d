/*
 * Builds the search conditions for the catalogues and the contact search, and runs them on cursors
 * of the workspace. oeffnen() has to succeed first, because the other methods fetch their cursors
 * by alias without a check; kontakte1 and plz_orte are not opened there and must be open as well.
 * A typical look-up filters a catalogue, may add a row to its buffer, and ends with a takeover
 * that commits or with abbrechen(), which reverts. Filters and record pointers stay on the cursors
 * between calls, and ortslistenplz_ remembers which postcode the place tables were built for.
 */
#include "contacts/nachschlagen.h"

#include "daten/kontakttabellen.h"
#include "daten/nachschlagetabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"

namespace kalvera {

namespace {

tables::Value textwert(const QString& s) { return tables::Value(s.toStdString()); }

// Upper case by the engine's own rule, the one UPPER() applies to the stored side (ß stays ß; Qt would
// make it "SS", and a text typed as stored would not be found).
QString gross(const QString& s) { return QString::fromStdString(text::upper(s.toStdString())); }

// The column a catalogue's popup lists and its "Neu" fills.
const char* namensfeld(std::string_view alias) {
    if (alias == "aerzte") return "namen";
    if (alias == "strassen") return "strasse";
    if (alias == "kassen") return "kasse";
    return "ort";
}

// Goes to a row that the list showed; false for the end-of-table number or a row that is not there.
bool aufzeile(tables::Cursor& c, std::int64_t satznr) {
    if (satznr == 0) return false;
    // Only positive numbers are compared with the record count: with 40 records, 41 is the
    // end-of-table number. Negative ones belong to buffered new rows and are left to goTo().
    if (satznr > 0) {
        auto n = c.recCount();
        if (!n || satznr > *n) return false;
    }
    return c.goTo(satznr).isOk() && !c.eof();
}

}  // namespace

// The text may stand anywhere in the name, since $ tests for containment. Both sides are in upper
// case, so case does not matter.
bedingung arztbedingung(const QString& text) { return {"?1 $ UPPER(namen)", {textwert(gross(text))}}; }

bedingung kassenbedingung(const QString& text) { return {"?1 $ UPPER(kasse)", {textwert(gross(text))}}; }

// Unlike the other catalogues, streets are compared with case: "Haupt" finds names whose first
// five characters are exactly that, "haupt" does not.
bedingung strassenbedingung(const QString& text) {
    return {"LEFT(strasse, LEN(?1)) == ?1", {textwert(text)}};
}

// Matches the beginning of the place name, without regard to case.
bedingung ortbedingung(const QString& text) {
    return {"UPPER(LEFT(ort, LEN(?1))) == ?1", {textwert(gross(text))}};
}

// With grossklein set, case is ignored. The search runs over the first 240 characters of the text,
// a blank and the key, so "asthma" and "J45" joined by AND can meet in one row although they come
// from different fields.
bedingung icdbedingung(const QString& text1, const QString& text2, bool oder, bool grossklein) {
    const QString us1 = grossklein ? gross(text1.trimmed()) : text1.trimmed();
    const QString us2 = grossklein ? gross(text2.trimmed()) : text2.trimmed();
    const std::string vb =
        grossklein ? "UPPER(LEFT(icdtext, 240) + \" \" + icdkey)" : "(LEFT(icdtext, 240) + \" \" + icdkey)";
    // Two empty texts match no row at all. A single text is bound as ?1, whichever of the two
    // inputs it came from.
    if (us1.isEmpty() && us2.isEmpty()) return {".F.", {}};
    if (us2.isEmpty()) return {"?1 $ " + vb, {textwert(us1)}};
    if (us1.isEmpty()) return {"?1 $ " + vb, {textwert(us2)}};
    return {"?1 $ " + vb + (oder ? " OR " : " AND ") + "?2 $ " + vb, {textwert(us1), textwert(us2)}};
}

bedingung kontaktsuchbedingung(const QString& text, bool grossklein) {
    // Upper-cased as the engine upper-cases the keys, so that a text typed as stored is found (ß stays ß).
    const std::string getippt = text.trimmed().toStdString();
    const std::string gross = text::upper(getippt);
    // The fields are joined by a separator: a text holding it would span two fields.
    if (getippt.empty() || getippt.find(daten::kontaktsuchtrenner) != std::string::npos) return {".F.", {}};
    // Each test is the very key that a search tag of the contacts keeps, so the engine reads its index.
    const std::string t =
        grossklein
            ? "?1 $ " + daten::kontaktsuchschluessel(true) + " OR ?1 $ " + daten::diagnosesuchschluessel()
            : "?1 $ " + daten::kontaktsuchschluessel(false) + " OR ?2 $ " + daten::diagnosesuchschluessel();
    // The diagnosis key is compared in upper case in both modes. So ?1 alone serves both tests
    // when case is ignored; otherwise ?1 is the text as typed and ?2 its upper-case form for the
    // diagnoses.
    return {t, {tables::Value(grossklein ? gross : getippt), tables::Value(gross)}};
}

// Returns the new text with the start and length of the added line. "Husten  " with a
// two-character line end, key "J45" and text "Asthma" gives start 8 and length 11 for "J45:
// Asthma". An empty diagnosis still gets the line end in front.
diagnosezeile diagnoseanfuegen(const QString& diagnose, const QString& icdkey, const QString& icdtext,
                               const QString& zeilenende) {
    QString alt = diagnose;
    while (alt.endsWith(QLatin1Char(' '))) alt.chop(1);
    alt += zeilenende;
    QString text = icdtext;
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    const QString zeile = icdkey + QStringLiteral(": ") + text;
    return {alt + zeile, static_cast<int>(alt.size()), static_cast<int>(zeile.size())};
}

// Takes the four characters after "dd.mm.", so "05.03.2024" gives 2024. A text that is too short
// or not numeric there gives 0.
int kontaktjahr(const QString& kdatumstring) { return kdatumstring.mid(6, 4).trimmed().toInt(); }

// --- nachschlagen

nachschlagen::nachschlagen(tables::Workspace& ws, std::filesystem::path arbeitsordner)
    : ws_(ws), arbeitsordner_(std::move(arbeitsordner)) {}

// Can be called again: aliases already open are kept as they are, while the place look-up's two
// working tables are made anew each time. The first failure ends it, and what was opened before
// stays open.
Status nachschlagen::oeffnen(const std::shared_ptr<tables::Database>& db) {
    const struct {
        tables::TableDef def;
        const char* order;
    } kataloge[] = {{daten::strassen(), "strasse"}, {daten::kassen(), ""},    {daten::orte(), "ort"},
                    {daten::aerzte(), ""},          {daten::icd(), "icdkey"}, {daten::gebuehren(), ""}};
    for (const auto& k : kataloge) {
        if (auto r = db->ensureTable(k.def); !r) return r.status();
        if (ws_.isOpen(k.def.name)) continue;
        tables::UseOptions o;
        o.order = k.order;
        o.noSelect = true;
        if (auto c = ws_.use(db, k.def.name, o); !c) return c.status();
    }
    // The place check and the postcode list read every place, whatever the place popup's filter.
    if (!ws_.isOpen("orte_alle")) {
        tables::UseOptions o;
        o.alias = "orte_alle";
        o.noSelect = true;
        if (auto c = ws_.use(db, "orte", o); !c) return c.status();
    }
    // The contact search has an alias of its own, so its filter and record pointer do not disturb
    // other cursors on the contacts.
    if (!ws_.isOpen("kontakte2")) {
        tables::UseOptions o;
        o.alias = "kontakte2";
        o.noSelect = true;
        if (auto c = ws_.use(db, "kontakte", o); !c) return c.status();
    }
    // The place look-up's working tables belong to this running program: made afresh in its folder.
    std::error_code ec;
    std::filesystem::create_directories(arbeitsordner_, ec);
    if (ec) return Status::fail(err::Io, "Ordner " + arbeitsordner_.string() + ": " + ec.message());
    for (const tables::TableDef& def : {daten::ortsliste(), daten::ortcursor()}) {
        const auto datei = arbeitsordner_ / (def.name + ".db");
        // The alias is closed before its file is removed, and the old file is removed before the
        // new one is created under the same name.
        if (ws_.isOpen(def.name))
            if (Status s = ws_.close(def.name); !s) return s;
        if (std::filesystem::exists(datei))
            if (Status s = tables::Database::removeTableFile(datei); !s) return s;
        if (Status s = tables::Database::createFreeTable(datei, def); !s) return s;
        tables::UseOptions o;
        o.alias = def.name;
        o.noSelect = true;
        o.exclusive = true;
        if (auto c = ws_.useFile(datei, o); !c) return c.status();
    }
    // The working tables are empty now. -1 stands for no postcode built, so that the next
    // ortsliste() fills them even for the postcode it served last.
    ortslistenplz_ = -1;
    return Status::ok();
}

// The alias must be open: the cursor pointer is dereferenced without a test.
tables::Cursor& nachschlagen::katalog(const char* alias) const { return *ws_.cursor(alias); }

// Leaves the filter set and the cursor on the first match, and returns the number of matches.
Result<std::int64_t> nachschlagen::filtern(const char* alias, const bedingung& b) {
    tables::Cursor& c = katalog(alias);
    if (Status s = c.setFilter(b.text, b.werte); !s) return s;
    if (Status s = c.top(); !s) return s;
    return c.count();
}

// Completes the typed street only when exactly one fits, with a blank after it ready for the house
// number. With none or several the result is empty, and the filter stays in place for the list.
Result<std::optional<QString>> nachschlagen::strassenvortrag(const QString& text) {
    auto n = filtern("strassen", strassenbedingung(text));
    if (!n) return n.status();
    if (*n != 1) return std::optional<QString>();
    return std::optional<QString>(textvon(katalog("strassen"), "strasse") + QLatin1Char(' '));
}

// The new row lies in the buffer, with the typed text in the catalogue's name column, until
// uebernahme() commits it or abbrechen() drops it.
Status nachschlagen::neuerzeile(const char* alias, const QString& text) {
    tables::Cursor& c = katalog(alias);
    if (Status s = c.appendBlank(); !s) return s;
    return c.replace(namensfeld(alias), wert(text));
}

Result<std::optional<QString>> nachschlagen::uebernahme(const char* alias, std::int64_t satznr) {
    tables::Cursor& c = katalog(alias);
    // The cursor goes to the row before the commit, because the negative number of a new row holds
    // only while the row is in the buffer. The commit runs even when the row was not found, so
    // cells typed over in the list are stored in any case.
    const bool zeile = aufzeile(c, satznr);
    if (Status s = c.commit(); !s) return s;
    if (!zeile || c.eof()) return std::optional<QString>();
    return std::optional<QString>(textvon(c, namensfeld(alias)));
}

void nachschlagen::abbrechen(const char* alias) { katalog(alias).revert(); }

// Leaves the history on the patient nearest to the typed name, with its order set to names and its
// filter removed. False means that the history has no rows.
Result<bool> nachschlagen::patientpositionieren(const QString& text) {
    tables::Cursor& h = katalog("kontakte1");
    if (h.order() != "namen")
        if (Status s = h.setOrder("namen"); !s) return s;
    if (Status s = h.setFilter(""); !s) return s;
    if (Status s = h.top(); !s) return s;
    if (h.eof()) return false;
    // The tag's order ignores case: a prefix seek with the nearest match finds the first name that starts
    // with the text, or the first one after it.
    tables::SeekOptions o;
    o.mode = tables::SeekMode::Prefix;
    o.nearest = true;
    if (auto r = h.seek(wert(text), o); !r) return r.status();
    // No name is equal to or after the text, so the last one is the nearest.
    if (h.eof())
        if (Status s = h.bottom(); !s) return s;
    return true;
}

std::optional<patientendaten> nachschlagen::patient(std::int64_t satznr) const {
    tables::Cursor& h = katalog("kontakte1");
    if (!aufzeile(h, satznr)) return std::nullopt;
    patientendaten p;
    p.namen = textvon(h, "namen");
    p.vornamen = textvon(h, "vornamen");
    p.gebdat = datumvon(h, "gebdat");
    const QString mw = textvon(h, "m_w");
    // Any other mark than "m" or "w" leaves both flags false.
    p.m = mw == QStringLiteral("m");
    p.w = mw == QStringLiteral("w");
    p.strasse = textvon(h, "strasse");
    p.hausnr = textvon(h, "hausnr");
    p.plz = ganzzahlvon(h, "plz");
    p.ort = textvon(h, "ort");
    p.km_haus = zahlvon(h, "km_haus");
    p.kasse = textvon(h, "kasse");
    return p;
}

Result<ortslistenergebnis> nachschlagen::ortsliste(long long plz, const QString& feldtext) {
    ortslistenergebnis e;
    tables::Cursor& po = katalog("plz_orte");
    auto n = po.count("plz = ?1", {tables::Value(plz)});
    if (!n) return n.status();
    // An unknown postcode ends here with the notice; the working tables keep the places of the
    // postcode built before.
    if (*n == 0) {
        e.wartetext = QStringLiteral("ungültige Postleitzahl>") + zehnstellig(plz);
        return e;
    }
    tables::Cursor& liste = katalog("ortsliste");
    // The working tables are this program's alone: they are built again only for another postcode.
    if (plz != ortslistenplz_) {
        tables::Cursor& oc = katalog("ortcursor");
        tables::Cursor& orte = katalog("orte_alle");
        if (Status s = oc.zap(); !s) return s;
        auto ids = ortsschluessel(plz);
        if (!ids) return ids.status();
        for (const tables::Value& id : *ids)
            if (auto r = oc.appendFrom(orte, "orte_id = ?1", {id}); !r) return r.status();
        if (Status s = liste.zap(); !s) return s;
        if (auto r = liste.appendFrom(oc); !r) return r.status();
        ortslistenplz_ = plz;
    }
    // The names are collected in the order of the working table, so an index into e.orte is also
    // the row in its list.
    for (Status s = liste.top(); s && !liste.eof(); s = liste.skip(1)) e.orte << textvon(liste, "ort");
    if (Status s = liste.top(); !s) return s;
    // A single link settles the place whatever was typed, provided the place itself was found.
    if (*n == 1 && !e.orte.isEmpty()) {
        e.ergebnis = ortslistenergebnis::art::eindeutig;
        e.ort = e.orte.first();
        return e;
    }
    e.ergebnis = ortslistenergebnis::art::liste;
    const QString text = gross(feldtext.trimmed());
    if (text.isEmpty()) return e;
    // Several places are narrowed down by the typed beginning. With Altdorf, Neudorf and Neustadt,
    // "alt" settles on Altdorf, while "neu" has two matches and puts the list on row 1. Without a
    // match the list is offered with its row left at the default.
    int treffer = 0, erste = -1;
    for (int i = 0; i < e.orte.size(); ++i)
        if (gross(e.orte[i]).startsWith(text)) {
            if (erste < 0) erste = i;
            ++treffer;
        }
    if (treffer == 1) {
        e.ergebnis = ortslistenergebnis::art::eindeutig;
        e.ort = e.orte[erste];
    } else if (treffer > 1) {
        e.zeile = erste;
    }
    return e;
}

Result<std::vector<tables::Value>> nachschlagen::ortsschluessel(long long plz) {
    tables::Cursor& po = katalog("plz_orte");
    std::vector<tables::Value> ids;
    auto f = po.locate("plz = ?1", {tables::Value(plz)});
    for (; f && *f; f = po.continueLocate()) ids.push_back(tables::Value(ganzzahlvon(po, "orte_id")));
    // The loop ends either on a failed search or when no further link is found; only the first is
    // an error.
    if (!f) return f.status();
    return ids;
}

Result<QStringList> nachschlagen::ortedesplz(long long plz) {
    auto ids = ortsschluessel(plz);
    if (!ids) return ids.status();
    tables::Cursor& orte = katalog("orte_alle");
    QStringList namen;
    for (const tables::Value& id : *ids) {
        auto f = orte.locate("orte_id = ?1", {id});
        if (!f) return f.status();
        // A link whose place does not exist is passed over, so the result can be shorter than the
        // list of keys.
        if (*f) namen << textvon(orte, "ort");
    }
    return namen;
}

// Counts the places beginning with the text. lastortkorrekt is overwritten only when exactly one
// fits; otherwise it keeps the caller's last good name, which ortfehlertext() can then show.
Result<std::int64_t> nachschlagen::ortslistenzahl(const QString& text, QString& lastortkorrekt) {
    tables::Cursor& orte = katalog("orte_alle");
    const bedingung b = ortbedingung(text);
    auto n = orte.count(b.text, b.werte);
    if (n && *n == 1) {
        auto f = orte.locate(b.text, b.werte);
        if (!f) return f.status();
        if (*f) lastortkorrekt = textvon(orte, "ort");
    }
    return n;
}

QString nachschlagen::ortfehlertext(const QString& lastortkorrekt) {
    return lastortkorrekt.isEmpty() ? QStringLiteral("Fehler im Ortsnamen!") : lastortkorrekt;
}

Result<std::int64_t> nachschlagen::icdsuche(const QString& text1, const QString& text2, bool oder,
                                            bool grossklein) {
    tables::Cursor& icd = katalog("icd");
    // The former filter is removed first, so that a new search covers the whole catalogue and not
    // just the last result.
    if (Status s = icd.setFilter(""); !s) return s;
    const bedingung b = icdbedingung(text1, text2, oder, grossklein);
    auto n = icd.count(b.text, b.werte);
    if (!n) return n;
    // Without a hit no filter is set: the caller gets 0 while the list shows the full catalogue.
    if (*n > 0)
        if (Status s = icd.setFilter(b.text, b.werte); !s) return s;
    if (Status s = icd.top(); !s) return s;
    return n;
}

std::optional<std::pair<QString, QString>> nachschlagen::icdzeile(std::int64_t satznr) const {
    tables::Cursor& icd = katalog("icd");
    if (!aufzeile(icd, satznr)) return std::nullopt;
    auto key = icd.value("icdkey");
    return std::pair{key ? QString::fromStdString(key->asText()) : QString(), textvon(icd, "icdtext")};
}

Status nachschlagen::gebuehrenoeffnen() {
    tables::Cursor& g = katalog("gebuehren");
    if (Status s = g.setFilter(""); !s) return s;
    return g.top();
}

Status nachschlagen::neuegebuehr(const QString& grund) {
    tables::Cursor& g = katalog("gebuehren");
    if (Status s = g.appendBlank(); !s) return s;
    return g.replace({{"betrag", tables::Value(0.0)}, {"grund", wert(grund)}});
}

// Works like uebernahme(): the row is sought before the commit, and changes typed into the list
// are stored even if no row is taken over.
Result<std::optional<std::pair<double, QString>>> nachschlagen::gebuehruebernahme(std::int64_t satznr) {
    tables::Cursor& g = katalog("gebuehren");
    const bool zeile = aufzeile(g, satznr);
    if (Status s = g.commit(); !s) return s;
    if (!zeile || g.eof()) return std::optional<std::pair<double, QString>>();
    return std::optional(std::pair{zahlvon(g, "betrag"), textvon(g, "grund")});
}

Result<std::int64_t> nachschlagen::suchestarten() {
    tables::Cursor& k2 = katalog("kontakte2");
    if (Status s = k2.setFilter(""); !s) return s;
    if (Status s = k2.top(); !s) return s;
    return k2.count();
}

// Unlike icdsuche(), a search without hits leaves the list empty, and so does an empty text, whose
// condition is .F.
Result<std::int64_t> nachschlagen::kontaktsuche(const QString& text, bool grossklein) {
    tables::Cursor& k2 = katalog("kontakte2");
    const bedingung b = kontaktsuchbedingung(text, grossklein);
    if (Status s = k2.setFilter(""); !s) return s;
    if (Status s = k2.setFilter(b.text, b.werte); !s) return s;
    if (Status s = k2.top(); !s) return s;
    return k2.count();
}

std::int64_t nachschlagen::suchtreffer() const {
    tables::Cursor& k2 = katalog("kontakte2");
    if (k2.eof()) return 0;
    const std::int64_t r = k2.recno();
    auto n = k2.recCount();
    // Only the number of a stored record is returned; 0 stands for no hit, a buffered row, a
    // number past the record count or a failed count.
    return r > 0 && n && r <= *n ? r : 0;
}

}  // namespace kalvera
