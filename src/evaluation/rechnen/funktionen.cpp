/*
 * Recognises function names in an expression's text and applies the functions to values on the
 * main stack. The parser side turns a name into a number, and that number, kept in the function's
 * stack slot, selects the computation. One evaluator handles a single argument, the other a list;
 * both read the arguments into elements, compute on the bare number, check units and write the
 * result over the function's slot. On success they lower the caller's free-slot index; on failure
 * they set the status, report it through fehler and leave the index alone.
 */
#include "evaluation/rechnen/funktionen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "evaluation/zeilen/blattkontext.h"
#include "quantities/einheiten.h"
#include "quantities/element_arithmetik.h"
#include "quantities/kdez_funktionen.h"
#include "quantities/variablen.h"

namespace kalvera {
namespace {

// The names by number as a sheet writes them, each followed by "(" (number 0 is the unary minus).
const std::array<const char*, 76>& namen() {
    // The position is the function number used by the switches below, so entries must not be
    // moved. Empty strings hold unused numbers. Letters are stored in capitals because the lookup
    // raises a to z before comparing; codes such as \xF3 are compared unchanged.
    static const std::array<const char*, 76> n{
        "",        "WURZEL",  "SIN",     "COS",    "TAN",    "COT",    "SINH",   "COSH",    "TANH",
        "COTH",    "EXP",     "LN",      "LG",     "LOG",    "RE",     "IM",     "ARG",     "ABS",
        "FAC",     "ATNXY",   "ARCSIN",  "ARCCOS", "ARCTAN", "ARCCOT", "SEC",    "CSC",     "INIT",
        "E",       "K",       "ARMI",    "GEMI",   "HAMI",   "F",      "",       "",        "",
        "ARSINH",  "ARCOSH",  "ARTANH",  "ARCOTH", "NOT",    "J",      "N",      "Y",       "H\xD1",
        "H\xD2",   "\xF3",    "\xF4",    "?",      "??",     "Q",      "PM",     "QM",      "P",
        "GAMMA",   "",        "",        "",       "",       "",       "",       "",        "",
        "",        "ARCSEC",  "ARCCSC",  "SECH",   "CSCH",   "ARSECH", "ARCSCH", "ARCSINH", "ARCCOSH",
        "ARCTANH", "ARCCOTH", "ARCSECH", "ARCCSCH"};
    return n;
}

// Gives the argument count reported with a recognised name. For the means (29 to 31) the 30 is not
// a required count: listenfunktionsberechnung works with the number of arguments it is handed.
int argumentanzahl(int nr) {
    switch (nr) {
        case 19:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 50:
        case 53:
            return 2;
        case 51:
        case 52:
            return 3;
        case 32:
            return 4;
        case 29:
        case 30:
        case 31:
        case 46:
        case 47:
        case 48:
        case 49:
            return 30;
        default:
            return 1;
    }
}

// Supplies the call pattern quoted in error messages; numbers without a pattern yield an empty
// text.
std::string vorlage(int nr) {
    switch (nr) {
        case 19:
            return "atnxy(...;...)";
        case 29:
            return "ArMi(...; ... ;...)";
        case 30:
            return "GeMi(...; ... ;...)";
        case 31:
            return "HaMi(...; ... ;...)";
        case 32:
            return "F(a;b;c;z)";
        case 41:
            return "J(n;z)";
        case 42:
            return "N(n;z)";
        case 43:
            return "Y(n;z)";
        case 44:
            return "H\xD1(n;z)";
        case 45:
            return "H\xD2(n;z)";
        case 50:
            return "Q(n;z)";
        case 51:
            return "Pm(n;m;z)";
        case 52:
            return "Qm(n;m;z)";
        case 53:
            return "P(n;z)";
        default:
            return {};
    }
}

// Pads with blanks to three places, so 19 becomes " 19".
std::string dreistellig(int zahl) {
    char p[16];
    std::snprintf(p, sizeof p, "%3d", zahl);
    return p;
}
// Shows only the real part, with pz and pn worked in by plainwert; a real part of 2.5 with neutral
// pz and pn reads "2.50".
std::string zweidezimal(const kdez& z) {
    char p[64];
    std::snprintf(p, sizeof p, "%.2f", plainwert(z.re, z.pz, z.pn));
    return p;
}

// A kernel step on the value; false (and the status set) on a failure.
template <class F>
bool kern(std::string& status, F&& schritt) {
    // Each step gets a fresh kernel status, and the caller's status is written only on failure.
    // Nothing is reported here; the callers do that once, after their switch.
    kdezstatus s;
    schritt(s);
    if (!s.ok()) {
        status = s.text();
        return false;
    }
    return true;
}

// Starts from an initialised element, so nothing from an earlier use of e remains before the slot
// is read.
void lesen(rechenstand& k, int satznr, element& e) {
    e.Init();
    k.haupt.wert_lesen(satznr, e);
}

// Writes the value into the slot as a "W" slot and makes the slot above it the free one.
void ablegen(rechenstand& k, int satznr, element& e) {
    // The push works on a local copy of the index, so the caller's ist does not move; both
    // evaluators set it themselves afterwards.
    int frei = satznr;
    (void)k.haupt.push_elobj(frei, "W", 0, e);
}

// The functions computed by a kernel function of the value alone, by number.
using kernfunktion = void (*)(rechenkontext&, kdez&, kdezstatus&);
// Returns nullptr for a number that needs its own case in funktionsberechnung. Several numbers
// share a kernel: 12 and 13 both use lg_kdez, and 70 to 75 are second spellings of 36 to 39, 68
// and 69.
kernfunktion kern_von(int nr) {
    static const std::pair<int, kernfunktion> kerne[] = {
        {2, sin_kdez},      {3, cos_kdez},      {4, tan_kdez},      {5, cot_kdez},      {6, sinh_kdez},
        {7, cosh_kdez},     {8, tanh_kdez},     {9, coth_kdez},     {10, exp_kdez},     {11, ln_kdez},
        {12, lg_kdez},      {13, lg_kdez},      {16, arg_kdez},     {20, arcsin_reell}, {21, arccos_reell},
        {22, arctan_reell}, {23, arccot_reell}, {36, arsinh_reell}, {37, arcosh_reell}, {38, artanh_reell},
        {39, arcoth_reell}, {54, gamma_kdez},   {64, arcsec_reell}, {65, arccsc_reell}, {66, sech_kdez},
        {67, csch_kdez},    {68, arsech_reell}, {69, arcsch_reell}, {70, arsinh_reell}, {71, arcosh_reell},
        {72, artanh_reell}, {73, arcoth_reell}, {74, arsech_reell}, {75, arcsch_reell},
    };
    for (const auto& [n, f] : kerne)
        if (n == nr) return f;
    return nullptr;
}

bool reell_ganz_nichtnegativ(const kdez& z) { return z.im == 0 && ganzzahlig(z) && z.re >= 0; }

}  // namespace

// This is the highest function number, not the size of the table, which has 76 entries because of
// number 0.
int funktionszahl() { return 75; }

std::string funktionsname(int nummer) {
    if (nummer < 0 || nummer > 75) return {};
    return namen()[static_cast<std::size_t>(nummer)];
}

// Looks for a function name starting at the 1-based position and ending at a bracket. In
// "2*sin(x)" with position 3 it finds number 2, the bracket at 3 + 3 = 6 and one argument. If
// nothing matches, nummer stays -1 and the other two stay 0.
void funk_nupa8(const std::string& text, int position, int& nummer, int& klammer, int& anzahl) {
    nummer = -1;
    klammer = 0;
    anzahl = 0;
    if (position < 1 || position > static_cast<int>(text.size())) return;
    // Eight characters suffice because the longest names have seven letters, as in "ARCSINH(". A
    // bracket further away means no function name.
    const std::string acht = text.substr(static_cast<std::size_t>(position) - 1, 8);
    const auto auf = acht.find('(');
    if (auf == std::string::npos) return;
    std::string name = acht.substr(0, auf);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // A bare "(" would otherwise match the first unused, empty entry of the table.
    if (name.empty()) return;
    // The search starts at 1, so the unary minus is never found by name.
    for (int nr = 1; nr <= funktionszahl(); ++nr) {
        if (name == namen()[static_cast<std::size_t>(nr)]) {
            nummer = nr;
            klammer = position + static_cast<int>(auf);
            anzahl = argumentanzahl(nr);
            return;
        }
    }
}

// Expects the function in slot ist - 2 and its argument in ist - 1. With ist = 4 the result
// replaces slot 2 and ist becomes 3. Refusals through misserfolg report and return at once, while
// kernel failures clear ok and are reported after the switch.
void funktionsberechnung(rechenstand& k, int& ist, std::string& status) {
    // Cleared on every call, so the text is filled afterwards only if this call was an INIT that
    // reached its assignment.
    k.initfunktion.clear();
    status = kStatusOk;
    const int nr = static_cast<int>(k.haupt.slot(ist - 2).el.glzahl);
    // The degree of a root is kept beside the function's slot, not as an argument.
    const int grad = k.haupt.rstacka2(ist - 2);
    element arg;
    lesen(k, ist - 1, arg);
    auto misserfolg = [&](const std::string& key, const std::string& p1 = {}) {
        status = k.rk.meldung(key, p1);
        fehler(k, statuscode(status), status);
    };
    // NOT takes only a logical value ("L"); the other functions take only a number ("G").
    if (nr == 40 ? arg.eltyp != "L" : arg.eltyp != "G") {
        misserfolg(nr == 40 ? "187funkti" : "188funkti");
        return;
    }
    arg.pz_rad = 0;
    arg.pn_rad = 1;
    // The result begins as a copy of the argument and so carries its unit; only the number is
    // replaced later.
    element erg = arg;
    kdez z = arg.wert();
    bool ok = true;
    auto mitKern = [&](auto&& f) { ok = kern(status, [&](kdezstatus& s) { f(k.rk, z, s); }); };
    const kernfunktion kernf = kern_von(nr);
    if (kernf != nullptr) mitKern(kernf);
    // A function already computed by its kernel is sent to the empty case -1, so it skips the
    // special cases but still passes the common checks below.
    switch (kernf != nullptr ? -1 : nr) {
        case -1:
            break;
        case 0:
            z.re = -z.re;
            z.im = -z.im;
            break;
        case 1: {
            // Degree 0 would give the exponent 1/0, and degree 1 is refused as well.
            if (grad == 0 || grad == 1) return misserfolg("136funkti");
            element x;
            x.expz = 1;
            x.expn = grad;
            std::string st;
            // The root is a power with exponent 1/grad, 1/2 for degree 2. It is applied to the
            // whole element rather than to z, so erg is changed too and z has to be fetched from
            // it again.
            potenz_element(k.rk, erg, x, st);
            if (!statusOk(st)) {
                status = st;
                ok = false;
            }
            z = erg.wert();
            break;
        }
        case 14:
            z.im = 0;
            break;
        case 15:
            z.re = z.im;
            z.im = 0;
            break;
        case 17:
            z.re = std::sqrt(z.re * z.re + z.im * z.im);
            z.im = 0;
            break;
        case 18:
            // The factorial needs a real, non-negative whole number of at most 8000. The order
            // decides the message: -2.5 is reported as negative, not as fractional.
            if (z.im != 0) return misserfolg("137funkti");
            if (z.re < 0) return misserfolg("138funkti");
            if (!ganzzahlig(z)) return misserfolg("139funkti");
            if (ganzzahl_kdez(z) > 8000) return misserfolg("140funkti");
            z = kdez{ganzzahl_kdez(z), 0, 0, 1};
            mitKern([](auto& a, auto& b, auto& c) { fakultaet_kdez(a, b, c); });
            break;
        case 24:
        case 25: {
            if (nr == 24)
                mitKern([](auto& a, auto& b, auto& c) { cos_kdez(a, b, c); });
            else
                mitKern([](auto& a, auto& b, auto& c) { sin_kdez(a, b, c); });
            if (!ok) break;
            // Secant and cosecant are reciprocals of cosine and sine. With fidmodus set, a zero
            // real part is replaced by a small number instead of failing: genau = 5 gives 10^-6,
            // whose reciprocal is 10^6 when the imaginary part is zero.
            if (z.re == 0 && k.rk.fidmodus) z = kdez{std::pow(10.0, -(k.rk.genau + 1)), z.im, 0, 1};
            if (z.re == 0) return misserfolg(nr == 24 ? "141funkti" : "142funkti");
            mitKern([](auto& a, auto& b, auto& c) { reziprok_kdez(a, b, c); });
            break;
        }
        case 26: {
            // Only the whole expression of a line: start, function, argument, and nothing after it.
            if (ist != 4 || !k.ausdruck_ende) return misserfolg("577funkti");
            if (!ganzzahlig(z)) return misserfolg("578funkti");
            if (z.im != 0) return misserfolg("579funkti");
            const double n = ganzzahl_kdez(z);
            if (n < 0 || n > 14) return misserfolg("580funkti");
            // The precision is changed in the shared context and so applies to later calculations
            // as well; 0 to 14 is accepted. The line's own value becomes an empty kdez.
            k.rk.genau = static_cast<int>(n);
            k.initfunktion = "init(" + std::to_string(static_cast<int>(n)) + ")";
            z = kdez{};
            break;
        }
        case 27:
        case 28: {
            // The series used below converges inside the unit circle, so a magnitude of 1 or more
            // is refused.
            if (betrag_kdez(z) >= 1) return misserfolg("191listen");
            // Both are complete elliptic integrals, pi/2 times the hypergeometric series with
            // parameters -1/2 (27) or 1/2 (28), 1/2 and 1. The argument enters the series
            // directly, not squared. At 0 the series is 1 and both give pi/2.
            kdez a{nr == 27 ? -0.5 : 0.5, 0, 0, 1};
            ok = kern(status, [&](kdezstatus& s) {
                hypergeo_kdez(k.rk, a, kdez{0.5, 0, 0, 1}, kdez{1, 0, 0, 1}, z, s, k.rk.genau);
                if (s.ok()) multi_kdez(k.rk, a, kdez{std::numbers::pi / 2, 0, 0, 1}, s);
            });
            z = a;
            break;
        }
        case 40:
            // A real part of 0 becomes 1, anything else becomes 0.
            z = kdez{z.re == 0 ? 1.0 : 0.0, 0, 0, 1};
            break;
        case 19:
        case 29:
        case 30:
        case 31:
        case 32:
            // List functions end up here when called with a single argument; they are refused with
            // a message, not computed.
            return misserfolg("143funkti", dreistellig(nr));
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 50:
        case 51:
        case 52:
        case 53:
            return misserfolg("192listen", vorlage(nr));
        case 46:
            return misserfolg("631i_d");
        case 47:
            return misserfolg("630i_d");
        case 48:
            return misserfolg("641i_d");
        case 49:
            return misserfolg("651i_d");
        default:
            return misserfolg("143funkti", dreistellig(nr));
    }
    // Collects the failures of the kernel steps and of the root, which have set the status but not
    // yet reported it.
    if (!ok) {
        fehler(k, statuscode(status), status);
        return;
    }
    // Sign, root, real part, imaginary part and magnitude keep a unit. The others need a pure
    // number, so the sine of a length is refused here, after its value was computed but before
    // anything is stored.
    const bool mitEinheit = nr == 0 || nr == 1 || nr == 14 || nr == 15 || nr == 17;
    if (!mitEinheit && !dimensionslos(arg)) return misserfolg("144funkti");
    erg.wert(z);
    if (nr == 40) erg.eltyp = "L";
    ablegen(k, ist - 2, erg);
    ist -= 1;
}

// Expects the function in fslot and its arguments in every second slot above it: with fslot = 3
// and two arguments, slots 5 and 7 are read. The result goes into slot 3 and ist becomes 4.
void listenfunktionsberechnung(rechenstand& k, int& ist, int fslot, std::string& status, int anzahl) {
    status = kStatusOk;
    // Switched off in the shared context and not restored on return.
    k.rk.fidmodus = false;
    const int nr = static_cast<int>(k.haupt.slot(fslot).el.glzahl);
    auto misserfolg = [&](const std::string& key, const std::string& p1 = {}, const std::string& p2 = {}) {
        status = k.rk.meldung(key, p1, p2);
        fehler(k, statuscode(status), status);
    };
    // Checks the count before it sizes the vector, and the highest slot, fslot + 2 * anzahl,
    // before it is read.
    if (anzahl < 1 || fslot + 2 * anzahl > stapelslots)
        return misserfolg("199listen", std::to_string(anzahl));
    std::vector<element> a(static_cast<std::size_t>(anzahl));
    for (int j = 0; j < anzahl; ++j) lesen(k, fslot + 2 * (j + 1), a[static_cast<std::size_t>(j)]);
    element erg = a[0];
    kdez z = a[0].wert();
    bool ok = true;
    // Compares every argument's unit with the first one's. It reports a mismatch itself, so the
    // caller only has to return.
    auto gleich = [&](const std::string& vor) {
        for (const auto& e : a)
            if (!dimensionsgleichheit(a[0], e)) {
                misserfolg("184listen", vor);
                return false;
            }
        return true;
    };
    switch (nr) {
        case 19: {
            if (anzahl < 2) return misserfolg("192listen", vorlage(19));
            if (!dimensionsgleichheit(a[0], a[1])) return misserfolg("184listen", vorlage(19));
            // Both coordinates must be real, because the second is about to become an imaginary
            // part.
            if (a[0].iglzahl != 0 || a[1].iglzahl != 0) return misserfolg("145listen");
            const kdez y = a[1].wert();
            ok = kern(status, [&](kdezstatus& s) {
                // Builds x + iy and takes its argument, which gives the angle in the right
                // quadrant.
                addi_kdez(k.rk, z, kdez{0, y.re, y.pz, y.pn}, s);
                if (s.ok()) arg_kdez(k.rk, z, s);
            });
            break;
        }
        case 29:
        case 30:
        case 31: {
            if (!gleich(vorlage(nr))) return;
            ok = kern(status, [&](kdezstatus& s) {
                // The harmonic mean is the count divided by the sum of reciprocals: for 2 and 6,
                // 1/2 + 1/6 = 2/3, its reciprocal is 1.5, and times 2 this gives 3.
                if (nr == 31) {
                    z = kdez{};
                    for (const auto& e : a) {
                        kdez r = e.wert();
                        reziprok_kdez(k.rk, r, s);
                        if (!s.ok()) return;
                        addi_kdez(k.rk, z, r, s);
                        if (!s.ok()) return;
                    }
                    reziprok_kdez(k.rk, z, s);
                    if (s.ok()) multi_kdez(k.rk, z, kdez{static_cast<double>(anzahl), 0, 0, 1}, s);
                    return;
                }
                // z already holds the first argument, so the loop starts at the second.
                for (std::size_t j = 1; j < a.size() && s.ok(); ++j) {
                    if (nr == 29)
                        addi_kdez(k.rk, z, a[j].wert(), s);
                    else
                        multi_kdez(k.rk, z, a[j].wert(), s);
                }
                if (!s.ok()) return;
                // The sum is multiplied by 1/anzahl, the product raised to it: 4 and 9 give 6.5 as
                // arithmetic and 6 as geometric mean.
                if (nr == 29)
                    multi_kdez(k.rk, z, kdez{1.0 / anzahl, 0, 0, 1}, s);
                else
                    potenz_kdez(k.rk, z, 1, anzahl, s);
            });
            if (ok && nr == 30) {
                // The product carries the unit to the power of the count; the mean has the arguments' unit.
            }
            break;
        }
        case 32: {
            // The series needs all four values; a missing one would be read from a stale slot.
            if (anzahl != 4) return misserfolg("192listen", vorlage(32));
            const kdez c = a[2].wert(), x = a[3].wert();
            if (betrag_kdez(x) >= 1) return misserfolg("190listen");
            // The series divides by c(c+1)(c+2) and so on, so zero or a negative whole c makes a
            // denominator vanish; with c = -2 this happens at the third factor.
            if (istnull(c) || (c.im == 0 && c.re < 0 && ganzzahlig(c))) return misserfolg("189listen");
            // z enters as the first parameter and leaves as the sum of the series.
            ok = kern(status,
                      [&](kdezstatus& s) { hypergeo_kdez(k.rk, z, a[1].wert(), c, x, s, k.rk.genau); });
            break;
        }
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 50:
        case 53: {
            if (anzahl != 2) return misserfolg("192listen", vorlage(nr));
            if (!dimensionsgleichheit(a[0], a[1])) return misserfolg("184listen", "P(n;z)");
            const kdez n = a[0].wert();
            if (!ganzzahlig(n)) return misserfolg("193listen", zweidezimal(n), vorlage(nr));
            // Numbers 41 to 45 pass the checks on count, unit and order, then stop here as not
            // available; only 50 and 53 are computed.
            if (nr != 50 && nr != 53) return misserfolg(meldung::nicht_verfuegbar, vorlage(nr));
            const double grad = ganzzahl_kdez(n);
            if (grad < 0)
                return misserfolg("196listen", std::to_string(static_cast<long long>(grad)), vorlage(nr));
            // Until now z held the degree, the first argument; the kernels expect the point in it
            // and overwrite it with the result.
            z = a[1].wert();
            ok = kern(status, [&](kdezstatus& s) {
                if (nr == 53)
                    pn_kdez(k.rk, z, static_cast<std::int64_t>(grad), s);
                else
                    qn_kdez(k.rk, z, static_cast<std::int64_t>(grad), s);
            });
            break;
        }
        case 51:
        case 52: {
            if (anzahl != 3) return misserfolg("197listen", vorlage(nr));
            const kdez n = a[0].wert(), m = a[1].wert();
            if (!ganzzahlig(n)) return misserfolg("193listen", zweidezimal(n), vorlage(nr));
            if (!dimensionsgleichheit(a[0], a[1])) return misserfolg("184listen", "Pm(n;m;z)/Qm(n;m;z)");
            // The order m must be real, whole and not negative. For n only wholeness is checked,
            // so a negative n reaches the kernel.
            if (!reell_ganz_nichtnegativ(m)) return misserfolg("198listen", zweidezimal(m), vorlage(nr));
            if (!dimensionsgleichheit(a[0], a[2])) return misserfolg("184listen", "Pm(n;m;z)/Qm(n;m;z)");
            z = a[2].wert();
            ok = kern(status, [&](kdezstatus& s) {
                const auto gn = static_cast<std::int64_t>(ganzzahl_kdez(n));
                const auto gm = static_cast<std::int64_t>(ganzzahl_kdez(m));
                if (nr == 51)
                    pnm_kdez(k.rk, z, gn, gm, s);
                else
                    qnm_kdez(k.rk, z, gn, gm, s);
            });
            break;
        }
        case 46:
        case 47:
        case 48:
        case 49:
            return misserfolg(meldung::operator_fehlt, funktionsname(nr));
        default:
            return misserfolg("199listen", std::to_string(anzahl));
    }
    if (!ok) {
        fehler(k, statuscode(status), status);
        return;
    }
    // An angle has no unit, yet erg was copied from the first coordinate, so its dimensions are
    // removed.
    if (nr == 19) dimensionen_loeschen(erg);
    // Numbers not listed need a dimensionless first argument. For 51 and 52 this covers all three
    // arguments, since the other two were compared with the first.
    const bool mitEinheit = nr == 19 || (nr >= 29 && nr <= 31) || (nr >= 41 && nr <= 50) || nr == 53;
    if (!mitEinheit && !dimensionslos(a[0])) return misserfolg("147listen");
    erg.wert(z);
    ablegen(k, fslot, erg);
    // Frees the argument slots in one step, whatever their number.
    ist = fslot + 1;
}

}  // namespace kalvera
