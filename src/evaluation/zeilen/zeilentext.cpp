/*
 * Cuts, folds and searches sheet lines and memo texts, and rewrites the font numbers of an RTF
 * text. Position results count from 1, and most searches that can fail have their own answer for
 * it, so the return value of each must be checked against its own rule. ausdruckteilen is the
 * basis for taking the comment out of a line. The memo functions work on carriage returns, and the
 * RTF function reads the font table first and changes only what follows it.
 */
#include "evaluation/zeilen/zeilentext.h"

#include <cstdio>
#include <vector>

#include "evaluation/zeilen/zeichensaetze.h"

namespace kalvera {

namespace {
constexpr std::size_t zeilenmax = 254;
}

std::string rtrim(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}
std::string ltrim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a);
}
std::string trim(const std::string& s) { return ltrim(rtrim(s)); }
// Folds only A to Z; the bytes above 127 are signs of the calculator font and must stay as they
// are. The same holds for gross.
std::string klein(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string gross(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The first tab or comment sign starts the comment, whichever comes earlier; 0 means there is
// none.
int kommentaranfang(const std::string& zeile) {
    const auto p = zeile.find_first_of(std::string("\t") + zeichen::kommentar);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

int atlast(char zeichen, const std::string& text) {
    const auto p = rtrim(text).rfind(zeichen);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string leerfrei(const std::string& text) {
    std::string r;
    for (char c : text)
        if (c != ' ') r += c;
    return r;
}

std::string ltrim_tab(const std::string& text) {
    const auto a = text.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : text.substr(a);
}

std::string tab2leer(const std::string& text) {
    std::string r = text;
    for (char& c : r)
        if (c == '\t') c = ' ';
    return r;
}

// When the text has fewer than n words, the last one is returned: word 3 of "a b" is "b". Only the
// first zeilenmax characters are read.
std::string wort_aus_string(const std::string& text, int n) {
    if (n < 1) return {};
    std::string rest = trim(text.substr(0, zeilenmax));
    std::string wort;
    for (int k = 0; k < n; ++k) {
        const auto b = rest.find(' ');
        if (b == std::string::npos) {
            wort = rest;
        } else {
            wort = rest.substr(0, b);
            rest = ltrim(rest.substr(b + 1));
        }
    }
    return wort;
}

// Gives the position behind the next c, 3 for "a:b" from position 1, and i unchanged when c is not
// found. pos_nach_zeichen answers one past the end in that case.
int afterchar(const std::string& s, int i, char c) {
    if (i < 1 || static_cast<std::size_t>(i) > s.size()) return i;
    const auto p = s.substr(static_cast<std::size_t>(i) - 1, zeilenmax).find(c);
    return p == std::string::npos ? i : i + static_cast<int>(p) + 1;
}

char char_vor_pos(int p, const std::string& text) {
    for (int j = std::min<int>(p, static_cast<int>(text.size())); j >= 2; --j)
        if (text[j - 1] != ' ') return text[j - 1];
    return '\0';
}

int pos_nach_zeichen(const std::string& text, int i, char zeichen) {
    const int ende = static_cast<int>(text.size()) + 1;
    if (i < 1) i = 1;
    if (i > ende) return ende;
    const auto p = text.find(zeichen, static_cast<std::size_t>(i) - 1);
    return p == std::string::npos ? ende : static_cast<int>(p) + 2;
}

// Splits a line in one pass; g names the part being filled: left side, comparison, right side,
// comment. g never goes back, so later comparison signs stay in the right side: "a=b=c" gives "a",
// "=" and "b=c". Blanks are kept.
void ausdruckteilen(const std::string& zeile, std::string& a1, std::string& vglop, std::string& a2,
                    std::string& komm) {
    a1.clear();
    vglop.clear();
    a2.clear();
    komm.clear();
    int g = 1;
    const std::string vgl = vglzeichen();
    for (std::size_t j = 0; j < zeile.size(); ++j) {
        const char c = zeile[j];
        if (g == 1 && enthalten(c, vgl)) g = 2;
        if (g == 2 && !enthalten(c, vgl)) g = 3;
        // Tested last so that a comment sign ends the line in whichever part it appears.
        if (c == '\t' || c == zeichen::kommentar) g = 4;
        switch (g) {
            case 1:
                a1 += c;
                break;
            case 2:
                vglop += c;
                break;
            case 3:
                a2 += c;
                break;
            default:
                komm = zeile.substr(j + 1);
                return;
        }
    }
}

std::string kommentar_aus_zeile(const std::string& zeile) {
    std::string a1, op, a2, komm;
    ausdruckteilen(zeile, a1, op, a2, komm);
    return komm;
}

int zz_in_memo(const std::string& me) {
    int n = 0;
    for (char c : me) n += c == '\r';
    return n;
}

std::string z_aus_memo(const std::string& me, int znr) {
    if (znr < 1) return {};
    std::size_t a = 0;
    for (int n = 1; n < znr; ++n) {
        const auto cr = me.find("\r\n", a);
        if (cr == std::string::npos) return {};
        a = cr + 2;
    }
    const auto e = me.find('\r', a);
    return e == std::string::npos ? std::string() : me.substr(a, e - a);
}

// Counts the carriage returns and adds one for text behind the last of them. A lone line feed
// there is the rest of the line end: "a\r\nb" and "a\r\nb\r\n" both have 2 lines.
int zeilenzahl(const std::string& text) {
    const int cr = zz_in_memo(text);
    const auto letztes = text.rfind('\r');
    if (letztes == std::string::npos) return text.empty() ? 0 : 1;
    return cr +
           (letztes + 1 < text.size() && !(letztes + 2 == text.size() && text[letztes + 1] == '\n') ? 1 : 0);
}

namespace {

// was must be in lower case already, since only the characters of s are folded.
bool beginntmit_klein(const std::string& s, std::size_t at, const std::string& was) {
    if (at + was.size() > s.size()) return false;
    for (std::size_t j = 0; j < was.size(); ++j)
        if (klein(std::string(1, s[at + j]))[0] != was[j]) return false;
    return true;
}

}  // namespace

std::string palvend_bt_only(const std::string& rtf, bool protokoll,
                            const std::function<void(const std::string&)>& meldung) {
    // The font table is read as groups: each entry carries its own \fN, and nested groups inside an entry
    // (alternative names, panose data) belong to that entry.
    const std::string kopf = "{\\fonttbl";
    std::size_t start = std::string::npos;
    for (std::size_t j = 0; j + kopf.size() <= rtf.size(); ++j)
        if (beginntmit_klein(rtf, j, kopf)) {
            start = j;
            break;
        }
    if (start == std::string::npos) return rtf;

    // Depth 1 is the font table itself and depth 2 a single entry; at 0 the table has closed.
    int tiefe = 1;
    std::size_t j = start + kopf.size();
    int anzahl = 0;
    long long k = -1;
    long long nummer = -1;
    std::string eintrag;
    bool imeintrag = false;
    // Ends the current entry and keeps the number of the first matching font. Doing nothing
    // without an open entry matters because an entry usually ends twice, at its semicolon and at
    // its brace.
    auto abschliessen = [&]() {
        if (!imeintrag) return;
        ++anzahl;
        if (k < 0 && klein(eintrag).find("palvend bt") != std::string::npos) k = nummer;
        eintrag.clear();
        nummer = -1;
        imeintrag = false;
    };
    for (; j < rtf.size() && tiefe > 0; ++j) {
        const char c = rtf[j];
        if (c == '\\' && j + 1 < rtf.size()) {
            const char d = rtf[j + 1];
            if (d == 'f' && tiefe <= 2 && j + 2 < rtf.size() && istziffer(rtf[j + 2])) {
                std::size_t e = j + 2;
                long long n = 0;
                while (e < rtf.size() && istziffer(rtf[e])) {
                    // The number stops growing here, so a long run of digits cannot overflow it.
                    if (n < 1000000) n = n * 10 + (rtf[e] - '0');
                    ++e;
                }
                // A new font number while a numbered entry is open means the previous one ended
                // without a semicolon.
                if (imeintrag && nummer >= 0) abschliessen();
                nummer = n;
                imeintrag = true;
                j = e - 1;
                continue;
            }
            // Both characters are taken together, so an escaped brace does not change the depth.
            eintrag += c;
            eintrag += d;
            ++j;
            imeintrag = true;
            continue;
        }
        if (c == '{') {
            ++tiefe;
            continue;
        }
        if (c == '}') {
            --tiefe;
            if (tiefe == 1) abschliessen();
            continue;
        }
        if (c == ';' && tiefe <= 2) {
            abschliessen();
            continue;
        }
        if (c != '\r' && c != '\n') {
            eintrag += c;
            if (c != ' ') imeintrag = true;
        }
    }
    if (tiefe > 0) return rtf;  // the table never closes: no body to change
    // j stands just behind the brace that closed the table; everything before it is copied
    // unchanged.
    const std::size_t rumpf = j;

    if (protokoll && meldung) {
        char feld[16];
        std::snprintf(feld, sizeof feld, "%10d", anzahl);
        meldung(std::string(feld) + " Schriften \r\nPALVEND BT ist  \\f" + std::to_string(k) + "\r\n" + rtf);
    }
    // Without the wanted font, or with a single entry, there is nothing to redirect.
    if (k < 0 || anzahl <= 1) return rtf;

    std::string r = rtf.substr(0, rumpf);
    const std::string neu = "\\f" + std::to_string(k);
    for (std::size_t p = rumpf; p < rtf.size();) {
        const char c = rtf[p];
        if (c == '\\' && p + 1 < rtf.size()) {
            const char d = rtf[p + 1];
            // Only \f followed directly by a digit selects a font; other control words starting
            // with f, such as \fs24, are copied.
            if (d == 'f' && p + 2 < rtf.size() && istziffer(rtf[p + 2])) {
                std::size_t e = p + 2;
                while (e < rtf.size() && istziffer(rtf[e])) ++e;
                r += neu;
                p = e;
                continue;
            }
            // Copying the pair keeps an escaped backslash from being read as the start of a
            // control word.
            r += c;
            r += d;  // an escaped character or the first letter of a control word
            p += 2;
            continue;
        }
        r += c;
        ++p;
    }
    return r;
}

// Removes blanks only outside special brackets. A closing bracket without an opening one is
// ignored, while an unclosed opening one protects all blanks behind it.
std::string leerfrei250_251(const std::string& text) {
    const std::string t = trim(text);
    std::string r;
    int ebene = 0;
    for (char c : t) {
        if (c == zeichen::spezialauf) ++ebene;
        if (c == zeichen::spezialzu && ebene > 0) --ebene;
        if (c == ' ' && ebene == 0) continue;
        r += c;
    }
    return r;
}

// Turns round brackets into special ones; the RTF escapes fa and fb are the same bytes 250 and 251
// in hexadecimal.
std::string rksk(const std::string& text, bool rtf) {
    std::string r;
    for (char c : text) {
        if (c == '(')
            r += rtf ? std::string("\\'fa") : std::string(1, zeichen::spezialauf);
        else if (c == ')')
            r += rtf ? std::string("\\'fb") : std::string(1, zeichen::spezialzu);
        else
            r += c;
    }
    return r;
}

// Recognises a clear command that stands alone after an optional label and before a comment: "a:
// ClearV" gives "clearv", "clear x" gives an empty text.
std::string get_clear(const std::string& zeile) {
    std::string t = zeile;
    if (const int k = kommentaranfang(t); k > 0) t = t.substr(0, static_cast<std::size_t>(k) - 1);
    t = tab2leer(t);
    if (const auto d = t.find(':'); d != std::string::npos) t = t.substr(d + 1);
    t = klein(t);
    const std::size_t l = trim(t).size();
    // The longer words are tested first because each contains "clear". The trimmed length of 6
    // then proves that nothing else is on the line.
    for (const char* w : {"clearc", "clearp", "clearv"})
        if (t.find(w) != std::string::npos) return l == 6 ? w : std::string();
    if (t.find("clear") != std::string::npos) return l == 5 ? "clear" : std::string();
    return {};
}

// Position of the second equals sign, 4 for "a=b=c". It is 0 when there is none or when that sign
// ends a comparison, as in "a==b".
int gleichzeichenvor2(const std::string& ausdruck) {
    const auto erstes = ausdruck.find('=');
    if (erstes == std::string::npos) return 0;
    const auto zweites = ausdruck.find('=', erstes + 1);
    if (zweites == std::string::npos) return 0;
    if (enthalten(ausdruck[zweites - 1], "<>=")) return 0;
    return static_cast<int>(zweites) + 1;
}

}  // namespace kalvera
