/*
 * Converts between RTF bytes and the formatted text of a QTextDocument. Reading has two stages:
 * Leser walks the bytes, keeps a stack of states for the nested groups and collects runs of equal
 * formatting, and readRtf inserts those runs at a cursor once the whole input has been accepted.
 * Writing collects the runs of a range first, because the font and colour tables stand ahead of
 * the text that refers to them by number. Both directions share the code page 1252 table and the
 * property that holds a raised or lowered offset.
 */
#include "platform/text/rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <vector>

namespace kalvera::text {

namespace {

// 0x80..0x9F of code page 1252; the five unassigned codes stand for themselves.
constexpr std::array<char16_t, 32> cp1252hoch = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Nesting beyond this is no document the program writes or exchanges.
constexpr int maxTiefe = 100;

// The formatting and destination in force at one point of the input. "{" saves a copy and "}"
// restores it, so whatever a group changes, its destination included, ends with the group.
struct Zustand {
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    int groesse = defaultFontHalfPoints;
    int schrift = -1;       // index into the font table; -1: the document's default font
    int farbe = 0;          // index into the colour table; 0: automatic
    int versatz = 0;        // half-points, raised when positive
    int ueberspringen = 1;  // \uc: fallback characters after a \u
    enum class Ziel { text, schrifttabelle, farbtabelle, ueberspringen } ziel = Ziel::text;
};

struct Stueck {
    QString text;
    Zustand z;
};

// One Leser reads one text: the tables, the runs and the state accumulate in it and are never
// reset. lesen() must have succeeded before format() is used, because format() looks up font and
// colour numbers in the finished tables.
struct Leser {
    QByteArrayView in;
    qsizetype i = 0;
    std::vector<Zustand> stapel;
    Zustand z;
    std::vector<Stueck> stuecke;
    std::vector<std::pair<int, QString>> schriften;  // \fN and its family
    int schriftnr = -1;
    QString schriftname;
    std::vector<QColor> farben;  // index 0 automatic (invalid colour)
    int rot = 0, gruen = 0, blau = 0;
    // Tells an empty colour entry from black: both leave the components at 0, but only a colour
    // word sets this.
    bool farbeangefangen = false;
    int nochueberspringen = 0;  // fallback characters of a \u still to skip

    void zeichen(QChar c) {
        if (nochueberspringen > 0) {
            --nochueberspringen;
            return;
        }
        switch (z.ziel) {
            case Zustand::Ziel::text:
                if (!stuecke.empty() && gleich(stuecke.back().z, z)) {
                    stuecke.back().text += c;
                } else {
                    stuecke.push_back({QString(c), z});
                }
                break;
            case Zustand::Ziel::schrifttabelle:
                if (c == QLatin1Char(';')) {
                    if (schriftnr >= 0) schriften.emplace_back(schriftnr, schriftname.trimmed());
                    schriftnr = -1;
                    schriftname.clear();
                } else {
                    schriftname += c;
                }
                break;
            case Zustand::Ziel::farbtabelle:
                if (c == QLatin1Char(';')) {
                    // ";\red255\green0\blue0;" gives entry 0 as an invalid colour, since no colour
                    // word came before the first ";", and entry 1 as red.
                    farben.push_back(farbeangefangen ? QColor(rot, gruen, blau) : QColor());
                    rot = gruen = blau = 0;
                    farbeangefangen = false;
                }
                break;
            case Zustand::Ziel::ueberspringen:
                break;
        }
    }

    // The destination and the fallback count are left out: runs are stored for the text
    // destination alone, and neither changes how a character looks.
    static bool gleich(const Zustand& a, const Zustand& b) {
        return a.fett == b.fett && a.kursiv == b.kursiv && a.unterstrichen == b.unterstrichen &&
               a.durchgestrichen == b.durchgestrichen && a.groesse == b.groesse && a.schrift == b.schrift &&
               a.farbe == b.farbe && a.versatz == b.versatz;
    }

    static int begrenzt(long long v, int lo, int hi) {
        return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
    }

    void steuerwort(const QByteArray& wort, bool hatzahl, long long zahl) {
        // A switch without a number or with a nonzero one turns on: \b and \b1 set bold, \b0
        // clears it.
        const bool an = !hatzahl || zahl != 0;
        if (wort == "par") {
            zeichen(QChar(u'\n'));
        } else if (wort == "line") {
            zeichen(QChar(QChar::LineSeparator));
        } else if (wort == "tab") {
            zeichen(QChar(u'\t'));
        } else if (wort == "b") {
            z.fett = an;
        } else if (wort == "i") {
            z.kursiv = an;
        } else if (wort == "ul") {
            z.unterstrichen = an;
        } else if (wort == "ulnone") {
            z.unterstrichen = false;
        } else if (wort == "strike") {
            z.durchgestrichen = an;
        } else if (wort == "fs") {
            z.groesse = hatzahl && zahl > 0 ? begrenzt(zahl, 2, 3276) : defaultFontHalfPoints;
        } else if (wort == "f") {
            // The same word has two meanings: inside the font table it opens an entry whose name
            // follows, elsewhere it selects a font for the text.
            if (z.ziel == Zustand::Ziel::schrifttabelle) {
                schriftnr = begrenzt(zahl, 0, 32767);
                schriftname.clear();
            } else {
                z.schrift = begrenzt(zahl, 0, 32767);
            }
        } else if (wort == "cf") {
            z.farbe = begrenzt(zahl, 0, 32767);
        } else if (wort == "up") {
            z.versatz = hatzahl ? begrenzt(zahl, 0, 3276) : 6;
        } else if (wort == "dn") {
            z.versatz = -(hatzahl ? begrenzt(zahl, 0, 3276) : 6);
        } else if (wort == "plain") {
            z.fett = z.kursiv = z.unterstrichen = z.durchgestrichen = false;
            z.groesse = defaultFontHalfPoints;
            z.schrift = -1;
            z.farbe = 0;
            z.versatz = 0;
        } else if (wort == "red" || wort == "green" || wort == "blue") {
            const int v = begrenzt(zahl, 0, 255);
            (wort == "red" ? rot : wort == "green" ? gruen : blau) = v;
            farbeangefangen = true;
        } else if (wort == "uc") {
            z.ueberspringen = begrenzt(zahl, 0, 10);
        } else if (wort == "u") {
            long long c = zahl;
            // Codes from 0x8000 up arrive as negative 16-bit numbers: -3913 + 65536 gives 61623,
            // or 0xF0B7.
            if (c < 0) c += 65536;
            if (c < 0 || c > 0xFFFF) c = 0xFFFD;
            zeichen(QChar(static_cast<char16_t>(c)));
            // Set after the character itself has been passed on; set earlier, zeichen() would
            // count that character as its own fallback and drop it.
            nochueberspringen = z.ueberspringen;
        } else if (wort == "fonttbl") {
            z.ziel = Zustand::Ziel::schrifttabelle;
        } else if (wort == "colortbl") {
            z.ziel = Zustand::Ziel::farbtabelle;
        } else if (wort == "stylesheet" || wort == "info" || wort == "pict" || wort == "object" ||
                   wort == "header" || wort == "footer" || wort == "footnote" || wort == "fldinst" ||
                   wort == "themedata" || wort == "colorschememapping" || wort == "latentstyles" ||
                   wort == "datastore" || wort == "xmlnstbl" || wort == "listtable" ||
                   wort == "listoverridetable" || wort == "rsidtbl" || wort == "generator") {
            // Characters of such a group are dropped. Groups nested inside start with this
            // destination too, and the closing "}" brings back the outer one.
            z.ziel = Zustand::Ziel::ueberspringen;
        }
        // Any other control word (paragraph layout, page setup, \rtf1, \ansi ...) changes nothing here.
    }

    static bool buchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool ziffer(char c) { return c >= '0' && c <= '9'; }
    static int hexwert(char c) {
        if (ziffer(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    Status lesen() {
        qsizetype start = 0;
        while (start < in.size() &&
               (in[start] == ' ' || in[start] == '\r' || in[start] == '\n' || in[start] == '\t'))
            ++start;
        if (!in.sliced(start).startsWith("{\\rtf")) return Status::fail(err::InvalidValue, "kein RTF");
        i = start;
        bool fertig = false;
        while (i < in.size() && !fertig) {
            const char c = in[i];
            if (c == '{') {
                if (static_cast<int>(stapel.size()) >= maxTiefe)
                    return Status::fail(err::InvalidValue, "RTF zu tief geschachtelt");
                stapel.push_back(z);
                ++i;
                // "{\*\dest ...}": a destination the reader may ignore as a whole.
                if (in.sliced(i).startsWith("\\*")) {
                    z.ziel = Zustand::Ziel::ueberspringen;
                    i += 2;
                }
            } else if (c == '}') {
                if (stapel.empty()) return Status::fail(err::InvalidValue, "RTF: '}' ohne '{'");
                // The last font name may lack its ";"; the end of the group then completes it.
                // After a ";" schriftnr is -1, so the entry is not made twice.
                if (z.ziel == Zustand::Ziel::schrifttabelle && schriftnr >= 0 && !schriftname.isEmpty())
                    schriften.emplace_back(schriftnr, schriftname.trimmed());
                z = stapel.back();
                stapel.pop_back();
                // Fallback characters do not reach past their group; without this, text after the
                // "}" would be swallowed.
                nochueberspringen = 0;
                ++i;
                if (stapel.empty()) fertig = true;
            } else if (c == '\\') {
                ++i;
                if (i >= in.size()) break;
                const char d = in[i];
                if (buchstabe(d)) {
                    const qsizetype a = i;
                    while (i < in.size() && buchstabe(in[i]) && i - a < 32) ++i;
                    const QByteArray wort = in.sliced(a, i - a).toByteArray();
                    bool hatzahl = false;
                    long long zahl = 0;
                    bool negativ = false;
                    if (i < in.size() && in[i] == '-') {
                        negativ = true;
                        ++i;
                    }
                    int stellen = 0;
                    while (i < in.size() && ziffer(in[i])) {
                        // Ten digits fit a long long with ease; further ones are consumed but not
                        // added, so an overlong number cannot overflow. steuerwort() then brings
                        // the value into the range each word allows.
                        if (stellen < 10) zahl = zahl * 10 + (in[i] - '0');
                        ++stellen;
                        ++i;
                        hatzahl = true;
                    }
                    if (negativ) zahl = -zahl;
                    // One blank ends the control word and is no text; a second one is text, so
                    // "\b" followed by two blanks and "x" gives " x" in bold.
                    if (i < in.size() && in[i] == ' ') ++i;
                    steuerwort(wort, hatzahl, zahl);
                } else if (d == '\'') {
                    // i stands on the quote and two digits must follow. "\'e4" gives h = 14 and l
                    // = 4, which is code 228.
                    const int h = i + 2 < in.size() ? hexwert(in[i + 1]) : -1;
                    const int l = i + 2 < in.size() ? hexwert(in[i + 2]) : -1;
                    if (h < 0 || l < 0) {
                        ++i;  // a broken \' escape: the characters after it are read as text
                    } else {
                        zeichen(fromCp1252(static_cast<unsigned char>(h * 16 + l)));
                        i += 3;
                    }
                } else {
                    ++i;
                    if (d == '\\' || d == '{' || d == '}') {
                        zeichen(QChar(QLatin1Char(d)));
                    } else if (d == '~') {
                        zeichen(QChar(0x00A0));
                    } else if (d == '_') {
                        zeichen(QChar(0x2011));
                    } else if (d == '\r' || d == '\n') {
                        zeichen(QChar(u'\n'));  // "\<line end>" is a \par
                    } else if (d == '*') {
                        z.ziel = Zustand::Ziel::ueberspringen;
                    }
                    // "\-" (optional hyphen) and unknown symbols write nothing
                }
            } else if (c == '\r' || c == '\n') {
                ++i;  // line ends of the file are no text
            } else {
                // a run of plain text, in code page 1252
                zeichen(fromCp1252(static_cast<unsigned char>(c)));
                ++i;
            }
        }
        // Also reached when the input ends in a lone backslash, since that break leaves the
        // outermost group open.
        if (!fertig) return Status::fail(err::InvalidValue, "RTF: Gruppe nicht geschlossen");
        return Status::ok();
    }

    QTextCharFormat format(const Zustand& s, const QTextCharFormat& basis) const {
        // Starting from basis keeps the properties that Zustand does not cover, and the font too
        // when none was chosen or its number is not in the table.
        QTextCharFormat f = basis;
        f.setFontWeight(s.fett ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.kursiv);
        f.setFontUnderline(s.unterstrichen);
        f.setFontStrikeOut(s.durchgestrichen);
        f.setFontPointSize(s.groesse / 2.0);
        if (s.schrift >= 0) {
            for (const auto& [nr, name] : schriften)
                if (nr == s.schrift && !name.isEmpty()) f.setFontFamilies({name});
        }
        // Entry 0, an index past the table and an invalid entry all mean automatic, so a colour
        // inherited from basis is removed.
        if (s.farbe > 0 && s.farbe < static_cast<int>(farben.size()) && farben[s.farbe].isValid()) {
            f.setForeground(farben[s.farbe]);
        } else {
            f.clearForeground();
        }
        setCharOffset(f, s.versatz);
        return f;
    }
};

// Escapes one text run; a character outside code page 1252 is written as \u with "?" as fallback.
void schreibetext(QByteArray& out, const QString& text) {
    // The order of the cases matters: backslash and braces come before the general ASCII range,
    // which would write them raw and let them act as RTF syntax.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (auto b = toCp1252(c); b && *b >= 0x80) {
            out += "\\'";
            out += QByteArray::number(*b, 16).rightJustified(2, '0');
        } else {
            out += "\\u";
            out += QByteArray::number(static_cast<int>(static_cast<int16_t>(u)));
            out += '?';
        }
    }
}

QString schriftfamilie(const QTextCharFormat& f) {
    const QStringList l = f.fontFamilies().toStringList();
    return l.isEmpty() ? QString() : l.first();
}

int halbpunkte(const QTextCharFormat& f, const QTextDocument& doc) {
    // Rounds to the nearest half-point: 10.3 pt gives 21.1, cut to 21. The document's default font
    // steps in for a run without a size; if that has no point size either, the constant does.
    double pt = f.fontPointSize();
    if (pt <= 0) pt = doc.defaultFont().pointSizeF();
    if (pt <= 0) return defaultFontHalfPoints;
    return static_cast<int>(pt * 2 + 0.5);
}

}  // namespace

int charOffset(const QTextCharFormat& f) { return f.intProperty(charOffsetProperty); }

void setCharOffset(QTextCharFormat& f, int halfPoints) {
    // Zero removes the property, so charOffset() gives 0 just as for text that never had one. The
    // normal alignment is set explicitly so that merging this format also ends a raised or lowered
    // display.
    if (halfPoints == 0) {
        f.clearProperty(charOffsetProperty);
        f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        return;
    }
    f.setProperty(charOffsetProperty, halfPoints);
    f.setVerticalAlignment(halfPoints > 0 ? QTextCharFormat::AlignSuperScript
                                          : QTextCharFormat::AlignSubScript);
}

bool isRtf(QByteArrayView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n' || text[i] == '\t')) ++i;
    return text.sliced(i).startsWith("{\\rtf");
}

QChar fromCp1252(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return QChar(cp1252hoch[c - 0x80]);
    return QChar(static_cast<char16_t>(c));
}

std::optional<unsigned char> toCp1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (cp1252hoch[i] == u) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

Status readRtf(QByteArrayView rtf, QTextCursor& at) {
    Leser l;
    l.in = rtf;
    // Nothing is inserted before the whole text has been read, so an error leaves the document as
    // it was.
    if (Status s = l.lesen(); !s) return s;
    // Taken once before the loop, because an insertion changes the format at the cursor and the
    // runs would otherwise inherit from one another.
    const QTextCharFormat basis = at.charFormat();
    at.beginEditBlock();
    for (const Stueck& s : l.stuecke) {
        // insertText turns "\n" into a new paragraph and keeps the line separator inside one.
        at.insertText(s.text, l.format(s.z, basis));
    }
    at.endEditBlock();
    return Status::ok();
}

namespace {

void schreibebytes(QByteArray& out, const QString& text, const QTextCharFormat& f, const ByteFont& font) {
    for (const QChar c : text) {
        const int b = font.code(c, f);
        if (b < 0 || b > 255) {
            schreibetext(out, QString(c));
        } else if (b == '\\' || b == '{' || b == '}') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b == '\t') {
            out += "\\tab ";
        } else if (b >= 0x20 && b < 0x80) {
            out += static_cast<char>(b);
        } else {
            out += "\\'";
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        }
    }
}

QByteArray schreibertf(const QTextDocument& doc, int from, int to, const ByteFont* bytefont) {
    const int ende = doc.characterCount() - 1;  // without the closing paragraph separator
    if (to < 0 || to > ende) to = ende;
    if (from < 0) from = 0;

    // The tables first: the fonts and colours the range uses.
    struct Lauf {
        QString text;
        QTextCharFormat f;
        bool absatz = false;  // the end of a paragraph
    };
    std::vector<Lauf> laeufe;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        // A paragraph end is recorded when the next block starts inside the range. With "ab" and
        // "c" as paragraphs, the range 0 to 3 includes it, since block 1 starts at 3; the range 0
        // to 2 does not.
        if (b.position() > from) laeufe.push_back({{}, {}, true});
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int a = std::max(from, fr.position());
            const int e = std::min(to, fr.position() + fr.length());
            if (a >= e) continue;
            laeufe.push_back({fr.text().mid(a - fr.position(), e - a), fr.charFormat(), false});
        }
    }
    // Entry 0 is the font that \deff0 names. Runs without a family use it, and so do all runs
    // written with a byte font, whose codes belong to that one font.
    QStringList schriften{bytefont ? bytefont->family : doc.defaultFont().family()};
    std::vector<QColor> farben;
    for (const Lauf& l : laeufe) {
        if (l.absatz) continue;
        const QString fam = bytefont ? QString() : schriftfamilie(l.f);
        if (!fam.isEmpty() && !schriften.contains(fam)) schriften << fam;
        if (l.f.hasProperty(QTextFormat::ForegroundBrush)) {
            const QColor c = l.f.foreground().color();
            if (std::find(farben.begin(), farben.end(), c) == farben.end()) farben.push_back(c);
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < schriften.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fmodern ";
        schreibetext(out, schriften[i]);
        out += ";}";
    }
    out += "}";
    if (!farben.empty()) {
        // The bare ";" is entry 0, automatic. The colours in farben therefore count from 1, which
        // is why \cf adds 1 to the position found.
        out += "{\\colortbl;";
        for (const QColor& c : farben)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                   "\\blue" + QByteArray::number(c.blue()) + ";";
        out += "}";
    }
    out += "\n\\pard\\plain ";
    QByteArray letzte = "\\plain\\f0\\fs" + QByteArray::number(defaultFontHalfPoints);
    bool ersterlauf = true;
    for (const Lauf& l : laeufe) {
        if (l.absatz) {
            out += "\\par\n";
            continue;
        }
        // Each format starts from \plain and lists only what is on, so nothing has to be switched
        // off. A bold run in 12 pt gives \plain\f0\fs24\b.
        QByteArray fmt = "\\plain\\f";
        const QString fam = bytefont ? QString() : schriftfamilie(l.f);
        fmt += QByteArray::number(fam.isEmpty() ? 0 : schriften.indexOf(fam));
        fmt += "\\fs" + QByteArray::number(halbpunkte(l.f, doc));
        if (l.f.fontWeight() >= QFont::DemiBold) fmt += "\\b";
        if (l.f.fontItalic()) fmt += "\\i";
        if (l.f.fontUnderline()) fmt += "\\ul";
        if (l.f.fontStrikeOut()) fmt += "\\strike";
        if (l.f.hasProperty(QTextFormat::ForegroundBrush)) {
            const QColor c = l.f.foreground().color();
            fmt +=
                "\\cf" + QByteArray::number(std::find(farben.begin(), farben.end(), c) - farben.begin() + 1);
        }
        const int v = charOffset(l.f);
        if (v > 0) fmt += "\\up" + QByteArray::number(v);
        if (v < 0) fmt += "\\dn" + QByteArray::number(-v);
        // letzte survives a paragraph end, because \par leaves the formatting in force and the
        // next run can go on without repeating it.
        if (ersterlauf || fmt != letzte) {
            // The blank ends the last control word; without it a text "5 kg" after \fs24 would be
            // read as \fs245.
            out += fmt + ' ';
            letzte = fmt;
        }
        ersterlauf = false;
        if (bytefont)
            schreibebytes(out, l.text, l.f, *bytefont);
        else
            schreibetext(out, l.text);
    }
    out += "}";
    return out;
}

}  // namespace

QByteArray writeRtf(const QTextDocument& doc, int from, int to) {
    return schreibertf(doc, from, to, nullptr);
}

QByteArray writeRtf(const QTextDocument& doc, int from, int to, const ByteFont& font) {
    // An empty code function cannot be called, so the range is then written in the ordinary form
    // with the fonts of its runs.
    return schreibertf(doc, from, to, font.code ? &font : nullptr);
}

}  // namespace kalvera::text
