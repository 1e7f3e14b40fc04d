// The system information form: what it shows of the workstation and the switch of the display language.
#include "frame/logon/info.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "frame/anmeldtestkontext.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/texts/texte.h"
#include "qstring_druck.h"

namespace kalvera::test {
namespace {

// Supplies a form with invented workstation data, so that apart from the program file's date the
// results do not depend on the machine running the tests. Tests change angaben before they build
// the form.
class Info : public anmeldtest {
  protected:
    systemangaben angaben;
    void SetUp() override {
        anmeldtest::SetUp();
        tabellenAnlegen();
        g.datenbank = db;
        // The mark is padded to five characters; the caption must show it without the blanks, as
        // (BOB).
        g.nutzer->kennzeichen = "BOB  ";
        texte.ct("283", "Systeminformation", "system information");
        texte.ct("287", "Nutzer", "users");
        texte.tt("TT0466", "Beenden", "Quit");
        angaben.betriebssystem = "Linux 6.1.0-18-amd64";
        angaben.version = "#1 SMP Debian";
        angaben.programmdatei = QCoreApplication::applicationFilePath();
        angaben.textverarbeitung = QString("LibreOffice 7.4.7.2");
        angaben.rechnername = "PRAXIS1";
        angaben.details = {"System: Linux", "Rechner: PRAXIS1"};
    }
    // Packs the positions of the checked markers into one decimal number, so one comparison also
    // proves that no other marker is set. Marker 2 alone gives 2, markers 1 and 3 would give 13,
    // and none gives 0.
    int markiert(info& f) {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            if (f.marker[i]->isChecked()) n = n * 10 + i + 1;
        return n;
    }
};

TEST_F(Info, ShowsTheWorkstationAndWritesItsNameIntoTheCompanyRecord) {
    info f(g, angaben);
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(f.caption(), "(BOB):Systeminformation");
    EXPECT_EQ(f.Text1->text(), "Linux 6.1.0-18-amd64");
    EXPECT_EQ(f.Text3->text(), "Einzelplatz");
    // The date shown is the program file's modification date, which here is that of the running
    // test program.
    EXPECT_EQ(f.Text4->text(), QFileInfo(angaben.programmdatei).lastModified().date().toString("dd.MM.yyyy"));
    EXPECT_EQ(f.Text7->text(), QDir(prog).filePath("daten/pvdaten.db"));
    EXPECT_EQ(f.Text8->text(), "PRAXIS1");
    EXPECT_EQ(QString::fromStdString([&] {
                  // A workspace of its own reads the first row of the company table, so the check
                  // sees the stored name and not the form's copy.
                  tables::Workspace ws;
                  auto c = ws.use(db, "pvxfirma");
                  (void)(*c)->top();
                  return (*c)->value("aplname")->display();
              }())
                  .trimmed(),
              "PRAXIS1");
    EXPECT_EQ(f.Label10->text(), "LibreOffice -Version LibreOffice 7.4.7.2");
    EXPECT_FALSE(f.Label10->styleSheet().contains("red"));
    EXPECT_EQ(markiert(f), 1);
    EXPECT_FALSE(f.sel_fra->isEnabled());

    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // The details window exists only after the click, and the form keeps the pointer to it.
    ASSERT_NE(f.detailsfenster, nullptr);
    EXPECT_EQ(f.detailsfenster->findChild<QPlainTextEdit*>("detailstext")->toPlainText(),
              "System: Linux\nRechner: PRAXIS1");
}

TEST_F(Info, MissingWordProcessorProgramFileAndAnUnlistedProductType) {
    angaben.textverarbeitung.reset();
    angaben.programmdatei = tmp.filePath("fehlt");
    // 7 has no name in the list, so the form shows the bare number between angle brackets, >7<.
    angaben.betriebsart = 7;
    info f(g, angaben);
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(f.Label10->text(), "LibreOffice ist nicht vorhanden!");
    EXPECT_TRUE(f.Label10->styleSheet().contains("red"));
    EXPECT_TRUE(f.Label10->isVisibleTo(&f));
    EXPECT_TRUE(f.Text4->text().isEmpty());
    EXPECT_EQ(f.Text3->text(), ">7<");
    EXPECT_EQ(betriebsart(3), "Server");
    EXPECT_EQ(betriebsart(2), "Domaincontroller");
}

TEST_F(Info, LanguageSwitchHoldsForTheWholeProgramAfterTheFormCloses) {
    {
        info f(g, angaben);
        ASSERT_TRUE(f.Init());
        // Setting the two help texts after Init is enough here, because the click on the language
        // picks the current one anew.
        f.hctext_deu = "Hilfe";
        f.hctext_eng = "help";
        EXPECT_EQ(f.beenden->toolTip(), "Beenden");
        QTest::mouseClick(f.sel_eng, Qt::LeftButton);
        EXPECT_EQ(g.aplsprache, "eng");
        EXPECT_EQ(markiert(f), 2);
        EXPECT_EQ(f.hctext, "help");
        EXPECT_EQ(f.beenden->toolTip(), "Quit");
    }
    // texts of forms opened later
    EXPECT_EQ(ct(g, "287"), "users");
    {
        // A second form has to find English in g.aplsprache, since nothing of the first form is
        // left.
        info f(g, angaben);
        ASSERT_TRUE(f.Init());
        EXPECT_EQ(f.caption(), "(BOB):system information");
        EXPECT_EQ(markiert(f), 2);
        QTest::mouseClick(f.sel_deu, Qt::LeftButton);
    }
    EXPECT_EQ(g.aplsprache, "deu");
    EXPECT_EQ(ct(g, "287"), "Nutzer");
}

// French has no help text of its own here, so the German one is used. It is set before Init
// because Init already makes that choice.
TEST_F(Info, FrenchAtOpeningSetsNoMarkerAndKeepsTheGermanHelp) {
    g.aplsprache = "fra";
    info f(g, angaben);
    f.hctext_deu = "Hilfe";
    ASSERT_TRUE(f.Init());
    EXPECT_EQ(markiert(f), 0);
    EXPECT_EQ(f.hctext, "Hilfe");
}

TEST_F(Info, HelpIndexIsOpenedWithItsRegisteredProgram) {
    QStringList geoeffnet;
    info f(g, angaben);
    ASSERT_TRUE(f.Init());
    // Replaces the call that would start an outside program with one that records the path and
    // reports success.
    f.oeffnen = [&](const QString& d) {
        geoeffnet << d;
        return Status::ok();
    };
    // none there and the file dialog cancelled: nothing is opened
    f.hilfeindex();
    EXPECT_TRUE(geoeffnet.isEmpty());
    QDir().mkpath(QDir(prog).filePath("zoz/hilfe"));
    QFile index(QDir(prog).filePath("zoz/hilfe/index.htm"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    // The file now lies at the expected place under the program directory, so it is opened by its
    // full path without a choice in the file dialog.
    f.hilfeindex();
    EXPECT_EQ(geoeffnet, QStringList({index.fileName()}));
}

}  // namespace
}  // namespace kalvera::test
