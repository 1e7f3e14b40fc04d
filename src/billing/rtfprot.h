#pragma once
// The line writers of the protocol controls (page 4's annex, the invoice dialog's text): each piece goes
// in at the insertion point with exactly the formatting given, and every line end comes from the output
// lines `putline` and `putline_`, so that all protocol lines are written the same way.

#include <QString>

namespace kalvera {

namespace text {
class RichTextBox;
}

// `appe_string_rtfprot`: the text (plain) with bold, italic and underline set as given, then a line end
// or nothing, so that the next piece continues the same line.
void appe_string_rtfprot(text::RichTextBox& rtfprot, const QString& text, bool fett, bool kursiv,
                         bool unterstrichen, bool zeilenende);

// `appe_line_rtfprot`: one line of the annex, bold or in normal weight, followed by two blanks and the
// line end.
void appe_line_rtfprot(text::RichTextBox& rtfprot, const QString& text, bool fett = false);

// `appe_line_rtfprot1g`: one line of an invoice text, followed by one blank and the line end.
void appe_line_rtfprot1g(text::RichTextBox& rtfprot, const QString& text, bool fett = false);

}  // namespace kalvera
