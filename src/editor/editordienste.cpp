/*
 * Independent helpers of the editor: rounding of sizes, the bell, the double factorial with its
 * notice, and a small HTML page. For the page, htm_seite() builds the whole text in memory and
 * htm_erzeugen() writes it to the file. Texts from the caller pass through html() before they
 * enter the markup.
 */
#include "editor/editordienste.h"

#include <QApplication>
#include <QString>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "evaluation/zeilen/blattkontext.h"
#include "evaluation/zeilen/zeilentext.h"
#include "platform/text/rounding.h"
#include "platform/text/zeichensatz.h"

namespace kalvera {

long long SK(double wert, double faktor) {
    const double r = text::roundHalfAway(wert * faktor, 0);
    // The negated comparison also catches NaN. The limit lies just below the largest long long, so
    // the cast is defined; 2.5 gives 3 and -2.5 gives -3.
    if (!(std::abs(r) < 9.2e18)) return 0;  // beyond a whole number: no size the editor works with
    return static_cast<long long>(r);
}

bool signal() {
    for (int i = 0; i < 5; ++i) QApplication::beep();
    return true;
}

double semifact(int n) {
    if (n < -1) return std::numeric_limits<double>::quiet_NaN();
    double r = 1;
    // For 7 the product is 7 * 5 * 3 = 105. For 1, 0 and -1 the loop does not run and 1 remains.
    // Once the product is infinite the loop stops.
    for (int k = n; k > 1 && std::isfinite(r); k -= 2) r *= k;
    return r;
}

void fakultaet(const blattkontext& k, int n) {
    const double r = semifact(n);
    k.rk.hinweis("Ergebnis vom Type >>>N", 2);
    char feld[64];
    std::snprintf(feld, sizeof feld, "%20.10f", r);
    k.rk.hinweis(feld, 2);
}

namespace {

// A sheet text as HTML: markup characters escaped, the calculator's own signs as character references.
std::string html(const std::string& t) {
    static const zeichensatz zs;
    std::string r;
    for (char ch : t) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&':
                r += "&amp;";
                break;
            case '<':
                r += "&lt;";
                break;
            case '>':
                r += "&gt;";
                break;
            case '"':
                r += "&quot;";
                break;
            case '\'':
                r += "&#39;";
                break;
            default:
                // Codes from 128 on become the named reference from the table, or "?" where it has
                // none; lower codes pass unchanged.
                if (c >= 128)
                    r += zs.u[c].isEmpty() ? std::string("?") : "&" + zs.u[c].toStdString() + ";";
                else
                    r += ch;
        }
    }
    return r;
}

// Keeps the part behind the last backslash, or behind the last slash if there is no backslash, cut
// to 64 characters before klein().
std::string bildname(const std::string& bild) {
    auto p = bild.rfind('\\');
    if (p == std::string::npos) p = bild.rfind('/');
    return klein(bild.substr(p == std::string::npos ? 0 : p + 1).substr(0, 64));
}

}  // namespace

std::string htm_seite(const std::string& bild, const std::string& stichwort, const std::string& beschreibung,
                      const grafikhw_fn& grafikhw) {
    const std::string nl = "\r\n";
    std::string s = "<html>" + nl + "<head>" + nl + "</head>" + nl + "<body bgcolor=#FFFFFF>" + nl;
    s += "<address><b>" + html(stichwort) + "</b></address>  ";
    s += "<address> </address>  ";
    std::string rest = beschreibung;
    // One address element per line, at most 100.
    for (int n = 0; n < 100; ++n) {
        const auto p = rest.find(nl);
        // The last line, or a rest that begins with a line break, goes out in one piece: "a", a
        // blank line and "b" give one element for "a" and one for all that follows.
        if (p == std::string::npos || p == 0) {
            s += "<address>" + html(rest) + "</address>";
            rest.clear();
            break;
        }
        s += "<address>" + html(rest.substr(0, p)) + "</address>";
        rest = rest.substr(p + 2);
    }
    s += "<address> </address>  ";
    if (!bild.empty()) {
        // Without a size function the picture gets width and height 0.
        const auto [w, h] = grafikhw ? grafikhw(bild) : std::pair<int, int>{0, 0};
        s += "<p><img border=\"0\" src=\"" + html(bildname(bild)) + "\" width=\"" + std::to_string(w) +
             "\" height=\"" + std::to_string(h) + "\"></p> ";
    }
    s += "</body>" + nl + "</html>" + nl;
    return s;
}

Status htm_erzeugen(const std::string& htmldatei, const std::string& bild, const std::string& stichwort,
                    const std::string& beschreibung, const grafikhw_fn& grafikhw) {
    // Binary mode keeps the CR LF pairs as they were built; an existing file is replaced.
    std::ofstream out(htmldatei, std::ios::binary | std::ios::trunc);
    if (!out) return Status::fail(err::Io, "HTML-Datei nicht zu schreiben: " + htmldatei);
    out << htm_seite(bild, stichwort, beschreibung, grafikhw);
    // Closing flushes the buffer, so a write that fails only then is still seen by the check
    // below.
    out.close();
    if (!out) return Status::fail(err::Io, "HTML-Datei nicht geschrieben: " + htmldatei);
    return Status::ok();
}

}  // namespace kalvera
