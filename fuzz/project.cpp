// A whole project of which one file is the input: the example project with
// the file the first byte chooses replaced, compiled for the variant the
// second byte chooses, each bank image dumped, `gwconfig check` run and the
// project's report written.

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "app/app_context.h"
#include "cli/cli.h"
#include "compiler/bank_dump.h"
#include "compiler/compile_project.h"
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "report/project_report.h"

namespace {

using namespace gw;

const char *const kProjectFiles[] = {"pargen.xml",
                                     "Net_Profi.xml",
                                     "Profi_Opt.xml",
                                     "BACnet_SetAccess.xml",
                                     "BACnet_BDT.xml",
                                     "GSD_File/VLTIO8.gsd",
                                     "DefOffset.xml",
                                     "PDO_Access.xml",
                                     "SDO_Client_Access.xml",
                                     "SDO_Server_Access.xml",
                                     "BACnet_Master_Access.xml",
                                     "IEC61850_Variables.xml",
                                     "TLS_Known_Cert.xml"};
constexpr int kFileCount = int(std::size(kProjectFiles));

QString projectFolder() { return fuzz::scratchFolder() + QStringLiteral("/project"); }

// The example project's files, copied once; the fuzzed file is put back
// after every run so that each input meets the same project.
class ExampleProject {
public:
    ExampleProject()
    {
        for (const char *name : kProjectFiles) {
            QFile file(QStringLiteral(GW_EXAMPLES "/boiler_house/") + QLatin1String(name));
            m_originals << (file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt);
            restore(m_originals.size() - 1);
        }
    }
    void replace(int index, const QByteArray &bytes) const
    {
        fuzz::writeScratchFile(QStringLiteral("project/") + QLatin1String(kProjectFiles[index]), bytes);
    }
    void restore(int index) const
    {
        const QString name = QStringLiteral("project/") + QLatin1String(kProjectFiles[index]);
        if (m_originals[index])
            fuzz::writeScratchFile(name, *m_originals[index]);
        else
            QFile::remove(QDir(fuzz::scratchFolder()).filePath(name));
    }

private:
    QList<std::optional<QByteArray>> m_originals;
};

void compileDumpAndReport(const Variant &variant)
{
    AppContext context(variant, fuzz::scratchFolder());
    context.useProjectFolder(projectFolder());
    const CompileResult compiled = compileProject(context);
    for (const BankFile &bank : compiled.files)
        dumpBankFile(bank.bytes, variant);
    report::html(context, QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
}

void check(const Variant &variant)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::execute(variant, cli::parseInvocation({QStringLiteral("check"), projectFolder()}), fuzz::scratchFolder(),
                 outStream, errStream);
}

} // namespace

GW_FUZZ_TARGET(project)
{
    static const ExampleProject example;
    const int file = fuzz::takeChoice(data, size, kFileCount);
    const Variant variant = fuzz::takeVariant(data, size);
    example.replace(file, fuzz::bytesOf(data, size));
    compileDumpAndReport(variant);
    check(variant);
    example.restore(file);
    return 0;
}
