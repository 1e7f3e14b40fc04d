/*
 * Removes a file that is in the way, after a question if the caller wants one. Both entry points
 * share one routine and differ only in the dialog title and the name passed to the error handling.
 */
#include "frame/services/loeschen.h"

#include <QFile>
#include <QFileInfo>

#include "frame/context/globale.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

Status entfernen(globale& g, const QString& datei, bool fragen, const QString& titel, const char* programm) {
    // Success means only that nothing failed: the file is still there after a No, or when a
    // question is due but there are no dialogs. Callers that need it gone must check for
    // themselves.
    if (!QFileInfo::exists(datei)) return Status::ok();
    if (fragen) {
        if (!g.dialoge) return Status::ok();
        ui::Message m;
        m.text = datei;
        m.title = titel;
        m.buttons = ui::Buttons::YesNo;
        m.icon = ui::Icon::Question;
        if (g.dialoge->messageBox(m) != ui::Answer::Yes) return Status::ok();
    }
    return mitfehlerbehandlung(
        g, QString::fromLatin1(programm), 0, QStringLiteral("DELETE FILE ") + datei, [&] {
            QFile f(datei);
            return f.remove() ? Status::ok()
                              : Status::fail(err::FileAccessDenied,
                                             f.errorString().toStdString() + ": " + datei.toStdString());
        });
}

}  // namespace

Status Loeschen(globale& g, const QString& datei, bool fragen) {
    return entfernen(g, datei, fragen, QStringLiteral("vorhandene Datei löschen?"), "loeschen");
}

Status ueberschreiben(globale& g, const QString& datei, bool fragen) {
    return entfernen(g, datei, fragen, QStringLiteral("vorhandene Datei überschreiben?"), "ueberschreiben");
}

}  // namespace kalvera
