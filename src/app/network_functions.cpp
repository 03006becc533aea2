/*
 * Loads the network module at run time and hands out its two functions as typed pointers. load()
 * goes through the search folders in order and lets resolve() try each file it finds; the first
 * that gives both functions wins. Otherwise the result has null pointers and the collected reasons
 * in `failure`. forThisProgram() does this once and keeps the outcome, good or bad, for the rest
 * of the run.
 */
#include "app/network_functions.h"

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
    // resolve() on a QLibrary loads the file first if needed, so a module that cannot be loaded
    // also shows up as null pointers here.
    found.readPemCertificates = reinterpret_cast<network_module::ReadPemCertificatesFunction>(
        module->resolve(network_module::kReadPemCertificates));
    found.httpGet = reinterpret_cast<network_module::HttpGetFunction>(module->resolve(network_module::kHttpGet));
    // Callers get both functions or neither, so testing one pointer is enough.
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
        // An absent file is no failure yet; `failures` collects only files that exist but could
        // not be used.
        if (!QFileInfo::exists(path))
            continue;
        NetworkFunctions found = resolve(std::make_shared<QLibrary>(path));
        if (found.failure.isEmpty())
            return found;
        failures << found.failure;
    }
    if (failures.isEmpty())
        failures << QStringLiteral("%1 is not in %2 of %3")
                        .arg(QLatin1String(network_module::kFileName),
                             network_module::searchFolders().join(QStringLiteral(" or ")),
                             QDir::toNativeSeparators(programs.absolutePath()));
    return {{}, nullptr, nullptr, failures.join(QStringLiteral("; "))};
}

const NetworkFunctions &NetworkFunctions::forThisProgram()
{
    // Initialised by the first call only, which must therefore come after the application object
    // is created.
    static const NetworkFunctions functions =
        QCoreApplication::instance() != nullptr
            ? load(QCoreApplication::applicationDirPath())
            : NetworkFunctions{{}, nullptr, nullptr, QStringLiteral("no application object to locate it")};
    return functions;
}

} // namespace gw
