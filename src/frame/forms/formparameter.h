#pragma once
// Base class of every window of the program. Each form opens its tables in a workspace of its own,
// buffers records pessimistically and is modal: the code that opens it waits until it closes (DoForm
// runs a nested event loop). Its close box refuses; such a form ends only when its own buttons or code
// release it.

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/ui/form.h"

namespace kalvera {

namespace tables {
class Workspace;
}

struct globale;

class formparameter : public ui::Form {
    Q_OBJECT
  public:
    // name: the form's name (objectName). `eigenerArbeitsbereich` false: the form works in the main
    // workspace (the input dialog does).
    formparameter(globale& g, const QString& name, QWidget* parent = nullptr,
                  bool eigenerArbeitsbereich = true);
    ~formparameter() override;

    // Filter condition of the form (condition language of the table engine).
    QString filterbedingung;
    // The form's own reference, stored by DoForm in the property "zeiger"; null before.
    formparameter* zeiger() const {
        return qobject_cast<formparameter*>(property("zeiger").value<QObject*>());
    }
    // The name under which DoForm refuses a second instance: ui::Form::dosname() / setDosname().

    globale& kontext() const { return g_; }
    // The form's workspace: its own, or the main one. Null only when no database is open.
    tables::Workspace* arbeitsbereich() const;

    // The caller waits until the form closes.
    bool modal() const { return modal_; }

    // Applies the fixed workspace settings to the form's workspace.
    virtual void setumgebung();
    // Settings, then Caps Lock off. Derived forms call it from their own start-up.
    virtual bool Init();
    // Asked before the form closes (close box, the toolbar's close button, the program's quit); false
    // keeps it open.
    virtual bool QueryUnload();

    // Report hooks. The report file is "bericht/" + the name without surrounding blanks; the program has
    // no report engine, so printing, preview and designer do no more than their checks and
    // nachdemdrucken(). Each answers whether it went ahead.
    static QString berichtsdatei(const QString& bericht);
    virtual bool vordemdrucken(const QString& bericht);
    virtual void nachdemdrucken() {}
    bool drucken(const QString& bericht);
    bool ansicht(const QString& bericht);
    bool anpassen(const QString& bericht);

    // Closes the form by its own code, without asking QueryUnload; the object is deleted afterwards.
    void freigeben();

    // Whether the form is the program's active form at the moment.
    bool istaktiv() const { return aktiv_; }

    bool queryUnload() override { return QueryUnload(); }

  protected:
    // Modal: DoForm's caller waits in the program's own nested loop (the flag tells DoForm so), while the
    // main window, its navigation toolbar and the other windows keep taking input; once the form belongs
    // to the main window it carries no Qt modality that could block them.
    void setModal(bool modal) {
        modal_ = modal;
        setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
    }
    // Whether the window shows a close box that may close the window (formaktion allows it).
    void setSchliessfeld(bool erlaubt);
    // Runs when the form becomes the program's active form / another form becomes it / the form closes.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Runs once when the form is closed, before it leaves the open forms.
    virtual void Destroy() {}

    void showEvent(QShowEvent* e) override;

  private:
    void aktivgeaendert(ui::Form* aktiv);
    void arbeitsbereichanlegen();

    globale& g_;
    std::shared_ptr<tables::Workspace> eigener_;
    bool modal_ = true;
    bool aktiv_ = false;
    bool zerstoert_ = false;
    bool zentriert_ = false;
};

}  // namespace kalvera
