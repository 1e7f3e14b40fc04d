/*
 * Derives the state of one held editor from its process id, the documents handed to it and a flag
 * that one of them was once seen open. Both timers ask pruefen for that state and do nothing while
 * the editor starts or holds a document; otherwise they see to the main window and let
 * nachbearbeitung_beenden end or release the editor. They work on the same fields, so whichever
 * fires first does the releasing and the other then finds no editor held.
 */
#include "billing/editoraufsicht.h"

#include "platform/docs/office.h"
#include "platform/os/processtable.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

editoraufsicht::editoraufsicht(docs::Editor& editor, ui::Clock& uhr, ui::Dialogs& dialoge,
                               hauptfensterzustand& fenster)
    : editor_(editor),
      dialoge_(dialoge),
      fenster_(fenster),
      wordcheck_(uhr.makeTimer()),
      screenstatus_(uhr.makeTimer()) {
    wordcheck_->setInterval(kWordcheckMs);
    wordcheck_->setHandler([this] { wordcheck_tick(); });
    screenstatus_->setInterval(kScreenstatusMs);
    screenstatus_->setHandler([this] { screenstatus_tick(); });
    screenstatus_->start();
}

// Defined here because the unique_ptr members need the complete timer type, which the header only
// forward-declares.
editoraufsicht::~editoraufsicht() = default;

void editoraufsicht::halten(int pid, const QString& dokument) {
    pid_ = pid;
    dokumente_ = QStringList{dokument};
    // The flag starts anew with each editor: one left over from the last would make a slow start
    // look like a closed document.
    gesehen_ = false;
}

void editoraufsicht::dokument_dazu(const QString& dokument) {
    if (!dokumente_.contains(dokument)) dokumente_.append(dokument);
}

void editoraufsicht::loslassen() {
    pid_ = 0;
    dokumente_.clear();
    gesehen_ = false;
    wordcheck_aus();
}

editoraufsicht::zustand editoraufsicht::pruefen() {
    if (pid_ <= 0) return zustand::keiner;
    if (!editor_.isRunning(pid_)) return zustand::beendet;
    for (const QString& d : dokumente_) {
        if (editor_.holds(d.toStdString())) {
            gesehen_ = true;
            return zustand::bearbeitet;
        }
    }
    // Holding nothing can mean two things: before the first sighting the editor is still loading,
    // after it the user has closed the document. Without gesehen_ an editor could be ended while
    // it starts.
    return gesehen_ ? zustand::geschlossen : zustand::startet;
}

void editoraufsicht::wordcheck_an() { wordcheck_->start(); }
void editoraufsicht::wordcheck_aus() { wordcheck_->stop(); }

// The user is done: an editor left without document is ended (it holds nothing that could be lost), an
// ended one is no longer held.
void editoraufsicht::nachbearbeitung_beenden(zustand z) {
    if (z == zustand::geschlossen) {
        // A failure to end it is of no consequence: it holds no document.
        proceedDespite(editor_.quit(pid_), "the editor may have ended on its own");
    }
    if (z == zustand::geschlossen || z == zustand::beendet) {
        pid_ = 0;
        dokumente_.clear();
        gesehen_ = false;
    }
}

void editoraufsicht::wordcheck_tick() {
    const zustand z = pruefen();
    if (z == zustand::startet || z == zustand::bearbeitet) return;
    wordcheck_->stop();
    fenster_.normal();
    nachbearbeitung_beenden(z);
}

void editoraufsicht::screenstatus_tick() {
    const zustand z = pruefen();
    if (z == zustand::startet || z == zustand::bearbeitet) return;
    nachbearbeitung_beenden(z);
    // A window that wordcheck has already restored gets no message.
    if (fenster_.minimiert()) {
        ui::Message m;
        m.text = QStringLiteral(" Kalvera wird reaktiviert!");
        m.title = QStringLiteral("Word wurde beendet!");
        m.timeoutMs = 2;
        dialoge_.messageBox(m);
        fenster_.normal();
    }
}

std::vector<taskzeile> tasks(const os::ProcessTable& tabelle) {
    std::vector<taskzeile> zeilen;
    auto liste = tabelle.list();
    if (!liste) return zeilen;
    for (const auto& p : liste.value())
        zeilen.push_back({QString::fromStdString(p.name), QString::number(p.pid)});
    return zeilen;
}

QString lastcpid(const os::ProcessTable& tabelle, const QString& text) {
    QString letzte;
    // Each match overwrites the one before, so the last stays; a process list that cannot be read
    // gives no rows and thus an empty text.
    for (const auto& z : tasks(tabelle))
        if (z.pname.contains(text, Qt::CaseSensitive)) letzte = z.cpid;
    return letzte;
}

}  // namespace kalvera
