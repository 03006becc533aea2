/*
 * Carries changed slave addresses into the data offsets and the CANopen maps. The caller takes
 * readOffsetsBefore while the old network is still on disk, saves the network, and then hands the
 * result to carryMaps. The offsets are written first, then the CANopen files one by one; the first
 * failure ends the run, and files written by then keep their new addresses.
 */
#include "maps/readdressing.h"

#include "app/app_context.h"
#include "app/value_text.h"
#include "maps/canopen_maps.h"
#include "profibus/network.h"

#include <algorithm>

namespace gw::readdressing {

namespace {

FileResult carryCanopenMaps(const AppContext &context, const QHash<int, int> &moves)
{
    using canopen::MapKind;
    for (MapKind kind : {MapKind::Pdo, MapKind::SdoClient, MapKind::SdoServer}) {
        const QString path = canopen::filePath(kind, context.files);
        canopen::MapGrids grids = canopen::makeGrids(kind);
        if (FileResult read = canopen::read(kind, path, grids); !read)
            return read;
        bool changed = false;
        for (int list = 0; list < 2; ++list) {
            GridTable &grid = grids[static_cast<size_t>(list)];
            const int column = canopen::slaveColumn(kind, list);
            // Row 0 is the heading. Each cell is looked up once, by its old address, so with 5 → 6
            // and 6 → 5 a cell holding 5 ends as 6 and is not moved back.
            for (int r = 1; r < grid.rowCount(); ++r) {
                const qint64 address = decimalOrHexNumber(grid.text(r, column));
                if (const auto move = moves.constFind(static_cast<int>(address)); address >= 0 && move != moves.cend()) {
                    // The new address is written in decimal, even where the old one was typed in
                    // hexadecimal.
                    grid.setText(r, column, QString::number(*move));
                    changed = true;
                }
            }
        }
        // A map in which no address moved is not rewritten.
        if (changed)
            if (FileResult written = canopen::write(kind, path, grids); !written)
                return written;
    }
    return {};
}

} // namespace

OffsetsBefore readOffsetsBefore(const AppContext &context)
{
    OffsetsBefore before;
    if (!context.variant.hasDataOffsets())
        return before;
    data_offsets::OffsetsLoad load = data_offsets::load(context.files);
    before.result = load.result;
    // On a failed load `slaves` stays unset, just as in a variant without offsets; carryMaps looks
    // only at `slaves`, so the caller has to check `result` itself.
    if (load.result)
        before.slaves = std::move(load.slaves);
    return before;
}

FileResult carryMaps(const AppContext &context, const QHash<int, int> &moves, const OffsetsBefore &offsets,
                     const std::vector<Slave> &network)
{
    if (moves.isEmpty())
        return {};
    if (offsets.slaves) {
        // The entries of slaves no longer in the network are left out: a new
        // slave at an address that a removed one had starts unmapped.
        QList<data_offsets::SlaveOffsets> slaves;
        for (data_offsets::SlaveOffsets slave : *offsets.slaves) {
            // An address without a move stays. The test below needs the new address, because
            // `network` already holds the new ones: with 3 → 5, the entry of 3 is kept if the
            // network has a slave 5.
            slave.address = moves.value(slave.address, slave.address);
            if (std::any_of(network.begin(), network.end(), [&](const Slave &d) { return d.address == slave.address; }))
                slaves << slave;
        }
        if (FileResult written = data_offsets::write(context.files.dataOffsets, slaves); !written)
            return written;
    }
    if (context.variant.hasCanopenFiles())
        return carryCanopenMaps(context, moves);
    return {};
}

} // namespace gw::readdressing
