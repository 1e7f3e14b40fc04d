/*
 * Hashes passwords with libsodium's argon2id and checks a typed password against a stored row.
 * Both ways trim the password and encode it as UTF-8 alike, since any difference would make a
 * right password fail. If the library cannot be initialised, hashing gives an empty text and
 * checking gives false.
 */
#include "frame/logon/kennwort.h"

#include <sodium.h>

#include <QByteArray>

namespace kalvera {

namespace {
bool sodiumBereit() {
    // Runs once, at the first call; the result is kept, so a failure is not tried again.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

// Both sides are reduced to fixed-length digests so that the comparison takes the same time whatever the
// texts' lengths and contents.
bool gleichKonstant(const QByteArray& a, const QByteArray& b) {
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.constData()), a.size(),
                       nullptr, 0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(b.constData()), b.size(),
                       nullptr, 0);
    const bool gleich = sodium_memcmp(da, db, sizeof da) == 0;
    return gleich && a.size() == b.size();
}
}  // namespace

kennwortkosten kennwortkosten::interaktiv() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

kennwortkosten kennwortkosten::minimal() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// Callers have to test for the empty result: stored as a hash, it would make kennwort_veraltet
// report the row as old.
QString kennwort_hash(const QString& klartext, const kennwortkosten& kosten) {
    if (!sodiumBereit()) return {};
    const QByteArray k = klartext.trimmed().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, k.constData(), k.size(), kosten.ops, kosten.speicher,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool kennwort_passt(const QString& getippt, const QString& hash, const QString& klartext) {
    if (!sodiumBereit()) return false;
    const QByteArray g = getippt.trimmed().toUtf8();
    const QByteArray h = hash.trimmed().toLatin1();
    // A row with a hash never falls back to klartext. Salt and cost are read from the hash itself,
    // so hashes made with other costs still verify.
    if (!h.isEmpty()) return crypto_pwhash_str_verify(h.constData(), g.constData(), g.size()) == 0;
    return gleichKonstant(g, klartext.trimmed().toUtf8());
}

}  // namespace kalvera
