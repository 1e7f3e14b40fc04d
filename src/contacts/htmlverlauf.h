#pragma once
// The rules of the HTML side panel that need no window: how a typed text becomes an address, the address
// history (newest first, each address once at most after an insertion), the back step and the caption.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kalvera {

namespace tables {
class Cursor;
}

// The address of a descriptor of table pv_url for the display language ("deu": url_deu, "eng": url_eng;
// any other language: none).
using deskriptorsuche = std::function<std::optional<QString>(const QString& deskriptor)>;
std::optional<QString> deskriptorurl(tables::Cursor& pv_url, const QString& deskriptor,
                                     const QString& sprache);

// `insertlink`'s address of a text: "www." keeps its host and is reached over https; a text that is no web
// address is looked up as a descriptor and stays as it is when none is found (a local path passes).
QString linkadresse(const QString& text, const deskriptorsuche& suche);
// `insertlocallink`'s: always the descriptor's address; none found: the text with umlauts and "ß" spelled
// out.
QString lokaleadresse(const QString& text, const deskriptorsuche& suche);

// Puts the address in front and removes one older copy of it.
void verlaufeinfuegen(QStringList& verlauf, const QString& adresse);
// The back step: with more than one entry the first goes and the new first is answered; else none.
std::optional<QString> verlaufzurueck(QStringList& verlauf);

// The panel's caption for an address: "(" + mark + ")->:" + the address when shorter than 200 characters,
// else "..." + its last 64.
QString panelueberschrift(const QString& kennzeichen, const QString& adresse);

}  // namespace kalvera
