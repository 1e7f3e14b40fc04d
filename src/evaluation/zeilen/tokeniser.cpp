/*
 * Recognises and classifies the pieces of a sheet line held as byte text, with positions counted
 * from 1. The length readers measure the token that starts at a position; ist_GOFWXKVLBS turns
 * their answers into one class character, from a table where the character alone decides and
 * through klasse_nach_lesern where it does not. nextoc and wurzel move the caller's position
 * forward, while the star and exponent functions scan a whole expression to report a place or
 * correct the text. The function lists are read once, on first use, and kept, so later changes to
 * them would not be seen.
 */
#include "evaluation/zeilen/tokeniser.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "evaluation/zeilen/blattkontext.h"
#include "evaluation/zeilen/zeichensaetze.h"
#include "evaluation/zeilen/zeilentext.h"
#include "quantities/einheiten.h"
#include "quantities/rechenhilfen.h"

namespace kalvera {

namespace {

// Default length of the pieces ab cuts, and the reach of l_func's search for its bracket. A
// closing sign further away than this counts as absent for readers that work on such a piece.
constexpr int fenster = 254;

int laenge(const std::string& s) { return static_cast<int>(s.size()); }
int laenge_rtrim(const std::string& s) { return laenge(rtrim(s)); }
// The character at position p (from 1), code 0 outside the text.
char an(const std::string& s, int p) { return p >= 1 && p <= laenge(s) ? s[p - 1] : '\0'; }
// Positions count from 1. The range check comes first because substr throws when the start lies
// beyond the end; here such a start gives an empty text.
std::string ab(const std::string& s, int i, int n = fenster) {
    if (i < 1 || i > laenge(s)) return {};
    return s.substr(static_cast<std::size_t>(i) - 1, static_cast<std::size_t>(n));
}

// Compares whole words of a blank-separated list, so "end" does not match "endif". Double blanks
// give empty words, which are skipped, and an empty wort is never found.
bool wortinliste(const std::string& liste, const std::string& wort) {
    std::size_t a = 0;
    while (a < liste.size()) {
        const auto e = liste.find(' ', a);
        const std::string w = liste.substr(a, e == std::string::npos ? std::string::npos : e - a);
        if (!w.empty() && w == wort) return true;
        if (e == std::string::npos) break;
        a = e + 1;
    }
    return false;
}

// Code 0 is what an returns outside the text, so it is ruled out before its factor is asked for.
bool istpostfix(char c) { return c != '\0' && postcharfaktor(c) != 1.0; }

// Walks l over the parts of a number in fixed order: sign, digits, one point or comma, digits,
// imaginary unit, postfix character, unit in square brackets. Each part is optional, so "." alone
// has length 1, and with mitdim so does a bare unit count: "[m]" gives 3.
int zahl_laenge(const std::string& text, int i, bool mitdim) {
    // Trailing blanks are cut first, so a position inside them gives 0.
    const std::string s = rtrim(text);
    const int n = laenge(s);
    if (i < 1 || i > n) return 0;
    int l = 0;
    bool vorzeichen = false, ziffer = false, einheit = false;
    auto c = [&]() { return an(s, i + l); };
    auto drin = [&]() { return i + l <= n; };
    if (drin() && (c() == '+' || c() == '-')) {
        vorzeichen = true;
        ++l;
    }
    while (drin() && istziffer(c())) {
        ziffer = true;
        ++l;
    }
    if (drin() && (c() == '.' || c() == ',')) ++l;
    while (drin() && istziffer(c())) {
        ziffer = true;
        ++l;
    }
    if (drin() && c() == zeichen::imaginaer) {
        ziffer = true;
        ++l;
    }
    if (drin() && istpostfix(c())) ++l;
    if (mitdim && drin() && c() == '[' && i + l + 1 <= n) {
        const auto zu = s.find(']', static_cast<std::size_t>(i + l));
        if (zu != std::string::npos) {
            // zu is an index from 0 and i a position from 1, hence the 2. In "5[m]" with i = 1 the
            // bracket closes at index 3, and l becomes 3 + 2 - 1 = 4.
            l = static_cast<int>(zu) + 2 - i;
            einheit = true;
        }
    }
    // A sign needs digits, an imaginary unit or a unit behind it; otherwise it is an operator and
    // not the start of a number.
    if (vorzeichen && !ziffer && !einheit) return 0;
    return l;
}

// The names a function bracket may follow: the entries "(NAME(" of the function lists.
struct funktionsnamen {
    std::unordered_set<std::string> namen;
    // Length of the longest name; l_func stops collecting characters once it is reached.
    std::size_t laengster = 0;
    std::array<bool, 256> anfang{};  // the upper-case first characters of the names

    static const funktionsnamen& alle() {
        static const funktionsnamen f = [] {
            funktionsnamen n;
            for (const std::string& liste : {fu_liste1(), fu_liste2(), fu_listex()}) {
                for (auto p = liste.find('('); p != std::string::npos;) {
                    const auto q = liste.find('(', p + 1);
                    if (q == std::string::npos) break;
                    if (q > p + 1) {
                        const std::string name = liste.substr(p + 1, q - p - 1);
                        n.namen.insert(name);
                        n.laengster = std::max(n.laengster, name.size());
                        n.anfang[static_cast<unsigned char>(name[0])] = true;
                    }
                    // Neighbouring entries share a bracket: in "(SIN(COS(" the one after SIN ends
                    // that name and opens the next, so the search goes on from q itself and not
                    // from behind it.
                    p = q;
                }
            }
            return n;
        }();
        return f;
    }
};

// The class rules in their order, a later rule overriding an earlier one: a number starts here (G), a
// bracket or the semicolon, a minus that starts no number, a function name (F), a root (W), a superscript
// (X), a comparison (V), a logical operator (L), and a name (K) when nothing else matched. The readers'
// answers come in: whether a number, a function name, a root or a name starts at the character.
char klasse(char c, bool zahl, bool funktion, bool wurzel, bool name) {
    char k = 'S';
    if (zahl) k = 'G';
    if (c == '(' || c == ')' || c == ';') k = c;
    // The number test must come before this one: the minus of "-5" stays G, the minus of "-x" gets
    // its own class.
    if (k != 'G' && c == '-') k = '-';
    if (funktion) k = 'F';
    if (wurzel) k = 'W';
    if (istexpo(c)) k = 'X';
    if (enthalten(c, "<>=")) k = 'V';
    if (enthalten(c, "&|!")) k = 'L';
    if (k == 'S' && name) k = 'K';
    return k;
}

// The class of each character as far as the character alone decides it. Three readers look beyond the
// character: a number starting with "+", "-" or "[", a function name, and a root begun by its degree
// digits. Where the class depends on one of them, the table holds 0 and the readers decide.
const std::array<char, 256>& feste_klassen() {
    static const std::array<char, 256> t = [] {
        std::array<char, 256> k{};
        const funktionsnamen& f = funktionsnamen::alle();
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            // Matches the early return for a blank in klasse_nach_lesern, which asks no reader.
            if (c == ' ') {
                k[b] = ' ';
                continue;
            }
            // What each reader says of the character: 0 never, 1 always, 2 it depends on the text.
            const int zahl = istziffer(c) || c == '.' || c == ',' || c == zeichen::imaginaer || istpostfix(c)
                                 ? 1
                                 : (c == '+' || c == '-' || c == '[' ? 2 : 0);
            const char g = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            // An exponent character may stand first because l_func skips exponents while
            // collecting a name. An opening bracket never starts a function, since l_func needs at
            // least one character before it.
            const int funktion = c != '(' && (istexpo(c) || f.anfang[static_cast<unsigned char>(g)]) ? 2 : 0;
            const int wurzel = c == zeichen::wurzel ? 1 : (istwurzelzeichen(c) ? 2 : 0);
            // Repeats the test l_bezeichner makes on the first character. Past that test its
            // length is at least 1, so this reader depends on the character alone. Change both
            // together.
            const bool name = !istnamenende(c) && !enthalten(c, zahlzeichen());
            auto gilt = [](int leser, int fall, int bit) {
                return leser == 1 || (leser == 2 && (fall >> bit & 1));
            };
            const char fest = klasse(c, zahl == 1, funktion == 1, wurzel == 1, name);
            bool eindeutig = true;
            // Tries the eight yes/no combinations of the three readers, one bit of fall for each.
            // "<" gives V in all of them and is fixed; "+" gives G when a number starts there and
            // S otherwise, so it stays open.
            for (int fall = 0; fall < 8; ++fall)
                eindeutig = eindeutig && klasse(c, gilt(zahl, fall, 0), gilt(funktion, fall, 1),
                                                gilt(wurzel, fall, 2), name) == fest;
            // 0 can serve as the mark for undecided because klasse never returns it.
            k[b] = eindeutig ? fest : 0;
        }
        return k;
    }();
    return t;
}

}  // namespace

// The control words alone, as l_bez_pv recognises them. The longer list below adds init and the
// clear commands and decides the colour in col_fu_bef7.
std::string pv_codew() { return "if else endif while endwhile repeat until"; }
std::string pv_codeworte() {
    return "init clear clearc clearp clearv while endwhile if else endif repeat until";
}

int l_ziff(const std::string& s, int i) {
    int l = 0;
    while (istziffer(an(s, i + l))) ++l;
    return l;
}

int l_zahlpc(const std::string& s, int i) { return zahl_laenge(s, i, false); }
int l_zahlpcdim(const std::string& s, int i) { return zahl_laenge(s, i, true); }

// Length of a unit including both brackets, 3 for "[m]". Without a closing bracket the rest of the
// piece belongs to the unit, so "[m" gives 2.
int l_dim(const std::string& s, int i) {
    if (an(s, i) != '[') return 0;
    const std::string r = ab(s, i);
    const auto zu = r.find(']');
    return zu == std::string::npos ? laenge(r) : static_cast<int>(zu) + 1;
}

// Digits are not in this set, so a name may contain them after its first character; l_bezeichner
// refuses them only at the start.
bool istnamenende(char c) {
    static const std::string ende = std::string("\r\n+-*/()<>=:[]") + expozeichen() + wurzelzeichen() +
                                    logikzeichen() + ";\t" + zeichen::kommentar + f_i_d_zeichen();
    return enthalten(c, ende);
}

// Runs to the first character that ends a name, then adds a unit that follows directly. For
// "x[m]+1" the loop stops at position 2, the unit closes at index 3, and the length is 3 + 2 - 1 =
// 4. An unclosed unit takes the rest of the text.
int l_bezeichner(const std::string& s, int i) {
    const int n = laenge(s);
    if (i < 1 || i > n) return 0;
    const char erstes = s[i - 1];
    if (istnamenende(erstes) || enthalten(erstes, zahlzeichen())) return 0;
    int auf = 0, zu = 0;
    int j = i;
    for (; j <= n; ++j) {
        const char c = s[j - 1];
        if (c == zeichen::spezialauf) ++auf;
        if (c == zeichen::spezialzu) ++zu;
        // Inside special brackets every character belongs to the name, operators and blanks
        // included. The closing bracket itself does not end the name either.
        if (auf > zu) continue;
        if (c != zeichen::spezialzu && istnamenende(c)) break;
    }
    int l = j - i;
    if (j <= n && s[j - 1] == '[') {
        const auto e = s.find(']', static_cast<std::size_t>(j));
        l = e == std::string::npos ? n + 1 - i : static_cast<int>(e) + 2 - i;
    }
    return l;
}

// The same name without its unit: "x[m]" gives 1 here and 4 from l_bezeichner.
int l_bez_ohne_dim(const std::string& s, int i) {
    const int l = l_bezeichner(s, i);
    if (l == 0) return 0;
    const auto k = ab(s, i, l).find('[');
    return k == std::string::npos ? l : static_cast<int>(k);
}

// Takes the name up to its unit or first blank and looks it up without regard to case: "While x"
// gives 5, and a name that is no control word gives 0.
int l_bez_pv(const std::string& s, int i) {
    std::string name = ab(s, i, l_bezeichner(s, i));
    if (const auto k = name.find('['); k != std::string::npos) name.resize(k);
    if (const auto b = name.find(' '); b != std::string::npos) name.resize(b);
    return !name.empty() && wortinliste(pv_codew(), klein(name)) ? laenge(name) : 0;
}

// Everything from i to the next round bracket must form one known name, so "2*sin(" gives 0 at
// position 1. The length leaves the bracket out but includes exponents written between name and
// bracket.
int l_func(const std::string& s, int i) {
    if (i < 1 || i > laenge(s)) return 0;
    const auto a = static_cast<std::size_t>(i) - 1;
    const auto kl = s.find('(', a);
    if (kl == std::string::npos || kl == a || kl - a >= static_cast<std::size_t>(fenster)) return 0;
    const funktionsnamen& f = funktionsnamen::alle();
    std::string name;
    for (std::size_t j = a; j < kl; ++j) {
        if (istexpo(s[j])) continue;
        // A further character would make the name longer than any in the lists, so the search ends
        // early.
        if (name.size() == f.laengster) return 0;
        const char c = s[j];
        name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return !name.empty() && f.namen.count(name) ? static_cast<int>(kl - a) : 0;
}

// Degree digits count only when a root sign closes the run; digits alone give 0. The sign itself
// is included in the length.
int l_wurz(const std::string& s, int i) {
    int l = 0;
    while (istwurzelzeichen(an(s, i + l))) {
        ++l;
        if (an(s, i + l - 1) == zeichen::wurzel) return l;
    }
    return 0;
}

int l_expo(const std::string& s, int i) {
    int l = 0;
    while (istexpo(an(s, i + l))) ++l;
    return l;
}

// Ends at the first closing special bracket without counting nested ones. Unlike l_dim, an
// unclosed bracket gives 0.
int l_speziklammer(const std::string& s, int i) {
    if (an(s, i) != zeichen::spezialauf) return 0;
    const auto zu = ab(s, i).find(zeichen::spezialzu);
    return zu == std::string::npos ? 0 : static_cast<int>(zu) + 1;
}

int l_oper(const std::string& s, int i) { return enthalten(an(s, i), "+-*/<>:=&|") ? 1 : 0; }

// Blanks are counted along with the signs, so "< =" gives 3 and a blank alone already gives 1.
int l_vgl(const std::string& s, int i) {
    int l = 0;
    while (enthalten(an(s, i + l), " <=>")) ++l;
    return l;
}

// Leading blanks are part of the length, while the blank that must follow a word operator is not:
// "  AND x" gives 5. That required blank keeps a name such as "ORT" from being read as OR.
int l_logop(const std::string& s, int i) {
    const std::string r = gross(ab(s, i));
    const auto a = r.find_first_not_of(' ');
    // Nothing but blanks counts as their full length, and an empty piece as 0.
    if (a == std::string::npos) return laenge(r);
    const std::string t = r.substr(a);
    int l = 0;
    if (!t.empty() && enthalten(t[0], "!&|"))
        l = 1;
    else if (t.rfind("OR ", 0) == 0)
        l = 2;
    else if (t.rfind("AND ", 0) == 0 || t.rfind("NOT ", 0) == 0)
        l = 3;
    return l == 0 ? 0 : l + static_cast<int>(a);
}

int l_bool(const blattkontext& k, const std::string& s, int ib) {
    const std::string t = gross(ab(s, ib, laenge(s)));
    auto literal = [&](const std::string& w) {
        if (t.rfind(w, 0) != 0) return false;
        // The word must end here, so "true&x" is a literal and "truex" is not.
        return t.size() == w.size() || enthalten(t[w.size()], " !&|\r");
    };
    if (literal("TRUE") || literal("FALSE")) k.hinweis("307windows", t);
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? laenge(s) : static_cast<int>(a);
}

// Reads the degree from right to left; a digit's value is its index in wurzelzeichen(), so the
// bytes C6 C7 give 2 + 10 = 12. An empty text means the square root, and 0 marks a text that is no
// usable degree.
int wurzelzahl(const std::string& text) {
    if (text.empty()) return 2;
    const std::string z = wurzelzeichen();
    long long wert = 0, stelle = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const auto p = z.find(*it);
        // Index 10 is the root sign itself, which is no digit.
        if (p == std::string::npos || p >= 10) return 0;
        wert += static_cast<long long>(p) * stelle;
        if (wert > 1000000000LL) return 0;  // no root degree the engine can take
        // The place value stops growing at 1000000000, so a long run of digits cannot overflow it.
        stelle = stelle > 100000000LL ? 1000000000LL : stelle * 10;
    }
    return static_cast<int>(wert);
}

// Leaves i just behind the root sign and the degree in pn: 2 without digits, 0 when the text
// before the sign is not a degree. Without a sign i stays where it is and pn is 2. ftext is set in
// each case.
void wurzel(const std::string& za, int& i, std::string& ftext, int& pn) {
    ftext = "000 Wurzelexponent";
    const std::string r = ab(za, i);
    const auto w = r.find(zeichen::wurzel);
    if (w == std::string::npos) {
        pn = 2;
        return;
    }
    pn = w == 0 ? 2 : wurzelzahl(r.substr(0, w));
    i += static_cast<int>(w) + 1;
}

// Skips blanks and names the operator at itex without stepping over it, so the caller must advance
// itself. The answer is "E" at the end of the expression, ";" at a semicolon, "X" for an exponent,
// the sign or pair for an operator, and empty for anything else.
void nextoc(const std::string& s, int& itex, int textlaenge, std::string& ocneugl) {
    static const std::string ende = groessenausdruckendezeichen(), infix = infix_kz_ex();
    const int n = std::min(textlaenge, laenge(s));
    if (itex < 1) itex = 1;
    while (true) {
        if (itex > n) {
            ocneugl = "E";
            return;
        }
        const char c = s[itex - 1];
        if (enthalten(c, ende) || c == '\0') {
            ocneugl = c == ';' ? ";" : "E";
            return;
        }
        if (c == ' ') {
            ++itex;
            continue;
        }
        if (enthalten(c, infix)) {
            ocneugl = istexpo(c) ? "X" : std::string(1, c);
            return;
        }
        if (enthalten(c, "<>=")) {
            // The two-character comparisons are tried first; otherwise "<=" would be reported as
            // "<".
            const std::string paar = ab(s, itex, 2);
            ocneugl =
                (paar == "<>" || paar == "<=" || paar == ">=" || paar == "==") ? paar : std::string(1, c);
            return;
        }
        ocneugl.clear();
        return;
    }
}

char ist_GOFWXKVLBS(const std::string& za, int j) {
    if (j < 1 || j > laenge(za)) return 'S';
    // The cast is needed because char may be signed, and bytes above 127 would then give a
    // negative index.
    const char fest = feste_klassen()[static_cast<unsigned char>(za[j - 1])];
    return fest ? fest : klasse_nach_lesern(za, j);
}

// Must agree with feste_klassen for each character the table decides, since ist_GOFWXKVLBS mixes
// both sources.
char klasse_nach_lesern(const std::string& za, int j) {
    if (j < 1 || j > laenge(za)) return 'S';
    const char c = za[j - 1];
    if (c == ' ') return ' ';
    return klasse(c, l_zahlpcdim(za, j) > 0, l_func(za, j) > 0, l_wurz(za, j) > 0, l_bezeichner(za, j) > 0);
}

// Reduces the classes to V, L and G, apart from blanks and round brackets, which stand for
// themselves, and "?" outside the text.
char ausdrucktyp_GVLB_KAKZ(const std::string& ausdr, int aindex) {
    if (aindex < 1 || aindex > laenge(ausdr)) return '?';
    const char c = ausdr[aindex - 1];
    if (c == ' ' || c == '(' || c == ')') return c;
    const std::string rest = ltrim(ausdr.substr(static_cast<std::size_t>(aindex) - 1));
    // Asked before the character class because AND, OR and NOT begin with letters and would
    // otherwise fall under G.
    if (l_logop(rest, 1) > 0) return 'L';
    const char klasse = ist_GOFWXKVLBS(ausdr, aindex);
    return klasse == 'V' || klasse == 'L' ? klasse : 'G';
}

// Walks left from i until as many brackets have opened as closed. In "a(b(c))" from position 7 two
// closing brackets are met, then the openings at 4 and 2, so the result is 2. Without a balance it
// is 0.
int klau_position(const std::string& st, int i) {
    int auf = 0, zu = 0;
    for (int j = std::min(i, laenge(st)); j >= 1; --j) {
        if (st[j - 1] == '(') ++auf;
        if (st[j - 1] == ')') ++zu;
        if (auf > 0 && auf == zu) return j;
    }
    return 0;
}

int klzu_position(const std::string& st, int i) {
    const int n = laenge_rtrim(st);
    int zaehler = 0;
    for (int j = std::max(i, 1); j <= n; ++j) {
        if (st[j - 1] == '(') ++zaehler;
        if (st[j - 1] == ')') --zaehler;
    }
    return zaehler > 0 ? 0 : n + 1;
}

// Collects the name to the left of the bracket at rklpos and looks it up as "(NAME(", so the tail
// of a longer entry does not match.
bool rkla_ist_fukla(const std::string& zausd, int rklpos) {
    static const std::string l1 = fu_liste1();
    static const std::string namenszeichen = [] {
        std::string z;
        for (char c : l1)
            if (c != '(' && z.find(c) == std::string::npos) z += c;
        return z + "\xD1\xD2?\xF4\xF3";
    }();
    std::string name;
    for (int j = std::min(rklpos - 1, laenge(zausd)); j >= 1; --j) {
        const char c = zausd[j - 1];
        if (c == '(' || !enthalten(c, namenszeichen)) break;
        name.insert(name.begin(), c);
    }
    // No name before the bracket counts as true, so autosternvor puts no star there.
    if (name.empty()) return true;
    return l1.find("(" + gross(name) + "(") != std::string::npos;
}

// Returns the first position that needs a multiplication sign in front of it, or 0. gemerkt holds
// the last character that was neither blank nor code 0, so blanks between the factors do not hide
// what stands before a bracket.
int autosternvor(const blattkontext& k, const std::string& zaus) {
    const std::string s = rtrim(zaus);
    const int n = laenge(s);
    const std::string keinstern = KeinSternNach();
    char gemerkt = ' ';
    for (int j = 1; j <= n; ++j) {
        const char c = s[j - 1];
        if (c == zeichen::spezialauf) {
            const auto zu = s.find(zeichen::spezialzu, static_cast<std::size_t>(j));
            if (zu == std::string::npos) {
                k.hinweis("302window");
                return 0;
            }
            // Jumps over the whole special bracket; its content is never examined, and its closing
            // sign becomes the preceding character.
            j = static_cast<int>(zu) + 1;
            gemerkt = zeichen::spezialzu;
            continue;
        }
        if (c == '(' && !enthalten(gemerkt, keinstern) && j > 1 && !rkla_ist_fukla(s, j)) {
            const std::string davor = rtrim(s.substr(0, static_cast<std::size_t>(j) - 1));
            if (davor.empty() || davor.back() == ';') return 0;
            return j;
        }
        // A unit behind a closing bracket or an exponent is a factor of its own: "(a)[m]" gives 4.
        // Behind a name or a digit it belongs to that token.
        if (c == '[' && (gemerkt == ')' || istexpo(gemerkt))) return j;
        if (c != '\0' && c != ' ') gemerkt = c;
    }
    return 0;
}

// Looks for a digit or imaginary unit directly behind a closing bracket. The last such place among
// the first 40 closing brackets wins: "(a)2+(b)3" gives 9.
int autosternnach(const std::string& zaus) {
    const int n = laenge(zaus);
    const auto auf = zaus.find(zeichen::spezialauf);
    const auto zu = auf == std::string::npos ? std::string::npos : zaus.find(zeichen::spezialzu, auf + 1);
    int kandidat = 0, gezaehlt = 0;
    for (int j = 1; j <= n && gezaehlt < 40; ++j) {
        if (zaus[j - 1] != ')') continue;
        ++gezaehlt;
        const auto p = static_cast<std::size_t>(j) - 1;
        const bool innen = auf != std::string::npos && zu != std::string::npos && p > auf && p < zu;
        const char danach = an(zaus, j + 1);
        if (!innen && (istziffer(danach) || danach == zeichen::imaginaer)) kandidat = j + 1;
    }
    return kandidat;
}

// Writes a minus as a factor, "-x+1" becoming "-1*x+1". A minus already followed by "1*" is left
// alone, so a second pass adds nothing there, as is one with fewer than two characters behind it.
std::string min1stern(const std::string& xs) {
    std::string r;
    for (std::size_t j = 0; j < xs.size(); ++j) {
        r += xs[j];
        if (xs[j] == '-' && j + 2 < xs.size() && xs.compare(j + 1, 2, "1*") != 0) r += "1*";
    }
    return r;
}

// Plus and minus do not separate parts here: "3+2" is a number in this sense, "a+2" is not. An
// empty last part gives false.
bool last_ist_zahl(const std::string& s) {
    const auto p = s.find_last_of("*/; ");
    const std::string rest = p == std::string::npos ? s : s.substr(p + 1);
    if (rest.empty()) return false;
    const std::string erlaubt = std::string("0123456789.,+-%\"'") + zeichen::promille + zeichen::imaginaer;
    return rest.find_first_not_of(erlaubt) == std::string::npos;
}

bool funktion_vor_exponent(const std::string& text, int position) {
    static const std::string l1 = fu_liste1();
    static const std::string l1gross = gross(l1);
    std::string name;
    for (int j = std::min(position - 1, laenge(text)); j >= 1; --j) {
        const char c = gross(std::string(1, text[j - 1]))[0];
        if (c == '(' || !enthalten(c, l1gross)) break;
        name.insert(name.begin(), c);
    }
    // The whole name must be an entry of the list, not only the tail of one.
    return name.empty() || l1gross.find("(" + name + "(") != std::string::npos;
}

// Moves an exponent from before a bracket to behind it, so that a squared sin(x) written with the
// exponent after the name carries it after the bracket. F handles round brackets, V square ones.
// s1 and autokorr are written only when something moved, and autokorr is never reset.
void mod_exponent(const blattkontext& k, char f_v, bool& autokorr, std::string& s1) {
    const char auf = f_v == 'V' ? '[' : '(';
    const char zu = f_v == 'V' ? ']' : ')';
    std::string t = s1;
    bool geaendert = false;
    // Counting by bracket number stays valid while t changes, because a move keeps the number and
    // order of the brackets.
    for (int nr = 1; nr <= laenge(t); ++nr) {
        // the nr-th opening bracket of the current text
        int b = 0;
        for (int j = 1, gezaehlt = 0; j <= laenge(t); ++j)
            if (t[j - 1] == auf && ++gezaehlt == nr) {
                b = j;
                break;
            }
        if (b == 0) break;
        if (b < 3) continue;
        int lauf = 0;
        while (lauf < 11 && b - lauf - 1 >= 1 && istexpo(t[b - lauf - 2])) ++lauf;
        if (lauf == 0) continue;
        int e = 0;
        for (int j = b, ebene = 0, spezial = 0; j <= laenge(t); ++j) {
            const char c = t[j - 1];
            if (c == zeichen::spezialauf) ++spezial;
            if (c == zeichen::spezialzu && spezial > 0) --spezial;
            // Brackets inside special brackets do not take part in the nesting.
            if (spezial > 0) continue;
            if (c == auf) ++ebene;
            if (c == zu && --ebene == 0) {
                e = j;
                break;
            }
        }
        if (e == 0) continue;
        const int laufanfang = b - lauf;
        if (f_v == 'F' && !funktion_vor_exponent(t, laufanfang)) continue;
        int hinter = e + 1;
        while (an(t, hinter) == ' ') ++hinter;
        // An exponent already stands behind the bracket; a second one would run together with it,
        // so the text stays and a notice is given.
        if (ist_GOFWXKVLBS(t, hinter) == 'X') {
            k.hinweis("733mod_ex");
            continue;
        }
        const std::string vor = t.substr(0, static_cast<std::size_t>(laufanfang) - 1);
        // Behind a number the exponent belongs to that number and not to the bracket.
        if (last_ist_zahl(vor)) continue;
        t = vor + t.substr(static_cast<std::size_t>(b) - 1, static_cast<std::size_t>(e - b + 1)) +
            t.substr(static_cast<std::size_t>(laufanfang) - 1, static_cast<std::size_t>(lauf)) +
            t.substr(static_cast<std::size_t>(e));
        geaendert = true;
    }
    if (geaendert) {
        autokorr = true;
        s1 = t;
    }
}

int col_fu_bef7(const blattfarben& f, const std::string& fubes) {
    std::string name = ltrim(fubes);
    if (const auto k = name.find('('); k != std::string::npos) name.resize(k);
    if (const auto b = name.find(' '); b != std::string::npos) name.resize(b);
    return !name.empty() && wortinliste(pv_codeworte(), klein(name)) ? f.col_pv : f.col_fu;
}

// The digit test keeps out numbers such as 10.00000000000000, whose tail looks the same.
bool nullstring14(const std::string& s) {
    const std::string null = "0.00000000000000";
    for (auto p = s.find(null); p != std::string::npos; p = s.find(null, p + 1))
        if (p == 0 || !istziffer(s[p - 1])) return true;
    return false;
}

int argumentezahl(const std::string& name) {
    static const std::string l2 = fu_liste2();
    return l2.find("(" + name) != std::string::npos ? 2 : 1;
}

}  // namespace kalvera
