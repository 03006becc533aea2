/*
 * Finds the certificate library beside a program and resolves its reading function, so that the
 * TLS libraries load only on demand. The result carries either a callable function or the reason
 * there is none.
 */
#include "maps/certificate_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace gw {

CertificateReader CertificateReader::load(const QString &programFolder)
{
    const QDir programs(programFolder);
    QStringList failures;
    for (const QString &folder : certificate_module::searchFolders()) {
        const QString path = programs.absoluteFilePath(folder + u'/' + QLatin1String(certificate_module::kFileName));
        if (!QFileInfo::exists(path))
            continue;
        // Resolving also loads the library. When that fails, the error is kept and the next folder
        // is still tried.
        auto module = std::make_shared<QLibrary>(path);
        if (auto read = reinterpret_cast<certificate_module::ReadFunction>(module->resolve(certificate_module::kFunctionName)))
            return {module, read, {}};
        failures << module->errorString();
    }
    // An empty list here means that no folder held the file, as load errors were added above.
    if (failures.isEmpty())
        failures << QStringLiteral("%1 is not in %2 of %3")
                        .arg(QLatin1String(certificate_module::kFileName),
                             certificate_module::searchFolders().join(QStringLiteral(" or ")),
                             QDir::toNativeSeparators(programs.absolutePath()));
    return {{}, nullptr, failures.join(QStringLiteral("; "))};
}

const CertificateReader &CertificateReader::forThisProgram()
{
    // The first call decides for the whole run, failures included, so it must come after the
    // application object is created.
    static const CertificateReader reader = QCoreApplication::instance() != nullptr
                                                ? load(QCoreApplication::applicationDirPath())
                                                : CertificateReader{{}, nullptr, QStringLiteral("no application object to locate it")};
    return reader;
}

} // namespace gw
