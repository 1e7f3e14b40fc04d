/*
 * Lets the user search the contacts in a frame laid over the contacts window. The search itself is
 * done by nachschlagen on the cursor `kontakte2`; this class reloads its list model afterwards and
 * shows the number of hits. That cursor is also how the result is handed over: ending the search
 * puts it on the chosen record, parks the frame and then emits beendet. Showing a diagnosis moves
 * the same cursor, so its position is settled only by the ending step.
 */
#include "contacts/ui/suchfenster.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "contacts/kontaktliste.h"
#include "contacts/kontaktlistenmodell.h"
#include "contacts/nachschlagen.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

suchfenster::suchfenster(globale& g, nachschlagen& n, QWidget* form)
    : QFrame(form),
      g_(g),
      n_(n),
      modell_(new kontaktlistenmodell(n.katalog("kontakte2"), listenspalten(), true, this)) {
    ui::nameControl(this, QStringLiteral("suchen"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    text1_ = ui::named(new QLineEdit(this), QStringLiteral("Text1"));
    text1_->setToolTip(QStringLiteral("Suchtext"));
    check1_ = ui::named(new QCheckBox(QStringLiteral("Groß-/Kleinschr."), this), QStringLiteral("Check1"));
    check1_->setToolTip(QStringLiteral("keine Unterscheidung von Groß- und Kleinschreibung wenn gesetz!"));
    check1_->setChecked(true);
    auto* command4 = ui::named(new QPushButton(QStringLiteral("suchen"), this), QStringLiteral("Command4"),
                               QStringLiteral("suchen"));
    label2_ = ui::named(new QLabel(QStringLiteral("Treffer:"), this), QStringLiteral("Label2"));
    label2_->hide();
    text3_ = ui::named(new QLineEdit(this), QStringLiteral("Text3"));
    text3_->setReadOnly(true);
    text3_->setToolTip(QStringLiteral("vorhandene/gefundene Datensätze "));
    grid1_ = ui::named(new QTableView(this), QStringLiteral("Grid1"));
    grid1_->setModel(modell_);
    grid1_->setToolTip(QStringLiteral("aktuelles Memofeld"));
    grid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    // read only: nothing typed here would be stored, and an edit would lock the contact for others
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->verticalHeader()->setDefaultSectionSize(21);
    auto* diagnosebox = ui::named(new QPushButton(QStringLiteral("Diagnose ->"), this),
                                  QStringLiteral("diagnosebox"), QStringLiteral("Diagnose ->"));
    diagnosebox->setToolTip(QStringLiteral("Anzeige der Diagnose "));
    command2_ = ui::named(new QPushButton(QStringLiteral("Suche beenden"), this), QStringLiteral("Command2"),
                          QStringLiteral("Suche beenden"));

    auto* l = new QGridLayout(this);
    l->addWidget(ui::named(new QLabel(QStringLiteral("Suchtext:"), this), QStringLiteral("Label1")), 0, 0);
    l->addWidget(text1_, 0, 1);
    l->addWidget(check1_, 0, 2);
    l->addWidget(command4, 0, 3);
    l->addWidget(label2_, 0, 4);
    l->addWidget(text3_, 0, 5);
    l->addWidget(
        ui::named(new QLabel(QStringLiteral("in: Namen, Vornamen, Strasse, PLZ, Ort, Diagnose"), this),
                  QStringLiteral("Label3")),
        1, 0, 1, 6);
    l->addWidget(grid1_, 2, 0, 1, 6);
    l->addWidget(diagnosebox, 3, 0);
    l->addWidget(ui::named(new QLabel(QStringLiteral("DblClick  beendet die Suche und positioniert auf den "
                                                     "ausgewählten Satz"),
                                      this),
                           QStringLiteral("Label4")),
                 3, 1, 1, 4);
    l->addWidget(command2_, 3, 5);
    // An explicit hide keeps the frame invisible when the form around it is shown; only oeffnen
    // brings it up.
    hide();

    connect(command4, &QPushButton::clicked, this, &suchfenster::suchen);
    connect(text1_, &QLineEdit::returnPressed, this, &suchfenster::suchen);
    connect(grid1_, &QTableView::clicked, this, [this] { diagnosezeigen(true); });
    // The double click presses the button instead of repeating its work, so both ways of ending
    // run through the one handler below.
    connect(grid1_, &QTableView::doubleClicked, this, [this] { command2_->click(); });
    connect(diagnosebox, &QPushButton::clicked, this, [this] { diagnosezeigen(false); });
    // The cursor has to be placed before beendet is emitted, since a receiver finds the chosen
    // contact through it.
    connect(command2_, &QPushButton::clicked, this, [this] {
        label2_->hide();
        // the list's row is the hit the contact list goes to
        tables::Cursor& k2 = n_.katalog("kontakte2");
        const QModelIndex i = grid1_->currentIndex();
        // Record number 0 stands for "no row". A list with hits has a current row from listezeigen
        // on, so ending without any click takes the first hit.
        const std::int64_t satz = i.isValid() ? modell_->satznummer(i.row()) : 0;
        if (satz > 0) {
            (void)k2.goTo(satz);
        } else if (k2.bottom()) {
            (void)k2.skip(1);  // no row: the end of the table, which locates no contact
        }
        parken();
        emit beendet();
    });
}

// After the reload the first row becomes current and selected, which gives the keyboard, the
// diagnosis button and the ending a row to work with. An empty list is left without a current row.
void suchfenster::listezeigen() {
    modell_->neuladen();
    if (modell_->rowCount() > 0)
        grid1_->selectionModel()->setCurrentIndex(
            modell_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Setting the geometry also brings the frame back from where parken moved it. A failed start is
// shown as a count of 0 without a message. raise is needed because the frame shares its parent
// with other widgets that could cover it.
void suchfenster::oeffnen(const QRect& rahmen) {
    setGeometry(rahmen);
    auto n = n_.suchestarten();
    text3_->setText(zehnstellig(n ? *n : 0));
    listezeigen();
    show();
    raise();
    text1_->setFocus();
}

// A failed search reports its reason and then goes on: the list is reloaded with whatever the
// cursor now offers, and the count reads 0. The focus moves to the list so that the arrow keys
// walk through the hits at once.
void suchfenster::suchen() {
    label2_->show();
    auto n = n_.kontaktsuche(text1_->text(), check1_->isChecked());
    if (!n) {
        ui::Message m;
        m.text =
            QStringLiteral("Die Suche ist fehlgeschlagen:\n") + QString::fromStdString(n.status().message);
        m.title = QStringLiteral("Suche");
        m.explains = true;
        g_.dialoge->messageBox(m);
    }
    listezeigen();
    grid1_->setFocus();
    text3_->setText(zehnstellig(n ? *n : 0));
}

// Moves the frame two form heights down, out of the visible area, in addition to hiding it: with a
// form 700 pixels high it lies at y = 1400. Without a parent it is just hidden.
void suchfenster::parken() {
    if (QWidget* form = parentWidget()) move(0, 2 * form->height());
    hide();
}

// Reads the texts from the cursor and not from the list, so the cursor must first go to the row's
// record. Without a current row, or if the record cannot be reached, nothing is shown.
void suchfenster::diagnosezeigen(bool kurz) {
    const QModelIndex i = grid1_->currentIndex();
    const std::int64_t satz = i.isValid() ? modell_->satznummer(i.row()) : 0;
    tables::Cursor& k2 = n_.katalog("kontakte2");
    if (satz <= 0 || !k2.goTo(satz)) return;
    ui::Message m;
    m.text = textvon(k2, "diagnose");
    if (kurz) {
        m.title =
            QStringLiteral("Diagnose ") + textvon(k2, "namen") + QLatin1Char(',') + textvon(k2, "vornamen");
        m.timeoutMs = 5;
    } else {
        // The long form names the contact with its full address in the title, cut to 128
        // characters so that long names and streets cannot stretch it without limit.
        m.title = (textvon(k2, "namen") + QLatin1Char(',') + textvon(k2, "vornamen") + QStringLiteral(", ") +
                   textvon(k2, "strasse") + QLatin1Char(' ') + textvon(k2, "hausnr") + QStringLiteral(", ") +
                   QString::number(ganzzahlvon(k2, "plz")) + QLatin1Char(' ') + textvon(k2, "ort"))
                      .left(128);
    }
    g_.dialoge->messageBox(m);
}

}  // namespace kalvera
