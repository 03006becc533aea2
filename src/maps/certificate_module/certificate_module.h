#pragma once

// Reading certificates needs Qt Network and, through it, the TLS library;
// loading those would add to the start of every command, most of which
// never see a certificate. So the reading lives in a module of its own,
// libgwconfig-certificates.so, loaded when the first certificate is read.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// True when `pem` holds one or more PEM certificates ("-----BEGIN
// CERTIFICATE-----" ... "-----END CERTIFICATE-----"), each one readable;
// then `subject` and `expiry` are those of the first.
extern "C" bool gwReadPemCertificates(const QByteArray &pem, QString *subject, QDateTime *expiry);

namespace gw::certificate_module {

inline constexpr char kFileName[] = "libgwconfig-certificates.so";
inline constexpr char kFunctionName[] = "gwReadPemCertificates";
using ReadFunction = decltype(&gwReadPemCertificates);

// Where the module is looked for, relative to the executable's folder: an
// installed copy keeps it in ../lib/gwconfig beside its bin folder; the build
// tree in lib/gwconfig beside the programs, which it shares with the test,
// benchmark and fuzz programs one folder down.
inline QStringList searchFolders() { return {QStringLiteral("../lib/gwconfig"), QStringLiteral("lib/gwconfig")}; }

} // namespace gw::certificate_module
