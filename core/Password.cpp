/*
 * Stores and checks staff passwords. New passwords become libsodium Argon2id strings. verify also
 * accepts an empty stored text for an empty password, and the older scrambled hex form.
 * needsRehash marks that older form for replacement after a login. libsodium is initialised once,
 * on first use, and each Argon2id call first checks that this succeeded.
 */
#include "core/Password.h"

#include "base/Cp949.h"

#include <sodium.h>

namespace {
constexpr quint16 kSeed = 0x5A3C;
constexpr quint16 kMultiplier = 0x6B5D;
constexpr quint16 kAddend = 0x1F27;

bool sodiumReady()
{
    // The function-local static runs sodium_init once; a failure is remembered, so every later
    // call returns false as well.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isArgon(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}
} // namespace

QString ScramblePassword(const QString &password)
{
    const QByteArray bytes = Cp949::encode(password).left(255);
    quint16 k = kSeed;
    QString out;
    static const char hex[] = "0123456789ABCDEF";
    // The key advances after each byte, so each hex pair depends on all earlier bytes. The
    // 255-byte cut limits the output to 510 characters.
    for (char ch : bytes) {
        const quint8 b = quint8(ch);
        const quint8 c = b ^ quint8(k >> 8);
        k = quint16((quint32(quint16(k + c)) * kMultiplier + kAddend) & 0xffff);
        out += QLatin1Char(hex[c >> 4]);
        out += QLatin1Char(hex[c & 0x0f]);
    }
    return out;
}

namespace Password {

std::optional<QString> hash(const QString &password)
{
    // An empty password gives an empty text rather than a hash, so verify handles it through its
    // empty-stored branch.
    if (password.isEmpty())
        return QString();
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool verify(const QString &password, const QString &stored)
{
    if (stored.isEmpty())
        return password.isEmpty();
    if (isArgon(stored)) {
        if (!sodiumReady())
            return false;
        const QByteArray pw = password.toUtf8();
        const QByteArray st = stored.toLatin1();
        return crypto_pwhash_str_verify(st.constData(), pw.constData(), quint64(pw.size())) == 0;
    }
    return ScramblePassword(password) == stored;
}

bool needsRehash(const QString &stored)
{
    return !stored.isEmpty() && !isArgon(stored);
}

} // namespace Password
