#pragma once
// The state that the sheet-line procedures share while a sheet is read, coloured and run: the current
// line, the line cache and code structure of the sheet, and the error state of a running evaluation.
// A test (or a new sheet run) makes a fresh object.

#include <array>
#include <string>

#include "quantities/rechenkontext.h"

namespace kalvera {

// A table indexed by line number 1 to 1000. A line beyond it reads as the empty value and is not written.
template <class T>
class zeilenfeld {
  public:
    static constexpr int groesse = 1000;
    const T& operator()(int zeile) const { return gueltig(zeile) ? werte_[zeile - 1] : leer_; }
    bool setzen(int zeile, T wert) {
        if (!gueltig(zeile)) return false;
        werte_[zeile - 1] = std::move(wert);
        return true;
    }
    void leeren() { werte_.fill(T{}); }
    static bool gueltig(int zeile) { return zeile >= 1 && zeile <= groesse; }

  private:
    std::array<T, groesse> werte_{};
    T leer_{};
};

struct blattkontext {
    rechenkontext rk;  // the engine's settings, message texts and notices

    int zeilennr = 0;                 // line in work, set by the line readers
    zeilenfeld<std::string> pzeile;   // cached text of each line
    zeilenfeld<std::string> codestr;  // code word of each line
    zeilenfeld<int> st;               // nesting depth of each line
    zeilenfeld<std::string> me;       // mark of each line
    bool parray = false;              // the cache holds the current sheet

    std::string zaa_ftext;  // status text of the running evaluation
    int fehlernr = 0;       // number of its last error
    int fortsetz = 0;       // state of the evaluator's loop; 6 ends it

    // A notice that does not stop the caller: the message of the key, shown for two seconds.
    void hinweis(const std::string& key, const std::string& p1 = {}) const {
        rk.hinweis(rk.meldung(key, p1), 2);
    }
};

// Sets the error state of the running evaluation; the evaluator stops after its current step.
void fehler(blattkontext& k, int nr, const std::string& text);

}  // namespace kalvera
