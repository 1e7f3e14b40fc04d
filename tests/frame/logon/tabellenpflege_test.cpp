// The start-up's upgrades of an older data folder.
#include <gtest/gtest.h>

#include "frame/anmeldtestkontext.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

using tables::FieldDef;

// Builds a data folder with an outdated layout, runs the logon form's start over it and reads the
// tables back. altenOrdnerAnlegen has to come before start, because the upgrade happens inside
// start and works on what it finds on disk. The helpers that read results open their own workspace
// or ask db, so they do not depend on cursors the form left in ws.
class Tabellenpflege : public anmeldtest {
  protected:
    tables::Workspace ws;

    // A data folder of an older version: no seed tables, no newer columns, no 32033.
    void altenOrdnerAnlegen(bool mit32030) {
        std::vector<FieldDef> nf;
        // The old layout is derived from the current definition by leaving out the newer columns.
        // It thus follows later changes to the definition, and a column added there without being
        // excluded here would already be present before the upgrade.
        for (const auto& f : daten::nutzer().fields)
            if (f.name != "pid" && f.name != "abmeldzeit" && f.name != "kwhash") nf.push_back(f);
        ASSERT_TRUE(db->createTable({"nutzer", nf, {{"nutzer", "nutzer", "", false}}}).isOk());
        std::vector<FieldDef> ff;
        for (const auto& f : daten::pvxfirma().fields)
            if (f.name != "aplpfad" && f.name != "aplname") ff.push_back(f);
        ASSERT_TRUE(db->createTable({"pvxfirma", ff, {}}).isOk());
        ASSERT_TRUE(db->createTable(daten::ebm()).isOk());
        std::vector<FieldDef> pf;
        // p1 to p20 are the 20 old columns that the column count after the upgrade builds on.
        for (int i = 1; i <= 20; ++i) pf.push_back(FieldDef::C("p" + std::to_string(i), 10));
        ASSERT_TRUE(db->createTable({"parameter", pf, {}}).isOk());
        ASSERT_TRUE(
            db->createTable({"kontakte", {FieldDef::N("lfdnr", 8), FieldDef::C("namen", 30)}, {}}).isOk());

        tables::Workspace w(tables::Settings::unbuffered());
        auto f = w.use(db, "pvxfirma").value();
        EXPECT_TRUE(f->appendBlank().isOk());
        EXPECT_TRUE(f->replace("pv_deu", tables::Value(true)).isOk());
        auto p = w.use(db, "parameter").value();
        EXPECT_TRUE(p->appendBlank().isOk());
        EXPECT_TRUE(p->replace("p1", tables::Value("alt")).isOk());
        auto k = w.use(db, "kontakte").value();
        // Several rows with content, so that an upgrade which rebuilds the table and drops rows
        // would show up in the count.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(k->appendBlank().isOk());
            EXPECT_TRUE(k->replace({{"lfdnr", tables::Value(static_cast<double>(i))},
                                    {"namen", tables::Value("Patient")}})
                            .isOk());
        }
        if (mit32030) {
            auto e = w.use(db, "ebm").value();
            EXPECT_TRUE(e->appendBlank().isOk());
            EXPECT_TRUE(e->replace({{"cebmkey", tables::Value("32030")},
                                    {"leistung", tables::Value("32030 Orientierende Untersuchung")},
                                    {"punkte", tables::Value(40.0)},
                                    {"euro", tables::Value(4.77)},
                                    {"kbvlink", tables::Value("https://ebm.example/32030")},
                                    {"e_p", tables::Value("E")}})
                            .isOk());
        }
        // Lets go of the tables before nutzerAnlegen and start work on the same files.
        w.closeAll();
        // This row goes into the nutzer table that still lacks the newer columns; its password is
        // checked again after the upgrade.
        nutzerAnlegen({"MAX", "geheim", "", true, uhr.now().addDays(-3), ""});
    }

    void start() {
        // The form is local, so each call is a fresh program start over the same folder and the
        // same ws. No user name or password is entered between Init and Abbruch1.
        anmeld a(g, *g.nutzer, ws, umgebung);
        a.Load();
        a.Init();
        a.Abbruch1();
    }

    bool hatFeld(const char* tabelle, const char* feldname) {
        auto f = db->fields(tabelle);
        // A table whose fields cannot be read counts as not having the column, so a missing table
        // fails the expectation instead of ending the test.
        if (!f) return false;
        for (const auto& d : f.value())
            if (d.name == feldname) return true;
        return false;
    }

    QString erstes(const char* tabelle, const std::string& feldname, const char* ordnung = "") {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, tabelle);
        // A text no column would hold makes a missing table show up as a readable mismatch.
        if (!c) return "<fehlt>";
        EXPECT_TRUE(c.value()->setOrder(ordnung).isOk());
        EXPECT_TRUE(c.value()->top().isOk());
        return QString::fromStdString(feld(*c.value(), feldname).display());
    }
};

TEST_F(Tabellenpflege, OldFolderIsUpgradedWithoutLosingRows) {
    altenOrdnerAnlegen(true);
    start();
    const QStringList m = meldungen();
    EXPECT_EQ(m.value(0), "daten\\parameter.dbf ist nicht aktualisiert!") << m.join("|").toStdString();
    EXPECT_TRUE(m.contains("daten\\pvxfirma.dbf wird aktualisiert!"));
    EXPECT_TRUE(m.contains("32033"));
    // Nine columns are added to parameter, but the user gets one message for the table, not one
    // per column.
    EXPECT_EQ(m.count("daten\\parameter.dbf wird aktualisiert!"), 1);

    // seed tables
    EXPECT_EQ(zeilen("adressen"), 8);
    EXPECT_EQ(zeilen("kkassen"), 31);
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto k = w.use(db, "kkassen").value();
        ASSERT_TRUE(k->setOrder("kasse").isOk());
        QStringList reihe;
        for (Status s = k->top(); s && !k->eof(); s = k->skip()) reihe << textvon(*k, "kasse");
        // The order must ignore case. By plain character codes W sorts before a, which would put
        // BW Continental ahead of Barmenia, and likewise DKK ahead of Debeka.
        EXPECT_LT(reihe.indexOf("Barmenia"), reihe.indexOf("BW Continental"));
        EXPECT_LT(reihe.indexOf("Debeka"), reihe.indexOf("DKK"));
        ASSERT_TRUE(k->locate("kasse == 'KVB'").value());
        EXPECT_DOUBLE_EQ(feld(*k, "faktor").asNumber(), 2.2);
        ASSERT_TRUE(k->locate("kasse == 'Post-B'").value());
        EXPECT_DOUBLE_EQ(feld(*k, "faktor").asNumber(), 1.9);
    }

    // new columns, with their values, rows kept
    for (const char* f : {"aplpfad", "aplname"}) EXPECT_TRUE(hatFeld("pvxfirma", f)) << f;
    // The new column is filled in the row that already existed, here with the program folder.
    EXPECT_EQ(erstes("pvxfirma", "aplpfad").trimmed(), prog);
    for (const char* f : {"bic", "iban", "ivad1", "ivad2", "ivad3", "ivad4", "ivad5", "ivad6", "ivad7"})
        EXPECT_TRUE(hatFeld("parameter", f)) << f;
    // 20 old columns plus the nine named above make 29.
    EXPECT_EQ(db->fields("parameter").value().size(), 29u);
    // Both values stand in the same first row: p1 keeps its old content while ivad5 receives its
    // preset.
    EXPECT_EQ(erstes("parameter", "p1").trimmed(), "alt");
    EXPECT_EQ(erstes("parameter", "ivad5").trimmed(), "D");
    for (const char* f : {"kkasse", "versnr", "telefon", "rdatei"}) EXPECT_TRUE(hatFeld("kontakte", f)) << f;
    EXPECT_EQ(zeilen("kontakte"), 3);
    for (const char* f : {"pid", "abmeldzeit", "kwhash"}) EXPECT_TRUE(hatFeld("nutzer", f)) << f;
    EXPECT_EQ(zeilen("nutzer"), 1);
    EXPECT_EQ(nutzerfeld("MAX", "kennwort").trimmed(), "geheim");

    // EBM 32033 from 32030
    {
        tables::Workspace w(tables::Settings::unbuffered());
        auto e = w.use(db, "ebm").value();
        // The new row is a copy of 32030 in which the number at the start of leistung is
        // exchanged. Points, euro and link are taken over unchanged, which is why the link still
        // ends in 32030.
        ASSERT_TRUE(e->locate("cebmkey == '32033'").value());
        EXPECT_EQ(textvon(*e, "leistung"), "32033 Orientierende Untersuchung");
        EXPECT_DOUBLE_EQ(feld(*e, "punkte").asNumber(), 40);
        EXPECT_DOUBLE_EQ(feld(*e, "euro").asNumber(), 4.77);
        EXPECT_EQ(textvon(*e, "kbvlink"), "https://ebm.example/32030");
    }

    // a second start changes nothing and says nothing of upgrades
    dialoge.clear();
    start();
    const QString zweite = meldungen().join("|");
    EXPECT_FALSE(zweite.contains("aktualisiert")) << zweite.toStdString();
    EXPECT_FALSE(zweite.contains("32033")) << zweite.toStdString();
    EXPECT_EQ(zeilen("adressen"), 8);
    EXPECT_EQ(zeilen("kkassen"), 31);
    // 32030 and its one copy. A start that did not recognise the existing 32033 would leave three
    // rows.
    EXPECT_EQ(zeilen("ebm"), 2);
}

TEST_F(Tabellenpflege, Without32030NoNewRow) {
    altenOrdnerAnlegen(false);
    start();
    const QStringList m = meldungen();
    // The message 32033 appears even though there is nothing to copy from; the one right after it
    // gives the reason, and ebm stays empty.
    const auto i = m.indexOf("32033");
    ASSERT_GE(i, 0) << m.join("|").toStdString();
    EXPECT_EQ(m.value(i + 1), "32030 nicht vorhanden");
    EXPECT_EQ(zeilen("ebm"), 0);
}

TEST_F(Tabellenpflege, WithoutDataFolderTheSeedTablesReport) {
    // db is given up before its folder is deleted, so the test itself keeps no table of it open.
    db.reset();
    QDir(QDir(prog).filePath("daten")).removeRecursively();
    start();
    const QStringList m = meldungen();
    // Both seed tables report the missing folder, each in its own words, so the first failure does
    // not stop the second step.
    EXPECT_TRUE(m.contains("\\Verzeichnis Daten fehlt!")) << m.join("|").toStdString();
    EXPECT_TRUE(m.contains("\\Verzeichnis Daten für KKassen.dbf fehlt!"));
}

}  // namespace
}  // namespace kalvera::test
