/*
 * Checks an invoice number, builds the document name from it and takes such a name apart again.
 * rdateiname and nummer_aus_dateiname are counterparts around the "_", and rechnungsdateiname adds
 * the ending that rdatei_aus_dateiname cuts off. The name builders trim their input but do not
 * check it, so rechnungsnummer_pruefen has to run before a typed number is used in a path.
 */
#include "billing/rechnungsnummer.h"

namespace kalvera {

namespace {

// Compares ASCII ranges, because QChar's own letter test would also accept umlauts and letters of
// other scripts.
bool buchstabeoderziffer(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

Status rechnungsnummer_pruefen(const QString& rn1, const QString& rn2) {
    const QString nummer = rn1.trimmed(), jahr = rn2.trimmed();
    if (nummer.isEmpty()) return Status::fail(err::InvalidValue, "Rechnungsnummer fehlt");
    if (nummer.size() > kRn1Laenge)
        return Status::fail(err::InvalidValue, QStringLiteral("Die Rechnungsnummer darf höchstens %1 Zeichen "
                                                              "haben")
                                                   .arg(kRn1Laenge)
                                                   .toStdString());
    for (QChar c : nummer)
        if (!buchstabeoderziffer(c))
            return Status::fail(
                err::InvalidValue,
                "Die Rechnungsnummer darf nur Buchstaben (ohne Umlaute) und Ziffern enthalten");
    // isDigit alone also accepts decimal digits of other scripts; the bound below 0x80 leaves 0 to
    // 9.
    if (jahr.size() != 4 ||
        !std::all_of(jahr.begin(), jahr.end(), [](QChar c) { return c.isDigit() && c < u'\x80'; }))
        return Status::fail(err::InvalidValue, "Das Rechnungsjahr muss vierstellig sein");
    return Status::ok();
}

bool platzhalternummer(const QString& rn1) { return rn1.trimmed().startsWith(QStringLiteral("000")); }

QString rdateiname(const QString& rn1, const QString& rn2) {
    return QStringLiteral("r") + rn1.trimmed() + QStringLiteral("_") + rn2.trimmed();
}

QString rechnungsdateiname(const QString& rn1, const QString& rn2) {
    return rdateiname(rn1, rn2) + kDokumentendung;
}

std::optional<rechnungsnummer> nummer_aus_dateiname(const QString& name) {
    const QString n = name.trimmed();
    const qsizetype strich = n.indexOf(u'_');
    if (strich < 3) return std::nullopt;  // the "_" must stand after the third character
    // In "r007P1_2018" the "_" is at index 6: the number is the 5 characters from index 1, the
    // year the 4 from index 7.
    return rechnungsnummer{n.mid(1, strich - 1), n.mid(strich + 1, 4)};
}

QString rdatei_aus_dateiname(const QString& dateiname) {
    // A missing ending gives -1 and so ends in the same empty result as one that stands too early.
    const qsizetype endung = dateiname.indexOf(kDokumentendung, 0, Qt::CaseInsensitive);
    return endung >= 2 ? dateiname.left(endung) : QString();
}

}  // namespace kalvera
