#include "frame/logon/notabmeld.h"

#include <QDir>
#include <QFile>

#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/logon/sitzung.h"
#include "frame/services/tabellenwerte.h"
#include "frame/services/zeit.h"
#include "frame/texts/fehlerbehandlung.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
void kurzmeldung(globale& g, const QString& text, const QString& titel) {
    if (!g.dialoge) return;
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.timeoutMs = 1;
    g.dialoge->messageBox(m);
}

Status leeren(globale& g, tables::Workspace& ws, const std::shared_ptr<tables::Database>& db,
              const char* tabelle, bool packen) {
    if (!db->hasTable(tabelle)) return Status::ok();
    const std::string alias = std::string("x_") + tabelle;
    tables::UseOptions o;
    o.alias = alias;
    o.exclusive = true;
    o.noSelect = true;
    auto c =
        mitfehlerbehandlung<tables::Cursor*>(g, QStringLiteral("notabmeld"), 0, QString::fromLatin1(tabelle),
                                             [&]() { return ws.use(db, tabelle, o); });
    if (!c) return c.status();
    Status s = packen ? c.value()->pack() : c.value()->zap();
    proceedDespite(ws.close(alias), "closing an alias opened here only drops it");
    if (!s) return fehlermelden(g, QStringLiteral("notabmeld"), QString::fromLatin1(tabelle), s);
    return s;
}
}  // namespace

void notabmeld(globale& g) {
    programmrahmen rahmen(g, QStringLiteral("notabmeld"));
    kurzmeldung(g, QStringLiteral("in Arbeit 02/2019"), QStringLiteral("notabmeld()"));
    if (!g.nutzer) return;
    nutzer& n = *g.nutzer;
    const QString datenordner = QDir(g.sys2008).filePath(QStringLiteral("daten"));

    std::unique_ptr<tables::Workspace> eigener;
    tables::Workspace* ws = g.hauptarbeitsbereich;
    if (!ws) {
        eigener = std::make_unique<tables::Workspace>(tables::Settings::unbuffered());
        ws = eigener.get();
    }
    auto db = tables::Database::openProgramFolder(pfad(g.sys2008));
    if (!db) {
        if (g.fehlerbehandlung)
            g.fehlerbehandlung(g, {db.status().number, QString::fromStdString(db.status().message),
                                   QStringLiteral(" "), QStringLiteral("notabmeld"), 0});
        return;
    }
    const std::string alias = "nutzer";
    tables::Cursor* c = ws->cursor(alias);
    if (!c) {
        tables::UseOptions o;
        o.alias = alias;
        o.exclusive = false;
        auto r = ws->use(db.value(), "nutzer", o);
        if (!r) return;
        c = r.value();
    } else {
        proceedDespite(ws->select(alias), "the count below works on the cursor itself");
    }

    // Sessions still alive, this one included; a row left marked by a program that has ended does not count.
    int angemeldet = 0;
    proceedDespite(c->setOrder(""), "record order always exists; the count needs no order");
    for (Status s = c->top(); s && !c->eof(); s = c->skip())
        if (!c->deleted() && feld(*c, "angemeldet").asLogical() &&
            sitzungssperre::lebt(datenordner, textvon(*c, "nutzer")))
            ++angemeldet;
    if (angemeldet > 1)
        kurzmeldung(g, QStringLiteral("%1").arg(angemeldet, 10) + QStringLiteral("Nutzer sind angemeldet."),
                    QStringLiteral("notabmeld()"));
    kurzmeldung(g, QStringLiteral("Abm. des Nutzers =") + n.kennzeichen, QStringLiteral("Kalvera-Abmeldung"));

    const QDateTime jetzt = zeitpunkt(g);
    std::vector<std::pair<std::string, tables::Value>> werte = {{"angemeldet", tables::Value(false)}};
    if (c->fieldIndex("abmeldzeit") >= 0) werte.emplace_back("abmeldzeit", wert(jetzt));
    // A failure has gone to the error handler; the session lock below is given back all the same, so that the
    // row does not count as a live session.
    const Status abgemeldet = mitfehlerbehandlung(
        g, QStringLiteral("notabmeld"), 0, QStringLiteral("replace angemeldet"), [&]() -> Status {
            auto r = c->replaceWhere(werte, "ALLTRIM(nutzer) == ?1", {wert(n.kennzeichen.trimmed())});
            if (!r) {
                c->revert();
                return r.status();
            }
            Status s = c->commit();
            if (!s) c->revert();
            return s;
        });
    proceedDespite(abgemeldet, "the error handler has reported it; the log-off goes on");

    if (n.sitzung) n.sitzung->freigeben();
    // The running program's working tables (its positions, ortcursor, rechfiles) live in its own working
    // folder, which goes with it whoever else is logged in.
    if (Status s = eigenenArbeitsordnerEntfernen(g); !s)
        qWarning("Kalvera: Arbeitsordner: %s", s.message.c_str());

    // Shared tables only when this was the one live session: each is opened exclusively first, so a table
    // that another program holds keeps its rows. Each failure has gone to the error handler.
    if (angemeldet == 1) {
        if (leeren(g, *ws, db.value(), "positionen", false) && db.value()->hasTable("positionen") &&
            g.dialoge)
            g.dialoge->waitWindow(QStringLiteral("Positionen wurden bereinigt!"), 1000);
        proceedDespite(ws->close(alias), "the users table is opened exclusively next");
        proceedDespite(leeren(g, *ws, db.value(), "nutzer", true), "reported by leeren");
        tables::UseOptions o;
        o.alias = alias;
        o.exclusive = false;
        if (auto r = ws->use(db.value(), "nutzer", o); !r)
            (void)fehlermelden(g, QStringLiteral("notabmeld"), QStringLiteral("USE nutzer"), r.status());
    }
}

}  // namespace kalvera
