#pragma once
// The billing members of the contacts window over its workspace: the insurer's GOÄ multiplier, the EBM
// catalogue corrections and the loading of a contact's stored positions into the working table.

#include "contacts/abrechnungsanschluss.h"

namespace kalvera {

struct globale;

namespace ui {
class Dialogs;
}

// The notice that a running number has no stored positions (the working table stays empty).
void fehlendepositionen(ui::Dialogs& dialoge, long long lfdnr);

class fensterabrechnung : public abrechnungsanschluss {
  public:
    explicit fensterabrechnung(globale& g) : g_(g) {}

    QString kkassenfaktorbestimmung(tables::Workspace& ws, const QString& kkasse) override;
    Status ebmanpassung(tables::Workspace& ws) override;
    Status fillpositionen(tables::Workspace& ws, long long lfdnr) override;
    Result<QString> rechnungsanlage(tables::Workspace& ws, text::RichTextBox& rtfprot,
                                    const anlagenwahl& wahl) override;

  private:
    globale& g_;
};

}  // namespace kalvera
