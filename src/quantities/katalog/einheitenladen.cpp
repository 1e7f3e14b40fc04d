/*
 * Moves the unit data between the tables and the engine's catalogue. Each row reader walks its
 * table through durchlaufen, takes the fields of the current row through a leser and drops a row
 * whose texts do not fit the calculator font, leaving a message instead of failing the load. The
 * rebuild goes the other way: it reads qd, lets qdp_bilden compute the derived rows and writes
 * them to qdp and back into qd. When both steps run, the rebuild comes first, because the
 * catalogue is built from the stored qdp rows. A descriptor look-up in pv_url and a date parser
 * stand apart from this.
 */
#include "quantities/katalog/einheitenladen.h"

#include <optional>

#include "daten/einheitentabellen.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"
#include "quantities/einheiten.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/katalog/programmtext.h"
#include "quantities/rechenkontext.h"

namespace kalvera {
namespace {

using tables::Cursor;
using tables::Value;

// Reads the fields of the row the cursor stands on. Create one per row: gut only ever goes from
// true to false, so a reused leser would reject the rows after a bad one too.
struct leser {
    Cursor& c;
    std::vector<std::string>& fehler;
    bool gut = true;

    // A field that cannot be read becomes a default Value, and this raises no message.
    Value wert(const char* feld) const {
        auto r = c.value(feld);
        return r ? *r : Value();
    }
    // A text with a character above code 255 clears gut and reads as empty, so the remaining
    // fields are still read and the row is judged once at its end.
    std::string text(const char* feld) {
        const auto t = schrifttext(wert(feld).trimmed());
        if (!t) {
            gut = false;
            return {};
        }
        return *t;
    }
    double zahl(const char* feld) const { return wert(feld).asNumber(); }
    std::int64_t ganz(const char* feld) const { return wert(feld).asInteger(); }
    bool logisch(const char* feld) const { return wert(feld).asLogical(); }
    // Call it after the last text of the row; it adds at most one message per row, however many of
    // its fields failed.
    void melden(const std::string& tabelle) {
        if (!gut)
            fehler.push_back(tabelle + " " + std::to_string(c.recno()) +
                             ": Zeichen außerhalb des Zeichensatzes");
    }
};

// Runs f once for each row from the top. f must leave the cursor on its row, since the skip starts
// from there; the first failing top or skip ends the walk, and rows already collected stay in the
// caller's vector.
template <class F>
Status durchlaufen(Cursor& c, F f) {
    if (Status s = c.top(); !s) return s;
    while (!c.eof()) {
        f();
        if (Status s = c.skip(); !s) return s;
    }
    return Status::ok();
}

Status qdLesen(Cursor& c, std::vector<qd_zeile>& zeilen, std::vector<std::string>& fehler) {
    return durchlaufen(c, [&] {
        leser l{c, fehler};
        qd_zeile q;
        // The record number is kept because rows may be left out, so the position in zeilen does
        // not give it; qdp_erstellen needs it to find the row again.
        q.satznr = c.recno();
        q.qdim = l.text("qdim");
        q.qdimbez = l.text("qdimbez");
        q.qdbpl = l.text("qdbpl");
        q.qdimbezeng = l.text("qdimbezeng");
        q.qdbpleng = l.text("qdbpleng");
        q.glzahl = l.zahl("glzahl");
        q.iglzahl = l.zahl("iglzahl");
        q.glexpz = l.ganz("glexpz");
        q.offset = l.zahl("offset");
        // The column names are put together from a prefix and dimensionsfelder[i], so the order of
        // that array decides which index a dimension has in pz and pn.
        for (int i = 0; i < dimensionszahl; ++i) {
            q.pz[i] = l.ganz(("pz_" + std::string(daten::dimensionsfelder[i])).c_str());
            q.pn[i] = l.ganz(("pn_" + std::string(daten::dimensionsfelder[i])).c_str());
        }
        for (int i = 0; i < praefixzahl; ++i) q.x[i] = l.logisch(praefixfelder[i]);
        q.binpraefix = l.logisch("binpraefix");
        q.qdgenau = static_cast<int>(l.ganz("qdgenau"));
        q.qdim_gdp = l.logisch("qdim_gdp");
        q.gdp = l.text("gdp");
        q.wiki_deu = l.text("wiki_deu");
        q.wiki_eng = l.text("wiki_eng");
        l.melden("qd");
        if (l.gut) zeilen.push_back(std::move(q));
    });
}

Status qdpLesen(Cursor& c, std::vector<qdp_zeile>& zeilen, std::vector<std::string>& fehler) {
    return durchlaufen(c, [&] {
        leser l{c, fehler};
        qdp_zeile z;
        z.einheit = l.text("einheit");
        z.qdimbez = l.text("qdimbez");
        z.qdbpl = l.text("qdbpl");
        z.qdimbezeng = l.text("qdimbezeng");
        z.qdbpleng = l.text("qdbpleng");
        z.qd_satznr = l.ganz("qd_satznr");
        z.qd_x = l.ganz("qd_x");
        z.pzbit = l.ganz("pzbit");
        z.pnbit = l.ganz("pnbit");
        z.mehrfach = l.logisch("mehrfach");
        l.melden("qdp");
        if (l.gut) zeilen.push_back(std::move(z));
    });
}

Status qgLesen(Cursor& c, std::vector<qg_zeile>& zeilen, std::vector<std::string>& fehler) {
    return durchlaufen(c, [&] {
        leser l{c, fehler};
        // Braces evaluate their entries from left to right and fill the members by position, so
        // this order must match the declaration of qg_zeile.
        qg_zeile g{l.text("gdp"),       l.text("dim"),      l.text("grobez"),
                   l.text("grobezeng"), l.text("wiki_deu"), l.text("wiki_eng")};
        l.melden("qg");
        if (l.gut) zeilen.push_back(std::move(g));
    });
}

Status qcLesen(Cursor& c, std::vector<qc_zeile>& zeilen, std::vector<std::string>& fehler) {
    return durchlaufen(c, [&] {
        leser l{c, fehler};
        qc_zeile k;
        k.satznr = c.recno();
        k.con = l.text("con");
        k.conbez = l.text("conbez");
        k.conbezeng = l.text("conbezeng");
        k.conbezfra = l.text("conbezfra");
        k.conbezita = l.text("conbezita");
        k.conbezspa = l.text("conbezspa");
        k.conrtf = l.text("conrtf");
        k.bezrtf = l.text("bezrtf");
        k.glzahl = l.zahl("glzahl");
        k.iglzahl = l.zahl("iglzahl");
        k.glexpz = l.ganz("glexpz");
        k.glexpn = l.ganz("glexpn");
        // A stored 0 is read as 1, here and for glexpn2 below, so no row of the catalogue carries
        // 0 in either field.
        if (k.glexpn == 0) k.glexpn = 1;
        k.glzahl2 = l.zahl("glzahl2");
        k.glexpz2 = l.ganz("glexpz2");
        k.glexpn2 = l.ganz("glexpn2");
        if (k.glexpn2 == 0) k.glexpn2 = 1;
        k.dim = l.text("dim");
        k.pvsystem = l.logisch("pvsystem");
        k.pvtyp = l.text("pvtyp");
        k.pvstr = l.text("pvstr");
        k.wiki_deu = l.text("wiki_deu");
        k.wiki_eng = l.text("wiki_eng");
        l.melden("qc");
        if (l.gut) zeilen.push_back(std::move(k));
    });
}

}  // namespace

Result<katalogbericht> einheitenkatalog_laden(const std::shared_ptr<tables::Database>& db) {
    tables::Workspace ws(tables::Settings::unbuffered(), "einheitenkatalog");
    katalogbericht b;
    std::vector<qd_zeile> qd;
    std::vector<qdp_zeile> qdp;
    std::vector<qg_zeile> qg;
    std::vector<qc_zeile> qc;
    // The alias is closed before the status is looked at, so it is also released when reading
    // failed. The status returned is that of the reading.
    auto lesen = [&](const char* tabelle, auto f) -> Status {
        auto c = ws.use(db, tabelle);
        if (!c) return c.status();
        Status s = f(**c);
        proceedDespite(ws.close(tabelle), "closing an alias opened here only drops it");
        return s;
    };
    // The tables share b.fehler, so messages appear in reading order, followed by those of bauen.
    // Only a failing Status ends the load; a dropped row does not.
    if (Status s = lesen("qd", [&](Cursor& c) { return qdLesen(c, qd, b.fehler); }); !s) return s;
    if (Status s = lesen("qdp", [&](Cursor& c) { return qdpLesen(c, qdp, b.fehler); }); !s) return s;
    if (Status s = lesen("qg", [&](Cursor& c) { return qgLesen(c, qg, b.fehler); }); !s) return s;
    if (Status s = lesen("qc", [&](Cursor& c) { return qcLesen(c, qc, b.fehler); }); !s) return s;
    b.katalog =
        einheitenkatalog::bauen(std::move(qd), std::move(qdp), std::move(qg), std::move(qc), &b.fehler);
    return b;
}

// Changes to both tables stay pending until the common commit at the end, so each failure on the
// way must leave through abbrechen.
Result<qdp_bericht> qdp_erstellen(const std::shared_ptr<tables::Database>& db) {
    tables::Workspace ws(tables::Settings::form(), "qdp_erstellen");
    auto cqd = ws.use(db, "qd");
    if (!cqd) return cqd.status();
    tables::UseOptions o;
    o.noSelect = true;
    auto cqdp = ws.use(db, "qdp", o);
    if (!cqdp) return cqdp.status();
    Cursor& tqd = **cqd;
    Cursor& tqdp = **cqdp;
    qdp_bericht bericht;
    std::vector<qd_zeile> zeilen;
    // A qd row dropped here gets no new qdp rows and keeps its gdp and vz_qdim; bericht.fehler
    // names it.
    if (Status s = qdLesen(tqd, zeilen, bericht.fehler); !s) return s;
    const qdp_aufbau a = qdp_bilden(zeilen);
    bericht.mehrfach = a.mehrfach;
    bericht.zu_lang = a.zu_lang;
    auto abbrechen = [&](Status s) -> Result<qdp_bericht> {
        tqd.revert();
        tqdp.revert();
        return s;
    };
    // The old rows must go first, otherwise each rebuild would add a second set.
    if (auto r = tqdp.deleteWhere(""); !r) return abbrechen(r.status());
    for (const qdp_zeile& z : a.zeilen) {
        if (Status s = tqdp.appendBlank(); !s) return abbrechen(s);
        // programmtext reverses the conversion done on reading: the font code 181 becomes the
        // character U+00B5 again, stored as two bytes of UTF-8.
        Status s = tqdp.replace({{"einheit", programmtext(z.einheit)},
                                 {"qdimbez", programmtext(z.qdimbez)},
                                 {"qdbpl", programmtext(z.qdbpl)},
                                 {"qdimbezeng", programmtext(z.qdimbezeng)},
                                 {"qdbpleng", programmtext(z.qdbpleng)},
                                 {"qd_satznr", Value::integer(z.qd_satznr)},
                                 {"qd_x", Value::integer(z.qd_x)},
                                 {"pzbit", Value::integer(z.pzbit)},
                                 {"pnbit", Value::integer(z.pnbit)},
                                 {"mehrfach", z.mehrfach}});
        if (!s) return abbrechen(s);
    }
    // The index i is shared by zeilen, a.gdp and a.vz_qdim, while the record comes from satznr: if
    // record 2 was dropped, zeilen[1] is record 3.
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (Status s = tqd.goTo(zeilen[i].satznr); !s) return abbrechen(s);
        Status s = tqd.replace(
            {{"gdp", programmtext(a.gdp[i])}, {"vz_qdim", Value::memo(programmtext(a.vz_qdim[i]))}});
        if (!s) return abbrechen(s);
    }
    if (Status s = Cursor::commitTogether({&tqd, &tqdp}); !s) return abbrechen(s);
    return bericht;
}

Result<qdp_bericht> einheitentabellen_einrichten(const std::shared_ptr<tables::Database>& db) {
    auto neu = daten::einheitenzeilenAnlegen(db);
    if (!neu) return neu.status();
    // Without newly created rows, a rebuild is still due when qdp is empty. The default report
    // returned for a filled qdp means that nothing was rebuilt.
    if (!*neu) {
        tables::Workspace ws(tables::Settings::unbuffered(), "einheitentabellen");
        auto c = ws.use(db, "qdp");
        if (!c) return c.status();
        auto n = (*c)->count();
        if (!n) return n.status();
        if (*n > 0) return qdp_bericht{};
    }
    return qdp_erstellen(db);
}

// The rebuild is already committed when loading starts. If loading then fails, qdp keeps its new
// rows and k is left without the new catalogue.
Result<qdp_bericht> qdp_erstellen_und_laden(const std::shared_ptr<tables::Database>& db, rechenkontext& k) {
    auto bericht = qdp_erstellen(db);
    if (!bericht) return bericht;
    auto kat = einheitenkatalog_laden(db);
    if (!kat) return kat.status();
    einheiten_anschliessen(k, kat->katalog);
    qdp_bericht b = *bericht;
    // Both steps read qd, so a qd row with an unsuitable character is listed twice in the joined
    // messages.
    for (auto& f : kat->fehler) b.fehler.push_back(std::move(f));
    return b;
}

Result<std::string> geturl_from_deskriptor(const std::shared_ptr<tables::Database>& db,
                                           const std::string& deskriptor, const std::string& sprache) {
    if (!db->hasTable("pv_url")) return std::string();
    tables::Workspace ws(tables::Settings::unbuffered(), "pv_url");
    auto c = ws.use(db, "pv_url");
    if (!c) return c.status();
    Cursor& t = **c;
    std::string adresse;
    bool gefunden = false;
    // durchlaufen cannot be stopped early, so gefunden makes the first matching row win and the
    // later ones pass unread.
    Status s = durchlaufen(t, [&] {
        if (gefunden) return;
        auto d = t.value("desk_deu");
        if (!d || std::string(text::trim(d->asText())) != deskriptor) return;
        // Every language other than "deu" takes the English address.
        auto u = t.value(sprache == "deu" ? "url_deu" : "url_eng");
        adresse = u ? u->trimmed() : std::string();
        gefunden = true;
    });
    if (!s) return s;
    return adresse;
}

// Only the first ten characters count: "2023-05-17T08:00" gives 17 May 2023.
text::Date ISOCTOD(const std::string& text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return {};
    // The digit check comes before std::stoi, which would throw on letters and accept a sign or
    // leading blanks. Whether month and day exist is left to Date::valid.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return {};
    const int jahr = std::stoi(text.substr(0, 4)), monat = std::stoi(text.substr(5, 2)),
              tag = std::stoi(text.substr(8, 2));
    if (!text::Date::valid(jahr, monat, tag)) return {};
    return {jahr, monat, tag};
}

}  // namespace kalvera
