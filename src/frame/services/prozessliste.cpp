/*
 * Renders the process table as CSV or as fixed-width text, and reads such lines back. The two
 * formats have separate readers: the CSV fields lead to process ids, while the column splitter
 * relies on the widths that the text writer uses. The searches walk the lines in list order, so
 * their answers depend on that order.
 */
#include "frame/services/prozessliste.h"

#include <QLocale>

#include "platform/os/processtable.h"

namespace kalvera {

namespace {
// Each width includes one separating blank, so the first five add up to text lines of 80
// characters. Changing a width changes writer and reader together.
constexpr int breiteName = 26, breitePid = 9, breiteSitzung = 17, breiteNummer = 12, breiteSpeicher = 16,
              breiteRest = 120;

QString bild(const os::ProcessEntry& p) { return QString::fromStdString(p.name); }
QString speicher(const os::ProcessEntry& p) {
    // German grouping puts points between thousands: 12345 becomes "12.345 K".
    return QLocale(QLocale::German).toString(p.residentKb) + QStringLiteral(" K");
}
QString sitzungsname(const os::ProcessEntry& p) {
    return p.sessionId == 0 ? QStringLiteral("Services") : QStringLiteral("Console");
}
QString quote(const QString& s) {
    QString q = s;
    // Inner quotation marks are doubled, which `csvFelder` undoes: a"b is written as "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
QString spalte(const QString& s, int breite, bool rechts) {
    // Text is cut to one character less than the width, so neighbouring columns never touch.
    const QString t = s.left(breite - 1);
    return (rechts ? t.rightJustified(breite - 1) : t.leftJustified(breite - 1)) + QLatin1Char(' ');
}
}  // namespace

QStringList tasklisteCsv(const std::vector<os::ProcessEntry>& tabelle) {
    QStringList zeilen{QStringLiteral(
        "\"Abbildname\",\"PID\",\"Sitzungsname\",\"Sitz.-Nr.\",\"Speichernutzung\",\"Befehlszeile\"")};
    for (const auto& p : tabelle) {
        QStringList befehl;
        for (const auto& a : p.commandLine) befehl << QString::fromStdString(a);
        zeilen << QStringList{quote(bild(p)),         quote(QString::number(p.pid)),
                              quote(sitzungsname(p)), quote(QString::number(p.sessionId)),
                              quote(speicher(p)),     quote(befehl.join(QLatin1Char(' ')))}
                      .join(QLatin1Char(','));
    }
    return zeilen;
}

QStringList tasklisteText(const std::vector<os::ProcessEntry>& tabelle) {
    auto zeile = [](const QString& a, const QString& b, const QString& c, const QString& d,
                    const QString& e) {
        return spalte(a, breiteName, false) + spalte(b, breitePid, true) + spalte(c, breiteSitzung, false) +
               spalte(d, breiteNummer, true) + spalte(e, breiteSpeicher, true);
    };
    QStringList zeilen{
        zeile(QStringLiteral("Abbildname"), QStringLiteral("PID"), QStringLiteral("Sitzungsname"),
              QStringLiteral("Sitz.-Nr."), QStringLiteral("Speichernutzung")),
        zeile(QString(breiteName - 1, QLatin1Char('=')), QString(breitePid - 1, QLatin1Char('=')),
              QString(breiteSitzung - 1, QLatin1Char('=')), QString(breiteNummer - 1, QLatin1Char('=')),
              QString(breiteSpeicher - 1, QLatin1Char('=')))};
    for (const auto& p : tabelle)
        zeilen << zeile(bild(p), QString::number(p.pid), sitzungsname(p), QString::number(p.sessionId),
                        speicher(p));
    return zeilen;
}

// Splits one line with a two-state scan: commas separate only outside quotation marks, so
// "a,b","12" gives the fields a,b and 12.
QStringList csvFelder(const QString& zeile) {
    QStringList felder;
    QString feld;
    bool inQuotes = false;
    for (int i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < zeile.size() && zeile.at(i + 1) == QLatin1Char('"')) {
                    feld += c;
                    // Skips the second mark of a doubled pair, which would otherwise end the
                    // field.
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                feld += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == QLatin1Char(',')) {
            felder << feld;
            feld.clear();
        } else {
            feld += c;
        }
    }
    // The last field has no comma after it and is added here; an empty line therefore gives one
    // empty field.
    felder << feld;
    return felder;
}

// Returns 0 when the second field is absent or not a number, as in the header line, whose second
// field is "PID".
long long csvPid(const QString& zeile) {
    const QStringList f = csvFelder(zeile);
    if (f.size() < 2) return 0;
    bool ok = false;
    const long long n = f.at(1).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

bool beginntMitProgramm(const QString& zeile, const QString& cprozess) {
    // directly after the opening quotation mark of the first field
    return !cprozess.isEmpty() && zeile.startsWith(QLatin1Char('"')) && zeile.indexOf(cprozess) == 1;
}

long long pidAusListe(const QStringList& zeilen, const QString& cprozess, int& zahl) {
    zahl = 0;
    long long ergebnis = 0;
    for (const QString& z : zeilen) {
        if (!beginntMitProgramm(z, cprozess)) continue;
        ++zahl;
        // Each hit overwrites the one before, so with several instances the last one listed is
        // returned, and `zahl` tells the caller how many there were.
        ergebnis = csvPid(z);
    }
    return ergebnis;
}

// Finds the first process of the wanted program listed after the process `pidu`. With the lines A
// 10, B 20, A 30 and `pidu` 10, a search for B gives 20. From 20, a search for A gives 30.
long long pidnextAusListe(const QStringList& zeilen, const QString& cprozess, long long pidu) {
    bool gefunden = false;
    QString eigenesBild;
    for (const QString& z : zeilen) {
        // The test against 0 keeps lines without a readable id, such as the header, from being
        // taken for the starting process.
        if (csvPid(z) == pidu && pidu != 0) {
            gefunden = true;
            eigenesBild = csvFelder(z).value(0);
            continue;
        }
        if (!gefunden) continue;
        // A further line of the starting program ends the search, as later hits lie behind another
        // instance. This test comes first, so searching for the starting program itself gives 0.
        if (beginntMitProgramm(z, eigenesBild)) return 0;
        if (beginntMitProgramm(z, cprozess)) return csvPid(z);
    }
    return 0;
}

// Cuts by position alone and keeps the padding blanks, so callers must trim. A line that is too
// short leaves the remaining columns empty, and text beyond the last width is dropped.
taskzeile taskspalten(const QString& zeile) {
    int pos = 0;
    auto nimm = [&](int breite) {
        const QString s = zeile.mid(pos, breite);
        pos += breite;
        return s;
    };
    taskzeile t;
    t.pname = nimm(breiteName);
    t.cpid = nimm(breitePid);
    t.sname = nimm(breiteSitzung);
    t.snr = nimm(breiteNummer);
    t.spn = nimm(breiteSpeicher);
    t.rest = nimm(breiteRest);
    return t;
}

}  // namespace kalvera
