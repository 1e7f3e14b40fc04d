#pragma once
// Opening a form only once, and which windows are open.

#include <QHash>
#include <QString>
#include <QVariantList>
#include <functional>

namespace kalvera {

struct globale;
namespace ui {
class Form;
}

// The forms the program can open, by name. A maker builds the form and runs its Init with the parameters;
// it answers null when the Init refuses. A form opens modally when its window modality says so: the opener
// waits until it has closed.
class formverzeichnis {
  public:
    using macher = std::function<ui::Form*(globale&, const QVariantList& parameter)>;
    void eintragen(const QString& name, macher m) { macher_.insert(name.toLower(), std::move(m)); }
    const macher* suchen(const QString& name) const {
        auto it = macher_.constFind(name.toLower());
        return it == macher_.constEnd() ? nullptr : &it.value();
    }

  private:
    QHash<QString, macher> macher_;
};

// Opens the form with up to five parameters, unless an open form carries its name as dosname; then it says
// so and answers null. A modeless form is answered (its property "zeiger" is the form itself); after a modal
// form the answer is null, the form having closed.
ui::Form* DoForm(globale& g, const formverzeichnis& v, const QString& name,
                 const QVariantList& parameter = {});
// The same with up to ten parameters.
ui::Form* DoFormp10(globale& g, const formverzeichnis& v, const QString& name,
                    const QVariantList& parameter = {});
// Opens the form only while no other window is open, and waits until it has closed; then restarts the
// program when the user object asks for it.
ui::Form* DoFormModal(globale& g, const formverzeichnis& v, const QString& name);
// The same with one parameter and without the restart.
ui::Form* DoFormModal2(globale& g, const formverzeichnis& v, const QString& name, const QVariant& parameter);

// True when a window other than the navigation toolbar and the advertising form is open; toolbars count.
bool FensterOffen(const globale& g);
// Position (from 1) of the open form that carries the dosname; 0 when none.
int FormIndex(const globale& g, const QString& dosname);
// True when a form is the active window.
bool FormIsObject(const globale& g);

}  // namespace kalvera
