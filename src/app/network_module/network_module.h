#pragma once

// Qt Network, and through it the TLS, Kerberos and proxy libraries, takes a
// noticeable part of a program's start, and only two things need it:
// reading certificates and the version check. Both live in a module of
// their own, libgwconfig-network.so, loaded when first used (see
// app/network_functions.h); no program links Qt Network itself.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QObject;

// True when `pem` holds one or more PEM certificates ("-----BEGIN
// CERTIFICATE-----" ... "-----END CERTIFICATE-----"), each one readable;
// then `subject` and `expiry` are those of the first.
extern "C" bool gwReadPemCertificates(const QByteArray &pem, QString *subject, QDateTime *expiry);

// What an HTTP GET hands back: the body of a 2xx answer of at most the
// allowed size; nothing after any failure (no connection, another status,
// an answer too long, aborted).
using HttpGetDone = std::function<void(const std::optional<QByteArray> &body)>;

// Sends one plain HTTP GET of `url` as old web servers expect it: no proxy,
// no HTTP/2, no kept-alive connection, no cookies or cache, the User-Agent
// given. The request's object is returned, a descendant of `owner`; its
// abort() slot, called through the meta-object, ends the request early.
// `done` follows exactly once, from the event loop or from abort(), in the
// context of `owner`.
extern "C" QObject *gwHttpGet(QObject *owner, const QUrl &url, const QString &userAgent, qint64 maxBytes,
                              HttpGetDone done);

namespace gw::network_module {

inline constexpr char kFileName[] = "libgwconfig-network.so";
inline constexpr char kReadPemCertificates[] = "gwReadPemCertificates";
inline constexpr char kHttpGet[] = "gwHttpGet";
using ReadPemCertificatesFunction = decltype(&gwReadPemCertificates);
using HttpGetFunction = decltype(&gwHttpGet);

// Where the module is looked for, relative to the executable's folder: an
// installed copy keeps it in ../lib/gwconfig beside its bin folder; the build
// tree in lib/gwconfig beside the programs, which it shares with the test,
// benchmark and fuzz programs one folder down.
inline QStringList searchFolders() { return {QStringLiteral("../lib/gwconfig"), QStringLiteral("lib/gwconfig")}; }

} // namespace gw::network_module
