#include "editor/rechenblatt.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/blattzeichen.h"
#include "platform/text/rtf.h"

namespace kalvera {

namespace {

void schrifteinstellen(QTextDocument& d) {
    QFont f(rechenblatt::schriftfamilie());
    f.setPointSize(12);
    d.setDefaultFont(f);
}

// Red is in the lowest byte, then green, then blue: 255 is pure red and 65280 pure green.
// selColor() packs the same way.
QColor farbe_aus(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

rechenblatt::rechenblatt(blattkontext& k) : k_(k) { schrifteinstellen(box_.document()); }

// The default font is set on the shared document itself, so it changes for everything that shows
// that document.
rechenblatt::rechenblatt(blattkontext& k, QTextDocument& shared) : k_(k), box_(shared) {
    schrifteinstellen(shared);
}

QString rechenblatt::schriftfamilie() { return QStringLiteral("DejaVu Sans"); }
QString rechenblatt::rechnerschrift() { return QStringLiteral("PALVEND BT"); }

void rechenblatt::setText(const std::string& codes) {
    QTextDocument& d = document();
    d.clear();
    QTextCursor c(&d);
    c.beginEditBlock();
    QTextCharFormat basis;
    QString lauf;
    int laufcode = 0;
    // Writes the collected run in one format. It must be called before a paragraph break and
    // before laufcode changes, or characters would land in the wrong place or carry the wrong
    // code.
    auto schreiben = [&]() {
        if (lauf.isEmpty()) return;
        QTextCharFormat f = basis;
        if (laufcode > 0) f.setProperty(blattzeichen::codeProperty, laufcode);
        c.insertText(lauf, f);
        lauf.clear();
    };
    for (std::size_t j = 0; j < codes.size(); ++j) {
        const auto z = static_cast<unsigned char>(codes[j]);
        // Only the pair CR LF starts a paragraph; a lone CR or LF goes on below and is stored as a
        // character.
        if (z == '\r' && j + 1 < codes.size() && codes[j + 1] == '\n') {
            schreiben();
            c.insertBlock();
            ++j;
            continue;
        }
        const int eigen = blattzeichen::eigencode(z);
        if (eigen != laufcode) {
            schreiben();
            laufcode = eigen;
        }
        lauf += blattzeichen::anzeige(z);
    }
    schreiben();
    c.endEditBlock();
    box_.setSelection(0, 0);
}

// von and bis are document positions, with bis not included.
std::string rechenblatt::dokumenttext(int von, int bis) const {
    std::string r;
    const QTextDocument& d = document();
    for (QTextBlock b = d.findBlock(von); b.isValid() && b.position() <= bis; b = b.next()) {
        // The break in front of a block sits one position before it, so it belongs to the stretch
        // when von < position <= bis.
        if (b.position() > von && b.position() <= bis) r += "\r\n";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // The part of the fragment inside the stretch; fragments outside it give a >= e.
            const int a = std::max(von, fr.position());
            const int e = std::min(bis, fr.position() + fr.length());
            if (a >= e) continue;
            const QString t = fr.text();
            const int eigen = fr.charFormat().intProperty(blattzeichen::codeProperty);
            for (int p = a; p < e; ++p)
                r += static_cast<char>(blattzeichen::code(t[p - fr.position()], eigen));
        }
    }
    return r;
}

// characterCount() includes the closing paragraph separator, which is not part of the text.
std::string rechenblatt::text() const { return dokumenttext(0, document().characterCount() - 1); }

std::string rechenblatt::textAb(int offset, int anzahl) const {
    if (anzahl <= 0) return {};
    offset = std::clamp(offset, 0, length());
    const int ende = std::clamp(offset + anzahl, offset, length());
    std::string t = dokumenttext(box_.toDocument(offset), box_.toDocument(ende));
    // A break reads back as two characters, so a stretch that ends between CR and LF can come out
    // too long and is cut to the length asked for.
    if (static_cast<int>(t.size()) > ende - offset) t.resize(static_cast<std::size_t>(ende - offset));
    return t;
}

char rechenblatt::zeichenAn(int offset) const {
    if (offset < 0 || offset >= length()) return '\0';
    const std::string t = textAb(offset, 1);
    return t.empty() ? '\0' : t[0];
}

std::string rechenblatt::selectedText() const { return textAb(selStart(), selLength()); }

QByteArray rechenblatt::selectedRtf() const {
    text::ByteFont f;
    f.family = rechnerschrift();
    // The format is needed here too, since the character alone does not tell codes with the same
    // display apart.
    f.code = [](QChar c, const QTextCharFormat& fmt) -> int { return blattzeichen::code(c, fmt); };
    return box_.selectedRtf(f);
}

int rechenblatt::selColor() const {
    const text::CharStyle s = box_.selectionStyle();
    // -1 stands for a selection without a valid colour to report.
    if (!s.color || !s.color->isValid()) return -1;
    return s.color->red() + 256 * s.color->green() + 65536 * s.color->blue();
}

void rechenblatt::setSelColor(int farbe) {
    text::CharStyle s;
    s.color = farbe_aus(farbe);
    box_.setSelectionStyle(s);
}

// Leaves the coloured stretch selected; a caller that needs the old selection must save it first.
void rechenblatt::faerben(int offset, int anzahl, int farbe) {
    if (anzahl <= 0) return;
    box_.setSelection(offset, anzahl);
    setSelColor(farbe);
}

}  // namespace kalvera
