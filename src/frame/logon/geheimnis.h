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

    // Reads the key of the folder, creating folder (0700) and key file (0600) when they are missing.
    static Result<geheimschluessel> laden(const QString& ordner);

    // "S1:" followed by the base64 text of nonce and cipher text; a fresh nonce every call.
    QString verschluesseln(const QString& klartext) const;
    // The clear text of a stored value; none when the value was not made with this key or was altered.
    std::optional<QString> entschluesseln(const QString& gespeichert) const;

    // Whether a stored value is in the encrypted form (an older row may still hold the clear text).
    static bool verschluesselt(const QString& gespeichert);

  private:
    std::array<unsigned char, 32> schluessel_{};
};

// The display form of a secret: eight stars when it holds anything, else empty.
inline QString maskiert(const QString& geheim) {
    return geheim.isEmpty() ? QString() : QString(8, QLatin1Char('*'));
}

}  // namespace kalvera
