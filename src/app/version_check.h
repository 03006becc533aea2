#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "app/variant.h"

namespace gw {

// The number of a version text such as "1.201" or "VER. 1.201": the first,
// third, fourth and fifth characters of the part after the first blank,
// read as a decimal integer (1201); -1 when the text gives none.
int versionNumber(const QString &text);

// True when the version server's answer names a newer version than
// `localVersion`. An empty answer and "VER. 0.000" (any letter case) mean
// the server knows no version.
bool answerNamesNewerVersion(const QString &localVersion, const QString &answer);

// The version server: GWCONFIG_VERSION_SERVER when set (a site's mirror),
// else the maker's web site. No trailing '/'.
QString versionServerAddress();
// The question asked of `serverAddress` for the configurator `configuratorCode`.
QUrl versionQueryUrl(const QString &serverAddress, const QString &configuratorCode);

// Asks the version server, by one HTTP GET, for the newest released version
// of the variant's configurator and compares it with the tool's own. Runs
// without blocking; finished() reports the outcome. Every failure (no
// connection, error status, time-out, an oversized answer, no network
// module) reads as "no newer version", because nothing the user can do
// depends on the reason.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;
    // The server answers with one short line; anything much longer is not
    // an answer to this question.
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;

    explicit VersionCheck(Variant variant, QObject *parent = nullptr);
    ~VersionCheck() override;

    // Whole duration a check may take, connection included.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    // Starts a check; finished() follows, always after this call returned.
    // Without `internetAllowed` nothing is sent and the outcome is false.
    // Returns false, changing nothing, while a check is already running.
    bool start(bool internetAllowed);
    // Drops the running check; finished() is not emitted for it.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished(bool newer);

private:
    void requestFinished(const std::optional<QByteArray> &body);
    void finish(bool newer);
    static void abortRequest(QObject *request);

    Variant m_variant;
    int m_timeoutMs = kDefaultTimeoutMs;
    QPointer<QObject> m_request; // the HTTP request of the network module
    QTimer m_deadline;
    bool m_running = false;
    quint64 m_generation = 0; // tells a cancelled check's late events apart
};

} // namespace gw
