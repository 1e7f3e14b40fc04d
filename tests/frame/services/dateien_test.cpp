/*
 * Checks file copying and moving, path splitting and the split of a log-on identifier into machine
 * and name. The file tests write their input into a temporary folder, call the function and read
 * the files back, so they compare contents as well as return values. The path and identifier tests
 * touch no files and run from tables of cases.
 */
#include "frame/services/dateien.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "frame/services/rechnername.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// An unopenable file reads as "<fehlt>", which keeps a missing file distinct from an empty one
// when contents are compared.
QByteArray lesen(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// ASSERT_TRUE needs a void function. It leaves only this helper, so the calling test carries on
// after a failure here.
void schreiben(const QString& name, const QByteArray& inhalt) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own.
class Dateien : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString pfad(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(Dateien, FilecopyTrimsNamesAndReplacesTheTarget) {
    schreiben(pfad("quelle.txt"), "neu");
    // The old content is longer than the new one: a copy that did not truncate would leave a tail
    // behind "neu".
    schreiben(pfad("ziel.txt"), "alter langer Inhalt");
    ASSERT_TRUE(filecopy("  " + pfad("quelle.txt") + " ", " " + pfad("ziel.txt") + "  "));
    EXPECT_EQ(lesen(pfad("ziel.txt")), "neu");
    EXPECT_EQ(lesen(pfad("quelle.txt")), "neu");
}

TEST_F(Dateien, FilecopyOfAMissingSourceLeavesTheTarget) {
    schreiben(pfad("ziel.txt"), "bleibt");
    EXPECT_EQ(filecopy(pfad("fehlt.txt"), pfad("ziel.txt")).number, err::FileNotFound);
    EXPECT_EQ(lesen(pfad("ziel.txt")), "bleibt");
}

TEST_F(Dateien, HfilecopyShowsTheBytesLeftBeforeEachBlock) {
    globale g;
    ui::FakeDialogs dialoge;
    g.dialoge = &dialoge;
    // 2500 bytes are two blocks of 1000 and a rest of 500, hence the three texts below, with the
    // number right-aligned in ten characters.
    const QByteArray inhalt(2500, 'x');
    schreiben(pfad("gross.bin"), inhalt);
    ASSERT_TRUE(hfilecopy(g, pfad("gross.bin"), pfad("kopie.bin")));
    EXPECT_EQ(lesen(pfad("kopie.bin")), inhalt);
    EXPECT_EQ(dialoge.shownTexts(), QStringList({">>>      2500", ">>>      1500", ">>>       500"}));
    for (const auto& s : dialoge.shown()) EXPECT_EQ(s.timeoutMs, 10);

    // Without this the texts of the first copy would still be listed when the failed copy is
    // checked for showing none.
    dialoge.clear();
    EXPECT_FALSE(hfilecopy(g, pfad("fehlt.bin"), pfad("kopie2.bin")));
    EXPECT_FALSE(QFile::exists(pfad("kopie2.bin")));
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Dateien, FilemoveMovesAndNeverLosesTheSource) {
    schreiben(pfad("a.txt"), "inhalt");
    EXPECT_TRUE(filemove(pfad("a.txt"), pfad("b.txt")));
    EXPECT_FALSE(QFile::exists(pfad("a.txt")));
    EXPECT_EQ(lesen(pfad("b.txt")), "inhalt");

    EXPECT_FALSE(filemove(pfad("fehlt.txt"), pfad("c.txt")));

    // The target name exists before the move but cannot take the file: the source stays.
    ASSERT_TRUE(QDir(dir.path()).mkpath("besetzt/voll"));
    schreiben(pfad("d.txt"), "wertvoll");
    EXPECT_FALSE(filemove(pfad("d.txt"), pfad("besetzt")));
    EXPECT_EQ(lesen(pfad("d.txt")), "wertvoll");

    // The target's folder does not exist, a second way for the move to fail with the source kept.
    EXPECT_FALSE(filemove(pfad("d.txt"), pfad("kein/ordner/d.txt")));
    EXPECT_EQ(lesen(pfad("d.txt")), "wertvoll");
}

TEST(Pfadteile, FilenameAndDateinamen) {
    struct Fall {
        const char* pfad;
        const char* filename;
        const char* dateinamen;
    };
    // The two functions differ on backslashes: filename cuts only at "/", so the C: path comes
    // back whole, while dateinamen yields "r12_2024". dateinamen also ends at the first dot, so
    // "a.b.doc" gives "a".
    for (const Fall& f : {
             Fall{"https://server/ebm/seite.htm  ", "seite.htm", "seite"},
             Fall{"ordner/a.b.doc", "a.b.doc", "a"},
             Fall{"rechnung.doc", "rechnung.doc", "rechnung"},
             Fall{"C:\\alt\\r12_2024.doc", "C:\\alt\\r12_2024.doc", "r12_2024"},
             Fall{"ordner/", "", ""},
             Fall{"ohne", "ohne", "ohne"},
         }) {
        EXPECT_EQ(filename(f.pfad), f.filename) << f.pfad;
        EXPECT_EQ(dateinamen(f.pfad), f.dateinamen) << f.pfad;
    }
}

TEST(Rechnername, MachineAndLogOnName) {
    struct Fall {
        const char* kennung;
        const char* rechner;
        const char* anmeldung;
    };
    // Blanks around both parts are dropped, and the log-on name ends after 16 characters: the 20
    // letters a to t come back as a to p.
    for (const Fall& f : {
             Fall{"praxis1#mueller", "praxis1", "mueller"},
             Fall{"praxis1  # mueller ", "praxis1", "mueller"},
             Fall{"pc#abcdefghijklmnopqrst", "pc", "abcdefghijklmnop"},
             Fall{"pc#", "pc", ""},
         }) {
        EXPECT_EQ(aplname(f.kennung), f.rechner) << f.kennung;
        EXPECT_EQ(anmname(f.kennung), f.anmeldung) << f.kennung;
    }
}

}  // namespace
}  // namespace kalvera
