/*
 * Takes a sheet line apart and searches the code structure of a sheet. m_code_v_au separates
 * label, code word, name and expression; zeile_to_var_fehler then judges an assignment or
 * comparison that no longer carries a label. Both report through status texts and clear their
 * outputs first. The search functions read the depth, mark and code word that the line tables of
 * blattkontext hold, so these must be filled beforehand.
 */
#include "evaluation/zeilen/anweisung.h"

#include <algorithm>

#include "evaluation/zeilen/blattkontext.h"
#include "evaluation/zeilen/zeilentext.h"
#include "quantities/rechenkontext.h"
#include "quantities/variablen.h"

namespace kalvera {

namespace {

// kommentaranfang counts from 1 and gives 0 for no comment; a comment at position 1 leaves an
// empty string.
std::string ohnekommentar(const std::string& z) {
    const int k = kommentaranfang(z);
    return k > 0 ? z.substr(0, static_cast<std::size_t>(k) - 1) : z;
}

}  // namespace

void fehler(blattkontext& k, int nr, const std::string& text) {
    k.zaa_ftext = text;
    k.fehlernr = nr;
    k.fortsetz = 6;
}

void m_code_v_au(const rechenkontext& k, const std::string& z, std::string& marke, std::string& codestring,
                 std::string& loc_var, std::string& a1_2, std::string& ftext) {
    const std::string zeile = rtrim(ohnekommentar(ltrim(z)));
    const auto doppel = zeile.find(':');
    const auto zuw = zeile.find(":=");
    std::string anweisung;
    // A first colon that does not belong to the first ":=" ends a label. In "m1: x:=5" the colon
    // is at 2 and ":=" at 5, so the label is "m1"; in "x:=5" both are at 1 and there is none.
    if (doppel != std::string::npos && doppel != zuw) {
        marke = zeile.substr(0, doppel);
        anweisung = zeile.substr(doppel + 1);
    } else {
        marke.clear();
        anweisung = trim(zeile);
    }
    ftext = "000";
    codestring.clear();
    loc_var.clear();
    a1_2.clear();

    const auto z2 = anweisung.find(":=");
    // A ":=" at the very start is no assignment here; the text goes on whole in a1_2, where
    // zeile_to_var_fehler can reject it.
    if (z2 != std::string::npos && z2 >= 1) {
        loc_var = ltrim_tab(rtrim(anweisung.substr(0, z2)));
        // At most 255 characters after ":=" are taken.
        a1_2 = trim(anweisung.substr(z2 + 2, 255));
        if (loc_var.find(' ') != std::string::npos) ftext = k.meldung("613m_v_au", loc_var);
        return;
    }
    // Lower case makes "IF" and "if" the same code word, and codestring receives the lower-case
    // form.
    const std::string wort = klein(wort_aus_string(anweisung, 1));
    for (const char* w : {"if", "while", "until", "else", "endif", "endwhile", "repeat"}) {
        if (wort != w) continue;
        codestring = wort;
        const std::string a = ltrim(anweisung);
        a1_2 = ltrim(a.substr(std::min(a.size(), wort.size())));
        // "if", "while" and "until" need a condition, the others must stand alone: a bare "while"
        // gives 611, "else x" gives 612. The code word is returned in both cases.
        const bool braucht = wort == "if" || wort == "while" || wort == "until";
        if (braucht && a1_2.empty()) ftext = k.meldung("611m_v_au", wort);
        if (!braucht && !a1_2.empty()) ftext = k.meldung("612m_v_au", wort);
        return;
    }
    a1_2 = trim(anweisung);
}

void zeile_to_var_fehler(const rechenkontext& k, const std::string& zeile, std::string& loc_var,
                         std::string& zuwart, bool& fixdim, bool& zuwok, std::string& vglop,
                         std::string& anwfehler) {
    loc_var.clear();
    zuwart.clear();
    vglop.clear();
    fixdim = false;
    zuwok = true;
    anwfehler = "000 Anweisungsanalyse...";
    const std::string l = ltrim(zeile);
    if (l.empty() || l[0] == '\t' || l[0] == '\xFE') {
        // zeile_rechnen recognises the code -1 and returns an empty result instead of an error.
        anwfehler = "-01 leere Zeile";
        return;
    }
    std::string rest = zeile;
    const auto zuw = zeile.find(":=");
    if (zuw == 0) {
        zuwok = false;
        anwfehler = k.meldung("177zeile_");
        rest = zeile.substr(2);
    } else if (zuw != std::string::npos) {
        loc_var = trim(zeile.substr(0, zuw));
        rest = zeile.substr(zuw + 2);
        if (varbezok(loc_var)) {
            const auto a = loc_var.find('[');
            // The "]" is sought from the "[" onwards, so "x[m]" fixes the unit while "x[m" does
            // not.
            fixdim = a != std::string::npos && loc_var.find(']', a) != std::string::npos;
            zuwart = fixdim ? "var[dim]:=" : "var:=";
        } else {
            zuwok = false;
            anwfehler = k.meldung("178zeile_", loc_var);
        }
    }
    std::string a1, a2, komm;
    // Runs even after a bad name, so a comparison lacking one side replaces the earlier message;
    // zuwok stays false and still marks the failed assignment.
    ausdruckteilen(rest, a1, vglop, a2, komm);
    if (!vglop.empty() && (trim(a1).empty() || trim(a2).empty())) anwfehler = k.meldung("179zeile_");
}

int code_in_codestr(const blattkontext& k, const std::string& xcode, const std::string& ycode, int endindex) {
    int n = 0;
    for (int i = 1; i <= std::min(endindex, zeilenfeld<std::string>::groesse); ++i) {
        const std::string& c = k.codestr(i);
        if (c.empty()) continue;
        if (c == xcode) ++n;
        if (c == ycode) --n;
    }
    return n;
}

int downto_mex_znr(const blattkontext& k, const std::string& marke, const std::string& code, int tiefe,
                   int start) {
    if (tiefe == 0) return 0;
    for (int i = std::min(start - 1, zeilenfeld<int>::groesse); i >= 1; --i)
        if (k.st(i) == tiefe && k.me(i) == marke && k.codestr(i) == code) return i;
    return 0;
}

// Line `ende` is included, `start` is not. Both bounds are cut to 1 to 1000, and a range that is
// empty after that gives 0.
int upto_mex_znr(const blattkontext& k, const std::string& marke, const std::string& code, int tiefe,
                 int start, int ende) {
    for (int i = std::max(start + 1, 1); i <= std::min(ende, zeilenfeld<int>::groesse); ++i)
        if (k.st(i) == tiefe && k.me(i) == marke && k.codestr(i) == code) return i;
    return 0;
}

}  // namespace kalvera
