/*
 * Encrypts single texts for storage and decrypts them again with one key file, using libsodium's
 * secretbox. A sealed text is a prefix followed by Base64 of nonce, authentication tag and
 * ciphertext; a text without the prefix is taken as plain. seal creates the key file on first use,
 * while reveal only reads it. Failures come back as a message in the result, with `ok` false.
 */
#include "comm/secret_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace gw {

namespace {

bool sodiumReady()
{
    // sodium_init returns 1 when it has already run, so only a negative result is a failure. The
    // answer is kept for the whole process, a failure included.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

SecretStore SecretStore::user()
{
    return SecretStore(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                       + QStringLiteral("/secret.key"));
}

bool SecretStore::isSealed(const QString &stored) { return stored.startsWith(QLatin1String(kEncryptedPrefix)); }

bool SecretStore::readKey(QByteArray &key, QString &message) const
{
    QFile file(m_keyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("the key file %1 cannot be read (%2)").arg(QDir::toNativeSeparators(m_keyPath), file.errorString());
        return false;
    }
    key = file.readAll();
    // The cipher reads exactly this many bytes from the buffer, so a shorter file must be refused
    // before its content is used.
    if (key.size() != crypto_secretbox_KEYBYTES) {
        message = QStringLiteral("the key file %1 is damaged").arg(QDir::toNativeSeparators(m_keyPath));
        return false;
    }
    return true;
}

bool SecretStore::createKey(QByteArray &key, QString &message) const
{
    key.resize(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    QDir().mkpath(QFileInfo(m_keyPath).absolutePath());
    // Created readable by the owner only, before any byte of the key is in it.
    QFile file(m_keyPath);
    const auto fail = [&] {
        message = QStringLiteral("the key file %1 cannot be written (%2)")
                      .arg(QDir::toNativeSeparators(m_keyPath), file.errorString());
        return false;
    };
    // NewOnly makes the open fail if the file already exists. Overwriting a key would leave every
    // value sealed with it unreadable.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    if (file.write(key) != key.size() || !file.flush()) {
        // The message is built before the removal, while the file still holds the write error. A
        // partly written key must go, or the next seal would find it and readKey would call it
        // damaged.
        fail();
        file.remove();
        return false;
    }
    return true;
}

SecretStore::Result SecretStore::seal(const QString &plain) const
{
    // An empty text stays empty in the file and creates no key.
    if (plain.isEmpty())
        return {};
    Result r;
    QByteArray key;
    if (!sodiumReady()) {
        r.ok = false;
        r.message = QStringLiteral("the encryption library cannot be initialised");
        return r;
    }
    // A new key is made only when the file does not exist. One that exists but cannot be read is
    // an error and is not replaced.
    if (!(QFile::exists(m_keyPath) ? readKey(key, r.message) : createKey(key, r.message))) {
        r.ok = false;
        return r;
    }
    const QByteArray message = plain.toUtf8();
    // The nonce comes first, then the tag and the ciphertext: 24 + 16 + text bytes. "abc" makes a
    // box of 43 bytes, or 60 characters of Base64.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A fresh nonce for each call means the same text sealed twice gives different results, so an
    // unchanged secret still changes the saved file.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    r.text = QLatin1String(kEncryptedPrefix) + QString::fromLatin1(box.toBase64());
    return r;
}

SecretStore::Result SecretStore::reveal(const QString &stored) const
{
    Result r;
    if (!isSealed(stored)) {
        r.text = stored;
        return r;
    }
    // From here on the result counts as failed until the text has been opened, so each early
    // return needs only its message.
    r.ok = false;
    QByteArray key;
    if (!sodiumReady() || !readKey(key, r.message))
        return r;
    const QByteArray box = QByteArray::fromBase64(stored.mid(int(strlen(kEncryptedPrefix))).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Without this test the size of `plain` below would be negative. A box of exactly 40 bytes
    // passes and opens to an empty text.
    if (box.size() < overhead) {
        r.message = QStringLiteral("the encrypted value is damaged");
        return r;
    }
    QByteArray plain(box.size() - overhead, '\0');
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const int opened = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    // The tag is checked during opening, so a wrong key or altered bytes both end here and nothing
    // from `plain` is returned.
    if (opened != 0) {
        r.message = QStringLiteral("the value was encrypted with another key than %1").arg(QDir::toNativeSeparators(m_keyPath));
        return r;
    }
    r.ok = true;
    r.text = QString::fromUtf8(plain);
    return r;
}

} // namespace gw
