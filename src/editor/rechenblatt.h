#pragma once
// A calculation sheet without a window: a rich-text document (a QTextEdit may show it) whose text the
// engine reads and writes as calculator-font byte texts. Offsets count from 0 over the text in which every
// line end is CR LF (two offsets); lines count from 1. The translation between document positions and
// these offsets is the rich-text box's.

#include <QByteArray>
#include <QString>
#include <string>

#include "evaluation/zeilen/tokeniser.h"  // blattfarben
#include "platform/text/richtextbox.h"

class QTextDocument;

namespace kalvera {

struct blattkontext;

class rechenblatt {
  public:
    explicit rechenblatt(blattkontext& k);                // with a document of its own
    rechenblatt(blattkontext& k, QTextDocument& shared);  // on a view's document

    // The display font of sheets: it shows Greek, the root, integral and derivative signs, ℏ, ℃ and the
    // super- and subscript digits.
    static QString schriftfamilie();
    // The font name that the sheet's rich text gives its characters, which it writes as calculator codes.
    static QString rechnerschrift();

    blattkontext& kontext() const { return k_; }
    text::RichTextBox& box() { return box_; }
    const text::RichTextBox& box() const { return box_; }
    QTextDocument& document() const { return box_.document(); }

    blattfarben farben;  // the logged-in user's colours

    // The whole text; CR LF ends a line, a lone CR or LF stays a character of its line.
    void setText(const std::string& codes);
    std::string text() const;
    // `anzahl` characters from the offset (clamped to the text).
    std::string textAb(int offset, int anzahl) const;
    // The character at the offset; code 0 outside the text.
    char zeichenAn(int offset) const;
    int length() const { return box_.length(); }

    int selStart() const { return box_.selStart(); }
    int selLength() const { return box_.selLength(); }
    void setSelection(int start, int laenge) { box_.setSelection(start, laenge); }
    std::string selectedText() const;
    // The selection's rich text, its characters written as calculator codes.
    QByteArray selectedRtf() const;
    // The colour of the selection (red + 256 green + 65536 blue); -1 for automatic or mixed.
    int selColor() const;
    void setSelColor(int farbe);
    // Colours [offset, offset + anzahl) and leaves the selection on it.
    void faerben(int offset, int anzahl, int farbe);
    int lineOf(int offset) const { return box_.lineOf(offset); }

  private:
    std::string dokumenttext(int von, int bis) const;  // document positions [von, bis)

    blattkontext& k_;
    text::RichTextBox box_;
};

// Saves the selection of a sheet and puts it back (start, then length) when the scope ends.
class auswahlsicherung {
  public:
    explicit auswahlsicherung(rechenblatt& b) : b_(b), start_(b.selStart()), laenge_(b.selLength()) {}
    ~auswahlsicherung() { b_.setSelection(start_, laenge_); }
    auswahlsicherung(const auswahlsicherung&) = delete;
    auswahlsicherung& operator=(const auswahlsicherung&) = delete;
    int start() const { return start_; }

  private:
    rechenblatt& b_;
    int start_, laenge_;
};

}  // namespace kalvera
