/*
 * Drives the listing of a folder into a table and the lookup of a file by name. The fixture gives
 * every test its own temporary root, with globale pointing at it, plus a rechnungen folder filled
 * through datei. A test then has makeverzfile build the table, opens it under the alias rechfiles
 * that updaterechfiles works on, and reads the visible rows in the order ffdes. Return values and
 * row contents are checked side by side.
 */
#include "frame/logon/rechfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frame/context/arbeitsordner.h"
#include "frame/context/globale.h"
#include "frame/services/dateien.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

class Rechnungsliste : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    globale g;
    ui::FakeDialogs dialoge;
    tables::Workspace ws;
    QString rechnungen;

    void SetUp() override {
        g.dialoge = &dialoge;
        g.sys2008 = dir.path();
        g.systemp = dir.path() + "/temp";
        g.fehlerbehandlung = [](globale&, const fehlerfall&) { return fehlerentscheidung::weiter; };
        rechnungen = dir.path() + "/rechnungen";
        QDir().mkpath(rechnungen);
    }
    void datei(const QString& name, const QDateTime& zeit) {
        QFile f(rechnungen + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Without the flush, the buffered byte would be written when f closes and would overwrite
        // the modification time set next.
        f.flush();
        f.setFileTime(zeit, QFileDevice::FileModificationTime);
    }
    tables::Cursor& oeffnen() {
        // dateienzahl has to be set before this call; its default of 0 suits a test that creates
        // no files.
        EXPECT_EQ(makeverzfile(g, ws, "rechnungen", "rechfiles", "rechfiles", "*.doc"), dateienzahl);
        tables::UseOptions o;
        o.alias = "rechfiles";
        auto c = ws.useFile(pfad(QDir(arbeitsordner(g)).filePath("rechfiles.dbf")), o);
        EXPECT_TRUE(c);
        EXPECT_TRUE((*c)->setOrder("ffdes"));
        return **c;
    }
    QStringList sichtbar(tables::Cursor& c) {
        QStringList aus;
        // The walk ends at end of file, so a caller must position the cursor again before reading
        // a single row.
        for (Status s = c.top(); s && !c.eof(); s = c.skip()) aus << textvon(c, "fn").trimmed();
        return aus;
    }
    int dateienzahl = 0;
};

TEST_F(Rechnungsliste, RefreshListsNamesBeforeTheirFirstPointNewestFirst) {
    datei("R12_2019.DOC", QDateTime(QDate(2019, 3, 1), QTime(9, 5)));
    datei("r13_2019.doc", QDateTime(QDate(2019, 3, 2), QTime(14, 30)));
    datei("r1.2019.doc", QDateTime(QDate(2018, 1, 1), QTime(8, 0)));
    datei("notiz.txt", QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    dateienzahl = 3;
    tables::Cursor& c = oeffnen();
    // notiz.txt is the newest file but does not match *.doc, while the upper-case .DOC does. Names
    // come back in capitals.
    EXPECT_EQ(sichtbar(c), QStringList({"R13_2019.DOC", "R12_2019.DOC", "R1.2019.DOC"}));

    EXPECT_EQ(updaterechfiles(g, ws, "rechnungen", "rechfiles", "*.doc"), 3);
    EXPECT_EQ(textvon(c, "fn").trimmed(), "R13_2019");  // on the first row of the order
    EXPECT_EQ(textvon(c, "ft"), "14:30");
    // The cut is at the first point, not at the extension: R1.2019.DOC becomes R1.
    EXPECT_EQ(sichtbar(c), QStringList({"R13_2019", "R12_2019", "R1"}));
    // a second refresh: the same visible rows, the earlier ones stay marked deleted
    EXPECT_EQ(updaterechfiles(g, ws, "rechnungen", "rechfiles", "*.doc"), 3);
    EXPECT_EQ(sichtbar(c), QStringList({"R13_2019", "R12_2019", "R1"}));
    // 3 rows from makeverzfile plus 3 from each of two refreshes make 9, as recCount includes rows
    // marked deleted.
    EXPECT_EQ(*c.recCount(), 9);
}

TEST_F(Rechnungsliste, EmptyFolderAndMissingAlias) {
    tables::Cursor& c = oeffnen();
    EXPECT_EQ(updaterechfiles(g, ws, "rechnungen", "rechfiles", "*.doc"), 0);
    EXPECT_TRUE(sichtbar(c).isEmpty());

    // The return value is 0 for an empty folder as well as for an unknown alias, so only the error
    // number tells the two apart.
    int fehler = 0;
    g.fehlerbehandlung = [&](globale&, const fehlerfall& f) {
        fehler = f.nummer;
        return fehlerentscheidung::weiter;
    };
    EXPECT_EQ(updaterechfiles(g, ws, "rechnungen", "andere", "*.doc"), 0);
    EXPECT_EQ(fehler, err::AliasNotFound);
}

TEST_F(Rechnungsliste, AnzdirListsEveryFileWithItsFullTime) {
    datei("a.doc", QDateTime(QDate(2019, 3, 1), QTime(9, 5, 7)));
    datei("b.pdf", QDateTime(QDate(2019, 3, 2), QTime(9, 5, 8)));
    EXPECT_EQ(anzdir(g, ws, rechnungen), 2);
    tables::Cursor* c = ws.cursor("files");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(sichtbar(*c), QStringList({"B.PDF", "A.DOC"}));
    ASSERT_TRUE(c->top());
    // anzdir keeps the seconds in ft, where updaterechfiles stores just 14:30.
    EXPECT_EQ(textvon(*c, "ft").trimmed(), "09:05:08");
    // a name that is not one entry of a folder makes no table
    EXPECT_EQ(anzdir(g, ws, rechnungen, "../x"), 0);
}

TEST_F(Rechnungsliste, InvoiceFileFoundWhateverTheCaseOfItsName) {
    datei("R12_2019.DOC", QDateTime::currentDateTime());
    // The result carries the spelling found on disk, which matters where the file system
    // distinguishes case.
    EXPECT_EQ(dateiImOrdner(rechnungen, "r12_2019.doc"), rechnungen + "/R12_2019.DOC");
    EXPECT_EQ(dateiImOrdner(rechnungen, "R12_2019.DOC"), rechnungen + "/R12_2019.DOC");
    // none there: the name asked for
    EXPECT_EQ(dateiImOrdner(rechnungen, "r14_2019.doc"), rechnungen + "/r14_2019.doc");
}

}  // namespace
}  // namespace kalvera
