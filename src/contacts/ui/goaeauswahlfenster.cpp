/*
 * Lets the user pick a line of the GOÄ catalogue from a table, by mouse, by keyboard or through a
 * block of digit and jump buttons. The state of the choice lives in the goaeauswahl given by
 * reference: the table model reads its catalogue, the grid reports the selected row to it, and the
 * buttons change its search, after which the panel shows search text and row again. Taking over,
 * an individual entry and cancelling are only signalled; the panel does not close itself. It
 * starts hidden, and anzeigen() brings it up.
 */
#include "contacts/ui/goaeauswahlfenster.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/goaeauswahl.h"
#include "contacts/ui/knoepfe.h"
#include "contacts/ui/zeilenwahl.h"
#include "platform/ui/accessible.h"

namespace kalvera {

// A flat, read-only view of the catalogue in five columns. It keeps no copy, so the goaeauswahl
// must outlive it, and neu() has to follow an exchange of the catalogue.
class goaekatalogmodell : public QAbstractTableModel {
  public:
    goaekatalogmodell(const goaeauswahl& a, QObject* parent) : QAbstractTableModel(parent), a_(a) {}
    // Nothing happens between the two calls because the rows change elsewhere; the reset makes the
    // views drop their indexes and read everything anew.
    void neu() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : a_.katalog().anzahl(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& i, int role) const override {
        // The row check catches an index from before the catalogue became shorter.
        if (role != Qt::DisplayRole || !i.isValid() || i.row() >= rowCount()) return {};
        const goaezeile& z = a_.katalog().zeile(i.row());
        // QString::number writes a point whatever the locale, so it is exchanged for the comma:
        // 2.3 with two places becomes "2,30".
        auto zahl = [](double v, int stellen) {
            return QString::number(v, 'f', stellen).replace(QLatin1Char('.'), QLatin1Char(','));
        };
        switch (i.column()) {
            case 0:
                return z.ckey;
            case 1:
                return z.gtext;
            case 2:
                return zahl(z.punkte, 0);
            case 3:
                return zahl(z.euro1, 2);
            default:
                return zahl(z.faktor, 2);
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* const koepfe[] = {"cKey", "GOÄ-Leistungstext", "Pkt.", "Euro1", "Faktor"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < 5)
            return QString::fromUtf8(koepfe[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }

  private:
    const goaeauswahl& a_;
};

goaeauswahlfenster::goaeauswahlfenster(goaeauswahl& auswahl, QWidget* parent)
    : QFrame(parent), auswahl_(auswahl), modell_(new goaekatalogmodell(auswahl, this)) {
    ui::nameControl(this, QStringLiteral("goae"));
    setFrameShape(QFrame::Box);
    // The panel is raised over its sibling widgets, which would show through without a filled
    // background.
    setAutoFillBackground(true);

    // The selected row goes straight into auswahl_, which is why uebernahme() needs no argument.
    grid1_ = auswahlliste(this, modell_, [this](std::optional<int> z) { auswahl_.setAktuell(z); });
    grid1_->setMinimumSize(560, 200);
    for (auto [spalte, breite] : {std::pair{0, 50}, {1, 340}, {2, 45}, {3, 55}, {4, 45}})
        grid1_->setColumnWidth(spalte, breite);
    grid1_->installEventFilter(this);
    connect(grid1_, &QTableView::doubleClicked, this, [this] { emit uebernahme(); });

    auto* uebernahmeknopf = knopf(this, "Command1", QStringLiteral("Übernahme"));
    auto* individuellknopf =
        knopf(this, "Command2", QStringLiteral("individuell"), QStringLiteral("Neuen Eintragung hinzufügen"));
    auto* abbrechenknopf =
        knopf(this, "Command3", QStringLiteral("Abbrechen"), QStringLiteral("Auswahl nicht übernehmen"));
    connect(uebernahmeknopf, &QPushButton::clicked, this, [this] { emit uebernahme(); });
    connect(individuellknopf, &QPushButton::clicked, this, [this] { emit individuell(); });
    connect(abbrechenknopf, &QPushButton::clicked, this, [this] { emit abbrechen(); });

    zeitkm_ = ui::named(new QLineEdit(this), QStringLiteral("zeit_km_hinweis"));
    zeitkm_->setReadOnly(true);
    such_ = ui::named(new QLineEdit(this), QStringLiteral("such"));
    such_->setReadOnly(true);
    such_->setToolTip(QStringLiteral("gesuchter EBM-Schlüssel"));
    such_->setFixedWidth(60);

    // no GOÄ key begins with 0
    auto* tasten = ziffernblock(
        this,
        [this](int reihe, int ziffer) {
            // The key must reach auswahl_ first, as gesucht() reads the new search text and row
            // from it.
            auswahl_.taste(reihe, ziffer);
            gesucht();
        },
        false);
    const struct {
        int nummer;
        const char* text;
        const char* tooltip;
        char anfang;
    } spruenge[] = {{34, "A...", "Zuschläge A ... K 1", 'A'},
                    {35, "E...", "Zuschläge E.. K 2", 'E'},
                    {36, "Ausl.", "Auslagen", '_'}};
    for (int i = 0; i < 3; ++i) {
        const auto& s = spruenge[i];
        const QByteArray name = "Command" + QByteArray::number(s.nummer);
        auto* k = knopf(this, name.constData(), QString::fromUtf8(s.text), QString::fromUtf8(s.tooltip));
        // A click leaves the keyboard focus where it is.
        k->setFocusPolicy(Qt::NoFocus);
        // The letter is captured by value; `s` refers to a local array that is gone when the click
        // comes.
        connect(k, &QPushButton::clicked, this, [this, a = QLatin1Char(s.anfang)] {
            auswahl_.springen(a);
            gesucht();
        });
        // The three buttons stand below each other in column 10, rows 0 to 2, beside the digits.
        tasten->addWidget(k, i, 10);
    }

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(uebernahmeknopf);
    knoepfe->addWidget(individuellknopf);
    knoepfe->addWidget(abbrechenknopf);
    knoepfe->addWidget(zeitkm_, 1);
    knoepfe->addWidget(such_);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(grid1_, 1);
    l->addLayout(knoepfe);
    l->addLayout(tasten);
    // Hidden explicitly, so it does not appear together with its parent.
    hide();
}

void goaeauswahlfenster::katalogneu() { modell_->neu(); }

void goaeauswahlfenster::listestellen() { zeilezeigen(grid1_, auswahl_.aktuell()); }

// Search text and row are brought up to date before the panel becomes visible. The focus goes to
// the grid so that Return, Enter and Space work at once.
void goaeauswahlfenster::anzeigen(const QString& zeitkmhinweis) {
    zeitkm_->setText(zeitkmhinweis);
    such_->setText(auswahl_.such());
    listestellen();
    show();
    raise();
    grid1_->setFocus();
}

void goaeauswahlfenster::gesucht() {
    such_->setText(auswahl_.such());
    listestellen();
    grid1_->setFocus();
}

// Takes over on Return, on the keypad's Enter and on Space, and swallows the key so that the table
// does not act on it too. Other keys, such as the arrows, stay with the table.
bool goaeauswahlfenster::eventFilter(QObject* o, QEvent* e) {
    if (o == grid1_ && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            emit uebernahme();
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}

}  // namespace kalvera
