/*
 * Works on names that end in special index characters, which can spell a number, a list with
 * separators or a star. klar maps such a character to plain text and index_to_pv goes the other
 * way for numbers. pvindexliste turns the run at the end of a name into a plain list, and
 * eintraege splits such a list for counting, for the maximum and for the membership test.
 * realindex_iresfeld stands apart: it picks one of the result texts in the context by sign and
 * size.
 */
#include "quantities/indexvariablen.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "quantities/hochzahl.h"
#include "quantities/rechenkontext.h"
#include "quantities/schrift.h"

namespace kalvera {
namespace {

constexpr char indexstern = '\xF8';
constexpr char indextrenner = '\xDB';

// The plain character of an index character; 0 for any other.
char klar(char c) {
    // char may be signed, and these codes would then compare as negative numbers. The digits lie
    // in two ranges with 214 left out, so 215 stands for 6.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 208 && u <= 213) return static_cast<char>('0' + (u - 208));
    if (u >= 215 && u <= 218) return static_cast<char>('6' + (u - 215));
    if (c == indextrenner) return ';';
    if (c == indexstern) return '*';
    return 0;
}

std::string rechtsGetrimmt(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : rechtsGetrimmt(s.substr(a));
}

// Calls f(entry) for the entries of a list as pvindexcount counts them.
template <class F>
int eintraege(const std::string& liste, F f) {
    // An empty entry is passed on and counted but ends the list, and a separator at the end adds
    // nothing: "1;2;" has 2 entries, and "1;;3" has "1" and an empty one. At most 129 entries are
    // visited.
    if (liste.empty()) return 0;
    int n = 0;
    std::size_t p = 0;
    while (n < 129) {
        ++n;
        const auto strich = liste.find(';', p);
        if (strich == std::string::npos || strich == p) {
            f(liste.substr(p, strich == std::string::npos ? std::string::npos : strich - p));
            break;
        }
        f(liste.substr(p, strich - p));
        p = strich + 1;
        if (p >= liste.size()) break;
    }
    return n;
}

std::string basisname(const std::string& name) {
    std::string n = getrimmt(name);
    // The unit has to go first, since indexposition only finds an index at the very end of the
    // name.
    n = n.substr(0, n.find('['));
    const int p = indexposition(n);
    return p > 0 ? n.substr(0, static_cast<std::size_t>(p) - 1) : n;
}

// The real value of a result text: the number, times the power of ten written behind it.
std::optional<double> ergebniswert(const std::string& text) {
    if (text.find(schrift::imaginaer) != std::string::npos) return std::nullopt;
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    if (text[i] == '(') ++i;
    std::string zahl;
    while (i < text.size() && std::string("+-0123456789,.").find(text[i]) != std::string::npos)
        zahl += text[i] == ',' ? '.' : text[i], ++i;
    if (zahl.empty()) return std::nullopt;
    char* ende = nullptr;
    double v = std::strtod(zahl.c_str(), &ende);
    if (ende == zahl.c_str()) return std::nullopt;
    // The power of ten stands in superscripts: "2,5*10³" gives 2.5 * 1000 = 2500.
    if (text.compare(i, 3, "*10") == 0) {
        i += 3;
        std::string expo;
        while (i < text.size() && istHochzeichen(text[i])) expo += text[i++];
        if (!expo.empty()) v *= std::pow(10.0, static_cast<double>(exgza(expo)));
    }
    return v;
}

}  // namespace

bool istIndexzeichen(char c) { return klar(c) != 0; }

bool indexvariable(const std::string& name) { return name.size() > 1 && istIndexzeichen(name.back()); }

int indexposition(const std::string& name) {
    const std::string n = rechtsGetrimmt(name);
    std::size_t p = n.size();
    while (p > 0 && istIndexzeichen(n[p - 1])) --p;
    return p == n.size() ? 0 : static_cast<int>(p) + 1;
}

std::string pvindexliste(const std::string& name) {
    std::string n = getrimmt(name);
    n = n.substr(0, n.find('['));
    std::string liste;
    for (std::size_t i = n.size(); i-- > 0 && istIndexzeichen(n[i]);) {
        const char c = klar(n[i]);
        // Walking from the right, this drops a separator at the end and reduces doubled ones:
        // "1;;2;" becomes "1;2".
        if (c == ';' && (liste.empty() || liste[0] == ';')) continue;
        liste.insert(liste.begin(), c);
    }
    return liste;
}

bool pvindexvariable(const std::string& name) { return !pvindexliste(name).empty(); }

bool pvgenerierungsvariable(const std::string& name) {
    const std::string l = pvindexliste(name);
    return l == "*" || l.find(';') != std::string::npos;
}

bool indexsternvariable(const std::string& name) {
    const std::string n = rechtsGetrimmt(name);
    return n.size() > 1 && n.back() == indexstern;
}

std::string pvistring(const std::string& text) {
    std::string r;
    // Other characters become blanks, so positions in the result match those in the text.
    for (char c : text) r += istIndexzeichen(c) ? klar(c) : ' ';
    return r;
}

std::string index_to_pv(long long zahl) {
    if (zahl < 0) return {};
    std::string r;
    for (char d : std::to_string(zahl)) {
        const int v = d - '0';
        // Mirrors the two digit ranges of klar, and both must change together: 47 becomes the
        // codes 212 and 216.
        r += static_cast<char>(v <= 5 ? 208 + v : 215 + v - 6);
    }
    return r;
}

std::string pvdimension(const std::string& name) {
    const auto auf = name.find('['), zu = name.find(']');
    if (auf == std::string::npos || zu == std::string::npos || zu <= auf + 1) return {};
    return name.substr(auf + 1, zu - auf - 1);
}

int pvindexcount(const std::string& liste) {
    return eintraege(liste, [](const std::string&) {});
}

long long maxpvindex(const std::string& liste) {
    long long m = 0;
    eintraege(liste, [&](const std::string& e) {
        // Only the first six characters of an entry are read. A star reads as 0 and does not raise
        // the maximum.
        const long long v = std::atoll(e.substr(0, 6).c_str());
        if (v > m) m = v;
    });
    return m;
}

bool indexliste_ok(const std::string& liste) {
    // A star may only stand alone: "*" passes, "1;*" does not.
    return !(liste.find('*') != std::string::npos && liste.size() > 1);
}

bool var_in_genvar(const std::string& indexname, const std::string& generierungsname) {
    if (basisname(indexname) != basisname(generierungsname)) return false;
    // Once the base names agree, a star accepts the variable whatever its index.
    if (generierungsname.find(indexstern) != std::string::npos) return true;
    if (getrimmt(indexname) == getrimmt(generierungsname)) return true;
    if (!pvgenerierungsvariable(generierungsname)) return false;
    const std::string n = rechtsGetrimmt(indexname);
    const int p = indexposition(n);
    if (p == 0) return false;
    // Up to five index characters are compared as text with the list entries: for the list 1;2;3
    // index 2 is found and 4 is not, and 02 would not match 2.
    const std::string index = getrimmt(pvistring(n.substr(static_cast<std::size_t>(p) - 1, 5)));
    bool drin = false;
    eintraege(pvindexliste(generierungsname), [&](const std::string& e) { drin = drin || e == index; });
    return drin;
}

int realindex_iresfeld(const rechenkontext& k, const std::string& vorzeichen, int anzahl) {
    int gefunden = 0;
    double best = 0;
    const int n = std::min<int>(anzahl, static_cast<int>(k.iresfeld.size()));
    for (int i = 0; i < n; ++i) {
        const auto v = ergebniswert(k.iresfeld[static_cast<std::size_t>(i)]);
        if (!v) continue;
        // "+" picks the largest value from 0 up, "-" the smallest below 0: for 3, -2, 5, -7 the
        // results are 3 and 4, counted from 1. Among equal values "+" takes the last and "-" the
        // first. If nothing fits, the result stays 0.
        if (vorzeichen == "+" && *v >= 0 && (gefunden == 0 || *v >= best)) {
            best = *v;
            gefunden = i + 1;
        } else if (vorzeichen == "-" && *v < 0 && (gefunden == 0 || *v < best)) {
            best = *v;
            gefunden = i + 1;
        }
    }
    return gefunden;
}

}  // namespace kalvera
