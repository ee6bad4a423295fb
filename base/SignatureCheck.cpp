/*
 * Checks a file against the signature lying beside it, and makes such signatures from bytes in
 * memory. verifyFile answers false for every failure, be it a bad key, an unreadable file or a
 * wrong signature, so the caller cannot tell them apart. What sign returns, stored raw, is the
 * 64-byte form verifyFile reads.
 */
#include "base/SignatureCheck.h"

#include <QFile>
#include <sodium.h>

namespace SignatureCheck {

QString signaturePath(const QString& file)
{
    return file + QStringLiteral(".sig");
}

// A file over the limit gives the same empty result as one that cannot be opened.
static QByteArray readAll(const QString& path, qint64 limit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > limit)
        return QByteArray();
    return f.readAll();
}

bool verifyFile(const QString& file, const QString& publicKeyHex)
{
    if (sodium_init() < 0)
        return false;
    QByteArray key = QByteArray::fromHex(publicKeyHex.trimmed().toLatin1());
    // The library takes a bare pointer and reads 32 bytes from it, so the length must be checked
    // before the call.
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // raw bytes are taken as they are (they may start or end with a blank); base64 is trimmed
    QByteArray sig = readAll(signaturePath(file), 4096);
    // The length decides the form: 64 bytes are raw, while 64 bytes in base64 take 88 characters
    // and so cannot be mistaken for them.
    if (sig.size() != crypto_sign_BYTES)
        sig = QByteArray::fromBase64(sig.trimmed());
    if (sig.size() != crypto_sign_BYTES)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = f.readAll();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       quint64(data.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QByteArray sign(const QByteArray& data, const QByteArray& secretKey)
{
    // An empty result means failure; the caller must test for it.
    if (sodium_init() < 0 || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return QByteArray();
    QByteArray sig(crypto_sign_BYTES, '\0');
    // The length output is not asked for, since a detached signature always fills
    // crypto_sign_BYTES.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return sig;
}

} // namespace SignatureCheck
