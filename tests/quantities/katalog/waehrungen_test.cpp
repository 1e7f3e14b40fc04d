/*
 * Checks the update of currency scales from a daily rate file in XML. A rate states how much of a
 * currency one euro buys, and the table keeps its reciprocal, so that amounts convert to euro. The
 * tests write small files, run the update on them and read the scales back from the table. They
 * also cover damaged files, a replaced fetch function and the texts shown for a currency.
 */
#include "quantities/katalog/waehrungen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/fixture.h"
#include "platform/tables/workspace.h"
#include "quantities/einheiten.h"
#include "quantities/element.h"
#include "quantities/katalog/einheitenladen.h"
#include "quantities/rechenkontext.h"

namespace kalvera {
namespace {

// Opening part of a rate file up to the date; a test puts its rate entries between this and fuss.
const std::string kopf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/"
    "2002-08-01\"><gesmes:subject>Reference rates</gesmes:subject><Cube><Cube time='2025-03-14'>";
const std::string fuss = "</Cube></Cube></gesmes:Envelope>";

// Rounds to 14 decimals, as expected of the stored scales: a rate of 1.0876 gives 0.91945568...
// cut off at that place.
double r14(double x) { return std::round(x * 1e14) / 1e14; }

class WaehrungenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ordner = tables::testing::freshFolder();
        auto d = tables::Database::openProgramFolder(ordner);
        ASSERT_TRUE(d);
        db = *d;
        ASSERT_TRUE(einheitentabellen_einrichten(db));
        std::filesystem::create_directories(ordner / "temp");
        // Collects the notices meant for the user, so that a test can check both their text and
        // their absence.
        k.hinweis = [this](const std::string& t, double) { hinweise.push_back(t); };
        laden();
    }
    void TearDown() override {
        db.reset();
        std::filesystem::remove_all(ordner);
    }
    // The update writes to the table. A test that reads texts or amounts through k afterwards
    // calls this first.
    void laden() {
        auto kat = einheitenkatalog_laden(db);
        ASSERT_TRUE(kat);
        einheiten_anschliessen(k, kat->katalog);
    }
    // The same file is overwritten on each call. Binary mode keeps line ends and odd bytes exactly
    // as given.
    std::string datei(const std::string& inhalt) {
        const auto p = ordner / "temp" / "kurse.xml";
        std::ofstream(p, std::ios::binary) << inhalt;
        return p.string();
    }
    // Joins number and power of ten from the row into one factor. A missing currency gives -1,
    // which cannot be mistaken for a real scale.
    double skala(const std::string& code) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, "qd");
        if (!c || !(*c)->locate("qdim = ?1", {tables::Value(code)}).valueOr(false)) return -1;
        return (*c)->value("glzahl")->asNumber() * std::pow(10.0, double((*c)->value("glexpz")->asInteger()));
    }
    // The exponent is set to 0 along with the number, or an old exponent would shift the new
    // value.
    void setzen(const std::string& code, double wert) {
        tables::Workspace ws(tables::Settings::unbuffered());
        auto c = ws.use(db, "qd");
        ASSERT_TRUE(c);
        ASSERT_TRUE(
            (*c)->replaceWhere({{"glzahl", wert}, {"glexpz", 0}}, "qdim = ?1", {tables::Value(code)}));
    }
    kursbericht update(const std::string& quelle, const kursabruf& abruf = https_laden) {
        auto r = qdw_update(k, db, quelle, ordner / "temp", abruf);
        EXPECT_TRUE(r) << r.status().message;
        return r ? *r : kursbericht{};
    }

    std::filesystem::path ordner;
    std::shared_ptr<tables::Database> db;
    rechenkontext k;
    std::vector<std::string> hinweise;
};

TEST_F(WaehrungenTest, TheShippedDayUpdatesEveryCurrencyAndThenNothing) {
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.use(db, "qd");
    ASSERT_TRUE(c);
    // Puts every currency at the same scale first, so that the rates in the sample file differ
    // from the table and count as changes.
    ASSERT_TRUE((*c)->replaceWhere({{"glzahl", 1.0}}, "pz_w = 1"));
    const std::string beispiel = std::string(KALVERA_TESTDATEN) + "/ecb_beispiel.xml";
    const kursbericht b = update(beispiel);
    EXPECT_TRUE(b.gespeichert);
    EXPECT_EQ(b.geaendert, 30);
    EXPECT_EQ(b.datum, (text::Date{2024, 12, 31}));
    EXPECT_TRUE(b.unbekannt.empty());
    EXPECT_DOUBLE_EQ(skala("USD"), r14(1 / 1.0389));
    EXPECT_DOUBLE_EQ(skala("JPY"), r14(1 / 163.06));
    EXPECT_DOUBLE_EQ(skala("EUR"), 1.0);
    // The same file again brings no difference, so nothing is saved and the count is 0.
    const kursbericht wieder = update(beispiel);
    EXPECT_FALSE(wieder.gespeichert);
    EXPECT_EQ(wieder.geaendert, 0);
    EXPECT_TRUE(hinweise.empty());
}

TEST_F(WaehrungenTest, ARateSetsTheScaleAndTheDescription) {
    const kursbericht b = update(datei(kopf + "<Cube currency='USD' rate='1.0876'/>" + fuss));
    EXPECT_TRUE(b.gespeichert);
    EXPECT_DOUBLE_EQ(skala("USD"), r14(1 / 1.0876));
    // The description is taken from the catalogue in k, which was loaded before the new rate came
    // in.
    laden();
    EXPECT_EQ(Waehrungsstring(k, "USD", b.datum), "US-Dollar\r\n1[EUR]=1.0876[USD] (14.03.2025<ECB>)");
    k.aplsprache = "eng";
    EXPECT_EQ(Waehrungsstring(k, "USD", b.datum), "US dollar\r\n1[EUR]=1.0876[USD] (14.03.2025<ECB>)");
    // An unknown code is returned in brackets, without a rate line.
    EXPECT_EQ(Waehrungsstring(k, "XYZ", b.datum), "[XYZ]");
    // 10 dollars in euro with the new rate
    element e;
    int pos = 1;
    std::string st;
    DezimalZahlpcDim(k, "10.876[USD]", pos, st, e);
    // 10.876 dollars at 1.0876 dollars per euro are 10 euro.
    EXPECT_NEAR(e.glzahl * std::pow(10.0, double(e.expz)), 10, 1e-12);
}

// One rate file with its expected outcome. An empty inhalt stands for a file that does not exist.
struct Kursfall {
    const char* name;
    std::string inhalt;
    bool gespeichert;
    bool usdNeu;          // USD took the rate 2
    const char* hinweis;  // start of the notice, "" for none
};

TEST_F(WaehrungenTest, RateFilesGoodAndBad) {
    const double usd = skala("USD"), gbp = skala("GBP");
    const std::string gutGbp = "<Cube currency='GBP' rate='0.5'/>";
    // The truncated case keeps 180 characters and so ends inside the date, before a rate appears.
    // The random bytes are given with their length of 20, since the zero byte would otherwise end
    // the string early. The files with one bad entry also hold a good rate for the pound, which
    // must still be applied.
    const std::vector<Kursfall> faelle = {
        {"layout: one line", kopf + "<Cube currency='USD' rate='2'/>" + fuss, true, true, ""},
        {"layout: double quotes, blanks", kopf + "\n  <Cube  currency = \"USD\"\n rate= \"2\" />\n" + fuss,
         true, true, ""},
        {"missing", "", false, false, "001 ecb.xml is missing"},
        {"empty", "\x01", false, false, "002"},
        {"truncated", (kopf + "<Cube currency='USD' rate='2'/>").substr(0, 180), false, false, "002"},
        {"random bytes", std::string("\x8f\x00\xff<Cube rate='2'/>\x13", 20), false, false, "002"},
        {"rate 0", kopf + "<Cube currency='USD' rate='0'/>" + gutGbp + fuss, true, false, ""},
        {"negative rate", kopf + "<Cube currency='USD' rate='-2'/>" + gutGbp + fuss, true, false, ""},
        {"rate abc", kopf + "<Cube currency='USD' rate='abc'/>" + gutGbp + fuss, true, false, ""},
        {"two letters", kopf + "<Cube currency='US' rate='2'/>" + gutGbp + fuss, true, false, ""},
        {"unknown code", kopf + "<Cube currency='XAU' rate='2'/>" + gutGbp + fuss, true, false,
         "neue <ECB>-W\xC3\xA4hrung: >>>XAU<<< erfassen !  "},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Both scales are put back before each case, so no case depends on the one before it.
        setzen("USD", usd);
        setzen("GBP", gbp);
        hinweise.clear();
        std::string quelle = f.inhalt.empty() ? (ordner / "temp" / "fehlt.xml").string() : datei(f.inhalt);
        // A file of length zero cannot be told from a missing one by inhalt, so this case carries
        // a filler byte in the table and is written empty here.
        if (std::string(f.name) == "empty") quelle = datei("");
        const kursbericht b = update(quelle);
        EXPECT_EQ(b.gespeichert, f.gespeichert);
        // The rate 2 means a scale of 1 / 2 = 0.5; otherwise the old scale must be untouched.
        EXPECT_DOUBLE_EQ(skala("USD"), f.usdNeu ? 0.5 : usd);
        // The pound changes only where its entry is in the file and the file was accepted; its
        // rate of 0.5 gives 2.0.
        const bool gbpNeu = f.inhalt.find(gutGbp) != std::string::npos && f.gespeichert;
        EXPECT_DOUBLE_EQ(skala("GBP"), gbpNeu ? 2.0 : gbp);
        if (*f.hinweis) {
            ASSERT_EQ(hinweise.size(), 1u);
            // Compares just the beginning, so the rest of the notice may vary.
            EXPECT_EQ(hinweise[0].substr(0, std::string(f.hinweis).size()), f.hinweis);
        } else {
            EXPECT_TRUE(hinweise.empty());
        }
    }
}

TEST_F(WaehrungenTest, AnAddressIsFetchedIntoTheProgramsOwnFolder) {
    std::string gefragt;
    std::filesystem::path ziel;
    // Stands in for the download: it notes the address and the target path and writes a valid file
    // there.
    auto abruf = [&](const std::string& a, const std::filesystem::path& z) {
        gefragt = a;
        ziel = z;
        std::ofstream(z) << kopf + "<Cube currency='USD' rate='2'/>" + fuss;
        return Status::ok();
    };
    EXPECT_TRUE(update(kursadresse("bank.example"), abruf).gespeichert);
    EXPECT_EQ(gefragt, "https://bank.example/stats/eurofxref/eurofxref-daily.xml");
    EXPECT_EQ(ziel.parent_path(), ordner / "temp");
    EXPECT_DOUBLE_EQ(skala("USD"), 0.5);
    // A fetch that fails reads the file of the last fetch again.
    auto kaputt = [](const std::string&, const std::filesystem::path&) {
        return Status::fail(err::Io, "weg");
    };
    // The file from the first fetch is still in the folder and is read again. Its date comes back,
    // but its rate is already in the table, so nothing is saved.
    const kursbericht b = update(kursadresse("bank.example"), kaputt);
    EXPECT_FALSE(b.gespeichert);
    EXPECT_EQ(b.datum, (text::Date{2025, 3, 14}));
    // Plain http is refused by the fetcher itself.
    EXPECT_EQ(https_laden("http://bank.example/x.xml", ordner / "temp" / "x.xml").number, err::NotPermitted);
}

TEST_F(WaehrungenTest, CurrencyTestsAndTheSecondLanguage) {
    element e;
    e.pz_w = 1;
    EXPECT_TRUE(element_ist_waehrung(e));
    // A currency is the first power of money and nothing else. An amount per metre fails, and so
    // does money squared below.
    e.pz_m = -1;
    EXPECT_FALSE(element_ist_waehrung(e));
    e.pz_m = 0;
    e.pz_w = 2;
    EXPECT_FALSE(element_ist_waehrung(e));
    EXPECT_EQ(waehrung_in_sp2(k), "");
    k.pv_eng2 = true;
    EXPECT_EQ(waehrung_in_sp2(k), "currency");
    // Both flags are set now, and German comes first. The umlaut is a single byte here, unlike the
    // two bytes in the notice for an unknown code.
    k.pv_deu2 = true;
    EXPECT_EQ(waehrung_in_sp2(k), "W\xE4hrung");
}

}  // namespace
}  // namespace kalvera
