#pragma once
// Base of the program's form windows. A form is a top-level window over the main window. By default it
// refuses its own close box: it closes only when its code releases it (its buttons), so the frame can
// tell the user to use them. A closable form (setClosable) lets the close box ask queryUnload().
//
// A form with an owner (the main window) is that window's transient: the window manager keeps it in
// front of the owner and minimises it with it, and it opens over the owner's working area, leaving the
// owner's caption, menu and toolbar visible. The owner is no Qt parent, and an owned form has no Qt
// modality (a modal form's caller waits in runModal), so nothing blocks the owner's toolbar while a
// form waits. The form's own popups (windows whose parent is the form)
// close when the form closes.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/placement.h"

namespace kalvera::ui {

class Form : public QWidget {
    Q_OBJECT
  public:
    // name: the form's name (its objectName), e.g. "pv_run".
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    QString name() const { return objectName(); }
    // The name under which a second opening of the form is refused; empty never blocks.
    const QString& dosname() const { return dosname_; }
    void setDosname(const QString& dosname) { dosname_ = dosname; }

    void setCaption(const QString& caption);
    QString caption() const { return windowTitle(); }

    void setClosable(bool closable) { closable_ = closable; }
    bool closable() const { return closable_; }

    // Whether the form may close now; a derived form asks its own questions here (unsaved data ...).
    // The default answers closable().
    virtual bool queryUnload() { return closable_; }

    // The close box and the program's quit: closes when queryUnload() agrees, otherwise emits
    // closeRefused() and returns false.
    bool requestClose();
    // The form's own code closes it, nothing is asked.
    void release();

    // Open from show() until it has closed.
    bool isOpen() const { return open_; }

    // The window the form stays in front of; taken on at the next show.
    void setOwner(QWidget* owner) { owner_ = owner; }
    QWidget* owner() const { return owner_; }

    // Where the form opens over its owner's working area.
    void setPlacement(Placement placement) { placement_ = placement; }

    void setVisible(bool visible) override;

  signals:
    void activated();
    void closeRefused();
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void takeOwner();
    void placeOverOwner();
    void closePopups();

    QString dosname_;
    QPointer<QWidget> owner_;
    bool placed_ = false;
    Placement placement_ = Placement::Centred;
    bool closable_ = false;
    bool released_ = false;
    bool asked_ = false;  // requestClose already asked queryUnload
    bool open_ = false;
};

}  // namespace kalvera::ui
