// The map files of the protocol side (first byte: which one): the BDT, the
// BACnet client map, the three CANopen maps, the IEC 61850 variables, the
// known certificates and DefOffset.xml over a network of two slaves.

#include "app/app_context.h"
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "maps/bacnet_bdt.h"
#include "maps/bacnet_client.h"
#include "maps/canopen_maps.h"
#include "maps/iec61850_variables.h"
#include "maps/known_certificates.h"
#include "profibus/data_offsets.h"

namespace {

using namespace gw;

// Builds new grids of the same kind on every call, so rows filled from one input cannot show up in
// the next.
void readCanopenMap(canopen::MapKind kind, const QString &path)
{
    canopen::MapGrids grids = canopen::makeGrids(kind);
    canopen::read(kind, path, grids);
}

void readDataOffsets(const QString &path)
{
    // Only the offsets file carries fuzzed bytes; the network beside it is fixed, so a failure
    // depends on the input alone.
    ProjectFiles files;
    files.dataOffsets = path;
    // This harness writes no file of this name.
    files.commParameters = fuzz::scratchFolder() + QStringLiteral("/no-pargen.xml");
    // The slaves differ in ID (3 and 9) and in size: 4 inputs and 2 outputs against 1 and 8, so
    // mixing them up changes the result.
    files.network = fuzz::writeScratchFile(
        QStringLiteral("offsets-network.xml"),
        "<NETWORK_PROFIBUS><Device><ID>3</ID><Name_GSD>a.gsd</Name_GSD><Model_N>\"A\"</Model_N><Vendor_N>\"V\"</Vendor_N>"
        "<Index_N>1</Index_N><Prm_Data_Len>0</Prm_Data_Len><Prm_Data/><Num_Inp>4</Num_Inp><Num_Out>2</Num_Out><Mod_Sel/>"
        "<Min_Slave_Intervall>6</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device>"
        "<Device><ID>9</ID><Name_GSD>a.gsd</Name_GSD><Model_N>\"A\"</Model_N><Vendor_N>\"V\"</Vendor_N>"
        "<Index_N>1</Index_N><Prm_Data_Len>0</Prm_Data_Len><Prm_Data/><Num_Inp>1</Num_Inp><Num_Out>8</Num_Out><Mod_Sel/>"
        "<Min_Slave_Intervall>6</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device>"
        "</NETWORK_PROFIBUS>");
    const data_offsets::OffsetsLoad load = data_offsets::load(files);
    // Only offsets that loaded are serialized, so the writer is run on slaves the reader accepted.
    if (load.result)
        data_offsets::serialize(load.slaves);
}

} // namespace

GW_FUZZ_TARGET(map_files)
{
    // Must come before bytesOf: it moves `data` and `size` past the selector byte, which would
    // otherwise become the first byte of map.xml. An empty input gives 0, so the BDT reader gets
    // an empty file.
    const int which = fuzz::takeChoice(data, size, 8);
    const QString path = fuzz::writeScratchFile(QStringLiteral("map.xml"), fuzz::bytesOf(data, size));
    switch (which) {
    case 0:
        bacnet_bdt::read(path);
        break;
    case 1: {
        GridTable readGrid = bacnet_client::makeReadGrid();
        GridTable writeGrid = bacnet_client::makeWriteGrid();
        bacnet_client::read(path, readGrid, writeGrid);
        break;
    }
    case 2:
        readCanopenMap(canopen::MapKind::Pdo, path);
        break;
    case 3:
        readCanopenMap(canopen::MapKind::SdoClient, path);
        break;
    case 4:
        readCanopenMap(canopen::MapKind::SdoServer, path);
        break;
    case 5:
        iec61850::read(path);
        break;
    case 6:
        known_certificates::read(path);
        break;
    // Choice 7, the last of the eight.
    default:
        readDataOffsets(path);
    }
    return 0;
}
