/*
 * Gathers the small sections of the report from a project's saved files and passes the page on to
 * memory or to a file. collect runs its collectors in turn on one ProjectReport, each filling
 * fields of its own. A file that cannot be read leaves its message in the section's problem field,
 * and the collectors after it still run. For BACnet objects and data offsets a flag tells a
 * section the variant lacks from one that is merely empty.
 */
#include "report/project_report.h"

#include <QBuffer>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/value_text.h"
#include "comm/comm_parameters_file.h"
#include "maps/map_lists.h"
#include "profibus/data_offsets.h"

namespace gw::report {

namespace {

constexpr int kMaxCellLength = 60;

// A long cell (a certificate) is shown by its start and its length.
QString shownCell(const QString &text)
{
    if (text.size() <= kMaxCellLength)
        return text;
    // The cut start has its line breaks and runs of blanks reduced to single blanks, while the
    // count is that of the whole text: a cell of 1500 characters ends in "… (1500 characters)".
    return text.left(kMaxCellLength).simplified() + QStringLiteral("… (%1 characters)").arg(text.size());
}

// Either commProblem is set or the parameters are filled, not both. A file never saved gets a
// message of its own, apart from one that cannot be read.
void collectCommParameters(const AppContext &context, ProjectReport &report)
{
    const CommParametersFile file(context.files.commParameters);
    if (!file.exists()) {
        report.commProblem = QStringLiteral("pargen.xml has not been saved yet.");
        return;
    }
    if (!file.result()) {
        report.commProblem = file.result().message;
        return;
    }
    report.commParameters = shownParameters(context.variant, context.language, commFileValues(file, context.variant));
    for (ShownParameter &p : report.commParameters)
        p.value = shownCell(p.value);
}

void collectBacnetObjects(const AppContext &context, XmlFileCache *cache, const object_map_export::EntryLoad *read,
                          ProjectReport &report)
{
    report.hasBacnetObjects = context.variant.stepsAfterStep3().contains(Step::BacnetAccess);
    if (!report.hasBacnetObjects)
        return;
    // Entries the caller has already read are used as they are; otherwise the map is read here,
    // through `cache` if there is one.
    const object_map_export::EntryLoad load = read ? *read
                                                   : object_map_export::buildEntries(context.files.bacnetAccess,
                                                                                     context.language, cache);
    // No return here: entries that came with a failure are still listed beside the problem.
    if (!load.result)
        report.bacnetProblem = load.result.message;
    report.bacnetObjects = load.entries;
}

void collectDataOffsets(const AppContext &context, ProjectReport &report)
{
    report.hasDataOffsets = context.variant.hasDataOffsets();
    if (!report.hasDataOffsets)
        return;
    const data_offsets::OffsetsLoad load = data_offsets::load(context.files);
    if (!load.result) {
        report.offsetsProblem = load.result.message;
        return;
    }
    for (const data_offsets::SlaveOffsets &slave : load.slaves)
        for (const auto side : {data_offsets::Side::Input, data_offsets::Side::Output}) {
            const QList<data_offsets::ByteOffset> &bytes = side == data_offsets::Side::Input ? slave.inputs
                                                                                             : slave.outputs;
            // Only bytes whose offset text gives a position of 0 or more get a row; the rest are
            // left out. `i` counts from 0 within the slave's side.
            for (int i = 0; i < bytes.size(); ++i)
                if (data_offsets::positionOf(bytes[i].offset) >= 0)
                    report.dataOffsets << OffsetRow{slave.address,
                                                    side == data_offsets::Side::Input ? QStringLiteral("Input")
                                                                                      : QStringLiteral("Output"),
                                                    i, bytes[i].offset.trimmed(), bytes[i].mnemonic};
        }
}

// The lists of the variant's map files that are not kept per slave (those
// have their own sections), under the captions of their dialogs.
void collectMapTables(const AppContext &context, ProjectReport &report)
{
    for (const map_lists::MapList &list : map_lists::lists(context)) {
        // A map file that does not exist is no problem to report; its lists just do not appear.
        if (list.perSlave || !QFileInfo::exists(list.file))
            continue;
        const map_lists::Saved saved = map_lists::exportSaved(context, list);
        if (!saved.result) {
            // Several lists can fail with the same message, for instance when they share a file,
            // so each message is kept once.
            if (!report.mapProblems.contains(saved.result.message))
                report.mapProblems << saved.result.message;
            continue;
        }
        // Row 0 of the saved table holds the headings, hence the loop from 1. value(0) gives empty
        // headings for an empty table, and the loop then does not run.
        MapTable table{list.title, saved.table.value(0), {}};
        for (qsizetype r = 1; r < saved.table.size(); ++r) {
            QStringList row;
            for (const QString &cell : saved.table[r])
                row << shownCell(cell);
            table.rows << row;
        }
        report.mapTables << table;
    }
}

} // namespace

ProjectReport collect(const AppContext &context, const QDateTime &date, XmlFileCache *cache,
                      const object_map_export::EntryLoad *bacnetObjects)
{
    ProjectReport report;
    report.projectName = QFileInfo(context.projectDir).fileName();
    report.variantTitle = context.variant.title();
    report.date = date;
    collectCommParameters(context, report);
    collectBacnetObjects(context, cache, bacnetObjects, report);
    collectDataOffsets(context, report);
    collectMapTables(context, report);
    return report;
}

QByteArray html(const AppContext &context, const QDateTime &date)
{
    QByteArray page;
    QBuffer buffer(&page);
    // The buffer appends straight to `page` and must be open for writing before writePage uses it.
    buffer.open(QIODevice::WriteOnly);
    writePage(context, date, buffer);
    return page;
}

FileResult writeReport(const AppContext &context, const QString &path, const QDateTime &date)
{
    // The lambda hands on writePage's bool, by which saveNamedFile learns that a write was
    // refused.
    return saveNamedFile(
        path, [&](QIODevice &out) { return writePage(context, date, out); }, context.projectDir);
}

} // namespace gw::report
