#include "platform/ui/accessible.h"

#include <QWidget>

namespace kalvera::ui {

QString plainCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;  // "&&" stands for "&", "&x" marks the hot key x
        }
        out += caption[i];
    }
    return out;
}

void nameControl(QWidget* control, const QString& name, const QString& caption) {
    if (!control) return;
    control->setObjectName(name);
    const QString spoken = plainCaption(caption).trimmed();
    control->setAccessibleName(spoken.isEmpty() ? name : spoken);
}

void nameObject(QObject* object, const QString& name) {
    if (object) object->setObjectName(name);
}

}  // namespace kalvera::ui
