// The converter of an imported GOÄ text on a small table of key, text and price lines, checked in the
// stored table afterwards.
#include "contacts/goaetextverarbeiten.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "daten/stammtabellen.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// A point before three digits separates thousands, so "2.250" is 2250, while "4.66" keeps its
// decimals. Text that is no number gives 0 rather than an error.
TEST(Goaetextzahl, ReadsCommaAndPointDecimals) {
    const std::pair<const char*, double> faelle[] = {
        {"4,66", 4.66}, {"1.234,56", 1234.56}, {"2.250", 2250}, {"4.66", 4.66}, {" 80 ", 80}, {"", 0},
        {"abc", 0},
    };
    for (const auto& [text, zahl] : faelle)
        EXPECT_DOUBLE_EQ(goaetextzahl(QString::fromUtf8(text)), zahl) << text;
}

// A stored row copied out of the table, so that two states can be compared after the cursor is
// gone.
struct zeile {
    QString ckey, gtext, gmem;
    double punkte, euro1, faktor, euro2_3;
    bool geloescht;
};

// Each test gets a fresh table in its own temporary folder. SetUp fills it through a local
// workspace that ends with the function, because the converter needs the file exclusively and is
// refused while another workspace holds it.
class Goaetextverarbeiten : public ::testing::Test {
  protected:
    void SetUp() override {
        g.dialoge = &dialoge;
        ASSERT_TRUE(tables::Database::createFreeTable(datei, daten::goaetext()).isOk());
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.useFile(datei);
        ASSERT_TRUE(c.isOk());
        // Key and text lines use t1 alone. A price line fills all three columns: points, base
        // amount and increased amount. The long text of key 3 stands before its price line, that
        // of 9999 after it, so both orders are covered.
        const char* const text[][3] = {
            {"1", "", ""},
            {"Beratung - auch mittels Fernsprecher", "", ""},
            {"  ", "", ""},
            {"80", "4,66", "10,72"},
            {"3", "", ""},
            {"Eingehende Beratung", "", ""},
            {"Die Leistung ist nur als einzige Leistung   ", "", ""},
            {"neben Untersuchungen berechnungsfähig.", "", ""},
            {"150", "8,74", "20,11"},
            // a key without a price line: its long text has no row to go to
            {"50", "", ""},
            {"Text ohne Preis", "", ""},
            {"geht verloren", "", ""},
            // a zero base amount, and the long text after the price line at the very end
            {"9999", "", ""},
            {"Individuelle Leistung", "", ""},
            {"0", "0,00", "0,00"},
            {"nach Vereinbarung", "", ""},
        };
        for (const auto& t : text) {
            ASSERT_TRUE((*c)->appendBlank().isOk());
            ASSERT_TRUE((*c)->replace({{"t1", wert(QString::fromUtf8(t[0]))},
                                       {"t2", wert(QString::fromUtf8(t[1]))},
                                       {"t3", wert(QString::fromUtf8(t[2]))}})
                            .isOk());
        }
    }
    std::vector<zeile> gespeichert() {
        tables::Settings s = tables::Settings::unbuffered();
        // Rows marked as deleted must be read too. If they were hidden, the later rows would move
        // up and the fixed indices in the tests would point at the wrong ones.
        s.deletedHidden = false;
        tables::Workspace w(s);
        auto c = w.useFile(datei);
        EXPECT_TRUE(c.isOk());
        std::vector<zeile> r;
        // EXPECT does not end the function, and ASSERT cannot be used in one that returns a value,
        // so this return keeps a failed open from being dereferenced below.
        if (!c) return r;
        tables::Cursor& k = **c;
        EXPECT_TRUE(k.top().isOk());
        while (!k.eof()) {
            r.push_back({textvon(k, "ckey"), textvon(k, "gtext"), textvon(k, "gmem"), zahlvon(k, "punkte"),
                         zahlvon(k, "euro1"), zahlvon(k, "faktor"), zahlvon(k, "euro2_3"), k.deleted()});
            EXPECT_TRUE(k.skip().isOk());
        }
        return r;
    }

    QTemporaryDir tmp;
    // Built from tmp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path datei{tmp.filePath(QStringLiteral("goaetext.db")).toStdString()};
    ui::FakeDialogs dialoge;
    globale g;
};

TEST_F(Goaetextverarbeiten, PriceLinesReceiveTheirKeyTextsAndAmounts) {
    int datenblaetter = 0;
    // The callback runs once for the whole conversion, not once per price line, and finds the
    // cursor on the first record.
    auto r = goaetextverarbeiten(g, datei, [&](tables::Cursor& c) {
        ++datenblaetter;
        EXPECT_EQ(c.recno(), 1);
    });
    ASSERT_TRUE(r.isOk()) << r.status().message;
    EXPECT_EQ(r->preiszeilen, 3);
    EXPECT_EQ(r->geloescht, 5);
    EXPECT_EQ(datenblaetter, 1);
    EXPECT_EQ(dialoge.shownTexts().last(), QStringLiteral("gelöschte Sätze müssen noch gepackt werden "));

    const auto z = gespeichert();
    ASSERT_EQ(z.size(), 16u);
    // Indices count from 0: the blank line (2), the two long text lines of key 3 (6, 7), the text
    // that finds no price line (11) and the one after the last price (15). These are the five
    // reported above. They are only marked, which is why all 16 rows are still there.
    const std::vector<int> geloescht = {2, 6, 7, 11, 15};
    for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_EQ(z[i].geloescht, std::find(geloescht.begin(), geloescht.end(), int(i)) != geloescht.end())
            << "row " << i + 1;

    EXPECT_EQ(z[3].ckey, "1");
    EXPECT_EQ(z[3].gtext, "Beratung - auch mittels Fernsprecher");
    EXPECT_EQ(z[3].punkte, 80);
    EXPECT_DOUBLE_EQ(z[3].euro1, 4.66);
    EXPECT_DOUBLE_EQ(z[3].euro2_3, 10.72);
    // The multiplier is the increased amount divided by the base amount, to three decimals: 10.72
    // / 4.66 = 2.3004 gives 2.3, and for key 3 below 20.11 / 8.74 = 2.3009 gives 2.301.
    EXPECT_DOUBLE_EQ(z[3].faktor, 2.3);
    EXPECT_EQ(z[3].gmem, "");

    // The first line after the key becomes gtext. The further lines are joined in gmem with a line
    // break, without their trailing blanks.
    EXPECT_EQ(z[8].ckey, "3");
    EXPECT_EQ(z[8].gtext, "Eingehende Beratung");
    EXPECT_DOUBLE_EQ(z[8].faktor, 2.301);
    // the next key without a price line leaves this long text as it is
    EXPECT_EQ(z[8].gmem, "Die Leistung ist nur als einzige Leistung\nneben Untersuchungen berechnungsfähig.");

    // The long text follows this price line, so it has to be stored in a row already passed, at
    // the end of the table where no further key triggers it.
    EXPECT_EQ(z[14].ckey, "9999");
    EXPECT_EQ(z[14].gtext, "Individuelle Leistung");
    EXPECT_EQ(z[14].faktor, 0);  // a zero base amount is not divided by
    EXPECT_EQ(z[14].gmem, "nach Vereinbarung");

    // key and first text lines stay beside the price lines, unchanged
    EXPECT_EQ(z[0].ckey, "");
    EXPECT_EQ(z[1].gtext, "");

    // a second run over the converted table changes none of it
    auto wieder = goaetextverarbeiten(g, datei);
    ASSERT_TRUE(wieder.isOk());
    // Counts the marks set by this run alone, hence 0 after the 5 of the first run.
    EXPECT_EQ(wieder->geloescht, 0);
    const auto z2 = gespeichert();
    // Indexing z2 by the size of z relies on the second run removing no rows.
    for (std::size_t i = 0; i < z.size(); ++i) {
        EXPECT_EQ(z2[i].gmem, z[i].gmem) << "row " << i + 1;
        EXPECT_EQ(z2[i].gtext, z[i].gtext) << "row " << i + 1;
        EXPECT_EQ(z2[i].faktor, z[i].faktor) << "row " << i + 1;
    }
}

TEST_F(Goaetextverarbeiten, AFileThatCannotBeOpenedChangesNothing) {
    auto fehlt = goaetextverarbeiten(g, tmp.filePath(QStringLiteral("fehlt.db")).toStdString());
    EXPECT_FALSE(fehlt.isOk());

    tables::Workspace halter(tables::Settings::unbuffered());
    ASSERT_TRUE(halter.useFile(datei).isOk());  // held elsewhere: the exclusive open is refused
    auto r = goaetextverarbeiten(g, datei);
    EXPECT_FALSE(r.isOk());
    halter.closeAll();
    // The refused run must stop before its first change, so none of the rows may carry a deletion
    // mark.
    for (const zeile& z : gespeichert()) EXPECT_FALSE(z.geloescht);
}

}  // namespace
}  // namespace kalvera
