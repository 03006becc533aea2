#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "app/variant.h"

using gw::Step;
using gw::UpdateDialogKind;
using gw::Variant;

namespace {

struct VariantCase {
    int number;
    const char *title;
    // Compared in order, since the list gives the sequence of steps after the third. UpdateDevice
    // comes last in each row of the table.
    QList<Step> steps;
    bool ping;
    UpdateDialogKind update;
    const char *updater;
    const char *image;
    // The order counts here as well, because the lists are compared element by element.
    QStringList banks;
    const char *settings;
};

class VariantRows : public ::testing::TestWithParam<VariantCase> {};

TEST_P(VariantRows, IdentityBehaviourAndFiles)
{
    const VariantCase &c = GetParam();
    const Variant v = Variant::lookup(c.number);
    EXPECT_EQ(v.title(), QString::fromUtf8(c.title));
    EXPECT_EQ(v.stepsAfterStep3(), c.steps);
    EXPECT_EQ(v.hasPingDevice(), c.ping);
    EXPECT_EQ(v.updateDialog(), c.update);
    EXPECT_EQ(v.updaterProgram(), QString::fromUtf8(c.updater));
    EXPECT_EQ(v.firmwareImage(), QString::fromUtf8(c.image));
    EXPECT_EQ(v.bankFiles(), c.banks);
    EXPECT_EQ(v.settingsBaseName(), QString::fromUtf8(c.settings));
}

// Seven of the nine rows use one of these two lists; variants 11 and 14 write out their own.
const QStringList kBank{"bank.bin"};
const QStringList kBank2{"bank.bin", "bank2.bin"};

INSTANTIATE_TEST_SUITE_P(
    Table, VariantRows,
    ::testing::Values(VariantCase{0,
                                  "Veltra - Configurator CFM401 -  PROFIBUS Master /  Modbus Slave",
                                  {Step::UpdateDevice},
                                  true,
                                  UpdateDialogKind::Ethernet,
                                  "TCP_M401_Update.exe",
                                  "simM401.sim",
                                  kBank,
                                  "gwcfg_pbm_mbs"},
                      VariantCase{1,
                                  "Veltra - Configurator CFM402 -  PROFIBUS Master /  Modbus TCP Slave",
                                  {Step::UpdateDevice},
                                  true,
                                  UpdateDialogKind::Ethernet,
                                  "TCP_M402_Update.exe",
                                  "simM402.sim",
                                  kBank,
                                  "gwcfg_pbm_mbs"},
                      VariantCase{4,
                                  "Veltra - Configurator CFM405 -  EtherNet/IP /  PROFIBUS Master",
                                  {Step::DefineOffset, Step::UpdateDevice},
                                  true,
                                  UpdateDialogKind::Ethernet,
                                  "TCP_M405_Update.exe",
                                  "simM405.sim",
                                  kBank2,
                                  "gwcfg_pbm_eth"},
                      VariantCase{7,
                                  "Veltra - Configurator CFM408 -  BACnet /  PROFIBUS Master",
                                  {Step::BacnetAccess, Step::SetBdtAccess, Step::BacnetObjectMap, Step::UpdateDevice},
                                  true,
                                  UpdateDialogKind::Ethernet,
                                  "Ethernet_Update.exe",
                                  "SimM408.sim",
                                  kBank2,
                                  "gwcfg_pbm_eth"},
                      VariantCase{9,
                                  "Veltra - Configurator CFM410 -  BACnet Master /  PROFIBUS Master",
                                  {Step::SetBacnetAccess, Step::UpdateDevice},
                                  true,
                                  UpdateDialogKind::Ethernet,
                                  "TCP_M401_Update.exe",
                                  "simM401.sim",
                                  kBank,
                                  "gwcfg_pbm_eth"},
                      VariantCase{10,
                                  "Veltra - Configurator CFM411 -  PROFIBUS Master /  DeviceNet Slave",
                                  {Step::DefineOffset, Step::UpdateDevice},
                                  false,
                                  UpdateDialogKind::Can,
                                  "CAN_M411_Update.exe",
                                  "SimM411.sim",
                                  kBank2,
                                  "gwcfg_pbm_eth"},
                      VariantCase{11,
                                  "Veltra - Configurator CFM412 -  PROFIBUS Master /  CAN",
                                  {Step::UpdateDevice},
                                  false,
                                  UpdateDialogKind::Ethernet,
                                  "TCP_M412_Update.exe",
                                  "simM412.sim",
                                  {"bank.bin", "bank_can.bin"},
                                  "gwcfg_pbm_eth"},
                      VariantCase{13,
                                  "Veltra - Configurator CFM414 -  CANopen /  PROFIBUS Master",
                                  {Step::UpdateDevice},
                                  false,
                                  UpdateDialogKind::Usb,
                                  "USB_M414_Update.exe",
                                  "simM414.sim",
                                  kBank2,
                                  "gwcfg_pbm_eth"},
                      VariantCase{14,
                                  "Veltra - Configurator CFM415 -  IEC61850 Server /  PROFIBUS Master",
                                  {Step::Iec61850Access, Step::TlsKnownCertificates, Step::UpdateDevice},
                                  false,
                                  UpdateDialogKind::Ethernet,
                                  "Ethernet_Update.exe",
                                  "SimM415.sim",
                                  {"bank.bin", "bank1.bin", "bank2.bin"},
                                  "gwcfg_pbm_eth"}));

TEST(Variant, UnknownNumbersFallBackToVariantZero)
{
    // Tries a negative number, the first one past the highest variant 14, and one far beyond.
    for (int n : {-1, 15, 99}) {
        const Variant v = Variant::lookup(n);
        // The number itself becomes 0 as well, so the caller cannot tell from the result that an
        // unknown number was asked for.
        EXPECT_EQ(v.number(), 0);
        EXPECT_EQ(v.configuratorCode(), "CFM401");
    }
}

// Variant 10 has two blanks after the slash where variants 7 and 8 have one. Tidying the blanks
// would change texts that are expected as they stand.
TEST(Variant, DescriptionsKeepTheirBlanks)
{
    EXPECT_EQ(Variant::lookup(7).description(), "BACnet / PROFIBUS Master - Converter");
    EXPECT_EQ(Variant::lookup(10).description(), "PROFIBUS Master /  DeviceNet Slave - Converter");
    EXPECT_EQ(Variant::lookup(8).description(), "CANopen / PROFIBUS Master - Converter");
    // The information box has its own wording.
    EXPECT_EQ(Variant::lookup(8).aboutDescription(), "CANopen  / PROFIBUS Master - Converter");
    // The order is reversed here: the title of variant 4 puts EtherNet/IP first and this text puts
    // it last. The information text therefore cannot be built from the title.
    EXPECT_EQ(Variant::lookup(4).aboutDescription(), "PROFIBUS Master / EtherNet/IP - Converter");
    EXPECT_EQ(Variant::lookup(14).aboutDescription(), "IEC61850 Server  / PROFIBUS Master - Converter");
}

TEST(Variant, PrimaryVariantIdentityAndLinks)
{
    const Variant v = Variant::lookup(7);
    EXPECT_EQ(v.configuratorCode(), "CFM408");
    EXPECT_EQ(v.deviceCode(), "GWM408");
    EXPECT_EQ(v.manualCode(), "UMM408");
    EXPECT_EQ(v.version(), "1.201");
    // The start is compared with makerWebAddress() instead of a literal, so the address is kept in
    // one place.
    EXPECT_TRUE(v.homePageLink().startsWith(Variant::makerWebAddress()));
    EXPECT_TRUE(v.homePageLink().endsWith("/HOME/default.asp?frompg=CFM408"));
    // The two links use different codes: the home page takes the configurator code CFM408, the
    // download page the device code GWM408.
    EXPECT_TRUE(v.downloadLink().endsWith("/Home/download/download.asp#GWM408"));
}

TEST(Variant, ProtectionCodesAreDistinctHexCodes)
{
    // Variant 7 appears twice, because the flag must change its code; each of the others is asked
    // with false alone.
    const QStringList codes{Variant::lookup(6).protectionCode(false), Variant::lookup(7).protectionCode(false),
                            Variant::lookup(7).protectionCode(true), Variant::lookup(14).protectionCode(false)};
    // The anchors make the pattern cover the whole text: 0x and two or three upper-case hex
    // digits, with nothing around them.
    for (const QString &code : codes)
        EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{2,3}$").match(code).hasMatch()) << code.toStdString();
    // A set drops duplicates, so its size is 4 just when no two codes are equal.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 4);
    // A variant without a code gives an empty text, so a caller has to check for that before using
    // it.
    EXPECT_TRUE(Variant::lookup(0).protectionCode(false).isEmpty());
}

} // namespace
