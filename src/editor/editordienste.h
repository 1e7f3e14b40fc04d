#pragma once
// Small services of the sheet editor.

#include <functional>
#include <string>
#include <utility>

#include "platform/result.h"

namespace kalvera {

struct blattkontext;

// The product rounded to a whole number, halves away from zero.
long long SK(double wert, double faktor);
// Rings the bell five times; true.
bool signal();
// The double factorial n!! as a double (1 for 0 and -1, not a number below -1).
double semifact(int n);
// Shows the type and the value of semifact(n) as notices.
void fakultaet(const blattkontext& k, int n);

// Width and height of a picture file; 0, 0 while the graph readers are not there.
using grafikhw_fn = std::function<std::pair<int, int>(const std::string& bild)>;
// Writes the small page that shows keyword, description and picture. The file name is used as given; the
// texts (calculator codes) are written as HTML with "&", "<", ">" and quotes escaped.
Status htm_erzeugen(const std::string& htmldatei, const std::string& bild, const std::string& stichwort,
                    const std::string& beschreibung, const grafikhw_fn& grafikhw = {});
// The page itself.
std::string htm_seite(const std::string& bild, const std::string& stichwort, const std::string& beschreibung,
                      const grafikhw_fn& grafikhw = {});

}  // namespace kalvera
