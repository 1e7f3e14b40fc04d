/*
 * Asks for a row number and its new number in two spin boxes and passes both on through the signal
 * verschieben; it renumbers nothing itself. anbieten has to run before the popup is shown, because
 * it sets the bounds and fills both boxes. The second button only emits abbrechen, so hiding the
 * popup is left to the receiver.
 */
#include "contacts/ui/neuposition.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "contacts/positionsnummern.h"
#include "platform/ui/accessible.h"

namespace kalvera {

neuposition::neuposition(QWidget* parent) : QWidget(parent) {
    ui::nameControl(this, QStringLiteral("neuposition"));
    setAutoFillBackground(true);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Position verschieben"), this), 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("aktuelle Position"), this), 1, 0);
    spinner1_ =
        ui::named(new QSpinBox(this), QStringLiteral("Spinner1"), QStringLiteral("aktuelle Position"));
    l->addWidget(spinner1_, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("neue Position"), this), 2, 0);
    spinner2_ = ui::named(new QSpinBox(this), QStringLiteral("Spinner2"), QStringLiteral("neue Position"));
    l->addWidget(spinner2_, 2, 1);
    command1_ = ui::named(new QPushButton(QStringLiteral("verschieben"), this), QStringLiteral("Command1"));
    command2_ = ui::named(new QPushButton(QStringLiteral("×"), this), QStringLiteral("Command2"));
    l->addWidget(command1_, 3, 0);
    l->addWidget(command2_, 3, 1);
    // The boxes are read at the click, so numbers changed after anbieten count.
    connect(command1_, &QPushButton::clicked, this,
            [this] { emit verschieben(spinner1_->value(), spinner2_->value()); });
    connect(command2_, &QPushButton::clicked, this, &neuposition::abbrechen);
}

bool neuposition::anbieten(int alt, int anzahl) {
    const verschiebevorschlag v = verschiebevorschlagfuer(alt, anzahl);
    if (!v.anbieten) return false;
    // Bounds go first, since a spin box cuts a value to its range: with the default 0 to 99, a
    // first setValue(120) would leave 99.
    for (QSpinBox* s : {spinner1_, spinner2_}) s->setRange(1, v.hoechste);
    spinner1_->setValue(v.alt);
    spinner2_->setValue(v.neu);
    return true;
}

}  // namespace kalvera
