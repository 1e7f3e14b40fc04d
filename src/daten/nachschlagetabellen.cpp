/*
 * Defines the layouts of the look-up catalogues and of two working tables. nachschlagetabellen
 * collects the six shared catalogues, while ortsliste and ortcursor have to be requested one by
 * one.
 */
#include "daten/nachschlagetabellen.h"

namespace kalvera::daten {

using tables::FieldDef;
using tables::IndexTag;
using tables::TableDef;

namespace {

IndexTag tag(std::string name, std::string key) {
    return IndexTag{std::move(name), std::move(key), {}, false};
}

}  // namespace

TableDef strassen() { return {"strassen", {FieldDef::C("strasse", 40)}, {tag("strasse", "strasse")}}; }

TableDef kassen() { return {"kassen", {FieldDef::C("kasse", 30)}, {}}; }

// Both directions are indexed: from the name to orte_id and from orte_id, as `plz_orte` holds it,
// back to the name.
TableDef orte() {
    return {"orte",
            {FieldDef::C("ort", 40), FieldDef::N("orte_id", 8)},
            {tag("ort", "ort"), tag("orte_id", "orte_id")}};
}

TableDef aerzte() { return {"aerzte", {FieldDef::C("namen", 40)}, {}}; }

TableDef icd() {
    return {"icd",
            {FieldDef::N("icdnr", 6), FieldDef::C("icdkey", 10), FieldDef::C("icdtext", 254)},
            {tag("icdkey", "icdkey")}};
}

TableDef gebuehren() { return {"gebuehren", {FieldDef::N("betrag", 6, 2), FieldDef::C("grund", 40)}, {}}; }

// The two working tables must stay out of this list, since they belong to one running program.
std::vector<TableDef> nachschlagetabellen() {
    return {strassen(), kassen(), orte(), aerzte(), icd(), gebuehren()};
}

TableDef ortsliste() { return {"ortsliste", {FieldDef::C("ort", 40)}, {}}; }

TableDef ortcursor() { return {"ortcursor", {FieldDef::C("ort", 40)}, {}}; }

}  // namespace kalvera::daten
