#include "billing/ui/rtfprot.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace kalvera {

void appe_string_rtfprot(QTextEdit& rtfprot, const QString& text, bool fett, bool kursiv, bool unterstrichen,
                         bool zeilenende) {
    QTextCursor c = rtfprot.textCursor();
    const int anfang = c.selectionStart();
    c.insertText(text);
    c.setPosition(anfang);
    c.setPosition(anfang + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontWeight(fett ? QFont::Bold : QFont::Normal);
    f.setFontItalic(kursiv);
    f.setFontUnderline(unterstrichen);
    c.mergeCharFormat(f);
    // The insertion point goes to the end of the text; a line end follows there in plain type.
    c.movePosition(QTextCursor::End);
    if (zeilenende) {
        QTextCharFormat schlicht;
        schlicht.setFontWeight(QFont::Normal);
        schlicht.setFontItalic(false);
        schlicht.setFontUnderline(false);
        c.setCharFormat(schlicht);
        c.insertText(QStringLiteral("\n"));
    }
    rtfprot.setTextCursor(c);
}

}  // namespace kalvera
