/*
 * Shows the rows of a file list in a small tool window and passes the chosen document to a
 * callback. Buttons and timer first change the owned list object and then copy its rows and two
 * texts into the widgets, so the list stays the source of what is shown. The chosen row is read
 * back from the grid as an index into that same list, which is why a list change is followed by a
 * refill.
 */
#include "billing/ui/verzeichnisfenster.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "billing/ui/steuerelemente.h"
#include "platform/ui/accessible.h"

namespace kalvera {

verzeichnisfenster::verzeichnisfenster(QString rechnungsordner, std::function<void(const QString&)> oeffnen,
                                       QWidget* parent)
    : QWidget(parent, Qt::Tool), liste_(std::move(rechnungsordner)), oeffnen_(std::move(oeffnen)) {
    ui::nameControl(this, QStringLiteral("verzeichnis"));
    grid_ = dateiliste(this);
    text1_ = ui::named(new QLineEdit(this), QStringLiteral("Text1"));
    text2_ = ui::named(new QLineEdit(this), QStringLiteral("Text2"));
    text1_->setReadOnly(true);
    text2_->setReadOnly(true);
    auto* briefe = knopf(this, "Command3", QStringLiteral("T-Rechnungen"),
                         QStringLiteral("Nur Bestatterrechnungen anzeigen"));
    auto* alle = knopf(this, "Command2", QStringLiteral("alle Rechnungen"), {});
    auto* ruf = knopf(this, "wordruf", QStringLiteral("mit dblClick"),
                      QStringLiteral("Zur Bearbeitung dieses Dokuments mit Word2010 "));
    auto* x = knopf(this, "Command1", QStringLiteral("x"), QStringLiteral("Verzeichnisanzeige beenden"));
    auto* oben = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(text2_)}) oben->addWidget(w);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {briefe, alle, ruf, x}) knoepfe->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(oben);
    l->addLayout(knoepfe);
    l->addWidget(grid_);
    resize(400, 530);

    connect(briefe, &QPushButton::clicked, this, [this] {
        liste_.t_rechnungen();
        fuellen();
    });
    connect(alle, &QPushButton::clicked, this, [this] {
        liste_.alle_rechnungen();
        fuellen();
    });
    connect(ruf, &QPushButton::clicked, this, [this] { wordruf(); });
    // The signal's row and column are dropped: the double click has already made its cell the
    // current one, and wordruf reads the current row for the button as well.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { wordruf(); });
    connect(x, &QPushButton::clicked, this, &QWidget::hide);
    // The folder is shared: the list follows it every two seconds while shown.
    auto* timer1 = new QTimer(this);
    timer1->setInterval(2000);
    connect(timer1, &QTimer::timeout, this, [this] {
        // The timer runs on after the window is hidden; this test spares the folder reads until
        // zeigen, which reads the folder itself.
        if (!isVisible()) return;
        liste_.aktualisieren();
        fuellen();
    });
    timer1->start();
}

void verzeichnisfenster::zeigen() {
    // Resets the filter to the letters, even when the window is already open with the full list.
    liste_.oeffnen();
    fuellen();
    show();
    raise();
}

void verzeichnisfenster::fuellen() {
    dateiliste_fuellen(grid_, liste_.zeilen());
    text1_->setText(liste_.text1());
    text2_->setText(liste_.text2());
}

void verzeichnisfenster::wordruf() {
    // Nothing happens without a row.
    const auto pfad = liste_.pfad(grid_->currentRow());
    if (!pfad) return;
    hide();
    // An empty callback is skipped, since calling an empty std::function throws.
    if (oeffnen_) oeffnen_(*pfad);
}

}  // namespace kalvera
