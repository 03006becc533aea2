/*
 * Commands that turn a project into files, and one that reads a bank file back as text. Those that
 * start from a project first make the folder the context's project, then take its lock where they
 * write into it, and only then do the work. Results go to stdout, and failures to stderr with exit
 * code 1.
 */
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

int compileCommand(CommandCall &call)
{
    AppContext &context = call.context();
    QTextStream &err = call.err;
    if (!useProjectArgument(context, call.arguments[0], err))
        return 1;
    // Held in a local until the function returns, so it covers both reading the project and
    // writing the bank files.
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
    // Notes, like warnings, go to stderr and leave the exit code at 0, so stdout carries only the
    // file list.
    for (const QString &note : compiled.notes)
        err << "note: " << note << '\n';
    for (const BankFile &file : compiled.files)
        call.out << file.name << ' ' << file.bytes.size() << '\n';
    return 0;
}

namespace {

// A command that writes one file from the project, PROJECT_DIR OUTPUT, and
// prints the path of what it wrote.
int writeProjectFileCommand(CommandCall &call, const std::function<FileResult(AppContext &, const QString &)> &write)
{
    AppContext &context = call.context();
    const QString &output = call.arguments[1];
    if (!useProjectArgument(context, call.arguments[0], call.err))
        return 1;
    // Declared outside the condition so that the lock lives on through write() below.
    std::unique_ptr<ProjectLock> lock;
    // The lock is taken only when the output lies in the project. With project /p, the output
    // /p/out/a.html needs it, while /p2/a.html does not. This must follow useProjectArgument,
    // since the test compares with the context's project folder.
    if (writesIntoProject(context, output) && !(lock = lockProjectForWriting(context, call.err)))
        return 1;
    if (const FileResult written = write(context, output); !written) {
        call.err << written.message << '\n';
        return 1;
    }
    call.out << QDir::toNativeSeparators(output) << '\n';
    return 0;
}

} // namespace

int exportObjectsCommand(CommandCall &call)
{
    return writeProjectFileCommand(
        call, [](AppContext &context, const QString &output) { return exportObjectMap(context, output); });
}

int reportCommand(CommandCall &call)
{
    return writeProjectFileCommand(call, [](AppContext &context, const QString &output) {
        return report::writeReport(context, output, QDateTime::currentDateTime());
    });
}

int dumpCommand(CommandCall &call)
{
    QByteArray bytes;
    if (const FileResult read = readBankFile(call.arguments[0], call.variant, bytes); !read) {
        call.err << "gwconfig: " << read.message << '\n';
        return 1;
    }
    // dumpBankFile clears this for bytes it does not recognise; its text is printed either way,
    // and the flag picks the stream and the exit code.
    bool recognised = true;
    const QString text = dumpBankFile(bytes, call.variant, &recognised);
    (recognised ? call.out : call.err) << text;
    return recognised ? 0 : 1;
}

} // namespace gw::cli
