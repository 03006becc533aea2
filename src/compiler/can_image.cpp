/*
 * Compiles the CAN frames of the slaves into fixed-size records and builds the general block for
 * the CAN variants. For each slave, buildCanImage checks the frame counts before it writes a
 * record, and nextRecord hands out the offsets while counting in frameCount. buildCanGeneralBlock
 * stores a frame count it is given, so that count has to be known first. Missing parameters, wrong
 * counts and unreadable frame numbers end in a CompileError; an unreadable byte mapping does not.
 */
#include "compiler/can_image.h"

#include <algorithm>

#include "app/value_text.h"
#include "compiler/comm_parameters_reader.h"
#include "compiler/compile_error.h"
#include "compiler/general_block.h"
#include "maps/can_frames.h"

namespace gw {

namespace {

using can_frames::Direction;

constexpr std::uint8_t kCanProductCode = 8;
constexpr std::uint32_t kCanPort = 2007;

// The numbers of one frame, each required to read.
class FrameReader {
public:
    FrameReader(const Slave &slave, Direction direction, int index)
        : m_slave(slave), m_direction(direction), m_index(index)
    {}

    std::uint32_t number(const QString &text, const char *field) const
    {
        // A negative result is taken as unreadable text. The index counts from 0 here and from 1
        // in the message.
        const qint64 n = decimalOrHexNumber(text);
        if (n < 0)
            throw CompileError(
                QStringLiteral("Net_Profi.xml, slave %1, %2 frame %3: the %4 %5 is not a number")
                    .arg(m_slave.address)
                    .arg(m_direction == Direction::Receive ? QStringLiteral("receive") : QStringLiteral("send"))
                    .arg(m_index + 1)
                    .arg(QLatin1String(field), quotedValue(text)));
        return static_cast<std::uint32_t>(n);
    }

private:
    // Held by reference, so a reader must not outlive its slave; receiveRecord and sendRecord each
    // build one for a single record.
    const Slave &m_slave;
    Direction m_direction;
    int m_index;
};

// The byte map: mapping p >= 1 (taken as one byte) is PROFIBUS byte p - 1;
// 0 or no number is 255.
void byteMap(ByteImage &b, qsizetype record, const std::array<QString, kCanFrameDefBytes> &mapping)
{
    for (int k = 0; k < kCanFrameDefBytes; ++k) {
        // Unlike in FrameReader::number, an unreadable entry is no error: its negative value is
        // raised to 0. The mask comes before the test for 0, so 8 is stored as 7, while 256
        // becomes 0 and is stored as 255.
        const std::uint32_t p = static_cast<std::uint32_t>(std::max<qint64>(decimalOrHexNumber(mapping[size_t(k)]), 0))
                                & 0xFF;
        b.u8(record + 16 + k, p > 0 ? p - 1 : 255);
    }
}

void receiveRecord(ByteImage &b, qsizetype record, const Slave &slave, int i)
{
    const CanReceiveFrame &f = slave.canReceiveFrames[static_cast<size_t>(i)];
    const FrameReader r(slave, Direction::Receive, i);
    const std::uint32_t extended = can_frames::isExtended(f.cobIdType) ? 0x80000000u : 0;
    b.u32(record, r.number(f.cobId, "CobID") | extended);
    // A receive record sets the time-out at 8 and does not write the timer at 4; a send record
    // does the reverse.
    b.u32(record + 8, r.number(f.timeout, "TimeOut"));
    b.u8(record + 12, static_cast<std::uint32_t>(slave.address));
    b.u8(record + 13, 0);
    b.u8(record + 14, r.number(f.dataLength, "Dimension"));
    byteMap(b, record, f.byteMapping);
}

void sendRecord(ByteImage &b, qsizetype record, const Slave &slave, int i)
{
    const CanSendFrame &f = slave.canSendFrames[static_cast<size_t>(i)];
    const FrameReader r(slave, Direction::Send, i);
    const std::uint32_t extended = can_frames::isExtended(f.cobIdType) ? 0x80000000u : 0;
    b.u32(record, r.number(f.cobId, "CobID") | extended);
    // The period is read even for a frame sent on data change, which stores 0, so it has to be a
    // number in both cases.
    const std::uint32_t timer = r.number(f.sendPeriod, "Timer Send");
    b.u32(record + 4, f.sendType.trimmed().toUpper() == can_frames::onDataChange().toUpper() ? 0 : timer);
    b.u8(record + 12, static_cast<std::uint32_t>(slave.address));
    b.u8(record + 13, 1);
    b.u8(record + 14, r.number(f.dataLength, "Dimension"));
    byteMap(b, record, f.byteMapping);
}

qsizetype nextRecord(CanImageResult &result)
{
    // frameCount is both the index of the next free record and the total so far. Testing before
    // the increment makes kCanImageRecords - 1 the last index given out.
    if (result.frameCount >= kCanImageRecords)
        throw CompileError(QStringLiteral("Net_Profi.xml: the project has more CAN frames than the %1 the gateway holds")
                               .arg(kCanImageRecords));
    return qsizetype(result.frameCount++) * kCanRecordSize;
}

// The frames a list holds before its first that is wholly empty (as a
// frame the file does not have reads).
template <typename Frame> int framesHeld(const std::array<Frame, kCanFramesMax> &frames)
{
    // With frames 1, 2 and 4 filled and 3 empty the result is 2; a list without an empty frame
    // gives kCanFramesMax.
    const auto end = std::find(frames.begin(), frames.end(), Frame());
    return int(end - frames.begin());
}

// A count above the frames the file holds would compile empty frames.
template <typename Frame>
void requireCountedFrames(const Slave &slave, int count, const std::array<Frame, kCanFramesMax> &frames,
                          const char *countElement, const char *listElement)
{
    // A count below the frames held passes, and the frames beyond it are left out. A negative
    // count passes too and compiles none.
    const int held = framesHeld(frames);
    if (count > held)
        throw CompileError(QStringLiteral("Net_Profi.xml, slave %1: the element %2 counts %3 frames, but %4 holds %5")
                               .arg(slave.address)
                               .arg(QLatin1String(countElement))
                               .arg(count)
                               .arg(QLatin1String(listElement))
                               .arg(held));
}

} // namespace

CanImageResult buildCanImage(const std::vector<Slave> &slaves)
{
    CanImageResult result;
    // Records follow the order of the slaves, receive before send: a first slave with 2 receive
    // frames and 1 send frame fills records 0 to 2, and the next slave starts at 3.
    for (const Slave &slave : slaves) {
        requireCountedFrames(slave, slave.canReceiveFrameCount, slave.canReceiveFrames, "Num_Rec_Frames_CAN",
                             "Def_Rec_Frames_CAN");
        requireCountedFrames(slave, slave.canSendFrameCount, slave.canSendFrames, "Num_Send_Frames_CAN",
                             "Def_Send_Frames_CAN");
        for (int i = 0; i < std::clamp(slave.canReceiveFrameCount, 0, kCanFramesMax); ++i)
            receiveRecord(result.image, nextRecord(result), slave, i);
        for (int i = 0; i < std::clamp(slave.canSendFrameCount, 0, kCanFramesMax); ++i)
            sendRecord(result.image, nextRecord(result), slave, i);
    }
    return result;
}

void requireCommParameters(const CommParametersReader &p)
{
    // Without the file the block would hold zeros: the device must not get
    // a configuration that was never set.
    if (!p.exists())
        throw CompileError(QStringLiteral("pargen.xml is missing: save Set Communication first."));
}

ByteImage buildCanGeneralBlock(const Variant &variant, const CommParametersReader &p, int frameCount,
                               std::uint8_t &masterAddress)
{
    requireCommParameters(p);
    ByteImage b(kBlockSize);
    masterAddress = static_cast<std::uint8_t>(p.mandatory(QStringLiteral("Profi_ID"), 0, 255));
    const std::uint32_t profibusRate = profibusBitRate(p.mandatory(QStringLiteral("Profi_Baud")));
    const std::uint32_t canRate = canopenBitRate(p.mandatory(QStringLiteral("CAN_Baud")) & 0xFF);
    b.u32(0, canRate);
    b.u32(4, canRate);
    b.u32(36, static_cast<std::uint32_t>(frameCount));
    // Variant 11 takes its address and mask from the parameters, first octet at the lowest offset;
    // otherwise the fixed pair below is used.
    if (variant.number() == 11) {
        for (int i = 0; i < 4; ++i) {
            b.u8(40 + i, static_cast<std::uint32_t>(p.mandatory(QStringLiteral("Eth_IP%1").arg(i + 1), 0, 255)));
            b.u8(44 + i, static_cast<std::uint32_t>(p.mandatory(QStringLiteral("Eth_SM%1").arg(i + 1), 0, 255)));
        }
    } else {
        b.put(40, QByteArray("\xC0\xA8\x02\xCD", 4)); // 192.168.2.205
        // The explicit length keeps the closing zero byte, at which a plain C string would end.
        b.put(44, QByteArray("\xFF\xFF\xFF\x00", 4)); // 255.255.255.0
    }
    b.fill(48, 4, 255);
    b.u16(52, 10000);
    b.u16(54, kCanPort);
    b.u16(56, kCanPort);
    b.u8(58, masterAddress);
    b.u8(59, kCanProductCode);
    b.u32(60, profibusRate);
    b.u32(64, 2);
    // Has to stay the last write: a byte changed afterwards would no longer match the stored sum,
    // and generalBlockProblem would refuse the block.
    storeBlockChecksum(b);
    return b;
}

} // namespace gw
