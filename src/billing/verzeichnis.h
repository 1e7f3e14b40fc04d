#pragma once
// The invoice file lists: the letters ("T-Rechnungen") or all documents of the invoice folder, and the
// opening of a listed document in the editor (`word_doc_bearbeiten`).

#include <QString>
#include <optional>
#include <vector>

#include "billing/rechnungsdateien.h"
#include "platform/result.h"

namespace kalvera {

namespace docs {
class Editor;
}
class editoraufsicht;

// Opens the document for editing: in the held editor when it still runs (the document is handed to that
// instance), else in a new editor, which is then held and watched (wordcheck on). A missing document or
// a missing editor is reported.
Status word_doc_bearbeiten(docs::Editor& editor, editoraufsicht& aufsicht, const QString& pfad);

class verzeichnis {
  public:
    enum class anzeige { briefe, alle };

    explicit verzeichnis(QString rechnungsordner) : ordner_(std::move(rechnungsordner)) {}

    // Opening from the letter popup: refreshed, letters shown; the count is that of all documents.
    void oeffnen();
    void t_rechnungen();     // "T-Rechnungen"
    void alle_rechnungen();  // "alle Rechnungen"
    // Reads the folder again and keeps the filter (the list's timer).
    void aktualisieren();

    const std::vector<rechnungsdatei>& zeilen() const { return zeilen_; }
    const QString& text1() const { return text1_; }  // the count
    const QString& text2() const { return text2_; }  // what the list shows
    int rechnungsanzahl() const { return rechnungsanzahl_; }

    // The full path of the document of a row; none without a row.
    std::optional<QString> pfad(int zeile) const;

  private:
    void filtern();

    QString ordner_;
    anzeige anzeige_ = anzeige::briefe;
    std::vector<rechnungsdatei> alle_;
    std::vector<rechnungsdatei> zeilen_;
    QString text1_, text2_;
    int rechnungsanzahl_ = 0;
};

}  // namespace kalvera
