#include "contacts/ui/seite_rechnung.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/ui/accessible.h"

namespace kalvera {

seite_rechnung::seite_rechnung(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Page4"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(
        new QLabel(QStringLiteral("Alles markieren und mit Strg+C in die Zwischenablage kopieren !"), this));
    l->addWidget(new QLabel(
        QStringLiteral("Danach in Word mit Strg+V in die  Sammelrechnung  als Anlage einfügen."), this));
    zeitbedarf_ = ui::named(new QLabel(this), QStringLiteral("zeitbedarf"));
    l->addWidget(zeitbedarf_);
    rtfprot_ = ui::named(new QTextEdit(this), QStringLiteral("rtfprot"));
    rtfprot_->setFontFamily(QStringLiteral("monospace"));
    l->addWidget(rtfprot_, 1);
}

}  // namespace kalvera
