/*
 * Shows the insurers with their multipliers, lets the user pick or edit one and reports the
 * choice. kkassenselect sets the list object, lesen copies its rows into the model, and kkloc
 * moves the highlight by name. Edited cells go through the model's setData to the list object
 * first and into the shown rows only when that succeeds. The model's editierbar flag decides what
 * a double click or Enter does: take over the row while it is off, edit while it is on.
 */
#include "contacts/ui/kkassenfenster.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "platform/ui/accessible.h"

namespace kalvera {

// Table model over a copy of the rows; the row index in the view is the index in zeilen. Writing
// goes through liste, which the model does not own.
class kkassenmodell : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;
    kkassenliste* liste = nullptr;
    std::vector<kkassenzeile> zeilen;
    // Switches editing for the whole table. flags is asked when an edit starts, so changing this
    // needs no model reset.
    bool editierbar = false;

    void setzen(std::vector<kkassenzeile> z) {
        beginResetModel();
        zeilen = std::move(z);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : static_cast<int>(zeilen.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        const kkassenzeile& z = zeilen.at(static_cast<size_t>(i.row()));
        if (i.column() == 0) return z.kasse;
        // Three decimals with a comma, for display and as the editor's start text: 1.15 appears as
        // "1,150". setData accepts that form again.
        return QString::number(z.faktor, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return s == 0 ? QStringLiteral("Kasse") : QStringLiteral("Faktor");
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (editierbar) f |= Qt::ItemIsEditable;
        return f;
    }
    // Works on a copy of the row, so a refused value leaves the shown one untouched. For the
    // multiplier, "1,15" becomes "1.15" and is stored as 1.15, while "abc", an empty text, 0 and
    // negative numbers return false.
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (role != Qt::EditRole || !i.isValid() || !liste) return false;
        kkassenzeile z = zeilen.at(static_cast<size_t>(i.row()));
        if (i.column() == 0) {
            z.kasse = v.toString().trimmed();
        } else {
            QString t = v.toString().trimmed();
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double f = t.toDouble(&ok);
            if (!ok || f <= 0) return false;
            z.faktor = f;
        }
        // The list object takes name and multiplier together, even if only one changed. The row
        // shown is replaced only after it agreed, so the table does not run ahead of the stored
        // data.
        if (!liste->korrigieren(z.satznr, z.kasse, z.faktor)) return false;
        zeilen[static_cast<size_t>(i.row())] = z;
        emit dataChanged(i, i);
        return true;
    }
};

kkassenfenster::kkassenfenster(QWidget* parent) : QFrame(parent), modell_(new kkassenmodell(this)) {
    ui::nameControl(this, QStringLiteral("kkassen"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    grid1_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid1_->setModel(modell_);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The triggers stay set all the time; while editierbar is off, the cells lack the editable
    // flag and no editor opens.
    grid1_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid1_->verticalHeader()->hide();
    grid1_->verticalHeader()->setDefaultSectionSize(18);
    grid1_->setColumnWidth(0, 160);
    grid1_->setColumnWidth(1, 60);
    grid1_->setMinimumSize(240, 220);
    grid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid1_->installEventFilter(this);
    // In editing mode the same double click opens the cell editor, so it must not take the row
    // over and close the popup.
    connect(grid1_, &QTableView::doubleClicked, this, [this] {
        if (!modell_->editierbar) uebernahme();
    });

    auto knopf = [this](const char* name, const QString& text, const QString& tooltip) {
        auto* b = ui::named(new QPushButton(text, this), QString::fromUtf8(name), text);
        if (!tooltip.isEmpty()) b->setToolTip(tooltip);
        return b;
    };
    auto* uebernehmen = knopf("Command1", QStringLiteral("Übernahme"), {});
    auto* neu = knopf("Command2", QStringLiteral("Neu"), QStringLiteral("Neuen Eintragung hinzufügen"));
    auto* abbrechen =
        knopf("Command3", QStringLiteral("Abbrechen"), QStringLiteral("Auswahl nicht übernehmen"));
    auto* korrektur =
        knopf("Command4", QStringLiteral("Korrektur"), QStringLiteral("Korrektur  Kasse & Faktor "));
    auto* loeschen = knopf("Command29", QStringLiteral("Löschen"), QStringLiteral("Eintrag löschen"));
    connect(uebernehmen, &QPushButton::clicked, this, &kkassenfenster::uebernahme);
    connect(abbrechen, &QPushButton::clicked, this, [this] {
        // The list object is told of the cancel too, with record number 0.
        if (liste_) (void)liste_->uebernahme(0);
        parken();
        emit geschlossen();
    });
    connect(neu, &QPushButton::clicked, this, [this] {
        if (!liste_) return;
        auto nr = liste_->neu();
        // A failure and a record number of 0 both mean that nothing was added, and the popup stays
        // as it was.
        if (!nr || *nr == 0) return;
        modell_->editierbar = true;
        lesen();
        // The reload has reset the model and with it the selection, so the new row is found again
        // by its record number.
        for (size_t i = 0; i < modell_->zeilen.size(); ++i)
            if (modell_->zeilen[i].satznr == *nr) grid1_->selectRow(static_cast<int>(i));
        grid1_->setFocus();
    });
    connect(korrektur, &QPushButton::clicked, this, [this] {
        // The right is asked before editing is switched on; a refusal leaves the table read-only.
        if (!liste_ || !liste_->aenderungerlaubt()) return;
        modell_->editierbar = true;
        grid1_->setFocus();
    });
    connect(loeschen, &QPushButton::clicked, this, [this] {
        if (!liste_) return;
        const std::int64_t nr = aktuellersatz();
        // Without a current row nothing is deleted. Editing ends and the rows are read again in
        // either case, so the table shows what the list now holds.
        if (nr > 0) (void)liste_->loeschen(nr);
        modell_->editierbar = false;
        lesen();
        grid1_->setFocus();
    });

    auto* l = new QGridLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(grid1_, 0, 0, 6, 1);
    int z = 0;
    for (QPushButton* b : {uebernehmen, neu, abbrechen, korrektur, loeschen}) l->addWidget(b, z++, 1, 1, 2);
    auto* buchstaben = new QGridLayout;
    buchstaben->setSpacing(1);
    for (int i = 0; i < 26; ++i) {
        const QChar c(QLatin1Char(static_cast<char>('A' + i)));
        // The G button searches for "GG" rather than "G"; its control name is still built from the
        // single letter.
        const QString text = c == QLatin1Char('G') ? QStringLiteral("GG") : QString(c);
        auto* b = ui::named(new QPushButton(text, this), QStringLiteral("Command%1").arg(c), text);
        b->setFixedSize(26, 20);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, text] { kkloc(text); });
        // Nine buttons to a row: K, with i = 10, lands in row 1, column 1.
        buchstaben->addWidget(b, i / 9, i % 9);
    }
    l->addLayout(buchstaben, 6, 0, 1, 3);
    l->addWidget(
        ui::named(new QLabel(QStringLiteral("DblClick zur Übernahme"), this), QStringLiteral("Label1")), 7, 0,
        1, 3);
    // Losing the focus to another control of the window parks the list (a message box of its own does
    // not count).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        // jetzt is null when the whole application loses the focus, and the popup then stays open.
        // An open cell editor is a child of the table and so counts as inside.
        if (!isVisible() || !jetzt || isAncestorOf(jetzt) || jetzt->window() != window()) return;
        parken();
        emit geschlossen();
    });
    hide();
}

// Without a list object, or when reading fails, the table becomes empty instead of keeping old
// rows.
void kkassenfenster::lesen() {
    modell_->liste = liste_;
    auto z = liste_ ? liste_->zeilen() : Result<std::vector<kkassenzeile>>(std::vector<kkassenzeile>{});
    modell_->setzen(z ? std::move(z).value() : std::vector<kkassenzeile>{});
}

// The popup keeps the bare pointer after the call, so the list must live as long as the popup can
// be used. The rows are loaded before kkloc, which searches only what the model holds.
void kkassenfenster::kkassenselect(kkassenliste* liste, const QPoint& linksoben, const QString& starttext) {
    liste_ = liste;
    modell_->editierbar = false;
    lesen();
    adjustSize();
    move(linksoben);
    show();
    raise();
    kkloc(starttext);
    grid1_->setFocus();
}

void kkassenfenster::kkloc(const QString& name) {
    // The qualified name calls the free function, not this method. Its result is an index into
    // zeilen and therefore also a row of the table.
    const auto i = kalvera::kkloc(modell_->zeilen, name);
    if (i) {
        grid1_->selectRow(*i);
        grid1_->scrollTo(modell_->index(*i, 0));
    } else {
        // With no match no row may stay current, or a take-over would use the earlier one;
        // aktuellersatz now gives 0.
        grid1_->selectionModel()->clear();
        grid1_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    grid1_->setFocus();
}

std::int64_t kkassenfenster::aktuellersatz() const {
    const QModelIndex i = grid1_->currentIndex();
    if (!i.isValid() || i.row() >= static_cast<int>(modell_->zeilen.size())) return 0;
    return modell_->zeilen[static_cast<size_t>(i.row())].satznr;
}

// The record number is read and the list object asked before the popup hides. gewaehlt is sent
// only if a choice came back, and before geschlossen, which follows either way.
void kkassenfenster::uebernahme() {
    modell_->editierbar = false;
    std::optional<kkassenwahl> w = liste_ ? liste_->uebernahme(aktuellersatz()) : std::nullopt;
    parken();
    if (w) emit gewaehlt(*w);
    emit geschlossen();
}

void kkassenfenster::parken() {
    modell_->editierbar = false;
    hide();
}

bool kkassenfenster::eventFilter(QObject* o, QEvent* e) {
    // Enter takes the row over only outside editing mode. Returning true keeps the key from the
    // table; all other events pass on.
    if (o == grid1_ && e->type() == QEvent::KeyPress && !modell_->editierbar) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            uebernahme();
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}

}  // namespace kalvera
