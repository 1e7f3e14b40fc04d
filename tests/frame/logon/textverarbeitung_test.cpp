/*
 * Checks which desktop entry is chosen for application/msword and how a version is read from its
 * name. The lookup test adds files to the same two folders step by step, so each expectation
 * builds on the previous state.
 */
#include "frame/logon/textverarbeitung.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kalvera {
namespace {

void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).path());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

TEST(Textverarbeitung, DefaultBeforeCacheAndNothingWithoutEntry) {
    QTemporaryDir konfig, daten;
    EXPECT_FALSE(textverarbeitung_suchen({konfig.path()}, {daten.path()}).has_value());

    schreiben(
        daten.filePath("applications/mimeinfo.cache"),
        "[MIME "
        "Cache]\napplication/pdf=viewer.desktop;\napplication/msword=abiword.desktop;writer.desktop;\n");
    // The first entry of the list is taken, and the line for PDF is passed over.
    EXPECT_EQ(textverarbeitung_suchen({konfig.path()}, {daten.path()}).value_or(""), "abiword.desktop");

    schreiben(konfig.filePath("mimeapps.list"),
              "[Removed Associations]\napplication/msword=abiword.desktop;\n"
              "[Default Applications]\napplication/msword=office12.desktop\n");
    // The default beats the cache; the abiword entry under Removed Associations must not be
    // mistaken for it.
    EXPECT_EQ(textverarbeitung_suchen({konfig.path()}, {daten.path()}).value_or(""), "office12.desktop");
}

TEST(Textverarbeitung, VersionIsTheLastDigit) {
    // Only one digit counts, so office12 gives 2; without a digit the result is 0.
    const std::pair<const char*, int> faelle[] = {
        {"office8.desktop", 8}, {"office12.desktop", 2}, {"libreoffice-writer.desktop", 0}, {"", 0}};
    for (const auto& [name, version] : faelle) EXPECT_EQ(textverarbeitung_version(name), version) << name;
}

}  // namespace
}  // namespace kalvera
