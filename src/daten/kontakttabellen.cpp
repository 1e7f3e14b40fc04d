/*
 * Defines the layouts and index tags of the contact tables and builds the key expressions of the
 * contact search. Two field lists are shared: kontaktfelder by `kontakte` and `kontakte1`, and
 * positionsfelderliste by `positionen` and `lfdposit`, so a change to either reaches both of its
 * tables. The search expressions are functions of their own, so that the search tags and the code
 * that searches can use the same text.
 */
#include "daten/kontakttabellen.h"

namespace kalvera::daten {

using tables::FieldDef;
using tables::IndexTag;
using tables::TableDef;

namespace {

// The postcode is a number, so leading zeros are not kept: 01067 is stored as 1067. jahr has room
// for two digits and lfdnr for eight.
std::vector<FieldDef> kontaktfelder() {
    return {
        FieldDef::C("marke", 10),     FieldDef::N("quartal", 1),       FieldDef::N("jahr", 2),
        FieldDef::C("m_w", 1),        FieldDef::C("dienstart", 1),     FieldDef::N("lfdnr", 8),
        FieldDef::T("zeitpunkt"),     FieldDef::C("abart", 1),         FieldDef::C("kasse", 30),
        FieldDef::C("namen", 30),     FieldDef::C("vornamen", 30),     FieldDef::D("gebdat"),
        FieldDef::C("strasse", 40),   FieldDef::C("hausnr", 10),       FieldDef::N("plz", 5),
        FieldDef::C("ort", 40),       FieldDef::N("km_haus", 6, 1),    FieldDef::C("weit_arzt", 40),
        FieldDef::C("vert_arzt", 40), FieldDef::N("nf_gebuehr", 6, 2), FieldDef::C("nf_grund", 40),
        FieldDef::M("diagnose"),      FieldDef::C("notiz", 80),        FieldDef::N("patienten", 1),
        FieldDef::C("kkasse", 20),    FieldDef::C("versnr", 16),       FieldDef::C("telefon", 16),
        FieldDef::C("rdatei", 16),
    };
}

// The decimals of the amounts, the factor and the percentage come from the constants that
// computing code rounds with. Writing plain numbers here would let the stored and the computed
// values differ.
std::vector<FieldDef> positionsfelderliste() {
    using namespace positionsfelder;
    return {
        FieldDef::N("lfdnr", 8),
        FieldDef::N("pos", 3),
        FieldDef::C("ckey", 10),
        FieldDef::C("postext", 254),
        FieldDef::N("anz", 2),
        FieldDef::N("pkt", 8),
        FieldDef::N("betrag", 10, betragsstellen),
        FieldDef::N("faktor", 6, faktorstellen),
        FieldDef::N("ergebnis1", 10, betragsstellen),
        FieldDef::N("auslagen", 10, betragsstellen),
        FieldDef::N("abzugproz", 7, prozentstellen),
        FieldDef::N("ergebnis2", 10, betragsstellen),
    };
}

// Makes a plain tag: it has no filter, so deleted rows are in it too, and it does not refuse
// duplicates.
IndexTag tag(std::string name, std::string key) {
    return IndexTag{std::move(name), std::move(key), {}, false};
}

}  // namespace

// Returns the text of a table expression, not a finished key. The separator is placed in it
// between double quotes, so it must not itself be a double quote.
std::string kontaktsuchschluessel(bool gross) {
    // Trailing blanks of the fields and leading blanks of the postcode are left out: a search text is
    // trimmed and holds no separator, so no hit could begin, end or pass through them.
    const std::string t = std::string(" + \"") + kontaktsuchtrenner + "\" + ";
    // A row with the street Ring 1, the place Ulm and the postcode 89073 ends in these three texts
    // with one separator between each. STR pads the number to ten places on the left, and LTRIM
    // takes the padding away again.
    const std::string felder = "RTRIM(namen)" + t + "RTRIM(vornamen)" + t + "RTRIM(strasse)" + t +
                               "RTRIM(ort)" + t + "LTRIM(STR(plz, 10))";
    return gross ? "UPPER(" + felder + ")" : felder;
}

std::string diagnosesuchschluessel() { return "UPPER(diagnose)"; }

// The unique tag leaves out deleted rows, so the number of a deleted contact can be used again.
// The plain tag lfdnr beside it has no such filter.
TableDef kontakte() {
    // No two contacts in use share a running number: the unique tag refuses a second one.
    IndexTag eindeutig{"lfdnr_eindeutig", "lfdnr", "!DELETED()", false, true};
    return {"kontakte",
            kontaktfelder(),
            {tag("lfdnr", "lfdnr"), tag("zeitpunkt", "zeitpunkt"), eindeutig},
            {{"suche", kontaktsuchschluessel(false)},
             {"suche_gross", kontaktsuchschluessel(true)},
             {"diagnose_gross", diagnosesuchschluessel()}}};
}

// The history has no unique tag, so a running number may occur more than once. STR(lfdnr, 8)
// aligns the number to the right, which sorts 9 before 10 within the same name.
TableDef kontakte1() {
    return {"kontakte1", kontaktfelder(), {tag("namen", "namen"), tag("namen_lfd", "namen + STR(lfdnr, 8)")}};
}

TableDef positionen() { return {"positionen", positionsfelderliste(), {tag("pos", "pos")}}; }

// The fixed widths of lfdnr_pos match the fields and keep the parts apart: contact 1 with position
// 23 and contact 12 with position 3 would both read 123 without padding. They also sort the
// positions of a contact by number.
TableDef lfdposit() {
    // A contact's positions are replaced, read and deleted by its running number: `lfdnr` finds them
    // without reading the other contacts' positions.
    return {"lfdposit",
            positionsfelderliste(),
            {tag("lfdnr_pos", "STR(lfdnr, 8) + STR(pos, 3)"), tag("lfdnr", "lfdnr")}};
}

// The table has no tags. ct_punkt keeps four decimals and goepktsatz five, where the other amounts
// have two, so they must not be rounded like those.
TableDef parameter() {
    return {"parameter",
            {
                FieldDef::C("namen", 30),
                FieldDef::C("strasse", 30),
                FieldDef::C("land", 3),
                FieldDef::N("plz", 5),
                FieldDef::C("ort", 30),
                FieldDef::C("telefon", 20),
                FieldDef::C("mobiltel", 20),
                FieldDef::C("fax", 20),
                FieldDef::C("email", 64),
                // the protected form of the e-mail password is longer than the 20 characters typed
                FieldDef::C("emailpassw", 160),
                FieldDef::C("wwwdomain", 64),
                FieldDef::C("cc", 3),
                FieldDef::C("konto", 14),
                FieldDef::C("blz", 14),
                FieldDef::C("bank", 33),
                FieldDef::N("ct_punkt", 10, 4),
                FieldDef::N("goepktsatz", 10, 5),
                FieldDef::N("wg2tag", 8, 2),
                FieldDef::N("wg2nacht", 8, 2),
                FieldDef::N("wg25tag", 8, 2),
                FieldDef::N("wg25nacht", 8, 2),
                FieldDef::N("wg510tag", 8, 2),
                FieldDef::N("wg510nacht", 8, 2),
                FieldDef::N("wg1025tag", 8, 2),
                FieldDef::N("wg1025nach", 8, 2),
                FieldDef::N("wg26", 8, 2),
                FieldDef::N("abw_bis8", 8, 2),
                FieldDef::N("abw_ab8", 8, 2),
                FieldDef::C("browserexe", 64),
                FieldDef::C("bic", 11),
                FieldDef::C("iban", 27),
                FieldDef::C("ivad1", 40),
                FieldDef::C("ivad2", 40),
                FieldDef::C("ivad3", 40),
                FieldDef::C("ivad4", 40),
                FieldDef::C("ivad5", 2),
                FieldDef::C("ivad6", 5),
                FieldDef::C("ivad7", 30),
                // the fixed amount of the funeral-director letter; 0 stands for the usual 120,00 euro
                FieldDef::N("bestbetrag", 8, 2),
            },
            {}};
}

// The tag is not unique, so one postcode can lead to several places. orte_id has the same width as
// in `orte`.
TableDef plz_orte() {
    return {"plz_orte", {FieldDef::N("plz", 5), FieldDef::N("orte_id", 8)}, {tag("plz", "plz")}};
}

// `positionen` is left out, as it holds working rows of the running program; whoever needs it must
// create it from its own definition.
std::vector<TableDef> kontakttabellen() {
    return {kontakte(), kontakte1(), lfdposit(), parameter(), plz_orte()};
}

}  // namespace kalvera::daten
