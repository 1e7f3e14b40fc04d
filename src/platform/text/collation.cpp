/*
 * Compares texts character by character in a folded form that ignores case and accents. Folder
 * produces that form one character at a time, so comparing and prefix testing need no folded
 * copies, while foldGeneral collects the same sequence into a string. A result of 0 therefore
 * means equal under folding, not equal bytes.
 */
#include "platform/text/collation.h"

#include "platform/text/utf8.h"

namespace kalvera::text {

namespace {

// Reads a text as the sequence of folded characters that GENERAL compares.
struct Folder {
    std::string_view s;
    std::size_t pos = 0;
    // Second letter of a character that folds to two, handed out by the following call of next; 0
    // when there is none.
    char32_t pending = 0;

    bool next(char32_t& out) {
        // Comes before the end test, or a text ending in ß would lose its second s.
        if (pending) {
            out = pending;
            pending = 0;
            return true;
        }
        if (pos >= s.size()) return false;
        unsigned char b = static_cast<unsigned char>(s[pos]);
        if (b < 0x80) {  // the common case without decoding
            ++pos;
            out = (b >= 'A' && b <= 'Z') ? b + 32 : b;
            return true;
        }
        // Nothing else moves pos past a non-ASCII character, so decode has to advance it.
        char32_t c = decode(s, pos);
        out = fold(c);
        return true;
    }

    char32_t fold(char32_t c) {
        // 0xD7 is the multiplication sign, which has no lower case. Ä (0xC4) becomes ä (0xE4) and
        // then a below; Æ becomes æ and then a, e.
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 32;  // Latin-1 upper case
        switch (c) {
            case 0xE0:
            case 0xE1:
            case 0xE2:
            case 0xE3:
            case 0xE4:
            case 0xE5:
                return 'a';
            case 0xE6:
                pending = 'e';
                return 'a';
            case 0xE7:
                return 'c';
            case 0xE8:
            case 0xE9:
            case 0xEA:
            case 0xEB:
                return 'e';
            case 0xEC:
            case 0xED:
            case 0xEE:
            case 0xEF:
                return 'i';
            case 0xF0:
                return 'd';
            case 0xF1:
                return 'n';
            case 0xF2:
            case 0xF3:
            case 0xF4:
            case 0xF5:
            case 0xF6:
            case 0xF8:
                return 'o';
            case 0xF9:
            case 0xFA:
            case 0xFB:
            case 0xFC:
                return 'u';
            case 0xFD:
            case 0xFF:
                return 'y';
            case 0xDF:
                pending = 's';
                return 's';
            default:
                // Characters outside the table compare by code point, and beyond Latin-1 their
                // case still counts.
                return c;
        }
    }
};

}  // namespace

int compareGeneral(std::string_view a, std::string_view b) {
    Folder fa{a}, fb{b};
    char32_t ca = 0, cb = 0;
    for (;;) {
        bool ha = fa.next(ca), hb = fb.next(cb);
        if (!ha && !hb) return 0;
        if (!ha) ca = ' ';  // the shorter text counts as padded with blanks
        if (!hb) cb = ' ';
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ha || !hb) {
            // One side ended and the other had a blank: the rest decides against blanks.
            Folder& rest = ha ? fa : fb;
            // Example: "ab" against "ab  c" skips the blanks and meets c, which is above a blank,
            // so the shorter text is less and the answer is -1. With ha true the longer text is a,
            // and the sign turns round.
            char32_t c;
            while (rest.next(c))
                if (c != ' ') return ((c < ' ') == ha) ? -1 : 1;
            return 0;
        }
    }
}

bool startsWithGeneral(std::string_view text, std::string_view prefix) {
    Folder ft{text}, fp{prefix};
    char32_t ct = 0, cp = 0;
    while (fp.next(cp)) {
        // A text that ends early goes on as blanks, so "ab" begins with "ab ". A prefix may also
        // end inside a folded pair: "Maß" begins with "mas".
        if (!ft.next(ct)) ct = ' ';
        if (ct != cp) return false;
    }
    return true;
}

std::string foldGeneral(std::string_view s) {
    Folder f{s};
    std::string out;
    char32_t c;
    while (f.next(c)) append(out, c);
    return out;
}

}  // namespace kalvera::text
