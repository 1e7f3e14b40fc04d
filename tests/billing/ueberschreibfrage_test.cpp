/*
 * Checks the decision whether an invoice file may be replaced when one of that name exists. The
 * folder is first read into a list, in which the file is looked up; depending on the answer the
 * file is deleted and the name reported as free, or it stays. The question's wording depends on
 * how long ago the file was saved, measured against a time passed in.
 */
#include "billing/ueberschreibfrage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

// A fixed present makes the expected wording repeatable. Its 20 seconds must not count, as file
// times here have minutes only.
const QDateTime jetzt(QDate(2025, 4, 10), QTime(11, 30, 20));

TEST(Ueberschreibfrage, ThreeTextsByWhenTheFileWasSaved) {
    struct Fall {
        QDate fd;
        const char* ft;
        const char* mitte;
    };
    // The minutes wording holds below one hour: 10:45 is 45 minutes ago, while 10:30 is exactly 60
    // and already gives the time of day. Another date gives date and time, even when less than a
    // day has passed.
    const Fall faelle[] = {
        {QDate(2025, 4, 10), "10:45", "wurde vor 45 Minuten gespeichert."},
        {QDate(2025, 4, 10), "11:30", "wurde vor 0 Minuten gespeichert."},
        {QDate(2025, 4, 10), "10:30", "wurde heute um 10:30 Uhr zuletzt gespeichert."},
        {QDate(2025, 4, 10), "10:15", "wurde heute um 10:15 Uhr zuletzt gespeichert."},
        {QDate(2025, 4, 9), "11:00", "wurde zuletzt gespeichert am: 09.04.25 11:00 Uhr."},
        {QDate(2018, 12, 31), "23:59", "wurde zuletzt gespeichert am: 31.12.18 23:59 Uhr."},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(ueberschreibtext(QStringLiteral("R007P1_2018"), f.fd, QString::fromLatin1(f.ft), jetzt),
                  QStringLiteral("Die Rechnungsdatei R007P1_2018\n") + QString::fromUtf8(f.mitte) +
                      QStringLiteral("\nDatei überschreiben?"))
            << f.ft;
    }
}

class Ueberschreiben : public ::testing::Test {
  protected:
    void SetUp() override {
        pfad = QDir(tmp.path()).filePath(QStringLiteral("r007P1_2018.odt"));
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file has to exist before a test reads the folder into a list.
        f.write("alt");
    }
    QTemporaryDir tmp;
    QString pfad;
    ui::FakeDialogs dialoge;
};

TEST_F(Ueberschreiben, ListedFileIsDeletedOnlyAfterYes) {
    auto liste = updaterechfiles(tmp.path());
    ASSERT_EQ(liste.size(), 1u);
    dialoge.queueAnswer(ui::Answer::No);
    auto r = ueberschreibfrage(pfad, true, liste, dialoge, jetzt);
    ASSERT_TRUE(r.isOk());
    // Refusing is a normal outcome: the call succeeds and its value is false.
    EXPECT_FALSE(r.value());
    EXPECT_TRUE(QFile::exists(pfad));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.last()->title, QStringLiteral("GOÄ/IV -Rechnungserstellung"));
    // Just the beginning is compared. The file really is written when the test runs, so the middle
    // line depends on that day.
    EXPECT_TRUE(dialoge.last()->text.startsWith(QStringLiteral("Die Rechnungsdatei R007P1_2018\n")));

    dialoge.queueAnswer(ui::Answer::Yes);
    r = ueberschreibfrage(pfad, true, liste, dialoge, jetzt);
    ASSERT_TRUE(r.isOk());
    EXPECT_TRUE(r.value());
    EXPECT_FALSE(QFile::exists(pfad));
    // Nothing there any more: free without a question.
    dialoge.clear();
    // The old list still names the deleted file, so it is the file on disk that settles whether
    // anything is asked.
    r = ueberschreibfrage(pfad, true, liste, dialoge, jetzt);
    EXPECT_TRUE(r.isOk() && r.value());
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Ueberschreiben, FileMissingFromTheListIsNeverOverwritten) {
    // When asking is requested, a file that the list lacks is kept and no question appears.
    auto r = ueberschreibfrage(pfad, true, {}, dialoge, jetzt);
    ASSERT_TRUE(r.isOk());
    EXPECT_FALSE(r.value());
    EXPECT_TRUE(dialoge.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(pfad));
    // Without asking it is replaced.
    r = ueberschreibfrage(pfad, false, {}, dialoge, jetzt);
    EXPECT_TRUE(r.isOk() && r.value());
    EXPECT_FALSE(QFile::exists(pfad));
}

TEST_F(Ueberschreiben, ListComparesWholeNamesWithoutRegardToCase) {
    // The second name is the first with a "0" added, so a comparison of beginnings would confuse
    // the two. The temporary file object closes at the end of the statement and leaves an empty
    // file.
    QFile(QDir(tmp.path()).filePath(QStringLiteral("r007P1_20180.odt"))).open(QIODevice::WriteOnly);
    const auto liste = updaterechfiles(tmp.path());
    ASSERT_EQ(liste.size(), 2u);
    const rechnungsdatei* d = rechnungsdatei_suchen(liste, QStringLiteral("R007p1_2018"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->datei, QStringLiteral("r007P1_2018.odt"));
    // The list keeps the name as it is on disk and, beside it, a form without the ending and with
    // a capital R.
    EXPECT_EQ(d->fn, QStringLiteral("R007P1_2018"));
    EXPECT_EQ(rechnungsdatei_suchen(liste, QStringLiteral("r007P1_201")), nullptr);
    // Filtering, unlike the lookup, accepts a part of the name, so both files match.
    EXPECT_EQ(gefiltert(liste, QStringLiteral("2018")).size(), 2u);
}

}  // namespace
}  // namespace kalvera
