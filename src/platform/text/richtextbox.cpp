#include "platform/text/richtextbox.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "platform/text/rtf.h"

namespace kalvera::text {

RichTextBox::RichTextBox() : own_(std::make_unique<QTextDocument>()), doc_(own_.get()), sel_(doc_) {
    // Protocols are written, not edited: no undo history grows with every line.
    doc_->setUndoRedoEnabled(false);
}

// own_ stays null here: the document belongs to the caller and must outlive this object, and its
// undo setting is left as it is.
RichTextBox::RichTextBox(QTextDocument& shared) : doc_(&shared), sel_(doc_) {}

RichTextBox::~RichTextBox() = default;

void RichTextBox::clear() {
    doc_->clear();
    sel_ = QTextCursor(doc_);
}

namespace {

// The characters as stored, every paragraph end as CR LF.
QString mitzeilenenden(QString t) {
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return t;
}

}  // namespace

QString RichTextBox::text() const { return mitzeilenenden(doc_->toRawText()); }

// characterCount() includes the closing separator, which is no text; each of the blockCount() - 1
// real line ends adds one for its second character. "ab" and "c" on two lines: 5 - 1 + 2 - 1 = 5.
int RichTextBox::length() const { return doc_->characterCount() - 1 + doc_->blockCount() - 1; }

// Binary search for the last block whose control start is not beyond pos. With "ab" and "c" on two
// lines, position 4 lies in block 1 (3 + 1 = 4) and gives document position 3. Positions outside
// the text are clamped to its ends.
int RichTextBox::toDocument(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= length()) return doc_->characterCount() - 1;
    // The control position of block b's start is its document position plus b (one extra per line end).
    int lo = 0, hi = doc_->blockCount() - 1;
    while (lo < hi) {
        // Rounded up, since lo = mid must advance when hi is lo + 1; rounding down would loop
        // forever.
        const int mid = (lo + hi + 1) / 2;
        const QTextBlock b = doc_->findBlockByNumber(mid);
        if (b.position() + mid <= pos) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    const QTextBlock b = doc_->findBlockByNumber(lo);
    const int imblock = pos - (b.position() + lo);
    // Position 3 in "ab" and "c" lies between CR and LF: imblock is 3 but the line has 2
    // characters, so the result is 2, the start of the line end.
    return b.position() + std::min(imblock, b.length() - 1);
}

int RichTextBox::fromDocument(int docPos) const {
    const QTextBlock b = doc_->findBlock(docPos);
    return docPos + (b.isValid() ? b.blockNumber() : doc_->blockCount() - 1);
}

bool RichTextBox::atEnd() const {
    return !sel_.hasSelection() && sel_.position() == doc_->characterCount() - 1;
}

int RichTextBox::selStart() const { return fromDocument(sel_.selectionStart()); }

int RichTextBox::selLength() const { return fromDocument(sel_.selectionEnd()) - selStart(); }

void RichTextBox::setSelection(int start, int length) {
    const int a = toDocument(start);
    const int e = toDocument(start + std::max(0, length));
    sel_.setPosition(a);
    sel_.setPosition(e, QTextCursor::KeepAnchor);
}

QString RichTextBox::selectedText() const { return mitzeilenenden(sel_.selectedText()); }

QByteArray RichTextBox::selectedRtf() const {
    return writeRtf(*doc_, sel_.selectionStart(), sel_.selectionEnd());
}

QByteArray RichTextBox::selectedRtf(const ByteFont& font) const {
    return writeRtf(*doc_, sel_.selectionStart(), sel_.selectionEnd(), font);
}

namespace {

QString zeilenenden(const QString& plain) {
    if (!plain.contains(QLatin1Char('\r'))) return plain;
    QString t = plain;
    // CR LF goes first; replacing single CRs before it would turn each pair into two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The change of a style as a format to merge.
QTextCharFormat aenderung(const CharStyle& change) {
    // Only members that are set reach the format, so merging it leaves the rest alone. An invalid
    // colour is left out and a zero offset carries just the normal alignment; geaendert does the
    // removal.
    QTextCharFormat f;
    if (change.bold) f.setFontWeight(*change.bold ? QFont::Bold : QFont::Normal);
    if (change.italic) f.setFontItalic(*change.italic);
    if (change.underline) f.setFontUnderline(*change.underline);
    if (change.strike) f.setFontStrikeOut(*change.strike);
    if (change.halfPoints) f.setFontPointSize(*change.halfPoints / 2.0);
    if (change.offset) setCharOffset(f, *change.offset);
    if (change.font) f.setFontFamilies({*change.font});
    if (change.color && change.color->isValid()) f.setForeground(*change.color);
    return f;
}

// A format with the change applied, removals included.
QTextCharFormat geaendert(QTextCharFormat g, const CharStyle& change) {
    g.merge(aenderung(change));
    if (change.offset && *change.offset == 0) setCharOffset(g, 0);
    if (change.color && !change.color->isValid()) g.clearForeground();
    return g;
}

}  // namespace

void RichTextBox::replaceSelection(const QString& plain) { sel_.insertText(zeilenenden(plain)); }

void RichTextBox::replaceSelection(const QString& plain, const CharStyle& style) {
    sel_.insertText(zeilenenden(plain), geaendert(sel_.charFormat(), style));
}

Status RichTextBox::replaceSelectionRtf(QByteArrayView rtf) {
    if (!isRtf(rtf)) {
        replaceSelection(QString::fromUtf8(rtf));
        return Status::ok();
    }
    // Read into a scratch document first, so that a malformed text leaves the selection as it was.
    QTextDocument probe;
    QTextCursor pc(&probe);
    if (Status s = readRtf(rtf, pc); !s) return s;
    sel_.removeSelectedText();
    return readRtf(rtf, sel_);
}

namespace {

// Once reset, the member stays empty: bold, normal, bold gives true, then empty, and the third
// value finds nothing to compare with.
template <class T>
void mischen(std::optional<T>& ziel, const T& wert, bool erstes) {
    if (erstes) {
        ziel = wert;
    } else if (ziel && *ziel != wert) {
        ziel.reset();
    }
}

}  // namespace

CharStyle RichTextBox::selectionStyle() const {
    CharStyle s;
    auto nimm = [&](const QTextCharFormat& f, bool erstes) {
        mischen(s.bold, f.fontWeight() >= QFont::DemiBold, erstes);
        mischen(s.italic, f.fontItalic(), erstes);
        mischen(s.underline, f.fontUnderline(), erstes);
        mischen(s.strike, f.fontStrikeOut(), erstes);
        const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : doc_->defaultFont().pointSizeF();
        mischen(s.halfPoints, static_cast<int>(pt * 2 + 0.5), erstes);
        mischen(s.offset, charOffset(f), erstes);
        mischen(s.color, f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(),
                erstes);
        const QStringList fam = f.fontFamilies().toStringList();
        mischen(s.font, fam.isEmpty() ? doc_->defaultFont().family() : fam.first(), erstes);
    };
    if (!sel_.hasSelection()) {
        nimm(sel_.charFormat(), true);
        return s;
    }
    QTextCursor c(doc_);
    bool erstes = true;
    for (int p = sel_.selectionStart(); p < sel_.selectionEnd(); ++p) {
        if (doc_->characterAt(p) == QChar::ParagraphSeparator) continue;
        // A cursor reports the format of the character before it, hence p + 1 for the character at
        // p.
        c.setPosition(p + 1);
        nimm(c.charFormat(), erstes);
        erstes = false;
    }
    // Only paragraph ends were selected, so no character has set a style yet; the cursor's own
    // format stands in.
    if (erstes) nimm(sel_.charFormat(), true);
    return s;
}

void RichTextBox::setSelectionStyle(const CharStyle& change) {
    if (!sel_.hasSelection()) {
        sel_.setCharFormat(geaendert(sel_.charFormat(), change));
        return;
    }
    sel_.mergeCharFormat(aenderung(change));
    const bool entfernen =
        (change.offset && *change.offset == 0) || (change.color && !change.color->isValid());
    if (!entfernen) return;
    // Merging cannot remove a property: each fragment of the selection gets its format anew.
    QTextCursor e(doc_);
    for (int p = sel_.selectionStart(); p < sel_.selectionEnd();) {
        e.setPosition(p + 1);
        const QTextCharFormat g = e.charFormat();
        const QTextBlock b = doc_->findBlock(p);
        int ende = sel_.selectionEnd();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.contains(p)) ende = std::min(ende, fr.position() + fr.length());
        }
        if (ende <= p) ende = p + 1;
        e.setPosition(p);
        e.setPosition(ende, QTextCursor::KeepAnchor);
        e.setCharFormat(geaendert(g, change));
        p = ende;
    }
}

int RichTextBox::lineCount() const { return doc_->blockCount(); }

int RichTextBox::lineStart(int n) const {
    if (n <= 1) return 0;
    if (n > lineCount()) return length();
    const QTextBlock b = doc_->findBlockByNumber(n - 1);
    return b.position() + (n - 1);
}

int RichTextBox::lineLength(int n) const {
    if (n < 1) n = 1;
    if (n > lineCount()) return 0;
    return doc_->findBlockByNumber(n - 1).length() - 1;
}

int RichTextBox::lineOf(int pos) const { return doc_->findBlock(toDocument(pos)).blockNumber() + 1; }

}  // namespace kalvera::text
