/*
 * Scales a small form built by Formular with controlresizexi and compares the results with values
 * worked out by hand. skalieren passes only the form's direct children at depth 0, so the button
 * in the group box and the field on the tab page change only if the function descends by itself.
 * The factor called top acts on y and height; the one called left acts on x, width, column widths
 * and font sizes. A groessenzaehler travels with the calls and counts the controls per depth.
 */
#include "frame/forms/groessenanpassung.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "frame/frame_test_app.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

QFont schrift(int punkte) {
    QFont f;
    f.setPointSize(punkte);
    return f;
}

struct Formular {
    // Must stay the first member: the later initialisers take &form or gruppe as parent. As a
    // value it also deletes its child widgets, so the raw pointers need no delete.
    QWidget form;
    QLabel* label = new QLabel("Name", &form);
    QGroupBox* gruppe = new QGroupBox(&form);
    QPushButton* knopf = new QPushButton("OK", gruppe);
    QTabWidget* seiten = new QTabWidget(&form);
    QLineEdit* feld = new QLineEdit;
    QTableView* grid = new QTableView(&form);
    QStandardItemModel modell{2, 3};
    QTextEdit* rtf = new QTextEdit(&form);

    Formular() {
        label->setGeometry(10, 20, 100, 30);
        label->setFont(schrift(10));
        gruppe->setGeometry(200, 40, 120, 80);
        knopf->setGeometry(4, 8, 40, 20);
        knopf->setFont(schrift(8));
        auto* seite = new QWidget;
        feld->setParent(seite);
        feld->setGeometry(2, 2, 60, 20);
        feld->setFont(schrift(12));
        seiten->addTab(seite, "1");
        seiten->setGeometry(0, 200, 300, 100);
        grid->setModel(&modell);
        grid->setGeometry(0, 400, 300, 100);
        grid->setColumnWidth(0, 100);
        grid->setColumnWidth(1, 50);
        grid->setColumnWidth(2, 81);
        grid->setFont(schrift(10));
        rtf->setGeometry(0, 600, 200, 100);
        QTextCursor c(rtf->document());
        QTextCharFormat klein, gross;
        klein.setFontPointSize(10);
        gross.setFontPointSize(20);
        c.insertText("klein", klein);
        c.insertText("gross", gross);
    }

    void skalieren(groessenzaehler& z, double top, double left) {
        // Direct children only. With a recursive search the button would be scaled twice, its
        // width going 40, 50, 63.
        for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            controlresizexi(z, 0, w, top, left);
    }

    qreal rtfGroesse(int position) {
        QTextCursor c(rtf->document());
        // A cursor reports the format of the character before it, hence the +1: position 5 is the
        // "g" of "gross", read with the cursor at 6.
        c.setPosition(position + 1);
        return c.charFormat().fontPointSize();
    }
};

TEST(Groessenanpassung, NewFontSizeUsesTheHorizontalFactor) {
    EXPECT_EQ(newfontsize(10, 3.0, 1.25), 13);  // 12.5 rounds away from zero
    EXPECT_EQ(newfontsize(8, 1.0, 1.0), 8);
    // 9 * 0.8 = 7.2 gives 7; the vertical factor 0.1 would have given 1.
    EXPECT_EQ(newfontsize(9, 0.1, 0.8), 7);
}

TEST(Groessenanpassung, ScalesGeometryFontsColumnsAndRuns) {
    // Creates nothing: it dereferences the running application, which has to exist before Formular
    // makes its widgets.
    frameTestApp();
    Formular f;
    groessenzaehler z;
    f.skalieren(z, 1.5, 1.25);

    EXPECT_EQ(f.label->geometry(), QRect(13, 30, 125, 45));  // 12.5 -> 13
    EXPECT_EQ(f.label->font().pointSize(), 13);
    EXPECT_EQ(f.gruppe->geometry(), QRect(250, 60, 150, 120));
    EXPECT_EQ(f.knopf->geometry(), QRect(5, 12, 50, 30));  // inside the container
    EXPECT_EQ(f.knopf->font().pointSize(), 10);
    // 2 * 1.25 = 2.5 rounds to 3 for x, while y is 2 * 1.5 = 3 exactly.
    EXPECT_EQ(f.feld->geometry(), QRect(3, 3, 75, 30));  // on a page
    EXPECT_EQ(f.feld->font().pointSize(), 15);
    EXPECT_EQ(f.grid->columnWidth(0), 125);
    EXPECT_EQ(f.grid->columnWidth(1), 63);
    EXPECT_EQ(f.grid->columnWidth(2), 101);
    EXPECT_EQ(f.grid->font().pointSize(), 13);
    // Text runs keep fractions, whereas the label's font of the same size 10 is rounded to 13.
    EXPECT_DOUBLE_EQ(f.rtfGroesse(0), 12.5);
    EXPECT_DOUBLE_EQ(f.rtfGroesse(5), 25.0);
}

TEST(Groessenanpassung, RestoringWithReciprocalFactorsGivesTheColumnsBack) {
    frameTestApp();
    Formular f;
    groessenzaehler z;
    f.skalieren(z, 1.5, 1.25);
    f.skalieren(z, 1 / 1.5, 1 / 1.25);
    // Rounding on the way out must not add up on the way back: 50 becomes 63 and 63 * 0.8 = 50.4
    // gives 50; 81 becomes 101 and 80.8 gives 81.
    EXPECT_EQ(f.grid->columnWidth(0), 100);
    EXPECT_EQ(f.grid->columnWidth(1), 50);
    EXPECT_EQ(f.grid->columnWidth(2), 81);
    EXPECT_EQ(f.label->geometry(), QRect(10, 20, 100, 30));
    EXPECT_DOUBLE_EQ(f.rtfGroesse(5), 20.0);
}

TEST(Groessenanpassung, CountersPerDepth) {
    frameTestApp();
    Formular f;
    groessenzaehler z;
    z.resz[3] = 7;
    controlresizexi(z, 0, f.gruppe, 1, 1);
    EXPECT_EQ(z.resz0, 1);
    EXPECT_EQ(z.resz[1], 1);  // the button
    EXPECT_EQ(z.resz[3], 0);  // cleared at depth 0
    controlresizexi(z, 0, f.grid, 1, 1);
    // Still 1 after a second call at depth 0, so resz0 is no running total over calls.
    EXPECT_EQ(z.resz0, 1);
    EXPECT_EQ(z.resz[1], 2);  // header and cell control of the last column
}

}  // namespace
}  // namespace kalvera
