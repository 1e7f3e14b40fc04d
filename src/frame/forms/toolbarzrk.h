#pragma once
// The navigation toolbar: docked at the top of the main window for the whole run, it drives the active
// data-entry form (record buttons, index order and direction, search by index value, search and filter
// by a condition, data sheet, take-over) and carries the frame's general buttons (reports, desktop
// hardcopy, calendar, pocket calculator, close, re-dock of the side panels). Every button acts on the
// form that is active at the moment of the click; the toolbar itself never becomes the active form.

#include <QString>
#include <QToolBar>
#include <functional>
#include <memory>

#include "frame/context/navigationsleiste.h"

class QComboBox;

namespace kalvera {

namespace ui {
class Form;
class Timer;
}  // namespace ui

class commandbuttonzrk;
class comboboxzrk;
class formparameter;
class formzrk;
class textboxzrk;

class toolbarzrk : public QToolBar, public navigationsleiste {
    Q_OBJECT
  public:
    explicit toolbarzrk(globale& g);
    ~toolbarzrk() override;

    // The toolbar of the running program, when it is this class.
    static toolbarzrk* von(const globale& g);

    // navigationsleiste
    void zeigen() override;
    void deaktivieren() override;
    void beendenKlick() override;
    QStringList urlliste() const override;
    void urllistesetzen(const QStringList& liste) override;
    void htmldockzeigen(bool an) override;
    bool htmldocksichtbar() const override;

    // Enables the form-bound controls from the active form's flags.
    void aktualisieren();

    // The completed index value of the last search.
    QString indexw;
    // Folder of the desktop hardcopy "pv_hardcopy.jpg": the user's own folder, never the shared program
    // folder.
    QString hardcopyordner;

    // Commands that other parts of the program supply; an empty one does nothing.
    std::function<void()> berichteBefehl;  // berichte
    std::function<void()> termineBefehl;   // the calendar window on today's date
    std::function<void()> rechnerBefehl;   // the pocket calculator

    // Controls, by their names.
    commandbuttonzrk *erster, *voriger, *nächster, *letzter, *neu, *löschen, *speichern, *rückgängig,
        *berichte;
    comboboxzrk* Index;
    commandbuttonzrk* Indexfolge;
    textboxzrk* Indexwert;
    commandbuttonzrk *Suchen, *Weitersuchen, *Filtersetzen, *Filterlöschen, *Datenblatt, *Uebernehmen;
    QWidget *desk_to_jpg, *Command1, *Command2;
    commandbuttonzrk* beenden;
    QComboBox* urlbox;
    QWidget *mplaydock, *htmldock;
    std::unique_ptr<ui::Timer> Timer2;

    // Click of the take-over button and of the desktop hardcopy; the hardcopy answers the file written or
    // an empty text when the capture failed.
    void uebernehmenKlick();
    QString hardcopyKlick();
    void htmldockKlick();
    // A change of the index value box's text.
    void indexwertGeaendert(const QString& text);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    formzrk* aktivesformular() const;
    ui::Form* aktivesfenster() const;
    QList<QWidget*> formgebunden() const;

    globale& g_;
};

// The completion of a typed index value for the customer and account number tags: "KD_NR" gets the
// prefix "D0" (or "D" before a leading "0"), "KONTO" the same unless it begins with "D" or "S".
QString indexwertergaenzen(const QString& tag, const QString& text);

}  // namespace kalvera
