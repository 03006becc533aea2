#include "app/version_check.h"

#include <QUrlQuery>

#include "app/network_functions.h"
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
    // Catches an empty text as well as a lone sign. On failure the caller's value is left
    // untouched.
    if (i == digits.size())
        return false;
    int result = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // No range check is made here: the one caller passes four characters, so 9999 is the
        // largest result.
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
    // Five characters are needed because index 4 is read below. "1.20" gives -1, and anything
    // after the fifth character is ignored.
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
    // An unreadable version on either side counts as not newer. Local "1.201" against "VER. 1.205"
    // compares 1201 with 1205 and gives true; equal versions give false.
    return local != -1 && offered != -1 && local < offered;
}

QString versionServerAddress()
{
    QString address = qEnvironmentVariable("GWCONFIG_VERSION_SERVER").trimmed();
    if (address.isEmpty())
        address = Variant::makerWebAddress();
    // The query path begins with a slash, so one left here would be doubled. A mirror address may
    // end in several.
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
        if (m_request)
            abortRequest(m_request); // reported through requestFinished as a failure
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
    const NetworkFunctions &network = NetworkFunctions::forThisProgram();
    if (!internetAllowed || !url.isValid() || url.host().isEmpty() || network.httpGet == nullptr) {
        if (internetAllowed && network.httpGet == nullptr)
            qWarning("gwconfig: no version check: the network module did not load (%s)", qPrintable(network.failure));
        // Answer the way a failed request would: later, from the event loop.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
            if (generation == m_generation && m_running)
                finish(false);
            },
            Qt::QueuedConnection);
        return true;
    }

    const QString userAgent = QStringLiteral("gwconfig/%1 %2").arg(m_variant.configuratorCode(), m_variant.version());
    m_request = network.httpGet(this, url, userAgent, kMaxAnswerBytes,
                                [this, generation](const std::optional<QByteArray> &body) {
        if (generation == m_generation)
            requestFinished(body);
    });
    m_deadline.start(m_timeoutMs);
    return true;
}

void VersionCheck::requestFinished(const std::optional<QByteArray> &body)
{
    m_request = nullptr;
    m_deadline.stop();
    // A request without a body becomes an empty answer, which answerNamesNewerVersion() takes as
    // "no newer version".
    finish(answerNamesNewerVersion(m_variant.version(), body ? decodeTextFile(*body) : QString()));
}

void VersionCheck::finish(bool newer)
{
    // Cleared before the signal, so that a slot connected to finished() can call start() again at
    // once.
    m_running = false;
    emit finished(newer);
}

void VersionCheck::abortRequest(QObject *request)
{
    // The request's abort() slot: the type lives in the network module.
    QMetaObject::invokeMethod(request, "abort");
}

void VersionCheck::cancel()
{
    ++m_generation; // the aborted request's answer is dropped
    m_deadline.stop();
    if (QObject *request = m_request) {
        // Cleared before the abort, so that anything running during the abort finds no request
        // left to act on.
        m_request = nullptr;
        abortRequest(request);
    }
    m_running = false;
}

} // namespace gw
