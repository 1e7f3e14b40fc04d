#pragma once
// The billing members the EBM page calls: the points of 01210 for the contact date and the web look-ups
// of place, distance and place article, with the practice address and the browser of the settings record.

#include <memory>

#include "billing/webabfrage.h"
#include "contacts/ebmdienste.h"

namespace kalvera {

struct globale;

namespace os {
class Processes;
}
namespace tables {
class Cursor;
}

class ebmseitendienste : public ebmdienste {
  public:
    // `parameter`: the settings record of the window. Without a starter the browser is started as a
    // program of its own.
    ebmseitendienste(globale& g, tables::Cursor& parameter, webziele ziele = {},
                     browserstart::starter start = {});
    ~ebmseitendienste() override;

    int modify1210(const QString& kontaktdatumstext) override;
    Status ortsuche(long long plz, const QString& ort) override;
    Status kmpruefung(long long plz, const QString& ort, const QString& strasse,
                      const QString& hausnr) override;
    Status ortsinfo(const QString& ort) override;

  private:
    praxisadresse praxis() const;
    std::optional<QString> browserexe() const;

    globale& g_;
    tables::Cursor& parameter_;
    webziele ziele_;
    std::unique_ptr<os::Processes> prozesse_;
    std::unique_ptr<browserstart> browser_;
};

}  // namespace kalvera
