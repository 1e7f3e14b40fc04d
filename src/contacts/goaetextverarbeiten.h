#pragma once
// The converter goaetextverarbeiten, run by hand over an imported GOÄ text: a table with one line of the
// fee schedule's text per row (see daten::goaetext). For each key in turn the text holds a key line (the
// key in t1, shorter than five characters, t2 empty), text lines (t1 of five or more characters: the first
// is the short text, the rest the long text) and a price line (t1 the points, t2 the amount at multiplier
// 1, t3 the amount at the key's multiplier). The price lines receive the catalogue columns; the further
// text lines and the empty lines are marked deleted, to be packed afterwards.

#include <QString>
#include <filesystem>
#include <functional>

#include "platform/result.h"

namespace kalvera {

struct globale;

namespace tables {
class Cursor;
}

// A number of the imported text: decimal comma with thousands points ("1.234,56"), or a plain decimal
// point ("4.66"); blanks around it are ignored. Not a number: 0.
double goaetextzahl(const QString& text);

struct goaetextzahlen {
    int preiszeilen = 0;  // rows that received catalogue values
    int geloescht = 0;    // rows marked deleted by this run
};

// Converts the table in `datei` (opened exclusively), shows the message that the deleted rows must still be
// packed and then the data sheet of the table (when one is given). A zero amount at multiplier 1 gives the
// multiplier 0. A file that cannot be opened is answered, nothing is changed.
Result<goaetextzahlen> goaetextverarbeiten(globale& g, const std::filesystem::path& datei,
                                           const std::function<void(tables::Cursor&)>& datenblatt = {});

}  // namespace kalvera
