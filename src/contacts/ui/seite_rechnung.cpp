/*
 * Offers a text for copying into a word processor: a monospaced view and a button that puts the
 * whole content on the clipboard, formatted and plain, and then emits markiert. The view starts
 * empty, and nothing in this class fills it.
 */
#include "contacts/ui/seite_rechnung.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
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
    zeitbedarf_ = ui::named(new QLabel(QStringLiteral("zeitbedarf"), this), QStringLiteral("zeitbedarf"));
    l->addWidget(zeitbedarf_);
    rtfprot_ = ui::named(new QTextEdit(this), QStringLiteral("rtfprot"));
    rtfprot_->setFocusPolicy(Qt::ClickFocus);  // left out of the tab order
    // Long lines scroll instead of wrapping, which keeps columns aligned.
    rtfprot_->setLineWrapMode(QTextEdit::NoWrap);
    QFont mono(QStringLiteral("monospace"));
    // Steers the choice to a fixed-width font when no family has the name given.
    mono.setStyleHint(QFont::TypeWriter);
    rtfprot_->document()->setDefaultFont(mono);
    l->addWidget(rtfprot_, 1);
    auto* markieren = ui::named(new QPushButton(QStringLiteral("alles markieren  "), this),
                                QStringLiteral("Command1"), QStringLiteral("alles markieren  "));
    markieren->setToolTip(QStringLiteral("markiert den gesamten obigen Text"));
    l->addWidget(markieren, 0, Qt::AlignLeft);
    connect(markieren, &QPushButton::clicked, this, &seite_rechnung::allesmarkieren);
}

void seite_rechnung::allesmarkieren() {
    rtfprot_->selectAll();
    // Works although the view accepts focus only by click, since that policy does not bind calls
    // from code.
    rtfprot_->setFocus();
    // The word processor takes the formatted text; plain-text targets the monospaced lines.
    auto* daten = new QMimeData;
    daten->setHtml(rtfprot_->document()->toHtml());
    daten->setText(rtfprot_->document()->toPlainText());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(daten);
    emit markiert();
}

}  // namespace kalvera
