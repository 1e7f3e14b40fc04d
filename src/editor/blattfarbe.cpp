/*
 * Colours sheet text token by token. SetcolorZeile() finds the stretch around the cursor and hands
 * it to setcolor(), which asks the recognisers in a fixed order how long the token at the current
 * place is; the first positive length decides the colour. opex() then recolours the operators and
 * exponents inside units, constants and names. Positions within the text count from 1 and sheet
 * offsets from 0, so character i lies at von + i - 1.
 */
#include "editor/blattfarbe.h"

#include "editor/blattzeilen.h"
#include "editor/rechenblatt.h"
#include "evaluation/zeilen/tokeniser.h"
#include "evaluation/zeilen/zeichensaetze.h"
#include "evaluation/zeilen/zeilentext.h"
#include "quantities/indexvariablen.h"

namespace kalvera {

namespace {

constexpr int schwarz = 0;

// Operator and exponent characters of a token coloured, without touching the selection.
void opex(rechenblatt& b, const std::string& t, int von, int anfang, int anzahl) {
    const int op = b.farben.col_op;
    for (int j = anfang; j < anfang + anzahl && j <= static_cast<int>(t.size()); ++j) {
        const char c = t[static_cast<std::size_t>(j) - 1];
        if (enthalten(c, "*/:=&|") || istexpo(c)) b.faerben(von + j - 1, 1, op);
    }
}

}  // namespace

// The sheet clips the stretch at its end, so fewer than n + 1 characters may be looked at.
void setcolor_opex(rechenblatt& b, int p, int n) {
    const std::string t = b.textAb(p, n + 1);
    opex(b, t, p, 1, static_cast<int>(t.size()));
    b.setSelection(p, 0);
}

void setcolor(rechenblatt& b, int von, int bis, bool paritaet, bool kommentarstopp) {
    if (bis <= von) return;
    // faerben() moves the selection with each call; the guard puts it back on every way out.
    auswahlsicherung sicherung(b);
    const blattfarben& f = b.farben;
    // With white as the variable colour, names and special brackets keep the colour they have but
    // are still stepped over.
    const bool va_weiss = f.col_va == weiss();
    const std::string t = rtrim(b.textAb(von, bis - von));
    const int n = static_cast<int>(t.size());
    // A bracket counts as closed when its partner lies behind it: for i = 3 and a partner at 7 the
    // difference is 4, so `offen` is used. Without paritaet `offen` is ignored.
    auto klammerfarbe = [&](int i, int offen) {
        if (!paritaet) return f.col_op;
        return klzu_position(t, i) - i > 0 ? offen : schwarz;
    };
    for (int i = 1; i <= n;) {
        const char c = t[static_cast<std::size_t>(i) - 1];
        const int pos = von + i - 1;
        if (kommentarstopp && (c == '\t' || c == zeichen::kommentar)) break;
        // Reached by a TAB or comment sign only without kommentarstopp; the text behind it is then
        // coloured too.
        if (c == ' ' || c == '\t' || c == zeichen::kommentar || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == ')') {
            b.faerben(pos, 1, f.col_op);
            ++i;
            continue;
        }
        if (c == zeichen::spezialauf) {
            const int l = l_speziklammer(t, i);
            // Without a length for the special bracket there is no place to go on from, so the
            // rest stays as it is.
            if (l == 0) break;
            if (!va_weiss) b.faerben(pos, l, f.col_va);
            i += l;
            continue;
        }
        if (c == '(') {
            b.faerben(pos, 1, klammerfarbe(i, f.col_op));
            ++i;
            continue;
        }
        if (c == ';') {
            b.faerben(pos, 1, f.col_ko);
            ++i;
            continue;
        }
        // The order decides between readings: what passes as a unit or constant is never tried as
        // a name. A branch must move i on by the length it found.
        if (int l = l_oper(t, i); l > 0) {
            b.faerben(pos, l, f.col_op);
            i += l;
        } else if (l = l_zahlpc(t, i); l > 0) {
            b.faerben(pos, l, f.col_za);
            i += l;
        } else if (l = l_expo(t, i); l > 0) {
            b.faerben(pos, l, f.col_op);
            i += l;
        } else if (const int w = l_wurz(t, i), fu = w > 0 ? 0 : l_func(t, i); w > 0 || fu > 0) {
            l = w > 0 ? w : fu;
            b.faerben(pos, l, col_fu_bef7(f, t.substr(static_cast<std::size_t>(i) - 1, 7)));
            i += l;
            // the function's bracket; a root is followed by its operand, which is no bracket
            if (i <= n && t[static_cast<std::size_t>(i) - 1] == '(') {
                b.faerben(von + i - 1, 1, klammerfarbe(i, f.col_fu));
                ++i;
            }
        } else if (l = l_dim(t, i); l > 0) {
            b.faerben(pos, l, f.col_di);
            // The token's first character keeps the token colour: for i = 4 and l = 5 characters 4
            // to 8 are coloured, then 5 to 8 checked for operators.
            opex(b, t, von, i + 1, l - 1);
            i += l;
        } else if (l = l_bez_pv(t, i); l > 0) {
            b.faerben(pos, l, f.col_pv);
            opex(b, t, von, i + 1, l - 1);
            i += l;
        } else if (l = l_bez_ohne_dim(t, i); l > 0) {
            if (!va_weiss) {
                // a name may hold blanks; an index variable is told by its last character
                const std::string name =
                    rtrim(t.substr(static_cast<std::size_t>(i) - 1, static_cast<std::size_t>(l)));
                const bool index = indexvariable(name);
                b.faerben(pos, l, index ? f.col_in : f.col_va);
                opex(b, t, von, i + 1, l - 1);
            }
            i += l;
        } else {
            // A character that nothing recognises is passed over uncoloured, which also keeps the
            // loop from standing still.
            ++i;
        }
    }
}

void SetcolorZeile(rechenblatt& b, int s, bool& imgdp) {
    const int cursor = b.selStart();
    imgdp = istimgdp(b, cursor, std::nullopt);
    const int laenge = b.length();
    // The walks read a window around the cursor: a line holds at most 255 characters.
    const int fensteranfang = std::max(0, std::min(s, cursor) - 300);
    const std::string t = b.textAb(fensteranfang, std::max(s, cursor) + 300 - fensteranfang);
    // Offsets outside the window read as NUL, which ends both walks below.
    auto an = [&](int p) {
        const int j = p - fensteranfang;
        return j >= 0 && j < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(j)] : '\0';
    };
    int a = std::clamp(s, 0, laenge);
    // Back to the "[" of the unit, or outside a unit to an operator or "]". A line feed also ends
    // the walk, except at s itself.
    while (a > 0) {
        const char c = an(a);
        if (c == '\0' || (imgdp ? c == '[' : enthalten(c, "*/]")) || (c == '\n' && a != s)) break;
        if (a - fensteranfang <= 0) break;
        --a;
    }
    int e = std::clamp(cursor, 0, laenge);
    for (int schritte = 0; e < laenge && schritte < 255; ++schritte) {
        const char c = an(e);
        if (c == '\0' || (imgdp ? c == ']' : enthalten(c, "*/["))) break;
        ++e;
    }
    // A "]" on the left is left out, one on the right is taken in. In "5 [kN]" with s and cursor
    // at 4, a stops at 2 and e at 5, then moves to 6.
    if (an(a) == ']') ++a;
    if (an(e) == ']') ++e;
    // An empty stretch is widened by one character on both sides; at offset 0 nothing is coloured.
    if (a == e && a > 0)
        setcolor(b, a - 1, e + 1, false, false);
    else if (a == e)
        return;
    else if (a > 0)
        setcolor(b, a - 1, e, false, false);
    else
        setcolor(b, a, e, false, false);
}

}  // namespace kalvera
