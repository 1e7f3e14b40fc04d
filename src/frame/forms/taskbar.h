#pragma once
// The task bar: the machine's processes in a small tool window, refreshed on a timer, from which the user
// can end a process and the processes it started, after confirming it.

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QTableView;
class QTimer;

namespace kalvera {

struct globale;
class commandbuttonzrk;
class spinnerzrk;
class tabellenmodell;
namespace os {
class Processes;
class ProcessTable;
}  // namespace os
namespace tables {
class Workspace;
}

class taskbar : public QWidget {
    Q_OBJECT
  public:
    taskbar(globale& g, os::Processes& prozesse, const os::ProcessTable& tabelle, QWidget* parent = nullptr);
    ~taskbar() override;

    QTableView* Grid1;
    commandbuttonzrk* Command1;  // refresh
    commandbuttonzrk* Command2;  // hide and stop
    spinnerzrk* Spinner1;        // seconds between refreshes
    QTimer* Timer1;
    QLineEdit* Text1;            // the chosen process id
    commandbuttonzrk* Command3;  // kill

    // Rebuilds the table `tasks` and shows it.
    void aktualisieren();
    // Ends the process tree of Text1 after the user's Yes; answers whether it ended.
    bool beenden();

  protected:
    void moveEvent(QMoveEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void meldung(const QString& text);

    globale& g_;
    os::Processes& prozesse_;
    const os::ProcessTable& tabelle_;
    std::unique_ptr<tables::Workspace> ws_;
    tabellenmodell* modell_ = nullptr;
};

// Shows the task bar of the window `fenster`, creating it the first time, and starts its timer.
taskbar* taskshow(globale& g, os::Processes& prozesse, const os::ProcessTable& tabelle, QWidget* fenster);

}  // namespace kalvera
