/*
 * Wraps libsodium's password functions for QString, with ensureInit run before each use of the
 * library. The hash text carries its own salt and cost settings, so verify needs nothing but that
 * text and the password. isHash tells by the prefix whether a stored value suits verify or is to
 * be compared as text.
 */
#include "base/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

static void ensureInit()
{
    // sodium_init gives 1 when already started, so only a negative result is a failure. The result
    // is kept: after a failure every later call throws too.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}

QString hash(const QString& password)
{
    ensureInit();
    QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The salt is random, so hashing the same password twice gives different texts; compare
    // through verify, not by equality.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Memória insuficiente para calcular a senha");
    sodium_memzero(pw.data(), size_t(pw.size()));
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password)
{
    ensureInit();
    QByteArray h = storedHash.toLatin1();
    QByteArray pw = password.toUtf8();
    bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
    sodium_memzero(pw.data(), size_t(pw.size()));
    return ok;
}

bool isHash(const QString& stored)
{
    // Both prefixes are needed: "$argon2id$" does not begin with "$argon2i$", as "d" stands where
    // the "$" would be.
    return stored.startsWith(QStringLiteral("$argon2id$")) || stored.startsWith(QStringLiteral("$argon2i$"));
}

bool equalsConstantTime(const QString& a, const QString& b)
{
    ensureInit();
    QByteArray x = a.toUtf8(), y = b.toUtf8();
    if (x.size() != y.size()) {
        // still spend the time of a comparison
        QByteArray z(x.size(), '\0');
        (void)!sodium_memcmp(x.constData(), z.constData(), size_t(x.size()));
        return false;
    }
    return sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace PasswordHash
