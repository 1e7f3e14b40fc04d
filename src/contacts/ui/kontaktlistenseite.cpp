/*
 * Lists the contacts and keeps the highlighted row and the contacts cursor in step. A row chosen
 * by the user moves the cursor through logik_, and aufdenkontakt carries the cursor's position
 * back to the list with signals blocked. Deleting, opening details and the diagnosis popup all
 * work on the contact under the cursor. The invoice and search buttons only emit signals for the
 * owner. zeigen must have run first, as it creates the model.
 */
#include "contacts/ui/kontaktlistenseite.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/kontaktkorrektur.h"
#include "contacts/kontaktliste.h"
#include "contacts/kontaktlistenmodell.h"
#include "contacts/kontaktloeschen.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/knoepfe.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/ui/mainwindow.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// Builds the buttons and connects them, but gives the table no model yet. The references are kept,
// so g, logik and ws must outlive the page.
kontaktlistenseite::kontaktlistenseite(globale& g, pv_run_logik& logik, tables::Workspace& ws,
                                       QWidget* parent)
    : QWidget(parent), g_(g), logik_(logik), ws_(ws) {
    setObjectName(QStringLiteral("Page1"));
    auto* l = new QVBoxLayout(this);
    grid_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    l->addWidget(grid_, 1);
    label2_ = ui::named(new QLabel(this), QStringLiteral("Label2"));
    label2_->setToolTip(QStringLiteral("Zeitbedarf für die Initialisierung dieses Fensters"));
    l->addWidget(label2_);
    command1_ = ui::named(new QPushButton(QStringLiteral("Einstellungen"), this), QStringLiteral("Command1"));
    l->addWidget(command1_);

    auto* diagnose =
        knopf(this, "lastdiagnose", QStringLiteral("Diagnose ->"), QStringLiteral("Anzeige der Diagnose "));
    command4_ = knopf(this, "Command4", QString(), QStringLiteral("Löschen der ausgewählten  APKs"));
    command4_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    // This button shows an icon and has an empty caption, so it is named once more without the
    // caption.
    ui::nameControl(command4_, QStringLiteral("Command4"));
    auto* suche =
        knopf(this, "kontaktsuche", QStringLiteral("Suche..."), QStringLiteral("Suche in den Kontaktdaten"));
    suche->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    command3_ = knopf(this, "Command3", QStringLiteral("Details->"));
    auto* anlage = knopf(this, "Command2", QStringLiteral("Erzeugung Rechnungsanlage"));
    auto* iv = knopf(this, "Command5", QStringLiteral("IV-Dienstrechnung"),
                     QStringLiteral("Summarische Rechnung für Pat. der IV"));
    auto* privat = knopf(this, "Privatrechnung", QStringLiteral("GOÄ  Einzelrechnung"),
                         QStringLiteral("Rechnung für Privatpatienten nach GOÄ"));
    auto* brief = knopf(this, "brief", QStringLiteral("Bestatterrechnung"),
                        QStringLiteral("Brieferstellung  zu diesem Patienten"));

    auto* oben = new QHBoxLayout;
    for (QPushButton* b : {diagnose, command4_, suche, command3_}) oben->addWidget(b);
    oben->addStretch();
    auto* unten = new QHBoxLayout;
    for (QPushButton* b : {anlage, iv, privat, brief}) unten->addWidget(b);
    unten->addStretch();
    // The table is already in the layout, so the upper button row has to be inserted at position 0
    // to stand above it.
    l->insertLayout(0, oben);
    l->addLayout(unten);

    QTableView* g1 = grid();
    // The viewport, not the table itself, receives the paint events of the rows, which eventFilter
    // waits for.
    g1->viewport()->installEventFilter(this);
    // a double click opens the contact, typing edits the cell
    g1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(g1, &QTableView::doubleClicked, this, [this] { details(); });

    connect(diagnose, &QPushButton::clicked, this, [this] { diagnosezeigen(); });
    connect(command4_, &QPushButton::clicked, this, [this] { loeschen(); });
    connect(command3_, &QPushButton::clicked, this, [this] { details(); });
    connect(suche, &QPushButton::clicked, this, [this] { emit kontaktsuche(); });
    connect(anlage, &QPushButton::clicked, this, [this] { emit rechnungsanlage(); });
    connect(iv, &QPushButton::clicked, this, [this] { emit ivdienstrechnung(); });
    connect(privat, &QPushButton::clicked, this, [this] { emit privatrechnung(); });
    connect(brief, &QPushButton::clicked, this, [this] { emit bestatterrechnung(); });
}

kontaktlistenseite::~kontaktlistenseite() = default;

void kontaktlistenseite::zeigen() {
    tables::Cursor& k = logik_.kontakte();
    QTableView* g1 = grid();
    // Model and connection are made once, at the first showing. setModel gives the view a new
    // selection model, so the connection can only follow it.
    if (!liste_) {
        liste_ = new kontaktlistenmodell(k, this);
        g1->setModel(liste_);
        connect(g1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& i) {
                    // A record number of 0 stands for no contact and leaves the cursor where it
                    // is.
                    if (const std::int64_t n = liste_->satznummer(i.row())) logik_.kontaktwaehlen(n);
                });
    }
    // The reload comes first, because aufdenkontakt looks the contact up among the loaded rows.
    liste_->neuladen();
    aufdenkontakt();
    g1->setFocus();
}

void kontaktlistenseite::aufdenkontakt() {
    tables::Cursor& k = logik_.kontakte();
    QTableView* g1 = grid();
    // At the end of the table there is no contact to show, and one that is not listed gives a
    // negative row; in both cases the highlight stays as it is.
    const int zeile = k.eof() ? -1 : liste_->zeilevon(k.recno());
    if (zeile < 0) return;
    // The row follows the cursor here. Unblocked, currentRowChanged would call kontaktwaehlen and
    // select the same contact a second time.
    QSignalBlocker b(g1->selectionModel());
    g1->selectionModel()->setCurrentIndex(liste_->index(zeile, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // After a reload the view lays out its rows only later, and before the window first shows it has not
    // its size: the row is brought into view now and again whenever the view's size changes, until the
    // list has been painted with it.
    inblickhalten_ = true;
    inblick();
}

void kontaktlistenseite::inblick() {
    QTableView* g1 = grid();
    const QModelIndex i = g1->currentIndex();
    if (!i.isValid()) return;
    // Forces the pending layout now; scrollTo would otherwise reckon with row positions from
    // before the reload.
    g1->doItemsLayout();
    g1->scrollTo(i);
}

bool kontaktlistenseite::eventFilter(QObject* o, QEvent* e) {
    if (inblickhalten_ && o == grid_->viewport()) {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) inblick();
        // The first paint ends the holding, so a later resize does not pull the list back from
        // where the user has scrolled. The filter only watches: the event still goes on to the
        // viewport.
        if (e->type() == QEvent::Paint) inblickhalten_ = false;
    }
    return QWidget::eventFilter(o, e);
}

// Deletes after the question in kontaktloeschenfragen, which also gets the cursor lfdposit. If
// that table is not open, nothing is asked or deleted.
void kontaktlistenseite::loeschen() {
    grid()->setFocus();
    tables::Cursor* lfdposit = ws_.cursor("lfdposit");
    if (!lfdposit) return;
    const loeschergebnis e = kontaktloeschenfragen(logik_.kontakte(), *lfdposit, *g_.dialoge);
    if (!e.geloescht) return;
    // Read before the reload, which may drop the current row.
    const int zeile = grid()->currentIndex().row();
    liste_->neuladen();
    const int n = liste_->rowCount();
    if (n > 0) {
        // Keeps the highlight at the same place, limited to the rows left. With the last of five
        // rows deleted, zeile is 4 and n is 4, so neu is 3; without a current row, -1 becomes 0.
        const int neu = std::min(std::max(zeile, 0), n - 1);
        // The cursor has to be moved first, since aufdenkontakt reads its position from there and
        // does not move it itself.
        logik_.kontaktwaehlen(liste_->satznummer(neu));
        aufdenkontakt();
    }
}

// kontaktkorrektur returns the number of the page to open, counted from 1. An error is shown in a
// message, and 0 ends the method quietly.
void kontaktlistenseite::details() {
    const Result<int> seite = kontaktkorrektur(logik_, ws_);
    if (!seite) {
        ui::Message m;
        m.text = QStringLiteral("Der Kontakt kann nicht geöffnet werden:\n") +
                 QString::fromStdString(seite.status().message);
        m.title = QStringLiteral("Details");
        m.icon = ui::Icon::Stop;
        m.explains = true;
        g_.dialoge->messageBox(m);
        return;
    }
    if (*seite == 0) return;
    g_.dialoge->waitWindow(detailswartetext(logik_.korrektursatznr, *seite), 100);
    // Sent before the tab changes, so directly connected slots run ahead of the entry actions of
    // the page.
    emit korrekturgeoeffnet(*seite);
    // the page frame activates the page; its entry actions recompute the positions
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // QTabWidget keeps its pages in an inner stack, so it is not the direct parent and the
        // search has to climb. The nearest one is taken.
        if (auto* rahmen = qobject_cast<QTabWidget*>(w)) {
            // Tabs count from 0 and pages from 1: page 3 is tab 2.
            rahmen->setCurrentIndex(*seite - 1);
            break;
        }
    }
}

// Takes the text once, when the button is pressed. The popup does not block the window, and
// choosing another contact meanwhile leaves its text unchanged.
void kontaktlistenseite::diagnosezeigen() {
    const QString text = textvon(logik_.kontakte(), "diagnose");
    // A popup of the contacts window: over it, and closed with it.
    auto* fenster = new QDialog(window());
    // The dialog frees itself when closed; otherwise each click would leave another hidden one
    // behind until the contacts window goes.
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowTitle(QStringLiteral("Diagnose"));
    ui::nameControl(fenster, QStringLiteral("diagnose"));
    auto* feld = new QPlainTextEdit(text, fenster);
    feld->setReadOnly(true);
    auto* l = new QVBoxLayout(fenster);
    l->addWidget(feld);
    fenster->resize(420, 240);
    fenster->show();
}

}  // namespace kalvera
