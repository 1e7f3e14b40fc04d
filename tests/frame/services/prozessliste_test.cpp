/*
 * Checks how process lists are read and written in two forms: CSV lines with quoted fields and
 * plain lines with fixed columns. The search functions work on lists of text lines, so most tests
 * hand them made-up lines and need no running process. The last test closes the circle by
 * producing both forms from process entries and reading the ids back.
 */
#include "frame/services/prozessliste.h"

#include <gtest/gtest.h>

#include "platform/os/processtable.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// Lines as the detailed list prints them.
const QString kopf = R"("Abbildname","PID","Sitzungsname","Sitz.-Nr.","Speichernutzung","Befehlszeile")";
// arg replaces both places of %1, so the image also appears in the command line. That last field
// holds a comma and doubled quotes, which a plain split at commas would tear apart.
QString zeile(const QString& bild, int pid) {
    return QStringLiteral("\"%1\",\"%2\",\"Console\",\"1\",\"25.000 K\",\"/usr/bin/%1 -x \"\"a,b\"\"\"")
        .arg(bild)
        .arg(pid);
}

TEST(Prozessliste, CsvFieldsKeepCommasAndQuotesInsideQuotes) {
    const QStringList f = csvFelder(zeile("kalvera", 1200));
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[0], "kalvera");
    EXPECT_EQ(f[1], "1200");
    EXPECT_EQ(f[5], "/usr/bin/kalvera -x \"a,b\"");
    // The heading has no number in its second field and gives 0, the same value the searches
    // return for nothing found.
    EXPECT_EQ(csvPid(kopf), 0);
    EXPECT_EQ(csvPid(zeile("kalvera", 1200)), 1200);
}

TEST(Prozessliste, PidTakesTheLastProcessWhoseImageBeginsWithTheName) {
    struct fall {
        QStringList zeilen;
        QString name;
        long long pid;
        int zahl;
    };
    const std::vector<fall> faelle = {
        {{kopf, zeile("kalvera", 1200), zeile("bash", 1300), zeile("kalvera", 3400)}, "kalvera", 3400, 2},
        // letter case counts
        {{kopf, zeile("KALVERA", 1200)}, "kalvera", 0, 0},
        // the name later in the image does not count
        {{kopf, zeile("xkalvera", 1200)}, "kalvera", 0, 0},
        {{kopf}, "kalvera", 0, 0},
    };
    for (const auto& f : faelle) {
        // Starting at -1 shows that the function sets the count itself, even when it finds
        // nothing.
        int zahl = -1;
        EXPECT_EQ(pidAusListe(f.zeilen, f.name, zahl), f.pid) << f.zeilen.join("|").toStdString();
        EXPECT_EQ(zahl, f.zahl) << f.zeilen.join("|").toStdString();
    }
}

TEST(Prozessliste, PidnextStopsAtAnotherInstanceOfTheSameImage) {
    // The search starts after process 1200 and meets 1300, also kalvera, before it gets to 1400;
    // the result is 0 although soffice.bin follows.
    EXPECT_EQ(
        pidnextAusListe({kopf, zeile("kalvera", 1200), zeile("kalvera", 1300), zeile("soffice.bin", 1400)},
                        "soffice", 1200),
        0);
    EXPECT_EQ(pidnextAusListe({kopf, zeile("kalvera", 1200), zeile("soffice.bin", 1400)}, "soffice", 1200),
              1400);
    // listed before the process: not after it
    EXPECT_EQ(pidnextAusListe({kopf, zeile("soffice.bin", 1100), zeile("kalvera", 1200)}, "soffice", 1200),
              0);
    // Process 999 is not in the list, so there is no place to start from and the match is not
    // taken.
    EXPECT_EQ(pidnextAusListe({kopf, zeile("soffice.bin", 1400)}, "soffice", 999), 0);
}

TEST(Prozessliste, PlainListLinesCutIntoTheColumnsOfTasks) {
    // recorded plain list lines: heading, rule, one process with a long image name
    const QString titel = "Abbildname                     PID Sitzungsname       Sitz.-Nr. Speichernutzung ";
    const QString eintrag =
        "a-very-long-image-name-cu    12345 Console                    7       123.456 K ";
    const taskzeile t = taskspalten(eintrag);
    // The columns are 26, 9, 17, 12 and 16 characters wide, each including the blank that
    // separates it from the next. Nothing is trimmed, so callers have to do that.
    EXPECT_EQ(t.pname, "a-very-long-image-name-cu ");
    EXPECT_EQ(t.cpid, "   12345 ");
    EXPECT_EQ(t.sname, "Console          ");
    EXPECT_EQ(t.snr, "          7 ");
    EXPECT_EQ(t.spn, "      123.456 K ");
    EXPECT_EQ(t.rest, "");
    EXPECT_EQ(taskspalten(titel).cpid.trimmed(), "PID");
    // A line shorter than the first column is taken as far as it goes.
    EXPECT_EQ(taskspalten("kurz").pname, "kurz");
}

TEST(Prozessliste, ListsMadeFromTheProcessTableReadBackToTheSameIds) {
    os::ProcessEntry a;
    a.pid = 42;
    a.name = "a-very-long-image-name-cut-here";
    a.sessionId = 7;
    a.residentKb = 123456;
    a.commandLine = {"/opt/x", "a,b"};
    os::ProcessEntry b;
    b.pid = 1234567;
    b.name = "kalvera";
    const QStringList text = tasklisteText({a, b});
    ASSERT_EQ(text.size(), 4);
    // The 31 characters of the name are cut to 25, and 123456 appears with a point between the
    // thousands.
    EXPECT_EQ(text[2], "a-very-long-image-name-cu       42 Console                    7       123.456 K ");
    // Seven digits still fit the id column without shifting the columns after it.
    EXPECT_EQ(taskspalten(text[3]).cpid.trimmed(), "1234567");
    EXPECT_EQ(taskspalten(text[3]).sname.trimmed(), "Services");

    // The CSV form has one line before the processes where the plain one has two, and it keeps the
    // long name uncut.
    const QStringList csv = tasklisteCsv({a, b});
    int zahl = 0;
    EXPECT_EQ(pidAusListe(csv, "kalvera", zahl), 1234567);
    // Arguments are joined by blanks without quotes of their own; only the quoting of the CSV
    // field protects the comma.
    EXPECT_EQ(csvFelder(csv[1]).value(5), "/opt/x a,b");
    EXPECT_EQ(csvFelder(csv[1]).value(0), "a-very-long-image-name-cut-here");
}

}  // namespace
}  // namespace kalvera
