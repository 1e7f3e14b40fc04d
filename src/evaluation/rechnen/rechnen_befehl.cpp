/*
 * Evaluates sheet lines without a user interface. kalvera_rechnen reads the arguments, opens a
 * program folder with its database and unit catalogue, prepares the result log and then takes the
 * lines through utf8_zu_schrift, zeile_rechnen and schrift_zu_utf8. Set-up failures that return 2
 * do so before any line is evaluated. Both text directions rest on daten::programmzeichen and
 * schrifttext, with lookup tables built on first use.
 */
#include "evaluation/rechnen/rechnen_befehl.h"

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>

#include "daten/einheitentabellen.h"
#include "daten/seeddateien.h"
#include "evaluation/rechentabellen.h"
#include "evaluation/rechnen/ergebnisprotokoll.h"
#include "evaluation/rechnen/zeilenlauf.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "platform/os/paths.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/text/utf8.h"
#include "quantities/einheiten.h"
#include "quantities/katalog/einheitenladen.h"
#include "quantities/katalog/programmtext.h"

namespace kalvera {
namespace {

// The code point each calculator-font code is shown by, found through the font's own character table.
const std::array<char32_t, 256>& anzeigepunkte() {
    // Built once by inverting the forward mapping. Each code starts as its own code point, so a
    // code that no character from 0x80 to 0x24FF maps to is shown as itself. Where several
    // characters share a code, the highest code point wins, because later passes overwrite earlier
    // ones.
    static const std::array<char32_t, 256> tabelle = [] {
        std::array<char32_t, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = static_cast<char32_t>(c);
        for (char32_t cp = 0x80; cp < 0x2500; ++cp) {
            std::string u;
            text::append(u, cp);
            const auto p = daten::programmzeichen(u);
            if (!p) continue;
            const auto s = schrifttext(*p);
            if (s && s->size() == 1) t[static_cast<unsigned char>((*s)[0])] = cp;
        }
        return t;
    }();
    return tabelle;
}

// The calculator-font codes of one character given in UTF-8; none when the font lacks it.
std::optional<std::string> schriftcode(const std::string& zeichen) {
    const auto p = daten::programmzeichen(zeichen);
    return p ? schrifttext(*p) : std::nullopt;
}

// The codes of the ASCII characters, looked up once: most of a line is ASCII.
const std::array<std::optional<std::string>, 128>& ascii_codes() {
    static const std::array<std::optional<std::string>, 128> tabelle = [] {
        std::array<std::optional<std::string>, 128> t;
        for (int c = 0; c < 128; ++c)
            t[static_cast<std::size_t>(c)] = schriftcode(std::string(1, static_cast<char>(c)));
        return t;
    }();
    return tabelle;
}

// The message texts of the seed data in the calculator font: "<code>: <text>" with the inserts for %s.
std::function<std::string(const std::string&, const std::string&, const std::string&, const std::string&)>
meldungstexte() {
    // The returned function outlives this call and can be copied, so the texts are held by a
    // shared pointer.
    auto texte = std::make_shared<std::map<std::string, std::string>>();
    for (const auto& z : seedLesen(seeddatei("pv_me")).zeilen) {
        if (z.size() < 2) continue;
        const auto p = daten::programmzeichen(z[1]);
        const auto t = p ? schrifttext(*p) : std::nullopt;
        if (t) (*texte)[z[0]] = *t;
    }
    return
        [texte](const std::string& key, const std::string& p1, const std::string& p2, const std::string& p3) {
            const auto it = texte->find(key);
            // An unknown key serves as its own text: "177listen" without an entry gives "177:
            // 177listen".
            std::string text = it == texte->end() ? key : it->second;
            // The inserts fill the placeholders from left to right, and those left over are
            // dropped.
            for (const std::string* p : {&p1, &p2, &p3}) {
                const auto stelle = text.find("%s");
                if (stelle == std::string::npos) break;
                text.replace(stelle, 2, *p);
            }
            return key.substr(0, 3) + ": " + text;
        };
}

// The program folder of a run, deleted with its contents by the destructor when frisch is set.
// kalvera_rechnen declares it first, so it is destroyed last, after the locals that work with
// files in it.
struct ordnerwahl {
    std::filesystem::path pfad;
    bool frisch = false;
    ~ordnerwahl() {
        if (!frisch) return;
        std::error_code ec;
        std::filesystem::remove_all(pfad, ec);
    }
};

}  // namespace

bool utf8_zu_schrift(const std::string& utf8, std::string& codes, std::string& fehler) {
    codes.clear();
    std::size_t pos = 0;
    int stelle = 0;
    while (pos < utf8.size()) {
        const std::size_t anfang = pos;
        // Counts characters, not bytes: in "ä€" the second character has position 2, though it
        // starts at the third byte.
        ++stelle;
        const auto b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80 && ascii_codes()[b]) {
            codes += *ascii_codes()[b];
            ++pos;
            continue;
        }
        // decode moves pos past the whole character, which gives the length of the piece to look
        // up. An ASCII character without a code also comes here and ends in the message below.
        text::decode(utf8, pos);
        const std::string zeichen = utf8.substr(anfang, pos - anfang);
        const auto s = schriftcode(zeichen);
        if (!s) {
            fehler = "Das Zeichen \"" + zeichen + "\" an Stelle " + std::to_string(stelle) +
                     " gibt es im Rechnerzeichensatz nicht.";
            return false;
        }
        codes += *s;
    }
    return true;
}

std::string schrift_zu_utf8(const std::string& codes) {
    std::string r;
    // Where char is signed, a code from 0x80 up would without the cast give an index outside the
    // table.
    for (char c : codes) text::append(r, anzeigepunkte()[static_cast<unsigned char>(c)]);
    return r;
}

int kalvera_rechnen(const std::vector<std::string>& argumente, std::istream& ein, std::ostream& aus,
                    std::ostream& fehler) {
    ordnerwahl ordner;
    std::string nutzer = "rech";
    std::vector<std::string> zeilen;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        // An option takes the next argument as its value whatever it looks like, and a repeated
        // option overrides the earlier one. Standing last, it has no value and ends the command.
        // Everything else counts as a sheet line, even a misspelled option.
        if ((a == "--ordner" || a == "--nutzer") && i + 1 < argumente.size()) {
            if (a == "--ordner")
                ordner.pfad = argumente[++i];
            else
                nutzer = argumente[++i];
        } else if (a == "--ordner" || a == "--nutzer") {
            fehler << "Zu " << a << " fehlt der Wert.\n";
            return 2;
        } else {
            zeilen.push_back(a);
        }
    }
    // The mark names the user's folder of the run's result log.
    if (nutzer.empty() || nutzer.size() > 5 || !os::checkName(nutzer)) {
        fehler << "Ein Nutzerzeichen hat 1 bis 5 Zeichen und taugt als Ordnername.\n";
        return 2;
    }
    // The input is read only when the arguments hold no line. Dropping the carriage return makes
    // CRLF input give the same lines as LF input.
    if (zeilen.empty()) {
        std::string z;
        while (std::getline(ein, z)) {
            if (!z.empty() && z.back() == '\r') z.pop_back();
            zeilen.push_back(z);
        }
    }
    if (ordner.pfad.empty()) {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer.
        std::string muster = (std::filesystem::temp_directory_path() / "kalvera-rechnen-XXXXXX").string();
        if (mkdtemp(muster.data()) == nullptr) {
            fehler << "Kein Programmordner anzulegen.\n";
            return 2;
        }
        ordner.pfad = muster;
        // Set only for a folder made here, so one given with --ordner is kept.
        ordner.frisch = true;
    }
    std::error_code ec;
    std::filesystem::create_directories(ordner.pfad / "daten", ec);
    auto db = tables::Database::openProgramFolder(ordner.pfad);
    if (!db) {
        fehler << db.status().message << "\n";
        return 2;
    }
    if (auto r = einheitentabellen_einrichten(*db); !r) {
        fehler << r.status().message << "\n";
        return 2;
    }
    auto katalog = einheitenkatalog_laden(*db);
    if (!katalog) {
        fehler << katalog.status().message << "\n";
        return 2;
    }
    // The run's result log, as a sheet run keeps it: the user's file in the program folder's temporary
    // folder, empty at the start; a failure to write it is told on the error output.
    globale g;
    g.datenbank = *db;
    g.fehlerbehandlung = [&fehler](globale&, const fehlerfall& f) {
        fehler << f.programm.toStdString() << ": " << f.meldung.toStdString() << "\n";
        return fehlerentscheidung::weiter;
    };
    g.nutzer = std::make_unique<kalvera::nutzer>();
    g.nutzer->kennzeichen = QString::fromStdString(nutzer);
    const std::filesystem::path eigen = ordner.pfad / "temp" / nutzer;
    std::filesystem::create_directories(eigen, ec);
    g.nutzer->pv_resdn = QString::fromStdString((eigen / ("pv_res_" + nutzer + ".dbf")).string());
    g.nutzer->runmodus = true;
    tables::Workspace protokoll(tables::Settings::unbuffered(), "kalvera-rechnen");
    res_init(g, protokoll);

    // One state serves the whole run, so what a line leaves in it is there for the next. It is
    // declared after g and katalog and is therefore destroyed before them.
    auto k = std::make_unique<rechenstand>();
    k->db = *db;
    k->rk.runmodus = true;
    ergebnisprotokoll_anschliessen(k->rk, g);
    k->rk.nutzer = nutzer;
    k->rk.fehlertext = meldungstexte();
    einheiten_anschliessen(k->rk, katalog->katalog);
    k->rk.hinweis = [&fehler](const std::string& text, double) { fehler << schrift_zu_utf8(text) << "\n"; };

    int ergebnis = 0;
    // A failed line sets the exit code to 1, but the loop goes on. Every outcome ends with a line
    // break, an empty line included, so results can be matched to the input by position.
    for (const auto& zeile : zeilen) {
        std::string codes, grund;
        if (!utf8_zu_schrift(zeile, codes, grund)) {
            aus << "\t" << grund << "\n";
            ergebnis = 1;
            continue;
        }
        const zeilenergebnis r = zeile_rechnen(*k, codes);
        switch (r.typ) {
            case zeilenergebnis::art::wert:
                aus << schrift_zu_utf8(r.wert) << "\t" << schrift_zu_utf8(r.status) << "\n";
                break;
            // A code word is only named, and it does not count as a failure for the exit code.
            case zeilenergebnis::art::codewort:
                aus << "\tCodewort " << schrift_zu_utf8(r.wert) << ": nicht ausgeführt\n";
                break;
            case zeilenergebnis::art::leer:
                aus << "\n";
                break;
            case zeilenergebnis::art::fehler:
                aus << "\t" << schrift_zu_utf8(r.status) << "\n";
                ergebnis = 1;
                break;
        }
    }
    return ergebnis;
}

}  // namespace kalvera
