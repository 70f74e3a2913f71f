#pragma once

#include <QString>
#include <optional>

namespace meldrux {

// For a secret that is only ever checked: a salted Argon2id hash, in ASCII.
QString HashSecret(const QString& secret);
// False also when `hash` is not one.
bool MatchesHash(const QString& hash, const QString& secret);

// For a secret that must be read back: encrypted, in ASCII, under a key that is made on first use
// and kept in the user's settings.
QString SealSecret(const QString& secret);
// Nothing when it was sealed under another key, or has been altered.
std::optional<QString> OpenSecret(const QString& sealed);

}  // namespace meldrux
