#pragma once
// Lines of a calculation sheet: their positions, the part before the comment, the readers of a line as
// plain and rich text, and tests on the cursor position. The readers put the sheet's selection back.

#include <QByteArray>
#include <optional>
#include <string>

namespace kalvera {

class rechenblatt;

// The end marker: the start of line 9999 is the length of the text.
inline constexpr int zeile9999 = 9999;

int ss_line(const rechenblatt& b, int n);
int ss_line9999(const rechenblatt& b);
int sl_line(const rechenblatt& b, int n);
int sl_linex(const rechenblatt& b, int n);
int sl_line_komm(rechenblatt& b, int n);
int ss_line_komm(rechenblatt& b, int n);
int ss_next(rechenblatt& b, int start);
int ss_next_komm(rechenblatt& b, int start);

std::string getline(rechenblatt& b, int n, bool ohnekommentar = false);
std::string getanw(rechenblatt& b, int n);
QByteArray getlinertf(rechenblatt& b, int n);
QByteArray getkommrtf(rechenblatt& b, int n);

char char_vor_ss(rechenblatt& b, int ss, int ssline);
int zeilenzahl(const rechenblatt& b);
// znr empty: the line of the selection start.
bool istimgdp(rechenblatt& b, int ss, std::optional<int> znr);
bool istdimende(rechenblatt& b, int ss, std::optional<int> znr);

}  // namespace kalvera
