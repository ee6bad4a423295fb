#pragma once
// Salted password hashes (libsodium's Argon2id string form).

#include <QString>

namespace PasswordHash {

QString hash(const QString& password);
// Checks password against a stored hash, in constant time.
bool verify(const QString& storedHash, const QString& password);
// True when the stored value is one of our hashes (not a clear-text password).
bool isHash(const QString& stored);
// Compares two texts in constant time (clear-text passwords of older files).
bool equalsConstantTime(const QString& a, const QString& b);

} // namespace PasswordHash
