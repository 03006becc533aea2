#include "app/version_check.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "app/text_codec.h"

namespace gw {

namespace {


// A decimal integer: an optional sign, then ASCII digits only.
bool readDecimal(QStringView digits, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (!digits.isEmpty() && (digits[0] == u'+' || digits[0] == u'-')) {
        negative = digits[0] == u'-';
        i = 1;
    }
    if (i == digits.size())
        return false;
    int result = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
    }
    value = negative ? -result : result;
    return true;
}

} // namespace

int versionNumber(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    const QStringView number = trimControl(blank < 0 ? QStringView(text) : QStringView(text).mid(blank + 1));
    if (number.size() < 5)
        return -1;
    // The second character is the point; it is not looked at.
    const QString digits = QString(number[0]) + number[2] + number[3] + number[4];
    int value = 0;
    return readDecimal(digits, value) ? value : -1;
}

bool answerNamesNewerVersion(const QString &localVersion, const QString &answer)
{
    const QString trimmed = trimControl(answer).toString();
    const QString upper = trimmed.toUpper();
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int local = versionNumber(localVersion);
    const int offered = versionNumber(trimmed);
    return local != -1 && offered != -1 && local < offered;
}

QString versionServerAddress()
{
    QString address = qEnvironmentVariable("GWCONFIG_VERSION_SERVER").trimmed();
    if (address.isEmpty())
        address = Variant::makerWebAddress();
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

QUrl versionQueryUrl(const QString &serverAddress, const QString &configuratorCode)
{
    QUrl url(serverAddress + QStringLiteral("/home/download/GetversionSW.asp"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("nomesw"), configuratorCode);
    url.setQuery(query);
    return url;
}

VersionCheck::VersionCheck(Variant variant, QObject *parent) : QObject(parent), m_variant(variant)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort(); // reported through replyFinished as a failure
    });
}

VersionCheck::~VersionCheck() { cancel(); }

bool VersionCheck::start(bool internetAllowed)
{
    if (m_running)
        return false;
    m_running = true;
    const quint64 generation = ++m_generation;

    const QUrl url = versionQueryUrl(versionServerAddress(), m_variant.configuratorCode());
    if (!internetAllowed || !url.isValid() || url.host().isEmpty()) {
        // Answer the way a failed request would: later, from the event loop.
        QMetaObject::invokeMethod(
            this, [this, generation] {
                if (generation == m_generation && m_running)
                    finish(false);
            },
            Qt::QueuedConnection);
        return true;
    }

    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setProxy(QNetworkProxy::NoProxy);
    }
    QNetworkRequest request(url);
    // A plain one-shot request as old web servers expect it: no HTTP/2, no
    // kept-alive connection, no cookies in either direction.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept", "text/html, application/xhtml+xml, application/xml");
    request.setRawHeader("Connection", "close");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("gwconfig/%1 %2").arg(m_variant.configuratorCode(), m_variant.version()));

    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxAnswerBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
    m_deadline.start(m_timeoutMs);
    return true;
}

void VersionCheck::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    m_deadline.stop();

    QString answer;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        const QByteArray body = reply->read(kMaxAnswerBytes + 1);
        if (body.size() <= kMaxAnswerBytes)
            answer = decodeTextFile(body);
    }
    finish(answerNamesNewerVersion(m_variant.version(), answer));
}

void VersionCheck::finish(bool newer)
{
    m_running = false;
    emit finished(newer);
}

void VersionCheck::cancel()
{
    ++m_generation;
    m_deadline.stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_running = false;
}

} // namespace gw

// The meta-object code here rather than in the library's shared moc file,
// so that a program without the version check links no Qt Network.
#include "moc_version_check.cpp"
