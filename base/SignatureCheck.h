#pragma once
// Detached Ed25519 signatures (libsodium) of downloaded programs.

#include <QByteArray>
#include <QString>

namespace SignatureCheck {

// The signature of a file lies beside it, named after it with ".sig" (64 bytes,
// raw or base64).
QString signaturePath(const QString& file);
// True only when publicKeyHex is a valid key and the file's signature verifies.
bool verifyFile(const QString& file, const QString& publicKeyHex);
// Signs bytes (tests and the maker's tools): the 64-byte signature.
QByteArray sign(const QByteArray& data, const QByteArray& secretKey);

} // namespace SignatureCheck
