#include "quantities/katalog/variablenspeicher.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/os/filelock.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"
#include "quantities/dimensionscodes.h"
#include "quantities/einheiten.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/element.h"
#include "quantities/element_arithmetik.h"
#include "quantities/katalog/programmtext.h"
#include "quantities/rechenkontext.h"
#include "quantities/variablen.h"
#include "quantities/zahltext.h"

namespace kalvera {
namespace {

using tables::Cursor;
using tables::Value;
using Werte = std::vector<std::pair<std::string, Value>>;

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A double as the text that reads back as exactly the same double.
std::string genau(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}
double zahl(const Value& v) { return std::strtod(v.trimmed().c_str(), nullptr); }

struct tabelle {
    tables::Workspace ws{tables::Settings::form(), "rechenspeicher"};
    Cursor* c = nullptr;
};

Status oeffnen(tabelle& t, const Datenbank& db, const char* name) {
    tables::UseOptions o;
    o.order = "nutzvari";
    auto c = t.ws.use(db, name, o);
    if (!c) return c.status();
    t.c = *c;
    return Status::ok();
}

std::string feld(const Cursor& c, const char* name) {
    auto v = c.value(name);
    return v ? schrifttext(v->trimmed()).value_or(std::string()) : std::string();
}

// The user mark as the field nutzer (five characters) holds it; reads and writes both use it, so that a
// longer mark finds the rows it wrote.
std::string marke(const std::string& nutzer) {
    return std::string(text::trimRight(text::charSlice(text::trim(nutzer), 0, 5)));
}

// The record number of the user's row of the name (names compared exactly); 0 when there is none.
Result<std::int64_t> finden(Cursor& c, const std::string& nutzer, const std::string& name) {
    const std::string m = marke(nutzer);
    const std::string schluessel = text::padRight(m, 5) + programmtext(name);
    auto r = c.seek(Value(schluessel), tables::SeekOptions{tables::SeekMode::Exact, false});
    if (!r) return r.status();
    const std::string gross = text::upper(schluessel);
    while (!c.eof()) {
        const std::string n = c.value("nutzer") ? c.value("nutzer")->trimmed() : std::string();
        const std::string v = c.value("vari") ? c.value("vari")->trimmed() : std::string();
        if (n == m && schrifttext(v).value_or("") == name) return c.recno();
        if (text::upper(text::padRight(n, 5) + v) != gross) break;
        if (Status s = c.skip(); !s) return s;
    }
    return std::int64_t{0};
}

// What the reads take from a row of va or co.
struct zeilenkopie {
    std::int64_t satznr = 0;  // 0: the user has no row of the name
    kdez wert;
    std::string typ;  // vatyp or pvtyp
    std::string dim, bezrtf, gdptype, wiki;
};

zeilenkopie abschreiben(const Cursor& c, std::int64_t satznr, bool konstante) {
    zeilenkopie z;
    z.satznr = satznr;
    z.wert = {zahl(*c.value("glzahl")), zahl(*c.value("iglzahl")), c.value("glexpz")->asInteger(),
              std::max<std::int64_t>(1, c.value("glexpn")->asInteger())};
    z.typ = feld(c, konstante ? "pvtyp" : "vatyp");
    z.dim = feld(c, "dim");
    z.bezrtf = feld(c, "bezrtf");
    if (konstante) {
        z.gdptype = feld(c, "gdptype");
        z.wiki = feld(c, "wiki");
    }
    return z;
}

}  // namespace

// The rows of va and co read so far (and the names without a row), current while the database's change
// mark stays what it was when they were read. The store's own writes keep it current; any other change of
// the database, by this program or another, empties it.
struct variablenkopie {
    std::weak_ptr<tables::Database> quelle;
    tables::ChangeMark stand;
    int lesungen = 0;       // open speicherlesung scopes
    bool geprueft = false;  // the mark was checked in the open scope
    std::unordered_map<std::string, zeilenkopie> zeilen;
    static constexpr std::size_t hoechstens = 20000;

    void leeren() {
        zeilen.clear();
        stand = {};
        geprueft = false;
    }
    static std::string schluessel(const char* tabelle, const std::string& nutzer, const std::string& name) {
        return tabelle + std::string(1, '\x1F') + marke(nutzer) + '\x1F' + name;
    }
};

namespace {

variablenkopie& kopie(rechenkontext& k) {
    if (!k.speicherkopie) k.speicherkopie = std::make_shared<variablenkopie>();
    return *k.speicherkopie;
}

// The copy of the rows of this database; a copy of another one is dropped.
variablenkopie& kopie_von(rechenkontext& k, const Datenbank& db) {
    variablenkopie& c = kopie(k);
    if (c.quelle.owner_before(db) || db.owner_before(c.quelle) || c.quelle.expired()) {
        c.leeren();
        c.quelle = db;
    }
    return c;
}

// The copy of the database's rows, emptied when the database changed since it was last checked.
Result<variablenkopie*> aktuelle_kopie(rechenkontext& k, const Datenbank& db) {
    variablenkopie& c = kopie_von(k, db);
    if (c.geprueft && c.lesungen > 0) return &c;
    auto m = db->changeMark();
    if (!m) return m.status();
    if (*m != c.stand) {
        c.zeilen.clear();
        c.stand = *m;
    }
    c.geprueft = c.lesungen > 0;
    return &c;
}

// The user's row of the name in va or co, from the copy while it is current.
Result<const zeilenkopie*> zeile_lesen(rechenkontext& k, const Datenbank& db, const char* tabellenname,
                                       const std::string& name) {
    auto c = aktuelle_kopie(k, db);
    if (!c) return c.status();
    const std::string schluessel = variablenkopie::schluessel(tabellenname, k.nutzer, name);
    if (auto it = (*c)->zeilen.find(schluessel); it != (*c)->zeilen.end()) return &it->second;
    tabelle t;
    if (Status s = oeffnen(t, db, tabellenname); !s) return s;
    auto nr = finden(*t.c, k.nutzer, name);
    if (!nr) return nr.status();
    zeilenkopie z;
    if (*nr) z = abschreiben(*t.c, *nr, std::string_view(tabellenname) == "co");
    // The names of a session are few; a copy grown past them is started afresh.
    if ((*c)->zeilen.size() >= variablenkopie::hoechstens) (*c)->zeilen.clear();
    return &(*c)->zeilen.insert_or_assign(schluessel, std::move(z)).first->second;
}

// One user's inserts and replaces are serialised across programs, so that two instances of one user never
// make two rows of one name.
Result<os::FileLock> nutzersperre(const Datenbank& db, const std::string& tabelle,
                                  const std::string& nutzer) {
    os::FileLock::Options o;
    o.start = static_cast<long long>(std::hash<std::string>{}(tabelle + "|" + marke(nutzer)) % (1u << 20));
    o.retry = std::chrono::milliseconds(3000);
    return os::FileLock::acquire(db->file().string() + ".nutzer.lck", o);
}

// A write of the store keeps the copy: the row written is copied in when nobody else committed between the
// mark read before the write and the one after it; otherwise the copy is emptied.
class schreibstand {
  public:
    schreibstand(rechenkontext& k, const Datenbank& db) : k_(k), db_(db) {
        variablenkopie& c = kopie_von(k, db);
        // A write always looks at the mark, also inside an evaluation that has checked it already.
        auto m = db->changeMark();
        if (!m) {
            c.leeren();
            return;
        }
        if (*m != c.stand) c.zeilen.clear();
        c.stand = *m;
        kopie_ = &c;
    }
    // The write succeeded; the cursor stands on the row of the name (nullptr: rows of the user were deleted).
    void geschrieben(const char* tabellenname, const std::string& name, Cursor* c, std::int64_t satznr) {
        if (!kopie_) return;
        auto m = db_->changeMark();
        if (!m || m->others != kopie_->stand.others) {
            kopie_->leeren();
            return;
        }
        kopie_->stand = *m;
        if (!c) {
            for (auto it = kopie_->zeilen.begin(); it != kopie_->zeilen.end();)
                it = it->first.rfind(variablenkopie::schluessel(tabellenname, k_.nutzer, ""), 0) == 0
                         ? kopie_->zeilen.erase(it)
                         : std::next(it);
            return;
        }
        // The row as it was stored, fields cut and rounded.
        if (!c->goTo(satznr)) {
            kopie_->leeren();
            return;
        }
        kopie_->zeilen.insert_or_assign(variablenkopie::schluessel(tabellenname, k_.nutzer, name),
                                        abschreiben(*c, satznr, std::string_view(tabellenname) == "co"));
    }
    ~schreibstand() {
        // A failed write may have left anything behind it.
        if (kopie_ && !fertig_) kopie_->leeren();
    }
    void fertig() { fertig_ = true; }

  private:
    rechenkontext& k_;
    const Datenbank& db_;
    variablenkopie* kopie_ = nullptr;
    bool fertig_ = false;
};

// Inserts a row or replaces fields of the found one; one transaction.
Result<std::int64_t> speichern(rechenkontext& k, const Datenbank& db, const char* tabellenname,
                               const std::string& name, const Werte& neu, const Werte& ersetzt) {
    auto sperre = nutzersperre(db, tabellenname, k.nutzer);
    if (!sperre) return sperre.status();
    schreibstand stand(k, db);
    tabelle t;
    if (Status s = oeffnen(t, db, tabellenname); !s) return s;
    auto nr = finden(*t.c, k.nutzer, name);
    if (!nr) return nr.status();
    Status s = *nr ? t.c->goTo(*nr) : t.c->appendBlank();
    if (s) s = t.c->replace(*nr ? ersetzt : neu);
    if (s) s = t.c->commit();
    if (!s) {
        t.c->revert();
        return s;
    }
    const std::int64_t satznr = *nr ? *nr : t.c->recno();
    stand.geschrieben(tabellenname, name, t.c, satznr);
    stand.fertig();
    return satznr;
}

Status loeschen(rechenkontext& k, const Datenbank& db, const char* tabellenname) {
    schreibstand stand(k, db);
    tabelle t;
    if (Status s = oeffnen(t, db, tabellenname); !s) return s;
    auto r = t.c->deleteWhere("RTRIM(nutzer) == ?1", {Value(marke(k.nutzer))});
    if (!r) {
        t.c->revert();
        return r.status();
    }
    Status s = t.c->commit();
    if (!s) return s;
    stand.geschrieben(tabellenname, "", nullptr, 0);
    stand.fertig();
    return s;
}

Werte wertfelder(double re, double im, std::int64_t pz, std::int64_t pn) {
    return {{"glzahl", genau(re)},
            {"iglzahl", genau(im)},
            {"glexpz", Value::integer(pz)},
            {"glexpn", Value::integer(pn)}};
}

void anhaengen(Werte& w, const Werte& mehr) { w.insert(w.end(), mehr.begin(), mehr.end()); }

}  // namespace

Result<std::int64_t> element_to_va(rechenkontext& k, const Datenbank& db, const element& e,
                                   const std::string& name, const std::string& einheit, bool fixdim,
                                   const std::string& bez, const std::string& bezrtf,
                                   const std::string& kommentar) {
    variable v;
    v.vari = name;
    v.dim = einheit;
    v.fixdim = fixdim;
    v.bez = bez;
    v.bezrtf = bezrtf;
    v.kommentar = kommentar;
    v.kommrtf = e.kommrtf;
    if (e.eltyp == "L") {
        v.vatyp = "L";
        v.glzahl = e.glzahl;
        v.iglzahl = e.iglzahl;
    } else {
        element x = e;
        std::string st;
        element_dimensionieren(k, x, getrimmt(einheit), st);
        if (!statusOk(st)) return Status::fail(err::InvalidValue, st);
        v.vatyp = x.eltyp;
        v.glzahl = x.glzahl;
        v.iglzahl = x.iglzahl;
        v.glexpz = x.expz;
        v.glexpn = x.expn;
        v.offset = e.offset;
    }
    if (va_ist_index(name)) return std::int64_t{0};
    return va_insert(k, db, std::move(v));
}

Result<std::int64_t> va_insert(rechenkontext& k, const Datenbank& db, variable v) {
    const bool deu = k.aplsprache == "deu";
    v.gdp = dim_to_gdp(k, v.dim);
    std::string name;
    const qg_zeile* g = k.einheiten ? k.einheiten->qg_gdp(v.gdp) : nullptr;
    if (!g)
        name = deu ? "undefiniert" : "not defined";
    else if (v.vatyp == "L")
        name = v.glzahl == 0 ? (deu ? "logisch falsch" : "logical false")
                             : (deu ? "logisch wahr" : "logical true");
    else
        name = getrimmt(deu ? g->grobez : g->grobezeng);
    if (!v.fixdim) {
        // The value arrives in its unit text; the display unit is chosen for its value in base units.
        element w;
        w.eltyp = v.vatyp;
        w.wert({v.glzahl, v.iglzahl, v.glexpz, v.glexpn});
        if (v.vatyp != "L" && !getrimmt(v.dim).empty()) {
            dim_to_element(k, getrimmt(v.dim), w);
            if (w.ident == "GDP-Fehler")
                return Status::fail(err::InvalidValue, k.meldung(meldung::dezima_einheit, v.dim));
            w.eltyp = v.vatyp;
            v.dim = element_to_gdpex(k, w, true);
        }
        dim_from_gdp(k, w, v.dim, v.gdp, name);
        v.glzahl = w.glzahl;
        v.iglzahl = w.iglzahl;
        v.glexpz = w.expz;
        v.glexpn = w.expn;
    }
    int dezimalen = -1;
    if (variable_ist_waehrung(k, v)) {
        kdez z{v.glzahl, v.iglzahl, v.glexpz, v.glexpn};
        kdez_runden(k, z, getrimmt(v.dim), dezimalen);
        v.glzahl = z.re;
        v.iglzahl = z.im;
        v.glexpz = z.pz;
        v.glexpn = z.pn;
    }
    v.pvstr =
        pvstring(k, v.glzahl, v.iglzahl, v.glexpz, v.glexpn, v.dim, dezimalen, !getrimmt(v.dim).empty());
    if (va_ist_index(v.vari)) return std::int64_t{0};
    Werte gemeinsam = {{"bez", programmtext(v.bez)},
                       {"vatyp", v.vatyp},
                       {"offset", genau(v.offset)},
                       {"dim", programmtext(v.dim)},
                       {"pvstr", programmtext(v.pvstr)},
                       {"kommentar", programmtext(v.kommentar)},
                       {"kommrtf", Value::memo(programmtext(v.kommrtf))},
                       {"fixdim", v.fixdim},
                       {"gdptype", programmtext(name)}};
    anhaengen(gemeinsam, wertfelder(v.glzahl, v.iglzahl, v.glexpz, v.glexpn));
    Werte neu = {{"gueltig", v.gueltig},
                 {"vari", programmtext(getrimmt(v.vari))},
                 {"bezrtf", Value::memo(programmtext(v.bezrtf))},
                 {"nutzer", marke(k.nutzer)}};
    anhaengen(neu, gemeinsam);
    return speichern(k, db, "va", getrimmt(v.vari), neu, gemeinsam);
}

Status va_init(rechenkontext& k, const Datenbank& db) { return loeschen(k, db, "va"); }

Status element_aus_va(rechenkontext& k, const Datenbank& db, const std::string& name, element& e,
                      std::string& status) {
    std::string n = name, verlangt;
    const auto auf = name.find('[', 1);
    const bool mitEinheit = auf != std::string::npos && name.find(']', auf) != std::string::npos;
    if (mitEinheit) v_to_var_dim(name, n, verlangt);
    n = getrimmt(n);
    e.Init();
    auto z = zeile_lesen(k, db, "va", n);
    if (!z) return z.status();
    const zeilenkopie& r = **z;
    if (r.satznr == 0) {
        status = k.meldung(meldung::elemen_keine_variable, n);
        return Status::ok();
    }
    if (mitEinheit && getrimmt(verlangt) != r.dim) {
        status = k.meldung(meldung::elemen_andere_einheit, n);
        return Status::ok();
    }
    e.wert(r.wert);
    e.pvgdp = r.dim;
    if (r.typ != "L") dim_to_element(k, r.dim, e);
    e.eltyp = r.typ.empty() ? "G" : r.typ;
    e.bezrtf = r.bezrtf;
    status = kStatusOk;
    return Status::ok();
}

Result<std::int64_t> co_insert(rechenkontext& k, const Datenbank& db, const variable& v,
                               const std::string& link) {
    const std::string name = gdptype(k, dim_to_gdp(k, v.dim)) + " \xFA" + v.bez + "\xFB";
    element t;
    t.wert({v.glzahl, v.iglzahl, v.glexpz, v.glexpn});
    dim_to_element(k, getrimmt(v.dim), t);
    const std::string pvstr = element_to_pvstring(k, t, k.genau, getrimmt(v.dim));
    Werte ersetzt = wertfelder(v.glzahl, v.iglzahl, v.glexpz, v.glexpn);
    anhaengen(ersetzt, {{"dim", programmtext(v.dim)},
                        {"pvtyp", v.vatyp},
                        {"pvstr", programmtext(pvstr)},
                        {"pvsystem", v.pvsystem}});
    Werte neu = {{"gueltig", v.gueltig},          {"vari", programmtext(getrimmt(v.vari))},
                 {"bez", programmtext(v.bez)},    {"bezrtf", Value::memo(programmtext(v.bezrtf))},
                 {"gdptype", programmtext(name)}, {"nutzer", marke(k.nutzer)},
                 {"wiki", programmtext(link)}};
    anhaengen(neu, ersetzt);
    return speichern(k, db, "co", getrimmt(v.vari), neu, ersetzt);
}

Status co_init(rechenkontext& k, const Datenbank& db) { return loeschen(k, db, "co"); }

Result<std::string> co_pvstr(const Datenbank& db, std::int64_t satznr) {
    tabelle t;
    if (Status s = oeffnen(t, db, "co"); !s) return s;
    if (Status s = t.c->goTo(satznr); !s) return s;
    return feld(*t.c, "bez") + " =" + feld(*t.c, "pvstr");
}

Result<std::int64_t> qc_to_co(rechenkontext& k, const Datenbank& db, std::int64_t qcsatznr) {
    const std::int64_t nr = qcsatznr < 0 ? -qcsatznr : qcsatznr;
    const qc_zeile* c = nullptr;
    if (k.einheiten)
        for (const auto& z : k.einheiten->qc())
            if (z.satznr == nr) c = &z;
    if (!c) return Status::fail(err::RecordOutOfRange, "keine Systemkonstante " + std::to_string(nr));
    const std::string typ = c->pvtyp == "L" ? "L" : "G";
    element t;
    t.wert({c->glzahl, c->iglzahl, c->glexpz, c->glexpn});
    if (typ != "L") dim_to_element(k, c->dim, t);
    t.eltyp = typ;
    const std::string pvstr = element_to_pvstring(k, t, k.genau, c->dim);
    // The imaginary part is copied for a new row as for an existing one.
    Werte ersetzt = wertfelder(c->glzahl, c->iglzahl, c->glexpz, c->glexpn);
    anhaengen(ersetzt, {{"pvstr", programmtext(pvstr)},
                        {"dim", programmtext(c->dim)},
                        {"pvsystem", c->pvsystem},
                        {"pvtyp", typ}});
    Werte neu = {{"gueltig", true},
                 {"vari", programmtext(getrimmt(c->con))},
                 {"bez", programmtext(c->conbez)},
                 {"bezrtf", Value::memo(programmtext(c->conrtf))},
                 {"gdptype", programmtext(c->conbez)},
                 {"nutzer", marke(k.nutzer)}};
    anhaengen(neu, ersetzt);
    auto vorher = zeile_lesen(k, db, "co", getrimmt(c->con));
    if (!vorher) return vorher.status();
    const bool gab = (*vorher)->satznr != 0;
    auto r = speichern(k, db, "co", getrimmt(c->con), neu, ersetzt);
    if (r && !gab && k.runmodus) {
        if (k.pv_res_insert) k.pv_res_insert(getrimmt(c->con), pvstr, c->conbez);
        ++k.evzahl;
    }
    return r;
}

Status element_aus_co(rechenkontext& k, const Datenbank& db, const std::string& name, element& e,
                      std::string& status) {
    e.Init();
    const std::string n = name.substr(0, name.find_last_not_of(' ') + 1);
    auto z = zeile_lesen(k, db, "co", getrimmt(n));
    if (!z) return z.status();
    const zeilenkopie& r = **z;
    if (r.satznr == 0) {
        status = k.meldung(meldung::elemen_keine_konstante, n);
        return Status::ok();
    }
    const std::string typ = r.typ == "L" ? "L" : "G";
    e.wert(r.wert);
    if (typ != "L") dim_to_element(k, r.dim, e);
    e.eltyp = typ;
    e.kommentar = r.gdptype;
    e.wiki = r.wiki;
    e.bezrtf = r.bezrtf;
    status = kStatusOk;
    return Status::ok();
}

Status satznr_in_co(rechenkontext& k, const Datenbank& db, const std::string& name, std::int64_t& satznr,
                    std::string& status) {
    auto z = zeile_lesen(k, db, "co", getrimmt(name));
    if (!z) return z.status();
    satznr = (*z)->satznr;
    status = satznr ? kStatusOk : k.meldung(meldung::satznr_keine_konstante, getrimmt(name));
    return Status::ok();
}

speicherlesung::speicherlesung(rechenkontext& k) : kopie_(k.speicherkopie) {
    if (!kopie_) kopie_ = k.speicherkopie = std::make_shared<variablenkopie>();
    ++kopie_->lesungen;
}

speicherlesung::~speicherlesung() {
    if (--kopie_->lesungen == 0) kopie_->geprueft = false;
}

}  // namespace kalvera
