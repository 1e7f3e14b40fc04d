#include "billing/rtfprot.h"

#include "evaluation/ausgabezeilen.h"
#include "platform/text/richtextbox.h"

namespace kalvera {

namespace {

// Writes the text at the insertion point in plain type and gives it the three attributes; the insertion
// point then stands at the end of the text, in plain type again.
void schreiben(text::RichTextBox& box, const QString& text, bool fett, bool kursiv, bool unterstrichen) {
    text::CharStyle s;
    s.bold = fett;
    s.italic = kursiv;
    s.underline = unterstrichen;
    box.replaceSelection(text, s);
    if (!fett && !kursiv && !unterstrichen) return;
    text::CharStyle schlicht;
    schlicht.bold = false;
    schlicht.italic = false;
    schlicht.underline = false;
    box.setSelectionStyle(schlicht);
}

}  // namespace

void appe_string_rtfprot(text::RichTextBox& rtfprot, const QString& text, bool fett, bool kursiv,
                         bool unterstrichen, bool zeilenende) {
    schreiben(rtfprot, text, fett, kursiv, unterstrichen);
    if (zeilenende) {
        putline(rtfprot, textende, QString());
    } else {
        putline_(rtfprot, textende, QString(), 0);
    }
}

void appe_line_rtfprot(text::RichTextBox& rtfprot, const QString& text, bool fett) {
    schreiben(rtfprot, text, fett, false, false);
    // A blank without line end and a blank with it, both at the end: written as one piece.
    putline(rtfprot, textende, QStringLiteral("  "));
}

void appe_line_rtfprot1g(text::RichTextBox& rtfprot, const QString& text, bool fett) {
    schreiben(rtfprot, text, fett, false, false);
    putline(rtfprot, textende, QStringLiteral(" "));
}

}  // namespace kalvera
