#pragma once
// Writing a rich-text control line by line and reading formatted pieces back: the one writer through
// which the protocol pages and the calculation sheets put their lines. Line number 9999 stands for the
// end of the text.

#include <QByteArray>
#include <QString>
#include <functional>

namespace kalvera {

namespace text {
class RichTextBox;
}
namespace ui {
class Dialogs;
}

inline constexpr int textende = 9999;

// Inserts the text as a line at the start of line n (at the end for 9999); a text without a line feed
// gets one. The insertion point stands after it.
void putline(text::RichTextBox& box, int n, const QString& text);

struct eingefuegt {
    int start = 0;
    int laenge = 0;
};
// Inserts the text without a line end at the end (9999) or, for any other n, at the start of the line in
// work `zeilennr`; answers where it went.
eingefuegt putline_(text::RichTextBox& box, int n, const QString& text, int zeilennr);

// Appends the rich text at the end, then one blank in normal size (12 pt, no offset), which stays
// selected. A malformed rich text is appended as nothing; the blank still follows.
void putend_rtf(text::RichTextBox& box, int n, const QByteArray& rtf);

// Selects line n and answers its rich text.
QByteArray rtfzeile(text::RichTextBox& box, int n);

// The length of the identifier token at a position of a text (0: none there), as the tokeniser of the
// sheet lines recognises it.
using bezeichnerlaenge = std::function<int(const QString& text, int pos)>;

// Selects the name inside line n (behind its first ":=" when it has one) and answers its rich text; a name
// not found there gives a wait window and an empty text.
QByteArray rtfbez_zeile(text::RichTextBox& box, int n, const QString& name,
                        const bezeichnerlaenge& l_bezeichner, ui::Dialogs& dialoge);

// Trailing blanks removed, every CR and LF dropped, trailing blanks removed again.
QString rtrimcrlf(const QString& text);

// The descriptor around the position ss: the characters formatted bold and underlined together, struck
// through or italic, at most 30 before and 30 from the position. The selection is restored.
QString SelDeskriptor(text::RichTextBox& box, int ss);

}  // namespace kalvera
