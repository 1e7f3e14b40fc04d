/*
 * Reads euro reference rates from an XML document, writes them as scales into the currency rows of
 * the table qd, and formats a currency's name and rate for display. The update runs from fetch to
 * file to parsed document to table: qdw_update calls the fetch function for a web address, hands
 * the file's text to kursdatei_lesen and looks up each accepted code through one cursor, with a
 * single commit after the loop. The document gives units per euro while qd holds the inverse,
 * euros per unit as glzahl * 10^glexpz, and Waehrungsstring inverts that again. The display
 * functions read the context's unit catalogue, not the table.
 */
#include "quantities/katalog/waehrungen.h"

#include <curl/curl.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/rechenkontext.h"

namespace kalvera {
namespace {

std::string getrimmt(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    // Without this exit a string of blanks would pass npos to substr, which throws
    // std::out_of_range.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string mitDezimalen(double x, int d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", d, x);
    return buf;
}

// Rounds to 14 places after the decimal point, not to 14 significant digits, so that two scales
// computed along different ways can be compared with ==.
double runden14(double x) { return std::round(x * 1e14) / 1e14; }

// The attributes of one tag: name = "value" or 'value', blanks allowed around "=".
std::vector<std::pair<std::string, std::string>> attribute(const std::string& tag) {
    std::vector<std::pair<std::string, std::string>> a;
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && !std::isalpha(static_cast<unsigned char>(tag[i]))) ++i;
        std::size_t j = i;
        while (j < tag.size() &&
               (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == ':' || tag[j] == '_'))
            ++j;
        const std::string name = tag.substr(i, j - i);
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        // A name without "=" is dropped and the scan goes on behind it. This also ends the loop
        // when only blanks or the "/" of a self-closing tag remain.
        if (j >= tag.size() || tag[j] != '=') {
            i = j;
            continue;
        }
        ++j;
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        // An unquoted or unclosed value ends the scan; the attributes collected before it are
        // still returned.
        if (j >= tag.size() || (tag[j] != '"' && tag[j] != '\'')) break;
        const char q = tag[j];
        const auto ende = tag.find(q, j + 1);
        if (ende == std::string::npos) break;
        a.emplace_back(name, tag.substr(j + 1, ende - j - 1));
        i = ende + 1;
    }
    return a;
}

// Takes exactly YYYY-MM-DD and answers an empty date for anything else. The digit check comes
// before std::stoi, which would throw on text without a number.
text::Date isodatum(const std::string& t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return {};
    const int j = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    return text::Date::valid(j, m, d) ? text::Date{j, m, d} : text::Date{};
}

bool istCode(const std::string& c) {
    if (c.size() != 3) return false;
    for (char x : c)
        if (x < 'A' || x > 'Z') return false;
    return true;
}

// Write callback for libcurl; ziel is the stream set as CURLOPT_WRITEDATA. A return value other
// than the number of bytes handed over would make libcurl abort the transfer.
std::size_t schreiben(char* daten, std::size_t groesse, std::size_t anzahl, void* ziel) {
    static_cast<std::ofstream*>(ziel)->write(daten, static_cast<std::streamsize>(groesse * anzahl));
    return groesse * anzahl;
}

}  // namespace

std::string waehrung_in_sp2(const rechenkontext& k) {
    const qg_zeile* g = k.einheiten ? k.einheiten->qg_gdp("w1") : nullptr;
    if (!g) return {};
    // German wins when both second-language flags are set.
    if (k.pv_deu2) return getrimmt(g->grobez);
    if (k.pv_eng2) return getrimmt(g->grobezeng);
    return {};
}

std::string Waehrungsstring(const rechenkontext& k, const std::string& symbol, const text::Date& waehrdate) {
    const qd_zeile* q = k.einheiten ? k.einheiten->qd_symbol(symbol) : nullptr;
    if (!q) return "[" + symbol + "]";
    std::string text = k.aplsprache == "deu"   ? getrimmt(q->qdimbez)
                       : k.aplsprache == "eng" ? getrimmt(q->qdimbezeng)
                                               : "";
    // A scale of zero means there is no rate to show, and dividing by it would give infinity. With
    // glzahl 0.8 and glexpz 0 the rate is 1 / 0.8, shown as 1.2500.
    if (q->glzahl != 0) {
        const double kurs = 1.0 / (q->glzahl * std::pow(10.0, static_cast<double>(q->glexpz)));
        char datum[16] = "";
        if (!waehrdate.empty())
            std::snprintf(datum, sizeof datum, "%02d.%02d.%04d", waehrdate.day, waehrdate.month,
                          waehrdate.year);
        text += "\r\n1[EUR]=" + mitDezimalen(kurs, 4) + "[" + getrimmt(symbol) + "] (" + datum + "<ECB>)";
    }
    return text;
}

std::string kursadresse(const std::string& host) {
    return "https://" + host + "/stats/eurofxref/eurofxref-daily.xml";
}

// Walks the Cube start tags between the envelope's opening and closing tag, whatever their
// nesting: one carries the day in time, others a currency with its rate. gueltig is set only at
// the end, so a return on a cut-off document leaves it false even if rates were already collected.
// Callers must test it before using kurse.
kursdatei kursdatei_lesen(const std::string& xml) {
    kursdatei d;
    const auto huelle = xml.find("<gesmes:Envelope");
    const auto schluss = xml.find("</gesmes:Envelope>");
    if (huelle == std::string::npos || schluss == std::string::npos || schluss < huelle) return d;
    for (auto p = xml.find("<Cube", huelle); p != std::string::npos && p < schluss;
         p = xml.find("<Cube", p + 5)) {
        const auto ende = xml.find('>', p);
        if (ende == std::string::npos || ende > schluss) return d;
        std::string code, kurs, zeit;
        bool mitWaehrung = false;
        for (const auto& [name, wert] : attribute(xml.substr(p + 5, ende - p - 5))) {
            if (name == "time") zeit = wert;
            if (name == "currency") code = wert, mitWaehrung = true;
            if (name == "rate") kurs = wert;
        }
        // The last time attribute decides: one that is not a date clears an earlier date and so
        // makes the document invalid.
        if (!zeit.empty()) d.datum = isodatum(zeit);
        if (!mitWaehrung) continue;
        char* rest = nullptr;
        const double r = std::strtod(kurs.c_str(), &rest);
        // strtod stops at the first character it cannot use, so *rest rejects a rate such as
        // "1.08x". It also accepts "inf" and "nan", hence isfinite. Zero must not pass because
        // qdw_update divides by the rate. A rejected entry does not invalidate the document.
        if (!istCode(code) || kurs.empty() || *rest != '\0' || !std::isfinite(r) || r <= 0) {
            d.verworfen.push_back(code + "=" + kurs);
            continue;
        }
        d.kurse.emplace_back(code, r);
    }
    d.gueltig = !d.datum.empty();
    return d;
}

Status https_laden(const std::string& adresse, const std::filesystem::path& ziel) {
    if (adresse.rfind("https://", 0) != 0)
        return Status::fail(err::NotPermitted, "Kurse nur über https: " + adresse);
    CURL* c = curl_easy_init();
    if (!c) return Status::fail(err::Io, "curl nicht verfügbar");
    // Opening truncates the target, so it happens only after the address check and the curl handle
    // have succeeded.
    std::ofstream aus(ziel, std::ios::binary | std::ios::trunc);
    curl_easy_setopt(c, CURLOPT_URL, adresse.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are followed, and the prefix check above sees only the first address; this option
    // holds the later ones to https as well.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 5L);
    // Without this option an HTTP error page (status 400 and above) would count as a success and
    // be stored as the rate file.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, schreiben);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &aus);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    // Closing flushes the buffered bytes before the caller renames or reads the file, and some
    // platforms refuse to delete a file that is still open.
    aus.close();
    if (rc != CURLE_OK) {
        std::error_code ec;
        std::filesystem::remove(ziel, ec);
        return Status::fail(err::Io, std::string("Kursabruf: ") + curl_easy_strerror(rc));
    }
    return Status::ok();
}

Result<kursbericht> qdw_update(rechenkontext& k, const std::shared_ptr<tables::Database>& db,
                               const std::string& quelle, const std::filesystem::path& arbeitsordner,
                               const kursabruf& abruf) {
    kursbericht b;
    std::filesystem::path datei = quelle;
    // An http address takes this branch too, so it is handed to the fetch function and not opened
    // as a path; https_laden refuses it, and a file fetched earlier is then read.
    if (quelle.rfind("https://", 0) == 0 || quelle.rfind("http://", 0) == 0) {
        // A file fetched earlier is read again when the new fetch fails.
        datei = arbeitsordner / "ecb.xml";
        // The fetch writes beside ecb.xml and replaces it by rename only on success, because
        // writing directly would destroy the earlier copy. A failed rename also leaves the earlier
        // copy to be read.
        const std::filesystem::path neu = arbeitsordner / "ecb.xml.neu";
        if (abruf(quelle, neu)) {
            std::error_code ec;
            std::filesystem::rename(neu, datei, ec);
        }
    }
    std::ifstream ein(datei, std::ios::binary);
    // A missing or invalid file is reported as a hint and not as a failure: the caller gets a
    // successful result with gespeichert false and an empty datum.
    if (!ein) {
        k.hinweis("001 ecb.xml is missing", 3);
        return b;
    }
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    const kursdatei d = kursdatei_lesen(inhalt.str());
    if (!d.gueltig) {
        k.hinweis("002 ecb.xml: keine Kursdatei", 3);
        return b;
    }
    b.datum = d.datum;
    tables::Workspace ws(tables::Settings::form(), "qdw_update");
    tables::UseOptions o;
    o.order = "qdim";
    auto c = ws.use(db, "qd", o);
    if (!c) return c.status();
    tables::Cursor& t = **c;
    for (const auto& [code, kurs] : d.kurse) {
        auto r = t.seek(tables::Value(code), tables::SeekOptions{tables::SeekMode::Exact, false});
        if (!r) {
            t.revert();
            return r.status();
        }
        bool gefunden = false;
        // Starts at the row found by seek and steps through neighbours whose symbol matches the
        // code apart from case. A row spelled differently, or one with the same symbol that is not
        // a pure currency, is passed over; the first row with another symbol ends the search.
        while (*r && !t.eof() && !gefunden) {
            const bool gleich = t.value("qdim")->trimmed() == code;
            // A pure currency has the exponent pz_w/pn_w = 1/1 and zero numerators in the other
            // dimensions, which keeps compound units from receiving a rate.
            bool waehrung = t.value("pz_w")->asInteger() == 1 && t.value("pn_w")->asInteger() == 1;
            for (const char* f : {"pz_m", "pz_g", "pz_s", "pz_a", "pz_k", "pz_mol", "pz_cd", "pz_rad",
                                  "pz_sr", "pz_x", "pz_y", "pz_z"})
                waehrung = waehrung && t.value(f)->asInteger() == 0;
            if (gleich && waehrung) {
                gefunden = true;
                break;
            }
            if (text::upper(t.value("qdim")->trimmed()) != code) break;
            if (Status s = t.skip(); !s) return s;
        }
        // An unknown code is only reported, no row is added for it, and the remaining rates are
        // still processed.
        if (!gefunden) {
            b.unbekannt.push_back(code);
            k.hinweis("neue <ECB>-Währung: >>>" + code + "<<< erfassen !  ", 2);
            continue;
        }
        // A rate of 1.25 units per euro becomes the scale 0.8.
        const double skala = runden14(1.0 / kurs);
        const double alt = runden14(t.value("glzahl")->asNumber() *
                                    std::pow(10.0, static_cast<double>(t.value("glexpz")->asInteger())));
        // A row is left alone only if both its value and its form agree. With skala 0.8, a row
        // holding 8 and exponent -1 has the same value but is still rewritten as 0.8 and 0.
        if (skala == alt && t.value("glexpz")->asInteger() == 0) continue;
        // Both fields must change together, since an old exponent left beside the new glzahl would
        // shift the scale by powers of ten.
        if (Status s = t.replace({{"glzahl", skala}, {"glexpz", 0}}); !s) {
            t.revert();
            return s;
        }
        ++b.geaendert;
    }
    if (Status s = t.commit(); !s) {
        t.revert();
        return s;
    }
    // Set after the commit, so that true means the changed scales were really stored.
    b.gespeichert = b.geaendert > 0;
    return b;
}

}  // namespace kalvera
