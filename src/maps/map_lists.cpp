#include "maps/map_lists.h"

#include "app/app_context.h"
#include "app/grid_block.h"
#include "maps/canopen_maps.h"
#include "profibus/network.h"

namespace gw::map_lists {

namespace {

using canopen::MapKind;

// The CLI names of the CANopen lists, by map and list.
const char *const kCanopenNames[3][2] = {
    {"pdo-receive", "pdo-transmit"}, {"sdo-client-read", "sdo-client-write"}, {"sdo-server-read", "sdo-server-write"}};

} // namespace

MapList canopenList(const AppContext &context, int kind, int index)
{
    const canopen::MapLayout &map = canopen::layout(static_cast<MapKind>(kind));
    const canopen::ListLayout &l = map.lists[static_cast<size_t>(index)];
    MapList list;
    list.name = QLatin1String(kCanopenNames[kind][index]);
    list.title = context.text(map.titleText) + QStringLiteral(": ") + context.text(l.pageText);
    list.file = canopen::filePath(static_cast<MapKind>(kind), context.files);
    list.keyColumn = l.keyColumn;
    list.rows = l.rows;
    for (int c = 1; c <= l.attributes.size(); ++c)
        list.columns << ListColumn{context.text(l.firstHeadingText + c), l.attributes[c - 1], c == l.onChangeColumn};
    return list;
}

namespace {

// The map and list index of a CANopen list's name.
std::optional<std::pair<MapKind, int>> canopenKind(const QString &name)
{
    for (int kind = 0; kind < 3; ++kind)
        for (int index = 0; index < 2; ++index)
            if (name == QLatin1String(kCanopenNames[kind][index]))
                return std::pair{static_cast<MapKind>(kind), index};
    return std::nullopt;
}

// The column of the list that a heading names, 0 for none.
int columnNamed(const MapList &list, const QString &heading)
{
    const QString h = heading.trimmed();
    for (int c = 0; c < list.columns.size(); ++c)
        if (h.compare(list.columns[c].caption.trimmed(), Qt::CaseInsensitive) == 0
            || h.compare(list.columns[c].attribute, Qt::CaseInsensitive) == 0)
            return c + 1;
    return 0;
}

bool blankRow(const QStringList &row)
{
    for (const QString &field : row)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

QList<MapList> lists(const AppContext &context)
{
    QList<MapList> all;
    if (context.variant.hasCanopenFiles())
        for (MapKind kind : {MapKind::Pdo, MapKind::SdoClient, MapKind::SdoServer})
            for (int index = 0; index < 2; ++index)
                all << canopenList(context, static_cast<int>(kind), index);
    return all;
}

std::optional<MapList> find(const AppContext &context, const QString &name)
{
    for (const MapList &list : lists(context))
        if (list.name == name)
            return list;
    return std::nullopt;
}

QList<QStringList> table(const MapList &list, const GridTable &grid)
{
    QList<QStringList> rows;
    QStringList captions;
    for (const ListColumn &c : list.columns)
        captions << c.caption;
    rows << captions;
    for (int r = 1; r <= usedRowCount(grid, list.keyColumn); ++r) {
        QStringList cells;
        for (int c = 1; c <= list.columns.size(); ++c)
            cells << grid.text(r, c);
        rows << cells;
    }
    return rows;
}

Filled fill(const MapList &list, const QList<QStringList> &table, GridTable &grid)
{
    Filled filled;
    grid.clearData();
    if (table.isEmpty())
        return filled;
    QList<int> columns; // the list's column of each table column, 0 for none
    for (const QString &heading : table.first()) {
        columns << columnNamed(list, heading);
        if (columns.last() == 0 && !heading.trimmed().isEmpty())
            filled.notes << QStringLiteral("The column \u201C%1\u201D is no column of %2 and was left out")
                                .arg(heading.trimmed(), list.title);
    }
    qsizetype last = table.size() - 1;
    while (last > 0 && blankRow(table[last]))
        --last;
    if (last > list.rows) {
        filled.failures << QStringLiteral("The file holds %1 rows; %2 holds at most %3").arg(last).arg(list.title).arg(list.rows);
        return filled;
    }
    for (int r = 1; r <= last; ++r)
        for (int k = 0; k < table[r].size() && k < columns.size(); ++k) {
            const int column = columns[k];
            if (column == 0)
                continue;
            QString text = table[r][k];
            if (list.columns[column - 1].checkBox) {
                const std::optional<bool> checked = grid_block::checkValue(text);
                if (!checked) {
                    filled.failures << QStringLiteral("Row %1, \u201C%2\u201D: \u201C%3\u201D is no check-box value "
                                                      "(Y or N, 1 or 0, x or blank)")
                                           .arg(r)
                                           .arg(list.columns[column - 1].caption, text);
                    continue;
                }
                // A blank stays blank, as an untouched box of the dialog is.
                if (!text.trimmed().isEmpty())
                    text = *checked ? QStringLiteral("Y") : QStringLiteral("N");
            }
            grid.setText(r, column, text);
        }
    if (!filled.failures.isEmpty())
        grid.clearData();
    return filled;
}

Saved exportSaved(const AppContext &context, const MapList &list)
{
    Saved saved;
    if (const auto canopen = canopenKind(list.name)) {
        canopen::MapGrids grids = canopen::makeGrids(canopen->first);
        if (saved.result = canopen::read(canopen->first, list.file, grids); saved.result)
            saved.table = table(list, grids[static_cast<size_t>(canopen->second)]);
    }
    return saved;
}

Imported importTable(const AppContext &context, const MapList &list, const QList<QStringList> &rows,
                     const std::vector<Slave> &slaves)
{
    Imported imported;
    const auto canopen = canopenKind(list.name);
    if (!canopen)
        return imported;
    canopen::MapGrids grids = canopen::makeGrids(canopen->first);
    if (imported.result = canopen::read(canopen->first, list.file, grids); !imported.result)
        return imported;
    const Filled filled = fill(list, rows, grids[static_cast<size_t>(canopen->second)]);
    imported.notes = filled.notes;
    imported.failures = filled.failures;
    if (imported.failures.isEmpty())
        imported.failures = canopen::rowFailures(canopen->first, grids, canopen::slaveSizes(slaves), context.language);
    if (!imported.failures.isEmpty())
        return imported;
    imported.result = canopen::write(canopen->first, list.file, grids);
    imported.written = imported.result.ok;
    return imported;
}

} // namespace gw::map_lists
