#include <gtest/gtest.h>

#include "comm/comm_checks.h"
#include "comm/comm_parameters.h"

using gw::CommParameters;
using gw::Variant;

namespace {

struct CheckCase {
    const char *name;
    int variant;
    QList<std::pair<QString, QString>> edits;
    int expected; // text index of the first failure; 0: all checks pass
};

class CommChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CommChecks, FirstFailure)
{
    const CheckCase &c = GetParam();
    CommParameters p(Variant::lookup(c.variant));
    for (const auto &[field, value] : c.edits)
        p.setValue(field, value);
    EXPECT_EQ(gw::validate(p).value_or(0), c.expected);
}

using E = QList<std::pair<QString, QString>>;

INSTANTIATE_TEST_SUITE_P(
    Table, CommChecks,
    ::testing::Values(
        CheckCase{"V7DefaultsPass", 7, {}, 0}, CheckCase{"ProfibusIdZero", 7, E{{"Profi_ID", "0"}}, 68},
        CheckCase{"ProfibusIdNotANumber", 12, E{{"Profi_ID", "x"}}, 68},
        CheckCase{"ProfibusId125", 9, E{{"Profi_ID", "125"}}, 0},
        CheckCase{"AnswerDelayMax", 0, E{{"Modbus_Answer_Delay", "4294967295"}}, 0},
        CheckCase{"AnswerDelayTooBig", 0, E{{"Modbus_Answer_Delay", "4294967296"}}, 69},
        CheckCase{"AnswerDelayText", 0, E{{"Modbus_Answer_Delay", "soon"}}, 69},
        CheckCase{"Ip3", 1, E{{"Eth_IP3", "256"}}, 72}, CheckCase{"Mask1", 6, E{{"Eth_SM1", "-1"}}, 74},
        CheckCase{"GatewayCheckedWhenOff", 7, E{{"Eth_EN_GAT", "0"}, {"Eth_GAT2", "300"}}, 79},
        CheckCase{"IpBeforeMask", 7, E{{"Eth_SM1", "999"}, {"Eth_IP4", "999"}}, 73},
        CheckCase{"ModbusTcpPortRange", 1, E{{"Eth_PORT", "65536"}}, 82},
        CheckCase{"ModbusTcpPort10000", 1, E{{"Eth_PORT", "10000"}}, 83},
        CheckCase{"CompanionIp2", 2, E{{"Eth_IP2_Dest", "260"}}, 85},
        CheckCase{"CompanionPortRange", 3, E{{"Eth_PORT_Dest", "70000"}}, 88},
        CheckCase{"CompanionPortEqualsPort", 2, E{{"Eth_PORT", "600"}, {"Eth_PORT_Dest", "600"}}, 89},
        CheckCase{"CompanionPort10000", 3, E{{"Eth_PORT_Dest", "10000"}}, 90},
        CheckCase{"EtherNetIpBytesIn", 4, E{{"Num_Byte_IN", "501"}}, 91},
        CheckCase{"EtherNetIpBytesOut", 4, E{{"Num_Byte_OUT", "-5"}}, 92},
        CheckCase{"DeviceNetId", 5, E{{"DN_ID_Device", "64"}}, 93},
        CheckCase{"DeviceNetIn", 10, E{{"DN_Num_Byte_IN", "456"}}, 94},
        CheckCase{"DeviceNetOut", 10, E{{"DN_Num_Byte_OUT", "456"}}, 95},
        CheckCase{"ProfinetPortFixed", 6, E{{"Eth_PORT", "34965"}}, 96},
        CheckCase{"BacnetPort10000", 7, E{{"Eth_PORT", "10000"}}, 405},
        CheckCase{"BacnetPortHiddenInMstp", 7, E{{"BACnet_Type", "1"}, {"Eth_PORT", "abc"}}, 405},
        CheckCase{"BacnetIdentifier65536", 7, E{{"BACnet_Device_Identifier", "65536"}}, 0},
        CheckCase{"BacnetIdentifier65537", 7, E{{"BACnet_Device_Identifier", "65537"}}, 406},
        CheckCase{"MacAddress", 7, E{{"BACnet_Ser_ID", "128"}}, 1098},
        CheckCase{"MaxMasterZero", 7, E{{"BACnet_Ser_Max_Master", "0"}}, 1099},
        CheckCase{"MaxInfoFrames", 7, E{{"BACnet_Ser_Max_Info_Frames", "101"}}, 1100},
        CheckCase{"DeviceInstanceMax", 7, E{{"BACnet_Ser_DEV_IDE", "4194303"}}, 0},
        CheckCase{"DeviceInstanceTooBig", 7, E{{"BACnet_Ser_DEV_IDE", "4194304"}}, 1101},
        CheckCase{"Network65535", 7, E{{"BACnet_Ser_Network", "65535"}}, 1102},
        CheckCase{"CanopenId", 13, E{{"CANopen_ID", "0"}}, 407},
        CheckCase{"DelayIgnoredWithoutNetworkStart", 8, E{{"CANopen_Delay", "999"}}, 0},
        CheckCase{"DelayCheckedWithNetworkStart", 8, E{{"CANopen_Net_Operational", "1"}, {"CANopen_Delay", "999"}}, 408},
        CheckCase{"SdoTimeout", 8, E{{"CANopen_SDO_Timeout", "100001"}}, 409},
        CheckCase{"IecIp1", 14, E{{"IEC61850_Server_IP1", "256"}}, 1120},
        CheckCase{"IecMask4", 14, E{{"IEC61850_Server_SM4", "256"}}, 1127},
        CheckCase{"IecGatewayIgnoredWhenOff", 14, E{{"IEC61850_Server_GAT1", "999"}}, 0},
        CheckCase{"IecGatewayCheckedWhenOn", 14, E{{"IEC61850_Server_EN_GAT", "1"}, {"IEC61850_Server_GAT3", "999"}}, 1130},
        CheckCase{"IecPort10000", 14, E{{"IEC61850_Server_Port", "10000"}}, 1116},
        CheckCase{"ProgrammingPortIp4", 11, E{{"Eth_IP4", "256"}}, 73},
        CheckCase{"ProgrammingPortMask2", 0, E{{"Eth_SM2", "256"}}, 75},
        CheckCase{"ProgrammingPortAfterModbus", 0, E{{"Eth_IP1", "256"}, {"Modbus_Answer_Delay", "-1"}}, 69}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommChecks, DefaultsPassInEveryVariant)
{
    for (int v = 0; v < Variant::kCount; ++v)
        EXPECT_FALSE(gw::validate(CommParameters(Variant::lookup(v))).has_value()) << v;
}

TEST(CommChecks, AllFailuresInCheckOrder)
{
    CommParameters p(Variant::lookup(7));
    p.setValue("BACnet_Ser_Network", "0");
    p.setValue("Profi_ID", "200");
    p.setValue("Eth_GAT1", "x");
    EXPECT_EQ(gw::commCheckFailures(p), QList<int>({68, 78, 1102}));
}

TEST(CommChecks, TlsWithoutKeyOrCertificatesIsWarnedAbout)
{
    CommParameters p(Variant::lookup(14));
    p.setValue("TLS_Server_Key", "");
    EXPECT_TRUE(gw::tlsWarnings(p).isEmpty()); // TLS off
    p.setValue("TLS_Server_Enable", "1");
    p.setValue("TLS_Server_Server_Certificate", "-----BEGIN CERTIFICATE-----");
    p.setValue("TLS_Server_Root_Certificate", " ");
    const QStringList warnings = gw::tlsWarnings(p);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[0], QString("TLS is enabled but the server key is empty: the gateway cannot accept TLS "
                                   "connections without it."));
    EXPECT_TRUE(warnings[1].contains("the root certificate is empty"));
}

} // namespace
