/*
 * Writes and reads exponents in superscript characters. expostr turns a fraction into text. In the
 * other direction exponent collects the run of characters at a position, has expoa_ft check it,
 * and takes the two numbers from expoa_pz and expoa_pn, which both rely on exgza. exgza passes
 * over misplaced characters without complaint, so the check has to come before the values are
 * used. Text positions passed in and out count from 1.
 */
#include "quantities/hochzahl.h"

#include <algorithm>

#include "quantities/kdez.h"
#include "quantities/rechenkontext.h"
#include "quantities/schrift.h"

namespace kalvera {
namespace {

int hochziffernwert(char c) {
    for (int i = 0; i < 10; ++i)
        if (schrift::hochziffer[i] == c) return i;
    return -1;
}

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

std::string expozeichen() { return "\xB2\xB3\xBA\xB9\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3"; }
std::string exziff() { return std::string(schrift::hochziffer, 10); }
std::string expominus() { return std::string(1, schrift::hochminus); }
std::string expoplus() { return std::string(1, schrift::hochplus); }
std::string expotrennzeichen() { return std::string(1, schrift::hochbruchstrich); }
std::string expoeinz() { return std::string(1, schrift::hochziffer[0]); }
// expoa_ft compares with its own 32767, so a new limit has to be set in both places.
int expogz_max() { return 32767; }

bool istHochzeichen(char c) {
    return hochziffernwert(c) >= 0 || c == schrift::hochplus || c == schrift::hochminus ||
           c == schrift::hochbruchstrich;
}

std::string expostr(std::int64_t pz, std::int64_t pn, bool hochgestellt) {
    // 0 and 1/1 give the same empty text, so a caller that must tell them apart tests for 0 first,
    // as element_to_gdpex does.
    if (pz == 0 || (pz == 1 && pn == 1)) return {};
    auto zeichen = [hochgestellt](std::int64_t v) {
        std::string s = std::to_string(v), r;
        if (!hochgestellt) return s;
        for (char c : s) {
            if (c == '-')
                r += schrift::hochminus;
            else if (c == '+')
                r += schrift::hochplus;
            else
                r += schrift::hochziffer[c - '0'];
        }
        return r;
    };
    std::string text = zeichen(pz);
    if (pn != 1)
        text += (hochgestellt ? std::string(1, schrift::hochbruchstrich) : std::string("/")) + zeichen(pn);
    return text;
}

std::int64_t exgza(const std::string& text) {
    const std::string t = getrimmt(text);
    if (t.empty()) return 1;
    // Saturated well above the exponent limit, so that long digit runs are refused, not wrapped.
    constexpr std::int64_t kGrenze = 1000000000000000LL;
    // Digits are read from the right with stelle as their weight: ²³ gives 3*1 + 2*10 = 23. A
    // minus turns the sign wherever it stands, and two cancel out. Characters other than digits
    // and minus are passed over.
    std::int64_t wert = 0, stelle = 1;
    bool negativ = false;
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
        if (*it == schrift::hochminus) {
            negativ = !negativ;
        } else if (const int z = hochziffernwert(*it); z >= 0) {
            wert = std::min(kGrenze, wert + z * stelle);
            stelle = std::min(kGrenze, stelle * 10);
        }
    }
    return negativ ? -wert : wert;
}

int expoa_ziza(const std::string& text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return hochziffernwert(c) >= 0; }));
}

std::int64_t expoa_pz(const std::string& text) {
    const auto b = text.find(schrift::hochbruchstrich);
    // A text that starts with the bar has an empty numerator, which exgza reads as 1, so a bar
    // followed by ² means 1/2.
    return exgza(b == std::string::npos ? text : text.substr(0, b));
}

std::int64_t expoa_pn(const std::string& text) {
    const auto b = text.find(schrift::hochbruchstrich);
    if (b == std::string::npos || b + 1 >= text.size()) return 1;
    return exgza(text.substr(b + 1));
}

std::string expoa_ft(rechenkontext& k, const std::string& text) {
    int vorzeichen = 0, striche = 0;
    for (char c : text) {
        if (c == schrift::hochplus || c == schrift::hochminus) ++vorzeichen;
        if (c == schrift::hochbruchstrich) ++striche;
    }
    std::string nenner;
    if (const auto b = text.find(schrift::hochbruchstrich); b != std::string::npos) {
        const auto b2 = text.find(schrift::hochbruchstrich, b + 1);
        nenner = text.substr(b + 1, b2 == std::string::npos ? std::string::npos : b2 - b - 1);
    }
    // Later checks overwrite earlier messages, so the order of these lines decides which one is
    // reported when several apply.
    std::string status = "000";
    if (striche == 1 && nenner.empty()) status = k.meldung(meldung::expoa_ohne_nenner);
    if (!text.empty() && expoa_ziza(text) == 0) status = k.meldung(meldung::expoa_ohne_ziffer);
    if (striche > 1) status = k.meldung(meldung::expoa_bruchstriche);
    if (vorzeichen > 1) status = k.meldung(meldung::expoa_vorzeichen);
    // Searching from the second character allows a minus only at the very front, so one in the
    // denominator is refused.
    if (text.find(schrift::hochminus, 1) != std::string::npos) status = k.meldung(meldung::expoa_minusstelle);
    if (status == "000") {
        const std::int64_t z = expoa_pz(text), n = expoa_pn(text);
        const std::string grenze = " 32767";
        if (z > 32767 || z < -32767) status = k.meldung(meldung::expoa_zaehler_gross, grenze);
        if (n > 32767 || n < -32767) status = k.meldung(meldung::expoa_nenner_gross, grenze);
        if (n == 0) status = k.meldung(meldung::expoa_nenner_null);
    }
    return status;
}

void exponent(rechenkontext& k, const std::string& text, int& position, std::string& status, std::int64_t& pz,
              std::int64_t& pn) {
    std::string lauf;
    int i = std::max(position, 1);
    while (i <= static_cast<int>(text.size()) && (text[i - 1] == ' ' || istHochzeichen(text[i - 1])))
        lauf += text[i++ - 1];
    // position moves past the run before the checks, so it has advanced even when the exponent is
    // refused.
    position = i;
    const auto b = lauf.find(schrift::hochbruchstrich);
    const std::string teil1 = getrimmt(lauf.substr(0, b));
    const std::string teil2 = b == std::string::npos ? std::string() : getrimmt(lauf.substr(b + 1));
    // Joined without the bar, a sign that opens the denominator stands behind the numerator and is
    // refused like one in the middle of a number. Blanks around the bar are trimmed away, while
    // blanks inside a part are an error.
    const std::string zusammen = teil1 + teil2;
    if (zusammen.find(schrift::hochplus, 1) != std::string::npos) status = k.meldung(meldung::expone_plus);
    if (zusammen.find(schrift::hochminus, 1) != std::string::npos) status = k.meldung(meldung::expone_minus);
    if (teil1.find(' ') != std::string::npos || teil2.find(' ') != std::string::npos)
        status = k.meldung(meldung::expone_leer);
    // status is not reset on entry, so an error already in it also ends the call here.
    if (!statusOk(status)) return;
    const std::string t = getrimmt(lauf);
    if (t.empty()) {
        status = k.meldung(meldung::expone_fehlt);
        return;
    }
    status = expoa_ft(k, t);
    if (status != "000") return;
    std::int64_t z = expoa_pz(t), n = expoa_pn(t);
    bruchoptimierung(z, n);
    pz = z;
    pn = n;
}

void expoparameter(const std::string& art, const std::string& text, int n, int& start, int& laenge,
                   int& schluss) {
    start = laenge = schluss = 0;
    const char auf = art == "F" ? '(' : '[';
    const char zu = art == "F" ? ')' : ']';
    std::size_t p = std::string::npos;
    for (int i = 0; i < n; ++i) {
        p = text.find(auf, p == std::string::npos ? 0 : p + 1);
        if (p == std::string::npos) return;
    }
    if (p == std::string::npos) return;
    const int stelle = static_cast<int>(p) + 1;
    // There must be room for a name character and a superscript before the bracket. In "sin²(x)"
    // the bracket is at 5 and the walk back stops at 3, so start is 4 and laenge 1. Without an
    // exponent start becomes the bracket's own position, so laenge is what tells whether there is
    // one.
    if (stelle >= 3) {
        int vorbei = 0;
        // Looks at 12 characters at the most. If they are all superscripts, start and laenge stay
        // 0, so 11 is the longest exponent found.
        for (int j = stelle - 1; j >= stelle - 12; --j) {
            const char c = j >= 1 ? text[j - 1] : ' ';
            if (!istHochzeichen(c)) {
                start = j + 1;
                laenge = vorbei;
                break;
            }
            ++vorbei;
        }
    }
    int tiefe = 0;
    bool spezial = false;
    // Begins on the opening bracket itself, so tiefe rises to 1 at once and returns to 0 at its
    // partner, position 7 in "sin²(x)". Brackets between the two special marks are not counted.
    for (int j = stelle; j <= static_cast<int>(text.size()); ++j) {
        const char c = text[j - 1];
        if (c == schrift::spezialauf) spezial = true;
        if (c == schrift::spezialzu) spezial = false;
        if (spezial) continue;
        if (c == auf) ++tiefe;
        if (c == zu && --tiefe == 0) {
            schluss = j;
            return;
        }
    }
}

}  // namespace kalvera
