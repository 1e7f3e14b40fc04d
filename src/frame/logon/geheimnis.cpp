/*
 * Keeps a 32-byte key in a file and uses it to encrypt and decrypt texts with libsodium's
 * secretbox. laden comes first: it initialises the library, then either creates the key file from
 * random bytes or checks and reads the existing one, and the object it returns carries the key in
 * memory. verschluesseln packs nonce and cipher text into one marked string; entschluesseln takes
 * the same layout apart and returns none as soon as a step fails.
 */
#include "frame/logon/geheimnis.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace kalvera {

namespace {
// The mark by which verschluesselt and entschluesseln recognise a stored value; with another text
// here, values already stored would no longer be decrypted.
const QString praefix = QStringLiteral("S1:");

// read may deliver less than was asked, so the loop goes on at the offset reached: with 32 wanted
// and 20 read, the next call asks for 12. A call interrupted by a signal is repeated; an end of
// file before n bytes is a failure.
bool lesenGanz(int fd, unsigned char* ziel, size_t n) {
    size_t gelesen = 0;
    while (gelesen < n) {
        const ssize_t r = ::read(fd, ziel + gelesen, n - gelesen);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        gelesen += static_cast<size_t>(r);
    }
    return true;
}

// A short write is continued from the first byte not yet written, and an interrupted one is
// repeated.
bool schreibenGanz(int fd, const unsigned char* quelle, size_t n) {
    size_t geschrieben = 0;
    while (geschrieben < n) {
        const ssize_t w = ::write(fd, quelle + geschrieben, n - geschrieben);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        geschrieben += static_cast<size_t>(w);
    }
    return true;
}
}  // namespace

Result<geheimschluessel> geheimschluessel::laden(const QString& ordner) {
    if (sodium_init() < 0) return Result<geheimschluessel>::fail(err::Io, "libsodium nicht verfügbar");
    if (ordner.isEmpty()) return Result<geheimschluessel>::fail(err::FileNotFound, "kein Schlüsselordner");
    if (!QDir().mkpath(ordner))
        return Result<geheimschluessel>::fail(err::Io, "Schlüsselordner kann nicht angelegt werden");
    // The folder is the key's own: only its owner may enter it, whatever the umask made of it.
    const QByteArray ordnerpfad = QFile::encodeName(ordner);
    // The mask 077 picks the group and other bits: a folder with 0755 becomes 0700. A folder of
    // another user is left alone.
    struct stat ost {};
    if (::stat(ordnerpfad.constData(), &ost) == 0 && ost.st_uid == ::geteuid() && (ost.st_mode & 077) != 0)
        ::chmod(ordnerpfad.constData(), ost.st_mode & 07700);
    const QByteArray pfad = QFile::encodeName(QDir(ordner).filePath(dateiname()));

    geheimschluessel k;
    // O_EXCL makes the test for the file and its creation one step: of two programs starting
    // together only one creates it, and the other gets EEXIST and takes the reading branch. Mode
    // 0600 applies from the moment of creation.
    int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        randombytes_buf(k.schluessel_.data(), k.schluessel_.size());
        // The key counts as created only when all bytes are written and fsync has succeeded.
        // Otherwise the file is removed, since a short file left behind would be refused as
        // damaged at the next start.
        const bool ok = schreibenGanz(fd, k.schluessel_.data(), k.schluessel_.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            ::unlink(pfad.constData());
            return Result<geheimschluessel>::fail(err::Io, "Schlüsseldatei kann nicht geschrieben werden");
        }
        return k;
    }
    if (errno != EEXIST) return Result<geheimschluessel>::fail(err::Io, std::strerror(errno));
    fd = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result<geheimschluessel>::fail(err::FileAccessDenied, std::strerror(errno));
    struct stat st {};
    // fstat looks at the open descriptor, so mode, owner and size belong to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Result<geheimschluessel>::fail(err::Io, std::strerror(errno));
    }
    // A key that others could read is no secret of this user: it is made private again, with a notice, or
    // refused when that is not possible.
    if ((st.st_mode & 077) != 0) {
        if (st.st_uid != ::geteuid() || ::fchmod(fd, 0600) != 0) {
            ::close(fd);
            return Result<geheimschluessel>::fail(
                err::FileAccessDenied,
                "Die Schlüsseldatei ist für andere Benutzer lesbar und wird nicht verwendet");
        }
        k.hinweis_ = QStringLiteral(
            "Die Schlüsseldatei war für andere Benutzer lesbar; sie ist nun nur noch für Sie lesbar. "
            "Wer sie lesen konnte, kann gespeicherte Kennwörter entschlüsseln: ändern Sie sie.");
    }
    // The size must match exactly, so a file that is too long is refused as well as one that is
    // too short.
    const bool ok = st.st_size == static_cast<off_t>(k.schluessel_.size()) &&
                    lesenGanz(fd, k.schluessel_.data(), k.schluessel_.size());
    ::close(fd);
    if (!ok) return Result<geheimschluessel>::fail(err::Io, "Schlüsseldatei ist beschädigt");
    return k;
}

QString geheimschluessel::verschluesseln(const QString& klartext) const {
    const QByteArray m = klartext.toUtf8();
    // The buffer holds 24 bytes of nonce, 16 of authentication tag and the text: 5 bytes of text
    // make 45 bytes, or 60 base64 characters after the prefix.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + m.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(m.constData()), m.size(), nonce,
                          schluessel_.data());
    return praefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> geheimschluessel::entschluesseln(const QString& gespeichert) const {
    const QString t = gespeichert.trimmed();
    if (!t.startsWith(praefix)) return std::nullopt;
    // Strict decoding: a stray character makes the whole value invalid instead of being skipped.
    const auto dekodiert = QByteArray::fromBase64Encoding(t.mid(praefix.size()).toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!dekodiert) return std::nullopt;
    const QByteArray& c = *dekodiert;
    const qsizetype kopf = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Keeps the size of m from going negative. Exactly 40 bytes are allowed and stand for an empty
    // text.
    if (c.size() < kopf) return std::nullopt;
    QByteArray m(c.size() - kopf, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(c.constData());
    // The tag is checked before any text is released, so a wrong key or a changed byte ends here.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(m.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   c.size() - crypto_secretbox_NONCEBYTES, nonce, schluessel_.data()) != 0)
        return std::nullopt;
    return QString::fromUtf8(m);
}

bool geheimschluessel::verschluesselt(const QString& gespeichert) {
    return gespeichert.trimmed().startsWith(praefix);
}

}  // namespace kalvera
