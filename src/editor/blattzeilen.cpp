/*
 * Turns line numbers, counted from 1, into offsets and lengths, reads lines and comments, and
 * tells whether a position lies in a unit. Most of it rests on ss_line() and sl_line(), and on
 * kommentaranfang(), whose result counts from 1 with 0 for no comment. The line readers and the
 * unit tests also record the line in the context's zeilennr, a side effect that outlasts the call.
 */
#include "editor/blattzeilen.h"

#include "editor/rechenblatt.h"
#include "evaluation/zeilen/blattkontext.h"
#include "evaluation/zeilen/zeichensaetze.h"
#include "evaluation/zeilen/zeilentext.h"

namespace kalvera {

namespace {

bool zeile_da(const rechenblatt& b, int n) { return n >= 1 && n <= b.box().lineCount(); }

// The 64, 128 or 254 characters from the start: the first of these stretches that holds a line feed,
// else the longest.
std::string suchstrecke(rechenblatt& b, int start) {
    auswahlsicherung s(b);
    std::string t;
    for (int n : {64, 128, 254}) {
        b.setSelection(start, n);
        t = b.selectedText();
        if (t.find('\n') != std::string::npos) break;
    }
    return t;
}

}  // namespace

// Numbers up to 1 give offset 0, and 9999 or more gives the end of the text.
int ss_line(const rechenblatt& b, int n) {
    if (n <= 1) return 0;
    if (n >= zeile9999) return b.length();
    return b.box().lineStart(n);
}

int ss_line9999(const rechenblatt& b) { return b.length(); }

// A line past the last one gives the length of the whole text, not 0; sl_linex() is the variant
// that gives 0.
int sl_line(const rechenblatt& b, int n) {
    if (n < 1) return 0;
    if (!zeile_da(b, n)) return b.length();
    return b.box().lineLength(n);
}

int sl_linex(const rechenblatt& b, int n) { return zeile_da(b, n) ? sl_line(b, n) : 0; }

int sl_line_komm(rechenblatt& b, int n) {
    const int l = sl_line(b, n);
    if (l <= 0) return l;
    // With the comment sign as sixth character the length is 5; with the sign in front it is 0.
    const int k = kommentaranfang(getline(b, n));
    return k > 0 ? k - 1 : l;
}

// The offset just behind the comment sign: start 100 and sign at 6 give 106. Without a comment it
// is the start of the line.
int ss_line_komm(rechenblatt& b, int n) {
    const int start = ss_line(b, n);
    return start + kommentaranfang(getline(b, n));
}

int ss_next(rechenblatt& b, int start) {
    const std::string t = suchstrecke(b, start);
    // A line feed at index 10 gives start + 11, the first character behind it.
    const auto lf = t.find('\n');
    // Without a line feed in reach: the end of the stretch looked at.
    return start + (lf == std::string::npos ? static_cast<int>(t.size()) : static_cast<int>(lf) + 1);
}

// Returns start itself when no comment is found; istdimende() relies on that.
int ss_next_komm(rechenblatt& b, int start) { return start + kommentaranfang(suchstrecke(b, start)); }

std::string getline(rechenblatt& b, int n, bool ohnekommentar) {
    b.kontext().zeilennr = n;
    auswahlsicherung s(b);
    const int start = ss_line(b, n);
    int l = sl_line(b, n);
    if (ohnekommentar && l > 0) {
        const std::string zeile = b.textAb(start, l);
        if (const int k = kommentaranfang(zeile); k > 0) l = k - 1;
    }
    b.setSelection(start, l);
    return b.selectedText();
}

std::string getanw(rechenblatt& b, int n) {
    // With parray set the line comes from the context and the sheet is not read, so zeilennr stays
    // as it was.
    if (b.kontext().parray) return b.kontext().pzeile(n);
    return getline(b, n, true);
}

QByteArray getlinertf(rechenblatt& b, int n) {
    b.kontext().zeilennr = n;
    auswahlsicherung s(b);
    b.setSelection(ss_line(b, n), sl_line(b, n));
    return b.selectedRtf();
}

QByteArray getkommrtf(rechenblatt& b, int n) {
    b.kontext().zeilennr = n;
    auswahlsicherung s(b);
    const int start = ss_line(b, n);
    const int l = sl_line(b, n);
    const int p = kommentaranfang(b.textAb(start, l));
    if (p == 0) return {};
    // p counts from 1, so start + p already lies behind the comment sign, which is left out.
    b.setSelection(start + p, l - p);
    return b.selectedRtf();
}

// Only blanks are skipped on the way back, down to ssline; NUL means nothing else was there. No
// guard is used: the selection ends up empty at ss.
char char_vor_ss(rechenblatt& b, int ss, int ssline) {
    char c = '\0';
    for (int j = ss - 1; j >= std::max(ssline, 0); --j) {
        b.setSelection(j, 1);
        const std::string t = b.selectedText();
        if (!t.empty() && t[0] != ' ') {
            c = t[0];
            break;
        }
    }
    b.setSelection(std::max(ss, 0), 0);
    return c;
}

int zeilenzahl(const rechenblatt& b) { return zeilenzahl(b.text()); }

// Searches backwards from ss for an open "[". A digit, a comment sign or one of the listed
// characters answers false first. Before "[kN/m" and the cursor, the walk passes m, /, N and k and
// finds the bracket.
bool istimgdp(rechenblatt& b, int ss, std::optional<int> znr) {
    b.kontext().zeilennr = znr ? *znr : b.lineOf(b.selStart());
    auswahlsicherung s(b);
    // Read backwards a piece at a time: the search mostly ends within a few characters.
    std::string gesammelt;
    bool operatorgesehen = false;
    for (int ende = std::min(ss, b.length()); ende > 0;) {
        const int anfang = std::max(0, ende - 256);
        const std::string stueck = b.textAb(anfang, ende - anfang);
        for (int j = static_cast<int>(stueck.size()) - 1; j >= 0; --j) {
            const char c = stueck[static_cast<std::size_t>(j)];
            if (istziffer(c) || enthalten(c, "],;:=+-()<>") || c == zeichen::kommentar) return false;
            gesammelt += c;
            operatorgesehen = operatorgesehen || c == '*' || c == '/';
            // Without an operator the bracket must be among the first 13 characters read, since
            // the fourteenth ends the search before it is compared with "[". Once "*" or "/" was
            // seen there is no such limit.
            if (gesammelt.size() > 13 && !operatorgesehen) return false;
            if (c == '[') return true;
        }
        ende = anfang;
    }
    return false;
}

bool istdimende(rechenblatt& b, int ss, std::optional<int> znr) {
    b.kontext().zeilennr = znr ? *znr : b.lineOf(b.selStart());
    auswahlsicherung s(b);
    int ende = ss_next_komm(b, ss);
    // No comment in reach: look as far as the start of the next line instead.
    if (ende == ss) ende = ss_line(b, b.lineOf(ss) + 1);
    return b.textAb(ss, ende - ss).find(']') != std::string::npos;
}

}  // namespace kalvera
