/*
 * Passes the billing calls of the EBM page on to free functions and supplies what they need from
 * the object: web targets, browser start, connection state and a separate unbuffered workspace.
 * Where member and function share a name, the kalvera:: prefix is needed, since the member would
 * otherwise hide the function.
 */
#include "billing/kontaktfensterabrechnung.h"

#include <QDir>

#include "billing/entfernungsergebnis.h"
#include "billing/modify1210.h"
#include "frame/context/globale.h"
#include "ftp/ftppalvendo.h"
#include "ftp/nutzerzugaenge.h"
#include "platform/net/connectionstate.h"
#include "platform/os/processes.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

praxisadresse praxis(const ebmeinstellungen& e) { return {e.plz, e.ort, e.strasse}; }

}  // namespace

kontaktfensterabrechnung::kontaktfensterabrechnung(globale& g, ui::Dialogs& dialoge, webziele ziele,
                                                   browserstart::starter start)
    : fensterabrechnung(g),
      g_(g),
      dialoge_(dialoge),
      zustand_(std::make_unique<net::SystemConnectionState>()),
      ftpws_(std::make_unique<tables::Workspace>(tables::Settings::unbuffered())),
      ziele_(std::move(ziele)),
      prozesse_(std::make_unique<os::Processes>()) {
    // The default starter reaches prozesse_ through this, so that member has to exist whenever the
    // browser is started; being declared before browser_, it is also destroyed after it.
    if (!start) {
        start = [this](const std::string& programm, const std::vector<std::string>& args) {
            return prozesse_->start(programm, args);
        };
    }
    browser_ = std::make_unique<browserstart>(dialoge, std::move(start));
}

// Defined here because the unique_ptr members need their types complete, and the header only
// forward-declares several of them.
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

double kontaktfensterabrechnung::hlocalresult(bool ftp_is_ok) {
    // Without a user there are no FTP accesses to build, so the answer is -1 without a message.
    if (!g_.nutzer) return -1;
    nutzerftpzugaenge zugaenge(*g_.nutzer);
    ftpumgebung u{zugaenge, *zustand_, dialoge_, *ftpws_, QDir::tempPath().toStdString(), {}, {}};
    // The read lines, for the user to see why they hold no distance.
    auto zeigen = [this](const QStringList& zeilen) {
        ui::Message m;
        m.text = zeilen.join('\n');
        m.title = QStringLiteral("xml");
        (void)dialoge_.messageBox(m);
    };
    // The empty settings stand for the defaults: up to 30 fetches, 100 ms apart, and no new one
    // after 10 seconds.
    return kalvera::hlocalresult(u, ftp_is_ok, {}, zeigen);
}

}  // namespace kalvera
