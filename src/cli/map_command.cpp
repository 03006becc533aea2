#include "cli/map_command.h"

#include <QFileInfo>

#include "app/csv.h"
#include "app/xml_file.h"
#include "cli/project_folder.h"
#include "maps/map_lists.h"
#include "profibus/network.h"

namespace gw::cli {

namespace {

constexpr const char *kUsage = "usage: gwconfig map list PROJECT_DIR\n"
                               "       gwconfig map export PROJECT_DIR LIST OUT.csv [--slave ID]\n"
                               "       gwconfig map import PROJECT_DIR LIST IN.csv [--slave ID]\n";

int listLists(const AppContext &context, QTextStream &out)
{
    for (const map_lists::MapList &list : map_lists::lists(context))
        out << list.name << '\t' << list.title << (list.perSlave ? " (one per slave: --slave ID)" : "") << '\n';
    return 0;
}

int exportList(const AppContext &context, const map_lists::MapList &list, int slave, const QString &output,
               QTextStream &out, QTextStream &err)
{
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
    QByteArray bytes;
    if (const FileResult read = readWholeFile(input, bytes); !read) {
        err << read.message << '\n';
        return 1;
    }
    const csv::FileRows rows = csv::readFileBytes(bytes);
    if (!rows.error.isEmpty()) {
        err << QDir::toNativeSeparators(input) << ": " << rows.error << '\n';
        return 1;
    }
    std::vector<Slave> slaves;
    if (QFileInfo::exists(context.files.network))
        if (const FileResult network = readNetProfi(context.files.network, context.variant, slaves); !network) {
            err << network.message << '\n';
            return 1;
        }
    const map_lists::Imported imported = map_lists::importTable(context, list, rows.rows, slaves, slave);
    for (const QString &note : imported.notes)
        err << "gwconfig: " << note << '\n';
    if (!imported.result) {
        err << imported.result.message << '\n';
        return 1;
    }
    if (!imported.failures.isEmpty()) {
        for (const QString &failure : imported.failures)
            err << failure << '\n';
        err << "gwconfig: nothing was imported; " << QDir::toNativeSeparators(list.file) << " is unchanged\n";
        return 1;
    }
    out << QDir::toNativeSeparators(list.file) << '\n';
    return 0;
}

} // namespace

int mapCommand(AppContext &context, const QStringList &options, QTextStream &out, QTextStream &err)
{
    QStringList arguments = options;
    int slave = -1;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--slave")); at >= 0) {
        bool number = false;
        slave = arguments.value(at + 1).toInt(&number);
        if (!number || slave < 0) {
            err << kUsage;
            return 2;
        }
        arguments.remove(at, 2);
    }
    const QString verb = arguments.value(0);
    const bool list = verb == QStringLiteral("list") && arguments.size() == 2;
    const bool transfer = (verb == QStringLiteral("export") || verb == QStringLiteral("import")) && arguments.size() == 4;
    if (!list && !transfer) {
        err << kUsage;
        return 2;
    }
    if (!useProjectArgument(context, arguments[1], err))
        return 1;
    if (list)
        return listLists(context, out);
    const std::optional<map_lists::MapList> named = map_lists::find(context, arguments[2]);
    if (!named) {
        err << "gwconfig: this variant has no list \"" << arguments[2] << "\"; gwconfig map list names its lists\n";
        return 1;
    }
    if (named->perSlave != (slave >= 0)) {
        err << "gwconfig: " << named->name
            << (named->perSlave ? " is kept per slave: name the slave with --slave ID\n" : " is no list of a slave: leave out --slave\n");
        return 2;
    }
    if (verb == QStringLiteral("export"))
        return exportList(context, *named, slave, arguments[3], out, err);
    std::unique_ptr<ProjectLock> lock = lockProjectForWriting(context, err);
    if (!lock)
        return 1;
    return importList(context, *named, slave, arguments[3], out, err);
}

} // namespace gw::cli
