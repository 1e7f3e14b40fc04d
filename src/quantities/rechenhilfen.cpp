/*
 * Scans and rewrites formula and unit text byte by byte: it finds operators and calls, balances
 * brackets and converts exponent digits and currency signs. Positions are handed out 1-based with
 * 0 for not found, so subtract one before indexing. The logic and comparison tests search through
 * atpv, which blanks a marked span first, while poskofu, kofuarg and doppelpunktvor see the raw
 * text. The lists at the end are fixed strings of function names.
 */
#include "quantities/rechenhilfen.h"

#include "quantities/element.h"
#include "quantities/rechenkontext.h"
#include "quantities/schrift.h"

namespace kalvera {
namespace {

// Byte 207, directly after the 197 to 206 that expo2wurz writes for the digits 0 to 9.
constexpr char wurzel = '\xCF';

// Changes ASCII letters only and keeps the length, so special bytes such as 0xF8 survive and
// positions found in the copy hold for the original.
std::string klein(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool enthaelt(const std::string& text, const std::string& was) { return atpv(was, text) > 0; }

// The table index is the digit's value; since 0 is a valid digit, callers must test for >= 0.
int hochziffernwert(char c) {
    for (int i = 0; i < 10; ++i)
        if (schrift::hochziffer[i] == c) return i;
    return -1;
}

}  // namespace

// Any language but "deu" gets the English host. element_aus_qc picks its title by the same test,
// so host and title agree. The title is appended unescaped.
std::string httpwiki(const rechenkontext& k, const std::string& titel) {
    return "http://" + (k.aplsprache == "deu" ? k.wikihost_deu : k.wikihost_eng) + "/wiki/" + titel;
}

// Position of the n-th occurrence of s1 in s2, or 0 if there are fewer. The first marked span is
// overwritten with blanks rather than cut out, so positions still fit s2. Occurrences may overlap:
// the second "aa" in "aaa" is at 2.
int atpv(const std::string& s1, const std::string& s2, int n) {
    if (s1.empty() || n < 1) return 0;
    std::string t = s2;
    const auto auf = t.find(schrift::spezialauf);
    if (auf != std::string::npos) {
        const auto zu = t.find(schrift::spezialzu, auf + 1);
        if (zu != std::string::npos)
            for (std::size_t i = auf + 1; i < zu; ++i) t[i] = ' ';
    }
    std::size_t p = std::string::npos;
    for (int i = 0; i < n; ++i) {
        p = t.find(s1, p == std::string::npos ? 0 : p + 1);
        if (p == std::string::npos) return 0;
    }
    return static_cast<int>(p) + 1;
}

bool logiktest(const std::string& text) {
    // An assignment is no logic test even if a comparison follows: in "a:=b<c" the first "=" is at
    // 3 and ":=" at 2, so the result is false.
    if (atpv("=", text) == atpv(":=", text) + 1) return false;
    for (const char* w : {"|", "&", "<", ">", "==", "false\xF8", "true\xF8", "not("})
        if (enthaelt(text, w)) return true;
    return false;
}

// Connectives and truth values are ruled out first, so "a<b" is true but "a<b&c<d" is false.
// Unlike logiktest it ignores case.
bool groessenvergleich(const std::string& text) {
    const std::string t = klein(text);
    for (const char* w : {"|", "not(", "false\xF8", "true\xF8", "&"})
        if (enthaelt(t, w)) return false;
    return enthaelt(t, "<") || enthaelt(t, ">") || enthaelt(t, "==");
}

int ruklazahl(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '(' ? 1 : c == ')' ? -1 : 0;
    return n;
}

// Balances the count only: "2*(a+(b" has a surplus of 2 and gets "))" appended, "a)+b" has -1 and
// becomes "(a)+b".
std::string ruklaset(const std::string& text) {
    const int n = ruklazahl(text);
    if (n > 0) return text + std::string(static_cast<std::size_t>(n), ')');
    if (n < 0) return std::string(static_cast<std::size_t>(-n), '(') + text;
    return text;
}

// Only the text is lowercased, so name must be passed in lower case.
int poskofu(const std::string& name, const std::string& text) {
    const auto p = klein(text).find(name + "(");
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string kofuarg(const std::string& zeile, const std::string& name) {
    const int p = poskofu(name, zeile);
    if (p == 0) return {};
    // Index of the call's opening bracket. For "sin" in "3*sin(x+(y))", p is 3 and auf is 5; depth
    // returns to 0 at index 11, which gives "x+(y)".
    const std::size_t auf = static_cast<std::size_t>(p) - 1 + name.size();
    int tiefe = 0;
    for (std::size_t i = auf; i < zeile.size(); ++i) {
        if (zeile[i] == '(') ++tiefe;
        if (zeile[i] == ')' && --tiefe == 0) return zeile.substr(auf + 1, i - auf - 1);
    }
    // A call that is never closed: its argument runs to the end of the line.
    return zeile.substr(auf + 1);
}

// Searches the square-bracket group around position, first leftwards to "[", then rightwards to
// "]" if nothing was found. Later hits overwrite earlier ones, so the one farthest from the start
// wins: for '*' in "[a*b*c]", position 3 gives 3 and position 1 gives 5.
int at_im_gdp(char zeichen, int position, const std::string& text) {
    const int laenge = static_cast<int>(text.size());
    const int start = std::min(position + 1, laenge);
    int gefunden = 0;
    for (int i = start; i >= 1; --i) {
        if (text[i - 1] == zeichen) gefunden = i;
        if (text[i - 1] == '[') break;
    }
    if (gefunden) return gefunden;
    // The lower bound of 1 keeps the index valid when start is 0 or negative.
    for (int i = std::max(start, 1); i <= laenge; ++i) {
        if (text[i - 1] == zeichen) gefunden = i;
        if (text[i - 1] == ']') break;
    }
    return gefunden;
}

// Judges the first "=" alone: "a=b" gives 2, while ":=", "<=", ">=" and "==" give 0.
int doppelpunktvor(const std::string& text) {
    const auto p = text.find('=');
    if (p == std::string::npos) return 0;
    const char vor = p > 0 ? text[p - 1] : '\0';
    const char nach = p + 1 < text.size() ? text[p + 1] : '\0';
    if (vor == ':') return 0;
    if (vor != '<' && vor != '>' && nach != '=') return static_cast<int>(p) + 1;
    return 0;
}

// The "]" must come after the "[", so "x[m]" counts as fixed and "]x[" does not.
void fixdimvar(const std::string& name, bool& fixdim, std::string& zuweisung) {
    const auto auf = name.find('[');
    fixdim = auf != std::string::npos && name.find(']', auf) != std::string::npos;
    zuweisung = fixdim ? "var[dim]:=" : "var:=";
}

std::string trimr_expozeichen(const std::string& einheit) {
    std::size_t n = einheit.size();
    while (n > 0 && (hochziffernwert(einheit[n - 1]) >= 0 || einheit[n - 1] == wurzel)) --n;
    return einheit.substr(0, n);
}

// Runs from right to left because a digit belongs to a root only if the root sign follows it.
// Superscript 1 and 2 before a root become 198 and 199; digits after the last root stay as they
// are.
std::string expo2wurz(const std::string& text) {
    std::string t = text;
    bool lauf = false;
    for (std::size_t i = t.size(); i-- > 0;) {
        const char c = t[i];
        if (c == wurzel) {
            lauf = true;
            continue;
        }
        if (!lauf) continue;
        const int v = hochziffernwert(c);
        // Bytes above 127 are negative where char is signed, so the range test needs the unsigned
        // value. A byte already within 197 to 206 keeps the run going.
        const auto u = static_cast<unsigned char>(c);
        if (v >= 0)
            t[i] = static_cast<char>(197 + v);
        else if (u < 197 || u > 206)
            lauf = false;
    }
    return t;
}

// Each replaced byte grows to three, so positions taken beforehand no longer fit the result.
std::string syn2dim(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (c == '$')
            r += "USD";
        else if (c == '\xF9')
            r += "GBP";
        else
            r += c;
    }
    return r;
}

// Counts exponents that are set, not their size: pz_m of 2 alone gives true, pz_m 1 with pz_s -1
// gives false.
bool einzeldimension(const element& e) {
    int n = 0;
    for (auto p : {&element::pz_m, &element::pz_g, &element::pz_s, &element::pz_a, &element::pz_k,
                   &element::pz_cd, &element::pz_rad, &element::pz_sr})
        if (e.*p != 0) ++n;
    if (e.pz_mol > 0) ++n;
    return n == 1;
}

// Every name stands between two opening brackets, so a search for "(SIN(" cannot hit the tail of
// "(ARCSIN(".
std::string fu_liste1() {
    static const std::string namen[] = {std::string(1, wurzel),
                                        "SIN",
                                        "COS",
                                        "TAN",
                                        "COT",
                                        "SINH",
                                        "COSH",
                                        "TANH",
                                        "COTH",
                                        "EXP",
                                        "LN",
                                        "LG",
                                        "LOG",
                                        "RE",
                                        "IM",
                                        "ARG",
                                        "ABS",
                                        "FAC",
                                        "SEC",
                                        "CSC",
                                        "ATNXY",
                                        "ARMI",
                                        "GEMI",
                                        "HAMI",
                                        "ARCSIN",
                                        "ARCCOS",
                                        "ARCTAN",
                                        "ARCCOT",
                                        "ARSINH",
                                        "ARCOSH",
                                        "ARTANH",
                                        "ARCOTH",
                                        "ARCSEC",
                                        "ARCCSC",
                                        "SECH",
                                        "CSCH",
                                        "ARSECH",
                                        "ARCSCH",
                                        "INIT",
                                        "NOT",
                                        "F",
                                        "E",
                                        "K",
                                        "J",
                                        "N",
                                        "Y",
                                        "H\xD1",
                                        "H\xD2",
                                        "\xF3",
                                        "\xF4",
                                        "?",
                                        "?"
                                        "?",
                                        "P",
                                        "Q",
                                        "PM",
                                        "QM",
                                        "\x82",
                                        "GAMMA",
                                        "ARCSINH",
                                        "ARCCOSH",
                                        "ARCTANH",
                                        "ARCCOTH",
                                        "ARCSECH",
                                        "ARCCSCH"};
    std::string r = "(";
    for (const auto& n : namen) r += n + "(";
    return r;
}

std::string fu_liste2() { return "(J(N(Y(H\xD1(H\xD2(ATNXY(P(Q(.."; }
std::string fu_liste3() { return "(PM(QM(.."; }
std::string fu_liste4() { return "(F(......"; }
std::string fu_listex() {
    return "(ARMI(...GEMI(...HAMI(...\xF4(......\xF3(......?(......?"
           "?(.....";
}

}  // namespace kalvera
