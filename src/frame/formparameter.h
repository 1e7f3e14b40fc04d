#pragma once
// Base class of every window of the program. Each form opens its tables in a workspace of its own,
// buffers records pessimistically and is modal: the code that opens it waits until it closes. Its close
// box refuses; such a form ends only when its own buttons or code release it.

#include <QString>
#include <QWidget>
#include <memory>

namespace kalvera {

namespace tables {
class Workspace;
}

struct globale;

class formparameter : public QWidget {
    Q_OBJECT
public:
    // `eigenerArbeitsbereich` false: the form works in the main workspace (the input dialog does).
    explicit formparameter(globale& g, QWidget* parent = nullptr, bool eigenerArbeitsbereich = true);
    ~formparameter() override;

    // Filter condition of the form (condition language of the table engine).
    QString filterbedingung;
    // Name under which DoForm refuses a second instance.
    QString dosname;
    // The form's own reference, stored by DoForm.
    formparameter* zeiger = nullptr;

    globale& kontext() const { return g_; }
    // The form's workspace: its own, or the main one.
    tables::Workspace& arbeitsbereich() const;

    // The caller waits until the form closes (DoForm runs a nested event loop for a modal form).
    bool modal() const { return modal_; }

    // Applies the fixed workspace settings to the form's workspace.
    virtual void setumgebung();
    // Settings, then Caps Lock off. Derived forms call it from their own start-up.
    virtual bool Init();
    // Asked before the form closes; false keeps it open.
    virtual bool QueryUnload();

    // Report hooks: the report file is "bericht/" + name without surrounding blanks.
    static QString berichtsdatei(const QString& bericht);
    virtual bool vordemdrucken(const QString& bericht);
    virtual void nachdemdrucken();
    bool drucken(const QString& bericht);
    bool ansicht(const QString& bericht);
    bool anpassen(const QString& bericht);

    // Closes the form by its own code, without asking QueryUnload; the object is deleted later.
    void freigeben();
    bool freigegeben() const { return freigegeben_; }

signals:
    // Emitted once when the form has been released (DoForm's nested loop ends on it).
    void geschlossen();

protected:
    void setModal(bool modal) { modal_ = modal; }
    // Whether the window's close box may close the window (formaktion allows it).
    void setSchliessfeld(bool erlaubt);
    // Runs when the form becomes the active window of the program / stops being it.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Runs when the form is released.
    virtual void Destroy() {}

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    globale& g_;
    std::unique_ptr<tables::Workspace> eigener_;
    bool modal_ = true;
    bool freigegeben_ = false;
};

}  // namespace kalvera
