#pragma once
// Every control is found by assistive technology and GUI checks under the name the program gives it:
// objectName is the control name; what assistive technology reads is its caption (without the '&' of a
// hot key), or, for a field or grid without a caption, the control name.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace kalvera::ui {

// A control that shows a caption of its own (button, label, group box) is read by its caption as it
// stands at the moment, also when the caption is set or changed after naming. Any other control is
// read by `caption` when one is given, else by `name`.
void nameControl(QWidget* control, const QString& name, const QString& caption = {});
// A button that shows a picture and no caption: read by its description, which is also its tooltip unless
// it has a tooltip of its own.
void namePictureButton(QWidget* button, const QString& name, const QString& description,
                       const QString& tooltip = {});
// Menus items and other non-widget objects: objectName only.
void nameObject(QObject* object, const QString& name);

// The caption as read aloud: "&Datenservice" -> "Datenservice", "&&" -> "&".
QString plainCaption(const QString& caption);

// The name assistive technology reads for the control.
QString spokenName(const QWidget* control);

// The controls of the window (and the window itself) that assistive technology cannot tell apart: one
// line each for a control with a caption that is read as empty or as its internal control name, a field
// or grid that is read as nothing, and a button without caption (a picture button) that lacks a tooltip
// or is read as nothing or as its control name. Qt's own
// parts inside composite controls (a spin box's editor, the calendar's month buttons) are not looked at.
QStringList misnamedControls(const QWidget* window);

template <class W>
W* named(W* control, const QString& name, const QString& caption = {}) {
    nameControl(control, name, caption);
    return control;
}

}  // namespace kalvera::ui
