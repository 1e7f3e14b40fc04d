#include "billing/kontaktfensterabrechnung.h"

#include "billing/modify1210.h"
#include "frame/context/globale.h"
#include "platform/os/processes.h"

namespace kalvera {

namespace {

praxisadresse praxis(const ebmeinstellungen& e) { return {e.plz, e.ort, e.strasse}; }

}  // namespace

kontaktfensterabrechnung::kontaktfensterabrechnung(globale& g, ui::Dialogs& dialoge, webziele ziele,
                                                   browserstart::starter start)
    : fensterabrechnung(g), g_(g), ziele_(std::move(ziele)), prozesse_(std::make_unique<os::Processes>()) {
    if (!start) {
        start = [this](const std::string& programm, const std::vector<std::string>& args) {
            return prozesse_->start(programm, args);
        };
    }
    browser_ = std::make_unique<browserstart>(dialoge, std::move(start));
}

kontaktfensterabrechnung::~kontaktfensterabrechnung() = default;

int kontaktfensterabrechnung::modify1210(const QString& kontaktdatumstext) {
    return kalvera::modify1210(kontaktdatumstext, *g_.uhr);
}

Status kontaktfensterabrechnung::ortsuche(const ebmeinstellungen& e, long long plz, const QString& ort) {
    return hlocalxkalveraruf(*browser_, ziele_, kalvera::ortsuche(plz, ort, praxis(e)), e.browserexe);
}

Status kontaktfensterabrechnung::kmpruefung(const ebmeinstellungen& e, long long plz, const QString& ort,
                                            const QString& strasse, const QString& hausnr) {
    return hlocalxkalveraruf(*browser_, ziele_, kalvera::kmpruefung(plz, ort, strasse, hausnr, praxis(e)),
                             e.browserexe);
}

Status kontaktfensterabrechnung::ortsinfo(const ebmeinstellungen& e, const QString& ort) {
    return wikikalveraruf(*browser_, ziele_, ortsartikel(ort), e.browserexe);
}

}  // namespace kalvera
