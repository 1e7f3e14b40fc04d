/*
 * Copies the access data out of the user object at each call, so changes made there by a log-on
 * are seen by the next connection.
 */
#include "ftp/nutzerzugaenge.h"

#include "frame/context/nutzer.h"

namespace kalvera {

ftpzugang nutzerftpzugaenge::hersteller() const { return webzugang(); }

ftpzugang nutzerftpzugaenge::praxis() const {
    ftpzugang z;
    z.user = n_.locftpuser.value_or(QString()).trimmed();
    // The password is not trimmed, as spaces may belong to it.
    z.passwort = n_.locftppass.value_or(QString());
    z.server = n_.locftpserver.value_or(QString()).trimmed();
    z.tls = tls_;
    return z;
}

ftpzugang nutzerftpzugaenge::webzugang() const {
    ftpzugang z;
    z.user = n_.pv_user.trimmed();
    z.passwort = n_.pv_pass;
    z.server = n_.pv_host.trimmed();
    z.tls = tls_;
    return z;
}

}  // namespace kalvera
