#include "platform/ui/modalrunner.h"

#include <QEventLoop>
#include <QPointer>

#include "platform/ui/form.h"

namespace kalvera::ui {

bool runModal(Form& form) {
    QPointer<Form> guard(&form);
    QEventLoop loop;
    QObject::connect(&form, &Form::closed, &loop, &QEventLoop::quit);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.show();
    form.raise();
    form.activateWindow();
    // The form may have closed itself while it was being shown.
    if (guard && guard->isOpen()) loop.exec();
    return !guard || !guard->isOpen();
}

}  // namespace kalvera::ui
