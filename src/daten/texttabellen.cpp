/*
 * Gives the structure of the three text tables and fills them from seed files.
 * textzeilenErgaenzen() first creates the tables that are missing, then runs ergaenzen() once per
 * table, driven by a seedart record. Tables must exist before they are opened, and the tags named
 * in the records must match those of texttabellen().
 */
#include "daten/texttabellen.h"

#include "daten/seeddateien.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"

namespace kalvera {

using tables::FieldDef;
using tables::TableDef;

std::vector<TableDef> texttabellen() {
    return {
        {"pv_ct",
         {FieldDef::C("ctnr", 10), FieldDef::C("ct_deu", 254), FieldDef::C("ct_eng", 254)},
         {{"ctnr", "ctnr", "", false}}},
        {"pv_tt",
         {FieldDef::C("ttnr", 10), FieldDef::C("t_deu", 254), FieldDef::C("t_eng", 254)},
         {{"ttnr", "ttnr", "", false}}},
        {"pv_me",
         {FieldDef::C("fehler", fehlerbreite), FieldDef::C("me_deu", 254), FieldDef::C("me_eng", 254),
          FieldDef::L("zoz")},
         {{"upfehl", "UPPER(fehler)", "", false}}},
    };
}

namespace {

// Case matters: "1", ".T.", "T" and "true" are true, while "t", "TRUE" or an empty text is false.
bool logisch(const std::string& s) { return s == "1" || s == ".T." || s == "T" || s == "true"; }

// Key field and tag are kept apart because they differ for pv_me: the key is stored in fehler but
// sought through upfehl.
struct seedart {
    const char* tabelle;
    const char* datei;
    const char* schluesselfeld;
    const char* tag;
    const char* deu;
    const char* eng;
};

// The first failure ends the run and skips the commit at the end.
Status ergaenzen(tables::Workspace& ws, const std::shared_ptr<tables::Database>& db, const seedart& art) {
    tables::UseOptions optionen;
    optionen.order = art.tag;
    auto c = ws.use(db, art.tabelle, optionen);
    if (!c) return c.status();
    tables::Cursor& t = **c;
    const bool me = std::string_view(art.tabelle) == "pv_me";
    // Columns are taken by position: key, German, English and, for pv_me alone, the flag for zoz.
    for (const auto& z : seedLesen(seeddatei(art.datei)).zeilen) {
        if (z[0].empty()) continue;
        // pv_ct is keyed by "CT" + the text's number
        const std::string schluessel = std::string_view(art.tabelle) == "pv_ct" ? "CT" + z[0] : z[0];
        // The index of pv_me holds UPPER(fehler), so a key "abc" is sought as "ABC" but stored as
        // "abc".
        std::string suchwert = schluessel;
        if (me)
            for (char& ch : suchwert) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        auto gefunden = t.seek(tables::Value(suchwert), tables::SeekOptions{tables::SeekMode::Exact, false});
        if (!gefunden) return gefunden.status();
        if (*gefunden) continue;
        std::vector<std::pair<std::string, tables::Value>> werte = {
            {art.schluesselfeld, schluessel}, {art.deu, z[1]}, {art.eng, z[2]}};
        if (me) werte.emplace_back("zoz", logisch(z[3]));
        if (Status s = t.appendBlank(); !s) return s;
        if (Status s = t.replace(werte); !s) return s;
    }
    return t.commit();
}

}  // namespace

Status textzeilenErgaenzen(const std::shared_ptr<tables::Database>& db) {
    for (const TableDef& def : texttabellen()) {
        // A table that is already there keeps its structure; nothing is altered in it here.
        if (db->hasTable(def.name)) continue;
        if (Status s = db->createTable(def); !s) return s;
    }
    tables::Workspace ws(tables::Settings::form(), "textzeilen");
    const seedart arten[] = {
        {"pv_ct", "pv_ct", "ctnr", "ctnr", "ct_deu", "ct_eng"},
        {"pv_tt", "pv_tt", "ttnr", "ttnr", "t_deu", "t_eng"},
        {"pv_me", "pv_me", "fehler", "upfehl", "me_deu", "me_eng"},
    };
    for (const auto& art : arten)
        if (Status s = ergaenzen(ws, db, art); !s) return s;
    return Status::ok();
}

}  // namespace kalvera
