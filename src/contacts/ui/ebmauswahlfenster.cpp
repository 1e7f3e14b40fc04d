/*
 * Shows the catalogue of an ebmauswahl as a popup list with buttons and a keypad. The popup keeps
 * no choice of its own: the list reports its row to the ebmauswahl, and keypad presses go there
 * too, after which search text and list are set again from its state. Its signals carry no row, so
 * a receiver has to read the choice from the same ebmauswahl.
 */
#include "contacts/ui/ebmauswahlfenster.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/ebmauswahl.h"
#include "contacts/ui/knoepfe.h"
#include "contacts/ui/zeilenwahl.h"
#include "platform/ui/accessible.h"

namespace kalvera {

class ebmkatalogmodell : public QAbstractTableModel {
  public:
    ebmkatalogmodell(const ebmauswahl& a, QObject* parent) : QAbstractTableModel(parent), a_(a) {}
    // The model reads the catalogue through its reference and holds no copy, so a reset is all a
    // new catalogue needs. The view loses its selection and current row by it; listestellen() sets
    // the row again.
    void neu() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : a_.katalog().anzahl(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int role) const override {
        // An index from before the catalogue shrank may point past its end, hence the check of the
        // row.
        if (role != Qt::DisplayRole || !i.isValid() || i.row() >= rowCount()) return {};
        return a_.katalog().zeile(i.row()).leistung;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s == 0) return QStringLiteral("Leistung");
        return QAbstractTableModel::headerData(s, o, role);
    }

  private:
    const ebmauswahl& a_;
};

ebmauswahlfenster::ebmauswahlfenster(ebmauswahl& auswahl, QWidget* parent)
    : QFrame(parent), auswahl_(auswahl), modell_(new ebmkatalogmodell(auswahl, this)) {
    ui::nameControl(this, QStringLiteral("ebm"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    grid1_ = auswahlliste(this, modell_, [this](std::optional<int> z) { auswahl_.setAktuell(z); });
    grid1_->setFixedWidth(513);
    grid1_->setColumnWidth(0, 482);
    // Key presses go to the grid while it has the focus, so the frame can catch Enter and Space
    // only by a filter on it.
    grid1_->installEventFilter(this);
    connect(grid1_, &QTableView::doubleClicked, this, [this] { emit uebernahme(); });

    auto* uebernahmeknopf = knopf(this, "Command1", QStringLiteral("Übernahme"));
    auto* neuknopf =
        knopf(this, "Command2", QStringLiteral("Neu"), QStringLiteral("Neuen Eintragung hinzufügen"));
    auto* abbrechenknopf =
        knopf(this, "Command3", QStringLiteral("Abbrechen"), QStringLiteral("Auswahl nicht übernehmen"));
    connect(uebernahmeknopf, &QPushButton::clicked, this, [this] { emit uebernahme(); });
    connect(neuknopf, &QPushButton::clicked, this, [this] { emit neu(); });
    connect(abbrechenknopf, &QPushButton::clicked, this, [this] { emit abbrechen(); });

    zeitkm_ = ui::named(new QLineEdit(this), QStringLiteral("zeit_km_hinweis"));
    zeitkm_->setReadOnly(true);
    such_ = ui::named(new QLineEdit(this), QStringLiteral("such"));
    such_->setReadOnly(true);
    such_->setToolTip(QStringLiteral("gesuchter EBM-Schlüssel"));
    such_->setFixedWidth(60);

    auto* tasten = ziffernblock(this, [this](int reihe, int ziffer) { taste(reihe, ziffer); });

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(uebernahmeknopf);
    knoepfe->addWidget(neuknopf);
    knoepfe->addWidget(abbrechenknopf);
    knoepfe->addWidget(zeitkm_, 1);
    knoepfe->addWidget(such_);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(grid1_, 1);
    l->addLayout(knoepfe);
    l->addLayout(tasten);
    hide();
}

void ebmauswahlfenster::katalogneu() { modell_->neu(); }

void ebmauswahlfenster::listestellen() { zeilezeigen(grid1_, auswahl_.aktuell()); }

// Texts and list row are set before the popup is shown. raise() lifts it above its sibling
// widgets, and the focus in the grid lets eventFilter() see the keys.
void ebmauswahlfenster::anzeigen(const QString& zeitkmhinweis) {
    zeitkm_->setText(zeitkmhinweis);
    such_->setText(auswahl_.such());
    listestellen();
    show();
    raise();
    grid1_->setFocus();
}

void ebmauswahlfenster::parken() { hide(); }

void ebmauswahlfenster::taste(int reihe, int ziffer) {
    auswahl_.taste(reihe, ziffer);
    such_->setText(auswahl_.such());
    listestellen();
    // The keypad click may have moved the focus; back in the grid, Enter takes the found row over.
    grid1_->setFocus();
}

bool ebmauswahlfenster::eventFilter(QObject* o, QEvent* e) {
    if (o == grid1_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            emit uebernahme();
            // Returning true keeps the key from the grid, so it acts only as a takeover.
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}

}  // namespace kalvera
