#pragma once
// The program's 8-bit character set (the calculator font's). Its codes 128 to 255 are carried in the
// program's Unicode texts one to one as the characters U+0080 to U+00FF; `uint` gives the code point a code
// is displayed as and `u` the name of its HTML character reference (the text between "&" and ";").

#include <QChar>
#include <QString>
#include <array>

namespace kalvera {

struct zeichensatz {
    zeichensatz();  // sets both tables

    std::array<int, 256> uint{};
    std::array<QString, 256> u;

    // chr128 ... chr255: the one character of code n.
    static QString chr(int n) { return QString(QChar(char16_t(n))); }
    // The code of a character of the program's texts; -1 for a character outside the 8-bit set.
    static int code(QChar c) { return c.unicode() <= 255 ? int(c.unicode()) : -1; }
};

// The system star: a message carrying it at its end is marked for users with a long code length.
inline constexpr int systemstern = 248;

}  // namespace kalvera
