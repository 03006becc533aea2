#include "comm/secret_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace gw {

namespace {

bool sodiumReady()
{
    // sodium_init returns 1 when it has already run, so only a negative result is a failure. The
    // answer is kept for the whole process, a failure included.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void forget(QByteArray &key)
{
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    key.clear();
}

// Why a key file cannot be used, and what the user can do. The file itself
// is never touched: a key put back from a copy still opens every secret
// sealed with it.
QString missingKeyMessage(const QString &shownPath)
{
    return QStringLiteral("the key file %1 is missing. Put back the key file the secrets were saved with (a project "
                          "copied from another user or machine needs that user's key file too).")
        .arg(shownPath);
}

QString unreadableKeyMessage(const QString &shownPath, const QString &reason)
{
    return QStringLiteral("the key file %1 cannot be read (%2). Make it a file readable by your user (and by no one "
                          "else); the secrets saved with it are read again then.")
        .arg(shownPath, reason);
}

QString damagedKeyMessage(const QString &shownPath, qint64 size)
{
    const QString what = size == 0
                             ? QStringLiteral("it is empty (its creation was interrupted)")
                             : QStringLiteral("it holds %1 bytes instead of %2").arg(size).arg(crypto_secretbox_KEYBYTES);
    return QStringLiteral("the key file %1 is damaged: %2. Put back a copy of the key file if there is one (a backup, "
                          "or the machine the project was saved on). Otherwise move the damaged file away: a new key "
                          "is made on the next save, and the passwords and keys of Set Communication must be typed "
                          "in again.")
        .arg(shownPath, what);
}

// Gives the written file `from` the name `to` in one step unless `to`
// exists: a hard link where the file system has them, else a rename that
// replaces nothing. Returns 0, or the errno value (EEXIST: `to` is there).
int publishWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

// A new name lasts through a power cut only once its folder is on disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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
    const QString shown = QDir::toNativeSeparators(m_keyPath);
    const QFileInfo info(m_keyPath);
    if (!info.exists()) {
        message = missingKeyMessage(shown);
        return false;
    }
    QFile file(m_keyPath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        message = unreadableKeyMessage(shown, info.isFile() ? file.errorString() : QStringLiteral("it is not a file"));
        return false;
    }
    // One byte more than a key tells a longer file without reading a large
    // one whole.
    key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (file.error() != QFileDevice::NoError) {
        message = unreadableKeyMessage(shown, file.errorString());
        forget(key);
        return false;
    }
    if (key.size() != crypto_secretbox_KEYBYTES) {
        message = damagedKeyMessage(shown, info.size());
        forget(key);
        return false;
    }
    return true;
}

bool SecretStore::createKey(QByteArray &key, QString &message) const
{
    const QString folder = QFileInfo(m_keyPath).absolutePath();
    QDir().mkpath(folder);
    // The key is written whole into a file of its own, mode 0600 from its
    // creation, and only then given its name: the key file is never seen
    // half written. A leftover of an interrupted attempt has a name of its
    // own and is in nobody's way.
    QTemporaryFile pending(m_keyPath + QStringLiteral(".new-XXXXXX"));
    const auto fail = [&](const QString &reason) {
        message = QStringLiteral("the key file %1 cannot be written (%2)").arg(QDir::toNativeSeparators(m_keyPath), reason);
        forget(key);
        return false;
    };
    if (!pending.open())
        return fail(pending.errorString());
    key.resize(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    if (pending.write(key) != key.size() || !pending.flush())
        return fail(pending.errorString());
    if (::fsync(pending.handle()) != 0)
        return fail(systemError(errno));
    const int published = publishWithoutReplacing(pending.fileName(), m_keyPath);
    if (published == EEXIST) {
        // Another process made the key meanwhile: its key is the one to use.
        forget(key);
        return readKey(key, message);
    }
    if (published != 0)
        return fail(systemError(published));
    syncFolder(folder);
    return true;
}

SecretStore::Result SecretStore::seal(const QString &plain) const
{
    if (plain.isEmpty())
        return {};
    Result r;
    QByteArray key;
    if (!sodiumReady()) {
        r.ok = false;
        r.message = QStringLiteral("the encryption library cannot be initialised");
        return r;
    }
    if (!(QFileInfo::exists(m_keyPath) ? readKey(key, r.message) : createKey(key, r.message))) {
        r.ok = false;
        return r;
    }
    const QByteArray message = plain.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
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
    r.ok = false;
    QByteArray key;
    if (!sodiumReady() || !readKey(key, r.message))
        return r;
    const QByteArray box = QByteArray::fromBase64(stored.mid(int(strlen(kEncryptedPrefix))).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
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
    if (opened != 0) {
        r.message =
            QStringLiteral("the value was encrypted with another key than %1").arg(QDir::toNativeSeparators(m_keyPath));
        return r;
    }
    r.ok = true;
    r.text = QString::fromUtf8(plain);
    return r;
}

} // namespace gw
