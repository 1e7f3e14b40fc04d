/*
 * Maintains the master tables: adding catalogue keys, thinning out streets and deleting the oldest
 * year of contacts. oeffnen has to succeed first, as the other table methods work through the
 * cursors it stores. New keys and the deletion of a year are put to the user before a row is
 * changed. Deleted rows are at first marked and leave the file in a later pack. Messages go
 * through the dialogs of the shared globals, which must be set before use.
 */
#include "contacts/datenservice.h"

#include <set>
#include <vector>

#include "contacts/nachschlagen.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

// The fields that travel when goaeneu moves a row; one left out would stay behind in the old place
// and join another key.
const char* const goaefelder[] = {"ckey", "punkte", "euro1", "faktor", "euro2_3", "gtext", "gmem"};

// The record numbers of the visible rows in the cursor's current order.
Result<std::vector<std::int64_t>> satznummern(tables::Cursor& c) {
    // Taken beforehand so that callers can jump to rows, rewrite or mark them without upsetting a
    // running walk.
    std::vector<std::int64_t> n;
    if (Status s = c.top(); !s) return s;
    while (!c.eof()) {
        n.push_back(c.recno());
        if (Status s = c.skip(); !s) return s;
    }
    return n;
}

}  // namespace

// 42 gets eight leading blanks; a number of more than ten digits is not cut.
QString zehnstellig(long long n) { return QString::number(n).rightJustified(10, QLatin1Char(' ')); }

service_logik::service_logik(globale& g, tables::Workspace& ws) : g_(g), ws_(ws) {}

Status service_logik::oeffnen(const std::shared_ptr<tables::Database>& db) {
    struct tabelle {
        const char* name;
        bool exklusiv;
        const char* ordnung;
        tables::Cursor** ziel;
    };
    // An entry holds the address of a cursor member, so one loop opens the tables and sets the
    // members. Except for parameter, the tables are opened exclusively.
    const tabelle tabellen[] = {
        {"strassen", true, "strasse", &strassen_},
        {"kontakte", true, "", &kontakte_},
        {"goae", true, "", &goae_},
        {"lfdposit", true, "", &lfdposit_},
        {"ebm", true, "cebmkey", &ebm_},
        {"parameter", false, "", &parameter_},
    };
    for (const auto& t : tabellen) {
        tables::UseOptions o;
        o.exclusive = t.exklusiv;
        o.order = t.ordnung;
        auto c = ws_.use(db, t.name, o);
        if (!c) {
            // All or nothing: closing everything also ends the cursors opened in earlier rounds,
            // so the members are reset rather than left pointing at them.
            ws_.closeAll();
            for (const auto& u : tabellen) *u.ziel = nullptr;
            return Status::fail(c.status().number, "Die Tabelle " + std::string(t.name) +
                                                       " kann nicht geöffnet werden: " + c.status().message);
        }
        *t.ziel = *c;
    }
    return Status::ok();
}

void service_logik::melden(const QString& text, const QString& titel) {
    ui::Message m;
    m.text = text;
    m.title = titel;
    g_.dialoge->messageBox(m);
}

bool service_logik::fragen(const QString& text, const QString& titel) {
    ui::Message m;
    m.text = text;
    m.title = titel;
    m.buttons = ui::Buttons::YesNo;
    m.icon = ui::Icon::Question;
    // An answer other than Yes counts as a refusal.
    return g_.dialoge->messageBox(m) == ui::Answer::Yes;
}

bool service_logik::berechtigt() {
    // A missing user object is treated like a user without the right.
    if (g_.nutzer && g_.nutzer->autorisiert(1)) return true;
    ui::Message m;
    m.text = QStringLiteral("Die Stammdaten dürfen Sie nicht ändern: Ihnen fehlt das Recht dazu!");
    m.title = QStringLiteral("Datenservice");
    m.explains = true;
    g_.dialoge->messageBox(m);
    return false;
}

// Inserts a key behind another in storage order, so contents are shifted from record to record.
// With A, B, C in records 1 to 3 and X wanted after A, record 4 is appended, C moves to 4, B to 3,
// and X overwrites 2. An after-key that is not found lets the shift run to the front, and X
// becomes the first row.
service_logik::neuergebnis service_logik::goaeneu(const QString& text, const QString& nachckey) {
    const QString neu = text.trimmed();
    const QString nach = nachckey.trimmed();
    if (neu.isEmpty()) return neuergebnis::leer;
    if (!berechtigt()) return neuergebnis::verweigert;
    tables::Cursor& c = *goae_;
    proceedDespite(ws_.select("goae"), "the form opened the table; a selection only sets the default alias");
    (void)c.setOrder("");
    // The order was just cleared, so the numbers come as the rows are stored; the shift takes
    // neighbours in this list for neighbours in the table.
    auto gelesen = satznummern(c);
    if (!gelesen) {
        melden(QString::fromStdString(gelesen.status().message), QStringLiteral("GOÄ-Bestätigung"));
        return neuergebnis::abgelehnt;
    }
    std::vector<std::int64_t> nummern = *gelesen;
    for (auto n : nummern) {
        (void)c.goTo(n);
        // The comparison is trimmed and case-sensitive; a hit returns before the question, with
        // nothing changed.
        if (textvon(c, "ckey").trimmed() == neu) {
            ui::Message m;
            m.text = QStringLiteral("Neuer Ckey: %1 ist bereits vorhanden!").arg(neu);
            m.icon = ui::Icon::Exclamation;
            g_.dialoge->messageBox(m);
            return neuergebnis::vorhanden;
        }
    }
    if (!fragen(QStringLiteral("Neuer Ckey: %1 nach Ckey: %2").arg(neu, nach),
                QStringLiteral("GOÄ-Bestätigung")))
        return neuergebnis::abgelehnt;

    Status s = c.appendBlank();
    // The blank row has to be last in the list, for it takes the first row that is moved.
    if (s) nummern.push_back(c.recno());
    // From the previous last row backwards, each row moves into the row behind it until the after-key row.
    std::size_t ziel = nummern.size() - 1;
    // The test of s comes first: after a failed append the list may be empty and ziel no usable
    // index.
    while (s && ziel > 0) {
        const auto quelle = nummern[ziel - 1];
        if (s = c.goTo(quelle); !s) break;
        if (textvon(c, "ckey").trimmed() == nach) break;
        // Copied out before the cursor leaves the source row.
        std::vector<std::pair<std::string, tables::Value>> werte;
        for (const char* f : goaefelder) werte.emplace_back(f, feld(c, f));
        // A row marked for deletion keeps its mark as it moves: the mark belongs to the key, not the place.
        const bool markiert = c.deleted();
        if (s = c.goTo(nummern[ziel]); s) s = c.replace(werte);
        // The recall is needed because the target may still bear the mark of the row that has just
        // moved out of it.
        if (s) s = markiert ? c.deleteRecord() : c.recall();
        --ziel;
    }
    // This place holds either contents already copied to the row behind it or the appended blank
    // row, so overwriting loses nothing.
    if (s) s = c.goTo(nummern[ziel]);
    if (s && c.deleted()) s = c.recall();
    if (s)
        s = c.replace({{"ckey", wert(neu)},
                       {"punkte", tables::Value(0.0)},
                       {"euro1", tables::Value(0.0)},
                       {"faktor", tables::Value(0.0)},
                       {"euro2_3", tables::Value(0.0)},
                       {"gtext", wert(QString())},
                       {"gmem", wert(QString())}});
    // A failed write answers abgelehnt just as a refusal by the user does; the message tells them
    // apart.
    if (!s) {
        c.revert();
        melden(QString::fromStdString(s.message), QStringLiteral("GOÄ-Bestätigung"));
        return neuergebnis::abgelehnt;
    }
    return neuergebnis::angelegt;
}

// Needs no shifting as in goaeneu: the table is opened with the order cebmkey, which places the
// new row by its key.
service_logik::neuergebnis service_logik::ebmneu(const QString& text) {
    const QString neu = text.trimmed();
    if (neu.isEmpty()) return neuergebnis::leer;
    if (!berechtigt()) return neuergebnis::verweigert;
    tables::Cursor& c = *ebm_;
    proceedDespite(ws_.select("ebm"), "the form opened the table; a selection only sets the default alias");
    // Compares whole trimmed keys, so 0120 does not collide with 01207.
    auto da = c.count("ALLTRIM(cebmkey) == ?1", {wert(neu)});
    if (da && *da > 0) {
        ui::Message m;
        m.text = QStringLiteral("Neuer EBM-Schlüssel: %1 ist bereits vorhanden!").arg(neu);
        m.icon = ui::Icon::Exclamation;
        g_.dialoge->messageBox(m);
        return neuergebnis::vorhanden;
    }
    if (!fragen(QStringLiteral("Neuen EBM-Schlüssel: %1 anlegen?").arg(neu),
                QStringLiteral("EBM-Bestätigung")))
        return neuergebnis::abgelehnt;
    Status s = c.appendBlank();
    if (s)
        s = c.replace({{"cebmkey", wert(neu)},
                       {"e_p", wert(QStringLiteral("E"))},
                       {"punkte", tables::Value(0.0)},
                       {"euro", tables::Value(0.0)},
                       {"leistung", wert(QStringLiteral("neue EBM-Leistung in Euro"))}});
    if (!s) {
        c.revert();
        melden(QString::fromStdString(s.message), QStringLiteral("EBM-Bestätigung"));
        return neuergebnis::abgelehnt;
    }
    return neuergebnis::angelegt;
}

Status service_logik::katalogspeichern(tables::Cursor& katalog) {
    // Comes before the rights check, so a user who changed nothing gets no refusal.
    if (!katalog.hasChanges()) return Status::ok();
    if (!berechtigt()) {
        // The edits are discarded, as they would otherwise wait in the cursor for a later commit.
        katalog.revert();
        return Status::fail(err::NotPermitted, "Die Änderungen wurden nicht gespeichert.");
    }
    return katalog.commit();
}

// The street order puts equal names side by side, so comparing with the previous name is enough:
// Ring, Ring, Weg marks the second Ring and answers 1.
Result<int> service_logik::strassenverdichten() {
    tables::Cursor& c = *strassen_;
    proceedDespite(ws_.select("strassen"),
                   "the form opened the table; a selection only sets the default alias");
    if (Status s = c.setOrder("strasse"); !s) return s;
    auto nummern = satznummern(c);
    if (!nummern) return nummern.status();
    // Since it starts empty, rows with a blank name equal it and are marked, the first of them
    // included.
    QString vorher;  // the starting value, one blank, trimmed
    int geloescht = 0;
    Status s;
    for (auto n : *nummern) {
        if (s = c.goTo(n); !s) break;
        const QString name = textvon(c, "strasse").trimmed();
        if (name == vorher) {
            ++geloescht;
            if (s = c.deleteRecord(); !s) break;
        } else {
            vorher = name;
        }
    }
    // The marks are stored before the message and the datasheet appear, so further editing starts
    // from a saved state.
    if (s && c.buffered()) s = c.commit();
    if (!s) {
        c.revert();
        return s;
    }
    (void)c.top();
    ui::Message m;
    m.text = QStringLiteral("Die Korrektur erfolgt im Datenblattmodus (Esc zum Beenden)!") + chr10chr13 +
             zehnstellig(geloescht) +
             QStringLiteral("-Löschungen von Strassen erfolgten durch Markierung in der 1.Spalte !");
    m.icon = ui::Icon::Information;
    g_.dialoge->messageBox(m);
    // An optional hook that may change rows further, hence the second commit before the pack. What
    // happens there does not enter the count returned.
    if (datenblatt) datenblatt(c);
    if (c.buffered() && c.hasChanges()) {
        if (s = c.commit(); !s) return s;
    }
    if (s = c.pack(); !s) return s;
    melden(QStringLiteral("Strassen wurden verdichtet"));
    return geloescht;
}

Result<service_logik::loeschzahlen> service_logik::jahrloeschen() {
    if (!berechtigt()) return loeschzahlen{};
    tables::Cursor& k = *kontakte_;
    proceedDespite(ws_.select("kontakte"),
                   "the form opened the table; a selection only sets the default alias");
    // The year of a contact is its field, not the place of its running number: the oldest year is the
    // smallest year any contact has.
    auto aelteste = k.max("-jahr");
    auto neueste = k.max("jahr");
    if (!aelteste) return aelteste.status();
    if (!neueste) return neueste.status();
    // Null means there is no contact to take a year from; zeros are answered without a message.
    if (aelteste->isNull() || neueste->isNull()) return loeschzahlen{};
    // The maximum of the negated field finds the minimum: years 22, 23 and 24 give -22, which is
    // turned back into 22.
    const long long alt = -static_cast<long long>(aelteste->asNumber());
    const long long neu = static_cast<long long>(neueste->asNumber());
    // With a single year present, deleting it would empty the table. The field holds two digits,
    // so 24 is shown as 2024.
    if (alt >= neu) {
        melden(QStringLiteral("Kommando nicht möglich da alle Kontaktdaten aus  dem Jahr %1 sind!")
                   .arg(2000 + neu));
        return loeschzahlen{};
    }
    const std::vector<tables::Value> jahr = {tables::Value(static_cast<double>(alt))};
    auto n = k.count("jahr = ?1", jahr);
    if (!n) return n.status();
    // Serves the question alone: rows are chosen by year, so contacts of a newer year below this
    // number stay.
    auto grenze = k.max("lfdnr", "jahr = ?1", jahr);
    if (!grenze) return grenze.status();
    ui::Message frage;
    frage.text = QStringLiteral("%1 Kontakte des Jahres %2 bis lfdNr.=%3 löschen?")
                     .arg(zehnstellig(*n))
                     .arg(2000 + alt)
                     .arg(zehnstellig(static_cast<long long>(grenze->asNumber())));
    frage.buttons = ui::Buttons::YesNo;
    if (g_.dialoge->messageBox(frage) != ui::Answer::Yes) {
        g_.dialoge->waitWindow(QStringLiteral("Kommando wurde verworfen!"), 1000);
        return loeschzahlen{};
    }

    // The running numbers of the contacts that go, then the contacts and their positions marked in one
    // commit: either all of them are deleted or none.
    std::set<long long> nummern;
    // The numbers are gathered while the contacts are still unmarked, since their positions are
    // found by lfdnr alone.
    if (Status s = k.setFilter("jahr = ?1", jahr); !s) return s;
    Status s = k.top();
    while (s && !k.eof()) {
        nummern.insert(ganzzahlvon(k, "lfdnr"));
        s = k.skip();
    }
    (void)k.setFilter("");
    // The filter is lifted before this test, so a failed walk does not leave the cursor
    // restricted.
    if (!s) return s;
    loeschzahlen z;
    auto kd = k.deleteWhere("jahr = ?1", jahr);
    if (!kd) return kd.status();
    z.kontakte = *kd;
    tables::Cursor& p = *lfdposit_;
    for (long long nr : nummern) {
        auto pd = p.deleteWhere("lfdnr = ?1", {tables::Value(static_cast<double>(nr))});
        if (!pd) {
            // The contacts are already marked at this point, so both cursors have to be reverted.
            k.revert();
            p.revert();
            return pd.status();
        }
        z.positionen += *pd;
    }
    if (k.buffered() || p.buffered()) {
        if (Status c = tables::Cursor::commitTogether({kontakte_, lfdposit_}); !c) {
            k.revert();
            p.revert();
            return c;
        }
    }
    // Packing waits for the commit; an error here comes after the deletion has been stored.
    if (Status c = k.pack(); !c) return c;
    if (Status c = p.pack(); !c) return c;
    melden(zehnstellig(z.kontakte) + QStringLiteral(" Kontakte wurden gelöscht") + chr13chr10 +
           zehnstellig(z.positionen) + QStringLiteral(" Kontaktpositionen wurden gelöscht!"));
    return z;
}

Status service_logik::beenden() {
    // Without a successful oeffnen there is nothing to pack. goae is packed at the end because
    // goaeneu moves marked rows along and leaves them in the table.
    if (!goae_) return Status::ok();
    return goae_->pack();
}

}  // namespace kalvera
