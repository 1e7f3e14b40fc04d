/*
 * Builds a small form panel that asks for a range of running numbers and two options, and hands
 * the answer back as one value. oeffnen loads the limits, start values and tick marks, the user
 * edits them, and wahl reads the widgets as they then stand, so the panel keeps no copy of the
 * range. The two buttons only emit signals; hiding the panel and calling wahl are left to the
 * receiver.
 */
#include "contacts/ui/lfdvon_bis.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "platform/ui/accessible.h"

namespace kalvera {

lfdvon_bis::lfdvon_bis(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("lfdvon_bis"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* l = new QFormLayout(this);
    l->addRow(new QLabel(QStringLiteral("Rechnungsanlage erzeugen"), this));
    von_ = ui::named(new QSpinBox(this), QStringLiteral("lfdvon"), QStringLiteral("von Lfdnr:"));
    bis_ = ui::named(new QSpinBox(this), QStringLiteral("lfdbis"), QStringLiteral("bis Lfdnr:"));
    // A provisional range until oeffnen sets the real one; a spin box would otherwise stop at its
    // default maximum of 99.
    for (QSpinBox* s : {von_, bis_}) s->setRange(0, 99999999);
    l->addRow(QStringLiteral("von Lfdnr:"), von_);
    l->addRow(QStringLiteral("bis Lfdnr:"), bis_);
    sortieren_ = ui::named(new QCheckBox(this), QStringLiteral("sortieren"),
                           QStringLiteral("nach Zeitpunkt sortieren:"));
    ausblenden_ = ui::named(new QCheckBox(this), QStringLiteral("ausblenden"),
                            QStringLiteral("GOÄ-Kontakte ausblenden:"));
    // The check boxes carry their captions themselves, so that they are read by them.
    sortieren_->setText(QStringLiteral("nach Zeitpunkt sortieren:"));
    ausblenden_->setText(QStringLiteral("GOÄ-Kontakte ausblenden:"));
    l->addRow(sortieren_);
    l->addRow(ausblenden_);
    auto* knoepfe = new QHBoxLayout;
    auto* druck = ui::named(new QPushButton(QStringLiteral("Druck"), this), QStringLiteral("druck"),
                            QStringLiteral("Druck"));
    auto* abbrechen = ui::named(new QPushButton(QStringLiteral("abbrechen"), this),
                                QStringLiteral("abbrechen"), QStringLiteral("abbrechen"));
    knoepfe->addWidget(druck);
    knoepfe->addWidget(abbrechen);
    l->addRow(knoepfe);
    connect(druck, &QPushButton::clicked, this, &lfdvon_bis::druck);
    connect(abbrechen, &QPushButton::clicked, this, &lfdvon_bis::abbrechen);
}

void lfdvon_bis::oeffnen(const lfdbereich& b) {
    // The limits go in before the values, because a spin box clamps setValue to its current range:
    // with 1 to 50 left from an earlier opening, a new start of 120 would become 50.
    for (QSpinBox* s : {von_, bis_})
        s->setRange(static_cast<int>(b.untergrenze), static_cast<int>(b.obergrenze));
    von_->setValue(static_cast<int>(b.lfdvon));
    bis_->setValue(static_cast<int>(b.lfdbis));
    sortieren_->setChecked(true);
    ausblenden_->setChecked(false);
}

anlagenwahl lfdvon_bis::wahl() const {
    // The braces fill anlagenwahl by position, so this order has to follow that of its members.
    return {von_->value(), bis_->value(), sortieren_->isChecked(), ausblenden_->isChecked()};
}

}  // namespace kalvera
