#pragma once
// What the main program takes from its command line:
//   kalvera [--programmordner DIR] [startdatei [sprachschalter [p3 [p4]]]]

#include <QString>
#include <QStringList>
#include <optional>

namespace kalvera {

struct kommandozeile {
    std::optional<QString> programmordner;  // --programmordner DIR
    std::optional<QString> apldatei;        // the start file
    std::optional<QString> p2;              // the language switch
    std::optional<QString> p3, p4;          // accepted, not evaluated
    int parameterzahl = 0;                  // positional parameters given
};

// Reads the arguments after the program name.
kommandozeile kommandozeileLesen(const QStringList& argumente);

// The display language a language switch chooses: the first of "L:D", "L:E", "L:F", "L:I", "L:S" found in
// the upper-cased switch gives "deu", "eng", "fra", "ita" or "spa"; none keeps "deu".
QString spracheAusSchalter(const QString& schalter);

}  // namespace kalvera
