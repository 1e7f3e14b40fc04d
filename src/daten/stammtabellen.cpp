/*
 * Defines the master data tables and supplies the starting rows for two of them. The row lists are
 * built once, on the first call, and handed out by reference, so callers share them and cannot
 * change them.
 */
#include "daten/stammtabellen.h"

namespace kalvera::daten {

using tables::FieldDef;

tables::TableDef adressen() {
    return {"adressen",
            {FieldDef::C("ad1", 40), FieldDef::C("ad2", 40), FieldDef::C("ad3", 40),
             FieldDef::C("strasse", 40), FieldDef::C("plz_ort", 40)},
            {}};
}

// The tag holds the name in upper case, so a search text must be upper-cased too. Names longer
// than 20 characters do not fit the field.
tables::TableDef kkassen() {
    return {"kkassen",
            {FieldDef::C("kasse", 20), FieldDef::N("faktor", 10, 3)},
            {{"kasse", "UPPER(kasse)", "", false}}};
}

tables::TableDef ebm() {
    return {"ebm",
            {FieldDef::C("cebmkey", 10), FieldDef::C("e_p", 1), FieldDef::N("punkte", 8),
             FieldDef::N("euro", 10, 2), FieldDef::C("leistung", 254), FieldDef::C("kbvlink", 254)},
            {{"cebmkey", "cebmkey", "", false}}};
}

tables::TableDef goae() {
    return {"goae",
            {FieldDef::C("ckey", 10), FieldDef::N("punkte", 8), FieldDef::N("euro1", 10, 2),
             FieldDef::N("faktor", 6, 3), FieldDef::N("euro2_3", 10, 2), FieldDef::C("gtext", 250),
             FieldDef::M("gmem")},
            {}};
}

// Starts from a copy of goae, so a field added there appears here as well. The three text fields
// go in front in the order t1, t2, t3, which moves the position of each goae field by three; code
// should address them by name.
tables::TableDef goaetext() {
    tables::TableDef d = goae();
    d.name = "goaetext";
    d.fields.insert(d.fields.begin(),
                    {FieldDef::C("t1", 254), FieldDef::C("t2", 254), FieldDef::C("t3", 254)});
    return d;
}

// goaetext is not in this list and has to be requested separately.
std::vector<tables::TableDef> stammtabellen() { return {adressen(), kkassen(), ebm(), goae()}; }

// The texts follow the field order of adressen: three address lines, the street, then postcode and
// place. Unused lines are given as empty texts so that the street stays in fourth position.
const std::vector<adresszeile>& adressen_zeilen() {
    // Demo data: invented firms of the region.
    static const std::vector<adresszeile> z = {
        {"Bestattungen Abendfrieden", "Inh. K. Demo", "", "Lindenallee 4", "12345 Musterstadt"},
        {"Bestattungshaus Ruhe", "", "", "Am Markt 12", "12345 Musterstadt"},
        {"Pietät Sonnenweg", "Inh. M. Beispiel", "", "Sonnenweg 7", "12346 Beispielheim"},
        {"Bestattungen Lichtblick", "", "", "Kirchgasse 2", "12347 Demodorf"},
        {"Trauerhilfe Nord", "Inh. P. Platzhalter", "", "Nordring 30", "12348 Nordhausen-Demo"},
        {"Bestattungsinstitut Stille", "", "", "Bahnhofstraße 18", "12349 Probstadt"},
        {"Bestattungen Weidenhof", "Inh. A. Test", "", "Weidenhof 1", "12350 Testingen"},
        {"Pietät am Friedhof", "", "", "Friedhofstraße 9", "12345 Musterstadt"},
    };
    return z;
}

// Each row pairs a name with its factor. Most carry 2.3, but two differ with 2.2 and 1.9, so the
// factor cannot be replaced by one common value.
const std::vector<kassenzeile>& kkassen_zeilen() {
    static const std::vector<kassenzeile> z = {
        {"Allianz", 2.3},
        {"Alte Oldenburger", 2.3},
        {"AXA", 2.3},
        {"Barmenia", 2.3},
        {"BW Continental", 2.3},
        {"Central KV", 2.3},
        {"Continentale", 2.3},
        {"DBV", 2.3},
        {"DBV Winterthur", 2.3},
        {"Debeka", 2.3},
        {"DKK", 2.3},
        {"DKV", 2.3},
        {"Freie Heilfürsorge", 2.3},
        {"Gothaer", 2.3},
        {"Hallesche", 2.3},
        {"Hanse Merkur", 2.3},
        {"HUK", 2.3},
        {"Inter KV", 2.3},
        {"KVB", 2.2},
        {"KVB III", 2.3},
        {"LKH", 2.3},
        {"Mannheimer", 2.3},
        {"Nachtrag", 2.3},
        {"Pax", 2.3},
        {"Post-B", 1.9},
        {"Provinzial", 2.3},
        {"RV", 2.3},
        {"Signal Iduna", 2.3},
        {"TIV", 2.3},
        {"Universa", 2.3},
        {"VGH", 2.3},
    };
    return z;
}

}  // namespace kalvera::daten
