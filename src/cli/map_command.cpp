/*
 * Lists, exports and imports the map lists of a project. Export and import share transferList,
 * which checks the slave option, the project and the list name, and then calls the function it was
 * given; import is passed in a wrapper that holds the project lock. A slave number of -1 stands
 * for "no slave" all the way through. Exit code 2 means wrong use of --slave, 1 any other failure.
 */
#include "cli/map_command.h"

#include <QFileInfo>

#include "app/csv.h"
#include "app/xml_file.h"
#include "cli/project_folder.h"
#include "maps/map_lists.h"
#include "profibus/network.h"

namespace gw::cli {

namespace {

// One line per list, name and title parted by a tab; a list kept per slave also says that it needs
// --slave.
int listLists(const AppContext &context, QTextStream &out)
{
    for (const map_lists::MapList &list : map_lists::lists(context))
        out << list.name << '\t' << list.title << (list.perSlave ? " (one per slave: --slave ID)" : "") << '\n';
    return 0;
}

int exportList(const AppContext &context, const map_lists::MapList &list, int slave, const QString &output,
               QTextStream &out, QTextStream &err)
{
    // Takes the list as saved in the project. The result is checked before the output is touched,
    // so a list that cannot be read leaves an existing CSV file as it was.
    const map_lists::Saved saved = map_lists::exportSaved(context, list, slave);
    if (!saved.result) {
        err << saved.result.message << '\n';
        return 1;
    }
    if (const FileResult written = saveNamedFile(output, csv::fileBytes(saved.table), context.projectDir); !written) {
        err << written.message << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(output) << '\n';
    return 0;
}

int importList(const AppContext &context, const map_lists::MapList &list, int slave, const QString &input,
               QTextStream &out, QTextStream &err)
{
    const csv::FileRows rows = csv::readFile(input);
    if (!rows.error.isEmpty()) {
        err << rows.error << '\n';
        return 1;
    }
    std::vector<Slave> slaves;
    // A project without a network file is no error: the import goes on with no slaves. A file that
    // exists but cannot be read stops it.
    if (QFileInfo::exists(context.files.network))
        if (const FileResult network = readNetProfi(context.files.network, context.variant, slaves); !network) {
            err << network.message << '\n';
            return 1;
        }
    const map_lists::Imported imported = map_lists::importTable(context, list, rows.rows, slaves, slave);
    // Printed before either failure test, so the notes appear whether or not the import succeeds.
    for (const QString &note : imported.notes)
        err << "gwconfig: " << note << '\n';
    if (!imported.result) {
        err << imported.result.message << '\n';
        return 1;
    }
    // Here the import itself ran but rows were refused. Every failing row is printed, not just the
    // first, so that they can be corrected in one go.
    if (!imported.failures.isEmpty()) {
        for (const QString &failure : imported.failures)
            err << failure << '\n';
        err << "gwconfig: nothing was imported; " << QDir::toNativeSeparators(list.file) << " is unchanged\n";
        return 1;
    }
    // Names the project's list file that was written, not the CSV file that was read.
    out << QDir::toNativeSeparators(list.file) << '\n';
    return 0;
}

// The slave named with --slave ID, -1 when none is; nothing, said on
// stderr, for an ID that is no number.
std::optional<int> slaveOption(CommandCall &call)
{
    if (!call.options.isSet(QStringLiteral("slave")))
        return -1;
    bool number = false;
    const int slave = call.options.value(QStringLiteral("slave")).toInt(&number);
    // 0 is accepted as an address. Negative numbers are refused although they parse, since
    // --slave=-1 would otherwise pass for "not given".
    if (number && slave >= 0)
        return slave;
    call.err << "gwconfig map: --slave " << call.options.value(QStringLiteral("slave")) << " is no slave address\n";
    return std::nullopt;
}

// Runs `transfer` on the list named by the command's second argument with
// the slave its kind needs; a usage error gives 2.
int transferList(CommandCall &call, int (*transfer)(const AppContext &, const map_lists::MapList &, int,
                                                    const QString &, QTextStream &, QTextStream &))
{
    // Read before the context is made, so a malformed ID ends the command before home or project
    // is touched.
    const std::optional<int> slave = slaveOption(call);
    if (!slave)
        return 2;
    AppContext &context = call.context();
    if (!useProjectArgument(context, call.arguments[0], call.err))
        return 1;
    const std::optional<map_lists::MapList> named = map_lists::find(context, call.arguments[1]);
    if (!named) {
        call.err << "gwconfig: this variant has no list \"" << call.arguments[1]
                 << "\"; gwconfig map list names its lists\n";
        return 1;
    }
    // Both mismatches are caught at once: a per-slave list with slave -1 compares true with false,
    // and a plain list with slave 5 compares false with true. A per-slave list with slave 0
    // passes.
    if (named->perSlave != (*slave >= 0)) {
        call.err << "gwconfig: " << named->name
                 << (named->perSlave ? " is kept per slave: name the slave with --slave ID\n"
                                     : " is no list of a slave: leave out --slave\n");
        return 2;
    }
    return transfer(context, *named, *slave, call.arguments[2], call.out, call.err);
}

// Has the signature transferList expects. The lock is a local here, so it is released only after
// importList has returned.
int lockedImport(const AppContext &context, const map_lists::MapList &list, int slave, const QString &input,
                 QTextStream &out, QTextStream &err)
{
    const std::unique_ptr<ProjectLock> lock = lockProjectForWriting(context, err);
    return lock ? importList(context, list, slave, input, out, err) : 1;
}

} // namespace

int mapListCommand(CommandCall &call)
{
    AppContext &context = call.context();
    if (!useProjectArgument(context, call.arguments[0], call.err))
        return 1;
    return listLists(context, call.out);
}

int mapExportCommand(CommandCall &call) { return transferList(call, exportList); }

int mapImportCommand(CommandCall &call) { return transferList(call, lockedImport); }

} // namespace gw::cli
