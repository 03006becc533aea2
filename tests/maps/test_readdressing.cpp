/*
 * Checks that stored maps follow a PROFIBUS slave when its address changes. Each test writes maps
 * for the old addresses into a temporary project, passes the old and new address pairs to
 * carryMaps together with the offsets read beforehand, and then reads the files back.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "maps/canopen_maps.h"
#include "maps/readdressing.h"
#include "profibus/network.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

namespace gw {
namespace {

// Two slaves that swap their addresses keep their data offsets.
TEST(Readdressing, DataOffsetsFollowTheirSlaves)
{
    test::TempHome home;
    AppContext context(Variant::lookup(5), home.path());
    context.useProjectFolder(home.path());
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 1, 0}, {4, 1, 0}, {6, 1, 0}}));
    // No offsets file exists yet, but load still returns an entry for each slave of the network
    // file, in its order, so index 0 is address 3.
    data_offsets::OffsetsLoad load = data_offsets::load(context.files);
    ASSERT_TRUE(load.result.ok);
    load.slaves[0].inputs[0] = {"10", "three"};
    load.slaves[1].inputs[0] = {"20", "four"};
    load.slaves[2].inputs[0] = {"30", "six"};
    ASSERT_TRUE(data_offsets::write(context.files.dataOffsets, load.slaves).ok);

    // Read while the network file still lists 3, 4 and 6, because the next write replaces that
    // list.
    const readdressing::OffsetsBefore before = readdressing::readOffsetsBefore(context);
    ASSERT_TRUE(before.result.ok);
    // Saved as the editor saves it: 3 and 4 swapped, 6 removed, a new 7.
    home.write("Net_Profi.xml", test::offsetsNetwork({{4, 1, 0}, {3, 1, 0}, {7, 1, 0}}));
    std::vector<Slave> saved;
    ASSERT_TRUE(readNetProfi(context.files.network, context.variant, saved).ok);
    // The pairs have to be applied as one step. Done one after the other, 3 would become 4 and
    // then 3 again.
    ASSERT_TRUE(readdressing::carryMaps(context, {{3, 4}, {4, 3}}, before, saved).ok);

    const data_offsets::OffsetsLoad after = data_offsets::load(context.files);
    ASSERT_TRUE(after.result.ok);
    ASSERT_EQ(after.slaves.size(), 3);
    EXPECT_EQ(after.slaves[0].address, 4);
    EXPECT_EQ(after.slaves[0].inputs[0].mnemonic, "three");
    EXPECT_EQ(after.slaves[1].inputs[0].mnemonic, "four");
    // The new slave stands where the removed 6 stood, so carrying offsets by list place instead of
    // by address would put 30 here.
    EXPECT_EQ(after.slaves[2].inputs[0].offset, data_offsets::noPosition()); // 7 starts unmapped
}

// The PROFIBUS_ID cells of the CANopen maps follow a changed address.
TEST(Readdressing, CanopenMapsNameTheNewAddress)
{
    test::TempHome home;
    AppContext context(Variant::lookup(8), home.path());
    context.useProjectFolder(home.path());
    using canopen::MapKind;
    canopen::MapGrids pdo = canopen::makeGrids(MapKind::Pdo);
    pdo[0].setText(1, canopen::PdoCobIdColumn, "0x181");
    // Slave 3 is in the address pairs below and must change, while slave 5 in the other grid is
    // not and must stay.
    pdo[0].setText(1, canopen::PdoSlaveColumn, "3");
    pdo[1].setText(1, canopen::PdoCobIdColumn, "0x201");
    pdo[1].setText(1, canopen::PdoSlaveColumn, "5");
    ASSERT_TRUE(canopen::write(MapKind::Pdo, context.files.pdoAccess, pdo).ok);
    canopen::MapGrids client = canopen::makeGrids(MapKind::SdoClient);
    client[1].setText(1, canopen::ClientDeviceColumn, "6");
    // Written in hexadecimal on purpose: the cell is matched by its value, not its text, and comes
    // back as the decimal "7".
    client[1].setText(1, canopen::slaveColumn(MapKind::SdoClient, 1), "0x3");
    ASSERT_TRUE(canopen::write(MapKind::SdoClient, context.files.sdoClientAccess, client).ok);

    // The list of saved slaves is empty, since the CANopen maps need nothing but the address
    // pairs.
    ASSERT_TRUE(readdressing::carryMaps(context, {{3, 7}}, readdressing::readOffsetsBefore(context), {}).ok);
    ASSERT_TRUE(canopen::read(MapKind::Pdo, context.files.pdoAccess, pdo).ok);
    EXPECT_EQ(pdo[0].text(1, canopen::PdoSlaveColumn), "7");
    EXPECT_EQ(pdo[1].text(1, canopen::PdoSlaveColumn), "5");
    ASSERT_TRUE(canopen::read(MapKind::SdoClient, context.files.sdoClientAccess, client).ok);
    EXPECT_EQ(client[1].text(1, canopen::slaveColumn(MapKind::SdoClient, 1)), "7");
    EXPECT_FALSE(QFileInfo::exists(context.files.sdoServerAccess)); // an absent map stays absent
}

} // namespace
} // namespace gw
