#pragma once
// The members of the contacts window that the billing documents build: the window calls them through
// this interface, which the billing library implements and the program plugs in, so that the contacts
// library does not depend on the billing one (which works on the contacts' tables).

#include <QString>

#include "platform/result.h"

namespace kalvera {

namespace tables {
class Workspace;
}
namespace text {
class RichTextBox;
}

// What the annex range popup asks for.
struct anlagenwahl {
    long long lfdvon = 0;
    long long lfdbis = 0;
    bool nachzeit = true;
    bool goaeausblenden = false;
};

class abrechnungsanschluss {
  public:
    virtual ~abrechnungsanschluss() = default;
    // The GOÄ multiplier of the private insurer as a text with a decimal comma; "2,300" when the name is
    // empty or not in the insurer list.
    virtual QString kkassenfaktorbestimmung(tables::Workspace& ws, const QString& kkasse) = 0;
    // Renames the EBM catalogue entry 01206 to 01207.
    virtual Status ebmanpassung(tables::Workspace& ws) = 0;
    // Replaces the working positions by the stored positions of the running number.
    virtual Status fillpositionen(tables::Workspace& ws, long long lfdnr) = 0;
    // Empties the control and writes the invoice annex of the range into it; answers the text of the
    // page-4 label with the time the build took.
    virtual Result<QString> rechnungsanlage(tables::Workspace& ws, text::RichTextBox& rtfprot,
                                            const anlagenwahl& wahl) = 0;
};

}  // namespace kalvera
