/*
 * Exercises the key file that encrypts stored secrets, and the fixed mask shown in their place.
 * Loading from a folder creates the key on first use and reads the same key back later, so text
 * encrypted through one object can be decrypted through another loaded from the same folder. The
 * tests also check the file modes on disk, and that a wrong key, altered text or a damaged file
 * yields no plain text.
 */
#include "frame/logon/geheimnis.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kalvera {
namespace {

TEST(Geheimnis, KeyIsCreatedOwnerOnlyAndReadBack) {
    QTemporaryDir tmp;
    // Neither of the two folder levels exists yet, so loading has to create the whole path.
    const QString ordner = tmp.filePath("konfig/kalvera");
    auto k1 = geheimschluessel::laden(ordner);
    ASSERT_TRUE(k1.isOk()) << k1.status().message;
    struct stat st {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(QDir(ordner).filePath(geheimschluessel::dateiname())).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const QString gespeichert = k1->verschluesseln("4711815");
    EXPECT_TRUE(geheimschluessel::verschluesselt(gespeichert));
    EXPECT_FALSE(gespeichert.contains("4711815"));
    auto k2 = geheimschluessel::laden(ordner);
    ASSERT_TRUE(k2.isOk());
    EXPECT_EQ(k2->entschluesseln(gespeichert).value_or("<leer>"), "4711815");
}

TEST(Geheimnis, ForeignKeyOrChangedTextGivesNothing) {
    QTemporaryDir a, b;
    auto ka = geheimschluessel::laden(a.path());
    auto kb = geheimschluessel::laden(b.path());
    ASSERT_TRUE(ka.isOk() && kb.isOk());
    const QString s = ka->verschluesseln("Passwort mit Ümlaut");
    EXPECT_EQ(ka->entschluesseln(s).value_or("<leer>"), "Passwort mit Ümlaut");
    EXPECT_FALSE(kb->entschluesseln(s).has_value());
    QString verbogen = s;
    // The replacement is chosen to differ from the character already there, so the text changes
    // while its length stays the same.
    verbogen[verbogen.size() - 3] = verbogen[verbogen.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ka->entschluesseln(verbogen).has_value());
    EXPECT_FALSE(ka->entschluesseln("4711815").has_value());
    EXPECT_FALSE(ka->entschluesseln("S1:").has_value());
    // Equal plain texts give different results, so two encrypted values cannot be compared to find
    // out whether their contents match.
    EXPECT_NE(ka->verschluesseln("x"), ka->verschluesseln("x"));
}

TEST(Geheimnis, DamagedKeyFileIsRefused) {
    QTemporaryDir tmp;
    QFile f(QDir(tmp.path()).filePath(geheimschluessel::dateiname()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("zu kurz");
    f.close();
    EXPECT_FALSE(geheimschluessel::laden(tmp.path()).isOk());
}

// Returns the permission bits alone. EXPECT is used because ASSERT would need a function that
// returns void.
unsigned modus(const QString& pfad) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(pfad).constData(), &st), 0) << pfad.toStdString();
    return st.st_mode & 0777;
}

TEST(Geheimnis, FolderOwnerOnlyAndAReadableKeyBecomesPrivate) {
    const mode_t alt = ::umask(0);  // the folder must not take its mode from the umask
    QTemporaryDir tmp;
    const QString ordner = tmp.filePath("konfig");
    ASSERT_TRUE(geheimschluessel::laden(ordner).isOk());
    EXPECT_EQ(modus(ordner), 0700u);
    const QString datei = QDir(ordner).filePath(geheimschluessel::dateiname());
    EXPECT_EQ(modus(datei), 0600u);
    auto erst = geheimschluessel::laden(ordner);
    ASSERT_TRUE(erst.isOk());
    EXPECT_TRUE(erst->hinweis().isEmpty());
    // The three modes open the file to group and others, to others alone, and to the group alone.
    // Each must produce a hint and be set back to 0600.
    for (mode_t offen : {0644, 0604, 0640}) {
        ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), offen), 0);
        auto k = geheimschluessel::laden(ordner);
        ASSERT_TRUE(k.isOk()) << k.status().message;
        EXPECT_FALSE(k->hinweis().isEmpty()) << std::oct << offen;
        EXPECT_EQ(modus(datei), 0600u);
        EXPECT_EQ(modus(ordner), 0700u);
        // the same key as before: what it encrypted, it still decrypts
        EXPECT_EQ(k->entschluesseln(erst->verschluesseln("x")).value_or("<leer>"), "x");
    }
    ::umask(alt);
}

TEST(Geheimnis, MaskShowsNothingOfTheContent) {
    EXPECT_EQ(maskiert(""), "");
    // The mask is eight characters long for seven characters as for one, so it does not reveal the
    // length.
    EXPECT_EQ(maskiert("1234567"), "********");
    EXPECT_EQ(maskiert("x"), "********");
}

}  // namespace
}  // namespace kalvera
