#pragma once
// The supervision of the editor that the program started for an invoice: while the user edits, the main
// window is minimised; two timers of the window's event loop notice when the user is done (the editor has
// ended, or it no longer holds the document) and bring the main window back. Only the editor process that
// the program started is watched or ended, and it is ended only when it holds no document any more, so
// nothing unsaved is ever lost.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kalvera {

namespace docs {
class Editor;
}
namespace os {
class ProcessTable;
}
namespace ui {
class Clock;
class Dialogs;
class Timer;
}  // namespace ui

// The program's main window as the supervision needs it.
class hauptfensterzustand {
  public:
    virtual ~hauptfensterzustand() = default;
    virtual bool minimiert() const = 0;
    virtual void minimieren() = 0;
    virtual void normal() = 0;
};

class editoraufsicht {
  public:
    enum class zustand {
        keiner,       // no editor is held
        startet,      // the editor runs and has not taken the document yet
        bearbeitet,   // the editor holds the document
        geschlossen,  // the editor runs, but the user has closed the document
        beendet,      // the editor has ended
    };

    static constexpr int kWordcheckMs = 500;
    static constexpr int kScreenstatusMs = 2000;

    // screenstatus runs from here on; wordcheck is off until wordcheck_an().
    editoraufsicht(docs::Editor& editor, ui::Clock& uhr, ui::Dialogs& dialoge, hauptfensterzustand& fenster);
    ~editoraufsicht();

    // The editor `pid` (started by the program) now holds the document and is watched (`wordobjekt`).
    void halten(int pid, const QString& dokument);
    // Further documents handed to the held editor.
    void dokument_dazu(const QString& dokument);
    // Stops watching; the editor is left running for the user to close it.
    void loslassen();

    bool gehalten() const { return pid_ > 0; }
    int wordcpid() const { return pid_; }
    const QStringList& dokumente() const { return dokumente_; }
    zustand pruefen();

    void wordcheck_an();
    void wordcheck_aus();
    ui::Timer& wordcheck() { return *wordcheck_; }
    ui::Timer& screenstatus() { return *screenstatus_; }

  private:
    void wordcheck_tick();
    void screenstatus_tick();
    void nachbearbeitung_beenden(zustand z);

    docs::Editor& editor_;
    ui::Dialogs& dialoge_;
    hauptfensterzustand& fenster_;
    std::unique_ptr<ui::Timer> wordcheck_;
    std::unique_ptr<ui::Timer> screenstatus_;
    int pid_ = 0;
    QStringList dokumente_;
    bool gesehen_ = false;  // the editor was seen holding a document
};

// A row of the process list: image name and process id, in process-id order.
struct taskzeile {
    QString pname;
    QString cpid;
};
std::vector<taskzeile> tasks(const os::ProcessTable& tabelle);
// The process id of the last listed process whose name contains the text (letter case counts), or an empty
// text. It is shown to the user; the program never ends a process found this way.
QString lastcpid(const os::ProcessTable& tabelle, const QString& text);

}  // namespace kalvera
