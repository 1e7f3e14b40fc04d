#pragma once
// Whether an invoice document may be written where one exists already: the user is asked, naming when
// the existing file was saved last.

#include <QDateTime>
#include <QString>
#include <vector>

#include "billing/rechnungsdateien.h"
#include "platform/result.h"

namespace kalvera {

namespace ui {
class Dialogs;
}

// The question for the listed file `name` saved on `fd` at `ft` ("hh:mm"), asked at `jetzt`.
QString ueberschreibtext(const QString& name, const QDate& fd, const QString& ft, const QDateTime& jetzt);

// True when the document may be written at `pfad`: no file is there, or (with `fragen`) the file is in the
// list and the user says Yes, or (without `fragen`) always; an existing file is then deleted. A file that
// exists but is not in the list is not overwritten (false). A file that cannot be deleted is a failure.
Result<bool> ueberschreibfrage(const QString& pfad, bool fragen, const std::vector<rechnungsdatei>& liste,
                               ui::Dialogs& dialoge, const QDateTime& jetzt);

}  // namespace kalvera
