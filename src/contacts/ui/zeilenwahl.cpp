/*
 * Holds the widgets common to the pickers: a single-selection list, a digit keypad and the
 * function that marks a row from the program's side. User input leaves through callbacks, while
 * zeilezeigen changes the list with its signals blocked, so a row set by the logic does not come
 * back as a user's choice.
 */
#include "contacts/ui/zeilenwahl.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "platform/ui/accessible.h"

namespace kalvera {

// The list must already have its model, since the selection model and the index are taken from it.
// An empty `zeile` removes both the selection and the current row.
void zeilezeigen(QTableView* liste, std::optional<int> zeile) {
    QItemSelectionModel* auswahl = liste->selectionModel();
    {
        // the logic has placed the row already: the view's own selection signals must not move it again
        QSignalBlocker b(auswahl);
        if (zeile) {
            const QModelIndex idx = liste->model()->index(*zeile, 0);
            auswahl->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            liste->scrollTo(idx, QAbstractItemView::PositionAtCenter);
        } else {
            auswahl->clear();
            auswahl->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    // the view heard nothing of the blocked selection change: the rows left must lose their mark
    liste->viewport()->update();
}

QTableView* auswahlliste(QWidget* parent, QAbstractItemModel* modell,
                         std::function<void(std::optional<int>)> gewaehlt) {
    auto* liste = ui::named(new QTableView(parent), QStringLiteral("Grid1"));
    liste->setModel(modell);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->verticalHeader()->hide();
    liste->verticalHeader()->setDefaultSectionSize(18);
    // The connection belongs to the selection model that setModel created above. Giving the list
    // another model later would replace that object, and `gewaehlt` would hear nothing more.
    QObject::connect(liste->selectionModel(), &QItemSelectionModel::currentRowChanged, parent,
                     [gewaehlt = std::move(gewaehlt)](const QModelIndex& i) {
                         gewaehlt(i.isValid() ? std::optional<int>(i.row()) : std::nullopt);
                     });
    return liste;
}

QGridLayout* ziffernblock(QWidget* parent, std::function<void(int reihe, int ziffer)> taste,
                          bool nullInReiheEins) {
    auto* tasten = new QGridLayout;
    tasten->setSpacing(1);
    // Button names count on across the rows: the first row has 4 to 13, the second 14 to 23, the
    // third 24 to 33.
    int nummer = 4;
    for (int reihe = 1; reihe <= 3; ++reihe) {
        for (int i = 0; i < 10; ++i, ++nummer) {
            // Puts the zero last: i = 0 gives 1, i = 8 gives 9, and i = 9 gives 10 % 10 = 0.
            const int ziffer = (i + 1) % 10;
            auto* k = ui::named(new QPushButton(QString::number(ziffer), parent),
                                QStringLiteral("Command%1").arg(nummer), QString::number(ziffer));
            k->setFixedSize(22, 20);
            // A click on a key must not take the keyboard focus away from the widget that has it.
            k->setFocusPolicy(Qt::NoFocus);
            if (reihe == 1 && ziffer == 0 && !nullInReiheEins) k->setEnabled(false);
            QObject::connect(k, &QPushButton::clicked, parent,
                             [taste, reihe, ziffer] { taste(reihe, ziffer); });
            tasten->addWidget(k, reihe - 1, i);
        }
    }
    // The layout is returned without an owner, so the caller has to insert it into its own; the
    // buttons already belong to `parent`.
    return tasten;
}

}  // namespace kalvera
