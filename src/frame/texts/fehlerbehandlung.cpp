/*
 * Runs platform operations under a common failure handler and decides by the failure number what
 * follows. mitfehlerbehandlung calls the operation and passes a failure to the handler installed
 * in globale, which answers repeat or go on; only repeat makes the loop call the operation again.
 * fehlermelden hands over a failure that has already happened, without the loop. They share the
 * conflict counter g.f1705zaehler: the handler counts it up, and the callers set it back when an
 * operation is finished.
 */
#include "frame/texts/fehlerbehandlung.h"

#include "frame/context/nutzer.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

QString rechts(long long n, int breite) {
    return QString::number(n).rightJustified(breite, QLatin1Char(' '));
}

void hinweis(globale& g, const QString& text) {
    // Without dialogs the note is dropped; the handler's decision stays the same.
    if (!g.dialoge) return;
    ui::Message m;
    m.text = text;
    m.title = QStringLiteral("-PV-");
    m.buttons = ui::Buttons::Ok;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    g.dialoge->messageBox(m);
}

fehlerentscheidung berichten(globale& g, const fehlerfall& f) {
    // With nobody to ask, the answer must be to go on; a repeat here would loop for as long as the
    // operation fails.
    if (!g.dialoge) return fehlerentscheidung::weiter;
    const QString text = fehlerbericht(g, f);
    ui::Message erst;
    erst.text = text;
    erst.title = QStringLiteral("PV-Fehlerbehandlung");
    erst.buttons = ui::Buttons::Ok;
    erst.timeoutMs = 5;
    erst.explains = true;
    g.dialoge->messageBox(erst);

    ui::Message frage;
    frage.text = text;
    frage.title = QStringLiteral("-PV-");
    frage.buttons = ui::Buttons::RetryCancel;
    frage.icon = ui::Icon::Stop;
    return g.dialoge->messageBox(frage) == ui::Answer::Retry ? fehlerentscheidung::wiederholen
                                                             : fehlerentscheidung::weiter;
}

}  // namespace

QString fehlerbericht(const globale& g, const fehlerfall& f) {
    const QString cr = chr13;
    QString t = QStringLiteral("-->Fehlernummer: ") + QString::number(f.nummer) + cr;
    t += QStringLiteral("Meldung:  ") + f.meldung + cr;
    t += QStringLiteral("Programm :") + f.programm + cr;
    t += QStringLiteral("Zeile    :") + QString::number(f.zeile) + cr;
    t += QStringLiteral("Programmzeile: ") + f.quellzeile;
    t += chr13chr10;
    for (int ebene = 0; ebene <= 16; ++ebene) {
        // The report has 17 level lines, 0 to 16; levels beyond the end of the call stack get an
        // empty name, and levels deeper than 16 are left out.
        const QString name = size_t(ebene) < g.aufrufkette.size() ? g.aufrufkette[size_t(ebene)] : QString();
        t += rechts(ebene, 10) + QStringLiteral(" >>>") + name + chr13chr10;
    }
    return t;
}

fehlerentscheidung Fehlerbehandlung(globale& g, const fehlerfall& f) {
    // The user object does not exist yet while it is being created.
    if (g.nutzer) {
        g.nutzer->aplfehler = f.nummer;
        g.nutzer->aplprogramm = f.programm;
        g.nutzer->aplzeile = f.zeile;
    }

    const int n = f.nummer;
    if (n == 1705) {
        // A conflict with another workstation usually clears within moments: repeat after a pause, a
        // bounded number of times for this one occurrence, then give the failure back.
        if (++g.f1705zaehler <= f1705wiederholungen) {
            if (g.warten) g.warten(f1705pausems);
            return fehlerentscheidung::wiederholen;
        }
        g.f1705zaehler = 0;
        return fehlerentscheidung::weiter;
    }
    if (n == 2012 || n == 1573) return fehlerentscheidung::weiter;
    if (n > 1399 && n < 1500) {
        g.fehler14xx = true;
        // Set anew by each failure from 1400 to 1499, so a later 1435 clears what a 1429 has left.
        g.fehler1429 = (n == 1429);
        return fehlerentscheidung::weiter;
    }
    if (n > 1899 && n < 2000) {
        g.fehler19xx = true;
        return fehlerentscheidung::weiter;
    }
    if (n == 1683) {
        hinweis(g, QStringLiteral("-->F1683: Fehlender Index  Modul:") + f.programm +
                       QStringLiteral(" Zeile: ") + rechts(f.zeile, 4) + chr13 +
                       QStringLiteral("-->Verwaltung->Servive-> DB-Designer neu erstellen.ZRK anrufen!"));
        return fehlerentscheidung::weiter;
    }
    if (n == 109) {
        hinweis(g, QStringLiteral("-->F109: Der Zugriff auf den aktuellen Datensatz wurde verweigert.") +
                       chr13 +
                       QStringLiteral(
                           "Ein Datensatz kann nicht von mehreren Anwendern gleichzeitig geändert werden."));
        return fehlerentscheidung::weiter;
    }
    if (n == 2005) {
        hinweis(g, QStringLiteral("-->") + f.programm + QStringLiteral("-->Z.") + rechts(f.zeile, 5) +
                       QStringLiteral("-->F2005: Dieses Kommando ist momentan nicht möglich.") + chr13 +
                       QStringLiteral("Ein anderer Nutzer nutzt eine exclusiv benötigte Datei!"));
        return fehlerentscheidung::weiter;
    }
    return berichten(g, f);
}

Status mitfehlerbehandlung(globale& g, const QString& programm, int zeile, const QString& quellzeile,
                           const std::function<Status()>& op) {
    for (;;) {
        // With a lasting conflict the operation runs up to 16 times, and after a Retry in the
        // report even more often, so it must bear being started again from the beginning.
        Status s = op();
        if (s.isOk()) {
            // The next operation starts with its full number of repetitions.
            g.f1705zaehler = 0;
            return s;
        }
        if (!g.fehlerbehandlung) return s;
        fehlerfall f{s.number, QString::fromStdString(s.message),
                     quellzeile.isEmpty() ? QStringLiteral(" ") : quellzeile, programm, zeile};
        if (g.fehlerbehandlung(g, f) != fehlerentscheidung::wiederholen) {
            g.f1705zaehler = 0;
            return s;
        }
    }
}

Status fehlermelden(globale& g, const QString& programm, const QString& quellzeile, Status s) {
    if (s.isOk() || !g.fehlerbehandlung) return s;
    const fehlerfall f{s.number, QString::fromStdString(s.message),
                       quellzeile.isEmpty() ? QStringLiteral(" ") : quellzeile, programm, 0};
    // The operation has run already: a decision to repeat it cannot be followed.
    (void)g.fehlerbehandlung(g, f);
    // The handler may have counted this failure as a repetition; without the reset the next
    // operation would have one fewer.
    g.f1705zaehler = 0;
    return s;
}

}  // namespace kalvera
