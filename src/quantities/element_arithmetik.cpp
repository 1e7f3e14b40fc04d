/*
 * Calculates with quantities and compares them, using the kdez functions for the number and the
 * exponent table for the dimensions. Product, reciprocal and power build their result in a copy
 * and store it only after the steps that can fail, so on failure the operand keeps its value,
 * though product and reciprocal may already have cleared its radian exponent. Errors are reported
 * through status, which callers must look at before they use a result.
 */
#include "quantities/element_arithmetik.h"

#include <algorithm>
#include <cmath>

#include "quantities/rechenkontext.h"
#include "quantities/runden.h"
#include "quantities/zehnerpotenz.h"

namespace kalvera {
namespace {

kdez negiert(const kdez& z) { return {-z.re, -z.im, z.pz, z.pn}; }

}  // namespace

void addi_elemente(rechenkontext& k, element& e1, element e2, std::string& status) {
    status = kStatusOk;
    normal_rad_sr(k, e1);
    normal_rad_sr(k, e2);
    if (dimensionsgleichheit(e1, e2)) {
        kdez a = e1.wert();
        addi_kdez(k, a, e2.wert(), status);
        if (!statusOk(status)) return;
        e1.wert(a);
        e1.eltyp = "G";
    } else {
        status = k.meldung(meldung::addi_e);
    }
    // e1 has just become "G", so this catches a second operand that is not a quantity. The sum is
    // already stored in e1 by then, and only status tells of the error.
    if (e1.eltyp != e2.eltyp) status = k.meldung(meldung::addi_e);
}

void multi_elemente(rechenkontext& k, element& e1, element e2, std::string& status) {
    status = kStatusOk;
    normal_rad_sr(k, e1);
    normal_rad_sr(k, e2);
    kdez a = e1.wert();
    multi_kdez(k, a, e2.wert(), status);
    if (!statusOk(status)) return;
    // The product takes over the texts and type of e1. Exponents go into r, so an overflow at a
    // later dimension leaves those of e1 unchanged.
    element r = e1;
    for (const auto& d : dimensionen) {
        if (!dimprodukt(r.*d.pz, r.*d.pn, e1.*d.pz, e1.*d.pn, e2.*d.pz, e2.*d.pn)) {
            status = k.meldung(meldung::bruch);
            return;
        }
    }
    r.wert(a);
    r.pvgdp = element_to_gdpex(k, r, true);
    e1 = r;
}

void reziprok_element(rechenkontext& k, element& e, std::string& status) {
    // With a steradian exponent present the radian exponent stays as well, and a hint is given
    // instead.
    if (e.pz_sr == 0)
        normal_rad_sr(k, e);
    else
        k.hinweis("sr wird nicht normalisiert in reziprok_element ", 0);
    kdez c = e.wert();
    reziprok_kdez(k, c, status);
    if (!statusOk(status)) return;
    element r = e;
    r.wert(c);
    r.eltyp = "G";
    // Turning the sign of the numerator alone leaves the denominator as it was: 1/2 becomes -1/2.
    for (const auto& d : dimensionen) r.*d.pz = -(r.*d.pz);
    r.pvgdp = element_to_gdpex(k, r, true);
    e = r;
}

void potenz_element(rechenkontext& k, element& e, element x, std::string& status) {
    status = kStatusOk;
    const std::int64_t p = x.expz, q = x.expn;
    if (q == 0) {
        status = k.meldung(meldung::bruch);
        return;
    }
    const std::int64_t a = p < 0 ? -p : p, b = q < 0 ? -q : q;
    // dimexponent takes magnitudes and a separate sign. For p = -1 and q = 2, a is 1, b is 2 and
    // negativ is true, so m² becomes m⁻¹.
    const bool negativ = p != 0 && ((p < 0) != (q < 0));
    kdez w = e.wert();
    potenz_kdez_zweig(k, w, p, q, status);
    if (!statusOk(status)) return;
    element r = e;
    for (const auto& d : dimensionen) {
        if (!dimexponent(r.*d.pz, r.*d.pn, e.*d.pz, e.*d.pn, negativ ? -1 : 1, a, b)) {
            status = k.meldung(meldung::bruch);
            return;
        }
    }
    r.wert(w);
    r.pvgdp = element_to_gdpex(k, r, true);
    e = r;
    status = kStatusOk;
}

void vgl_elemente(rechenkontext& k, const std::string& operator_, element& ergebnis, const element& e1,
                  const element& e2, std::string& status) {
    // Each way out of the function goes through here, so even after an error ergebnis is a logical
    // element, with value 0 and the message in ft.
    auto setze = [&](bool wahr, const std::string& st) {
        ergebnis.wert({wahr ? 1.0 : 0.0, 0, 0, 1});
        ergebnis.eltyp = "L";
        ergebnis.ft = st;
        status = st;
    };
    // Angles count as pure numbers: the radian exponents are not compared (nor is the steradian).
    // Quantities of different dimensions are never compared, not even when their values are equal.
    if (!dimensionsgleichheit(e1, e2)) {
        setze(false, k.meldung(meldung::addi_e));
        return;
    }
    const kdez a = e1.wert(), b = e2.wert();
    kdez d = a;
    std::string st;
    addi_kdez(k, d, negiert(b), st);
    if (!statusOk(st)) {
        setze(false, st);
        return;
    }
    // Equal when the difference lies 14 decades below the larger operand.
    if (istnull(d) || lg_betrag(d) < std::max(lg_betrag(a), lg_betrag(b)) - 14) {
        // The operands count as equal here, which satisfies "=", "==", "<=" and ">=" but not "<",
        // ">" or "<>".
        setze(operator_.find('=') != std::string::npos, st);
        return;
    }
    char r = 0;
    double i0 = 0;
    // Zero cannot serve as divisor, so the sign of the other operand decides. If that operand has
    // no real part, r stays 0 and the result is false.
    if (istnull(b)) {
        r = a.re > 0 ? '>' : (a.re < 0 ? '<' : 0);
    } else if (istnull(a)) {
        r = b.re > 0 ? '<' : (b.re < 0 ? '>' : 0);
    } else {
        kdez kehrwert = b, quotient = a;
        reziprok_kdez(k, kehrwert, st);
        if (statusOk(st)) multi_kdez(k, quotient, kehrwert, st);
        if (!statusOk(st) || !Normal(quotient)) {
            setze(false, statusOk(st) ? k.meldung(meldung::normal) : st);
            return;
        }
        const double q0 = quotient.re;
        i0 = quotient.im;
        if (q0 < 0) {
            if (e1.glzahl > 0 && e2.glzahl < 0) r = '>';
            if (e1.glzahl < 0 && e2.glzahl > 0) r = '<';
        } else {
            const double f =
                std::clamp(static_cast<double>(quotient.pz) / static_cast<double>(quotient.pn), -15.0, 15.0);
            const double q = q0 * std::pow(10.0, f);
            const bool gleich =
                k.genau == 14 ? std::fabs(q - 1) <= 1e-14 : rundetZuNull(std::fabs(q - 1), k.genau);
            // Two negative operands reverse the order: -4 against -2 gives q = 2, yet -4 is the
            // smaller, so r becomes '<'.
            if (gleich)
                r = '=';
            else if (e1.glzahl < 0 && e2.glzahl < 0)
                r = q > 1 ? '<' : '>';
            else
                r = q > 1 ? '>' : '<';
        }
    }
    if (!rundetZuNull(i0, 14)) {
        setze(false, k.meldung(meldung::vgl_el));
        return;
    }
    if (e2.eltyp != "G") {
        setze(false, k.meldung(meldung::addi_e));
        return;
    }
    // The comparison is true when the operator contains the relation found: '>' satisfies ">",
    // ">=" and "<>".
    setze(r != 0 && operator_.find(r) != std::string::npos, kStatusOk);
}

std::string vglzeichen() { return "<=>"; }

}  // namespace kalvera
