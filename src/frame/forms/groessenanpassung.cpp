/*
 * Scales a control and its contents by two factors, recursing through nested containers.
 * controlresizexi first sets the control's own geometry, then picks one branch by widget type:
 * grid columns, tab pages, rich text, a plain font, or child widgets. Geometry is computed from
 * the current values, so repeated calls multiply their factors. The counters passed along record
 * how many controls were handled per depth.
 */
#include "frame/forms/groessenanpassung.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

namespace kalvera {

namespace {

// Halves round away from zero: 13.5 becomes 14 and -2.5 becomes -3.
int gerundet(double v) { return static_cast<int>(std::lround(v)); }

// Depth 0 has its own counter, depths 1 to 9 use the array slot of the same number, and deeper
// levels are scaled but not counted.
void zaehlen(groessenzaehler& z, int tiefe) {
    if (tiefe == 0)
        ++z.resz0;
    else if (tiefe < static_cast<int>(z.resz.size()))
        ++z.resz[tiefe];
}

void leeren(groessenzaehler& z, int tiefe) {
    if (tiefe > 0 && tiefe < static_cast<int>(z.resz.size())) z.resz[tiefe] = 0;
}

void schriftSkalieren(QWidget* w, double topfaktor, double leftfaktor) {
    QFont f = w->font();
    // QFont reports a size of -1 in the unit it was not set in, so the font keeps its own unit.
    // The minimum of 1 is needed because Qt rejects sizes of zero or less.
    if (f.pointSizeF() > 0)
        f.setPointSize(std::max(1, newfontsize(f.pointSizeF(), topfaktor, leftfaktor)));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, newfontsize(f.pixelSize(), topfaktor, leftfaktor)));
    w->setFont(f);
}

// Each run of equal formatting keeps its proportions: its size is multiplied, not rounded.
void richtextSkalieren(QTextEdit* edit, double leftfaktor) {
    QTextDocument* doc = edit->document();
    // Base size for runs that carry no size of their own; their fontPointSize is 0.
    const qreal grund =
        doc->defaultFont().pointSizeF() > 0 ? doc->defaultFont().pointSizeF() : edit->font().pointSizeF();
    QTextCursor cursor(doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment teil = it.fragment();
            if (!teil.isValid()) continue;
            const qreal groesse =
                teil.charFormat().fontPointSize() > 0 ? teil.charFormat().fontPointSize() : grund;
            if (groesse <= 0) continue;
            QTextCharFormat format;
            // At factor 1.25, runs of 9 and 10 points become 11.25 and 12.5. The format holds
            // nothing but the size, so merging it leaves bold, colour and other properties as they
            // were.
            format.setFontPointSize(groesse * leftfaktor);
            cursor.setPosition(teil.position());
            cursor.setPosition(teil.position() + teil.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
}

bool hatSchrift(QWidget* w) {
    return qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QHeaderView*>(w);
}

// Containers: group boxes, plain widgets and frames, and the program's own control classes (a date picker,
// a popup panel). Qt's other widgets hold only their own inner parts.
bool istContainer(QWidget* w) {
    // A subclass without Q_OBJECT reports the class name of its nearest base that has one, so it
    // is judged as that base.
    const char* klasse = w->metaObject()->className();
    if (qobject_cast<QGroupBox*>(w) || qstrcmp(klasse, "QWidget") == 0 || qstrcmp(klasse, "QFrame") == 0)
        return true;
    return klasse[0] != 'Q' && !qobject_cast<QAbstractScrollArea*>(w);
}

}  // namespace

int newfontsize(double groesse, double /*topfaktor*/, double leftfaktor) {
    return gerundet(groesse * leftfaktor);
}

void controlresizexi(groessenzaehler& z, int tiefe, QWidget* control, double topfaktor, double leftfaktor) {
    if (!control) return;
    // Only the outermost call may use depth 0; a recursive call with 0 would wipe the counts
    // gathered so far.
    if (tiefe == 0) z = groessenzaehler{};

    // A header view is placed by its table, so its geometry is left alone.
    if (!qobject_cast<QHeaderView*>(control)) {
        const QRect r = control->geometry();
        control->setGeometry(gerundet(r.x() * leftfaktor), gerundet(r.y() * topfaktor),
                             gerundet(r.width() * leftfaktor), gerundet(r.height() * topfaktor));
    }
    zaehlen(z, tiefe);

    // The order of the tests matters: a program class derived from a table, tab or text widget
    // would otherwise be taken by its name for a container or missed.
    if (auto* grid = qobject_cast<QTableView*>(control)) {
        QHeaderView* kopf = grid->horizontalHeader();
        const int spalten = grid->model() ? grid->model()->columnCount() : 0;
        for (int s = 0; s < spalten; ++s) {
            // The count restarts for each column, so after the loop this depth holds 2, the header
            // and cell of the last column.
            leeren(z, tiefe + 1);
            grid->setColumnWidth(s, gerundet(grid->columnWidth(s) * leftfaktor));
            zaehlen(z, tiefe + 1);  // the column's header
            zaehlen(z, tiefe + 1);  // its cell control
        }
        // One header view and one cell font serve all columns of the grid.
        if (spalten > 0) {
            // Kept outside the loop because the fonts are shared: at factor 1.5, three columns
            // would take a 10 point font to 15, 23 and then 35.
            schriftSkalieren(kopf, topfaktor, leftfaktor);
            schriftSkalieren(grid, topfaktor, leftfaktor);
        }
    } else if (auto* seiten = qobject_cast<QTabWidget*>(control)) {
        for (int i = 0; i < seiten->count(); ++i) {
            leeren(z, tiefe + 1);
            // The page itself is sized by the tab widget, so only its children are scaled. Direct
            // children suffice, since each call descends further itself; a recursive search would
            // scale deeper controls more than once.
            for (QWidget* c : seiten->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                controlresizexi(z, tiefe + 1, c, topfaktor, leftfaktor);
        }
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        richtextSkalieren(text, leftfaktor);
    } else if (hatSchrift(control)) {
        schriftSkalieren(control, topfaktor, leftfaktor);
    } else if (istContainer(control)) {
        leeren(z, tiefe + 1);
        for (QWidget* c : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            controlresizexi(z, tiefe + 1, c, topfaktor, leftfaktor);
    }
}

}  // namespace kalvera
