#pragma once

#include <QString>

namespace gw {

// Keeps secrets of project files (passwords, private keys) encrypted at rest
// under a per-user key file (libsodium secretbox). The element text of an
// encrypted value is kEncryptedPrefix followed by base64(nonce | cipher).
class SecretStore {
public:
    static constexpr const char *kEncryptedPrefix = "gwenc1:";

    // The key file in the user's configuration folder.
    static SecretStore user();
    explicit SecretStore(QString keyPath) : m_keyPath(std::move(keyPath)) {}

    struct Result {
        bool ok = true;
        QString text;    // the plain or encrypted text
        QString message; // why it failed
    };

    // Encrypts `plain`; creates the key file (mode 0600) on first use. An
    // empty value stays empty.
    Result seal(const QString &plain) const;
    // The plain text of an element: an encrypted value is decrypted, a value
    // without the marker (an older file) is returned as it stands.
    Result reveal(const QString &stored) const;

    static bool isSealed(const QString &stored);
    const QString &keyPath() const { return m_keyPath; }

private:
    bool readKey(QByteArray &key, QString &message) const;
    bool createKey(QByteArray &key, QString &message) const;
    QString m_keyPath;
};

} // namespace gw
