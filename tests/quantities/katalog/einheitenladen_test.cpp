/*
 * Checks the unit tables from seeding to use in calculation. The fixture seeds a fresh folder,
 * loads a catalogue from it and attaches that catalogue to a context, through which the tests then
 * parse, convert and name quantities. Later tests change or lock table rows and load again,
 * because a loaded catalogue is separate from the rows it came from. Help addresses, ISO dates and
 * the conversion of seed texts to the program's characters are tested at the end.
 */
#include "quantities/katalog/einheitenladen.h"

#include <gtest/gtest.h>

#include <set>

#include "daten/einheitentabellen.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/fixture.h"
#include "platform/tables/workspace.h"
#include "quantities/dimensionscodes.h"
#include "quantities/einheiten.h"
#include "quantities/einheitenkatalog.h"
#include "quantities/element.h"
#include "quantities/element_arithmetik.h"
#include "quantities/konstanten.h"
#include "quantities/pruefhilfen.h"
#include "quantities/rechenkontext.h"
#include "quantities/zahltext.h"

namespace kalvera {
namespace {

using test::nahe;

// The order in SetUp matters: the tables must be filled before the catalogue is loaded, and the
// catalogue must be attached to k before a unit can be read. ASSERT ends SetUp at the first
// failing step, so *d, *b and *kat are not dereferenced without a value.
class EinheitentabellenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ordner = tables::testing::freshFolder();
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d) << d.status().message;
        db = *d;
        auto b = einheitentabellen_einrichten(db);
        ASSERT_TRUE(b) << b.status().message;
        bericht = *b;
        auto kat = einheitenkatalog_laden(db);
        ASSERT_TRUE(kat) << kat.status().message;
        EXPECT_EQ(kat->fehler, std::vector<std::string>{});
        einheiten_anschliessen(k, kat->katalog);
    }
    void TearDown() override {
        // The database handle is released before its folder is deleted.
        db.reset();
        std::filesystem::remove_all(ordner);
    }

    element lesen(const std::string& text, std::string& st) {
        element e;
        // The reading position counts from one, so 1 is the first character. "72[km/h]" read from
        // there gives 20 in base units, 72 * 1000 / 3600.
        int pos = 1;
        DezimalZahlpcDim(k, text, pos, st, e);
        return e;
    }

    std::filesystem::path ordner;
    std::shared_ptr<tables::Database> db;
    qdp_bericht bericht;
    rechenkontext k;
};

TEST_F(EinheitentabellenTest, TheSeededTablesGiveAConsistentCatalogue) {
    // The seeded units are chosen so that no prefixed symbol occurs twice.
    const std::set<std::string> gewollteDuplikate = {};
    std::set<std::string> duplikate;
    for (const auto& z : k.einheiten->qdp())
        if (z.mehrfach) duplikate.insert(z.einheit);
    // Comparing sets instead of counts makes a failure print the symbols that clash.
    EXPECT_EQ(duplikate, gewollteDuplikate);
    EXPECT_EQ(bericht.mehrfach, 0);
    EXPECT_TRUE(bericht.zu_lang.empty());
    EXPECT_TRUE(bericht.fehler.empty());
    EXPECT_GT(k.einheiten->qdp().size(), 400u);

    // Every prefixed symbol applies and has a quantity name.
    for (const auto& z : k.einheiten->qdp()) {
        SCOPED_TRACE(z.einheit);
        // ASSERT rather than EXPECT: a symbol that does not resolve would make the checks below it
        // meaningless.
        ASSERT_TRUE(dim_pruefen(k, z.einheit));
        element e;
        // The conversion is applied to the value one, so the result is the scale of the unit
        // itself and must be finite.
        e.wert({1, 0, 0, 1});
        dim_to_element(k, z.einheit, e);
        EXPECT_EQ(e.ident, "DIM");
        EXPECT_TRUE(std::isfinite(test::wert(e.wert())));
        // "?" is the answer for a dimension without a quantity name, so a new unit also needs a
        // matching quantity row.
        EXPECT_NE(gdptype(k, gdp_from_element(e)), "?");
    }
    // Every constant reads, with a dimension that qg names.
    for (const auto& c : k.einheiten->qc()) {
        SCOPED_TRACE(c.con);
        element e;
        std::string st;
        element_aus_qc(k, c.con, e, st);
        EXPECT_EQ(test::code(st), "000") << st;
        EXPECT_NE(gdptype(k, gdp_from_element(e)), "?");
    }
    EXPECT_EQ(k.einheiten->qc().size(), 18u);
    EXPECT_NE(k.einheiten->qg_gdp("w1"), nullptr);
    // The empty dimension code has a row as well, so a plain number has a quantity entry.
    EXPECT_NE(k.einheiten->qg_gdp(""), nullptr);
}

// One reading: the text, its expected value in base units and its dimension code. A basis of 0
// together with an empty gdp marks a text that must be refused.
struct Seedfall {
    const char* text;
    double basis;  // value in base units
    const char* gdp;
};

TEST_F(EinheitentabellenTest, RealUnitsInTheCalculatorFont) {
    // Mass counts in grams and data in bits, which explains the factors: 1 N is 1 kg*m/s^2, hence
    // 1000, and 1 kB is 1024 * 8 = 8192. Temperatures carry an offset too, so 32 degrees
    // Fahrenheit is 273.15 K. Currencies are measured in euro, where 1.0389 dollars make 1.
    // Literals are split after \xB0 because C and F are hex digits and would be drawn into the
    // escape.
    const Seedfall faelle[] = {
        {"72[km/h]", 20, "m1s-1"},
        {"2[kg]", 2000, "g1"},
        {"1[N]", 1000, "m1g1s-2"},
        {"1[kN*m]", 1e6, "m2g1s-2"},
        {"1[kW*h]", 3.6e9, "m2g1s-2"},
        {"3[k\x8B]", 3e6, "m2g1s-3A-2"},
        {"2[\xDD]", 2e-10, "m1"},
        {"1[\xB5m]", 1e-6, "m1"},
        {"20[\xB0"
         "C]",
         293.15, "K1"},
        {"20[\xE5]", 293.15, "K1"},
        {"32[\xB0"
         "F]",
         273.15, "K1"},
        {"1[kB]", 8192, "b1"},
        {"1[KiB]", 0, ""},  // binary prefixes are written "ki"
        {"1[kiB]", 8192, "b1"},
        {"1[GiB/s]", 8.0 * 1024 * 1024 * 1024, "s-1b1"},
        {"1[eV]", 1.602176634e-16, "m2g1s-2"},
        {"1[l]", 1e-3, "m3"},
        {"1[mbar]", 1e5, "m-1g1s-2"},
        {"1[d]", 86400, "s1"},
        {"5[EUR]", 5, "w1"},
        {"1.0389[USD]", 1, "w1"},
        {"163.06[JPY]", 1, "w1"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        std::string st;
        const element e = lesen(f.text, st);
        if (std::string(f.gdp).empty() && f.basis == 0) {
            EXPECT_EQ(test::code(st), "119");
            continue;
        }
        EXPECT_EQ(test::code(st), "000") << st;
        // The tolerance is tight enough to show a scale that was rounded when it was stored or
        // loaded.
        EXPECT_TRUE(nahe(test::wert(e.wert()), f.basis, 1e-12));
        EXPECT_EQ(gdp_from_element(e), f.gdp);
    }
    std::string st;
    element t = lesen(
        "20[\xB0"
        "C]",
        st);
    // Converts the same element from Celsius to Fahrenheit, so offset and factor both have to be
    // applied: 20 * 9 / 5 + 32 = 68.
    element_dimensionieren(k, t,
                           "\xB0"
                           "F",
                           st);
    EXPECT_TRUE(nahe(test::wert(t.wert()), 68, 1e-12));
    element geld = lesen("10[USD]", st);
    // The scale of the dollar is 1 / 1.0389, so 10 dollars are 9.6256 euro, shown as 9.63.
    EXPECT_EQ(element_to_pvstring(k, geld, -1, "EUR"), "9.63[EUR]");
}

TEST_F(EinheitentabellenTest, DisplayUnitsQuantityNamesAndConstants) {
    std::string st;
    element v = lesen("15000[m]", st);
    std::string einheit, name;
    // The call picks the display unit and also rescales v to it, so 15000 m leaves as 15 with the
    // unit km.
    dim_from_gdp(k, v, einheit, gdp_from_element(v), name);
    EXPECT_EQ(einheit, "km");
    EXPECT_TRUE(nahe(test::wert(v.wert()), 15));
    element kraft = lesen("2500[N]", st);
    dim_from_gdp(k, kraft, einheit, gdp_from_element(kraft), name);
    EXPECT_EQ(einheit, "kN");
    EXPECT_EQ(gdptype(k, "m1g1s-2"), "Kraft");
    EXPECT_EQ(getg_from_dim(k, "km/h"), "Geschwindigkeit");
    EXPECT_EQ(get_qdimbez(k, "k\x8B", false, "1"), "Kiloohm");
    k.aplsprache = "eng";
    EXPECT_EQ(get_qdimbez(k, "M\x8B", false, "1"), "megohm");
    // The flag asks for the plural, and the name follows the language set in k just before.
    EXPECT_EQ(get_qdimbez(k, "kiB", true, "1"), "kibibytes");

    element c;
    element_aus_qc(k, "c\xF8", c, st);
    EXPECT_TRUE(nahe(test::wert(c.wert()), 299792458));
    element_aus_qc(k,
                   "\x83\xA6"
                   "Cs\xF8",
                   c, st);
    EXPECT_TRUE(nahe(test::wert(c.wert()), 9192631770));
    EXPECT_EQ(gdp_from_element(c), "s-1");
    element_aus_qc(k, "G\xF8", c, st);
    EXPECT_TRUE(nahe(test::wert(c.wert()), 6.67430e-11 * 1e-3));  // per gram
    EXPECT_EQ(gdp_from_element(c), "m3g-1s-2");
    element_aus_qc(k, "\x98\xF8", c, st);  // alpha
    EXPECT_TRUE(dimensionslos(c));
    std::int64_t nr = 0;
    // The logical constant answers with a negative record number, so a caller must not use the
    // number as a table row without checking its sign.
    satznr_in_qc(k, "false\xF8", nr, st);
    EXPECT_LT(nr, 0);
    element_aus_qc(k, "true\xF8", c, st);
    EXPECT_EQ(c.eltyp, "L");
}

TEST_F(EinheitentabellenTest, TheRebuildReplacesTheRowsAndTheCodes) {
    tables::Workspace ws(tables::Settings::unbuffered());
    // This cursor stays open across the rebuild and is used again afterwards, so it also shows
    // that an open reader sees the new rows.
    auto c = ws.use(db, "qdp");
    ASSERT_TRUE(c);
    const auto vorher = (*c)->count();
    ASSERT_TRUE(vorher);
    auto zweiter = qdp_erstellen_und_laden(db, k);
    ASSERT_TRUE(zweiter) << zweiter.status().message;
    EXPECT_EQ((*c)->count().valueOr(0), *vorher);  // the old rows are deleted, not added to
    auto q = ws.use(db, "qd");
    ASSERT_TRUE(q);
    ASSERT_TRUE((*q)->top());
    EXPECT_EQ((*q)->value("gdp")->trimmed(), "m1");
    // The prefixed forms are stored in columns of fixed width: m and dam each take 11 characters,
    // which makes the 22 compared here.
    EXPECT_EQ((*q)->value("vz_qdim")->asText().substr(0, 22), "m          dam        ");
    std::string st;
    // The rebuild was given k, and units must still resolve through it afterwards.
    lesen("1[km]", st);
    EXPECT_EQ(test::code(st), "000");
}

TEST_F(EinheitentabellenTest, ARebuildThatCannotFinishLeavesTheOldRows) {
    // Another workstation holds a row of qdp: the rebuild gives up and changes nothing.
    tables::Workspace anderer(tables::Settings::form(), "anderer");
    auto c = anderer.use(db, "qdp");
    ASSERT_TRUE(c);
    const auto vorher = (*c)->count().valueOr(0);
    // One locked row is enough to stop the whole rebuild, because it has to replace the complete
    // set of rows.
    ASSERT_TRUE((*c)->lock(5));
    auto r = qdp_erstellen(db);
    EXPECT_FALSE(r);
    (*c)->unlock();
    EXPECT_EQ((*c)->count().valueOr(0), vorher);
    auto kat = einheitenkatalog_laden(db);
    ASSERT_TRUE(kat);
    // Loading afterwards gives as many entries as there were rows before, so no half-built state
    // was left behind.
    EXPECT_EQ(kat->katalog->qdp().size(), static_cast<std::size_t>(vorher));
}

TEST_F(EinheitentabellenTest, AUnitRowOfScaleZeroIsLeftOutNotInfinite) {
    tables::Workspace ws(tables::Settings::unbuffered());
    auto q = ws.use(db, "qd");
    ASSERT_TRUE(q);
    ASSERT_TRUE((*q)->locate("qdim = ?1", {tables::Value("USD")}).valueOr(false));
    // A scale of zero would mean dividing by zero when a value is converted into this unit.
    ASSERT_TRUE((*q)->replace("glzahl", tables::Value(0.0)));
    auto kat = einheitenkatalog_laden(db);
    ASSERT_TRUE(kat);
    // The load itself still succeeds; damaged rows are listed in fehler and the rest of the
    // catalogue stays usable.
    ASSERT_EQ(kat->fehler.size(), 2u);  // the row and its prefixed form
    einheiten_anschliessen(k, kat->katalog);
    std::string st;
    element e = lesen("5[EUR]", st);
    // Euro still reads, but the dollar is now an unknown unit. The conversion reports 184 and
    // leaves a finite number instead of 5 / 0.
    element_dimensionieren(k, e, "USD", st);
    EXPECT_EQ(test::code(st), "184");
    EXPECT_TRUE(std::isfinite(e.glzahl));
}

TEST_F(EinheitentabellenTest, HelpAddressesByDescriptor) {
    tables::Workspace ws(tables::Settings::unbuffered());
    auto u = ws.use(db, "pv_url");
    ASSERT_TRUE(u);
    ASSERT_TRUE((*u)->appendBlank());
    // The descriptor is stored with blanks around it and looked up without them, so the comparison
    // has to ignore them.
    ASSERT_TRUE((*u)->replace({{"desk_deu", " Hilfe Rechnen "},
                               {"url_deu", "https://example.org/de/rechnen"},
                               {"url_eng", "https://example.org/en/calc"}}));
    EXPECT_EQ(geturl_from_deskriptor(db, "Hilfe Rechnen", "deu").valueOr(""),
              "https://example.org/de/rechnen");
    // French has no address in this row, and the English one takes its place.
    EXPECT_EQ(geturl_from_deskriptor(db, "Hilfe Rechnen", "fra").valueOr(""), "https://example.org/en/calc");
    // Upper and lower case count. The fallback "x" tells the two outcomes apart: an unknown
    // descriptor is a success with an empty text, while a failed lookup would show as "x".
    EXPECT_EQ(geturl_from_deskriptor(db, "hilfe rechnen", "deu").valueOr("x"), "");
}

TEST(Isoctod, DateOfAnIsoText) {
    EXPECT_EQ(ISOCTOD("2024-12-31"), (text::Date{2024, 12, 31}));
    // The format alone is not enough: February has no 30th day, so the date comes back empty.
    EXPECT_TRUE(ISOCTOD("2024-02-30").empty());
    EXPECT_TRUE(ISOCTOD("31.12.2024").empty());
}

TEST(Programmzeichen, ReadableSeedTextsInTheProgramsCharacterSet) {
    // The result is UTF-8 again, but with the program's own character numbers: the ohm sign
    // becomes character 0x8B, written as C2 8B. That is the number of the single byte used for ohm
    // in the unit texts above.
    EXPECT_EQ(daten::programmzeichen("kΩ"), std::optional<std::string>("k\xC2\x8B"));
    EXPECT_EQ(daten::programmzeichen("Å"), std::optional<std::string>("\xC3\x9D"));
    EXPECT_EQ(daten::programmzeichen("m²"), std::optional<std::string>("m\xC2\xB2"));
    EXPECT_EQ(daten::programmzeichen("µ"), std::optional<std::string>("\xC2\xB5"));
    // A character with no place in the set gives no value, not a substitute character.
    EXPECT_EQ(daten::programmzeichen("ł"), std::nullopt);
}

}  // namespace
}  // namespace kalvera
