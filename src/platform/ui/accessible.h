#pragma once
// Every control is found by assistive technology and GUI checks under the name the program gives it:
// objectName is the control name, the accessible name its caption (without the '&' of a hot key), or
// the control name when it has no caption.

#include <QString>

class QObject;
class QWidget;

namespace kalvera::ui {

void nameControl(QWidget* control, const QString& name, const QString& caption = {});
// Menus items and other non-widget objects: objectName only.
void nameObject(QObject* object, const QString& name);

// The caption as read aloud: "&Datenservice" -> "Datenservice", "&&" -> "&".
QString plainCaption(const QString& caption);

template <class W>
W* named(W* control, const QString& name, const QString& caption = {}) {
    nameControl(control, name, caption);
    return control;
}

}  // namespace kalvera::ui
