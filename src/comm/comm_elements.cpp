/*
 * Describes, for each variant, which elements pargen.xml holds, in which order and with which
 * defaults, and lists the entries behind each coded choice. commElements() starts with the two
 * PROFIBUS elements and appends blocks made by the helpers, which write straight into the list, so
 * the order of the calls is the order of the elements. A choice is kept as the index of its entry,
 * which ties the default codes given here to the lists in choiceEntries().
 */
#include "comm/comm_elements.h"

#include "app/language_table.h"

#include <array>

namespace gw {

namespace {

using K = ValueKind;
using L = ChoiceList;

// Both defaults get the same value, as in all these helpers except flag(), where they can differ.
CommElement number(const char *name, const char *value) { return {name, K::Number, L::None, value, value}; }
CommElement text(const char *name, const char *value) { return {name, K::Text, L::None, value, value}; }
CommElement secret(const char *name) { return {name, K::Secret, L::None, {}, {}}; }
// The code is kept as text: code 8 of CanBaud becomes "8" and stands for "1000K".
CommElement choice(const char *name, ChoiceList list, int code)
{
    return {name, K::Choice, list, QString::number(code), QString::number(code)};
}
// The argument sets noFileValue alone; editorDefault stays "0". Modbus_Slave_READ_INPUT_REG passes
// "1" and so has "0" for one and "1" for the other.
CommElement flag(const char *name, const char *noFile = "0") { return {name, K::Flag, L::None, "0", noFile}; }
CommElement numericFlag(const char *name) { return {name, K::NumericFlag, L::None, "0", "0"}; }

using Octets = std::array<const char *, 4>;

// The digit goes between prefix and suffix: "Eth_IP" with "_Dest" gives Eth_IP1_Dest to
// Eth_IP4_Dest.
void octets(QList<CommElement> &out, const QString &prefix, const QString &suffix, const Octets &values)
{
    for (int i = 0; i < 4; ++i) {
        const QString v = QString::fromLatin1(values[size_t(i)]);
        out << CommElement{prefix + QString::number(i + 1) + suffix, K::Number, L::None, v, v};
    }
}

constexpr Octets kIp{"192", "168", "0", "5"};
constexpr Octets kMask{"255", "255", "255", "0"};
constexpr Octets kGateway{"192", "168", "0", "1"};

// IP address, mask, gateway box and gateway of the second side's Ethernet port.
void addressBlock(QList<CommElement> &out)
{
    // programmingPort() adds the same Eth_IP and Eth_SM names, so a variant may take only one of
    // the two blocks; with both, the names would stand twice in the list.
    octets(out, "Eth_IP", {}, kIp);
    octets(out, "Eth_SM", {}, kMask);
    out << flag("Eth_EN_GAT");
    octets(out, "Eth_GAT", {}, kGateway);
}

// The Ethernet port used only to program the device: address and mask.
void programmingPort(QList<CommElement> &out)
{
    octets(out, "Eth_IP", {}, kIp);
    octets(out, "Eth_SM", {}, kMask);
}

// bacnetType moves one element and changes nothing else. The elements of both BACnet types are
// always listed, and BACnet_Type itself keeps BACnet/IP as its default.
void bacnet(QList<CommElement> &out, int bacnetType)
{
    // Made once and added at one of two places, so exactly one copy is in the list for either
    // type.
    const CommElement descLimit = flag("BACnet_Desc_Chars_Limit");
    out << choice("BACnet_Type", L::BacnetType, kBacnetIp);
    addressBlock(out);
    out << number("Eth_PORT", "47808") << text("BACnet_Device_Name", "bacnet_name1")
        << number("BACnet_Device_Identifier", "12345");
    if (bacnetType != kBacnetMstp)
        out << descLimit;
    out << flag("BACnet_EN_BBMD") << flag("BACnet_EN_FDR") << choice("BACnet_Ser_Baudrate", L::SerialBaud, 3)
        << choice("BACnet_Ser_Parity", L::MstpParity, 0) << number("BACnet_Ser_ID", "0")
        << text("BACnet_Ser_NAME_STA", "devicename1") << number("BACnet_Ser_Max_Master", "1")
        << number("BACnet_Ser_Max_Info_Frames", "1") << number("BACnet_Ser_DEV_IDE", "1")
        << number("BACnet_Ser_Network", "1");
    if (bacnetType == kBacnetMstp)
        out << descLimit;
}

void canopen(QList<CommElement> &out)
{
    out << number("CANopen_ID", "5") << choice("CANopen_Baud", L::CanBaud, 8) << flag("CANopen_Set_Operational")
        << flag("CANopen_Net_Operational") << number("CANopen_Delay", "10") << number("CANopen_SDO_Timeout", "10000");
}

void deviceNet(QList<CommElement> &out)
{
    out << number("DN_ID_Device", "3") << choice("DN_Baud", L::DeviceNetBaud, 2) << number("DN_Num_Byte_IN", "30")
        << number("DN_Num_Byte_OUT", "25");
}

void iec61850(QList<CommElement> &out)
{
    // This server has element names and default addresses of its own, so variant 14 has no Eth_
    // elements.
    octets(out, "IEC61850_Server_IP", {}, {"192", "168", "2", "10"});
    octets(out, "IEC61850_Server_SM", {}, kMask);
    out << flag("IEC61850_Server_EN_GAT");
    octets(out, "IEC61850_Server_GAT", {}, {"192", "168", "2", "1"});
    // The key and the two passwords are of the encrypted kind, while the certificates are plain
    // text.
    out << number("IEC61850_Server_Port", "102") << secret("IEC61850_Server_Password")
        << numericFlag("TLS_Server_Enable") << secret("TLS_Server_Key") << secret("TLS_Server_Key_Password")
        << text("TLS_Server_Server_Certificate", "") << text("TLS_Server_Root_Certificate", "")
        << numericFlag("TLS_Server_Enable_Known_Cert");
}

} // namespace

// Only variant 7 uses bacnetType. A variant number without a case gets just the two PROFIBUS
// elements.
QList<CommElement> commElements(const Variant &variant, int bacnetType)
{
    // Code 10 is "115.2K", the last entry of the PROFIBUS list.
    QList<CommElement> out{number("Profi_ID", "20"), choice("Profi_Baud", L::ProfibusBaud, 10)};
    switch (variant.number()) {
    case 0:
        out << choice("Modbus_Baud", L::SerialBaud, 7) << choice("Modbus_Parity", L::ModbusParity, 0)
            << number("Modbus_Answer_Delay", "0") << flag("Modbus_Slave_READ_INPUT_REG", "1");
        programmingPort(out);
        break;
    case 1:
        addressBlock(out);
        out << number("Eth_PORT", "502") << flag("Modbus_TCP_Slave_READ_INPUT_REG", "1");
        break;
    case 2:
    case 3:
        addressBlock(out);
        out << number("Eth_PORT", "502");
        octets(out, "Eth_IP", "_Dest", {"192", "168", "0", "6"});
        out << number("Eth_PORT_Dest", "10001");
        // The bytes the PROFIBUS-DP slave side offers; its GSD file is made from them.
        if (variant.number() == 3)
            out << number("Profi_NB_IN", "0") << number("Profi_NB_OUT", "0");
        break;
    case 4:
        addressBlock(out);
        out << number("Eth_PORT", "44818") << number("Num_Byte_IN", "500") << number("Num_Byte_OUT", "500");
        break;
    case 5:
        deviceNet(out);
        programmingPort(out);
        break;
    case 6:
        addressBlock(out);
        out << number("Eth_PORT", "34964") << text("Profinet_Name_Of_Station", "devicename1")
            << flag("PROFINET_ENABLE_DIAGNOSTIC") << flag("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC");
        break;
    case 7:
        bacnet(out, bacnetType);
        break;
    case 8:
        canopen(out);
        programmingPort(out);
        break;
    case 9:
        // The BACnet type names the remote devices of the client map.
        out << choice("BACnet_Master_Type", L::BacnetType, kBacnetIp);
        addressBlock(out);
        break;
    case 10:
        deviceNet(out);
        break;
    case 11:
        out << choice("CAN_Baud", L::CanBaud, 8);
        programmingPort(out);
        break;
    case 12:
        out << choice("CAN_Baud", L::CanBaud, 8);
        break;
    case 13:
        canopen(out);
        break;
    case 14:
        iec61850(out);
        break;
    default:
        break;
    }
    return out;
}

// The position of an entry is the code kept in the file, so a new entry belongs at the end; one
// put in the middle would change what the codes after it mean.
QStringList choiceEntries(ChoiceList list, const LanguageTable &texts)
{
    switch (list) {
    case L::ProfibusBaud:
        // "115.2K" is out of order of speed on purpose of its code, 10. Sorted, it would move to
        // 5, and a stored 10 would read as "6.0M".
        return {"9600", "19200", "31.25K", "45.45K", "93.75K", "187.5K", "500K", "1.5M", "3.0M", "6.0M", "115.2K"};
    case L::SerialBaud:
        return {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    case L::ModbusParity:
        // These names follow the language table, while the MS/TP ones below are fixed.
        return {texts.text(43), texts.text(44), texts.text(45)};
    case L::MstpParity:
        return {"NONE", "ODD", "EVEN"};
    case L::BacnetType:
        return {"BACnet/IP", "BACnet MS/TP"};
    case L::DeviceNetBaud:
        return {"125K", "250K", "500K"};
    case L::CanBaud:
        return {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"};
    case L::None:
        break;
    }
    // Reached for ChoiceList::None, which has no entries and so a count of 0.
    return {};
}

int choiceCount(ChoiceList list)
{
    // The number of entries is the same in any language, so a default table will do. Being static,
    // it is built once, on the first call.
    static const LanguageTable defaults;
    return static_cast<int>(choiceEntries(list, defaults).size());
}

QString commVersionComment(const Variant &variant) { return QStringLiteral("SW_VERSION = ") + variant.version(); }

} // namespace gw
