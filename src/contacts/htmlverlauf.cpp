/*
 * Turns typed text into an address and keeps the panel's address history as a plain list whose
 * first entry is the current one. The descriptor lookup reaches linkadresse and lokaleadresse as a
 * function, so neither touches a table; deskriptorurl does the table search itself. The history
 * functions change the caller's list in place.
 */
#include "contacts/htmlverlauf.h"

#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"

namespace kalvera {

namespace {
bool webadresse(const QString& t) {
    return t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString ausgeschrieben(QString t) {
    const std::pair<const char*, const char*> ersatz[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"},
                                                          {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"}};
    for (const auto& [von, nach] : ersatz) t.replace(QString::fromUtf8(von), QString::fromUtf8(nach));
    return t;
}
}  // namespace

std::optional<QString> deskriptorurl(tables::Cursor& pv_url, const QString& deskriptor,
                                     const QString& sprache) {
    const char* spalte = sprache == QLatin1String("deu")   ? "url_deu"
                         : sprache == QLatin1String("eng") ? "url_eng"
                                                           : nullptr;
    if (!spalte) return std::nullopt;
    // The search moves the record pointer of a cursor that belongs to the caller, so the position
    // is noted here and restored before returning.
    const auto vorher = pv_url.recno();
    auto gefunden = pv_url.locate("ALLTRIM(desk_deu) == ?1", {wert(deskriptor.trimmed())});
    std::optional<QString> r;
    if (gefunden && *gefunden) r = textvon(pv_url, spalte).trimmed();
    if (vorher > 0) (void)pv_url.goTo(vorher);
    return r;
}

QString linkadresse(const QString& text, const deskriptorsuche& suche) {
    QString t = text;
    // The scheme adds 8 characters to at most 248 of the text, so this branch yields no more than
    // 256. It comes before the lookup, so such a text is not tried as a descriptor.
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("https://") + t.left(248);
    if (webadresse(t)) return t;
    if (suche)
        if (auto a = suche(t)) return *a;
    return t;
}

QString lokaleadresse(const QString& text, const deskriptorsuche& suche) {
    if (suche)
        if (auto a = suche(text.trimmed())) return *a;
    return ausgeschrieben(text.trimmed());
}

void verlaufeinfuegen(QStringList& verlauf, const QString& adresse) {
    verlauf.prepend(adresse);
    // Searching from index 1 skips the entry just put in front; from 0 it would find that one and
    // the older copy would stay.
    const auto alt = verlauf.indexOf(adresse, 1);
    if (alt > 0) verlauf.removeAt(alt);
}

// The returned address remains first in the list. Passing it to verlaufeinfuegen again leaves the
// list unchanged, because the second copy is removed at once.
std::optional<QString> verlaufzurueck(QStringList& verlauf) {
    if (verlauf.size() <= 1) return std::nullopt;
    verlauf.removeFirst();
    return verlauf.first();
}

QString panelueberschrift(const QString& kennzeichen, const QString& adresse) {
    const QString kopf = QStringLiteral("(") + kennzeichen.trimmed() + QStringLiteral(")->:");
    return kopf + (adresse.size() < 200 ? adresse : QStringLiteral("...") + adresse.right(64));
}

}  // namespace kalvera
