/*
 * Clears the way for a new invoice document by asking about an existing one and deleting it.
 * ueberschreibfrage looks the file up in the list it is given and takes from there the date and
 * time that ueberschreibtext puts into the question. The answer true therefore means that the path
 * is free: an old document is already gone before the new one is written.
 */
#include "billing/ueberschreibfrage.h"

#include <QFile>
#include <QFileInfo>

#include "platform/uicore/dialogs.h"

namespace kalvera {

QString ueberschreibtext(const QString& name, const QDate& fd, const QString& ft, const QDateTime& jetzt) {
    QString wann;
    const QTime gespeichert = QTime::fromString(ft, QStringLiteral("hh:mm"));
    // The age in whole minutes, computed from the times of day alone, so it counts only together
    // with the date comparison below. At 14:30 a file saved today at 14:05 gives 25 and is
    // described by its age; one saved at 13:10 gives 80 and is described by its time.
    const int minuten = gespeichert.isValid()
                            ? gespeichert.secsTo(QTime(jetzt.time().hour(), jetzt.time().minute())) / 60
                            : 0;
    if (fd == jetzt.date() && minuten >= 60)
        wann = QStringLiteral("wurde heute um ") + ft + QStringLiteral(" Uhr zuletzt gespeichert.");
    else if (fd == jetzt.date())
        wann =
            QStringLiteral("wurde vor ") + QString::number(minuten) + QStringLiteral(" Minuten gespeichert.");
    else
        wann = QStringLiteral("wurde zuletzt gespeichert am: ") + fd.toString(QStringLiteral("dd.MM.yy")) +
               QStringLiteral(" ") + ft + QStringLiteral(" Uhr.");
    return QStringLiteral("Die Rechnungsdatei ") + name + QStringLiteral("\n") + wann +
           QStringLiteral("\nDatei überschreiben?");
}

Result<bool> ueberschreibfrage(const QString& pfad, bool fragen, const std::vector<rechnungsdatei>& liste,
                               ui::Dialogs& dialoge, const QDateTime& jetzt) {
    const QFileInfo info(pfad);
    if (!info.exists()) return true;
    // Without fragen the permission stands from the start; with it only a Yes grants it, so an
    // unlisted file leaves it false without a message.
    bool erlaubt = !fragen;
    if (fragen) {
        const QString name = info.completeBaseName().toUpper();
        if (const rechnungsdatei* d = rechnungsdatei_suchen(liste, info.fileName())) {
            ui::Message m;
            m.text = ueberschreibtext(name, d->fd, d->ft, jetzt);
            m.title = QStringLiteral("GOÄ/IV -Rechnungserstellung");
            m.buttons = ui::Buttons::YesNo;
            m.icon = ui::Icon::Question;
            erlaubt = dialoge.messageBox(m) == ui::Answer::Yes;
        }
    }
    if (erlaubt) {
        QFile f(pfad);
        // A file that cannot be removed must not be answered with true, since the caller would
        // then take the path as free.
        if (!f.remove())
            return Result<bool>::fail(err::FileAccessDenied,
                                      (f.errorString() + QStringLiteral(": ") + pfad).toStdString());
    }
    return erlaubt;
}

}  // namespace kalvera
