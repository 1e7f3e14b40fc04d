/*
 * Gives the shared form controls their starting state in the constructors: placeholder captions, a
 * read-only box, one preselected option. Beyond that, the option group translates between its
 * button group and a plain number, and one text box reacts to getting the focus.
 */
#include "frame/forms/basissteuerelemente.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvera {

adressbox::adressbox(QWidget* parent) : QWidget(parent) {}

comboboxzrk::comboboxzrk(QWidget* parent) : QComboBox(parent) {}

checkboxzrk::checkboxzrk(QWidget* parent) : QCheckBox(QStringLiteral("Check1"), parent) {}

labelzrk::labelzrk(QWidget* parent) : QLabel(QStringLiteral("Label1"), parent) {}

labelüberschrift::labelüberschrift(QWidget* parent) : QLabel(QStringLiteral("Label1"), parent) {}

spinnerzrk::spinnerzrk(QWidget* parent) : QSpinBox(parent) {}

optiongroupzrk::optiongroupzrk(QWidget* parent) : QGroupBox(parent), gruppe_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* option1 = new QRadioButton(QStringLiteral("Option1"), this);
    option1->setObjectName(QStringLiteral("Option1"));
    layout->addWidget(option1);
    // The id 1 given here is the number wert() answers for this button; an id left to QButtonGroup
    // would be negative and read as 0.
    gruppe_->addButton(option1, 1);
    option1->setChecked(true);
}

int optiongroupzrk::wert() const { return gruppe_->checkedId() < 0 ? 0 : gruppe_->checkedId(); }

// A number no button carries leaves the earlier choice standing.
void optiongroupzrk::setWert(int nummer) {
    if (auto* b = gruppe_->button(nummer)) b->setChecked(true);
}

textboxanzeige::textboxanzeige(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

textboxzrk::textboxzrk(QWidget* parent) : QLineEdit(parent) {}

void textboxzrk::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A mouse click places the cursor after focusIn; selecting afterwards keeps the whole text selected.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

}  // namespace kalvera
