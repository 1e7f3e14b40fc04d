/*
 * Sets the names under which widgets are found and read aloud, and checks a window for controls
 * that are read poorly. ownCaption decides the path: where it yields a value, nameControl leaves
 * the accessible name empty so that the current caption is read, and otherwise it fixes a name.
 * spokenName asks Qt what is read, and misnamedControls compares that with the caption and the
 * object name, so the check does not depend on how a control was named.
 */
#include "platform/ui/accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace kalvera::ui {

namespace {

// The caption the control shows itself; null when it is not a control that shows one.
std::optional<QString> ownCaption(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return plainCaption(b->text());
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) return plainCaption(g->title());
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        // The document strips the markup, so the caption is the visible text without tags.
        if (Qt::mightBeRichText(l->text())) {
            QTextDocument d;
            d.setHtml(l->text());
            return d.toPlainText();
        }
        return plainCaption(l->text());
    }
    return std::nullopt;
}

bool isField(const QWidget* w) {
    // QHeaderView derives from QAbstractItemView and would otherwise pass as a field below.
    if (qobject_cast<const QHeaderView*>(w)) return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QCalendarWidget*>(w);
}

// Qt's own parts of a composite control, and Qt's internal widgets, which Qt names itself.
bool isQtPart(const QWidget* w, const QWidget* window) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
    // The climb stops at the window, so only ancestors inside it make w a part, as a spin box does
    // for its line edit.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (p->objectName().startsWith(QLatin1String("qt_")) || isField(p)) return true;
    }
    return false;
}

QString describe(const QWidget* w) {
    return QStringLiteral("%1 (%2)").arg(
        w->objectName().isEmpty() ? QStringLiteral("<ohne Namen>") : w->objectName(),
        QString::fromLatin1(w->metaObject()->className()));
}

}  // namespace

QString plainCaption(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An '&' at the very end has nothing to mark and is kept: "A && &B&" gives "A & B&".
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
    // Tests whether there is a value, not its text: a button whose caption is still empty takes
    // this branch too, and the caption argument is then unused.
    if (ownCaption(control)) {
        // Read by its own caption, whenever that is set: a name fixed now would go stale.
        control->setAccessibleName(QString());
        return;
    }
    const QString spoken = plainCaption(caption).trimmed();
    control->setAccessibleName(spoken.isEmpty() ? name : spoken);
}

void namePictureButton(QWidget* button, const QString& name, const QString& description,
                       const QString& tooltip) {
    if (!button) return;
    button->setObjectName(name);
    button->setAccessibleName(description);
    button->setToolTip(tooltip.trimmed().isEmpty() ? description : tooltip);
}

void nameObject(QObject* object, const QString& name) {
    if (object) object->setObjectName(name);
}

QString spokenName(const QWidget* control) {
    if (!control) return {};
    // The accessibility interface comes first because it holds Qt's own answer; the lines below
    // stand in when there is none. Qt takes a non-const object, hence the cast.
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control)))
        return i->text(QAccessible::Name).trimmed();
    if (!control->accessibleName().isEmpty()) return control->accessibleName();
    if (control->isWindow()) return control->windowTitle();
    return ownCaption(control).value_or(QString()).trimmed();
}

QStringList misnamedControls(const QWidget* window) {
    QStringList faults;
    if (!window) return faults;
    QList<const QWidget*> all{window};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Child windows (popups) are checked as windows of their own.
        if (w->window() == window) all << w;
    }
    for (const QWidget* w : all) {
        // The window is exempt because a climb from it would start at its parent and miss the
        // stop.
        if (w != window && isQtPart(w, window)) continue;
        const QString spoken = spokenName(w);
        const std::optional<QString> own = w == window ? std::optional(w->windowTitle()) : ownCaption(w);
        const QString caption = own.value_or(QString()).trimmed();
        if (!caption.isEmpty()) {
            // Being read by the object name is accepted when the caption is the same: a button
            // named and labelled "OK" passes, one labelled "OK" but read by its name "b1" is
            // reported.
            if (spoken.isEmpty() || (spoken == w->objectName() && spoken != caption))
                faults
                    << QStringLiteral("%1: read as \"%2\", caption \"%3\"").arg(describe(w), spoken, caption);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // A picture button tells what it does by its tooltip and its name.
            if (spoken.isEmpty() || spoken == w->objectName() || b->toolTip().trimmed().isEmpty())
                faults << QStringLiteral("%1: button without caption, read as \"%2\", tooltip \"%3\"")
                              .arg(describe(w), spoken, b->toolTip());
        } else if ((isField(w) || w == window) && spoken.isEmpty()) {
            // A field read by its control name is not reported, unlike a button, since nameControl
            // falls back to that name.
            faults << QStringLiteral("%1: read as nothing").arg(describe(w));
        }
    }
    return faults;
}

}  // namespace kalvera::ui
