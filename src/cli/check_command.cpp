#include "cli/check_command.h"

#include <QDir>
#include <QFileInfo>

#include "app/comon.h"
#include "comm/comm_checks.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"

namespace gw::cli {

namespace {

// The Set Communication checks on pargen.xml, loaded as the dialog loads it.
// Returns false when the file cannot be loaded.
bool checkCommunication(const Comon &comon, QStringList &failures, QTextStream &err)
{
    const CommLoad load = loadCommParameters(comon.files.File_Pargen, comon.variant, SecretStore::user());
    if (!load.result) {
        err << load.result.message << '\n';
        return false;
    }
    for (int text : commCheckFailures(load.parameters))
        failures << QStringLiteral("Set Communication: ") + comon.text(text).trimmed();
    return true;
}

} // namespace

int checkCommand(Comon &comon, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: gwconfig check PROJECT_DIR\n";
        return 2;
    }
    const QFileInfo project(arguments[0]);
    if (!project.isDir()) {
        err << "gwconfig: " << QDir::toNativeSeparators(arguments[0]) << " is not a project folder\n";
        return 1;
    }
    comon.useProjectFolder(project.absoluteFilePath());

    QStringList failures;
    bool readable = checkCommunication(comon, failures, err);
    for (const QString &failure : failures)
        out << failure << '\n';
    return readable && failures.isEmpty() ? 0 : 1;
}

} // namespace gw::cli
