/*
 * Implements the two exported functions of the network module on top of Qt Network. The
 * certificate reader is a plain call that fills its outputs on success. The HTTP function builds a
 * request, sends it through a manager owned by the caller's object and returns at once; the
 * finished signal later passes the checked body, or nothing, to the callback.
 */
#include "app/network_module/network_module.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <algorithm>

extern "C" Q_DECL_EXPORT bool gwReadPemCertificates(const QByteArray &pem, QString *subject, QDateTime *expiry)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromData(pem, QSsl::Pem);
    // One unreadable certificate refuses the whole chain, and the outputs are then left untouched.
    if (chain.isEmpty() || std::any_of(chain.begin(), chain.end(), [](const QSslCertificate &c) { return c.isNull(); }))
        return false;
    *subject = chain.first().subjectDisplayName();
    *expiry = chain.first().expiryDate();
    return true;
}

namespace {

// One manager per owner, kept for its later requests.
QNetworkAccessManager *managerOf(QObject *owner)
{
    // Only direct children count, so a manager belonging to some object further down is not
    // borrowed. As a child of `owner`, a new manager is deleted with it.
    auto *manager = owner->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (manager == nullptr) {
        manager = new QNetworkAccessManager(owner);
        manager->setProxy(QNetworkProxy::NoProxy);
    }
    return manager;
}

QNetworkRequest plainRequest(const QUrl &url, const QString &userAgent)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept", "text/html, application/xhtml+xml, application/xml");
    request.setRawHeader("Connection", "close");
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    return request;
}

std::optional<QByteArray> acceptedBody(QNetworkReply *reply, qint64 maxBytes)
{
    // A reply that never got an HTTP status yields 0 here and so falls outside 200 to 299.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        return std::nullopt;
    // Asking for one byte more than allowed reveals an overlong body: with a limit of 1000, a read
    // of 1001 bytes is refused and one of 1000 is accepted.
    QByteArray body = reply->read(maxBytes + 1);
    if (body.size() > maxBytes)
        return std::nullopt;
    return body;
}

} // namespace

extern "C" Q_DECL_EXPORT QObject *gwHttpGet(QObject *owner, const QUrl &url, const QString &userAgent, qint64 maxBytes,
                                            HttpGetDone done)
{
    QNetworkReply *reply = managerOf(owner)->get(plainRequest(url, userAgent));
    // Stops a long download while it is still arriving. abort() also emits finished, so the
    // callback gets its empty result by the usual path.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
    // With `owner` as context, the callback is disconnected once that object is destroyed.
    // deleteLater() only schedules the deletion, so the reply can still be read on the next line.
    QObject::connect(reply, &QNetworkReply::finished, owner, [reply, maxBytes, done = std::move(done)] {
        reply->deleteLater();
        done(acceptedBody(reply, maxBytes));
    });
    return reply;
}
