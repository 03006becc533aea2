/*
 * Turns the raw bytes of a bank file into readable text. dumpBankFile copies the bytes into a
 * ByteImage, picks a decoder from the file size and the variant, and otherwise decodes a general
 * block that the PROFIBUS image may follow. The decoders read through ByteImage, which throws
 * std::out_of_range outside its buffer. Stations and BACnet objects hold addresses taken from the
 * file, so they run inside decodeRecord, which catches that exception. Elsewhere the size tests
 * made before a decoder runs must ensure that its offsets fit.
 */
#include "compiler/bank_dump.h"

#include <QTextStream>
#include <functional>
#include <stdexcept>

#include "compiler/bacnet_image.h"
#include "compiler/byte_image.h"
#include "compiler/can_image.h"
#include "compiler/canopen_image.h"
#include "compiler/iec_dump.h"
#include "compiler/offset_block.h"
#include "compiler/profibus_image.h"

namespace gw {

namespace {

// Decodes one record into a text of its own; a record whose offsets point
// outside the image is reported and decoding goes on with the next one.
void decodeRecord(QTextStream &out, int index, const std::function<void(QTextStream &)> &decode)
{
    // The record goes into a buffer first, so one that throws halfway leaves no partial line in
    // `out`, just the message below.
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

// Octets print in stored order: bytes 1 2 3 4 give 1.2.3.4. The distribution table stores them the
// other way round and has its own lambda for that.
QString octets(const ByteImage &b, qsizetype offset)
{
    return QStringLiteral("%1.%2.%3.%4").arg(b.at(offset)).arg(b.at(offset + 1)).arg(b.at(offset + 2)).arg(b.at(offset + 3));
}

// Stops at a zero byte, after `width` characters or at the end of the image, whichever comes
// first. An offset past the end therefore gives an empty string, while a negative one still throws
// in at().
QString zeroEnded(const ByteImage &b, qsizetype offset, qsizetype width)
{
    QString s;
    for (qsizetype i = 0; i < width && offset + i < b.size() && b.at(offset + i) != 0; ++i)
        s += QChar(b.at(offset + i));
    return s;
}

void checksum(QTextStream &out, const ByteImage &b)
{
    const bool ok = b.u32At(kChecksumOffset) == b.byteSum(0, kChecksumOffset);
    out << "  checksum                 " << b.u32At(kChecksumOffset) << (ok ? " (correct)" : " (WRONG)") << '\n';
}

void generalBlockV7(QTextStream &out, const ByteImage &b)
{
    // Single bytes from at() print as numbers, because QTextStream has no overload for unsigned
    // char and the value is promoted to int.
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
        << "  BACnet flags             " << b.u32At(604) << " (BBMD " << ((b.u32At(604) & 1) ? "on" : "off")
        << ", FDR " << ((b.u32At(604) & 2) ? "on" : "off") << ")\n"
        << "  bank2 load address       0x" << QString::number(b.u32At(608), 16).toUpper() << '\n'
        << "  PROFIBUS master address  " << b.at(620) << '\n'
        << "  PROFIBUS bit rate        " << b.u32At(624) << '\n'
        << "  object counts            ";
    // The counts lie in two runs of nine: types 0 to 8 at offsets 132 to 164, types 9 to 17 at 288
    // to 320. Type 10, for example, is read at 288 + 4 * 1 = 292.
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
    // The area starts right behind the station table, so areaAddress maps to offset
    // kStationTableSize and areaAddress + 5 to five bytes further. Both operands are converted to
    // signed before subtracting, because an address below the area would wrap round in unsigned
    // arithmetic.
    const qsizetype offset = kStationTableSize + (qsizetype(address) - qsizetype(areaAddress));
    if (address < areaAddress || offset >= image.size())
        return {};
    // The first byte is the length. mid() stops at the end of the image, so an excessive length
    // gives a shorter string instead of an error.
    return image.bytes().mid(offset + 1, image.at(offset));
}

void station(QTextStream &out, const ByteImage &p, std::uint32_t areaAddress, int a)
{
    const qsizetype e = a * kStationEntrySize;
    // Unused entries and the gateway's own entry return before their address fields are read, so
    // whatever those hold cannot cause an error.
    const int kind = p.at(e);
    if (kind == NoStation)
        return;
    if (kind == OwnMaster) {
        out << "  " << a << ": gateway master\n";
        return;
    }
    // The output data begins with its count. An offset past the image makes at() throw, and
    // decodeRecord then reports the station instead of printing it.
    const qsizetype outputs = kStationTableSize + (qsizetype(p.u32At(e + 16)) - qsizetype(areaAddress));
    const int outputCount = p.at(outputs);
    out << "  " << a << ": slave" << (kind == SlaveReadsConfiguration ? " (configuration read from the device)" : "")
        << ", flags " << p.at(e + 1) << ", time-out " << p.u16At(e + 2) << " x 128 ms, min slave interval "
        << p.u16At(e + 6) << '\n'
        << "      Prm " << hex(stringAt(p, p.u32At(e + 8), areaAddress)) << '\n'
        << "      Cfg " << hex(stringAt(p, p.u32At(e + 12), areaAddress)) << '\n'
        << "      output bytes " << outputCount << '\n';
}

void stations(QTextStream &out, const ByteImage &p, std::uint32_t areaAddress)
{
    out << "PROFIBUS stations\n";
    for (int a = 0; a < kStationCount; ++a)
        decodeRecord(out, a, [&](QTextStream &record) { station(record, p, areaAddress, a); });
}

void bacnetImage(QTextStream &out, const ByteImage &b)
{
    out << "Broadcast distribution table\n";
    for (int i = 0; i < kBdtEntries; ++i) {
        const qsizetype e = i * kBdtEntrySize;
        // All-zero entries are skipped, but the printed number stays the position in the table,
        // counted from 1.
        if (b.bytes().mid(e, kBdtEntrySize) == QByteArray(kBdtEntrySize, '\0'))
            continue;
        // Addresses are stored last octet first here: bytes 4 3 2 1 print as 1.2.3.4.
        const auto address = [&](qsizetype o) {
            return QStringLiteral("%1.%2.%3.%4").arg(b.at(o + 3)).arg(b.at(o + 2)).arg(b.at(o + 1)).arg(b.at(o));
        };
        out << "  " << i + 1 << ": " << (b.at(e) ? "enabled " : "disabled") << ' ' << address(e + 4) << " mask "
            << address(e + 8) << " port " << b.u16At(e + 2) << '\n';
    }
    // The text area follows N records (2047, or 1023 with 32-character
    // descriptions); the first object's text is the area's first or second byte.
    const std::uint32_t firstText = b.u32At(256 + 8);
    const std::uint32_t longArea = BacnetImage(true).textAreaAddress();
    // Any first text address other than these two selects the 16-character layout. The choice
    // decides both how many records are read and where the text area is taken to start.
    const bool longTexts = firstText == longArea || firstText == longArea + 1;
    const BacnetImage layout(longTexts);
    const std::uint32_t textAddress = layout.textAreaAddress();
    // With a capacity of 2047 the text starts at 256 + 2047 * 16 = 33008, with 1023 at 16624.
    const qsizetype textOffset = 256 + qsizetype(layout.capacity()) * kBacnetRecordSize;
    out << "BACnet objects (descriptions up to " << layout.descriptionLimit() << " characters)\n";
    for (int i = 0; i < layout.capacity(); ++i) {
        const qsizetype r = 256 + qsizetype(i) * kBacnetRecordSize;
        // Ordinal 0 marks the end of the list, so records behind the first such one are not looked
        // at.
        if (b.u16At(r + 12) == 0)
            break;
        decodeRecord(out, i, [&](QTextStream &record) {
            // The text keeps its distance from the start of the area when the device address
            // becomes a file offset. The width of 33 lies above both description limits, so a
            // terminating zero ends the text before the width does.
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
        // An entry is a pair, slave address then byte number, so an array has half as many
        // positions as bytes. Address 255 marks a free position.
        for (qsizetype o = 0; o < kOutputOffsetsStart / 2; ++o) {
            const int address = b.at(start + 2 * o);
            if (address == 255)
                continue;
            out << "  " << o << ": slave " << address << ' ' << name << " byte " << b.at(start + 2 * o + 1) << '\n';
        }
    }
}

QString byteAddresses(const ByteImage &b, qsizetype at, int count)
{
    QStringList list;
    // 0xFFFF stands for no address; the dash keeps the later ones in their positions.
    for (int k = 0; k < count; ++k)
        list << (b.u16At(at + 2 * k) == 0xFFFF ? QStringLiteral("-") : QString::number(b.u16At(at + 2 * k)));
    return list.join(u' ');
}

// The used records of the six CANopen tables: those that differ from an
// empty record.
void canopenTables(QTextStream &out, const ByteImage &b)
{
    const char *names[kCanopenTableCount] = {"SDO server read", "SDO server write", "SDO client read",
                                             "SDO client write", "receive PDO", "transmit PDO"};
    // An empty record is not all zeros: bytes 12 to 19 hold 0xFF. The whole record is compared, so
    // a difference in one byte is enough to print it.
    ByteImage empty(kCanopenRecordSize);
    empty.fill(12, 8, 0xFF);
    for (int t = 0; t < kCanopenTableCount; ++t) {
        out << "CANopen table " << t + 1 << " (" << names[t] << ") at 0x"
            << QString::number(kCanopenTableAddresses[static_cast<size_t>(t)], 16).toUpper() << '\n';
        for (int i = 0; i < kCanopenTableRecords[static_cast<size_t>(t)]; ++i) {
            const qsizetype r = canopenTableOffset(t) + i * kCanopenRecordSize;
            if (b.bytes().mid(r, kCanopenRecordSize) == empty.bytes())
                continue;
            out << "  " << i << ": slave " << b.at(r + 30) << ", code " << b.at(r + 29);
            // The SDO tables (0 to 3) and the PDO tables (4 and 5) lay out the record differently:
            // four 16-bit addresses at offset 20 against eight at offset 12. The fields at offsets
            // 28 to 30 are shared.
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
        // Bit 31 is the flag that receiveRecord and sendRecord set for extended identifiers, so it
        // is masked off for display: 0x80000123 prints as 0x123 (2.0B).
        const std::uint32_t cobId = b.u32At(r);
        QStringList map;
        for (int k = 0; k < 8; ++k)
            map << (b.at(r + 16 + k) == 255 ? QStringLiteral("-") : QString::number(b.at(r + 16 + k)));
        out << "  " << i << ": slave " << b.at(r + 12) << (b.at(r + 13) ? " send" : " receive") << ", COB-ID 0x"
            << QString::number(cobId & 0x7FFFFFFF, 16).toUpper() << ((cobId & 0x80000000u) ? " (2.0B)" : " (2.0A)")
            << ", timer " << b.u32At(r + 4) << ", time-out " << b.u32At(r + 8) << ", bytes " << b.at(r + 14)
            << ", map " << map.join(u' ') << '\n';
    }
}

} // namespace

QString dumpBankFile(const QByteArray &bytes, const Variant &variant, bool *recognised)
{
    // Callers may pass null. The too-short branch further down is the one place that turns the
    // flag to false.
    if (recognised)
        *recognised = true;
    QString text;
    QTextStream out(&text);
    ByteImage b(bytes.size());
    b.put(0, bytes);
    if (bytes.size() == kBacnetImageSize && variant.number() == 7) {
        bacnetImage(out, b);
        return text;
    }
    const bool can = variant.number() == 11 || variant.number() == 12;
    if (bytes.size() == kCanImageSize && can) {
        canFrames(out, b);
        return text;
    }
    if (bytes.size() == kCanopenImageSize && variant.hasCanopenFiles()) {
        canopenTables(out, b);
        return text;
    }
    // For a variant with data offsets a file of exactly kBlockSize is taken as the offset block,
    // so its general block is decoded only as the head of a longer file.
    if (bytes.size() == kBlockSize && variant.hasDataOffsets()) {
        offsetBlock(out, b);
        return text;
    }
    if (variant.number() == 14 && iec_dump::isIecImage(bytes)) {
        out << iec_dump::iecImage(bytes);
        return text;
    }
    // A variant 14 file of exactly one block is left to the general block decoder below.
    if (variant.number() == 14 && bytes.size() != kBlockSize && bytes.size() >= kStationTableSize) {
        // bank1.bin: the PROFIBUS image alone
        stations(out, b, kSlaveDataAddressV14);
        return text;
    }
    if (bytes.size() < kBlockSize) {
        if (recognised)
            *recognised = false;
        out << "Not a bank file: " << bytes.size() << " bytes\n";
        return text;
    }
    // Cut to one block, so the fixed offsets of the block decoders fit and the checksum ignores
    // what follows.
    ByteImage general(kBlockSize);
    general.put(0, bytes.left(kBlockSize));
    if (variant.number() == 7)
        generalBlockV7(out, general);
    else if (variant.number() == 14)
        out << iec_dump::generalBlock(general.bytes());
    else
        generalBlockStream(out, general);
    // Offset 36 is where buildCanGeneralBlock stores the frame count.
    if (can)
        out << "  CAN frames               " << general.u32At(36) << '\n';
    if (variant.hasCanopenFiles())
        out << "  CANopen node             " << general.u32At(404) << '\n'
            << "  CANopen flags            " << general.u32At(408) << '\n'
            << "  CANopen start delay ms   " << general.u32At(412) << '\n'
            << "  CANopen SDO time-out     " << general.u32At(416) << '\n'
            << "  CANopen table counts     " << general.u32At(420) << ' ' << general.u32At(424) << ' '
            << general.u32At(428) << ' ' << general.u32At(432) << ' ' << general.u32At(436) << ' '
            << general.u32At(440) << '\n';
    // The station table must be complete, but the data behind it need not be: addresses beyond the
    // end are dealt with station by station.
    if (bytes.size() >= kBlockSize + kStationTableSize) {
        ByteImage profibus(bytes.size() - kBlockSize);
        profibus.put(0, bytes.mid(kBlockSize));
        stations(out, profibus, kSlaveDataAddress);
    }
    return text;
}

} // namespace gw
