#pragma once
// The open forms of the program in the order they were opened, and which of them is active. A form
// leaves the registry when it closes or is destroyed. Toolbars and the main window are not forms, so
// clicking them keeps the active form.

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/ui/form.h"

namespace kalvera::ui {

class FormRegistry : public QObject {
    Q_OBJECT
  public:
    explicit FormRegistry(QObject* parent = nullptr) : QObject(parent) {}

    // The window every registered form belongs to (the main window): a form without an owner of its
    // own gets it when it is registered.
    void setOwnerWindow(QWidget* owner) { owner_ = owner; }
    QWidget* ownerWindow() const { return owner_; }

    // Registers an opened form; it becomes the active form. Adding a registered form changes nothing.
    void add(Form* form);
    // Registers the form and shows it; the caller goes on (modeless).
    void showModeless(Form* form);
    // Registers the form, shows it and waits until it has closed (see runModal).
    bool runModal(Form* form);

    QList<Form*> forms() const;  // opening order
    bool isEmpty() const { return forms().isEmpty(); }
    Form* active() const;
    void activate(Form* form);

    // The first open form whose dosname equals the given one (trailing blanks aside); null when none.
    Form* findByDosname(const QString& dosname) const;
    // The first open form of that name (letter case aside); null when none.
    Form* findByName(const QString& name) const;

  signals:
    void formAdded(kalvera::ui::Form* form);
    void formRemoved(kalvera::ui::Form* form);
    void activeChanged(kalvera::ui::Form* form);  // null when no form is left

  private:
    void remove(QObject* form);
    void raiseToTop(Form* form);

    QPointer<QWidget> owner_;
    QList<QPointer<Form>> forms_;       // opening order
    QList<QPointer<Form>> activation_;  // last activated last
};

}  // namespace kalvera::ui
