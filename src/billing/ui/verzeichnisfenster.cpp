#include "billing/ui/verzeichnisfenster.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/accessible.h"

namespace kalvera {

verzeichnisfenster::verzeichnisfenster(QString rechnungsordner, std::function<void(const QString&)> oeffnen,
                                       QWidget* parent)
    : QWidget(parent, Qt::Tool), liste_(std::move(rechnungsordner)), oeffnen_(std::move(oeffnen)) {
    ui::nameControl(this, QStringLiteral("verzeichnis"));
    grid_ = ui::named(new QTableWidget(0, 5, this), QStringLiteral("Grid1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    text1_ = ui::named(new QLineEdit(this), QStringLiteral("Text1"));
    text2_ = ui::named(new QLineEdit(this), QStringLiteral("Text2"));
    text1_->setReadOnly(true);
    text2_->setReadOnly(true);
    auto knopf = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = ui::named(new QPushButton(text, this), QString::fromUtf8(name), text);
        if (!tip.isEmpty()) b->setToolTip(tip);
        return b;
    };
    auto* briefe =
        knopf("Command3", QStringLiteral("T-Rechnungen"), QStringLiteral("Nur Bestatterrechnungen anzeigen"));
    auto* alle = knopf("Command2", QStringLiteral("alle Rechnungen"), {});
    auto* ruf = knopf("wordruf", QStringLiteral("mit dblClick"),
                      QStringLiteral("Zur Bearbeitung dieses Dokuments mit Word2010 "));
    auto* x = knopf("Command1", QStringLiteral("x"), QStringLiteral("Verzeichnisanzeige beenden"));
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
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { wordruf(); });
    connect(x, &QPushButton::clicked, this, &QWidget::hide);
    // The folder is shared: the list follows it every two seconds while shown.
    auto* timer1 = new QTimer(this);
    timer1->setInterval(2000);
    connect(timer1, &QTimer::timeout, this, [this] {
        if (!isVisible()) return;
        liste_.aktualisieren();
        fuellen();
    });
    timer1->start();
}

void verzeichnisfenster::zeigen() {
    liste_.oeffnen();
    fuellen();
    show();
    raise();
}

void verzeichnisfenster::fuellen() {
    const int vorher = grid_->currentRow();
    const auto& z = liste_.zeilen();
    grid_->setRowCount(static_cast<int>(z.size()));
    for (int i = 0; i < static_cast<int>(z.size()); ++i) {
        const rechnungsdatei& d = z[static_cast<std::size_t>(i)];
        const QString werte[] = {d.fn, d.fd.toString(QStringLiteral("dd.MM.yy")), d.ft, d.ftype1,
                                 QString::number(d.fs)};
        for (int s = 0; s < 5; ++s) grid_->setItem(i, s, new QTableWidgetItem(werte[s]));
    }
    if (!z.empty()) grid_->selectRow(vorher >= 0 && vorher < static_cast<int>(z.size()) ? vorher : 0);
    text1_->setText(liste_.text1());
    text2_->setText(liste_.text2());
}

void verzeichnisfenster::wordruf() {
    // Nothing happens without a row.
    const auto pfad = liste_.pfad(grid_->currentRow());
    if (!pfad) return;
    hide();
    if (oeffnen_) oeffnen_(*pfad);
}

}  // namespace kalvera
