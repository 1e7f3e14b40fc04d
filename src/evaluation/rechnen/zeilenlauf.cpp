/*
 * Runs one sheet line from text to stored variable. zeile_rechnen splits the line, checks the
 * statement form, evaluates the prepared expression, formats the value and finally stores it if a
 * name and a database are present. Each stage returns early on failure, with the outcome in typ
 * and the reason in status, so nothing is stored unless all earlier stages succeeded.
 */
#include "evaluation/rechnen/zeilenlauf.h"

#include "evaluation/rechnen/auswertung.h"
#include "evaluation/zeilen/anweisung.h"
#include "evaluation/zeilen/tokeniser.h"
#include "evaluation/zeilen/zeilentext.h"
#include "quantities/variablen.h"
#include "quantities/zahltext.h"

namespace kalvera {

// Exponents are corrected before the signs are set, and the second sign pass works on text that
// already holds the signs of the first.
std::string ausdruck_vorbereiten(rechenstand& k, const std::string& ausdruck) {
    std::string s = ausdruck;
    bool korrigiert = false;
    mod_exponent(k, 'F', korrigiert, s);
    mod_exponent(k, 'V', korrigiert, s);
    // Each pass sets one implied sign; a line has fewer places than characters.
    for (std::size_t n = 0; n <= ausdruck.size(); ++n) {
        // The position counts from 1 and is searched anew after each insertion because the text
        // has shifted. A position of 2 in "2a" gives "2*a"; 0 or one past the end stops the pass.
        const int p = autosternvor(k, s);
        if (p <= 0 || p > static_cast<int>(s.size())) break;
        s.insert(static_cast<std::size_t>(p) - 1, 1, '*');
    }
    for (std::size_t n = 0; n <= ausdruck.size(); ++n) {
        const int p = autosternnach(s);
        if (p <= 0 || p > static_cast<int>(s.size())) break;
        s.insert(static_cast<std::size_t>(p) - 1, 1, '*');
    }
    return s;
}

zeilenergebnis zeile_rechnen(rechenstand& k, const std::string& zeile) {
    zeilenergebnis r;
    std::string marke, codewort, loc_var, ausdruck, ftext;
    m_code_v_au(k.rk, zeile, marke, codewort, loc_var, ausdruck, ftext);
    // Tested before the status, so a code word lacking its condition is still returned as a code
    // word, with the complaint in status.
    if (!codewort.empty()) {
        r.typ = zeilenergebnis::art::codewort;
        r.wert = codewort;
        r.status = ftext;
        return r;
    }
    if (!statusOk(ftext)) {
        r.typ = zeilenergebnis::art::fehler;
        r.status = ftext;
        return r;
    }
    // Rebuilt without label and comment: "m1: x:=5" is analysed as "x:=5". A line starting with
    // ":=" has no name here and arrives whole, to be rejected by the analysis.
    const std::string anweisung = loc_var.empty() ? ausdruck : loc_var + ":=" + ausdruck;
    std::string name, zuwart, vglop, anwfehler;
    bool fixdim = false, zuwok = true;
    zeile_to_var_fehler(k.rk, anweisung, name, zuwart, fixdim, zuwok, vglop, anwfehler);
    // typ still has its initial value leer here.
    if (statuscode(anwfehler) == -1) return r;  // an empty line
    if (!zuwok || !statusOk(anwfehler)) {
        r.typ = zeilenergebnis::art::fehler;
        r.status = anwfehler;
        return r;
    }
    std::string varname = name, einheit;
    if (fixdim) v_to_var_dim(name, varname, einheit);
    varname = trim(varname);
    // A constant's value stays what it is: its name is no variable.
    if (!varname.empty() && name_ist_konstante(k, varname)) {
        r.typ = zeilenergebnis::art::fehler;
        r.status = k.rk.meldung(meldung::konstante_zuweisung, varname);
        return r;
    }
    gro_ausdruck(k, r.e, ausdruck_vorbereiten(k, ausdruck), true);
    r.status = r.e.ft;
    if (!statusOk(r.status)) {
        r.typ = zeilenergebnis::art::fehler;
        return r;
    }
    r.typ = zeilenergebnis::art::wert;
    if (r.e.eltyp == "L") {
        r.wert = r.e.glzahl > 0 ? "true\xF8" : "false\xF8";
    } else {
        // Formatting works on a copy, so r.e reaches the store below as the evaluation left it.
        element kopie = r.e;
        r.wert = element_to_pvstring(k.rk, kopie, k.rk.genau, einheit);
        // Without a unit of its own the value is shown in base units.
        const std::string basis =
            einheit.empty() && !dimensionslos(r.e) ? element_to_gdpex(k.rk, r.e, true) : "";
        if (!basis.empty()) r.wert += " [" + basis + "]";
    }
    // Without a database an assignment is still calculated and shown, but r.variable stays empty.
    if (!varname.empty() && k.db) {
        // Without a unit of its own the value is stored in base units, from which the store picks the
        // display unit.
        const std::string speichereinheit = einheit.empty() && r.e.eltyp != "L" && !dimensionslos(r.e)
                                                ? element_to_gdpex(k.rk, r.e, true)
                                                : einheit;
        auto gespeichert = element_to_va(k.rk, k.db, r.e, varname, speichereinheit, fixdim, "", "", "");
        // The value text built above stays in r.wert; typ and status tell that the store failed.
        if (!gespeichert) {
            r.typ = zeilenergebnis::art::fehler;
            r.status = gespeichert.status().message;
            return r;
        }
        r.variable = varname;
    }
    return r;
}

}  // namespace kalvera
