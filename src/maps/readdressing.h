#pragma once

#include <QHash>
#include <QList>
#include <optional>
#include <vector>

#include "app/xml_file.h"
#include "profibus/data_offsets.h"

namespace gw {

class AppContext;
struct Slave;

// When slaves change their PROFIBUS address in the network editor, the
// maps that name slaves by address follow them: the entries of
// DefOffset.xml and the PROFIBUS_ID cells of the CANopen maps. (The BACnet
// objects and CAN frames are kept with the slave and move anyway.)
namespace readdressing {

// The data offsets as saved before the network is saved with the new
// addresses (the offsets name slaves by the addresses on disk); nothing in
// a variant without data offsets.
struct OffsetsBefore {
    FileResult result;
    std::optional<QList<data_offsets::SlaveOffsets>> slaves;
};
OffsetsBefore readOffsetsBefore(const AppContext &context);

// Once the network is saved as `network`: rewrites the maps with every old
// address of `moves` (old → new, applied at once, so two slaves may swap)
// replaced by its new one. A file that cannot be read or written is a
// failure naming it.
FileResult carryMaps(const AppContext &context, const QHash<int, int> &moves, const OffsetsBefore &offsets,
                     const std::vector<Slave> &network);

} // namespace readdressing

} // namespace gw
