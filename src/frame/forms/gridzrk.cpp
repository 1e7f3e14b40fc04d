/*
 * Ties table views to the form whose window contains them. Mouse presses and focus events both
 * pass through eintretenerlaubt, which asks the form whether its record is saved. Once a row is
 * current, currentChanged moves the form's cursor first and then calls satzposende, so the form
 * refreshes from the new record.
 */
#include "frame/forms/gridzrk.h"

#include <QFocusEvent>
#include <QHeaderView>

#include "frame/forms/formzrk.h"
#include "frame/forms/tabellenmodell.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"

namespace kalvera {

gridzrk::gridzrk(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setMinimumSectionSize(17);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

formzrk* gridzrk::formular() const { return qobject_cast<formzrk*>(window()); }

// A grid whose window is not a formzrk has no record to guard and may always be entered.
bool gridzrk::eintretenerlaubt() {
    formzrk* f = formular();
    return !f || f->satzgespeichert();
}

bool gridzrk::viewportEvent(QEvent* e) {
    // Returning true swallows the press before QTableView can change the current row; with focus
    // already in the grid, the form is not asked.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) && !hasFocus() &&
        !eintretenerlaubt())
        return true;
    return QTableView::viewportEvent(e);
}

void gridzrk::focusInEvent(QFocusEvent* e) {
    if (!eintretenerlaubt()) {
        // Focus goes back to the previous widget in the tab order; with OtherFocusReason or no
        // other widget, it is just dropped.
        if (QWidget* vorher = e->reason() == Qt::OtherFocusReason ? nullptr : previousInFocusChain();
            vorher && vorher != this)
            vorher->setFocus();
        else
            clearFocus();
        return;
    }
    QTableView::focusInEvent(e);
}

void gridzrk::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    formzrk* f = formular();
    // The index is invalid when no cell is current, so there is no row to follow.
    if (!f || !current.isValid()) return;
    // A grid over the form's table moves the form's record pointer to the chosen row.
    if (auto* m = dynamic_cast<tabellenmodell*>(model()); m && current.row() != previous.row()) {
        // A column change within the same row skips this move but still reaches satzposende.
        if (tables::Workspace* ws = f->arbeitsbereich())
            if (tables::Cursor* c = ws->cursor(f->alias.toStdString()))
                proceedDespite(c->goTo(m->satznummer(current.row())),
                               "navigation: the form shows the row it stands on");
    }
    f->satzposende();
}

griderfassung::griderfassung(tables::Workspace* arbeitsbereich, QWidget* parent)
    : QTableView(parent), arbeitsbereich_(arbeitsbereich) {}

griderfassung::~griderfassung() {
    // The workspace is not owned and must outlive the grid.
    if (arbeitsbereich_)
        if (tables::Cursor* c = arbeitsbereich_->selected()) (void)c->commit();
}

}  // namespace kalvera
