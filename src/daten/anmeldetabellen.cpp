/*
 * Describes the sign-in tables field by field as definitions that other code can create or check
 * tables from. Each function builds a fresh definition on every call and keeps no state.
 * anmeldetabellen gathers the user table and the settings table, while urlhist has to be asked for
 * by itself.
 */
#include "daten/anmeldetabellen.h"

namespace kalvera::daten {

using tables::FieldDef;

// The last list holds the table's one index, named like the field it is built on.
tables::TableDef nutzer() {
    return {"nutzer",
            {
                FieldDef::C("nutzer", 5),
                FieldDef::C("kennwort", 10),  // an older row's plain password, emptied when converted
                FieldDef::C("rechte", 20), FieldDef::C("kurz", 15), FieldDef::L("angemeldet"),
                FieldDef::T("an_ab_zeit"), FieldDef::C("an_ab_plat", 64), FieldDef::C("templw", 1),
                FieldDef::I("pid"), FieldDef::T("abmeldzeit"),
                FieldDef::C("kwhash", 128),  // salted argon2id hash of the password
            },
            {{"nutzer", "nutzer", "", false}}};
}

// The fields are collected in a vector because many of their names are put together in loops. The
// order of the calls is the order of the columns, so moving a line changes the layout of the
// table.
tables::TableDef pvxfirma() {
    std::vector<FieldDef> f;
    // Four loops over the same five language codes yield twenty fields, for instance pv_deu,
    // pv_deu2, pv_url_deu and pv_std_deu. A further language would have to be added to all four
    // lists.
    for (const char* s : {"deu", "eng", "fra", "ita", "spa"})
        f.push_back(FieldDef::L(std::string("pv_") + s));
    for (const char* s : {"deu", "eng", "fra", "ita", "spa"})
        f.push_back(FieldDef::L(std::string("pv_") + s + "2"));
    for (const char* s : {"deu", "eng", "fra", "ita", "spa"})
        f.push_back(FieldDef::C(std::string("pv_url_") + s, 80));
    for (const char* s : {"deu", "eng", "fra", "ita", "spa"})
        f.push_back(FieldDef::C(std::string("pv_std_") + s, 80));
    f.push_back(FieldDef::C("pv_host", 64));
    f.push_back(FieldDef::C("pv_user", 40));
    f.push_back(FieldDef::C("pv_pass", 160));  // encrypted
    f.push_back(FieldDef::C("pingadresse", 64));
    f.push_back(FieldDef::N("wwwtimeout", 5));
    f.push_back(FieldDef::N("wwwversuche", 5));
    f.push_back(FieldDef::C("locftpdir", 80));
    f.push_back(FieldDef::C("locftpuser", 40));
    f.push_back(FieldDef::C("locftpserver", 64));
    f.push_back(FieldDef::C("locftppass", 160));  // encrypted
    f.push_back(FieldDef::L("autostart"));
    f.push_back(FieldDef::N("genau", 3));
    f.push_back(FieldDef::L("runden"));
    f.push_back(FieldDef::N("dezgru", 12, 6));
    f.push_back(FieldDef::N("dezgro", 16));
    f.push_back(FieldDef::N("msglen", 2));
    f.push_back(FieldDef::N("debugtime", 5));
    f.push_back(FieldDef::N("save_zeit", 5));
    f.push_back(FieldDef::L("protokoll"));
    f.push_back(FieldDef::C("resultapp", 10));
    f.push_back(FieldDef::N("linkerrand", 5));
    // These names are used as they stand, without a prefix, unlike the loops above and the
    // colour-like col_ group below.
    for (const char* s : {"kommersatz", "funcexpo", "variexpo", "autostern", "implivar"})
        f.push_back(FieldDef::L(s));
    f.push_back(FieldDef::N("ruklatime", 5, 2));
    f.push_back(FieldDef::N("dimklatime", 5, 2));
    for (const char* s : {"op", "fu", "za", "di", "ko", "pv", "va", "in"})
        f.push_back(FieldDef::N(std::string("col_") + s, 10));
    f.push_back(FieldDef::C("pvfontname", 40));
    f.push_back(FieldDef::C("waehrung", 5));
    f.push_back(FieldDef::D("waehrdate"));
    f.push_back(FieldDef::C("progpfad", 128));
    f.push_back(FieldDef::C("beisppfad", 128));
    f.push_back(FieldDef::C("aplpfad", 64));
    f.push_back(FieldDef::C("aplname", 64));
    f.push_back(FieldDef::C("ort", 40));
    f.push_back(FieldDef::C("strasse", 40));
    // The empty last list means that this table has no index; `f` is moved because it is not
    // needed any more.
    return {"pvxfirma", std::move(f), {}};
}

tables::TableDef urlhist() { return {"urlhist", {FieldDef::C("url", 254), FieldDef::T("zeit")}, {}}; }

// urlhist is not part of this list, so code that walks it will not meet that table.
std::vector<tables::TableDef> anmeldetabellen() { return {nutzer(), pvxfirma()}; }

}  // namespace kalvera::daten
