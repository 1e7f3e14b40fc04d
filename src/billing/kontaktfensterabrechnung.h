#pragma once
// All billing members of the contacts window in one object, as the program plugs them in: those of the
// window's opening, positions and insurer (fensterabrechnung) and those of the EBM page (the points of
// 01210 for the contact date, the web look-ups of place, distance and place article, the distance from the
// look-up server's result file).

#include <memory>

#include "billing/fensterabrechnung.h"
#include "billing/webabfrage.h"
#include "contacts/ebmdienste.h"

namespace kalvera {

namespace net {
class ConnectionState;
}
namespace os {
class Processes;
}
namespace tables {
class Workspace;
}
namespace ui {
class Dialogs;
}

class kontaktfensterabrechnung : public fensterabrechnung, public ebmdienste {
  public:
    // `dialoge`: where the browser start reports a failure. Without a starter the browser runs as a program
    // of its own.
    kontaktfensterabrechnung(globale& g, ui::Dialogs& dialoge, webziele ziele = {},
                             browserstart::starter start = {});
    ~kontaktfensterabrechnung() override;

    int modify1210(const QString& kontaktdatumstext) override;
    Status ortsuche(const ebmeinstellungen& e, long long plz, const QString& ort) override;
    Status kmpruefung(const ebmeinstellungen& e, long long plz, const QString& ort, const QString& strasse,
                      const QString& hausnr) override;
    Status ortsinfo(const ebmeinstellungen& e, const QString& ort) override;
    double hlocalresult(bool ftp_is_ok) override;
    QString icdkatalog() const override { return ziele_.icdkatalog; }

  private:
    globale& g_;
    ui::Dialogs& dialoge_;
    std::unique_ptr<net::ConnectionState> zustand_;
    std::unique_ptr<tables::Workspace> ftpws_;
    webziele ziele_;
    std::unique_ptr<os::Processes> prozesse_;
    std::unique_ptr<browserstart> browser_;
};

}  // namespace kalvera
