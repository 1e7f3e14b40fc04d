/*
 * Defines the layouts of the unit tables and fills four of them from the compiled-in seed texts.
 * einheitenzeilenAnlegen first creates the tables that are missing, then calls fuellen for qd, qg,
 * qc and pv_sens. For an empty table, fuellen reads the seed text, turns each row into field/value
 * pairs through qdZeile or textzeile, appends them through a cursor and commits once at the end. A
 * row that cannot be converted or written reverts the cursor and ends the step with its error. The
 * three constant arrays of fields and symbols are matched by position, so their order is part of
 * the data format.
 */
#include "daten/einheitentabellen.h"

#include <cmath>
#include <cstdlib>

#include "daten/seeddateien.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera::daten {

using tables::FieldDef;
using tables::TableDef;
using tables::Value;

// The order must match `buchstaben` in dimensionLesen, because exponents are handed over by
// position. The spellings differ in places: the code letter A fills pz_a, K fills pz_k and b fills
// pz_x.
const char* const dimensionsfelder[13] = {"m",   "g",  "s", "a", "k", "mol", "cd",
                                          "rad", "sr", "w", "x", "y", "z"};

namespace {

// Entry i here belongs to entry i of `praefixsymbole`: x3 goes with k and x_3 with m. Inserting or
// moving a name in one array alone would set the wrong flags.
const char* const praefixfelder[20] = {"x1",  "x_1",  "x2",  "x_2",  "x3",   "x_3", "x6",
                                       "x_6", "x9",   "x_9", "x12",  "x_12", "x15", "x_15",
                                       "x18", "x_18", "x21", "x_21", "x24",  "x_24"};
// The prefix symbol of each flag, as the seed file names them.
const char* const praefixsymbole[20] = {"da", "d", "h", "c", "k", "m", "M", "µ", "G", "n",
                                        "T",  "p", "P", "f", "E", "a", "Z", "z", "Y", "y"};

// Fourteen decimals are fixed, so a very small factor would lose its digits here. That is why
// qdZeile moves the magnitude into glexpz before storing.
FieldDef zahl(std::string name) { return FieldDef::N(std::move(name), 20, 14); }

// `zeile` counts data rows from 0. Adding 2 skips the header and starts counting at 1, so index 0
// is reported as row 2. Blank lines are dropped while reading and are not counted, so the file
// line can be higher.
Status fehler(const std::string& tabelle, std::size_t zeile, const std::string& text) {
    return Status::fail(err::InvalidValue,
                        "Vorgabezeile " + std::to_string(zeile + 2) + " von " + tabelle + ": " + text);
}

// "5/9" or "1.0389" or "1/1.0389".
std::optional<double> quotient(const std::string& s) {
    // A missing cell counts as 0, not as an error, which lets a seed row leave out its offset.
    if (s.empty()) return 0.0;
    const auto strich = s.find('/');
    char* ende = nullptr;
    const double z = std::strtod(s.c_str(), &ende);
    if (strich == std::string::npos) {
        if (*ende != '\0') return std::nullopt;
        return z;
    }
    // The first number must end exactly at the slash, so "5x/9" is refused. For "5/9", z is 5 and
    // n is 9, giving 0.5555... A divisor that is missing reads as 0 and is refused with the real
    // zeros.
    if (ende != s.c_str() + strich) return std::nullopt;
    const double n = std::strtod(s.c_str() + strich + 1, &ende);
    if (*ende != '\0' || n == 0) return std::nullopt;
    return z / n;
}

// The exponents of a dimension code ("m2g1s-2", "m1/2") in field order.
bool dimensionLesen(const std::string& code, std::array<long long, 13>& pz, std::array<long long, 13>& pn) {
    // Upper and lower case differ here. Several entries begin with the letter of another one, such
    // as m and mol or s and sr, so the loop below takes the longest match: "mol1" is read as mol
    // with exponent 1, not as m followed by unreadable text.
    static const char* const buchstaben[13] = {"m",   "g",  "s", "A", "K", "mol", "cd",
                                               "rad", "sr", "w", "b", "y", "z"};
    // A letter that the code does not name keeps the exponent 0/1. An empty code therefore
    // succeeds and describes a quantity without dimension.
    pz.fill(0);
    pn.fill(1);
    std::size_t i = 0;
    while (i < code.size()) {
        int d = -1;
        std::size_t laenge = 0;
        for (int j = 0; j < 13; ++j) {
            const std::string_view b = buchstaben[j];
            if (code.compare(i, b.size(), b) == 0 && b.size() > laenge) {
                d = j;
                laenge = b.size();
            }
        }
        if (d < 0) return false;
        i += laenge;
        char* ende = nullptr;
        pz[d] = std::strtoll(code.c_str() + i, &ende, 10);
        // The exponent must be written out and must not be 0, so "m" and "m0" are both refused. In
        // "m2g1s-2" the passes store 2 for m, 1 for g and -2 for s.
        if (ende == code.c_str() + i || pz[d] == 0) return false;
        i = static_cast<std::size_t>(ende - code.c_str());
        if (i < code.size() && code[i] == '/') {
            pn[d] = std::strtoll(code.c_str() + i + 1, &ende, 10);
            // The sign belongs to the numerator, so the denominator must be positive. "m1/2"
            // stores pz 1 and pn 2.
            if (pn[d] <= 0) return false;
            i = static_cast<std::size_t>(ende - code.c_str());
        }
    }
    return true;
}

// Mantissa from 1 to below 10, so that the stored decimals carry the digits.
void normieren(double& m, long long& e) {
    // The logarithm of 0 is not finite, so zero keeps its exponent unchanged, as do infinite
    // values and NaN.
    if (m == 0 || !std::isfinite(m)) return;
    // Rounding down also works for values below 1: 0.0254 gives v = -2, so m becomes 2.54 and e
    // falls by 2. For 1234.5, v is 3 and m becomes 1.2345.
    const int v = static_cast<int>(std::floor(std::log10(std::fabs(m))));
    m /= std::pow(10.0, v);
    e += v;
    // log10 and the division both round, so a value close to a power of ten can land just outside
    // the range. One step in either direction brings it back, and m times 10 to the power e stays
    // the same.
    if (std::fabs(m) >= 10) {
        m /= 10;
        ++e;
    } else if (std::fabs(m) < 1) {
        m *= 10;
        --e;
    }
}

using Werte = std::vector<std::pair<std::string, Value>>;

// If replace fails, the blank row has already been appended. The caller has to revert the cursor,
// as fuellen does.
Status zeileAnhaengen(tables::Cursor& c, const Werte& werte) {
    if (Status s = c.appendBlank(); !s) return s;
    return c.replace(werte);
}

// Builds the values of one qd row. Columns are looked up by name, so their order in the seed text
// does not matter, and a column that is absent reads as empty text.
Result<Werte> qdZeile(const seedtabelle& t, std::size_t n) {
    const auto& z = t.zeilen[n];
    auto feld = [&](std::string_view name) -> std::string {
        for (std::size_t i = 0; i < t.spalten.size(); ++i)
            if (t.spalten[i] == name) return z[i];
        return {};
    };
    Werte w;
    for (const char* f : {"qdim", "qdimbez", "qdbpl", "qdimbezeng", "qdbpleng", "wiki_deu", "wiki_eng"}) {
        const auto text = programmzeichen(feld(f));
        if (!text) return fehler("qd", n, std::string(f) + " hat ein Zeichen außerhalb des Zeichensatzes");
        w.emplace_back(f, *text);
    }
    auto g = quotient(feld("glzahl"));
    const auto o = quotient(feld("offset"));
    if (!g || !o) return fehler("qd", n, "glzahl oder offset ist keine Zahl");
    // An empty or unreadable exponent becomes 0 here without an error, unlike glzahl and offset,
    // which are checked.
    long long exp = std::atoll(feld("glexpz").c_str());
    double m = *g;
    // Currencies keep the form the rate update writes: 1/rate with the exponent 0.
    if (feld("dimension") != "w1") normieren(m, exp);
    w.emplace_back("glzahl", m);
    w.emplace_back("iglzahl", 0.0);
    w.emplace_back("glexpz", exp);
    w.emplace_back("offset", *o);
    std::array<long long, 13> pz, pn;
    if (!dimensionLesen(feld("dimension"), pz, pn)) return fehler("qd", n, "Dimension " + feld("dimension"));
    for (int i = 0; i < 13; ++i) {
        w.emplace_back(std::string("pz_") + dimensionsfelder[i], pz[i]);
        w.emplace_back(std::string("pn_") + dimensionsfelder[i], pn[i]);
    }
    const std::string liste = feld("praefixe");
    std::vector<std::string> erlaubt;
    // Splits the list at blanks. Two blanks in a row give an empty piece, which is skipped, and an
    // empty list leaves all the flags false.
    for (std::size_t i = 0; i < liste.size();) {
        const auto j = liste.find(' ', i);
        const std::string s = liste.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (!s.empty()) erlaubt.push_back(s);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    // The word "alle" switches on all twenty flags. Otherwise a flag is set when its own symbol is
    // in the list, so "k M" sets x3 and x6.
    for (int i = 0; i < 20; ++i) {
        bool an = false;
        for (const auto& s : erlaubt) an = an || s == "alle" || s == praefixsymbole[i];
        w.emplace_back(praefixfelder[i], an);
    }
    // A symbol without a flag would otherwise vanish unnoticed, so a misspelt prefix fails the
    // row. The comparison is exact: m and M are different prefixes.
    for (const auto& s : erlaubt) {
        bool bekannt = s == "alle";
        for (const char* p : praefixsymbole) bekannt = bekannt || s == p;
        if (!bekannt) return fehler("qd", n, "unbekannter Vorsatz " + s);
    }
    w.emplace_back("binpraefix", feld("binpraefix") == "1");
    w.emplace_back("qdgenau", std::atoll(feld("qdgenau").c_str()));
    w.emplace_back("qdim_gdp", feld("anzeige") == "1");
    return w;
}

// Takes over the columns as they stand in the seed text, under their own names. Columns listed in
// `zahlen` go through quotient, so fractions are accepted there too; the rest are converted to the
// program's character set. The values keep the column order, which the check for qg in fuellen
// relies on.
Result<Werte> textzeile(const seedtabelle& t, std::size_t n, const std::string& tabelle,
                        const std::vector<std::string>& zahlen) {
    Werte w;
    for (std::size_t i = 0; i < t.spalten.size(); ++i) {
        const std::string& f = t.spalten[i];
        const std::string& v = t.zeilen[n][i];
        if (std::find(zahlen.begin(), zahlen.end(), f) != zahlen.end()) {
            const auto q = quotient(v);
            if (!q) return fehler(tabelle, n, f + " ist keine Zahl");
            // The exponent fields are whole-number fields, so the parsed double is cast and any
            // fraction is cut off.
            if (f == "glexpz" || f == "glexpn")
                w.emplace_back(f, static_cast<long long>(*q));
            else
                w.emplace_back(f, *q);
            continue;
        }
        const auto text = programmzeichen(v);
        if (!text) return fehler(tabelle, n, f + " hat ein Zeichen außerhalb des Zeichensatzes");
        w.emplace_back(f, *text);
    }
    return w;
}

// Answers true when the seed was written and false when the table already held rows. Errors come
// back as the status.
Result<bool> fuellen(tables::Workspace& ws, const std::shared_ptr<tables::Database>& db,
                     const char* tabelle) {
    auto c = ws.use(db, tabelle);
    if (!c) return c.status();
    tables::Cursor& t = **c;
    auto anzahl = t.count();
    if (!anzahl) return anzahl.status();
    // One existing row is enough to leave the table alone. Seed rows added later therefore do not
    // reach a table that is already filled.
    if (*anzahl > 0) return false;
    const seedtabelle s = seedLesen(seeddatei(tabelle));
    const std::string name = tabelle;
    for (std::size_t n = 0; n < s.zeilen.size(); ++n) {
        Result<Werte> w = name == "qd"        ? qdZeile(s, n)
                          : name == "qc"      ? textzeile(s, n, name, {"glzahl", "glexpz", "glexpn"})
                          : name == "pv_sens" ? textzeile(s, n, name, {"funr"})
                                              : textzeile(s, n, name, {});
        if (!w) {
            t.revert();
            return w.status();
        }
        Werte werte = *w;
        // These two fields are set for every seeded constant here, so the seed text need not carry
        // them. pvsystem marks the row as a system constant.
        if (name == "qc") {
            werte.emplace_back("iglzahl", 0.0);
            werte.emplace_back("pvsystem", true);
        }
        if (name == "qg") {
            // The code is kept in the form the rebuild writes.
            std::array<long long, 13> pz, pn;
            // Relies on the dimension code being the first column of the qg seed. Moving another
            // column to the front would make this check read the wrong text.
            const std::string code = werte[0].second.asText();
            // The exponents are thrown away; the call serves only to refuse a code that
            // dimensionLesen cannot read.
            if (!code.empty() && !dimensionLesen(code, pz, pn)) {
                t.revert();
                return fehler(name, n, "Dimension " + code);
            }
        }
        if (Status st = zeileAnhaengen(t, werte); !st) {
            t.revert();
            return st;
        }
    }
    // The rows are committed together after the last one succeeded, so an error in the middle of
    // the seed does not leave a partly filled table that the count above would take for complete.
    if (Status st = t.commit(); !st) return st;
    return true;
}

}  // namespace

// The exponent and prefix fields are generated from the same arrays that qdZeile uses for its
// values, so names and layout cannot drift apart. This yields 13 numerators, 13 denominators and
// 20 flags.
TableDef qd() {
    std::vector<FieldDef> f = {FieldDef::C("qdim", 10),
                               FieldDef::C("qdimbez", 40),
                               FieldDef::C("qdbpl", 40),
                               FieldDef::C("qdimbezeng", 40),
                               FieldDef::C("qdbpleng", 40),
                               zahl("glzahl"),
                               zahl("iglzahl"),
                               FieldDef::I("glexpz"),
                               zahl("offset")};
    for (const char* d : dimensionsfelder) f.push_back(FieldDef::I(std::string("pz_") + d));
    for (const char* d : dimensionsfelder) f.push_back(FieldDef::I(std::string("pn_") + d));
    for (const char* x : praefixfelder) f.push_back(FieldDef::L(x));
    for (auto g :
         {FieldDef::L("binpraefix"), FieldDef::I("qdgenau"), FieldDef::L("qdim_gdp"), FieldDef::C("gdp", 80),
          FieldDef::M("vz_qdim"), FieldDef::C("wiki_deu", 80), FieldDef::C("wiki_eng", 80)})
        f.push_back(g);
    return {"qd", f, {{"qdim", "qdim", "", false}, {"gdp", "gdp", "", false}}};
}

// This table gets no seed rows in einheitenzeilenAnlegen. A true answer from there tells the
// caller to build it from qd.
TableDef qdp() {
    return {"qdp",
            {FieldDef::C("einheit", qdp_einheitbreite), FieldDef::C("qdimbez", 60), FieldDef::C("qdbpl", 60),
             FieldDef::C("qdimbezeng", 60), FieldDef::C("qdbpleng", 60), FieldDef::I("qd_satznr"),
             FieldDef::I("qd_x"), FieldDef::I("pzbit"), FieldDef::I("pnbit"), FieldDef::L("mehrfach")},
            {{"einheit", "einheit", "", false}}};
}

TableDef qg() {
    return {"qg",
            {FieldDef::C("gdp", 80), FieldDef::C("dim", 40), FieldDef::C("grobez", 60),
             FieldDef::C("grobezeng", 60), FieldDef::C("wiki_deu", 80), FieldDef::C("wiki_eng", 80)},
            {{"gdp", "gdp", "", false}}};
}

// Here glzahl and iglzahl are numeric fields as in qd, while va and co keep theirs as text of 25
// characters.
TableDef qc() {
    return {"qc",
            {FieldDef::C("con", 20),
             FieldDef::C("conbez", 60),
             FieldDef::C("conbezeng", 60),
             FieldDef::C("conbezfra", 60),
             FieldDef::C("conbezita", 60),
             FieldDef::C("conbezspa", 60),
             FieldDef::M("conrtf"),
             FieldDef::M("bezrtf"),
             zahl("glzahl"),
             zahl("iglzahl"),
             FieldDef::I("glexpz"),
             FieldDef::I("glexpn"),
             zahl("glzahl2"),
             FieldDef::I("glexpz2"),
             FieldDef::I("glexpn2"),
             FieldDef::C("dim", 40),
             FieldDef::L("pvsystem"),
             FieldDef::C("pvtyp", 1),
             FieldDef::C("pvstr", 80),
             FieldDef::C("wiki_deu", 80),
             FieldDef::C("wiki_eng", 80)},
            {{"con", "con", "", false}}};
}

TableDef pv_url() {
    return {"pv_url",
            {FieldDef::C("desk_deu", 80), FieldDef::C("url_deu", 254), FieldDef::C("url_eng", 254)},
            {{"desk_deu", "desk_deu", "", false}}};
}

TableDef pv_sens() {
    return {"pv_sens",
            {FieldDef::C("senschar", 1), FieldDef::N("funr", 3), FieldDef::C("wiki_deu", 80),
             FieldDef::C("wiki_eng", 80)},
            {}};
}

TableDef pv_debug() {
    return {"pv_debug", {FieldDef::C("nutzer", 5), FieldDef::C("zeit", 10), FieldDef::M("t")}, {}};
}

// The tag puts the user mark before the name, so the entries of one user lie together and two
// users can use the same name. Deleted rows are left out of the tag.
TableDef va() {
    return {"va",
            {FieldDef::L("gueltig"), FieldDef::C("vari", 60), FieldDef::L("fixdim"), FieldDef::C("bez", 80),
             FieldDef::M("bezrtf"), FieldDef::C("vatyp", 1), FieldDef::C("glzahl", 25),
             FieldDef::C("iglzahl", 25), FieldDef::N("glexpz", 20), FieldDef::N("glexpn", 20),
             FieldDef::C("offset", 25), FieldDef::C("dim", 40), FieldDef::C("pvstr", 120),
             FieldDef::C("kommentar", 254), FieldDef::M("kommrtf"), FieldDef::C("gdptype", 80),
             FieldDef::C("nutzer", 5)},
            {{"nutzvari", "nutzer + vari", "!DELETED()", false}}};
}

// Has the same key as va, so a lookup by user mark and name works alike in both tables.
TableDef co() {
    return {"co",
            {FieldDef::L("gueltig"), FieldDef::L("pvsystem"), FieldDef::C("pvtyp", 1),
             FieldDef::C("vari", 60), FieldDef::C("bez", 80), FieldDef::M("bezrtf"),
             FieldDef::C("glzahl", 25), FieldDef::C("iglzahl", 25), FieldDef::N("glexpz", 20),
             FieldDef::N("glexpn", 20), FieldDef::C("dim", 40), FieldDef::C("pvstr", 120),
             FieldDef::C("gdptype", 160), FieldDef::C("nutzer", 5), FieldDef::C("wiki", 254)},
            {{"nutzvari", "nutzer + vari", "!DELETED()", false}}};
}

// einheitenzeilenAnlegen creates just the tables listed here, so a new definition must be added to
// this list as well.
std::vector<TableDef> einheitentabellen() {
    return {qd(), qdp(), qg(), qc(), pv_url(), va(), co(), pv_sens(), pv_debug()};
}

// A table that exists is skipped by name, without comparing its fields. A field added to a
// definition does not reach it this way.
Result<bool> einheitenzeilenAnlegen(const std::shared_ptr<tables::Database>& db) {
    for (const TableDef& def : einheitentabellen()) {
        if (db->hasTable(def.name)) continue;
        if (Status s = db->createTable(def); !s) return s;
    }
    tables::Workspace ws(tables::Settings::form(), "einheitenzeilen");
    // The result for qd is kept apart because it is the answer of the whole function. For the
    // other three tables only a failure matters.
    auto qdNeu = fuellen(ws, db, "qd");
    if (!qdNeu) return qdNeu.status();
    for (const char* t : {"qg", "qc", "pv_sens"})
        if (auto r = fuellen(ws, db, t); !r) return r.status();
    return *qdNeu;
}

}  // namespace kalvera::daten
