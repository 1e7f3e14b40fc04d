#pragma once
// The contact list of page 1: its columns, the delete question and notice, and the page that "Details->"
// opens.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/uicore/dialogs.h"

namespace kalvera {

struct listenspalte {
    const char* feld;
    QString kopf;
    // The running number, billing kind, year and time stamp tie a contact to its positions and to the
    // year clean-up: they are shown, not typed over.
    bool schreibgeschuetzt;
};
const std::vector<listenspalte>& listenspalten();

// "Soll die lfdnr :<n> Zeit :<time stamp>\r\n<name>,<first names>\r\ngelöscht werden?"
ui::Message loeschfrage(long long lfdnr, const QDateTime& zeitpunkt, const QString& namen,
                        const QString& vornamen);
ui::Message loeschmeldung(long long lfdnr);

// Page 2 for an EBM contact, page 3 for any other.
int detailsseite(const QString& abart);
QString detailswartetext(std::int64_t satznr, int seite);

}  // namespace kalvera
