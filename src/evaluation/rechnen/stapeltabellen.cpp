/*
 * Keeps evaluation stacks in cursors next to the in-memory arrays of rechenstand. An init call
 * must have created a table before the main push, the action read or a backward search uses it,
 * because these look it up by name and fail when it is absent. The main push puts the element into
 * record istack of `el` and the action into the arrays of k.haupt, while the outer and inner
 * pushes work on arrays alone. The backward searches read the eltyp column of a named element
 * table to find the last operator or to judge the next one.
 */
#include "evaluation/rechnen/stapeltabellen.h"

#include <functional>
#include <utility>
#include <vector>

#include "evaluation/rechnen/rechenstand.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"

namespace kalvera {

using tables::Cursor;
using tables::FieldDef;
using tables::FieldType;
using tables::Value;

namespace {

using Zeile = std::vector<std::pair<std::string, Value>>;

// 2 levels of 40 slots give 80 element records. The action tables get 81, so the free action slot
// above a full element stack still has a record.
constexpr int elementsaetze = schachteltiefe * stackelementezahl;

// The number is for callers to branch on, the text for the user; push_elobj_cursor relies on the
// number to tell a full stack from other failures.
Status scheitern(const rechenstand& k, int nummer, const std::string& key, const std::string& p1,
                 const std::string& p2 = {}) {
    return Status::fail(nummer, k.rk.meldung(key, p1, p2));
}

// Keeps the table engine's own number and puts its message into the text as the second parameter.
Status tabellenfehler(const rechenstand& k, const std::string& namen, const Status& s) {
    return scheitern(k, s.number, meldung::stapeltabelle, namen, s.message);
}

// The pointer is borrowed from the workspace. Creating a table of the same name replaces the
// cursor, so fetch it anew for each operation instead of keeping it.
Result<Cursor*> tabelle(rechenstand& k, const std::string& namen) {
    Cursor* c = k.tabellen.arbeitsbereich().cursor(namen);
    if (c == nullptr)
        return scheitern(k, err::AliasNotFound, meldung::stapeltabelle, namen, "nicht angelegt");
    return c;
}

// Moves to record satznr; a record that does not exist is the status of its own.
Status satz(rechenstand& k, Cursor& c, const std::string& namen, int satznr) {
    // Zero and negative numbers never reach goTo; they get the same status as a number past the
    // last record, such as 81 in `el`.
    Status s = satznr >= 1 ? c.goTo(satznr) : Status::fail(err::RecordOutOfRange, {});
    if (s.number == err::RecordOutOfRange)
        return scheitern(k, err::RecordOutOfRange, meldung::stapelsatz_fehlt, namen, std::to_string(satznr));
    if (!s) return tabellenfehler(k, namen, s);
    return Status::ok();
}

// Tries the alternatives in turn; once text, double and integer are ruled out, bool is what
// remains, so the final get matches.
Value alsWert(const stapelfeld& w) {
    if (const auto* t = std::get_if<std::string>(&w)) return Value(*t);
    if (const auto* d = std::get_if<double>(&w)) return Value(*d);
    if (const auto* i = std::get_if<std::int64_t>(&w)) return Value::integer(*i);
    return Value(std::get<bool>(w));
}

// Columns follow the order of stapelfelder(), so a field added there appears in the tables too.
// Without i_d, 36 of the 37 fields remain.
std::vector<FieldDef> elementfelder(bool mit_i_d) {
    std::vector<FieldDef> felder;
    for (const auto& f : stapelfelder())
        if (mit_i_d || f.spalte.name != "i_d") felder.push_back(f.spalte);
    return felder;
}

// The fields of the table from a slot, those a push carries or all.
Zeile zeile_aus(const Cursor& c, const stapelslot& slot, bool nur_geschoben) {
    // The fieldIndex test lets one field list serve tables with and without i_d: a column the
    // table lacks is left out of the row instead of being passed to replace.
    Zeile z;
    for (const auto& f : stapelfelder())
        if ((!nur_geschoben || f.geschoben) && c.fieldIndex(f.spalte.name) >= 0)
            z.emplace_back(f.spalte.name, alsWert(f.lesen(slot)));
    return z;
}

// Creates the table `namen` anew with `saetze` records, record n holding the values of zeile(n). A
// failure leaves no table of that name behind.
Status anlegen(rechenstand& k, const std::string& namen, const std::vector<FieldDef>& felder, int saetze,
               const std::function<Zeile(const Cursor&, int)>& zeile) {
    // The first failure while filling ends the loop and closes the table, so a later lookup finds
    // no cursor rather than one with too few records.
    auto& ws = k.tabellen.arbeitsbereich();
    auto c = ws.createCursor(namen, felder);
    if (!c) return tabellenfehler(k, namen, c.status());
    for (int n = 1; n <= saetze; ++n) {
        Status s = (*c)->appendBlank();
        if (s) s = (*c)->replace(zeile(**c, n));
        if (!s) {
            proceedDespite(ws.close(namen), "the table was opened just now; its failure is the one reported");
            return tabellenfehler(k, namen, s);
        }
    }
    return Status::ok();
}

// Record 1 holds "A" as the bottom entry and the other 80 are blank, matching slots 1 to 81 of the
// arrays.
Status aktionstabelle(rechenstand& k, const std::string& namen) {
    return anlegen(k, namen, {FieldDef::C("a1", 1), FieldDef::I("a2")}, elementsaetze + 1,
                   [](const Cursor&, int n) {
                       return Zeile{{"a1", Value(n == 1 ? "A" : " ")}, {"a2", Value::integer(0)}};
                   });
}

// The record number is ignored because all 80 records start alike. Passing false also fills the
// fields that a push leaves alone, such as marke and paramzahl.
Status elementtabelle(rechenstand& k, const std::string& namen, bool mit_i_d) {
    return anlegen(k, namen, elementfelder(mit_i_d), elementsaetze,
                   [](const Cursor& c, int) { return zeile_aus(c, anfangsslot(), false); });
}

// The action slot and the free slot above it must lie in the arrays.
bool platz(int istack) { return stapelpaar::gueltig(istack) && stapelpaar::gueltig(istack + 1); }

Status ueberlauf(const rechenstand& k) {
    return scheitern(k, err::RecordOutOfRange, meldung::stapel_voll, {});
}

// The caller must have checked platz first: wstacka ignores a slot outside the stack, but istack
// would still advance. Clearing the new top removes what an earlier, higher stack left there.
void aktion_schieben(stapelpaar& p, int& istack, const std::string& aktion, int aktp) {
    p.wstacka(istack, aktion);
    p.wstacka(istack, aktp);
    ++istack;
    p.wstacka(istack, " ");
    p.wstacka(istack, 0);
}

Status feldweise_schieben(rechenstand& k, stapelpaar& p, int& aistack, const std::string& aktion, int aktp,
                          const element& elobj) {
    // The last accepted position is 121, since 122 would need a free slot 123. This check also
    // guarantees that schreibslot below returns no null pointer.
    if (!platz(aistack)) return ueberlauf(k);
    // The field functions read from a slot, so the element is copied into a temporary one; the
    // caller's element stays untouched.
    stapelslot quelle;
    quelle.el = elobj;
    stapelslot& ziel = *p.schreibslot(aistack);
    for (const auto& f : stapelfelder())
        if (f.geschoben && f.spalte.name != "eltyp" && f.spalte.name != "i_d")
            f.schreiben(ziel, f.lesen(quelle));
    // For other actions the slot keeps the eltyp it had: a slot holding "G" is still "G" after a
    // push with "+".
    if (aktion == "L") ziel.el.eltyp = "L";
    aktion_schieben(p, aistack, aktion, aktp);
    return Status::ok();
}

// Character columns can come back padded with blanks, which would spoil comparisons with bare
// codes.
std::string getrimmt(const std::string& t) { return std::string(text::trimRight(t)); }

// The eltyp of the records of `namen` from the last one backwards, deleted records left out, until
// `halt` answers true for one; snr 0 when none did.
Status rueckwaerts(rechenstand& k, const std::string& namen, std::string& eltyp, int& snr,
                   const std::function<bool(const std::string&)>& halt) {
    // Both outputs are reset before anything can fail, so a caller never sees values from an
    // earlier search.
    eltyp.clear();
    snr = 0;
    auto c = tabelle(k, namen);
    if (!c) return c.status();
    Cursor& t = **c;
    if (t.fieldIndex("eltyp") < 0)
        return scheitern(k, err::FieldNotFound, meldung::stapeltabelle, namen, "ohne eltyp");
    // Record order, deleted rows hidden: the workspace's setting.
    Status s = t.setOrder("");
    if (s) s = t.bottom();
    // An empty table ends the loop at once through eof or bof, which leaves snr 0 and an OK
    // status.
    for (; s && !t.eof() && !t.bof(); s = t.skip(-1)) {
        auto v = t.value("eltyp");
        if (!v) return tabellenfehler(k, namen, v.status());
        const std::string typ = getrimmt(v->asText());
        if (halt(typ)) {
            eltyp = typ;
            snr = static_cast<int>(t.recno());
            return Status::ok();
        }
    }
    // Stepping back from the first record may be reported as BeginningOfFile. That is the normal
    // end of a search without a hit, not a failure.
    if (!s && s.number != err::BeginningOfFile) return tabellenfehler(k, namen, s);
    return Status::ok();
}

}  // namespace

stapeltabellen::stapeltabellen()
    : ws_(std::make_unique<tables::Workspace>(tables::Settings::unbuffered(), "stapel")) {}
// Defined here because the header only declares Workspace, and unique_ptr needs the complete type
// to delete it.
stapeltabellen::~stapeltabellen() = default;

Status a_init_cursor(rechenstand& k) { return aktionstabelle(k, "akt"); }
Status aa_init_cursor(rechenstand& k) { return aktionstabelle(k, "aakt"); }
Status iaa_init_cursor(rechenstand& k) { return aktionstabelle(k, "iaakt"); }
Status el_init_cursor(rechenstand& k) { return elementtabelle(k, "el", true); }
Status ael_init_cursor(rechenstand& k) { return elementtabelle(k, "ael", false); }
Status iael_init_cursor(rechenstand& k) { return elementtabelle(k, "iael", false); }

// Checks run from table to array bound to record, and the arrays change last. With 80 records,
// istack 80 is the last push accepted; 81 passes the array check but has no record and is reported
// as overflow.
Status push_elobj_cursor(rechenstand& k, int& istack, const std::string& aktion, int aktp, element& elobj) {
    auto c = tabelle(k, "el");
    if (!c) return c.status();
    if (!platz(istack)) return ueberlauf(k);
    if (Status s = satz(k, **c, "el", istack); !s)
        return s.number == err::RecordOutOfRange ? ueberlauf(k) : s;
    stapelslot quelle;
    quelle.el = elobj;
    // The copy becomes "L" before the write, so the record is right while the caller's element
    // still has its old type should replace fail.
    if (aktion == "L") quelle.el.eltyp = "L";
    if (Status s = (*c)->replace(zeile_aus(**c, quelle, true)); !s) return tabellenfehler(k, "el", s);
    // Only once the record holds the element: a refused push changes nothing.
    if (aktion == "L") elobj.eltyp = "L";
    aktion_schieben(k.haupt, istack, aktion, aktp);
    return Status::ok();
}

// Needs no `ael` table, since everything goes into the arrays of k.aussen.
Status push_aelobj_cursor(rechenstand& k, int& aistack, const std::string& aktion, int aktp,
                          const element& elobj) {
    return feldweise_schieben(k, k.aussen, aistack, aktion, aktp, elobj);
}

Status push_iaelobj_cursor(rechenstand& k, int& iaistack, const std::string& aktion, int aktp,
                           const element& elobj) {
    return feldweise_schieben(k, k.innen, iaistack, aktion, aktp, elobj);
}

Result<stapelfeld> rstacka_cursor(rechenstand& k, int satznr, int feldnr) {
    // Answered before the lookup, so a wrong field number gives false even when `akt` does not
    // exist.
    if (feldnr != 1 && feldnr != 2) return stapelfeld{false};
    auto c = tabelle(k, "akt");
    if (!c) return c.status();
    if (Status s = satz(k, **c, "akt", satznr); !s) return s;
    auto v = (*c)->value(feldnr == 1 ? "a1" : "a2");
    if (!v) return tabellenfehler(k, "akt", v.status());
    stapelfeld feld;
    bool gleich;
    if (feldnr == 1) {
        const std::string a1 = k.haupt.rstacka1(satznr);
        // Both sides are trimmed, so an empty slot " " equals a blank column whatever its padding.
        gleich = getrimmt(a1) == getrimmt(v->asText());
        feld = a1;
    } else {
        const int a2 = k.haupt.rstacka2(satznr);
        gleich = v->asNumber() == a2;
        feld = std::int64_t{a2};
    }
    // A difference is no failure: the notice is shown and the call goes on with the array's value.
    if (!gleich)
        k.rk.hinweis("rstacka erg <>ergarray für satznr=" + text::padLeft(std::to_string(satznr), 4), 2);
    return feld;
}

Status lastop_snr(rechenstand& k, const std::string& namen, std::string& opc, int& snr) {
    static const std::string codes = "E);A(+-|&<>=*/XF";
    // The length test matters: looking at the first character alone would take any longer type
    // beginning with a code, such as "+x", for an operator.
    return rueckwaerts(k, namen, opc, snr, [](const std::string& typ) {
        return typ.size() == 1 && codes.find(typ[0]) != std::string::npos;
    });
}

// Without an operator the result is an empty string with an OK status, so callers must test for
// it.
Result<std::string> lastop(rechenstand& k, const std::string& namen) {
    std::string opc;
    int snr = 0;
    if (Status s = lastop_snr(k, namen, opc, snr); !s) return s;
    return opc;
}

Result<bool> op_erlaubt(rechenstand& k, const std::string& namen, const std::string& opc) {
    std::string c;
    int snr = 0;
    // The test accepts any type, so the search stops at the last undeleted record. In an empty
    // table c stays empty.
    if (Status s = rueckwaerts(k, namen, c, snr, [](const std::string&) { return true; }); !s) return s;
    if (c == "Z" || c == "E") return true;
    static const std::vector<std::string> verboten = {"**", "//", "*/", "/*", "+*", "+/",
                                                      "-*", "-/", "++", "--", "-+", "+-"};
    // After "+", the operator "-" gives "+-" and is refused; after "(", it gives "(-", which is
    // not listed, and is allowed.
    for (const auto& paar : verboten)
        if (c + opc == paar) return false;
    return true;
}

}  // namespace kalvera
