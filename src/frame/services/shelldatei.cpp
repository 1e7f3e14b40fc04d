/*
 * Deletes the old result file, runs the program to its end and then polls for the new file. A
 * failed deletion or start returns early with its status and leaves `exitcode` empty.
 */
#include "frame/services/shelldatei.h"

#include <QFileInfo>

#include "frame/context/globale.h"
#include "frame/services/loeschen.h"
#include "platform/os/processes.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

shelldateiergebnis shelldatei(globale& g, os::Processes& prozesse, const QString& programm,
                              const QStringList& argumente, const QString& dn, int sek, bool ausgabe) {
    programmrahmen rahmen(g, QStringLiteral("shelldatei"));
    shelldateiergebnis e;
    if (Status s = Loeschen(g, dn, false); !s) {
        e.status = s;
        return e;
    }
    std::vector<std::string> args;
    for (const QString& a : argumente) args.push_back(a.toStdString());
    auto r = ausgabe ? prozesse.run(programm.toStdString(), args, -1, dn.toStdString())
                     : prozesse.run(programm.toStdString(), args, -1);
    if (!r) {
        e.status = r.status();
        return e;
    }
    e.exitcode = r.value();
    for (int i = 0; i < sek; ++i) {
        // The look comes before the wait, so a file that is already there costs no delay.
        if (QFileInfo::exists(dn)) {
            e.vorhanden = true;
            break;
        }
        if (g.dialoge) g.dialoge->waitWindow(QString(), 1000);
    }
    // With `sek` at 0 or less the loop body does not run; this is then the one look.
    if (!e.vorhanden && sek <= 0) e.vorhanden = QFileInfo::exists(dn);
    return e;
}

}  // namespace kalvera
