#pragma once
// Base command button of the program's forms and toolbars: a plain button, caption "Command1".

#include <QPushButton>

namespace kalvera {

class commandbuttonzrk : public QPushButton {
  public:
    explicit commandbuttonzrk(QWidget* parent = nullptr);
    // name: the control name (objectName); caption: the button text, the control name read aloud
    // when it is empty.
    commandbuttonzrk(const QString& name, const QString& caption, QWidget* parent = nullptr);
};

}  // namespace kalvera
