/*
 * Creates the named controls for the billing windows and copies records into and out of them. Each
 * control becomes a child of the parent passed in, which deletes it; empfaengerfelder holds plain
 * pointers and must not be used after that parent is gone.
 */
#include "billing/ui/steuerelemente.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

QLineEdit* textfeld(QWidget* parent, const char* name, const QString& caption, int laenge,
                    const QString& tooltip) {
    auto* e = ui::named(new QLineEdit(parent), QString::fromUtf8(name), caption);
    // A length of 0 keeps Qt's own limit instead of blocking all input.
    if (laenge > 0) e->setMaxLength(laenge);
    if (!tooltip.isEmpty()) e->setToolTip(tooltip);
    return e;
}

QPushButton* knopf(QWidget* parent, const char* name, const QString& text, const QString& tooltip) {
    // A button without text is named by its tooltip, so it still has a caption.
    auto* b =
        ui::named(new QPushButton(text, parent), QString::fromUtf8(name), text.isEmpty() ? tooltip : text);
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

empfaengerfelder::empfaengerfelder(QWidget* parent)
    : anrede(textfeld(parent, "txtAnrede", QStringLiteral("Anrede"), 10)),
      titel(textfeld(parent, "txtTitel", QStringLiteral("Titel"), 10)),
      vname(textfeld(parent, "txtVname", QStringLiteral("Vornamen "), 40)),
      fname(textfeld(parent, "txtFname", QStringLiteral("Familiennamen"), 40)),
      strasse(textfeld(parent, "txtStrasse", QStringLiteral("Strasse-Hausnr."), 40)),
      land(textfeld(parent, "txtLand", QStringLiteral("Land"), 3)),
      plz(textfeld(parent, "txtPlz", QStringLiteral("Postleitzahl"), 6)),
      ort(textfeld(parent, "txtOrt", QStringLiteral("Ort"), 40)) {}

void empfaengerfelder::zeigen(const rechnungsempfaenger& e) {
    anrede->setText(e.anrede);
    titel->setText(e.titel);
    vname->setText(e.vname);
    fname->setText(e.fname);
    strasse->setText(e.strasse);
    land->setText(e.land);
    plz->setText(e.plz);
    ort->setText(e.ort);
}

rechnungsempfaenger empfaengerfelder::lesen() const {
    // The values are matched by position. All are strings, so a swapped pair would compile and
    // silently mix up the address.
    return {anrede->text(),  titel->text(), vname->text(), fname->text(),
            strasse->text(), land->text(),  plz->text(),   ort->text()};
}

QTableWidget* dateiliste(QWidget* parent) {
    auto* grid = ui::named(new QTableWidget(0, 5, parent), QStringLiteral("Grid1"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

void dateiliste_fuellen(QTableWidget* grid, const std::vector<rechnungsdatei>& zeilen) {
    // Read before the row count changes, because shrinking the grid can move or clear the current
    // row.
    const int vorher = grid->currentRow();
    const int n = static_cast<int>(zeilen.size());
    grid->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const rechnungsdatei& d = zeilen[static_cast<std::size_t>(i)];
        // The year has two digits: 5 March 2024 becomes "05.03.24". The order of the values is the
        // column order.
        const QString werte[] = {d.fn, d.fd.toString(QStringLiteral("dd.MM.yy")), d.ft, d.ftype1,
                                 QString::number(d.fs)};
        // The grid takes ownership of the new item and deletes the one it replaces, so refilling
        // does not leak.
        for (int s = 0; s < 5; ++s) grid->setItem(i, s, new QTableWidgetItem(werte[s]));
    }
    // The selection is kept by row number, not by file: row 4 stays selected among 6 rows, but
    // with 3 rows left row 0 is chosen. An empty list selects nothing.
    if (n > 0) grid->selectRow(vorher >= 0 && vorher < n ? vorher : 0);
}

void fehlermelden(ui::Dialogs& dialoge, const Status& s, const QString& titel) {
    // Success returns silently, so callers can pass any status straight in.
    if (s) return;
    ui::Message m;
    m.text = QString::fromStdString(s.message);
    m.title = titel;
    m.icon = ui::Icon::Exclamation;
    m.explains = true;
    dialoge.messageBox(m);
}

}  // namespace kalvera
