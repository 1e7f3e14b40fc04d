/*
 * Both ways of creating the button end in the constructor with name and caption, which passes both
 * to nameControl.
 */
#include "frame/forms/commandbuttonzrk.h"

#include "platform/ui/accessible.h"

namespace kalvera {

commandbuttonzrk::commandbuttonzrk(QWidget* parent) : commandbuttonzrk("Command1", "Command1", parent) {}

commandbuttonzrk::commandbuttonzrk(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    ui::nameControl(this, name, caption);
}

}  // namespace kalvera
