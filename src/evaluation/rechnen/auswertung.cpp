/*
 * Evaluates quantity, number and logical expressions with an operator stack. zahlausdruck reads
 * one expression: it shifts operands and operators onto k.haupt and reduces them by rank through
 * stackberechnung and the function routines, with k.fortsetz holding the next state. gro_ausdruck,
 * log_ausdruck and gvlb_ausdruck walk a longer text, have zahlausdruck evaluate the expressions in
 * it and collect the values on a second stack, k.aussen. They share one rechenstand, so a nested
 * call of zahlausdruck must pass a level above 0 to leave the outer evaluation intact. Outcomes
 * travel as status texts whose first three characters carry the code.
 */
#include "evaluation/rechnen/auswertung.h"

#include <algorithm>
#include <cstdio>

#include "evaluation/rechnen/funktionen.h"
#include "evaluation/zeilen/tokeniser.h"
#include "evaluation/zeilen/zeichensaetze.h"
#include "evaluation/zeilen/zeilentext.h"
#include "quantities/einheiten.h"
#include "quantities/element_arithmetik.h"
#include "quantities/hochzahl.h"
#include "quantities/konstanten.h"
#include "quantities/variablen.h"

namespace kalvera {
namespace {

// The width is a minimum: rechts(7, 3) gives two blanks and 7, while a longer number is written in
// full.
std::string rechts(int zahl, int breite) {
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%*d", breite, zahl);
    return puffer;
}

int laenge(const std::string& s) { return static_cast<int>(s.size()); }

// The length without trailing blanks.
int textende(const std::string& s) {
    // Blanks alone give 0; zahlausdruck then finds no operand at position 1 and reports 164zahlau.
    const auto p = s.find_last_not_of(' ');
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

// Takes the error number from the status text itself, so number and text cannot disagree. After a
// step that may fail here the evaluation tests k.fortsetz for 6 before it sets another state;
// setting one without the test would carry on after the error.
void fehlerstatus(rechenstand& k, const std::string& status) { fehler(k, statuscode(status), status); }
void fehlerkey(rechenstand& k, const std::string& key, const std::string& p1 = {},
               const std::string& p2 = {}) {
    fehlerstatus(k, k.rk.meldung(key, p1, p2));
}

// A push that ends the evaluation with its own status when the stack is full.
bool push(rechenstand& k, const std::string& aktion, int aktp, element& e) {
    // k.istack is the first free slot. After a successful push the new entry stands at k.istack -
    // 1, and the reductions count down from there.
    if (k.haupt.push_elobj(k.istack, aktion, aktp, e)) return true;
    fehlerkey(k, meldung::stapel_voll);
    return false;
}
// Writes the code into the free slot and advances to the next one.
bool frei_schreiben(rechenstand& k, const std::string& code) {
    // The slot above is tested too, because two slots are written: the operator and the new free
    // one.
    if (!stapelpaar::gueltig(k.istack + 1)) {
        fehlerkey(k, meldung::stapel_voll);
        return false;
    }
    k.haupt.wstacka(k.istack, code);
    k.haupt.wstacka(k.istack, 0);
    ++k.istack;
    // Clears the new free slot, which may still hold an entry from before an earlier reduction.
    k.haupt.wstacka(k.istack, " ");
    k.haupt.wstacka(k.istack, 0);
    return true;
}

// The number of characters of `text` from `start` that hold the first `zahl` characters kept by the
// blank removal of the evaluator (blanks outside special brackets are removed).
int originallaenge(const std::string& text, int start, int zahl) {
    // Positions count from 1. In "a + b" the first three kept characters are a, + and b, so the
    // answer for start 1 is 5. Blanks behind the last kept character are not included.
    bool speziell = false;
    int gelesen = 0, i = start;
    // Reads the text before start only to learn whether start lies inside a special bracket, where
    // blanks count.
    for (int j = 1; j < start && j <= laenge(text); ++j) {
        if (text[j - 1] == zeichen::spezialauf) speziell = true;
        if (text[j - 1] == zeichen::spezialzu) speziell = false;
    }
    while (gelesen < zahl && i <= laenge(text)) {
        const char c = text[i - 1];
        if (c == zeichen::spezialauf) speziell = true;
        if (c == zeichen::spezialzu) speziell = false;
        if (c != ' ' || speziell) ++gelesen;
        ++i;
    }
    return i - start;
}

}  // namespace

// "000 Ausdruck" gives 0, "163..." gives 163 and "-01..." gives -1. A text that is too short or
// does not begin with three digits gives 999, so a garbled status is not taken for success.
int statuscode(const std::string& status) {
    if (status.size() < 3) return 999;
    const std::string c = status.substr(0, 3);
    if (c == "-01") return -1;
    if (!istziffer(c[0]) || !istziffer(c[1]) || !istziffer(c[2])) return 999;
    return (c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0');
}

int aktrang(const std::string& code) {
    // Every argument is a text here; an unknown code is told to the user and ranks lowest.
    static const std::string tabelle = "E);A(+-|&<>=*/XF";
    return oprang(code);
}

// Asks the system constants first and the user's constants after them; the unit in square brackets
// is split off before. A failing table read answers false, the same as an unknown name.
bool name_ist_konstante(rechenstand& k, const std::string& text) {
    std::string name = text, einheit;
    if (text.find('[') != std::string::npos) v_to_var_dim(text, name, einheit);
    name = trim(name);
    if (name.empty()) return false;
    std::int64_t nr = 0;
    std::string st;
    satznr_in_qc(k.rk, name, nr, st);
    if (nr != 0) return true;
    if (!k.db) return false;
    if (Status s = satznr_in_co(k.rk, k.db, name, nr, st); !s) return false;
    return nr != 0;
}

// Looks the name up in a fixed order: running integration variable, user's constants, system
// constants, variables. The first hit wins, so a constant hides a variable of the same name.
void name_lesen(rechenstand& k, const std::string& text, bool implicit, element& e, std::string& status) {
    std::string name = text, einheit;
    if (text.find('[') != std::string::npos) v_to_var_dim(text, name, einheit);
    name = trim(name);
    // The running integration variable comes first, so that an integration over a name that is also a
    // constant or a variable reads the running value.
    if (!k.pvintegvar.empty() && name == k.pvintegvar) {
        e = k.pvintegelement;
        status = kStatusOk;
        return;
    }
    bool gefunden = false;
    status.clear();
    if (k.db) {
        // A table that cannot be read ends the search with an error. Going on could find the name
        // further down and silently return a different value.
        if (Status s = element_aus_co(k.rk, k.db, name, e, status); !s) {
            status = k.rk.meldung(meldung::elemen_fehlt, name);
            return;
        }
        gefunden = statusOk(status);
    }
    if (!gefunden) {
        std::int64_t nr = 0;
        std::string st;
        satznr_in_qc(k.rk, name, nr, st);
        if (nr != 0 && k.db) {
            // The first use of a system constant copies it into the user's constants.
            auto r = qc_to_co(k.rk, k.db, nr);
            if (r) {
                // Read back from the user's table after the copy, so that the first use gives the
                // same element as later ones.
                if (Status s = element_aus_co(k.rk, k.db, name, e, status); !s) status.clear();
                gefunden = statusOk(status);
            }
        }
        // Reads the system constant directly when there is no database or the copy did not
        // succeed.
        if (nr != 0 && !gefunden) {
            element_aus_qc(k.rk, name, e, status);
            gefunden = statusOk(status);
        }
    }
    if (!gefunden && k.db) {
        // Variables are looked up with the full text including the unit, unlike the constants,
        // which use the bare name.
        std::string st;
        if (Status s = element_aus_va(k.rk, k.db, text, e, st); s && statusOk(st)) {
            gefunden = true;
            status = st;
        } else if (s && statuscode(st) == 122) {
            status = st;
            return;
        }
    }
    if (!gefunden) {
        e.Init();
        // The flag implicit only chooses the message, so that a caller can tell a name it may
        // still treat as open from a plain error.
        status = k.rk.meldung(implicit ? "-01zahlau" : "180zahlau", name);
        return;
    }
    // Elements of these two types exist but cannot serve as an operand. The integration variable
    // returned earlier and does not pass this test.
    if (e.eltyp == "X" || e.eltyp == "C") {
        status = k.rk.meldung("163zahlau", name);
        return;
    }
    status = kStatusOk;
}

// Reduces the top three entries: left value at ist - 3, operator at ist - 2, right value at ist -
// 1, with ist the free slot. On failure ist stays as it was and the error is recorded in k.
void stackberechnung(rechenstand& k, int& ist) {
    auto& s = k.haupt;
    k.objerg.Init();
    k.obj1.Init();
    k.obj2.Init();
    std::string st = "000 Stackberechnung...";
    const std::string oben = s.rstacka1(ist - 1);
    // The operator may only be applied once its right operand is complete; anything but a value on
    // top means the stack is out of step.
    if (oben != "W" && oben != "L") {
        k.rk.hinweis("Stackberechnung für ist=" + std::to_string(ist) + " ,Fehler 152", 2);
        fehlerkey(k, "152stackb");
        return;
    }
    s.wert_lesen(ist - 3, k.obj1);
    s.wert_lesen(ist - 1, k.obj2);
    const std::string op = s.rstacka1(ist - 2);
    // No conversion takes place between types: a logical value and a number cannot be combined,
    // not even by a comparison.
    if (k.obj1.eltyp != k.obj2.eltyp) {
        fehlerkey(k, "185zahlau");
        return;
    }
    if ((op == "&" || op == "|") && k.obj1.eltyp != "L") {
        fehlerkey(k, "186zahlau");
        return;
    }
    // The result starts as a copy of the left operand, and the arithmetic below works on it in
    // place.
    element_to_element(k.obj1, k.objerg);
    if (op == "&" || op == "|") {
        const bool a = k.obj1.glzahl > 0, b = k.obj2.glzahl > 0;
        // A value above 0 counts as true. The result is stored as exactly 1 or 0 without an
        // imaginary part.
        k.objerg.wert(kdez{(op == "&" ? (a && b) : (a || b)) ? 1.0 : 0.0, 0, 0, 1});
        k.objerg.eltyp = "L";
    } else if (!op.empty() && (op[0] == '<' || op[0] == '>' || op[0] == '=')) {
        vgl_elemente(k.rk, op, k.objerg, k.obj1, k.obj2, st);
    } else if (op == "+") {
        addi_elemente(k.rk, k.objerg, k.obj2, st);
    } else if (op == "-") {
        // Subtraction is the addition of the negated right operand; real and imaginary part both
        // change sign, so 5 - 3 is computed as 5 + (-3).
        k.obj2.glzahl = -k.obj2.glzahl;
        k.obj2.iglzahl = -k.obj2.iglzahl;
        addi_elemente(k.rk, k.objerg, k.obj2, st);
    } else if (op == "*") {
        multi_elemente(k.rk, k.objerg, k.obj2, st);
    } else if (op == "/") {
        // Division multiplies by the reciprocal. If that fails, the product is skipped and its
        // status is reported below.
        reziprok_element(k.rk, k.obj2, st);
        if (statusOk(st)) multi_elemente(k.rk, k.objerg, k.obj2, st);
    } else if (op == "X") {
        potenz_element(k.rk, k.objerg, k.obj2, st);
    } else {
        k.rk.hinweis("PV-Programmfehler bei Stackber. OP fehlt:>>>" + op + "<<<", 2);
        fehlerkey(k, "152stackb");
        return;
    }
    if (!statusOk(st)) {
        fehlerstatus(k, st);
        return;
    }
    // The result replaces the left operand, and two slots become free. For 2*3 with A in slot 1,
    // the values stand in 2 and 4, the operator in 3 and ist is 5; afterwards 6 stands in slot 2
    // and ist is 3.
    ist -= 2;
    if (auto* z = s.schreibslot(ist - 1)) {
        z->a1 = "W";
        z->a2 = 0;
        // push_elobj works on a copy of the index, so that ist keeps the value set above.
        int frei = ist - 1;
        s.push_elobj(frei, "W", 0, k.objerg);
    }
}

// A state machine over the blank-free text. State 1 reads an operand, 2 looks at the next
// operator, 3 shifts it if it outranks the one on the stack, 4 reduces otherwise, and 6 ends. In
// 2+3*4, with * ranked above +, the * is shifted, 3*4 is reduced to 12 and then 2+12 to 14. count
// returns the characters read, counted without the removed blanks.
void zahlausdruck(rechenstand& k, element& result, const std::string& text, bool implicit, int& count,
                  int level) {
    // A nested evaluation keeps the outer one's state and records its first failure.
    const int outer_fortsetz = k.fortsetz, outer_fehlernr = k.fehlernr, outer_istack = k.istack;
    // Saved before anything is reset, and put back at the end of a nested run.
    const std::string outer_ft = k.zaa_ftext;
    const bool nested = level > 0;
    // The names of one evaluation are read as the tables stood when it began.
    const speicherlesung lesung(k.rk);

    k.rk.pvresindex = 0;
    k.rk.resultatnr = 0;
    result.Init();
    const std::string s = leerfrei250_251(text);
    const int n = textende(s);
    int start = 1;
    // Only the outermost run clears the stack and the record of nested failures. A nested run
    // doing so would destroy the operands of the expression around it.
    if (!nested) {
        k.haupt.a_init();
        k.haupt.el_init();
        k.geschachtelt_nr = 0;
        k.geschachtelt_ft.clear();
        k.ebene0_offen = true;
    } else {
        // Above the outer evaluation's top slot, never inside its slots.
        start = std::max(1 + stackelementezahl * level, k.ebene0_offen ? k.istack + 1 : 1);
    }
    k.istack = start;
    k.fehlernr = 0;
    k.fortsetz = 1;
    k.zaa_ftext = "000 Größen-|Logikausdruck";
    element null;
    // "A" is the floor of this run: a reduction that meets it has nothing left below. The push has
    // to come after fortsetz is set to 1, otherwise a full stack would go unnoticed and the loop
    // would start.
    if (!push(k, "A", 0, null)) {
        // no room for even the start entry
    }
    bool expflag = false;
    int i = 1;
    std::string oc;
    long schritte = 0;
    // Guards against a loop that makes no progress. A text of 12 characters is allowed 64 * 20 =
    // 1280 steps.
    const long grenze = 64L * (n + 8);  // every step reads a character or reduces the stack

    while (k.fortsetz != 6) {
        if (++schritte > grenze) {
            fehlerkey(k, "165zahlau", rechts(i, 3), s);
            break;
        }
        switch (k.fortsetz) {
            case 1: {
                // The normal successor is set in advance. Branches that need another operand set 1
                // again, and a failure sets the end state.
                k.fortsetz = 2;
                const char c = i <= n ? ist_GOFWXKVLBS(s, i) : 'S';
                switch (c) {
                    case 'G': {
                        element e;
                        std::string st;
                        // Kept to see whether the reader moved on. Without progress the same
                        // character would be read again and again, so it is an error.
                        const int vorher = i;
                        DezimalZahlpcDim(k.rk, s, i, st, e);
                        if (!statusOk(st)) {
                            fehlerstatus(k, st);
                        } else if (i <= vorher) {
                            fehlerkey(k, "165zahlau", rechts(vorher, 3), s);
                        } else {
                            k.zaa_ftext = st;
                            push(k, "W", 0, e);
                        }
                        break;
                    }
                    // A leading minus becomes function 0 over a product with 1. For -5 the stack
                    // takes F, 1, * and then 5; the * lies nearer the top, so 1*5 is reduced
                    // before the function is applied.
                    case '-': {
                        element f;
                        f.glzahl = 0;
                        element eins;
                        eins.glzahl = 1;
                        ++i;
                        if (push(k, "F", 0, f) && push(k, "W", 0, eins) && frei_schreiben(k, "*"))
                            k.fortsetz = 1;
                        break;
                    }
                    case '(': {
                        element e;
                        ++i;
                        if (push(k, "(", 0, e)) k.fortsetz = 1;
                        break;
                    }
                    case 'F': {
                        int nr = -1, klammer = 0, anzahl = 0;
                        funk_nupa8(s, i, nr, klammer, anzahl);
                        if (nr < 0) {
                            // Quotes up to ten characters from the unknown function name, so that
                            // the user can find the place.
                            fehlerkey(k, "159zahlau", s.substr(static_cast<std::size_t>(i) - 1, 10));
                        } else if (nr >= 46 && nr <= 49) {
                            fehlerkey(k, meldung::operator_fehlt, funktionsname(nr));
                        } else {
                            element f;
                            f.glzahl = nr;
                            // The function number is kept in glzahl and the number of arguments
                            // beside the "F".
                            if (push(k, "F", anzahl, f)) {
                                // Moves to the bracket, not behind it, so that state 1 pushes "("
                                // directly above the "F". The check of a closed list in state 4
                                // depends on these two being neighbours.
                                i = klammer;
                                k.fortsetz = 1;
                            }
                        }
                        break;
                    }
                    case 'W': {
                        std::string st;
                        int grad = 2;
                        const int vorher = i;
                        wurzel(s, i, st, grad);
                        if (i <= vorher) {
                            fehlerkey(k, "165zahlau", rechts(vorher, 3), s);
                            break;
                        }
                        // A root is function 1, with its degree stored where other functions keep
                        // their argument count; without a stated degree it is 2.
                        element f;
                        f.glzahl = 1;
                        if (push(k, "F", grad, f)) k.fortsetz = 1;
                        break;
                    }
                    case 'X': {
                        // An exponent is accepted only directly after state 2 has found the
                        // operator X; elsewhere a superscript has no base.
                        if (!expflag) {
                            fehlerkey(k, "160zahlau");
                            break;
                        }
                        std::string st = kStatusOk;
                        std::int64_t pz = 0, pn = 1;
                        const int vorher = i;
                        exponent(k.rk, s, i, st, pz, pn);
                        if (!statusOk(st)) {
                            fehlerstatus(k, st);
                        } else if (i <= vorher) {
                            fehlerkey(k, "165zahlau", rechts(vorher, 3), s);
                        } else {
                            element e;
                            // The exponent is kept as a fraction, numerator and denominator apart,
                            // so that one like 1/3 is not rounded.
                            e.expz = pz;
                            e.expn = pn;
                            k.zaa_ftext = st;
                            push(k, "W", 0, e);
                        }
                        break;
                    }
                    case 'K': {
                        const int l = l_bezeichner(s, i);
                        const std::string name =
                            s.substr(static_cast<std::size_t>(i) - 1, static_cast<std::size_t>(l));
                        element e;
                        std::string st;
                        name_lesen(k, name, implicit, e, st);
                        if (!statusOk(st)) {
                            fehlerstatus(k, st);
                            break;
                        }
                        // Moves at least one character, even if the token length is 0, so that the
                        // reading cannot stand still.
                        i += std::max(l, 1);
                        k.zaa_ftext = st;
                        push(k, e.eltyp == "L" ? "L" : "W", 0, e);
                        break;
                    }
                    case ' ':
                        ++i;
                        k.fortsetz = 1;
                        break;
                    case ';':
                        fehlerkey(k, "157zahlau");
                        break;
                    case ')':
                        fehlerkey(k, "158zahlau");
                        break;
                    case 'V':
                        fehlerkey(k, "161zahlau");
                        break;
                    case 'L':
                        fehlerkey(k, "162zahlau");
                        break;
                    default:
                        // Nothing usable at the first position means that there is no expression
                        // at all; further on, the message names the position.
                        if (i == 1)
                            fehlerkey(k, "164zahlau");
                        else
                            fehlerkey(k, "165zahlau", rechts(i, 3), s);
                }
                break;
            }
            case 2: {
                k.fortsetz = 3;
                expflag = false;
                // The operator is only looked at here. The position moves when it is shifted or
                // consumed, so it can be compared with several stack entries in turn.
                nextoc(s, i, n, oc);
                if (oc.empty()) {
                    fehlerkey(k, "166zahlau", rechts(i, 3),
                              i <= laenge(s) ? s.substr(static_cast<std::size_t>(i) - 1, 1) : "");
                } else if (oc == "X") {
                    expflag = true;
                }
                break;
            }
            case 3: {
                k.fortsetz = 4;
                if (k.istack < 3) k.hinweis("308window", rechts(k.istack, 2));
                const std::string alt = ocalt(k.haupt, k.istack);
                // Strictly greater: operators of equal rank are reduced first, which makes 8-3-2
                // come out as (8-3)-2 = 3.
                if (aktrang(oc) > aktrang(alt)) {
                    // X has no character of its own; the superscript itself is still to be read as
                    // the operand in state 1, so the position must stay on it.
                    if (oc != "X") i += laenge(oc);
                    if (frei_schreiben(k, oc)) k.fortsetz = 1;
                }
                break;
            }
            // Decides by the topmost operator on the stack. After a reduction control returns to
            // state 3 with the same oc, which is compared with the operator now on top.
            case 4: {
                const std::string alt = ocalt(k.haupt, k.istack);
                const char a = alt.empty() ? ' ' : alt[0];
                if (a == 'A') {
                    // The end of the text meets the floor: one value is left and the evaluation is
                    // complete. A ";" or another operator has no place here.
                    if (oc == "E")
                        k.fortsetz = 6;
                    else if (oc == ";")
                        fehlerkey(k, "168zahlau");
                    else
                        fehlerkey(k, "169zahlau");
                } else if (a == '(') {
                    if (oc == "E") {
                        fehlerkey(k, "174zahlau");
                    } else if (oc == ")") {
                        ++i;
                        // In (5) the bracket stands in slot 2, the value in 3 and the free slot is
                        // 4. Stepping down makes 3 the free slot once its value has been copied
                        // into 2. State 2 follows, because the bracket now counts as a finished
                        // operand.
                        --k.istack;
                        // The bracket's slot takes the value above it.
                        element wert;
                        k.haupt.wert_lesen(k.istack, wert);
                        const std::string typ = k.haupt.rstacka1(k.istack);
                        int platz = k.istack - 1;
                        k.haupt.push_elobj(platz, typ == "L" ? "L" : "W", 0, wert);
                        k.fortsetz = 2;
                    } else if (oc == ";") {
                        ++i;
                        if (frei_schreiben(k, ";")) k.fortsetz = 1;
                    } else {
                        k.fortsetz = 3;  // an operator after "(" and a value: shift it
                        if (frei_schreiben(k, oc)) {
                            if (oc != "X") i += laenge(oc);
                            k.fortsetz = 1;
                        }
                    }
                } else if (a == ';') {
                    if (oc == ";") {
                        ++i;
                        if (frei_schreiben(k, ";")) k.fortsetz = 1;
                    } else if (oc == "E") {
                        fehlerkey(k, "175zahlau");
                    } else if (oc == ")") {
                        // Written into the free slot without advancing, so that listenfi and
                        // listenelz find the list closed at k.istack.
                        k.haupt.wstacka(k.istack, ")");
                        // Walks down to the nearest "(". Only a function directly below that
                        // bracket may take the list; (1;2) without a function ends with 156zahlau.
                        int auf = k.istack;
                        while (auf >= 1 && k.haupt.rstacka1(auf) != "(") --auf;
                        const int fs = listenfi(k.haupt, k.istack);
                        // The list belongs to the function whose bracket opens it.
                        if (fs == 0 || fs != auf - 1) {
                            fehlerkey(k, "156zahlau");
                            break;
                        }
                        const int anzahl = listenelz(k.haupt, k.istack);
                        listenfunktionsberechnung(k, k.istack, fs, k.fu_ft, anzahl);
                        if (k.fortsetz != 6) {
                            // A function may evaluate its arguments through nested runs, whose
                            // failure is only recorded. The outermost run turns it into its own
                            // error here; a nested one leaves it for the outermost.
                            if (k.geschachtelt_nr != 0 && !nested) {
                                fehler(k, k.geschachtelt_nr, k.geschachtelt_ft);
                            } else {
                                ++i;
                                k.fortsetz = 2;
                            }
                        }
                    } else {
                        k.fortsetz = 3;
                        if (frei_schreiben(k, oc)) {
                            if (oc != "X") i += laenge(oc);
                            k.fortsetz = 1;
                        }
                    }
                } else if (a == 'F') {
                    // Tells the function whether the expression ends behind its operand; it has to
                    // be set before the call.
                    k.ausdruck_ende = oc == "E";
                    funktionsberechnung(k, k.istack, k.fu_ft);
                    if (k.fortsetz != 6) k.fortsetz = 3;
                } else if (enthalten(a, "+-*/X&|<>=")) {
                    stackberechnung(k, k.istack);
                    if (k.fortsetz != 6) k.fortsetz = 3;
                } else {
                    fehlerkey(k, "152stackb");
                }
                break;
            }
            default:
                k.fortsetz = 6;
        }
    }
    // i stands on the first unread character, hence one less.
    count = i - 1;
    // Catches a nested failure that no list function has reported, so that a result built on it is
    // not passed off as valid.
    if (!nested && k.fehlernr == 0 && k.geschachtelt_nr != 0) fehler(k, k.geschachtelt_nr, k.geschachtelt_ft);
    // Also set on failure, since callers read the outcome from result.ft; the value then stays as
    // Init left it.
    result.ft = k.zaa_ftext;
    if (k.fehlernr == 0) {
        // The finished value stands directly above the floor entry of this run.
        k.haupt.rstackel_to_element(k.rk, start + 1, result);
        result.ft = k.zaa_ftext;
    }
    if (nested) {
        // Keeps the first failure only, as later ones are often mere consequences. It must be
        // recorded before the outer error number is put back.
        if (k.fehlernr != 0 && k.geschachtelt_nr == 0) {
            k.geschachtelt_nr = k.fehlernr;
            k.geschachtelt_ft = k.zaa_ftext;
        }
        k.fortsetz = outer_fortsetz;
        k.fehlernr = outer_fehlernr;
        k.zaa_ftext = outer_ft;
        k.istack = outer_istack;
    } else {
        k.ebene0_offen = false;
    }
}

namespace {

// Collects the values of a walk over several expressions. It needs the separate stack k.aussen,
// because each outermost zahlausdruck clears k.haupt.
struct treiber {
    rechenstand& k;
    int ai = 1;
    void anfang() {
        k.aussen.a_init();
        k.aussen.el_init();
        element null;
        ai = 1;
        (void)k.aussen.push_elobj(ai, "A", 0, null);
    }
    void ablegen(element& e) {
        if (!k.aussen.push_elobj(ai, e.eltyp == "L" ? "L" : "W", 0, e)) {
            // The drivers push one value per expression; a full stack only drops later values.
        }
    }
    // Slot 1 holds the floor entry, so slot 2 is the first value stored; later values do not
    // replace it as the result.
    void ergebnis(element& result) { k.aussen.rstackel_to_element(k.rk, 2, result); }
};

void vergleich_ueberspringen(const std::string& t, int& i) {
    while (i <= laenge(t) && enthalten(t[i - 1], "<>=")) ++i;
}

}  // namespace

// Removes the blanks before walking, so that the position here and the count of zahlausdruck refer
// to the same text and can be added directly.
void gro_ausdruck(rechenstand& k, element& result, const std::string& text, bool implicit) {
    const speicherlesung lesung(k.rk);
    const std::string t = leerfrei250_251(text);
    treiber d{k};
    d.anfang();
    std::string status = "000 Ausdruck";
    int i = 1;
    while (true) {
        const char typ = ausdrucktyp_GVLB_KAKZ(t, i);
        if (typ == '(' || typ == 'G') {
            element e;
            int count = 0;
            zahlausdruck(k, e, t, implicit, count, 0);
            status = e.ft;
            if (statusOk(status)) {
                // Applied to valid values only, before they are stored.
                ganzzahlexponent(e);
                d.ablegen(e);
            }
            // A count of 0 would leave the walk on the same spot, so it jumps ahead instead.
            i += count > 0 ? count : 120;
        } else if (typ == 'V') {
            vergleich_ueberspringen(t, i);
        } else {
            if (typ == 'B') k.hinweis("306window");
            break;
        }
        // The first failure ends the walk, and its status goes into the result.
        if (!statusOk(status)) break;
    }
    result.Init();
    d.ergebnis(result);
    result.ft = status;
}

// Accepts logical values only. The first expression that fails or yields another type is shown as
// a hint and ends the walk.
void log_ausdruck(rechenstand& k, element& result, const std::string& text, bool implicit) {
    const speicherlesung lesung(k.rk);
    treiber d{k};
    d.anfang();
    std::string status = "000 log.Ausdruck";
    int i = 1;
    while (true) {
        const char typ = ausdrucktyp_GVLB_KAKZ(text, i);
        if (typ == '(' || typ == 'G') {
            element e;
            int count = 0;
            zahlausdruck(k, e, text, implicit, count, 0);
            status = e.ft;
            if (statusOk(status) && e.eltyp == "L") {
                d.ablegen(e);
            } else {
                k.rk.hinweis(status, 1);
                break;
            }
            // The count is in the text without blanks; the walk goes on in the text as it stands.
            i += count > 0 ? originallaenge(text, 1, count) : 120;
        } else if (typ == 'V') {
            vergleich_ueberspringen(text, i);
        } else {
            if (typ == 'L') k.hinweis("305window");
            if (typ == 'B') k.hinweis("306window");
            break;
        }
    }
    result.Init();
    // After a failure the result keeps its initial value and carries just the status.
    if (statusOk(status)) d.ergebnis(result);
    result.ft = status;
}

// Walks one line of mixed content. Unlike the two above, it goes on after a failed expression: the
// status returned is that of the last one evaluated, while the value is the first that was stored.
void gvlb_ausdruck(rechenstand& k, element& result, const std::string& text, bool implicit) {
    const speicherlesung lesung(k.rk);
    treiber d{k};
    d.anfang();
    std::string status = "000 Ausdruck";
    int i = 1;
    while (true) {
        const char typ = ausdrucktyp_GVLB_KAKZ(text, i);
        // A question mark or the CR of the line end closes the expression part.
        if (typ == '?' || (i <= laenge(text) && text[i - 1] == '\r')) break;
        if (typ == '(' || typ == 'G') {
            // Each expression is evaluated from the current position on, in a piece of at most 254
            // characters.
            const std::string rest = text.substr(static_cast<std::size_t>(i) - 1, 254);
            if (trim(rest).empty()) break;
            element e;
            int count = 0;
            zahlausdruck(k, e, rest, implicit, count, 0);
            // Nothing was read, so going on would repeat the same step without end.
            if (count == 0) break;
            status = e.ft;
            if (statusOk(status)) {
                ganzzahlexponent(e);
                // Reduces the types to two for the caller: logical stays "L", everything else
                // becomes "G".
                e.eltyp = e.eltyp == "L" ? "L" : "G";
                d.ablegen(e);
            }
            // Converts the count back to the text with its blanks: if "a + b" was read as 3
            // characters, the walk moves on by 5.
            i += originallaenge(rest, 1, count);
        } else if (typ == 'V') {
            vergleich_ueberspringen(text, i);
        } else if (typ == 'L') {
            const std::string rest = ltrim(text.substr(static_cast<std::size_t>(i) - 1));
            // The number of blanks in front of the logical operator. With 9 characters, i = 2 and
            // 7 left after trimming, it is 9 - 1 - 7 = 1. The step below adds at least one more,
            // so the walk moves on even if no operator length is found.
            const int lead = laenge(text) - (i - 1) - laenge(rest);
            i += lead + std::max(1, l_logop(rest, 1));
        } else {
            ++i;  // a boolean literal, a blank or a bracket
        }
    }
    result.Init();
    d.ergebnis(result);
    result.ft = status;
}

}  // namespace kalvera
