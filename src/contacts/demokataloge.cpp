// kalvera-demokataloge PROGRAMMORDNER KATALOGORDNER: lays the demo catalogues of the contact road into the
// data folder of a program folder. Each file KATALOGORDNER/<table>.tsv holds rows of that table: a header
// line with field names, then tab-separated values (numbers with a decimal point, dates yyyy-mm-dd,
// logicals true/false); lines starting with '#' are notes. A table that holds rows already is left as it is.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "daten/tabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

using namespace kalvera;

namespace {

// Turns one cell of a catalogue line into a value of the field's type. An empty optional means
// that the text doesn't fit the field or that the type has no conversion here; main then ends the
// run with the file, line and column name.
std::optional<tables::Value> feldwert(const tables::FieldDef& f, const QString& text) {
    using tables::FieldType;
    switch (f.type) {
        case FieldType::Character:
            return wert(text);
        case FieldType::Memo:
            return tables::Value::memo(text.toStdString());
        case FieldType::Numeric:
        case FieldType::Integer: {
            if (text.trimmed().isEmpty()) return tables::Value(0.0);
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            if (!ok) return std::nullopt;
            // The cast for integer fields cuts the decimals off and doesn't round: "3.7" is stored
            // as 3.
            return f.type == FieldType::Integer ? tables::Value(static_cast<long long>(v)) : tables::Value(v);
        }
        case FieldType::Logical:
            // Only the exact lower-case word gives true. Other texts, such as "True" or "1",
            // become false without an error.
            return tables::Value(text.trimmed() == QStringLiteral("true"));
        case FieldType::Date: {
            const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
            // An empty cell passes as an invalid QDate, so a row may leave its date out; text that
            // is present but unreadable is refused.
            if (!text.trimmed().isEmpty() && !d.isValid()) return std::nullopt;
            return wert(d);
        }
        default:
            return std::nullopt;
    }
}

// Answers the exit code 1, so that main can report and leave in one return statement.
int fehler(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: kalvera-demokataloge PROGRAMMORDNER KATALOGORDNER\n");
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    const QDir kataloge(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(QDir(ordner).filePath(QStringLiteral("daten")));
    auto db = tables::Database::openProgramFolder(ordner.toStdString());
    if (!db) return fehler(QString::fromStdString(db.status().message));
    // Must outlive the file loop: `def` and the pointers in `felder` refer into these definitions.
    const auto definitionen = tabellendefinitionen();
    tables::Workspace ws(tables::Settings::unbuffered());

    for (const QString& datei : kataloge.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        const std::string tabelle = QFileInfo(datei).completeBaseName().toStdString();
        const tables::TableDef* def = nullptr;
        for (const auto& d : definitionen)
            if (d.name == tabelle) def = &d;
        if (!def) return fehler(QStringLiteral("%1: keine Tabelle dieses Namens").arg(datei));
        if (auto r = db.value()->ensureTable(*def); !r)
            return fehler(QStringLiteral("%1: %2").arg(datei, QString::fromStdString(r.status().message)));
        auto c = ws.use(db.value(), tabelle);
        if (!c) return fehler(QString::fromStdString(c.status().message));
        tables::Cursor& t = *c.value();
        // One row is enough to skip the file, so that a second run doesn't append the same
        // catalogue again.
        if (t.count().valueOr(0) > 0) continue;

        QFile f(kataloge.filePath(datei));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return fehler(QStringLiteral("%1: nicht lesbar").arg(datei));
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        // Lines starting with '#' are notes on the file (such as "sample only"), not rows.
        QString kopfzeile = in.readLine();
        while (kopfzeile.startsWith(QLatin1Char('#')) && !in.atEnd()) kopfzeile = in.readLine();
        const QStringList kopf = kopfzeile.split(QLatin1Char('\t'));
        std::vector<const tables::FieldDef*> felder;
        // Resolves the header once, so that felder[i] describes column i of every row below. An
        // unknown name stops here, before a row of this file is appended.
        for (const QString& k : kopf) {
            const tables::FieldDef* fd = def->field(k.trimmed().toStdString());
            if (!fd) return fehler(QStringLiteral("%1: unbekanntes Feld %2").arg(datei, k));
            felder.push_back(fd);
        }
        int zeile = 1;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            // Counted before the skip below, so that blank lines and notes between the rows
            // advance the number shown in errors.
            ++zeile;
            if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
            const QStringList werte = text.split(QLatin1Char('\t'));
            // The row is converted completely before the table is touched, so a bad value leaves
            // no half-filled record behind.
            std::vector<std::pair<std::string, tables::Value>> satz;
            // The shorter side ends the loop. With three header fields and two values, only the
            // first two fields are written; values beyond the header are ignored.
            for (size_t i = 0; i < felder.size() && i < static_cast<size_t>(werte.size()); ++i) {
                const auto v = feldwert(*felder[i], werte[static_cast<int>(i)]);
                if (!v)
                    return fehler(QStringLiteral("%1:%2: Wert von %3")
                                      .arg(datei)
                                      .arg(zeile)
                                      .arg(kopf[static_cast<int>(i)]));
                satz.emplace_back(felder[i]->name, *v);
            }
            // The new record has to exist before replace can fill it. A failure of either step is
            // reported with the same line number.
            Status s = t.appendBlank();
            if (s) s = t.replace(satz);
            if (!s)
                return fehler(
                    QStringLiteral("%1:%2: %3").arg(datei).arg(zeile).arg(QString::fromStdString(s.message)));
        }
    }
    return 0;
}
