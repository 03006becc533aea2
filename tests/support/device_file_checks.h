#pragma once

#include <QDir>
#include <QProcess>
#include <QString>

namespace gw::test {

// The independent checkers of the EDS and GSDML files we write, in
// ../shared/tools/device-file-checks: `check-eds` (two CANopen libraries)
// and `check-gsdml` (the GSDML schema). A lone clone has not got them, and
// the tests that run them skip with kNoDeviceFileChecks.
inline QString deviceFileChecker(const char *name)
{
    return QStringLiteral(GW_DEVICE_FILE_CHECKS "/") + QLatin1String(name);
}
inline bool deviceFileChecksPresent() { return QDir(QStringLiteral(GW_DEVICE_FILE_CHECKS)).exists(); }
inline constexpr const char *kNoDeviceFileChecks =
    "the checkers of ../shared/tools/device-file-checks are absent (a lone clone): skipped";

struct CheckerRun {
    int exitCode = -1;
    QString output; // stdout and stderr together
};

// Runs checker `name` on `file`; an exit code of 0 means the file passes.
inline CheckerRun runDeviceFileChecker(const char *name, const QString &file)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(deviceFileChecker(name), {file});
    if (!process.waitForFinished(120000))
        return {-1, QStringLiteral("%1 did not finish: %2").arg(QLatin1String(name), process.errorString())};
    CheckerRun run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   QString::fromUtf8(process.readAll())};
    return run;
}

} // namespace gw::test
