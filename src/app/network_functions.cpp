/*
 * Finds the network module on disk, resolves its two functions and hands them out as pointers, or
 * a text saying why there are none. load() walks the search folders and passes each file it finds
 * to resolve(), which accepts a module only when both functions are there. forThisProgram() keeps
 * one result for the whole process. pemTextSummary() works from that result and falls back to the
 * plain text when no certificate can be read.
 */
#include "app/network_functions.h"

#include <QDateTime>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace gw {

namespace {

// The module's functions, or nothing when one is missing from it.
NetworkFunctions resolve(const std::shared_ptr<QLibrary> &module)
{
    NetworkFunctions found;
    found.module = module;
    found.readPemCertificates = reinterpret_cast<network_module::ReadPemCertificatesFunction>(
        module->resolve(network_module::kReadPemCertificates));
    found.httpGet = reinterpret_cast<network_module::HttpGetFunction>(module->resolve(network_module::kHttpGet));
    if (found.readPemCertificates == nullptr || found.httpGet == nullptr)
        return {{}, nullptr, nullptr, module->errorString()};
    return found;
}

} // namespace

NetworkFunctions NetworkFunctions::load(const QString &programFolder)
{
    const QDir programs(programFolder);
    QStringList failures;
    for (const QString &folder : network_module::searchFolders()) {
        const QString path = programs.absoluteFilePath(folder + u'/' + QLatin1String(network_module::kFileName));
        if (!QFileInfo::exists(path))
            continue;
        NetworkFunctions found = resolve(std::make_shared<QLibrary>(path));
        // A file that fails to resolve does not end the search; its error is kept and the next
        // folder still gets its turn.
        if (found.failure.isEmpty())
            return found;
        failures << found.failure;
    }
    // Reached with no failures only when no folder holds the file; otherwise the collected load
    // errors are reported instead.
    if (failures.isEmpty())
        failures << QStringLiteral("%1 is not in %2 of %3")
                        .arg(QLatin1String(network_module::kFileName),
                             network_module::searchFolders().join(QStringLiteral(" or ")),
                             QDir::toNativeSeparators(programs.absolutePath()));
    return {{}, nullptr, nullptr, failures.join(QStringLiteral("; "))};
}

const NetworkFunctions &NetworkFunctions::forThisProgram()
{
    // Initialised on the first call and never again, so a failure is kept too: a first call made
    // before the application object exists leaves the process without the module's functions.
    static const NetworkFunctions functions =
        QCoreApplication::instance() != nullptr
            ? load(QCoreApplication::applicationDirPath())
            : NetworkFunctions{{}, nullptr, nullptr, QStringLiteral("no application object to locate it")};
    return functions;
}

QString pemTextSummary(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    const NetworkFunctions &network = NetworkFunctions::forThisProgram();
    QString subject;
    QDateTime expiry;
    // The pointer is null when loading failed, hence the test before the call. The date is taken
    // in UTC, so it does not vary with the local time zone: 00:30 on 1 March at UTC+2 shows as the
    // last day of February.
    if (network.readPemCertificates && network.readPemCertificates(text.toUtf8(), &subject, &expiry))
        return QStringLiteral("%1, expires %2").arg(subject, expiry.toUTC().date().toString(Qt::ISODate));
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return {};
}

} // namespace gw
