/*
 * Translates calculator codes to document characters and back through one set of tables, built on
 * first use. anzeige() and eigencode() give what the document must hold for a code; code() reads
 * both back.
 */
#include "editor/blattzeichen.h"

#include <QHash>
#include <QTextCharFormat>
#include <array>

#include "platform/text/zeichensatz.h"

namespace kalvera::blattzeichen {

namespace {

struct tabellen {
    std::array<char16_t, 256> anzeige{};
    std::array<int, 256> eigen{};
    QHash<char16_t, unsigned char> rueck;

    tabellen() {
        const zeichensatz zs;
        for (int c = 0; c < 256; ++c) {
            int punkt = zs.uint[c];
            const bool ohne = c >= 128 && punkt == '?';
            // Code 13 becomes U+F70D. The limit of 128 keeps the real question mark out of this.
            if (c == 0 || c == '\r' || c == '\n' || ohne) punkt = privatanfang + c;
            anzeige[c] = static_cast<char16_t>(punkt);
        }
        // The lowest code of a display character is the one it names by itself.
        for (int c = 0; c < 256; ++c) {
            // If codes 60 and 200 looked alike, the character would name 60 and eigen[200] would
            // be 200.
            if (!rueck.contains(anzeige[c]))
                rueck.insert(anzeige[c], static_cast<unsigned char>(c));
            else
                eigen[c] = c;
        }
    }
};

const tabellen& t() {
    static const tabellen tab;
    return tab;
}

}  // namespace

QChar anzeige(unsigned char code) { return QChar(t().anzeige[code]); }

int eigencode(unsigned char code) { return t().eigen[code]; }

unsigned char code(QChar c, int eigen) {
    // The carried code counts only if it fits the character, so a format that spread to other text
    // does no harm.
    if (eigen > 0 && eigen < 256 && t().anzeige[eigen] == c.unicode())
        return static_cast<unsigned char>(eigen);
    const auto it = t().rueck.constFind(c.unicode());
    if (it != t().rueck.constEnd()) return it.value();
    if (c == QChar::LineSeparator) return '\n';
    return '?';
}

unsigned char code(QChar c, const QTextCharFormat& f) { return code(c, f.intProperty(codeProperty)); }

}  // namespace kalvera::blattzeichen
