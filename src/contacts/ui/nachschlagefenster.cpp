/*
 * Shows the rows of one cursor in a table above a configurable row of buttons, and reports the
 * user's choice as one signal that carries the action. zeigen locks the list, rereads it, places
 * the popup and shows it; parken locks it again and hides it. The buttons, a double click and, if
 * asked for, Enter end in gewaehlt, after which the receiver can ask aktuellersatz for the record.
 * Whether cells can be edited is held in the model and mirrored in the view's edit triggers.
 */
#include "contacts/ui/nachschlagefenster.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/kontaktlistenmodell.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"

namespace kalvera {

std::vector<nachschlagefenster::knopf> nachschlagefenster::katalogknoepfe(bool neu, bool korrektur) {
    const QString hinzu = QStringLiteral("Neuen Eintragung hinzufügen");
    std::vector<knopf> k{{aktion::uebernahme, QStringLiteral("Command1"), QStringLiteral("Übernahme"), {}}};
    if (neu) k.push_back({aktion::neu, QStringLiteral("Command2"), QStringLiteral("Neu"), hinzu});
    k.push_back({aktion::abbrechen, QStringLiteral("Command3"), QStringLiteral("Abbrechen"),
                 QStringLiteral("Auswahl nicht übernehmen")});
    if (korrektur)
        k.push_back({aktion::korrektur, QStringLiteral("Command4"), QStringLiteral("Korrektur"), hinzu});
    return k;
}

nachschlagefenster::nachschlagefenster(const QString& name, tables::Cursor& c,
                                       std::vector<listenspalte> spalten, std::vector<knopf> knoepfe,
                                       bool entertakes, QWidget* form)
    : QFrame(form),
      c_(c),
      modell_(new kontaktlistenmodell(c, std::move(spalten), true, this)),
      entertakes_(entertakes) {
    ui::nameControl(this, name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    grid1_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid1_->setModel(modell_);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->verticalHeader()->setDefaultSectionSize(18);
    grid1_->horizontalHeader()->setStretchLastSection(true);
    grid1_->installEventFilter(this);
    connect(grid1_, &QTableView::doubleClicked, this, [this] { emit gewaehlt(aktion::uebernahme); });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(3, 3, 3, 3);
    l->addWidget(grid1_);
    auto* reihe = new QHBoxLayout;
    for (const knopf& k : knoepfe) {
        auto* b = ui::named(new QPushButton(k.beschriftung, this), k.name, k.beschriftung);
        if (!k.tooltip.isEmpty()) b->setToolTip(k.tooltip);
        connect(b, &QPushButton::clicked, this, [this, a = k.was] {
            // Korrektur unlocks the list here, before the signal goes out, so the receiver need
            // not do it. Neu stays locked at this point, because its row has to be created by the
            // receiver first.
            if (a == aktion::korrektur) {
                bearbeitbar(true);
                grid1_->setFocus();
            }
            emit gewaehlt(a);
        });
        reihe->addWidget(b);
        knoepfe_.emplace_back(k.was, b);
    }
    reihe->addStretch();
    l->addLayout(reihe);
    resize(360, 220);
    hide();
}

QPushButton* nachschlagefenster::taste(aktion a) const {
    for (const auto& [was, b] : knoepfe_)
        if (was == a) return b;
    // Reached when the popup was built without a button for this action, so callers have to expect
    // null.
    return nullptr;
}

void nachschlagefenster::neuladen() {
    modell_->neuladen();
    // The row is looked up by the cursor's record number; at end of file there is no record to
    // look up. If the record is not in the list the first row is taken, and with an empty list the
    // selection is not touched.
    int zeile = -1;
    if (!c_.eof()) zeile = modell_->zeilevon(c_.recno());
    if (zeile < 0 && modell_->rowCount() > 0) zeile = 0;
    if (zeile >= 0) {
        const QModelIndex i = modell_->index(zeile, 0);
        grid1_->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid1_->scrollTo(i);
    }
}

void nachschlagefenster::neuezeile(std::int64_t satznr) {
    modell_->neuezeile(satznr);
    const int zeile = modell_->zeilevon(satznr);
    if (zeile < 0) return;
    const QModelIndex i = modell_->index(zeile, 0);
    grid1_->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid1_->scrollTo(i);
}

void nachschlagefenster::zeigen(const QPoint& pos, bool fokus) {
    bearbeitbar(false);
    neuladen();
    QWidget* form = parentWidget();
    // kept inside the window: moved left when it would pass its right edge
    QPoint p = pos;
    // With a form 800 wide and a popup 360 wide, x = 500 would end at 860, so x becomes 440. A
    // popup wider than the form starts at 0.
    if (form && p.x() + width() > form->width()) p.setX(std::max(0, form->width() - width()));
    move(p);
    show();
    raise();
    if (fokus) grid1_->setFocus();
}

void nachschlagefenster::parken() {
    bearbeitbar(false);
    if (QWidget* form = parentWidget()) move(0, form->height());
    hide();
}

void nachschlagefenster::bearbeitbar(bool an) {
    // Model flag and edit triggers have to change together: istbearbeitbar and the Enter handling
    // look only at the model, while the triggers decide which gestures start an editor.
    modell_->setNurlesen(!an);
    grid1_->setEditTriggers(an ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

bool nachschlagefenster::istbearbeitbar() const { return !modell_->nurlesen(); }

std::int64_t nachschlagefenster::aktuellersatz() const {
    const QModelIndex i = grid1_->currentIndex();
    if (!i.isValid()) return 0;
    return modell_->satznummer(i.row());
}

bool nachschlagefenster::eventFilter(QObject* o, QEvent* e) {
    // Enter takes a row over only while the list is read-only; returning true then keeps the table
    // from handling the key as well.
    if (o == grid1_ && e->type() == QEvent::KeyPress && entertakes_ && !istbearbeitbar()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            emit gewaehlt(aktion::uebernahme);
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}

}  // namespace kalvera
