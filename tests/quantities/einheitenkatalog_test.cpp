/*
 * Checks how unit records become a usable catalogue. qdp_bilden expands the records into rows, one
 * for the bare unit and more for its permitted prefixes; einheitenkatalog::bauen turns records and
 * rows into a catalogue, and einheiten_anschliessen attaches it to a context, where the parser and
 * literal reader find it. The last test looks up named constants by record number and as complete
 * elements.
 */
#include "quantities/einheitenkatalog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "quantities/element.h"
#include "quantities/konstanten.h"
#include "quantities/pruefhilfen.h"
#include "quantities/testkatalog.h"

namespace kalvera {
namespace {

using test::code;
using test::nahe;

std::vector<std::string> symbole(const qdp_aufbau& a) {
    std::vector<std::string> s;
    for (const auto& z : a.zeilen) s.push_back(z.einheit);
    return s;
}

// Returns the first match, or nullptr if there is none. The pointer leads into a.zeilen, so it is
// good only until a is assigned anew or goes away.
const qdp_zeile* zeile(const qdp_aufbau& a, const std::string& einheit) {
    for (const auto& z : a.zeilen)
        if (z.einheit == einheit) return &z;
    return nullptr;
}

TEST(QdpErstellen, OneRowPerAllowedPrefixInTheOrderOfTheFlags) {
    const auto ohne = test::qd(1, {"h", "Stunde", "hour", 3.6, 3, {{test::S, 1}}, {}});
    EXPECT_EQ(symbole(qdp_bilden({ohne})), std::vector<std::string>{"h"});
    // The prefixes are given as 3, -3, -2, 1, yet the rows come out as dam, cm, km, mm: the fixed
    // order of the flags counts, not that of the list.
    const auto meter = test::qd(1, {"m", "Meter", "metre", 1, 0, {{test::M, 1}}, {3, -3, -2, 1}});
    const auto a = qdp_bilden({meter});
    EXPECT_EQ(symbole(a), (std::vector<std::string>{"m", "dam", "cm", "km", "mm"}));
    // The symbols stand in columns of 11 characters, padded with spaces.
    EXPECT_EQ(a.vz_qdim[0], "m          dam        cm         km         mm         ");
    EXPECT_EQ(a.gdp[0], "m1");
    EXPECT_EQ(zeile(a, "km")->qd_x, 3);
    EXPECT_EQ(zeile(a, "km")->qdimbez, "Kilometer");
    EXPECT_EQ(zeile(a, "cm")->qdimbezeng, "centimetre");
    EXPECT_EQ(zeile(a, "dam")->qdimbezeng, "decametre");
    EXPECT_EQ(zeile(a, "m")->qdimbez, "Meter");
    EXPECT_EQ(a.mehrfach, 0);
}

TEST(QdpErstellen, BinaryPrefixesNeedTheirDecimalNamesake) {
    // Mega alone is permitted, so Mibit appears but kibit does not. Mbit and Mibit share the
    // prefix exponent 6, and pzbit marks the binary row.
    const auto ohneKilo = test::qd(1, {"bit", "Bit", "bit", 1, 0, {{test::X, 1}}, {6}, true});
    const auto a = qdp_bilden({ohneKilo});
    EXPECT_EQ(symbole(a), (std::vector<std::string>{"bit", "Mbit", "Mibit"}));
    EXPECT_EQ(zeile(a, "Mibit")->qd_x, 6);
    EXPECT_EQ(zeile(a, "Mibit")->pzbit, 1);
    EXPECT_EQ(zeile(a, "Mibit")->qdimbezeng, "mebibit");
    EXPECT_EQ(zeile(a, "Mibit")->qdimbez, "Mebibit");
}

TEST(QdpErstellen, OhmGetsKilohmMegohmAndKibiohm) {
    const auto ohm = test::qd(1, {"\x8B", "Ohm", "ohm", 1, 3, {{test::M, 2}}, {3, 6, -3}, true});
    const auto a = qdp_bilden({ohm});
    // English drops a vowel in kilohm and megohm; the other prefixes, and the German name, are
    // simply joined.
    EXPECT_EQ(zeile(a, "k\x8B")->qdimbezeng, "kilohm");
    EXPECT_EQ(zeile(a, "M\x8B")->qdimbezeng, "megohm");
    EXPECT_EQ(zeile(a, "ki\x8B")->qdimbezeng, "kibiohm");
    EXPECT_EQ(zeile(a, "m\x8B")->qdimbezeng, "milliohm");
    EXPECT_EQ(zeile(a, "k\x8B")->qdimbez, "Kiloohm");
}

TEST(QdpErstellen, MarksBothRowsOfADuplicateAndReportsTooLongSymbols) {
    const auto meter = test::qd(1, {"m", "Meter", "metre", 1, 0, {{test::M, 1}}, {-3}});
    const auto mm = test::qd(2, {"mm", "Millimeter", "millimetre", 1, -3, {{test::M, 1}}, {}});
    auto a = qdp_bilden({meter, mm});
    // The count covers both rows named "mm", the one derived from the metre and the one with its
    // own record, so one clash gives 2.
    EXPECT_EQ(a.mehrfach, 2);
    int markiert = 0;
    for (const auto& z : a.zeilen) markiert += z.mehrfach;
    EXPECT_EQ(markiert, 2);
    EXPECT_FALSE(zeile(a, "m")->mehrfach);
    // Of the duplicates the catalogue takes the first.
    auto kat = einheitenkatalog::bauen({meter, mm}, a.zeilen, {}, {});
    EXPECT_EQ(kat->einheit("mm")->qd->satznr, 1);

    // The symbol has 12 characters. With k it has 13 and gets a row; with da it would have 14, so
    // it is reported in zu_lang and left out.
    const auto lang = test::qd(1, {"abcdefghijkl", "Lang", "long", 1, 0, {}, {3, 1}});
    a = qdp_bilden({lang});
    EXPECT_EQ(a.zu_lang, (std::vector<std::string>{"daabcdefghijkl"}));
    EXPECT_EQ(symbole(a), (std::vector<std::string>{"abcdefghijkl", "kabcdefghijkl"}));
}

TEST(Praefixnamen, DecimalAndBinary) {
    EXPECT_EQ(vz_to_vzt("da", "deu"), "Deka");
    EXPECT_EQ(vz_to_vzt("d", "eng"), "deci");
    EXPECT_EQ(vz_to_vzt("\xB5", "deu"), "Mikro");
    EXPECT_EQ(vz_to_vzt("c", "fra"), "Centi");
    EXPECT_EQ(vz_to_vzt("x", "deu"), "");
    // Case matters: the binary kilo prefix is "ki", and "Ki" is unknown and gives an empty name.
    EXPECT_EQ(vzbinaer_to_vzt("Ki", "deu"), "");
    EXPECT_EQ(vzbinaer_to_vzt("ki", "deu"), "Kibi");
    EXPECT_EQ(vzbinaer_to_vzt("Yi", "eng"), "yobi");
}

// A scale of 0 or infinity cannot be used to convert values back and forth, so such units are
// dropped and reported while the rest of the catalogue stays usable.
TEST(Einheitenkatalog, LeavesOutRowsWhoseScaleCannotBeApplied) {
    auto qd = test::testeinheiten();
    qd[0].glzahl = 0;                                        // the metre
    qd[1].glzahl = std::numeric_limits<double>::infinity();  // the gram
    std::vector<std::string> fehler;
    auto kat = einheitenkatalog::bauen(qd, qdp_bilden(qd).zeilen, {}, {}, &fehler);
    EXPECT_EQ(fehler.size(), 2u + 2 * 21);  // the two rows and the prefixed forms that refer to them
    rechenkontext k;
    einheiten_anschliessen(k, kat);
    EXPECT_FALSE(dim_pruefen(k, "km"));
    EXPECT_FALSE(dim_pruefen(k, "g"));
    EXPECT_TRUE(dim_pruefen(k, "s"));
    element e;
    int pos = 1;
    std::string st;
    // To the literal reader a dropped unit is the same as an unknown one, hence status 119.
    DezimalZahlpcDim(k, "5[m]", pos, st, e);
    EXPECT_EQ(code(st), "119");
}

TEST(Konstanten, RecordNumbersAndElements) {
    test::Einheitenkontext t;
    std::int64_t nr = 7;
    std::string st;
    // Trailing spaces do not matter, but case does: further down "C" is not found and gives record
    // 0 with status 181.
    satznr_in_qc(t.k, "c\xF8  ", nr, st);
    EXPECT_EQ(nr, 1);
    EXPECT_EQ(code(st), "000");
    satznr_in_qc(t.k, "false\xF8", nr, st);
    // The sign carries the kind of constant, the amount the record: -2 is record 2.
    EXPECT_EQ(nr, -2);  // value 0: a range constant
    satznr_in_qc(t.k, "C\xF8", nr, st);
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(code(st), "181");

    element e;
    element_aus_qc(t.k, "c\xF8", e, st);
    EXPECT_EQ(code(st), "000");
    EXPECT_TRUE(nahe(test::wert(e.wert()), 299792458));
    EXPECT_EQ(e.pz_m, 1);
    EXPECT_EQ(e.pz_s, -1);
    EXPECT_EQ(e.eltyp, "G");
    EXPECT_EQ(e.bezrtf, "Lichtgeschwindigkeit");
    EXPECT_EQ(e.wiki, "Lichtgeschwindigkeit");
    EXPECT_EQ(e.kommentar, "Geschwindigkeit");
    // The same element is used again, so type and value must be replaced rather than left over
    // from the speed of light.
    element_aus_qc(t.k, "false\xF8", e, st);
    EXPECT_EQ(e.eltyp, "L");
    EXPECT_EQ(e.glzahl, 0);
    element_aus_qc(t.k, "g\xF8", e, st);
    EXPECT_EQ(code(st), "121");
    element_aus_qc(t.k, "kaputt", e, st);
    EXPECT_EQ(code(st), "119");
    // The article title follows the language of the context at the time of the call.
    t.k.aplsprache = "eng";
    element_aus_qc(t.k, "c\xF8", e, st);
    EXPECT_EQ(e.wiki, "Speed_of_light");
}

}  // namespace
}  // namespace kalvera
