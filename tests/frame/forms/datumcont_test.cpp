/*
 * Drives a date picker through its own handlers, without real keyboard or focus events. A typed
 * text passes through cdatumGotFocus, the line edit and cdatumValid, which either accepts it into
 * initdatum or shows a note. Command1Click then opens or closes the calendar sheet, where day and
 * month buttons change datum and rewrite the text. The last test follows the value itself, from
 * setValue through gaining and losing the focus to value(). Notes are read from the fake dialogs
 * of the test context.
 */
#include "frame/forms/datumcont.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/formtestkontext.h"

namespace kalvera {
namespace {

class DatumcontTest : public ::testing::Test {
  protected:
    // The form's 400 by 400 size decides whether the sheet opens downwards or upwards, so the
    // positions expected in the tests depend on it. The picker starts at height tfh, which is its
    // closed state.
    DatumcontTest() {
        formular.resize(400, 400);
        picker = new datumcont(k.g, &formular);
        picker->move(10, 10);
        picker->resize(picker->breite, picker->tfh);
    }

    // Types a text and leaves the field.
    bool tippen(const QString& text) {
        // The focus handler comes first, as it would for a user; the result tells whether the text
        // was accepted.
        picker->cdatumGotFocus();
        picker->cdatum()->setText(text);
        return picker->cdatumValid();
    }

    // Finds the button of a day by its text, because its cell depends on the weekday of the first
    // of the month. Returns null when no cell shows that day.
    QPushButton* tag(int t) {
        // The number is padded to width 2, so day 3 is looked up as " 3"; a plain "3" would match
        // no button.
        const QString text = QStringLiteral("%1").arg(t, 2);
        for (int s = 1; s <= 7; ++s)
            for (int z = 1; z <= 6; ++z)
                if (picker->tagesknopf(s, z)->text() == text) return picker->tagesknopf(s, z);
        return nullptr;
    }

    // The style sheet is the visible sign that the sheet shows the month of the accepted date.
    bool titelblau() const { return picker->l1()->styleSheet().contains("0,0,255"); }

    // Members are destroyed in reverse order: formular deletes its child picker first, while the
    // context that the picker was built with still exists.
    test::formtestkontext k;
    QWidget formular;
    datumcont* picker;
};

TEST_F(DatumcontTest, TypedDateIsWrittenWithTwoDigitDayAndMonth) {
    // A two-digit year is completed to four: 24 becomes 2024 but 50 becomes 1950. Without a year,
    // the date falls into 2026.
    const struct {
        const char* getippt;
        const char* text;
    } faelle[] = {{"1.2.24", "01.02.2024"}, {"1.2.", "01.02.2026"}, {"7.11.50", "07.11.1950"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.getippt);
        ASSERT_TRUE(tippen(f.getippt));
        EXPECT_EQ(picker->cdatum()->text(), f.text);
        EXPECT_EQ(picker->initdatum, picker->datum);
        EXPECT_EQ(datumstext(picker->initdatum), f.text);
    }
    EXPECT_TRUE(k.dialoge.shown().isEmpty());
}

TEST_F(DatumcontTest, RefusedDateShowsTheNoteAndKeepsTheLastAcceptedDate) {
    ASSERT_TRUE(tippen("3.3.2026"));
    EXPECT_FALSE(tippen("31.4.24"));
    ASSERT_NE(k.dialoge.last(), nullptr);
    // The note shows the year already completed, 24 to 2024, while day and month stay as typed:
    // the text is expanded before the date is checked.
    EXPECT_EQ(k.dialoge.last()->text, "falsches Datum ! >>>31.4.2024<<<");
    EXPECT_EQ(k.dialoge.last()->requestedTimeoutMs, 2000);
    EXPECT_EQ(picker->initdatum, QDate(2026, 3, 3));
    // The button does not open the sheet after a refused text.
    picker->Command1Click();
    EXPECT_FALSE(picker->offen);
}

// The years 1948 and 2051 are typed in full, because a short year is completed by rule, as 50 is
// to 1950. Picking a day must therefore write all four digits.
TEST_F(DatumcontTest, PickedDaysAreWrittenWithFourDigitYears) {
    const struct {
        const char* anfang;
        int tag;
        const char* text;
    } faelle[] = {
        {"15.6.1948", 3, "03.06.1948"}, {"20.1.2051", 31, "31.01.2051"}, {"1.3.26", 17, "17.03.2026"}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.anfang);
        ASSERT_TRUE(tippen(f.anfang));
        picker->Command1Click();
        ASSERT_TRUE(picker->offen);
        QPushButton* b = tag(f.tag);
        ASSERT_NE(b, nullptr);
        b->click();
        // Picking a day closes the sheet. The next round relies on it, since Command1Click on an
        // open sheet would close it instead of opening it.
        EXPECT_FALSE(picker->offen);
        EXPECT_EQ(picker->cdatum()->text(), f.text);
        // Leaving the field keeps the century.
        ASSERT_TRUE(picker->cdatumValid());
        EXPECT_EQ(picker->cdatum()->text(), f.text);
    }
}

TEST_F(DatumcontTest, MonthButtons) {
    ASSERT_TRUE(tippen("10.12.2024"));
    picker->Command1Click();
    EXPECT_TRUE(titelblau());
    picker->command3()->click();
    // Paging forward lands on the first day of the new month, even across the year's end.
    EXPECT_EQ(picker->datum, QDate(2025, 1, 1));
    EXPECT_EQ(picker->l1()->text(), "Januar 2025");
    EXPECT_FALSE(titelblau());
    EXPECT_EQ(picker->cdatum()->text(), "01.01.2025");
    picker->command4()->click();  // back to the month of the accepted date: that date again
    EXPECT_EQ(picker->datum, QDate(2024, 12, 10));
    EXPECT_TRUE(titelblau());
    picker->command4()->click();
    // Paging back lands on the last day of the month, here the 30th and not the 10th. The text
    // field follows each step.
    EXPECT_EQ(picker->datum, QDate(2024, 11, 30));
    EXPECT_EQ(picker->cdatum()->text(), "30.11.2024");
}

TEST_F(DatumcontTest, CalendarEndsInJanuaryOfTheYear100) {
    // The year is typed with four digits, so it is taken as the year 100 and not completed to
    // another century.
    ASSERT_TRUE(tippen("5.1.0100"));
    picker->Command1Click();
    picker->command4()->click();
    // At the lower limit the date stays as it was, and a note of one second tells the user.
    EXPECT_EQ(picker->datum, QDate(100, 1, 5));
    ASSERT_NE(k.dialoge.last(), nullptr);
    EXPECT_EQ(k.dialoge.last()->text, "hier endet der Kalender");
    EXPECT_EQ(k.dialoge.last()->requestedTimeoutMs, 1000);
}

TEST_F(DatumcontTest, SheetHidesEmptyCellsOfTheOuterRows) {
    ASSERT_TRUE(tippen("1.2.2027"));  // a Monday, 28 days: rows 1 to 4 exactly
    picker->Command1Click();
    EXPECT_FALSE(picker->tagesknopf(1, 1)->isHidden());
    // Columns run from Monday as 1 to Sunday as 7. With 28 days from a Monday, the 28th is in
    // column 7 of row 4, so rows 5 and 6 stay empty.
    for (int s = 1; s <= 7; ++s) {
        EXPECT_TRUE(picker->tagesknopf(s, 5)->isHidden());
        EXPECT_TRUE(picker->tagesknopf(s, 6)->isHidden());
    }
    EXPECT_TRUE(picker->tagesknopf(7, 1)->styleSheet().contains("255,0,0"));  // Sunday the 7th
    EXPECT_TRUE(picker->tagesknopf(1, 1)->styleSheet().contains("0,0,255"));  // the date itself
}

TEST_F(DatumcontTest, SheetOpensDownUpOrNotAtAll) {
    ASSERT_TRUE(tippen("5.3.2026"));
    picker->Command1Click();
    EXPECT_TRUE(picker->offen);
    EXPECT_FALSE(picker->oben);
    // Downwards there is room, as 10 + 180 is below 400: the picker only grows and its text field
    // stays at the top.
    EXPECT_EQ(picker->geometry(), QRect(10, 10, picker->breite, picker->hoehe));
    EXPECT_EQ(picker->cdatum()->y(), 0);
    picker->Command1Click();
    EXPECT_FALSE(picker->offen);
    EXPECT_EQ(picker->height(), picker->tfh);

    picker->move(10, 300);  // 300 + 180 does not fit into 400: upwards
    picker->Command1Click();
    EXPECT_TRUE(picker->oben);
    // The picker moves up by the height it gains, and the text field moves down inside it by the
    // same amount. On the form the field therefore stays at y 300; closing takes both shifts back.
    EXPECT_EQ(picker->y(), 300 - (picker->hoehe - picker->tfh));
    EXPECT_EQ(picker->cdatum()->y(), picker->hoehe - picker->tfh);
    EXPECT_EQ(picker->cdatum()->mapTo(&formular, QPoint(0, 0)).y(), 300);
    picker->Command1Click();
    EXPECT_EQ(picker->y(), 300);
    EXPECT_EQ(picker->cdatum()->y(), 0);

    formular.resize(400, 200);
    picker->move(10, 100);  // neither 100 + 180 < 200 nor 100 - 180 >= 0
    picker->Command1Click();
    EXPECT_FALSE(picker->offen);
    EXPECT_EQ(picker->height(), picker->tfh);
    ASSERT_NE(k.dialoge.last(), nullptr);
    EXPECT_EQ(k.dialoge.last()->text,
              QString::fromUtf8("Formular ist zu klein für Kalenderblatt -> erweitern! "));
}

// cdatumGotFocus notes the kind of the value in zieltyp: D for a date, C for a text, U for
// anything else. LostFocus uses it to write the date back in the same kind and then clears it. The
// button is enabled only between the two calls.
TEST_F(DatumcontTest, ValueKindIsKeptAcrossTheFocus) {
    picker->setValue(QDate(2024, 2, 9));
    picker->cdatumGotFocus();
    EXPECT_EQ(picker->zieltyp, "D");
    EXPECT_EQ(picker->cdatum()->text(), "09.02.2024");
    EXPECT_TRUE(picker->command1()->isEnabled());
    picker->cdatum()->setText("10.2.24");
    ASSERT_TRUE(picker->cdatumValid());
    picker->LostFocus();
    EXPECT_EQ(picker->value(), QVariant(QDate(2024, 2, 10)));
    EXPECT_TRUE(picker->zieltyp.isEmpty());
    EXPECT_FALSE(picker->command1()->isEnabled());

    picker->setValue(QStringLiteral("01.01.2020"));
    picker->cdatumGotFocus();
    EXPECT_EQ(picker->zieltyp, "C");
    picker->LostFocus();
    EXPECT_EQ(picker->value(), QVariant(QStringLiteral("01.01.2020")));

    // A number is no date value, so the user gets a message that waits for a key instead of one
    // that times out.
    picker->setValue(42);
    picker->cdatumGotFocus();
    EXPECT_EQ(picker->zieltyp, "U");
    ASSERT_NE(k.dialoge.last(), nullptr);
    EXPECT_EQ(k.dialoge.last()->kind, ui::FakeDialogs::Kind::WaitForKey);
    EXPECT_EQ(k.dialoge.last()->text, "falscher Datentyp des Datums ENTER-");
}

}  // namespace
}  // namespace kalvera
