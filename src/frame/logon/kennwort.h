#pragma once
// Passwords of the users table. A row keeps a salted argon2id hash in `kwhash`; an older row still holds its
// password in plain text in `kennwort` until its next successful log-on converts it.

#include <QString>

namespace kalvera {

// Cost of the hash. The program uses the interactive limits; tests may choose the minimum.
struct kennwortkosten {
    unsigned long long ops;
    size_t speicher;
    static kennwortkosten interaktiv();
    static kennwortkosten minimal();
};

// The hash text of a password (libsodium's self-describing argon2id string); empty when hashing failed.
QString kennwort_hash(const QString& klartext, const kennwortkosten& kosten = kennwortkosten::interaktiv());

// Whether the typed password matches the stored row. The comparison ignores leading and trailing blanks of
// both sides and is exact otherwise (letter case and inner blanks count). With a hash the hash decides;
// without one the plain field is compared in constant time.
bool kennwort_passt(const QString& getippt, const QString& hash, const QString& klartext);

// True when the row is in the old form (no hash yet) and should be converted at this log-on.
inline bool kennwort_veraltet(const QString& hash) { return hash.trimmed().isEmpty(); }

}  // namespace kalvera
