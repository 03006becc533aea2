/*
 * Turns the bytes of a compiled bank file into readable text and says why when they are none.
 * Control runs from readBankFile, which loads a file once its kind and size are accepted, to
 * dumpBankFile, which judges the size again, and on to decode, which picks a decoder by variant,
 * size and, for variant 14, content. bankFileSizes is the one table behind the size tests, the
 * read limit and the messages. Decoders append to a shared QTextStream; those that can refuse
 * return the reason, empty for success. ByteImage throws on reads outside the image, and
 * decodeRecord confines that to one record.
 */
#include "compiler/bank_dump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "compiler/bacnet_image.h"
#include "compiler/byte_image.h"
#include "compiler/can_image.h"
#include "compiler/canopen_image.h"
#include "compiler/general_block.h"
#include "compiler/iec_dump.h"
#include "compiler/iec_gateway.h"
#include "compiler/iec_image.h"
#include "compiler/offset_block.h"
#include "compiler/profibus_image.h"

namespace gw {

namespace {

// Decodes one record into a text of its own; a record whose offsets point
// outside the image is reported and decoding goes on with the next one.
void decodeRecord(QTextStream &out, int index, const std::function<void(QTextStream &)> &decode)
{
    // What decode wrote before a throw stays in this local string and is dropped, so out gets the
    // report but never half a record.
    QString text;
    QTextStream recordOut(&text);
    try {
        decode(recordOut);
        recordOut.flush();
        out << text;
    } catch (const std::out_of_range &) {
        out << "  record " << index << " points outside the image\n";
    }
}

QString hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')).toUpper(); }

QString octets(const ByteImage &b, qsizetype offset)
{
    return QStringLiteral("%1.%2.%3.%4").arg(b.at(offset)).arg(b.at(offset + 1)).arg(b.at(offset + 2)).arg(b.at(offset + 3));
}

// Stops at the first zero, after width bytes or at the end of the image. The size is tested before
// the read, so an offset past the end gives an empty string, while a negative one still throws.
QString zeroEnded(const ByteImage &b, qsizetype offset, qsizetype width)
{
    QString s;
    for (qsizetype i = 0; i < width && offset + i < b.size() && b.at(offset + i) != 0; ++i)
        s += QChar(b.at(offset + i));
    return s;
}

void checksum(QTextStream &out, const ByteImage &b)
{
    // The sum is at most 2044 x 255 = 521220, so it cannot wrap in 32 bits. The outcome is only
    // printed here; generalBlockProblem is what refuses a block.
    const bool ok = b.u32At(kChecksumOffset) == b.byteSum(0, kChecksumOffset);
    out << "  checksum                 " << b.u32At(kChecksumOffset) << (ok ? " (correct)" : " (WRONG)") << '\n';
}

// These fixed offsets are read outside decodeRecord, which holds because generalBlockFile passes
// an image of kBlockSize bytes. at() yields a std::uint8_t, which the stream takes as an int, so
// one-byte fields print as numbers and not as characters.
void generalBlockV7(QTextStream &out, const ByteImage &b)
{
    out << "General block\n"
        << "  format constant          " << b.u32At(0) << '\n'
        << "  MS/TP bit rate           " << b.u32At(12) << '\n'
        << "  MS/TP data bits          " << b.u16At(16) << '\n'
        << "  MS/TP parity             " << b.u16At(18) << '\n'
        << "  MS/TP stop bits          " << b.u32At(20) << '\n'
        << "  IP address               " << octets(b, 40) << '\n'
        << "  subnet mask              " << octets(b, 44) << '\n'
        << "  gateway                  " << octets(b, 48) << '\n'
        << "  product code             " << b.u16At(58) << '\n'
        << "  BACnet UDP port          " << b.u16At(104) << '\n'
        << "  BACnet device identifier " << b.u32At(168) << '\n'
        << "  MS/TP device instance    " << b.u32At(328) << '\n'
        << "  MS/TP MAC address        " << b.at(332) << '\n'
        << "  Max Master               " << b.at(333) << '\n'
        << "  Max Info Frames          " << b.at(334) << '\n'
        << "  MS/TP network            " << b.u16At(336) << '\n'
        << "  BACnet device name       \"" << zeroEnded(b, 588, 16) << "\"\n"
        << "  BACnet flags             " << b.u32At(604) << " (BBMD " << ((b.u32At(604) & 1) ? "on" : "off") << ", FDR "
        << ((b.u32At(604) & 2) ? "on" : "off") << ")\n"
        << "  bank2 load address       0x" << QString::number(b.u32At(608), 16).toUpper() << '\n'
        << "  PROFIBUS master address  " << b.at(620) << '\n'
        << "  PROFIBUS bit rate        " << b.u32At(624) << '\n'
        << "  object counts            ";
    // The counts lie in two runs, since offset 168 already holds the device identifier: type 8 is
    // read at 132 + 4 * 8 = 164, type 9 at 288.
    for (int t = 0; t < kBacnetTypeCount; ++t)
        out << (t ? " " : "") << b.u32At(t < 9 ? 132 + 4 * t : 288 + 4 * (t - 9));
    out << '\n';
    checksum(out, b);
}

void generalBlockStream(QTextStream &out, const ByteImage &b)
{
    out << "General block\n"
        << "  fieldbus bit rate        " << b.u32At(0) << '\n'
        << "  serial bit rate          " << b.u32At(8) << '\n'
        << "  serial parity            " << b.u32At(12) << '\n'
        << "  DeviceNet MAC ID         " << b.u32At(24) << '\n'
        << "  IP address               " << octets(b, 40) << '\n'
        << "  subnet mask              " << octets(b, 44) << '\n'
        << "  gateway                  " << octets(b, 48) << '\n'
        << "  port                     " << b.u16At(54) << '\n'
        << "  PROFIBUS master address  " << b.at(58) << '\n'
        << "  product code             " << b.at(59) << '\n'
        << "  PROFIBUS bit rate        " << b.u32At(60) << '\n'
        << "  companion address        " << octets(b, 72) << " port " << b.u16At(76) << '\n'
        << "  PROFIBUS slave mode      " << b.at(78) << '\n'
        << "  flags                    0x" << QString::number(b.u32At(80), 16).toUpper() << '\n'
        << "  Modbus answer delay      " << b.u32At(340) << '\n'
        << "  station name             \"" << zeroEnded(b, 344, 16) << "\"\n"
        << "  data sizes               " << b.u32At(360) << ", " << b.u32At(364) << '\n';
    checksum(out, b);
}

// The string at a device address of the per-slave area: its length byte and bytes.
QByteArray stringAt(const ByteImage &image, std::uint32_t address, std::uint32_t areaAddress)
{
    // The file holds device addresses; the distance from the start of the area, which lies right
    // behind the station table, gives the offset. An address 10 bytes into the area is byte
    // kStationTableSize + 10. Both operands are widened to signed numbers first, so the difference
    // does not wrap.
    const qsizetype offset = kStationTableSize + (qsizetype(address) - qsizetype(areaAddress));
    if (address < areaAddress || offset >= image.size())
        return {};
    // The length byte is not part of the result. mid() cuts at the end of the image, so a length
    // above the bytes left returns just those.
    return image.bytes().mid(offset + 1, image.at(offset));
}

void station(QTextStream &out, const ByteImage &p, std::uint32_t areaAddress, int a)
{
    // An entry holds the kind, the flags, the time-out at 2 and the interval at 6, then device
    // addresses at 8, 12 and 16 for the Prm string, the Cfg string and the output length byte.
    const qsizetype e = a * kStationEntrySize;
    const int kind = p.at(e);
    if (kind == NoStation)
        return;
    if (kind == OwnMaster) {
        out << "  " << a << ": gateway master\n";
        return;
    }
    // The same address step as in stringAt, but without its early return: for an offset outside
    // the image at() throws, and decodeRecord prints its report in place of the whole station.
    const qsizetype outputs = kStationTableSize + (qsizetype(p.u32At(e + 16)) - qsizetype(areaAddress));
    const int outputCount = p.at(outputs);
    out << "  " << a << ": slave" << (kind == SlaveReadsConfiguration ? " (configuration read from the device)" : "")
        << ", flags " << p.at(e + 1) << ", time-out " << p.u16At(e + 2) << " x 128 ms, min slave interval "
        << p.u16At(e + 6) << '\n'
        << "      Prm " << hex(stringAt(p, p.u32At(e + 8), areaAddress)) << '\n'
        << "      Cfg " << hex(stringAt(p, p.u32At(e + 12), areaAddress)) << '\n'
        << "      output bytes " << outputCount << '\n';
}

// A kind missing here ends the decoding in stations. One added here but not handled in station
// would print as a slave.
bool isStationKind(int kind)
{
    return kind == NoStation || kind == OwnMaster || kind == ConfiguredSlave || kind == SlaveReadsConfiguration;
}

// Returns why the table is none the compiler writes: a station of a kind
// it never writes (what follows it is not decoded). Empty when it is one.
QString stations(QTextStream &out, const ByteImage &p, std::uint32_t areaAddress)
{
    out << "PROFIBUS stations\n";
    for (int a = 0; a < kStationCount; ++a) {
        // Read outside decodeRecord, so a table cut short would throw to the caller; both callers
        // first make sure of kStationTableSize bytes.
        const int kind = p.at(a * kStationEntrySize);
        if (!isStationKind(kind)) {
            out << "  " << a << ": unknown kind " << kind << '\n';
            return QStringLiteral("station %1 is of kind %2, which no bank file holds").arg(a).arg(kind);
        }
        decodeRecord(out, a, [&](QTextStream &record) { station(record, p, areaAddress, a); });
    }
    return {};
}

// What every general block the compiler writes holds: its checksum and
// the constants of its format. Empty when the block holds them.
QString generalBlockProblem(const ByteImage &b, const Variant &variant)
{
    // The same sum as in checksum, but here it decides whether generalBlockFile goes on to the
    // stations. For variants other than 7 and 14 it is the only test.
    const std::uint32_t sum = b.byteSum(0, kChecksumOffset);
    if (b.u32At(kChecksumOffset) != sum)
        return QStringLiteral("the checksum of the general block is %1, but its bytes add up to %2")
            .arg(b.u32At(kChecksumOffset))
            .arg(sum);
    if (variant.number() == 7 && b.u32At(0) != v7::kFormatConstant)
        return QStringLiteral("the format constant is %1, not %2").arg(b.u32At(0)).arg(v7::kFormatConstant);
    if (variant.number() == 14 && (b.u16At(v14::kConstant10000) != 10000 || b.at(v14::kConstant2) != 2))
        return QStringLiteral("the constants at offsets %1 and %2 are %3 and %4, not 10000 and 2")
            .arg(v14::kConstant10000)
            .arg(v14::kConstant2)
            .arg(b.u16At(v14::kConstant10000))
            .arg(b.at(v14::kConstant2));
    return {};
}

void bacnetImage(QTextStream &out, const ByteImage &b)
{
    out << "Broadcast distribution table\n";
    for (int i = 0; i < kBdtEntries; ++i) {
        const qsizetype e = i * kBdtEntrySize;
        if (b.bytes().mid(e, kBdtEntrySize) == QByteArray(kBdtEntrySize, '\0'))
            continue;
        // These addresses are stored last octet first, the reverse of what octets reads: the bytes
        // 1, 2, 3, 4 print as 4.3.2.1.
        const auto address = [&](qsizetype o) {
            return QStringLiteral("%1.%2.%3.%4").arg(b.at(o + 3)).arg(b.at(o + 2)).arg(b.at(o + 1)).arg(b.at(o));
        };
        out << "  " << i + 1 << ": " << (b.at(e) ? "enabled " : "disabled") << ' ' << address(e + 4) << " mask "
            << address(e + 8) << " port " << b.u16At(e + 2) << '\n';
    }
    // The text area follows N records (2047, or 1023 with 32-character
    // descriptions); the first object's text is the area's first or second byte.
    const std::uint32_t firstText = b.u32At(256 + 8);
    // The layout is inferred from the text address in the first record, at 256 + 8. If it is the
    // start of the long layout's text area or one more, that layout holds; any other value selects
    // the short one. The choice sets both where the texts start and how many records the loop may
    // visit.
    const std::uint32_t longArea = BacnetImage(true).textAreaAddress();
    const bool longTexts = firstText == longArea || firstText == longArea + 1;
    const BacnetImage layout(longTexts);
    const std::uint32_t textAddress = layout.textAreaAddress();
    const qsizetype textOffset = 256 + qsizetype(layout.capacity()) * kBacnetRecordSize;
    out << "BACnet objects (descriptions up to " << layout.descriptionLimit() << " characters)\n";
    for (int i = 0; i < layout.capacity(); ++i) {
        const qsizetype r = 256 + qsizetype(i) * kBacnetRecordSize;
        // An ordinal of 0 ends the list, so records have to fill the table without gaps; one
        // behind a gap would not print.
        if (b.u16At(r + 12) == 0)
            break;
        decodeRecord(out, i, [&](QTextStream &record) {
            // The 33 bytes leave room for 32 characters and a zero. A text address past the end of
            // the image gives an empty description, not a report, because zeroEnded tests the size
            // before it reads.
            const QString description = zeroEnded(b, textOffset + (qsizetype(b.u32At(r + 8)) - textAddress), 33);
            record << "  " << i << ": ordinal " << b.u16At(r + 12) << (b.at(r + 7) & 1 ? " write" : " read ")
                   << " slave " << b.at(r + 15) << " position " << b.u32At(r) << " bit " << b.at(r + 14) << " length "
                   << b.at(r + 6) << " unit " << b.u16At(r + 4) << (b.at(r + 7) & 2 ? " swapped" : "") << " \""
                   << description << "\"\n";
        });
    }
}

// Each used position of the other side's arrays with the slave byte copied there.
void offsetBlock(QTextStream &out, const ByteImage &b)
{
    const std::pair<const char *, qsizetype> sides[] = {{"input", 0}, {"output", kOutputOffsetsStart}};
    for (const auto &[name, start] : sides) {
        out << "Offset block, " << name << " array\n";
        // Each position is a pair of bytes, slave address and byte number, and address 255 marks
        // it unused. In the input array the bytes 5 and 3 at offset 20 print as position 10, slave
        // 5, input byte 3.
        for (qsizetype o = 0; o < kOutputOffsetsStart / 2; ++o) {
            const int address = b.at(start + 2 * o);
            if (address == 255)
                continue;
            out << "  " << o << ": slave " << address << ' ' << name << " byte " << b.at(start + 2 * o + 1) << '\n';
        }
    }
}

// An unused address keeps its place in the list: 4, 0xFFFF, 6 becomes "4 - 6".
QString byteAddresses(const ByteImage &b, qsizetype at, int count)
{
    QStringList list;
    for (int k = 0; k < count; ++k)
        list << (b.u16At(at + 2 * k) == 0xFFFF ? QStringLiteral("-") : QString::number(b.u16At(at + 2 * k)));
    return list.join(u' ');
}

// The used records of the six CANopen tables: those that differ from an
// empty record.
void canopenTables(QTextStream &out, const ByteImage &b)
{
    const char *names[kCanopenTableCount] = {"SDO server read",  "SDO server write", "SDO client read",
                                             "SDO client write", "receive PDO",      "transmit PDO"};
    ByteImage empty(kCanopenRecordSize);
    empty.fill(12, 8, 0xFF);
    for (int t = 0; t < kCanopenTableCount; ++t) {
        out << "CANopen table " << t + 1 << " (" << names[t] << ") at 0x"
            << QString::number(kCanopenTableAddresses[static_cast<size_t>(t)], 16).toUpper() << '\n';
        for (int i = 0; i < kCanopenTableRecords[static_cast<size_t>(t)]; ++i) {
            const qsizetype r = canopenTableOffset(t) + i * kCanopenRecordSize;
            if (b.bytes().mid(r, kCanopenRecordSize) == empty.bytes())
                continue;
            // Slave, code and byte count sit at 30, 29 and 28 in all six tables, but the bytes
            // before them differ: the SDO tables have four addresses from 20, the PDO tables eight
            // from 12. The table number therefore has to choose the reading.
            out << "  " << i << ": slave " << b.at(r + 30) << ", code " << b.at(r + 29);
            if (t < 4)
                out << ", index 0x" << QString::number(b.u16At(r + 4), 16).toUpper() << " sub " << b.at(r + 6)
                    << ", node " << b.at(r + 7) << ", poll " << b.u32At(r + 8) << ", bytes " << b.at(r + 28)
                    << ", addresses " << byteAddresses(b, r + 20, 4) << '\n';
            else
                out << ", COB-ID 0x" << QString::number(b.u32At(r), 16).toUpper() << ", time " << b.u32At(r + 8)
                    << ", bytes " << b.at(r + 28) << ", addresses " << byteAddresses(b, r + 12, 8) << '\n';
        }
    }
}

// The used frame records of bank_can.bin.
void canFrames(QTextStream &out, const ByteImage &b)
{
    out << "CAN frames\n";
    for (int i = 0; i < kCanImageRecords; ++i) {
        const qsizetype r = i * kCanRecordSize;
        if (b.bytes().mid(r, kCanRecordSize) == QByteArray(kCanRecordSize, '\0'))
            continue;
        // Bit 31 is the flag for the extended format that receiveRecord and sendRecord set, not
        // part of the identifier: 0x80000123 prints as COB-ID 0x123 (2.0B).
        const std::uint32_t cobId = b.u32At(r);
        QStringList map;
        // The map prints as byteMap stores it, counted from 0: a mapping of 1 in the project shows
        // as 0 here.
        for (int k = 0; k < 8; ++k)
            map << (b.at(r + 16 + k) == 255 ? QStringLiteral("-") : QString::number(b.at(r + 16 + k)));
        out << "  " << i << ": slave " << b.at(r + 12) << (b.at(r + 13) ? " send" : " receive") << ", COB-ID 0x"
            << QString::number(cobId & 0x7FFFFFFF, 16).toUpper() << ((cobId & 0x80000000u) ? " (2.0B)" : " (2.0A)")
            << ", timer " << b.u32At(r + 4) << ", time-out " << b.u32At(r + 8) << ", bytes " << b.at(r + 14) << ", map "
            << map.join(u' ') << '\n';
    }
}

bool isCanVariant(const Variant &variant) { return variant.number() == 11 || variant.number() == 12; }

// bank.bin: the general block and, except in variant 14, the PROFIBUS
// image behind it. Returns why the bytes are no such file; empty when they
// are one.
QString generalBlockFile(QTextStream &out, const QByteArray &bytes, const Variant &variant)
{
    // The image has the full block size whatever the input length, so the fixed offsets below stay
    // inside it. Fields print before generalBlockProblem judges them, so a refused block still
    // shows its values.
    ByteImage general(kBlockSize);
    general.put(0, bytes.left(kBlockSize));
    if (variant.number() == 7)
        generalBlockV7(out, general);
    else if (variant.number() == 14)
        out << iec_dump::generalBlock(general.bytes());
    else
        generalBlockStream(out, general);
    if (isCanVariant(variant))
        out << "  CAN frames               " << general.u32At(36) << '\n';
    if (variant.hasCanopenFiles())
        out << "  CANopen node             " << general.u32At(404) << '\n'
            << "  CANopen flags            " << general.u32At(408) << '\n'
            << "  CANopen start delay ms   " << general.u32At(412) << '\n'
            << "  CANopen SDO time-out     " << general.u32At(416) << '\n'
            << "  CANopen table counts     " << general.u32At(420) << ' ' << general.u32At(424) << ' '
            << general.u32At(428) << ' ' << general.u32At(432) << ' ' << general.u32At(436) << ' ' << general.u32At(440)
            << '\n';
    // Behind a general block that is none, the stations would be noise.
    if (const QString problem = generalBlockProblem(general, variant); !problem.isEmpty())
        return problem;
    // Variant 14 ends here: decode passes its bank.bin at exactly kBlockSize bytes, and its
    // PROFIBUS image is the separate bank1.bin.
    if (bytes.size() < kBlockSize + kStationTableSize)
        return {};
    // A separate image puts the station table at offset 0, as in bank1.bin, so stations serves
    // both and only the area address differs.
    ByteImage profibus(bytes.size() - kBlockSize);
    profibus.put(0, bytes.mid(kBlockSize));
    return stations(out, profibus, kSlaveDataAddress);
}

// The decoding of bytes of a size one of the variant's bank files has;
// returns why they are none, empty when they are one.
QString decode(QTextStream &out, const QByteArray &bytes, const Variant &variant)
{
    ByteImage b(bytes.size());
    b.put(0, bytes);
    // The fixed sizes have to be tested before the fall-through to bank.bin, whose range can
    // contain them: the 67840 bytes of a BACnet image lie between 4608 and 98688 and would
    // otherwise be read as a general block.
    if (bytes.size() == kBacnetImageSize && variant.number() == 7) {
        bacnetImage(out, b);
        return {};
    }
    if (bytes.size() == kCanImageSize && isCanVariant(variant)) {
        canFrames(out, b);
        return {};
    }
    if (bytes.size() == kCanopenImageSize && variant.hasCanopenFiles()) {
        canopenTables(out, b);
        return {};
    }
    if (bytes.size() == kBlockSize && variant.hasDataOffsets()) {
        offsetBlock(out, b);
        return {};
    }
    // bank1.bin and bank2.bin both span a range of sizes, so the content has to tell the IEC image
    // apart first.
    if (variant.number() == 14 && iec_dump::isIecImage(bytes)) {
        out << iec_dump::iecImage(bytes);
        return {};
    }
    // Variants other than 14 have only bank.bin left at this point. For variant 14 what goes on is
    // read as bank1.bin; bytes too few for its station table can only have passed the size test as
    // a bank2.bin, hence the message about the missing mark.
    if (variant.number() != 14 || bytes.size() == kBlockSize)
        return generalBlockFile(out, bytes, variant);
    // bank1.bin: the PROFIBUS image alone
    if (bytes.size() < kStationTableSize)
        return QStringLiteral("%1 bytes without the mark of an IEC 61850 image (the certificate table address 0x%2)")
            .arg(bytes.size())
            .arg(QString::number(iec_image::kLoadAddress + iec_image::kHeaderSize, 16).toUpper());
    return stations(out, b, kSlaveDataAddressV14);
}

QString sizeText(const BankFileSize &file)
{
    if (file.smallest == file.largest)
        return QStringLiteral("%1 (%2 bytes)").arg(file.name).arg(file.smallest);
    return QStringLiteral("%1 (%2 to %3 bytes)").arg(file.name).arg(file.smallest).arg(file.largest);
}

} // namespace

// bank.bin is in each list, so none is empty, which bankFileSizeList relies on. A size added for a
// variant other than 14 also needs a branch in decode, or its bytes would be read as a general
// block.
QList<BankFileSize> bankFileSizes(const Variant &variant)
{
    if (variant.number() == 14)
        return {{QStringLiteral("bank.bin"), kBlockSize, kBlockSize},
                {QStringLiteral("bank1.bin"), kStationTableSize, kProfibusImageMaxSize},
                {QStringLiteral("bank2.bin"), iec_image::kHeaderSize, iec_image::kCapacity}};
    QList<BankFileSize> sizes{
        {QStringLiteral("bank.bin"), kBlockSize + kStationTableSize, kBlockSize + kProfibusImageMaxSize}};
    if (variant.number() == 7)
        sizes.append({QStringLiteral("bank2.bin"), kBacnetImageSize, kBacnetImageSize});
    if (isCanVariant(variant))
        sizes.append({QStringLiteral("bank_can.bin"), kCanImageSize, kCanImageSize});
    if (variant.hasCanopenFiles())
        sizes.append({QStringLiteral("bank2.bin"), kCanopenImageSize, kCanopenImageSize});
    if (variant.hasDataOffsets())
        sizes.append({QStringLiteral("bank2.bin"), kBlockSize, kBlockSize});
    return sizes;
}

qsizetype largestBankFile(const Variant &variant)
{
    qsizetype largest = 0;
    for (const BankFileSize &file : bankFileSizes(variant))
        largest = std::max(largest, file.largest);
    return largest;
}

bool isBankFileSize(qsizetype size, const Variant &variant)
{
    // Kept in a variable because begin() and end() must belong to the same list, and each call of
    // bankFileSizes builds a new one.
    const QList<BankFileSize> sizes = bankFileSizes(variant);
    return std::any_of(sizes.begin(), sizes.end(),
                       [size](const BankFileSize &file) { return size >= file.smallest && size <= file.largest; });
}

QString bankFileSizeList(const Variant &variant)
{
    QStringList texts;
    for (const BankFileSize &file : bankFileSizes(variant))
        texts << sizeText(file);
    // takeLast needs at least one item. One file prints alone, two as "a or b", three as "a, b or
    // c".
    const QString last = texts.takeLast();
    return texts.isEmpty() ? last : texts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString dumpBankFile(const QByteArray &bytes, const Variant &variant, bool *recognised)
{
    QString text;
    QString problem;
    // decode counts on this test: many of its reads stand outside decodeRecord, so bytes that are
    // too short would let std::out_of_range escape to the caller.
    if (isBankFileSize(bytes.size(), variant)) {
        QTextStream out(&text);
        problem = decode(out, bytes, variant);
    } else {
        problem = QStringLiteral("%1 bytes, and its bank files are %2")
                      .arg(QString::number(bytes.size()), bankFileSizeList(variant));
    }
    if (recognised)
        *recognised = problem.isEmpty();
    if (problem.isEmpty())
        return text;
    // What was decoded stays: it shows where the bytes part from a bank file.
    return text + QStringLiteral("Not a bank file of %1: %2\n").arg(variant.configuratorCode(), problem);
}

FileResult readBankFile(const QString &path, const Variant &variant, QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return FileResult::failure(QStringLiteral("%1 does not exist").arg(shown));
    // A folder, a device or a pipe: no size to judge, and perhaps no end.
    if (!info.isFile())
        return FileResult::failure(QStringLiteral("%1 is not a regular file, so it is no bank file").arg(shown));
    // All four texts go into one arg call, which fills the places in a single pass, so a path that
    // itself contains "%2" is shown unchanged.
    if (!isBankFileSize(info.size(), variant))
        return FileResult::failure(
            QStringLiteral("%1 is %2 bytes, so it is no bank file: the bank files of %3 are %4")
                .arg(shown, QString::number(info.size()), variant.configuratorCode(), bankFileSizeList(variant)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString()));
    // Never more than the largest bank file (and one byte to tell a file
    // that grew since): its size is judged again on the bytes read.
    bytes = file.read(largestBankFile(variant) + 1);
    // read() returns no bytes on failure as well, so error() is what tells a failed read from an
    // empty one.
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(QStringLiteral("Cannot read %1: %2").arg(shown, file.errorString()));
    return {};
}

} // namespace gw
