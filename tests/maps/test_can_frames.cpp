#include <gtest/gtest.h>

#include "app/language_table.h"
#include "maps/can_frames.h"

using namespace gw;
using namespace gw::can_frames;

namespace {

// Builds a receive frame in which only the first of the eight byte mappings can be set. That one
// value serves as a marker to tell which frame a mapping belongs to after rows have moved.
CanReceiveFrame receiveFrame(const QString &cobId, const QString &type, const QString &dimension,
                             const QString &firstByte = {})
{
    return {cobId, type, dimension, "100", "", {firstByte, "", "", "", "", "", "", ""}};
}

// One row of input for the check and the message it must give, with an empty message for a row
// that passes. The time field stands for the time-out in a receive list and for the send timer in
// a send list.
struct FrameCase {
    const char *name;
    Direction direction;
    const char *cobId;
    const char *type;
    const char *dimension;
    const char *time;
    const char *message;
};

class FrameCheck : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameCheck, FirstFailureAsTheDialogShowsIt)
{
    const FrameCase c = GetParam();
    GridTable grid = makeGrid(c.direction);
    grid.setText(1, ReceiveCobIdColumn, "5");
    grid.setText(1, ReceiveTypeColumn, standardType());
    grid.setText(1, ReceiveDimensionColumn, "1");
    // The fourth column is the receive time-out or the send timer.
    const int timeColumn = c.direction == Direction::Receive ? int(ReceiveTimeOutColumn) : int(SendTimerColumn);
    grid.setText(1, timeColumn, "0");
    const QString cells[] = {c.cobId, c.type, c.dimension, c.time};
    const int columns[] = {ReceiveCobIdColumn, ReceiveTypeColumn, ReceiveDimensionColumn, timeColumn};
    for (int i = 0; i < 4; ++i)
        grid.setText(2, columns[i], cells[i]);
    EXPECT_EQ(checkFailure(grid, c.direction, LanguageTable()), QString::fromUtf8(c.message));
}

std::string caseName(const ::testing::TestParamInfo<FrameCase> &info) { return info.param.name; }

constexpr Direction R = Direction::Receive;
constexpr Direction S = Direction::Send;

INSTANTIATE_TEST_SUITE_P(Cases, FrameCheck,
                         ::testing::Values(FrameCase{"StandardHighest", R, "2047", "2.0A (11 bits)", "8", "10000000", ""},
                                           FrameCase{"SameCobIdTwice", S, "0x5", "2.0A (11 bits)", "1", "0",
                                                     "Error row 2!! CobID 0x5 is also that of row 1"},
                                           FrameCase{"SameNumberOfTheOtherType", R, "5", "2.0B (29 bits)", "1", "0", ""},
                                           FrameCase{"StandardHexadecimal", R, "0x7FF", "2.0a (11 BITS)", "8", "0", ""},
                                           FrameCase{"StandardTooHigh", R, "2048", "2.0A (11 bits)", "8", "0",
                                                     "Error row 2!! CAN CobID must be between 0x000 and 0x7FF"},
                                           FrameCase{"ExtendedHighest", S, "536870911", "2.0B (29 bits)", "1", "0", ""},
                                           FrameCase{"ExtendedTooHigh", S, "536870912", "2.0B (29 bits)", "1", "0",
                                                     "Error row 2!! CAN CobID must be between 0x000 and 0x1FFFFFFF"},
                                           FrameCase{"EmptyType", R, "5", " ", "1", "0",
                                                     "Error row 2!! CobID Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
                                           FrameCase{"CobIdNotANumber", R, "five", "2.0B (29 bits)", "1", "0",
                                                     "Error row 2!! CAN CobID must be between 0x000 and 0x1FFFFFFF"},
                                           FrameCase{"DimensionZero", S, "5", "2.0A (11 bits)", "0", "0",
                                                     "Error row 2!! CAN Dimension must be between 1 and 8"},
                                           FrameCase{"TimeOutTooLong", R, "5", "2.0A (11 bits)", "1", "10000001",
                                                     "Error row 2!! CAN TimeOut must be between 0 and 10000000 ms"},
                                           FrameCase{"TimerEmpty", S, "5", "2.0A (11 bits)", "1", "",
                                                     "Error row 2!! Timer Send must be between 0 and 10000000 ms"}),
                         caseName);

TEST(CanFrames, AMappingTravelsWithItsFrameAndCobIdZeroEndsTheList)
{
    Slave slave;
    slave.canReceiveFrameCount = 3;
    slave.canReceiveFrames[0] = receiveFrame("0x10", standardType(), "1", "1");
    slave.canReceiveFrames[1] = receiveFrame("0x20", standardType(), "1", "2");
    slave.canReceiveFrames[2] = receiveFrame("0x30", standardType(), "1", "3");
    GridTable grid = makeGrid(Direction::Receive);
    fillGrid(grid, slave, Direction::Receive);
    // Row 2 holds the frame 0x20. After it is removed, 0x30 moves up and must bring its marker "3"
    // along; a marker of "2" would mean that the mapping had stayed at the old position.
    deleteRowAllColumns(grid, 2);
    storeGrid(grid, slave, Direction::Receive);
    ASSERT_EQ(slave.canReceiveFrameCount, 2);
    EXPECT_EQ(slave.canReceiveFrames[1].cobId, "0x30");
    EXPECT_EQ(slave.canReceiveFrames[1].byteMapping[0], "3");
    // The slot freed by the shorter list has to be reset to a default frame, not left with the old
    // 0x30 entry behind the count.
    EXPECT_EQ(slave.canReceiveFrames[2], CanReceiveFrame());

    fillGrid(grid, slave, Direction::Receive);
    grid.setText(1, ReceiveCobIdColumn, "0"); // passes the check, ends what is kept
    EXPECT_EQ(checkFailure(grid, Direction::Receive, LanguageTable()), QString());
    storeGrid(grid, slave, Direction::Receive);
    EXPECT_EQ(slave.canReceiveFrameCount, 0);
}

TEST(CanFrames, BytesBeyondTheDimensionAreNotInUse)
{
    Slave slave;
    slave.canSendFrameCount = 1;
    slave.canSendFrames[0] = {"0x5", standardType(), "3", onTimer(), "10", "", {"1", "2", "3", "4", "x", "", "", "9"}};
    QList<FrameMapping> list = mappings(slave, Direction::Send);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].dimension, 3);
    EXPECT_TRUE(list[0].inUse(2));
    EXPECT_FALSE(list[0].inUse(3));
    EXPECT_EQ(list[0].bytes[4], 0); // not a number
    list[0].bytes[0] = 7;
    storeMappings(list, slave, Direction::Send);
    EXPECT_EQ(slave.canSendFrames[0].byteMapping, (std::array<QString, 8>{"7", "2", "3", "0", "0", "0", "0", "0"}));
}

// A receive frame takes its byte numbers from the slave's output length and a send frame from its
// input length. If the configuration is read from the slave, the configured lengths no longer
// count and both directions offer 244.
TEST(CanFrames, OfferedByteNumbers)
{
    Slave slave;
    slave.inputLength = 6;
    slave.outputLength = 4;
    EXPECT_EQ(offeredByteCount(slave, Direction::Receive), 4);
    EXPECT_EQ(offeredByteCount(slave, Direction::Send), 6);
    slave.readConfigFromSlave = true;
    EXPECT_EQ(offeredByteCount(slave, Direction::Receive), 244);
    EXPECT_EQ(offeredByteCount(slave, Direction::Send), 244);
}

} // namespace
