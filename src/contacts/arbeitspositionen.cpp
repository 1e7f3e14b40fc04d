/*
 * Reads and rewrites the working rows of a contact through a table cursor. Changing methods edit
 * through the cursor or on rows loaded into memory and then commit, with a revert where a row
 * could be left half written. Rows carry their record number from reading to writing, which ties
 * zeilen to schreiben: a row must have been read from the table to be written back. Reading moves
 * the shared cursor, so callers cannot rely on its position afterwards.
 */
#include "contacts/arbeitspositionen.h"

#include "contacts/positionsnummern.h"
#include "daten/kontakttabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

Result<tables::Cursor*> arbeitspositionenoeffnen(tables::Workspace& ws, const std::filesystem::path& ordner) {
    std::error_code ec;
    std::filesystem::create_directories(ordner, ec);
    if (ec) return Result<tables::Cursor*>::fail(err::Io, "Ordner " + ordner.string() + ": " + ec.message());
    const auto datei = ordner / "positionen.db";
    // The alias must let go of its file before that file is removed.
    if (ws.isOpen("positionen"))
        proceedDespite(ws.close("positionen"), "the working rows are made afresh below");
    if (std::filesystem::exists(datei)) {
        if (Status s = tables::Database::removeTableFile(datei); !s) return s;
    }
    if (Status s = tables::Database::createFreeTable(datei, daten::positionen()); !s) return s;
    tables::UseOptions o;
    o.alias = "positionen";
    o.order = "pos";
    o.noSelect = true;
    return ws.useFile(datei, o);
}

// The record number is left out: it addresses the row and is no field of the table.
std::vector<std::pair<std::string, tables::Value>> feldwerte(const positionszeile& z) {
    return {
        {"lfdnr", tables::Value(z.lfdnr)},
        {"pos", tables::Value(z.pos)},
        {"ckey", wert(z.ckey)},
        {"postext", wert(z.postext)},
        {"anz", tables::Value(z.anz)},
        {"pkt", tables::Value(z.pkt)},
        {"betrag", tables::Value(z.betrag)},
        {"faktor", tables::Value(z.faktor)},
        {"ergebnis1", tables::Value(z.ergebnis1)},
        {"auslagen", tables::Value(z.auslagen)},
        {"abzugproz", tables::Value(z.abzugproz)},
        {"ergebnis2", tables::Value(z.ergebnis2)},
    };
}

positionszeile zeilevon(const tables::Cursor& c) {
    positionszeile z;
    z.satznr = c.recno();
    z.lfdnr = ganzzahlvon(c, "lfdnr");
    z.pos = static_cast<int>(ganzzahlvon(c, "pos"));
    z.ckey = textvon(c, "ckey");
    z.postext = textvon(c, "postext");
    z.anz = static_cast<int>(ganzzahlvon(c, "anz"));
    z.pkt = zahlvon(c, "pkt");
    z.betrag = zahlvon(c, "betrag");
    z.faktor = zahlvon(c, "faktor");
    z.ergebnis1 = zahlvon(c, "ergebnis1");
    z.auslagen = zahlvon(c, "auslagen");
    z.abzugproz = zahlvon(c, "abzugproz");
    z.ergebnis2 = zahlvon(c, "ergebnis2");
    return z;
}

Result<std::vector<positionszeile>> arbeitspositionen::zeilen() const {
    // The walk depends on this order; it ends with the cursor behind the last row, although the
    // method is const.
    if (c_.order() != "pos") {
        if (Status s = c_.setOrder("pos", false); !s) return s;
    }
    std::vector<positionszeile> z;
    if (Status s = c_.top(); !s) return s;
    while (!c_.eof()) {
        z.push_back(zeilevon(c_));
        if (Status s = c_.skip(1); !s) return s;
    }
    return z;
}

Result<int> arbeitspositionen::anzahl() const {
    auto n = c_.count();
    if (!n) return n.status();
    return static_cast<int>(*n);
}

Status arbeitspositionen::leeren() {
    if (auto n = c_.deleteWhere(".T."); !n) return n.status();
    return c_.commit();
}

Status arbeitspositionen::anfuegen(positionszeile z) {
    auto n = anzahl();
    if (!n) return n.status();
    // Overrides a number set by the caller: with three rows present the new one gets 4.
    z.pos = *n + 1;
    if (Status s = c_.appendBlank(); !s) return s;
    if (Status s = c_.replace(feldwerte(z)); !s) {
        // The appended row is given up together with its values, so a later commit does not store
        // it empty.
        c_.revert();
        return s;
    }
    return c_.commit();
}

Status arbeitspositionen::loeschen(int pos) {
    if (auto n = c_.deleteWhere("pos = ?1", {tables::Value(pos)}); !n) return n.status();
    return c_.commit();
}

Result<bool> arbeitspositionen::neupositionierung(int palt, int pneu) {
    auto z = zeilen();
    if (!z) return z.status();
    // The qualified name reaches the free function, which the member of the same name hides. It
    // renumbers the copy in memory, so a false answer leaves the table as it was.
    if (!kalvera::neupositionierung(z.value(), palt, pneu)) return false;
    if (Status s = schreiben(*z); !s) return s;
    return true;
}

Status arbeitspositionen::schreiben(const std::vector<positionszeile>& zeilen) {
    for (const auto& z : zeilen) {
        // Going by record number keeps the loop steady: writing pos shifts rows within the pos
        // order, so stepping with skip could miss or repeat one.
        Status s = c_.goTo(z.satznr);
        if (s) s = c_.replace(feldwerte(z));
        if (!s) {
            c_.revert();
            return s;
        }
    }
    return c_.commit();
}

Result<arbeitspositionen::neuberechnung> arbeitspositionen::neuberechnen(gebuehrenordnung ordnung,
                                                                         const faktorwechsel* wechsel) {
    auto z = zeilen();
    if (!z) return z.status();
    neuberechnung n;
    // The rules change the rows in memory and give the last key. The same rows are then stored and
    // summed, so the totals match the table, and a failed write yields no totals.
    n.letzterschluessel = zeilenregeln(z.value(), ordnung, wechsel);
    if (Status s = schreiben(*z); !s) return s;
    n.summen = summieren(*z);
    return n;
}

}  // namespace kalvera
