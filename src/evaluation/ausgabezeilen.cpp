/*
 * Writes lines into a rich-text box and reads formatted pieces back, always by way of the box's
 * selection: a range is selected, then replaced or read as rich text. The writers leave the
 * insertion point or selection where their last step put it, so the next append can go on from
 * there. SelDeskriptor sets a selection again when it is done, while rtfzeile and rtfbez_zeile
 * leave theirs changed.
 */
#include "evaluation/ausgabezeilen.h"

#include "platform/text/richtextbox.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// An insertion point already standing there keeps the formatting its writer gave it.
void einfuegestelle(text::RichTextBox& box, int pos) {
    // The end is tested with atEnd first, so a run of appends does not touch the selection between
    // two pieces.
    if (pos == box.length() && box.atEnd()) return;
    if (box.selStart() != pos || box.selLength() != 0) box.setSelection(pos, 0);
}

}  // namespace

void putline(text::RichTextBox& box, int n, const QString& text) {
    // The position is fixed before the insertion, because the new text shifts the lines behind it.
    const int pos = n == textende ? box.length() : box.lineStart(n);
    einfuegestelle(box, pos);
    box.replaceSelection(text.contains(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
}

eingefuegt putline_(text::RichTextBox& box, int n, const QString& text, int zeilennr) {
    const int pos = n == textende ? box.length() : box.lineStart(zeilennr);
    einfuegestelle(box, pos);
    box.replaceSelection(text);
    return {pos, static_cast<int>(text.size())};
}

void putend_rtf(text::RichTextBox& box, int /*n*/, const QByteArray& rtf) {
    box.setSelection(box.length(), 0);
    // A malformed piece is left out rather than spliced in half-read; the closing blank still follows.
    if (Status s = box.replaceSelectionRtf(rtf); !s) box.setSelection(box.length(), 0);
    // The old length is the offset of the blank about to be inserted, so the one-character
    // selection below covers exactly that blank and the style does not reach the rich text before
    // it.
    const int blank = box.length();
    box.setSelection(blank, 0);
    box.replaceSelection(QStringLiteral(" "));
    box.setSelection(blank, 1);
    text::CharStyle normal;
    normal.halfPoints = 24;
    normal.offset = 0;
    box.setSelectionStyle(normal);
}

QByteArray rtfzeile(text::RichTextBox& box, int n) {
    box.setSelection(box.lineStart(n), box.lineLength(n));
    return box.selectedRtf();
}

QByteArray rtfbez_zeile(text::RichTextBox& box, int n, const QString& name,
                        const bezeichnerlaenge& l_bezeichner, ui::Dialogs& dialoge) {
    const int start = box.lineStart(n);
    box.setSelection(start, box.lineLength(n));
    const QString zeile = box.selectedText();
    const int zuweisung = zeile.indexOf(QStringLiteral(":="));
    // For "a:=b+c" the sign stands at 1, so the search begins at 3 in "b+c"; a name on the left
    // side is thus not matched. Without ":=" the whole line is searched.
    const int versatz = zuweisung >= 0 ? zuweisung + 2 : 0;
    const QString such = zeile.mid(versatz);
    for (int i = 0; i < such.size();) {
        if (such.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const int l = l_bezeichner ? l_bezeichner(such, i) : 0;
        if (l <= 0) {
            ++i;
            continue;
        }
        // A token directly followed by "(" is a function call and is skipped whole, even when it
        // is spelled like the name.
        const bool aufruf = i + l < such.size() && such.at(i + l) == QLatin1Char('(');
        if (!aufruf && such.mid(i, l).trimmed() == name) {
            // The selection takes the length of the name and not of the token, since the token may
            // carry blanks that the comparison trimmed off.
            box.setSelection(start + versatz + i, static_cast<int>(name.size()));
            return box.selectedRtf();
        }
        i += l;
    }
    dialoge.waitWindow(
        QStringLiteral("PV-interner Fehler Variable >>>%1<<< nicht erkannt in Zeile:%2").arg(name).arg(n, 10),
        0);
    return {};
}

QString rtrimcrlf(const QString& text) {
    auto rtrim = [](QString t) {
        while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
        return t;
    };
    QString t = rtrim(text);
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    // Blanks in front of a line end only come to the end once CR and LF are gone: "ab", blank, CR,
    // LF passes the first trim unchanged and becomes "ab" here.
    return rtrim(t);
}

namespace {

// A property without a value counts as not set. Bold or underline alone does not mark a
// descriptor.
bool deskriptorformat(const text::CharStyle& s) {
    const bool fettunterstrichen = s.bold.value_or(false) && s.underline.value_or(false);
    return fettunterstrichen || s.strike.value_or(false) || s.italic.value_or(false);
}

}  // namespace

QString SelDeskriptor(text::RichTextBox& box, int ss) {
    const int laenge = box.selLength();
    QString ergebnis;
    int p = ss;
    // Walks left from ss one character at a time and stops at the first one without the format;
    // prepending keeps the reading order. With ss = 5 it reads offsets 4, 3, 2 and so on.
    for (int schritt = 0; schritt < 30 && p > 0; ++schritt) {
        box.setSelection(p - 1, 1);
        if (!deskriptorformat(box.selectionStyle())) break;
        ergebnis.prepend(box.selectedText());
        --p;
    }
    p = ss;
    const int ende = box.length();
    for (int schritt = 0; schritt < 30 && p < ende; ++schritt) {
        box.setSelection(p, 1);
        if (!deskriptorformat(box.selectionStyle())) break;
        ergebnis += box.selectedText();
        ++p;
    }
    // The walks moved the selection. It is rebuilt from ss and the length taken at entry, so ss
    // has to be the start of the caller's selection for it to come back unchanged.
    box.setSelection(ss, laenge);
    return ergebnis;
}

}  // namespace kalvera
