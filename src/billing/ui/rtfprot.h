#pragma once
// Text fragments of the invoice annex on page 4: each goes in at the insertion point of the rich-text
// control with exactly the formatting given, followed by a line end or by nothing, so that the next
// fragment continues the same line.

#include <QString>

class QTextEdit;

namespace kalvera {

// `appe_string_rtfprot`. The text is taken as plain text.
void appe_string_rtfprot(QTextEdit& rtfprot, const QString& text, bool fett, bool kursiv, bool unterstrichen,
                         bool zeilenende);

}  // namespace kalvera
