#pragma once
// Secrets that the program has to send on (the access passwords of the company record) are stored
// encrypted with a key that lives outside the shared data folder, in the user's own configuration folder.
// They are shown masked and never written to a log.

#include <QString>
#include <array>
#include <optional>

#include "platform/result.h"

namespace kalvera {

class geheimschluessel {
  public:
    // File name of the key inside its folder.
    static QString dateiname() { return QStringLiteral("kalvera-geheim.key"); }

    // Reads the key of the folder, creating folder (0700) and key file (0600) when they are missing. A folder
    // of this user that others may enter is made 0700. A key file that others may read is made 0600 again
    // (hinweis() then says so) or, when it belongs to another user, refused (err::FileAccessDenied).
    static Result<geheimschluessel> laden(const QString& ordner);
    // A notice for the user about the key file; empty when there is nothing to say.
    const QString& hinweis() const { return hinweis_; }

    // "S1:" followed by the base64 text of nonce and cipher text; a fresh nonce every call.
    QString verschluesseln(const QString& klartext) const;
    // The clear text of a stored value; none when the value was not made with this key or was altered.
    std::optional<QString> entschluesseln(const QString& gespeichert) const;

    // Whether a stored value is in the encrypted form (an older row may still hold the clear text).
    static bool verschluesselt(const QString& gespeichert);

  private:
    std::array<unsigned char, 32> schluessel_{};
    QString hinweis_;
};

// The display form of a secret: eight stars when it holds anything, else empty.
inline QString maskiert(const QString& geheim) {
    return geheim.isEmpty() ? QString() : QString(8, QLatin1Char('*'));
}

}  // namespace kalvera
