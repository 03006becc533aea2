/*
 * Lays out the general block, a fixed-size image in which each setting of pargen.xml has its own
 * byte offset. Variant 7 is built in two steps, defaults first and file values over them, and its
 * caller adds the checksum. The other variants served here share buildStreamGeneralBlock, which
 * picks fields by variant number and stores the checksum itself. Codes from the file pass through
 * small tables that turn them into bit rates, and the PROFIBUS master address is handed back for
 * the PROFIBUS image.
 */
#include "compiler/general_block.h"

#include <QFile>

#include "app/value_text.h"
#include "compiler/compile_error.h"
#include "compiler/comm_parameters_reader.h"

namespace gw {

namespace {

using u32 = std::uint32_t;

// The table's length is deduced, so a rate added at the end is accepted at once. A negative code
// or one past the end gives otherwise.
template <size_t N> u32 fromTable(const u32 (&table)[N], qint32 code, u32 otherwise)
{
    return code >= 0 && static_cast<size_t>(code) < N ? table[code] : otherwise;
}

bool in(int variant, std::initializer_list<int> variants)
{
    return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

// Four mandatory octets "<prefix>1".."<prefix>4" at `offset`.
void mandatoryOctets(ByteImage &b, qsizetype offset, const CommParametersReader &p, const QString &prefix)
{
    // The element names count from 1, the bytes from 0: with Eth_IP at offset 40, Eth_IP1 goes to
    // 40 and Eth_IP4 to 43.
    for (int i = 0; i < 4; ++i)
        b.u8(offset + i, static_cast<u32>(p.mandatory(prefix + QString::number(i + 1), 0, 255)));
}

void octets(ByteImage &b, qsizetype offset, std::initializer_list<std::uint8_t> values)
{
    for (std::uint8_t v : values)
        b.u8(offset++, v);
}

// The gateway address when the gateway box is a non-zero number, else 255s;
// the address and the box are mandatory either way.
void gateway(ByteImage &b, qsizetype offset, const CommParametersReader &p)
{
    // Writes the octets first so that each is checked even when the gateway is off; the fill then
    // has to come after it.
    mandatoryOctets(b, offset, p, QStringLiteral("Eth_GAT"));
    if (p.mandatory(QStringLiteral("Eth_EN_GAT")) == 0)
        b.fill(offset, 4, 255);
}

// The CANopen node, start-up flags, start delay (stored in seconds, sent
// in milliseconds) and SDO time-out. The six table counts at 420..440
// follow when the tables are built.
void canopenParameters(ByteImage &b, const CommParametersReader &p)
{
    b.u32(404, static_cast<u32>(p.number(QStringLiteral("CANopen_ID"), 5, 0, 4294967295LL)));
    b.u32(408, (p.isOne(QStringLiteral("CANopen_Set_Operational")) ? 1u : 0u)
                   | (p.isOne(QStringLiteral("CANopen_Net_Operational")) ? 2u : 0u));
    // The limit keeps the product within 32 bits: 4294967 * 1000 = 4294967000 still fits, while
    // 4294968 * 1000 would wrap round.
    b.u32(412, static_cast<u32>(p.number(QStringLiteral("CANopen_Delay"), 0, 0, 4294967)) * 1000u);
    b.u32(416, static_cast<u32>(p.number(QStringLiteral("CANopen_SDO_Timeout"), 10000, 0, 4294967295LL)));
}

// Net_Profi.xml as a map from Modbus unit address to PROFIBUS address.
QByteArray modbusAddressMap(const QString &netProfiPath)
{
    // Indexed by Modbus address; 255 marks an address without a slave. A project without a network
    // file gets a map of 255s only.
    QByteArray map(256, char(255));
    if (!QFile::exists(netProfiPath))
        return map;
    XmlTree doc;
    loadOrRaise(doc, netProfiPath);
    for (XmlElement slave = doc.documentElement().firstChildElement(u"Device"); !slave.isNull();
         slave = slave.nextSiblingElement(u"Device")) {
        // An ID that is no number becomes 1000 & 0xFF = 232, which the test against 126 below
        // rejects.
        const std::uint8_t id = decimalInt(slave.firstChildElement(u"ID").text()).value_or(1000) & 0xFF;
        const XmlElement modbus = slave.firstChildElement(u"ID_Modbus");
        // Without a usable ID_Modbus the slave answers under its PROFIBUS address. ID 5 alone
        // gives map[5] = 5; with ID_Modbus 17 it gives map[17] = 5.
        const std::uint8_t modbusId = (modbus.isNull() ? id : decimalInt(modbus.text()).value_or(id)) & 0xFF;
        // If two slaves share a Modbus address, the later one in the file replaces the earlier.
        if (id <= 126)
            map[modbusId] = static_cast<char>(id);
    }
    return map;
}

std::uint8_t productCode(int variant)
{
    switch (variant) {
    case 1:
        return 64;
    case 3:
        return 4;
    case 4:
        return 128;
    case 5:
    case 10:
        return 24;
    case 6:
        return 192;
    case 8:
    case 13:
        return 16;
    case 0:
    case 9:
        return 32;
    default:
        // Reached by variant 2 among those that buildStreamGeneralBlock serves.
        return 0;
    }
}

} // namespace

// Only the low byte of the code counts: 7 and 263 both give 1500000, and -1 becomes 255, which is
// past the table and gives the fallback.
u32 profibusBitRate(qint32 code)
{
    static const u32 rates[] = {9600, 19200, 31250, 45450, 93750, 187500, 500000, 1500000, 3000000, 6000000, 115200};
    return fromTable(rates, code & 0xFF, 1500000);
}

u32 serialBitRate(qint32 code)
{
    static const u32 rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return fromTable(rates, code, 9600);
}

// Every code other than 0 and 1 gives 500000.
u32 deviceNetBitRate(qint32 code) { return code == 0 ? 125000 : code == 1 ? 250000 : 500000; }

u32 canopenBitRate(qint32 code)
{
    static const u32 rates[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};
    return fromTable(rates, code, 250000);
}

// pargen.xml lists None, Even, Odd; the device numbers none 0, odd 1, even 2.
u32 deviceParity(qint32 code) { return code == 1 ? 2 : code == 2 ? 1 : 0; }

// Values for a block without pargen.xml. The ports at 52 to 56 also stay when the file exists,
// since buildGeneralBlockV7 does not write them.
ByteImage initialGeneralBlockV7()
{
    ByteImage b(kBlockSize);
    b.u32(0, v7::kFormatConstant);
    b.u32(12, 9600);
    octets(b, 40, {192, 168, 2, 205});
    octets(b, 44, {255, 255, 255, 0});
    octets(b, 48, {192, 168, 2, 1});
    b.u16(52, 10000);
    b.u16(54, 10001);
    b.u16(56, 10001);
    b.u32(60, 9600);
    b.u32(624, 9600);
    return b;
}

// Overwrites the defaults in b and returns the master address. It stores no checksum, because
// compileVariant7 still changes the block afterwards.
std::uint8_t buildGeneralBlockV7(ByteImage &b, const CommParametersReader &p)
{
    // Leaves the defaults in place when there is no pargen.xml.
    if (!p.exists())
        return kNoMaster;
    const auto master = static_cast<std::uint8_t>(p.mandatory(QStringLiteral("Profi_ID"), 0, 255));
    b.u8(620, master);
    b.u32(624, profibusBitRate(p.mandatory(QStringLiteral("Profi_Baud"))));
    mandatoryOctets(b, 40, p, QStringLiteral("Eth_IP"));
    mandatoryOctets(b, 44, p, QStringLiteral("Eth_SM"));
    gateway(b, 48, p);
    b.u16(58, 192);

    constexpr qsizetype kDeviceName = 588;
    const QString defaultName = QStringLiteral("bacnet_name1");
    // A missing type counts as 0. This branch sets the port, device identifier and flags and
    // returns; the serial settings below are for every other type.
    if (p.number(QStringLiteral("BACnet_Type"), 0) == 0) {
        b.text(kDeviceName, p.string(QStringLiteral("BACnet_Device_Name"), defaultName), 16);
        b.u16(104, static_cast<u32>(p.number(QStringLiteral("Eth_PORT"), 47808, 0, 65535)));
        b.u32(168, static_cast<u32>(p.number(QStringLiteral("BACnet_Device_Identifier"), 1, 0, 4294967295LL)));
        b.u32(v7::kBacnetFlags, (p.isOne(QStringLiteral("BACnet_EN_BBMD")) ? 1u : 0u)
                                    | (p.isOne(QStringLiteral("BACnet_EN_FDR")) ? 2u : 0u));
        return master;
    }
    // The default code 3 stands for 9600, the rate the block already holds.
    b.u32(12, serialBitRate(p.number(QStringLiteral("BACnet_Ser_Baudrate"), 3) & 0xFF));
    b.u16(16, 8);
    b.u16(18, static_cast<u32>(p.number(QStringLiteral("BACnet_Ser_Parity"), 0, 0, 65535)));
    b.u32(20, 1);
    b.u32(328, static_cast<u32>(p.number(QStringLiteral("BACnet_Ser_DEV_IDE"), 0, 0, 4294967295LL)));
    b.u8(332, static_cast<u32>(p.number(QStringLiteral("BACnet_Ser_ID"), 0, 0, 255)));
    b.u8(333, static_cast<u32>(p.number(QStringLiteral("BACnet_Ser_Max_Master"), 1, 0, 255)));
    b.u8(334, static_cast<u32>(p.number(QStringLiteral("BACnet_Ser_Max_Info_Frames"), 1, 0, 255)));
    b.u16(336, static_cast<u32>(p.number(QStringLiteral("BACnet_Ser_Network"), 1, 0, 65535)));
    b.text(kDeviceName, p.string(QStringLiteral("BACnet_Ser_NAME_STA"), defaultName), 16);
    b.u16(104, 47808);
    return master;
}

ByteImage buildStreamGeneralBlock(const Variant &variant, const CommParametersReader &p, const QString &netProfiPath,
                                  std::uint8_t &master)
{
    ByteImage b(kBlockSize);
    // Set before the early return, so the caller gets a defined value even without pargen.xml.
    master = kNoMaster;
    if (!p.exists())
        return b;
    const int v = variant.number();
    master = static_cast<std::uint8_t>(p.mandatory(QStringLiteral("Profi_ID"), 0, 255));
    const u32 profibusRate = profibusBitRate(p.mandatory(QStringLiteral("Profi_Baud")));

    if (in(v, {5, 10}))
        b.u32(0, deviceNetBitRate(p.number(QStringLiteral("DN_Baud"), 2)));
    else if (in(v, {8, 13}))
        b.u32(0, canopenBitRate(p.number(QStringLiteral("CANopen_Baud"), 5)));
    const bool modbusSerial = in(v, {0, 9});
    // Variants without a serial Modbus side still get fixed values here, 1200 and parity 0, and
    // their Modbus elements are not read.
    b.u32(8, modbusSerial ? serialBitRate(p.number(QStringLiteral("Modbus_Baud"), 7)) : 1200);
    b.u32(12, modbusSerial ? deviceParity(p.number(QStringLiteral("Modbus_Parity"), 0)) : 0);
    if (in(v, {5, 10}))
        b.u32(24, static_cast<u32>(p.number(QStringLiteral("DN_ID_Device"), 3, 0, 4294967295LL)));

    // Variants without an Ethernet address of their own in pargen.xml use
    // the device's fixed address; so do variant-9 files written before
    // variant 9 had Ethernet settings.
    const bool fixedAddress = in(v, {10, 13}) || (v == 9 && !p.text(QStringLiteral("Eth_IP1")));
    // Variant 9 with an Eth_IP1 element takes the other branch, where all the remaining octets are
    // then mandatory.
    if (fixedAddress) {
        octets(b, 40, {192, 168, 2, 205});
        octets(b, 44, {255, 255, 255, 0});
    } else {
        mandatoryOctets(b, 40, p, QStringLiteral("Eth_IP"));
        mandatoryOctets(b, 44, p, QStringLiteral("Eth_SM"));
    }
    // For variants outside this condition the gateway elements are not read, so they may be
    // missing from the file.
    if (in(v, {1, 2, 3, 4, 6}) || (v == 9 && !fixedAddress))
        gateway(b, 48, p);
    else
        b.fill(48, 4, 255);
    b.u16(52, 10000);
    // Stays 0 for variants without a port. The same value goes to both 54 and 56.
    u32 port = 0;
    if (in(v, {1, 2, 3}))
        port = static_cast<u32>(p.mandatory(QStringLiteral("Eth_PORT"), 0, 65535));
    else if (v == 4)
        port = 44818;
    else if (v == 6)
        port = 10001;
    b.u16(54, port);
    b.u16(56, port);
    b.u8(58, master);
    b.u8(59, productCode(v));
    b.u32(60, profibusRate);
    b.u32(64, 2);
    if (in(v, {2, 3})) {
        for (int i = 0; i < 4; ++i)
            b.u8(72 + i, static_cast<u32>(p.number(QStringLiteral("Eth_IP%1_Dest").arg(i + 1), 0, 0, 255)));
        b.u16(76, static_cast<u32>(p.number(QStringLiteral("Eth_PORT_Dest"), 0, 0, 65535)));
    }
    b.u8(78, v == 3 ? 1 : 0);
    if (in(v, {0, 1})) {
        const QString inputRegisters = v == 0 ? QStringLiteral("Modbus_Slave_READ_INPUT_REG")
                                              : QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG");
        // Called only for its error: isOne alone would take a missing element for off.
        p.mandatory(inputRegisters);
        if (p.isOne(inputRegisters))
            b.u32(80, 0x80);
    }
    // Fills 84 to 339, right up to the answer delay at 340.
    b.put(84, in(v, {0, 1}) ? modbusAddressMap(netProfiPath) : QByteArray(256, char(255)));
    if (modbusSerial)
        b.u32(340, static_cast<u32>(p.number(QStringLiteral("Modbus_Answer_Delay"), 0, 0, 4294967295LL)));
    // The name has 16 bytes, 344 to 359, and the byte counts follow at 360.
    if (v == 6)
        b.text(344, p.string(QStringLiteral("Profinet_Name_Of_Station"), QStringLiteral("DeviceName1")), 16);
    if (v == 4) {
        b.u32(360, static_cast<u32>(p.number(QStringLiteral("Num_Byte_IN"), 0, 0, 4294967295LL)));
        b.u32(364, static_cast<u32>(p.number(QStringLiteral("Num_Byte_OUT"), 0, 0, 4294967295LL)));
    } else if (in(v, {5, 10})) {
        // Here the OUT count comes first and the IN count second, the reverse of variant 4.
        b.u32(360, static_cast<u32>(p.number(QStringLiteral("DN_Num_Byte_OUT"), 0, 0, 4294967295LL)));
        b.u32(364, static_cast<u32>(p.number(QStringLiteral("DN_Num_Byte_IN"), 0, 0, 4294967295LL)));
    }
    if (v == 6) {
        b.u32(376, (p.isOne(QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC")) ? 1u : 0u)
                       | (p.isOne(QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC")) ? 2u : 0u));
    } else {
        if (in(v, {8, 13}))
            canopenParameters(b, p);
        // The same addresses as kCanopenTableAddresses, so both lists must change together. Each
        // step is the size of a table: 512 records * 32 bytes = 0x4000 leads from 0x56000 to
        // 0x5A000.
        const u32 tableAddresses[] = {0x56000, 0x5A000, 0x5E000, 0x60000, 0x62000, 0x63000};
        for (int i = 0; i < 6; ++i)
            b.u32(472 + 4 * i, tableAddresses[i]);
    }
    // Last, so that it covers every field above.
    storeBlockChecksum(b);
    return b;
}

// Writes the counts to 420, 424 and so on up to 440. The block was complete with a checksum
// before, so that has to be computed again.
void storeCanopenCounts(ByteImage &block, const std::array<std::uint32_t, 6> &counts)
{
    for (size_t i = 0; i < counts.size(); ++i)
        block.u32(420 + 4 * static_cast<qsizetype>(i), counts[i]);
    storeBlockChecksum(block);
}

} // namespace gw
