/*
 * Reads one number literal, optionally signed and imaginary, from a sheet line and returns it as
 * normalised text. The position counts from 1 and travels by reference: nextc peeks past blanks
 * without moving it, nextgz consumes digits and moves it on. The digit limits are checked last,
 * and a breach puts the position back.
 */
#include "quantities/zahl.h"

#include "quantities/rechenkontext.h"
#include "quantities/schrift.h"
#include "quantities/zahltextoperationen.h"

namespace kalvera {
namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string nextc(const std::string& text, int i) {
    if (i < 1) return {};
    // The first non-blank from i on lies at or before the last one: no need to look for that first.
    for (std::size_t j = static_cast<std::size_t>(i) - 1; j < text.size(); ++j)
        if (text[j] != ' ') return std::string(1, text[j]);
    return {};
}

void nextgz(const std::string& text, std::string& ziffern, int& i) {
    ziffern.clear();
    if (i < 1) return;
    while (static_cast<std::size_t>(i) <= text.size() && istZiffer(text[i - 1])) ziffern += text[i++ - 1];
}

void zahl(const rechenkontext& k, const std::string& z, int& zi, std::string& zft, std::string& glzahlstr,
          bool& imag) {
    const int start = zi;
    imag = false;
    zft = "000 Zahl...";
    std::string vorzeichen = "+", ganz, marke, bruch;
    const std::string imaginaer(1, schrift::imaginaer);

    std::string c = nextc(z, zi);
    if (c == "+" || c == "-") {
        vorzeichen = c;
        ++zi;
        c = nextc(z, zi);
    }
    bool zurImaginaerteil = false;
    if (!c.empty() && istZiffer(c[0])) {
        nextgz(z, ganz, zi);
        // An imaginary sign right after the whole digits ends the literal, so no decimal part is
        // looked for.
        if (nextc(z, zi) == imaginaer) {
            if (ganz.empty()) ganz = "1";
            zurImaginaerteil = true;
        }
    }
    if (!zurImaginaerteil) {
        c = nextc(z, zi);
        if (c == "," || c == ".") {
            marke = ".";
            ++zi;
        }
        c = nextc(z, zi);
        if (!c.empty() && istZiffer(c[0])) nextgz(z, bruch, zi);
    }
    if (nextc(z, zi) == imaginaer) {
        imag = true;
        if (ganz.empty() && marke.empty() && bruch.empty()) ganz = "1";
        // p counts from 0, so p + 2 is the position from 1 behind the sign: index 2 gives 4.
        const auto p = z.find(schrift::imaginaer, static_cast<std::size_t>(zi) - 1);
        if (p != std::string::npos) zi = static_cast<int>(p) + 2;
    }
    if (ganz.empty() && bruch.empty()) ganz = "1";
    // Zeros go before the digits are counted, so "0012.500" counts as three digits and becomes
    // "+12.5".
    ganz = vonu(ganz);
    bruch = nanu(bruch);
    if (ganz.size() + bruch.size() > 16) zft = k.meldung(meldung::zahl_stellen);
    // Tested second, so this message wins when both limits are exceeded.
    if (bruch.size() > 14) zft = k.meldung(meldung::zahl_dezimalen);
    glzahlstr = vorzeichen + ganz + marke + bruch;
    if (zft.compare(0, 3, "000") != 0) zi = start;
}

}  // namespace kalvera
