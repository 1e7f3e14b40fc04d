#pragma once
// What the invoice dialog takes from the invoice text builder: the text of a single GOÄ invoice (or of
// the integrated-care invoice of a contact) with its amount, and the integrated-care recipient. The
// builder implements this; the dialog only reads it.

#include <QString>

#include "billing/rechnungsdokument.h"
#include "platform/result.h"

namespace kalvera {

struct goaerechnung {
    QString text;         // plain text, monospaced lines of fixed-width columns
    double betrag = 0;    // the invoice amount (`rechnungsbetrag`)
    QString anredenamen;  // the name for the letter's salutation; empty: the contact's surname
};

class rechnungstexte {
  public:
    virtual ~rechnungstexte() = default;
    // The invoice text for the contact with the running number; `integriert` for an integrated-care contact.
    virtual Result<goaerechnung> drucklfdnr_1goae(long long lfdnr, bool integriert) = 0;
    // The integrated-care invoice address of the settings record.
    virtual rechnungsempfaenger ivadressesetzen() = 0;
};

}  // namespace kalvera
