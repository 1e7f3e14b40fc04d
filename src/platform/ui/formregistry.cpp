/*
 * Keeps two lists of guarded pointers, one in opening order and one in activation order, and
 * derives the active form from the second. Registration connects each form's closed, destroyed and
 * activated signals back to the registry, so removal and reordering follow from the forms
 * themselves. Either list may hold null entries for a time; lookups skip them and the next removal
 * sweeps them out.
 */
#include "platform/ui/formregistry.h"

#include "platform/ui/modalrunner.h"

namespace kalvera::ui {

namespace {
// Leading blanks stay: " a " becomes " a".
QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace()) --n;
    return s.left(n);
}
}  // namespace

void FormRegistry::add(Form* form) {
    if (!form) return;
    for (const auto& f : forms_) {
        if (f == form) return;
    }
    forms_ << QPointer<Form>(form);
    // The last test keeps a form that is itself the owner window from owning itself.
    if (owner_ && !form->owner() && form != owner_) form->setOwner(owner_);
    connect(form, &Form::closed, this, [this, form] { remove(form); });
    connect(form, &QObject::destroyed, this, &FormRegistry::remove);
    connect(form, &Form::activated, this, [this, form] { raiseToTop(form); });
    emit formAdded(form);
    raiseToTop(form);
}

void FormRegistry::showModeless(Form* form) {
    if (!form) return;
    add(form);
    form->show();
    form->raise();
    form->activateWindow();
}

bool FormRegistry::runModal(Form* form) {
    if (!form) return false;
    add(form);
    return kalvera::ui::runModal(*form);
}

QList<Form*> FormRegistry::forms() const {
    QList<Form*> out;
    for (const auto& f : forms_) {
        if (f) out << f.data();
    }
    return out;
}

Form* FormRegistry::active() const {
    for (auto it = activation_.crbegin(); it != activation_.crend(); ++it) {
        if (*it) return it->data();
    }
    return nullptr;
}

void FormRegistry::activate(Form* form) {
    for (const auto& f : forms_) {
        if (f == form) {
            raiseToTop(form);
            return;
        }
    }
}

// Moves the form to the end of activation_, where active() starts looking: with A, B in the list,
// raising A gives B, A and reports A. Raising the form already on top sends no signal.
void FormRegistry::raiseToTop(Form* form) {
    Form* before = active();
    activation_.removeAll(QPointer<Form>(form));
    activation_ << QPointer<Form>(form);
    if (before != form) emit activeChanged(form);
}

void FormRegistry::remove(QObject* object) {
    Form* before = active();
    bool found = false;
    // Runs backwards so that removeAt shifts only entries already visited.
    for (qsizetype i = forms_.size() - 1; i >= 0; --i) {
        if (forms_[i].isNull() || static_cast<QObject*>(forms_[i].data()) == object) {
            found = true;
            // Without this a form that is closed and added again would be connected twice.
            if (!forms_[i].isNull()) disconnect(forms_[i].data(), nullptr, this, nullptr);
            forms_.removeAt(i);
        }
    }
    for (qsizetype i = activation_.size() - 1; i >= 0; --i) {
        if (activation_[i].isNull() || static_cast<QObject*>(activation_[i].data()) == object) {
            activation_.removeAt(i);
        }
    }
    // The Form part of a destroyed object is gone; only its address is passed on.
    if (found) emit formRemoved(static_cast<Form*>(object));
    Form* after = active();
    if (after != before) emit activeChanged(after);
}

Form* FormRegistry::findByDosname(const QString& dosname) const {
    const QString wanted = trimmedRight(dosname);
    if (wanted.isEmpty()) return nullptr;
    for (const auto& f : forms_) {
        if (f && trimmedRight(f->dosname()) == wanted) return f.data();
    }
    return nullptr;
}

Form* FormRegistry::findByName(const QString& name) const {
    for (const auto& f : forms_) {
        if (f && f->name().compare(name, Qt::CaseInsensitive) == 0) return f.data();
    }
    return nullptr;
}

}  // namespace kalvera::ui
