/*
 * Keeps two vectors of invoice files, the whole folder and the part being shown, and opens a
 * document in the editor. Reading the folder fills the first and filtering derives the second from
 * it, so a filter switch needs no new read. Row indexes count in the shown vector. The opening
 * function stands apart from the list and works with a path alone.
 */
#include "billing/verzeichnis.h"

#include <QDir>
#include <QFileInfo>

#include "billing/editoraufsicht.h"
#include "platform/docs/office.h"

namespace kalvera {

Status word_doc_bearbeiten(docs::Editor& editor, editoraufsicht& aufsicht, const QString& pfad) {
    if (!QFileInfo::exists(pfad))
        return Status::fail(err::FileNotFound, (QStringLiteral("Das Dokument fehlt: ") + pfad).toStdString());
    if (!editor.available())
        return Status::fail(
            err::FileNotFound,
            "LibreOffice Writer ist nicht installiert: das Dokument kann nicht bearbeitet werden");
    // Asked before the start below, so that the answer concerns the earlier instance and not the
    // one just launched; a held process that has ended counts as not held.
    const bool gehalten = aufsicht.gehalten() && editor.isRunning(aufsicht.wordcpid());
    // With the program's own profile a second start hands the document to the running instance.
    auto pid = editor.open(pfad.toStdString());
    if (!pid) return pid.status();
    if (gehalten) {
        aufsicht.dokument_dazu(pfad);
    } else {
        aufsicht.halten(pid.value(), pfad);
        aufsicht.wordcheck_an();
    }
    return Status::ok();
}

void verzeichnis::filtern() {
    zeilen_ = anzeige_ == anzeige::briefe ? gefiltert(alle_, QStringLiteral("T_")) : alle_;
}

void verzeichnis::aktualisieren() {
    alle_ = updaterechfiles(ordner_);
    rechnungsanzahl_ = static_cast<int>(alle_.size());
    filtern();
}

void verzeichnis::oeffnen() {
    anzeige_ = anzeige::briefe;
    aktualisieren();
    // With 12 documents and 5 letters this shows (12) over five rows; t_rechnungen would show (5).
    text1_ = QStringLiteral("(%1)").arg(rechnungsanzahl_);
    text2_ = QStringLiteral("alle .odt-Dateien im Ordner Rechnungen");
}

void verzeichnis::t_rechnungen() {
    anzeige_ = anzeige::briefe;
    filtern();
    text2_ = QStringLiteral("T-Rechnungen im Ordner \\rechnungen");
    text1_ = QStringLiteral("(%1)").arg(zeilen_.size());
}

void verzeichnis::alle_rechnungen() {
    anzeige_ = anzeige::alle;
    filtern();
    text2_ = QStringLiteral("alle Rechnungen im Ordner \\rechnungen");
    text1_ = QStringLiteral("(%1)").arg(zeilen_.size());
}

std::optional<QString> verzeichnis::pfad(int zeile) const {
    // With three rows 0 to 2 are accepted; negatives are turned away before the cast to an
    // unsigned index.
    if (zeile < 0 || zeile >= static_cast<int>(zeilen_.size())) return std::nullopt;
    return QDir(ordner_).filePath(zeilen_[static_cast<std::size_t>(zeile)].datei);
}

}  // namespace kalvera
