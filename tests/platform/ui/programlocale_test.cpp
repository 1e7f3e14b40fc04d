/*
 * Checks that visible texts depend on the program's display language and not on the locale of the
 * machine. The parent test starts this program again with a chosen LANG and language code, the
 * child sets the program locale and prints a line of sample texts, and the parent compares those
 * lines. A child process is needed because a Qt program reads its locale from the environment at
 * its start.
 */
#include "platform/ui/programlocale.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>

#include "xdesktop.h"

using namespace kalvera::ui;
using kalvera::testing::runChildTest;

namespace {

// The texts that the machine's locale would change: Qt's widgets and the program's own locale texts.
QStringList localeTexts() {
    QStringList out;
    QCalendarWidget cal;
    cal.setSelectedDate(QDate(2026, 12, 24));
    // Qt's inner widgets are found by their object names; if one is missing, its text is left out
    // of the list and the checks for month or day names then fail.
    if (auto* month = cal.findChild<QToolButton*>("qt_calendar_monthbutton")) out << month->text();
    if (auto* view = cal.findChild<QTableView*>("qt_calendar_calendarview")) {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out << view->model()->index(0, c).data().toString();  // the row of day names
    }
    QDoubleSpinBox spin;
    spin.setDecimals(4);
    spin.setMaximum(1000);
    spin.setValue(12.7404);
    out << spin.text();
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    for (QAbstractButton* b : box.buttons()) out << b->text();
    out << QLocale().toString(3.58, 'f', 2) << QLocale().toString(QDate(2026, 12, 1), QLocale::LongFormat);
    return out;
}

QString childTexts(const char* lang, const QString& language) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and the single LC_ variables outrank LANG, and LANGUAGE outranks it for messages, so
    // any left over from the machine would defeat the LANG set below.
    for (const char* v : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"}) env.remove(v);
    env.insert("LANG", lang);
    env.insert("KALVERA_TEST_LANGUAGE", language);
    const auto run = runChildTest("ProgramLocaleChild.PrintTexts", env);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The output also holds the lines of the test framework, so the marker picks out the right
    // one, and mid(6) cuts off the six characters of "TEXTS:".
    for (const QString& line : run.output.split('\n'))
        if (line.startsWith("TEXTS:")) return line.mid(6);
    return {};
}

}  // namespace

KALVERA_CHILD_TEST(ProgramLocaleChild, PrintTexts) {
    setProgramLocale(qEnvironmentVariable("KALVERA_TEST_LANGUAGE"));
    QTextStream(stdout) << "TEXTS:" << localeTexts().join(u'|') << Qt::endl;
}

TEST(ProgramLocale, TextsFollowTheDisplayLanguageNotTheMachine) {
    const QString c = childTexts("C.UTF-8", "deu");
    const QString de = childTexts("de_DE.UTF-8", "deu");
    const QString us = childTexts("en_US.UTF-8", "deu");
    // Without this check, three children that printed nothing would compare as equal.
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c, de);
    EXPECT_EQ(c, us);
    for (const char* german : {"Dezember", "Mo", "So", "12,7404", "Abbrechen", "3,58", "1. Dezember 2026"})
        EXPECT_TRUE(c.contains(german)) << german << " missing in " << c.toStdString();

    const QString english = childTexts("de_DE.UTF-8", "eng");
    EXPECT_EQ(english, childTexts("C.UTF-8", "eng"));
    for (const char* text : {"December", "Mon", "12.7404", "Cancel", "3.58"})
        EXPECT_TRUE(english.contains(text)) << text << " missing in " << english.toStdString();
}

TEST(ProgramLocale, DisplayLanguagesChooseGermanOrEnglish) {
    EXPECT_EQ(localeFor("deu").language(), QLocale::German);
    EXPECT_EQ(localeFor("DEU ").language(), QLocale::German);
    for (const char* other : {"eng", "fra", "ita", "spa", ""})
        EXPECT_EQ(localeFor(other).language(), QLocale::English);
    // English here still starts the week on Monday, unlike US English, which starts it on Sunday.
    EXPECT_EQ(localeFor("eng").firstDayOfWeek(), Qt::Monday);
}
