/*
 * Cuts unit texts out of longer texts and rewrites them purely as strings, without looking up the
 * units. The extracting functions return an empty text, or a count of 0, when what they look for
 * is not there. For rewriting, pvdimplus turns negative exponents into divisions, groups the
 * factors and hands the result to delete_expo1, which removes exponents of one that are left.
 */
#include "quantities/einheitentexte.h"

#include <vector>

#include "quantities/hochzahl.h"
#include "quantities/schrift.h"

namespace kalvera {
namespace {

constexpr char kommentarzeichen = '\xFE';
constexpr char hocheins = schrift::hochziffer[1];

bool istOperator(char c) { return c == '*' || c == '/'; }

}  // namespace

std::string dim_aus(const std::string& text, int n) {
    int wort = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (++wort == n) return text.substr(i, j - i);
        i = j;
    }
    return {};
}

// The search is a plain substring match, so the name inside a longer name counts as an occurrence
// too. A unit attached to the name itself is cut off first.
std::string dim_var_n(const std::string& name, const std::string& ausdruck, int n) {
    std::string v = name.substr(0, name.find('['));
    const auto a = v.find_first_not_of(' ');
    v = a == std::string::npos ? std::string() : v.substr(a, v.find_last_not_of(' ') - a + 1);
    if (v.empty() || n < 1) return {};
    std::size_t p = std::string::npos;
    for (int i = 0; i < n; ++i) {
        p = ausdruck.find(v, p == std::string::npos ? 0 : p + 1);
        if (p == std::string::npos) return {};
    }
    const std::size_t auf = p + v.size();
    if (auf >= ausdruck.size() || ausdruck[auf] != '[') return {};
    const auto zu = ausdruck.find(']', auf + 1);
    // Without a closing bracket the unit runs to the end of the expression, but not past its first
    // 128 characters.
    const std::size_t ende = zu == std::string::npos ? std::min<std::size_t>(ausdruck.size(), 128) : zu;
    return ende > auf + 1 ? ausdruck.substr(auf + 1, ende - auf - 1) : std::string();
}

int dim_verkopzahl(const std::string& einheit) {
    int n = 0;
    // Starts at 1 so that a leading operator is not counted: "/s" gives 0 and "m/s" gives 1.
    for (std::size_t i = 1; i < einheit.size(); ++i)
        if (istOperator(einheit[i])) ++n;
    return n;
}

int dimfaktoren(const std::string& text) {
    const auto auf = text.find('[');
    if (auf == std::string::npos) return 0;
    const auto zu = text.find(']', auf);
    if (zu == std::string::npos) return 0;
    std::string u = text.substr(auf + 1, zu - auf - 1);
    // Leading blanks have to go, because dim_verkopzahl skips exactly one character and would
    // otherwise count the operator in "[ /s]".
    u.erase(0, u.find_first_not_of(' ') == std::string::npos ? u.size() : u.find_first_not_of(' '));
    if (u.size() <= 1) return 0;
    return dim_verkopzahl(u);
}

std::string dimensionsklammern() { return "[]"; }

std::string postdimkomm(const std::string& text) {
    const std::string zeichen = std::string(1, kommentarzeichen) + "[%\"'\xB0" + schrift::promille;
    const auto p = text.find_first_of(zeichen);
    if (p == std::string::npos) return {};
    const char c = text[p];
    if (c == '[') {
        std::string r = text.substr(p);
        r.erase(r.find_last_not_of(' ') + 1);
        return r;
    }
    if (c == kommentarzeichen) return "[ ] " + text.substr(p);
    // Text between the post character and the comment mark is dropped. Without a mark everything
    // behind the character stays, so "5% netto" gives "[%] netto".
    const auto k = text.find(kommentarzeichen, p + 1);
    return "[" + std::string(1, c) + "]" + (k == std::string::npos ? text.substr(p + 1) : text.substr(k));
}

std::string pvdimplus(const std::string& einheit) {
    if (einheit.empty()) return {};
    // With an operator added at both ends, the loop needs no special case for the first or last
    // factor.
    std::string t = (istOperator(einheit[0]) ? "" : "*") + einheit + "*";
    for (auto m = t.find(schrift::hochminus); m != std::string::npos; m = t.find(schrift::hochminus)) {
        const auto op = t.find_last_of("*/", m);
        // Dropping the minus swaps the operator in front: "*s⁻²" becomes "/s²" and "/s⁻¹" becomes
        // "*s". Each pass removes one minus, so the loop ends.
        if (op != std::string::npos) t[op] = t[op] == '*' ? '/' : '*';
        t.erase(m, 1);
        if (m + 1 < t.size() && t[m] == hocheins && istOperator(t[m + 1])) t.erase(m, 1);
    }
    if (!t.empty() && t[0] == '*') t.erase(0, 1);
    if (!t.empty() && t.back() == '*') t.pop_back();
    // Factors behind "*" (and a first factor without operator) first, then those behind "/".
    std::string mal, durch;
    std::size_t i = 0;
    while (i < t.size()) {
        char op = '*';
        if (istOperator(t[i])) op = t[i++];
        std::size_t j = i;
        while (j < t.size() && !istOperator(t[j])) ++j;
        (op == '/' ? durch : mal) += std::string(1, op) + t.substr(i, j - i);
        i = j;
    }
    t = mal + durch;
    if (!t.empty() && t[0] == '*') t.erase(0, 1);
    return delete_expo1(t);
}

std::string delete_expo1(const std::string& einheit) {
    std::string r;
    for (std::size_t i = 0; i < einheit.size(); ++i) {
        const char c = einheit[i];
        if (i > 0 && c == hocheins) {
            const bool links = istHochzeichen(einheit[i - 1]);
            const bool rechts = i + 1 < einheit.size() && istHochzeichen(einheit[i + 1]);
            // A one next to another superscript is part of a longer exponent: "m¹" becomes "m",
            // while "m¹²" and "s⁻¹" stay.
            if (!links && !rechts) continue;
        }
        r += c;
    }
    return r;
}

}  // namespace kalvera
