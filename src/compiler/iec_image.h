#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "maps/iec61850_variables.h"

namespace gw {

class SecretStore;
class Variant;

// The IEC 61850 image of bank2.bin: the server settings, the TLS keys and
// certificates, the known client certificates and the published variables,
// with absolute device addresses from where the image is loaded.
namespace iec_image {

inline constexpr std::uint32_t kLoadAddress = 0x88000;
inline constexpr qsizetype kCapacity = 100000; // the device's buffer for the image
inline constexpr qsizetype kHeaderSize = 54;
inline constexpr qsizetype kCertificateEntrySize = 8;
inline constexpr qsizetype kVariableRecordSize = 32;

// Header fields.
enum Offset : qsizetype {
    PortOffset = 0,
    TlsEnableOffset = 2,
    KeyAddressOffset = 6,
    KeyLengthOffset = 10,
    KeyPasswordAddressOffset = 14,
    ServerCertificateAddressOffset = 18,
    ServerCertificateLengthOffset = 22,
    RootCertificateAddressOffset = 26,
    RootCertificateLengthOffset = 30,
    CertificateCountOffset = 34,
    CertificateTableAddressOffset = 38,
    ServerPasswordAddressOffset = 42,
    VariableCountOffset = 46,
    VariableTableAddressOffset = 50,
};

// Type and conversion codes of a variable record.
inline constexpr std::uint32_t kTypeDigitalBit = 2;
inline constexpr std::uint32_t kTypeInt = 4;
inline constexpr std::uint32_t kTypeFloat = 6;

// The server side of pargen.xml, secrets in clear.
struct ServerSettings {
    std::uint16_t port = 102;
    bool tls = false;
    bool knownCertificatesOnly = false;
    QString key;
    QString keyPassword;
    QString serverCertificate;
    QString rootCertificate;
    QString password;
};

// Reads pargen.xml as Set Communication does, decrypting the passwords and
// the private key with `secrets`. A missing file gives the defaults; a file
// that cannot be read or a secret that cannot be decrypted (the key file is
// missing or another one) raises CompileError.
ServerSettings readServerSettings(const QString &commParametersPath, const Variant &variant, const SecretStore &secrets);

// Builds the image. The variables are the listed rows of the file, of which
// the enabled ones are compiled; the certificates are the enabled known
// certificates, placed only when TLS and the known-certificate check are
// both on. An image larger than kCapacity raises CompileError naming what
// takes the room.
QByteArray build(const ServerSettings &server, const QList<iec61850::VariableRow> &variables,
                 const QStringList &certificates, QChar decimalSeparator);

} // namespace iec_image

} // namespace gw
