/*
 * Runs the logon settings through two reads of one directory, the first while it is still empty
 * and the second after kalvera.ini was edited from outside. The first read must return the
 * defaults and also leave them in the file, and the second must return the edited values in place
 * of those defaults.
 */
#include "frame/logon/einstellungen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace kalvera {
namespace {

TEST(Einstellungen, WebLookUpHostsAreSettingsWithDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    anmeldeeinstellungen e = einstellungen_lesen(dir.path());
    EXPECT_EQ(e.nachschlagehost, QStringLiteral("www.kalvera.de"));
    EXPECT_EQ(e.lexikonhost, QStringLiteral("de.wikipedia.org"));
    EXPECT_TRUE(e.icdkatalog.startsWith(QStringLiteral("https://www.dimdi.de/")));
    {
        // the defaults were written, so that the installation can change them
        QSettings s(QDir(dir.path()).filePath(QStringLiteral("kalvera.ini")), QSettings::IniFormat);
        EXPECT_EQ(s.value(QStringLiteral("zugang/lexikonhost")).toString(),
                  QStringLiteral("de.wikipedia.org"));
        // This QSettings object has to go out of scope before the second read, because its
        // destructor writes the pending changes to disk.
        s.setValue(QStringLiteral("zugang/nachschlagehost"), QStringLiteral("orte.praxis.example"));
        s.setValue(QStringLiteral("zugang/lexikonhost"), QStringLiteral("lexikon.example"));
        s.setValue(QStringLiteral("zugang/icdkatalog"), QStringLiteral("https://icd.example/gm/"));
    }
    e = einstellungen_lesen(dir.path());
    EXPECT_EQ(e.nachschlagehost, QStringLiteral("orte.praxis.example"));
    EXPECT_EQ(e.lexikonhost, QStringLiteral("lexikon.example"));
    EXPECT_EQ(e.icdkatalog, QStringLiteral("https://icd.example/gm/"));
}

}  // namespace
}  // namespace kalvera
