#pragma once
// The calculation engine's state and the user's engine settings, kept in one object so that every
// evaluation (and every test) works on a state of its own.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "quantities/gdp_liste.h"

namespace kalvera {

struct element;
class einheitenkatalog;
struct variablenkopie;

struct rechenkontext {
    // User settings of the engine (copied from the user object at log-on).
    int genau = 4;         // decimals of the engine, 0 to 14
    bool runden = false;   // round instead of cut when number texts are shortened
    double dezgru = 0.01;  // smallest magnitude written without a power of ten
    double dezgro = 1e7;   // largest magnitude written without a power of ten
    double dezgruqua = 1e-4;
    double dezgroqua = 1e14;
    std::string aplsprache = "deu";                 // display language: some message keys depend on it
    std::string w;                                  // currency symbol of the installation
    bool pv_deu2 = false;                           // second language German
    bool pv_eng2 = false;                           // second language English
    std::string wikihost_deu = "de.wikipedia.org";  // hosts of the online encyclopedia (settings)
    std::string wikihost_eng = "en.wikipedia.org";

    std::string nutzer;     // the user's mark: the owner of the rows of the variables and constants
    bool runmodus = false;  // the user runs a sheet: new user constants are logged as results
    // The rows of the user's variables and constants read so far (see
    // quantities/katalog/variablenspeicher.h).
    std::shared_ptr<variablenkopie> speicherkopie;

    // Evaluation state.
    bool fidmodus = false;  // true while a function-table, integral, derivative or graph operator runs
    bool indexmodus = false;
    int resultatnr = 0;
    int evzahl = 0;                         // entries written to the result log in this run
    std::array<std::string, 100> iresfeld;  // value texts of the roots the evaluation found

    // Root branches of the fractional powers met in the current evaluation (indexes 1 to 10).
    int pvresindex = 0;
    std::array<std::int64_t, 10> pvresults{};    // root degree per index
    std::array<std::int64_t, 10> pvresultsci{};  // branch to take per index, 0 counts as 1
    std::array<std::array<double, 10>, 10> pvresultsbasis{};

    // Message texts: key and up to three inserts in, status text ("<code>: <text>") out.
    std::function<std::string(const std::string& key, const std::string& p1, const std::string& p2,
                              const std::string& p3)>
        fehlertext = standardfehlertext;
    // The result log of the user (name, value text, label), where it exists.
    std::function<void(const std::string& name, const std::string& wert, const std::string& bez)>
        pv_res_insert;
    // Notices that do not stop the caller (the timed message window).
    std::function<void(const std::string& text, double sekunden)> hinweis = [](const std::string&, double) {};

    // The unit catalogue loaded from the unit tables; while it is set, unit texts are parsed and applied
    // with it (see quantities/einheiten.h) and the stand-in hooks below are not asked.
    std::shared_ptr<const einheitenkatalog> einheiten;
    gdp_liste gdp;  // factors of the unit text checked last

    // Stand-in unit services for a context without a catalogue.
    // Applies a unit text to an element (its scale and dimensions); unset: every unit has scale 1.
    std::function<void(const std::string& einheit, element& e)> dim_to_element;
    // Display decimals of a unit; unset: `genau`.
    std::function<int(const std::string& einheit)> qd_qdgenau;
    // A unit text with its negative exponents written as divisions; unset: the text as it is.
    std::function<std::string(const std::string& einheit)> pvdimplus;

    std::string meldung(const std::string& key, const std::string& p1 = {}, const std::string& p2 = {},
                        const std::string& p3 = {}) const {
        return fehlertext(key, p1, p2, p3);
    }
    static std::string standardfehlertext(const std::string& key, const std::string&, const std::string&,
                                          const std::string&) {
        return key.substr(0, 3) + ": " + key;
    }
};

}  // namespace kalvera
