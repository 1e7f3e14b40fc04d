#pragma once
// Invoice and letter numbers: a number part `rn1` and a four-digit year `rn2`, which name the document
// r<rn1>_<rn2>.odt in the invoice folder; the contact keeps the name without extension in `rdatei`.
// A number is checked before it becomes part of a path, and only numbers whose document name fits the
// contact's field whole are taken, so that the stored name always reads back as the same number.

#include <QString>
#include <optional>

#include "platform/result.h"

namespace kalvera {

inline constexpr int kRdateiLaenge = 16;              // width of the contact's field `rdatei`
inline constexpr int kRn1Laenge = kRdateiLaenge - 6;  // "r", "_" and the four digits of the year
inline const QString kDokumentendung = QStringLiteral(".odt");

struct rechnungsnummer {
    QString rn1;
    QString rn2;
    bool operator==(const rechnungsnummer&) const = default;
};

// Ok when the trimmed number part holds 1 to kRn1Laenge letters A-Z, a-z or digits and the trimmed year
// four digits; otherwise err::InvalidValue with the message for the user.
Status rechnungsnummer_pruefen(const QString& rn1, const QString& rn2);

// A number part that still holds the placeholder digits of the preset ("000P1").
bool platzhalternummer(const QString& rn1);

// "r" + trimmed rn1 + "_" + trimmed rn2, the name that `rdatei` keeps; with kDokumentendung the file name.
QString rdateiname(const QString& rn1, const QString& rn2);
QString rechnungsdateiname(const QString& rn1, const QString& rn2);

// The number read back from a stored name or a listed file name ("r007P1_2018", "R007P1_2018.ODT"): the
// characters from the second up to the first "_" and the four after it, when that "_" stands after the
// third character; none otherwise.
std::optional<rechnungsnummer> nummer_aus_dateiname(const QString& name);

// The name `rdateieintrag` stores for a file name: the name up to the document ending when that stands
// after the second character, else empty.
QString rdatei_aus_dateiname(const QString& dateiname);

}  // namespace kalvera
