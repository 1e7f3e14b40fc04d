/*
 * Gives the EBM page its web look-ups and the points of 01210 by passing its calls on to free
 * functions. Practice address and browser are read from the settings record at each call, so a
 * changed record takes effect with the next look-up.
 */
#include "billing/ebmseitendienste.h"

#include "billing/modify1210.h"
#include "contacts/tabellenwerte.h"
#include "frame/globale.h"
#include "platform/os/processes.h"
#include "platform/tables/cursor.h"

namespace kalvera {

ebmseitendienste::ebmseitendienste(globale& g, tables::Cursor& parameter, webziele ziele,
                                   browserstart::starter start)
    : g_(g), parameter_(parameter), ziele_(std::move(ziele)), prozesse_(std::make_unique<os::Processes>()) {
    // The default starter captures this and uses prozesse_, which is declared before browser_ and
    // so outlives it.
    if (!start) {
        start = [this](const std::string& programm, const std::vector<std::string>& args) {
            return prozesse_->start(programm, args);
        };
    }
    browser_ = std::make_unique<browserstart>(*g_.dialoge, std::move(start));
}

ebmseitendienste::~ebmseitendienste() = default;

int ebmseitendienste::modify1210(const QString& kontaktdatumstext) {
    // The qualifier is needed because the member hides the free function of the same name.
    return kalvera::modify1210(kontaktdatumstext, *g_.uhr);
}

praxisadresse ebmseitendienste::praxis() const {
    return {QString::number(ganzzahlvon(parameter_, "plz")), textvon(parameter_, "ort"),
            textvon(parameter_, "strasse")};
}

std::optional<QString> ebmseitendienste::browserexe() const {
    // An older settings table has no browser field: the standard browser without a word.
    if (parameter_.fieldIndex("browserexe") < 0) return std::nullopt;
    // An empty field is returned as an empty text, which differs from the nullopt of a table
    // without the field.
    return textvon(parameter_, "browserexe");
}

Status ebmseitendienste::ortsuche(long long plz, const QString& ort) {
    return hlocalxkalveraruf(*browser_, ziele_, kalvera::ortsuche(plz, ort, praxis()), browserexe());
}

Status ebmseitendienste::kmpruefung(long long plz, const QString& ort, const QString& strasse,
                                    const QString& hausnr) {
    return hlocalxkalveraruf(*browser_, ziele_, kalvera::kmpruefung(plz, ort, strasse, hausnr, praxis()),
                             browserexe());
}

Status ebmseitendienste::ortsinfo(const QString& ort) {
    return wikikalveraruf(*browser_, ziele_, ortsartikel(ort), browserexe());
}

}  // namespace kalvera
