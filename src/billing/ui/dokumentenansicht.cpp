/*
 * Shows the plain text of one ODT document and hands its path to a callback when the button is
 * pressed. The click handler uses the path that zeigen() stored last, so text and button always
 * refer to the same document.
 */
#include "billing/ui/dokumentenansicht.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/docs/odtdocument.h"
#include "platform/ui/accessible.h"

namespace kalvera {

dokumentenansicht::dokumentenansicht(QWidget* parent) : QWidget(parent) {
    ui::nameControl(this, QStringLiteral("dokumentenansicht"));
    text_ = ui::named(new QPlainTextEdit(this), QStringLiteral("Olebc1"));
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    oleeditieren_ = ui::named(new QPushButton(QStringLiteral("Bearbeiten"), this),
                              QStringLiteral("oleeditieren"), QStringLiteral("Bearbeiten"));
    oleeditieren_->setToolTip(QStringLiteral("Bearbeiten des angezeigten Dokuments"));
    oleeditieren_->setEnabled(false);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(text_);
    l->addWidget(oleeditieren_);
    connect(oleeditieren_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so the click does nothing until setBearbeiten()
        // has supplied one.
        if (bearbeiten_ && !pfad_.isEmpty()) bearbeiten_(pfad_);
    });
}

void dokumentenansicht::zeigen(const QString& pfad) {
    pfad_ = pfad;
    oleeditieren_->setEnabled(!pfad.isEmpty());
    if (pfad.isEmpty()) {
        text_->clear();
        return;
    }
    // A failed open only changes the text; path and button stay set, so the document can still be
    // handed to the callback.
    auto d = docs::OdtDocument::open(pfad.toStdString());
    text_->setPlainText(d ? QString::fromStdString(d.value().plainText())
                          : QString::fromStdString(d.status().message));
}

}  // namespace kalvera
