/*
 * Fetches the result file over FTP into a local copy, reads and deletes that copy, and turns the
 * metres in it into kilometres. hlocalresult does the fetching and the messages; entfernung_lesen
 * works on the bytes alone and reports through its flags what it met. Without a usable distance
 * the answer is -1.
 */
#include "billing/entfernungsergebnis.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "ftp/ftppalvendo.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

const QString kTitel = QStringLiteral("hlocalresult -xml-Daten");

void meldung(ui::Dialogs& d, const QString& text) {
    ui::Message m;
    m.text = text;
    m.title = kTitel;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    (void)d.messageBox(m);
}

}  // namespace

entfernungslesung entfernung_lesen(const QByteArray& inhalt) {
    entfernungslesung l;
    for (QString z : QString::fromUtf8(inhalt).split('\n')) {
        if (z.endsWith('\r')) z.chop(1);
        // The search below runs on the cut lines, so a tag or number beyond column 80 is not seen.
        l.zeilen << z.left(80);
    }
    // A final line feed makes split add an empty last entry, which is no line of the file.
    if (!inhalt.isEmpty() && inhalt.endsWith('\n')) l.zeilen.removeLast();
    for (const QString& z : l.zeilen) {
        if (!z.contains(QLatin1String("<meter>"))) continue;
        l.gefunden = true;
        // For a line made of the opening tag, 12345 and the closing tag, auf is 6 and zu is 12, so
        // zahl is "12345" and km becomes 12.345. The tag has to be the first on its line, since
        // the first ">" counts.
        const qsizetype auf = z.indexOf('>'), zu = z.indexOf(QLatin1String("</"));
        const QString zahl = auf >= 0 && zu > auf ? z.mid(auf + 1, zu - auf - 1).trimmed() : QString();
        // Metres as digits with an optional decimal point: anything else is no distance.
        static const QRegularExpression meter(QStringLiteral("^[0-9]{1,9}([.][0-9]+)?$"));
        if (meter.match(zahl).hasMatch()) {
            const double km = zahl.toDouble() / 1000.0;
            // 1000000 metres give 1000 km and pass; 1000001 are refused.
            if (km >= 0 && km <= kEntfernungMaxKm) {
                l.km = km;
                return l;
            }
        }
        l.unplausibel = true;
        return l;
    }
    return l;
}

QString hlocal_lokaldatei(qint64 prozess) {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kalvera-%1.xml").arg(prozess));
}

double hlocalresult(ftpumgebung& u, bool ftp_is_ok, const hlocalresult_einstellungen& e,
                    const std::function<void(const QStringList&)>& zeilen_zeigen) {
    if (!ftp_is_ok) {
        u.dialoge.waitWindow(QStringLiteral("WWW-Dienst nicht gewünscht!"), 100);
        return -1;
    }
    const QString lokal = e.lokaldatei.isEmpty() ? hlocal_lokaldatei(::getpid()) : e.lokaldatei;
    QFile::remove(lokal);  // an earlier result is never taken for this one
    QElapsedTimer uhr;
    uhr.start();
    bool geholt = false;
    for (int versuch = 0; versuch < std::max(1, e.versuche) && !geholt; ++versuch) {
        geholt = ftp_getfile(u, QStringLiteral("U"), e.webdatei, lokal, true);
        // The time limit is looked at between fetches, so a running one is not cut short; the last
        // test spares the wait after the final try. A setting of 0 tries still fetches once.
        if (geholt || uhr.elapsed() >= e.hoechstdauerMs || versuch + 1 >= e.versuche) break;
        u.dialoge.waitWindow(QStringLiteral("Warten auf FTP-Daten..."), e.pauseMs);
    }
    if (!geholt) {
        meldung(u.dialoge, QStringLiteral("Keine FTP-Daten erhalten: die Entfernung bleibt unverändert."));
        return -1;
    }
    QFile datei(lokal);
    QByteArray inhalt;
    if (datei.open(QIODevice::ReadOnly)) inhalt = datei.readAll();
    datei.close();
    QFile::remove(lokal);
    // A copy that could not be opened leaves inhalt empty and ends in the message that the tag was
    // not found.
    const entfernungslesung l = entfernung_lesen(inhalt);
    if (!l.gefunden) {
        meldung(u.dialoge, QStringLiteral("<meter> nicht gefunden"));
        if (zeilen_zeigen) zeilen_zeigen(l.zeilen);
    } else if (l.unplausibel) {
        meldung(u.dialoge,
                QStringLiteral("Keine Entfernung von 0 bis %1 km in <meter>: die Entfernung bleibt "
                               "unverändert.")
                    .arg(kEntfernungMaxKm, 0, 'f', 0));
    }
    return l.km;
}

}  // namespace kalvera
