#include "cli/compile_command.h"

#include <QDir>
#include <functional>

#include "app/app_context.h"
#include "cli/project_folder.h"
#include "compiler/bank_dump.h"
#include "compiler/compile_project.h"
#include "maps/object_map_export.h"
#include "report/project_report.h"

namespace gw::cli {

int compileCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: gwconfig compile PROJECT_DIR\n";
        return 2;
    }
    if (!useProjectArgument(context, arguments[0], err))
        return 1;
    const std::unique_ptr<ProjectLock> lock = lockProjectForWriting(context, err);
    if (!lock)
        return 1;
    const CompileResult compiled = compileProject(context);
    if (!compiled.ok) {
        err << compiled.message << '\n';
        return 1;
    }
    if (const FileResult written = writeBankFiles(context.projectDir, compiled.files); !written) {
        err << written.message << '\n';
        return 1;
    }
    // What compiled differently from the files; the bank files are written
    // all the same, as Update Device writes them after showing the same list.
    for (const QString &warning : compiled.warnings)
        err << "warning: " << warning << '\n';
    for (const BankFile &file : compiled.files)
        out << file.name << ' ' << file.bytes.size() << '\n';
    return 0;
}

namespace {

// A command that writes one file from the project, PROJECT_DIR OUTPUT, and
// prints the path of what it wrote.
int writeProjectFileCommand(AppContext &context, const QStringList &arguments, const char *usage,
                            const std::function<FileResult(const QString &)> &write, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 2) {
        err << "usage: " << usage << '\n';
        return 2;
    }
    if (!useProjectArgument(context, arguments[0], err))
        return 1;
    std::unique_ptr<ProjectLock> lock;
    if (writesIntoProject(context, arguments[1]) && !(lock = lockProjectForWriting(context, err)))
        return 1;
    if (const FileResult written = write(arguments[1]); !written) {
        err << written.message << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(arguments[1]) << '\n';
    return 0;
}

} // namespace

int exportObjectsCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return writeProjectFileCommand(
        context, arguments, "gwconfig export-objects PROJECT_DIR OUTPUT.csv",
        [&context](const QString &output) { return exportObjectMap(context, output); }, out, err);
}

int reportCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return writeProjectFileCommand(
        context, arguments, "gwconfig report PROJECT_DIR OUTPUT.html",
        [&context](const QString &output) { return report::writeReport(context, output, QDate::currentDate()); }, out,
        err);
}

int dumpCommand(const Variant &variant, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: gwconfig dump BANK_FILE\n";
        return 2;
    }
    QByteArray bytes;
    if (const FileResult read = readBankFile(arguments[0], variant, bytes); !read) {
        err << "gwconfig: " << read.message << '\n';
        return 1;
    }
    bool recognised = true;
    const QString text = dumpBankFile(bytes, variant, &recognised);
    (recognised ? out : err) << text;
    return recognised ? 0 : 1;
}

} // namespace gw::cli
