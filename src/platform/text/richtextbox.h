#pragma once
// A rich-text edit control without a window: a QTextDocument with one selection, addressed the way the
// program's protocol and sheet code addresses its controls. Positions count from 0 over the plain text in
// which every line end is the pair CR LF (two positions); lines count from 1. A view (QTextEdit) may show
// the same document; this object keeps its own selection.

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <QTextCursor>
#include <memory>
#include <optional>

#include "platform/result.h"

class QTextDocument;

namespace kalvera::text {

struct ByteFont;

// The formatting of a selection, or a change of it: an empty member is mixed (reading) or left alone
// (changing).
struct CharStyle {
    std::optional<bool> bold, italic, underline, strike;
    std::optional<int> halfPoints;  // font size
    std::optional<int> offset;      // raised (+) or lowered (-) text, half-points
    std::optional<QColor> color;    // an invalid colour: automatic
    std::optional<QString> font;
};

class RichTextBox {
  public:
    RichTextBox();                                // with a document of its own
    explicit RichTextBox(QTextDocument& shared);  // on a view's document
    ~RichTextBox();
    RichTextBox(const RichTextBox&) = delete;
    RichTextBox& operator=(const RichTextBox&) = delete;

    QTextDocument& document() const { return *doc_; }
    void clear();

    // The plain text with CR LF line ends, and its length.
    QString text() const;
    int length() const;

    int selStart() const;
    int selLength() const;
    // Clamped to the text; a position inside a CR LF pair counts as the line end's start.
    void setSelection(int start, int length);
    QString selectedText() const;
    // An empty selection at the end of the text (the insertion point of a protocol being written).
    bool atEnd() const;
    QByteArray selectedRtf() const;
    // The selection's rich text with its characters written as the codes of an 8-bit font.
    QByteArray selectedRtf(const ByteFont& font) const;

    // Replaces the selection by plain text (LF, CR LF and CR become line ends) in the formatting of the
    // insertion point; leaves the insertion point after it.
    void replaceSelection(const QString& plain);
    // The same in the formatting of the insertion point changed by `style`.
    void replaceSelection(const QString& plain, const CharStyle& style);
    // Replaces the selection by rich text; a text that is not RTF goes in as plain text. A malformed
    // rich text changes nothing and is reported.
    Status replaceSelectionRtf(QByteArrayView rtf);

    // The formatting of the selection (of the character before an empty selection).
    CharStyle selectionStyle() const;
    void setSelectionStyle(const CharStyle& change);

    int lineCount() const;
    // Start of line n: 0 for n up to 1, the text's length past the last line.
    int lineStart(int n) const;
    // Characters of line n without its line end; 0 past the last line.
    int lineLength(int n) const;
    // The line of a position (1 ...).
    int lineOf(int pos) const;

    // Document positions and control positions.
    int toDocument(int pos) const;
    int fromDocument(int docPos) const;

  private:
    std::unique_ptr<QTextDocument> own_;
    QTextDocument* doc_;
    QTextCursor sel_;
};

}  // namespace kalvera::text
