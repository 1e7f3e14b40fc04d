// Random calculator-font lines through every reader of a line: each returns, and every length and
// position stays within the text (or one behind it).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "evaluation/zeilen/anweisung.h"
#include "evaluation/zeilen/blattkontext.h"
#include "evaluation/zeilen/tokeniser.h"
#include "evaluation/zeilen/zeichensaetze.h"
#include "evaluation/zeilen/zeilentext.h"
#include "quantities/rechenhilfen.h"
#include "quantities/zahl.h"

namespace kalvera {
namespace {

// The generator comes in by reference, so each call continues its sequence. The callers seed it
// with constants, so with the same standard library a failing line turns up again in the next run.
std::string zufallszeile(std::mt19937& g) {
    // Mostly characters with a role in sheet lines, now and then any byte.
    static const std::string rolle =
        std::string("abxyzSINCOS0123456789.,+-*/()[];:=<>&|! \t\r\n%'\"X") +
        "\xB2\xB3\xBA\xB9\xC1\xC2\xC3\xC5\xC6\xC8\xCF\xD1\xD2\xDB\xF3\xF4\xF5\xF8"
        "\xFA\xFB\xFE\xFF" +
        std::string(1, '\0');
    // Length 0 is drawn as well, so the readers also meet the empty line. The upper end of 300
    // goes past the 254 characters that funktionsname_nach_listen looks at.
    std::uniform_int_distribution<int> laenge(0, 300), art(0, 9), byte(0, 255);
    // Both bounds are inclusive, hence the - 1. The NUL was appended as a string of its own, so
    // size() counts it and it can be drawn too.
    std::uniform_int_distribution<std::size_t> wahl(0, rolle.size() - 1);
    std::string s;
    const int n = laenge(g);
    for (int j = 0; j < n; ++j) s += art(g) == 0 ? static_cast<char>(byte(g)) : rolle[wahl(g)];
    return s;
}

// The length of the function name that starts at i, read from the function lists as they stand.
int funktionsname_nach_listen(const std::string& s, int i) {
    // Positions count from 1. Position 0 would wrap round in the unsigned subtraction below and
    // make substr throw, so it has to leave here.
    if (i < 1 || i > static_cast<int>(s.size())) return 0;
    const std::string r = s.substr(static_cast<std::size_t>(i) - 1, 254);
    const auto kl = r.find('(');
    // Without an opening bracket there is no function call, and a bracket in first place leaves no
    // name in front of it.
    if (kl == std::string::npos || kl == 0) return 0;
    std::string name;
    for (std::size_t j = 0; j < kl; ++j)
        if (!istexpo(r[j])) name += gross(std::string(1, r[j]));
    // The brackets on both sides force a match of the whole name: "(SIN(" is not contained in
    // "(ASIN(".
    const std::string such = "(" + name + "(";
    // kl counts the name as written, with the exponent characters that were left out of the
    // search. For "SIN(" at position 1 that is 3, provided a list holds the name.
    for (const std::string& liste : {fu_liste1(), fu_liste2(), fu_listex()})
        if (!name.empty() && liste.find(such) != std::string::npos) return static_cast<int>(kl);
    return 0;
}

TEST(ZeilenFuzz, TheClassTableAgreesWithTheReadersAndTheFunctionLists) {
    std::mt19937 g(20261227);
    std::vector<std::string> zeilen;
    // Every byte before each of a few followers, and random lines.
    for (int b = 0; b < 256; ++b)
        for (const char* danach : {"", "1", "(", "]", "SIN(", "\xCF", "[m]", ".5", "x"})
            zeilen.push_back(std::string(1, static_cast<char>(b)) + danach);
    for (const char* z :
         {"sin(x)+cos\xB2(y)", "\xC6\xC5\xCFx", "-[m]*2", "...GEMI(1;2)", "h\xD1(2)", "abs (1)"})
        zeilen.push_back(z);
    for (int runde = 0; runde < 500; ++runde) zeilen.push_back(zufallszeile(g));
    // The positions run from 0, one before the first character, to one behind the last, so the
    // edge cases are compared as well.
    for (const std::string& s : zeilen)
        for (int j = 0; j <= static_cast<int>(s.size()) + 1; ++j) {
            // Two independent ways to the class of a position must agree, so a change to the table
            // or to a reader shows up at the position where they part.
            ASSERT_EQ(ist_GOFWXKVLBS(s, j), klasse_nach_lesern(s, j)) << "at " << j << " of " << s;
            ASSERT_EQ(l_func(s, j), funktionsname_nach_listen(s, j)) << "at " << j << " of " << s;
        }
}

TEST(ZeilenFuzz, EveryReaderReturnsWithinTheText) {
    std::mt19937 g(20261226);
    blattkontext k;
    int hinweise = 0;
    k.rk.hinweis = [&](const std::string&, double) { ++hinweise; };
    using Erkenner = int (*)(const std::string&, int);
    // These recognisers share one signature, text and start position in and length out, so a
    // single loop can hold them to the same bounds.
    const Erkenner erkenner[] = {l_ziff,         l_zahlpc, l_zahlpcdim, l_dim,  l_bezeichner,
                                 l_bez_ohne_dim, l_bez_pv, l_func,      l_wurz, l_expo,
                                 l_speziklammer, l_oper,   l_vgl,       l_logop};
    for (int runde = 0; runde < 500; ++runde) {
        const std::string s = zufallszeile(g);
        const int n = static_cast<int>(s.size());
        SCOPED_TRACE(runde);
        // Starts at 0 and beyond the end are deliberate: the readers have to cope with a position
        // outside the text.
        for (int i = 0; i <= n + 2; ++i) {
            for (Erkenner e : erkenner) {
                const int l = e(s, i);
                ASSERT_GE(l, 0);
                // A match may reach the last character but not pass it. With n = 5 and i = 4 the
                // length is at most 2; for a start behind the text, such as i = 7, it is at most
                // 1.
                ASSERT_LE(i + l, n + 1 + (i > n ? i - n : 0));
            }
            ASSERT_LE(l_bool(k, s, i), n);
            ist_GOFWXKVLBS(s, i);
            ausdrucktyp_GVLB_KAKZ(s, i);
            ASSERT_LE(klau_position(s, i), n);
            ASSERT_LE(klzu_position(s, i), n + 1);
            rkla_ist_fukla(s, i);
            // nextoc moves the position it is given, so it gets a copy and the loop keeps its own
            // i.
            int p = i;
            std::string oc;
            nextoc(s, p, n, oc);
            // A start at n + 2 already lies behind n + 1, so the limit is the larger of the two.
            ASSERT_LE(p, std::max(n + 1, i));
            // zahl is started at 1 or later, and because i runs to n + 2 that is also the upper
            // limit checked below.
            int zi = std::max(i, 1);
            std::string zft, wert;
            bool imag = false;
            zahl(k.rk, s, zi, zft, wert, imag);
            ASSERT_GE(zi, 1);
            ASSERT_LE(zi, n + 2);
            // wurzel is called only where l_wurz has recognised a root at the same position.
            if (l_wurz(s, i) > 0) {
                int wi = i, pn = 0;
                std::string ft;
                wurzel(s, wi, ft, pn);
                ASSERT_LE(wi, n + 1);
            }
        }
        ASSERT_LE(autosternvor(k, s), n);
        ASSERT_LE(autosternnach(s), n + 1);
        const std::string m = min1stern(s);
        ASSERT_GE(m.size(), s.size());
        for (char fv : {'F', 'V'}) {
            // mod_exponent changes its text in place, so F and V each start from a fresh copy of
            // the line.
            std::string t = s;
            bool korr = false;
            mod_exponent(k, fv, korr, t);
            ASSERT_EQ(t.size(), s.size());  // moving exponents neither adds nor loses characters
        }
        std::string a, b, c, d, e;
        m_code_v_au(k.rk, s, a, b, c, d, e);
        ASSERT_FALSE(e.empty());
        bool f1 = false, f2 = false;
        zeile_to_var_fehler(k.rk, s, a, b, f1, f2, c, e);
        ASSERT_FALSE(e.empty());
        ausdruckteilen(s, a, b, c, d);
        // The parts may be shorter than the line, because the comment sign itself belongs to none
        // of them: "x", TAB, "note" gives 1 + 4 of 6 characters.
        ASSERT_LE(a.size() + b.size() + c.size() + d.size(), s.size());
        // The random text stands inside a font table that has been opened but not closed, so the
        // search gets past the table's start and then meets arbitrary content.
        palvend_bt_only("{\\rtf1{\\fonttbl" + s, false);
        get_clear(s);
        wort_aus_string(s, 3);
    }
}

}  // namespace
}  // namespace kalvera
