/*
 * Edits number texts character by character: trims zeros, moves the decimal point and shortens to
 * the engine's decimals, next to a few scans of sheet texts. Staying on the text keeps binary
 * rounding errors out of the digits; punkt_nach_links is the exception and goes through a double.
 * The functions return their results and keep no state, and only cut reads settings from the
 * context.
 */
#include "quantities/zahltextoperationen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "quantities/dezimaltext.h"
#include "quantities/rechenkontext.h"
#include "quantities/schrift.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {
namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

std::string rechtsGetrimmt(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : rechtsGetrimmt(s.substr(a));
}

// Rounds the decimal digits of a text half away from zero; empty when the text is
// not a plain decimal number.
std::string rundeText(const std::string& text, std::size_t marke, int stellen) {
    // The mark must have more than `stellen` characters behind it, since the digit at that index
    // decides the rounding; cut checks this before calling.
    std::string kopf = text.substr(0, marke), ziffern = text.substr(marke + 1);
    std::string vorzeichen;
    if (!kopf.empty() && (kopf[0] == '-' || kopf[0] == '+')) {
        vorzeichen = kopf.substr(0, 1);
        kopf.erase(0, 1);
    }
    // An exponent, a blank or a second mark gives the empty result, on which cut falls back to
    // plain shortening.
    for (char c : kopf + ziffern)
        if (!istZiffer(c)) return {};
    std::string stellenText = kopf + ziffern.substr(0, stellen);
    const bool aufrunden = ziffern[stellen] >= '5';
    // The carry runs left through the nines. "9.996" to two places has the digits 999 and then a
    // 6: they turn to 000, a 1 goes in front, and 1000 is split into "10.00".
    if (aufrunden) {
        int i = static_cast<int>(stellenText.size()) - 1;
        for (; i >= 0; --i) {
            if (stellenText[i] == '9') {
                stellenText[i] = '0';
            } else {
                ++stellenText[i];
                break;
            }
        }
        if (i < 0) {
            stellenText.insert(0, "1");
        }
    }
    // Splitting from the right keeps the decimals in place even when the carry has made the whole
    // part one digit longer.
    std::string ganz = stellenText.substr(0, stellenText.size() - stellen);
    if (ganz.empty()) ganz = "0";
    std::string r = vorzeichen + ganz;
    if (stellen > 0) r += "." + stellenText.substr(stellenText.size() - stellen);
    return r;
}

}  // namespace

// Meant for the digits behind the point: "500" becomes "5", and zeros alone become empty.
std::string nanu(const std::string& text) {
    const auto e = text.find_last_not_of(" 0");
    return e == std::string::npos ? std::string() : text.substr(0, e + 1);
}

std::string vonu(const std::string& text) {
    // The last character is kept whatever it is, so "000" gives "0" and not an empty text.
    std::size_t a = 0;
    while (a + 1 < text.size() && (text[a] == ' ' || text[a] == '0')) ++a;
    return text.substr(a);
}

std::string nanupu(const std::string& text, int dezimalen) {
    std::string t = text;
    if (const auto k = t.find(','); k != std::string::npos) t[k] = '.';
    // The mark counts as a stopping place, which protects the zeros in front of it: "100.00"
    // becomes "100". Without a mark "100" would shrink to "1", so whole numbers must come in with
    // their point.
    const auto e = t.find_last_of("123456789.,");
    t = e == std::string::npos ? std::string() : t.substr(0, e + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (dezimalen > 0) {
        auto p = t.find('.');
        if (p == std::string::npos) {
            t += '.';
            p = t.size() - 1;
        }
        const int vorhanden = static_cast<int>(t.size() - p - 1);
        int fehlend = dezimalen - vorhanden;
        // One call adds at most 14 zeros, however many decimals are asked for.
        if (fehlend > 14) fehlend = 14;
        if (fehlend > 0) t.append(static_cast<std::size_t>(fehlend), '0');
    }
    return t;
}

std::string vonupu(const std::string& text) {
    std::string t = text;
    const auto a = t.find_first_not_of(' ');
    t = a == std::string::npos ? std::string() : t.substr(a);
    std::string vorzeichen;
    // Everything before the minus is dropped along with it, and the sign is put back at the end.
    if (const auto m = t.find('-'); m != std::string::npos) {
        vorzeichen = "-";
        t = t.substr(m + 1);
    }
    // The search also stops at the mark, and the lost zero is restored below: "-00.5" becomes
    // "-0.5".
    const auto b = t.find_first_of("123456789.,");
    t = b == std::string::npos ? std::string() : t.substr(b);
    if (!t.empty() && (t[0] == '.' || t[0] == ',')) t.insert(0, "0");
    t = vorzeichen + t;
    return t.empty() ? "0" : t;
}

std::string punkt_nach_rechts(const std::string& text, int n) {
    if (n < 0) n = 0;
    auto marke = text.find('.');
    if (marke == std::string::npos) marke = text.find(',');
    if (marke == std::string::npos)
        return rechtsGetrimmt(text) + std::string(static_cast<std::size_t>(n), '0') + ".";
    // Zeros are appended so that the n shifted digits and the 30 decimals behind the new point
    // exist for any n.
    std::string nach = rechtsGetrimmt(text.substr(marke + 1)) + std::string(36, '0');
    if (nach.size() < static_cast<std::size_t>(n) + 30)
        nach.append(static_cast<std::size_t>(n) + 30 - nach.size(), '0');
    return text.substr(0, marke) + nach.substr(0, n) + "." + nach.substr(n, 30);
}

std::string punkt_nach_links(const std::string& text, int n) {
    if (n <= 0) return text;
    std::string t = text;
    if (const auto k = t.find(','); k != std::string::npos && t.find('.') == std::string::npos) t[k] = '.';
    // The text is read as a number, scaled by 10^-n and written with 14 decimals, so digits beyond
    // the 14th place are lost. "25." moved by 3 gives "0.02500000000000".
    return getrimmt(mit_dezimalen(zehner::mal(dezimal_lesen(t), -n), 14));
}

int zwischennullen_vor(const std::string& text) {
    const auto p = text.find('.');
    if (p == std::string::npos || p < 2) return 0;
    int j = static_cast<int>(p) - 1, nullen = 0;
    while (j >= 0 && text[j] == '0') {
        ++nullen;
        --j;
    }
    // The zeros count only behind a digit 1 to 9: "1200.5" gives 2, "0.5" gives 0.
    return nullen > 0 && j >= 0 && text[j] >= '1' && text[j] <= '9' ? nullen : 0;
}

int zwischennullen_nach(const std::string& text) {
    const auto a = text.find_first_not_of(' ');
    if (a == std::string::npos) return 0;
    const std::string t = text.substr(a);
    if (t.rfind("0.", 0) != 0 && t.rfind("+0", 0) != 0 && t.rfind("-0", 0) != 0) return 0;
    const auto p = t.find('.');
    if (p == std::string::npos) return 0;
    std::size_t j = p + 1;
    int nullen = 0;
    while (j < t.size() && t[j] == '0') {
        ++nullen;
        ++j;
    }
    // Zeros up to the end of the text count as well: "0.0025" gives 2 and "0.000" gives 3.
    return j == t.size() || (t[j] >= '1' && t[j] <= '9') ? nullen : 0;
}

// Only the balance at the end matters, not the order, so ")(" passes. Parentheses between the
// special brackets are ignored.
bool paritaet(const std::string& text) {
    int tiefe = 0;
    bool spezial = false;
    for (char c : rechtsGetrimmt(text)) {
        if (c == schrift::spezialauf) spezial = true;
        if (c == schrift::spezialzu) spezial = false;
        if (spezial) continue;
        if (c == '(') ++tiefe;
        if (c == ')') --tiefe;
    }
    return tiefe == 0;
}

std::string upperpv(const std::string& text) {
    std::string t = text;
    // Bytes from 128 up are codes of the calculator font and must keep their value.
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 128)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

std::string cut(const rechenkontext& k, const std::string& text) {
    auto marke = text.find('.');
    if (marke == std::string::npos) marke = text.find(',');
    if (marke == std::string::npos) return text;
    const int stellen = k.genau < 0 ? 0 : k.genau;
    // Counts all bytes behind the mark, so the text must end with its digits. Shorter texts come
    // back unpadded.
    const std::size_t vorhanden = text.size() - marke - 1;
    if (vorhanden <= static_cast<std::size_t>(stellen)) return text;
    // With genau 2, "2.675" becomes "2.68" when rounding is on and "2.67" when it is off.
    if (k.runden) {
        std::string r = rundeText(text, marke, stellen);
        if (!r.empty()) return r;
    }
    return text.substr(0, marke + 1 + static_cast<std::size_t>(stellen));
}

}  // namespace kalvera
