/*
 * Carries out toolbar and menu commands that work on the shared globale: calendar, calculator,
 * report, progress display and image unpacking. Dialogs, clock and main workspace are optional
 * here, and each function skips the part whose service is absent. Failures of the calculator and
 * of the unpacking go back to the caller as a status or result.
 */
#include "frame/forms/leistenbefehle.h"

#include <QFile>

#include "frame/context/globale.h"
#include "frame/forms/formen.h"
#include "platform/image/bitmaps.h"
#include "platform/os/processes.h"
#include "platform/tables/workspace.h"
#include "platform/ui/form.h"
#include "platform/ui/formregistry.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

void termine(globale& g) {
    if (g.uhr) datumzeigen(g, g.uhr->today());
}

void datumzeigen(globale& g, const QDate& datum) {
    // The century setting belongs to the main workspace and stays on after the calendar has been
    // shown.
    if (g.hauptarbeitsbereich) g.hauptarbeitsbereich->settings().formats.century = true;
    if (g.dialoge) g.dialoge->calendar(datum);
}

Status rechner(globale& g, os::Processes& prozesse) {
    const QString programm = g.sys2008 + QStringLiteral("/calc.exe");
    auto pid = prozesse.start(QFile::encodeName(programm).toStdString(), {});
    // The process id is dropped; the caller learns only whether the start succeeded.
    return pid ? Status::ok() : pid.status();
}

void berichte(globale& g, const formverzeichnis& v) {
    QString b_name, b_bezeichn, b_parameter;
    QVariant zeiger;
    if (g.formulare && g.formulare->active()) zeiger = g.formulare->active()->property("zeiger");
    // The report list would fill b_name; this program has no report.
    if (b_name.isEmpty()) return;
    DoForm(g, v, b_parameter.isEmpty() ? QStringLiteral("druck") : b_parameter, {b_name, b_bezeichn, zeiger});
}

void fortschritt(globale& g, int prozent) {
    if (g.dialoge)
        g.dialoge->showWaitWindow(QStringLiteral("...") + QString::number(prozent).rightJustified(3) +
                                  QStringLiteral("% ..."));
}

Result<QString> pgz_to_bmp(globale& g, const QString& pgzdatei) {
    Result<QString> bmp = pgzEntpacken(pgzdatei);
    // The dialogs only announce the outcome; without them the unpacking still runs and its result
    // is returned.
    if (g.dialoge) {
        if (bmp) {
            g.dialoge->waitWindow(QStringLiteral("pvg_to_bmp ok"), 1000);
        } else {
            ui::Message m;
            m.text = QStringLiteral("pvg_to_bmp fehlgeschlagen: ") + pgzdatei;
            m.title = QStringLiteral("pvg_to_bmp");
            m.icon = ui::Icon::Exclamation;
            m.timeoutMs = 1000;
            m.explains = true;
            g.dialoge->messageBox(m);
        }
    }
    return bmp;
}

}  // namespace kalvera
