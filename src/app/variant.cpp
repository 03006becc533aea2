#include "app/variant.h"

#include <array>

namespace gw {

namespace {

// The table fills these fields by position, so a new field needs its value at the same place in
// each row, and two swapped texts would still compile. A row's place is its variant number: CFM401
// is 0 and CFM415 is 14. Inserting a row in the middle would shift the numbers that the methods
// below test for.
struct Row {
    const char *code;
    const char *device;
    const char *manual;
    const char *version;
    const char *description;
    // Kept apart from the description because the wording can differ: number 4 names its two sides
    // in the opposite order here.
    const char *about;
    const char *first;
    const char *second;
    // The list points to an array that lives as long as the table, because the rows are built in
    // place.
    std::initializer_list<Step> steps;
    // Does not follow from the update kind: number 11 is updated over Ethernet and still has false
    // here.
    bool ping;
    UpdateDialogKind update;
    const char *updater;
    // The names mix "simM" and "SimM", which counts on a file system that tells letter case apart.
    const char *image;
};

using S = Step;
using U = UpdateDialogKind;

// clang-format off
const std::array<Row, Variant::kCount> kRows = {{
    {"CFM401", "GWM401", "UMM401", "1.501", "PROFIBUS Master / Modbus Slave - Converter", "PROFIBUS Master / Modbus Slave - Converter",
     "PROFIBUS Master", "Modbus Slave", {S::UpdateDevice}, true, U::Ethernet, "TCP_M401_Update.exe", "simM401.sim"},
    {"CFM402", "GWM402", "UMM402", "1.205", "PROFIBUS Master / Modbus TCP Slave - Converter", "PROFIBUS Master / Modbus TCP Slave - Converter",
     "PROFIBUS Master", "Modbus TCP Slave", {S::UpdateDevice}, true, U::Ethernet, "TCP_M402_Update.exe", "simM402.sim"},
    {"CFM403", "GWM403", "UMM403", "1.516", "PROFIBUS Master / Ethernet - Converter", "PROFIBUS Master / Ethernet - Converter",
     "PROFIBUS Master", "Ethernet", {S::UpdateDevice}, true, U::Ethernet, "TCP_M403_Update.exe", "simM403.sim"},
    {"CFM404", "GWM404", "UMM404", "1.217", "PROFIBUS Slave / Ethernet - Converter", "PROFIBUS Slave / Ethernet - Converter",
     "PROFIBUS Slave", "Ethernet", {S::GsdFile, S::UpdateDevice}, true, U::Ethernet, "TCP_M404_Update.exe", "simM404.sim"},
    {"CFM405", "GWM405", "UMM405", "1.005", "EtherNet/IP / PROFIBUS Master - Converter", "PROFIBUS Master / EtherNet/IP - Converter",
     "EtherNet/IP", "PROFIBUS Master", {S::DefineOffset, S::UpdateDevice}, true, U::Ethernet, "TCP_M405_Update.exe", "simM405.sim"},
    {"CFM406", "GWM406", "UMM406", "1.100", "DeviceNet Slave / PROFIBUS Master - Converter", "DeviceNet Slave / PROFIBUS Master - Converter",
     "DeviceNet Slave", "PROFIBUS Master", {S::DefineOffset, S::UpdateDevice}, true, U::Ethernet, "TCP_M406_Update.exe", "simM406.sim"},
    {"CFM407", "GWM407", "UMM407", "1.103", "PROFINET / PROFIBUS Master - Converter", "PROFINET / PROFIBUS Master - Converter",
     "PROFINET", "PROFIBUS Master", {S::ProfinetXml, S::UpdateDevice}, true, U::Ethernet, "Ethernet_Update.exe", "SimM407.sim"},
    {"CFM408", "GWM408", "UMM408", "1.201", "BACnet / PROFIBUS Master - Converter", "BACnet / PROFIBUS Master - Converter",
     "BACnet", "PROFIBUS Master", {S::BacnetAccess, S::SetBdtAccess, S::BacnetObjectMap, S::UpdateDevice}, true, U::Ethernet,
     "Ethernet_Update.exe", "SimM408.sim"},
    {"CFM409", "GWM409", "UMM409", "1.006", "CANopen / PROFIBUS Master - Converter", "CANopen  / PROFIBUS Master - Converter",
     "CANopen", "PROFIBUS Master", {S::UpdateDevice}, true, U::Ethernet, "TCP_M409_Update.exe", "simM409.sim"},
    // Variant 9 has no updater of its own: it uses the variant-0 updater and image.
    {"CFM410", "GWM410", "UMM410", "1.000", "BACnet Master / PROFIBUS Master - Converter", "BACnet Master / PROFIBUS Master - Converter",
     "BACnet Master", "PROFIBUS Master", {S::SetBacnetAccess, S::UpdateDevice}, true, U::Ethernet, "TCP_M401_Update.exe", "simM401.sim"},
    {"CFM411", "GWM411", "UMM411", "1.000", "PROFIBUS Master /  DeviceNet Slave - Converter", "PROFIBUS Master /  DeviceNet Slave - Converter",
     "PROFIBUS Master", "DeviceNet Slave", {S::DefineOffset, S::UpdateDevice}, false, U::Can, "CAN_M411_Update.exe", "SimM411.sim"},
    {"CFM412", "GWM412", "UMM412", "2.001", "PROFIBUS Master /  CAN - Converter", "PROFIBUS Master /  CAN - Converter",
     "PROFIBUS Master", "CAN", {S::UpdateDevice}, false, U::Ethernet, "TCP_M412_Update.exe", "simM412.sim"},
    {"CFM413", "GWM413", "UMM413", "1.000", "PROFIBUS Master /  CAN - Converter", "PROFIBUS Master /  CAN - Converter",
     "PROFIBUS Master", "CAN", {S::UpdateDevice}, false, U::Can, "CAN_M413_Update.exe", "SimM413.sim"},
    {"CFM414", "GWM414", "UMM414", "1.000", "CANopen / PROFIBUS Master - Converter", "CANopen  / PROFIBUS Master - Converter",
     "CANopen", "PROFIBUS Master", {S::UpdateDevice}, false, U::Usb, "USB_M414_Update.exe", "simM414.sim"},
    {"CFM415", "GWM415", "UMM415", "1.000", "IEC61850 Server /  PROFIBUS Master - Converter", "IEC61850 Server  / PROFIBUS Master - Converter",
     "IEC61850 Server", "PROFIBUS Master", {S::Iec61850Access, S::TlsKnownCertificates, S::UpdateDevice}, false, U::Ethernet,
     "Ethernet_Update.exe", "SimM415.sim"},
}};
// clang-format on

const Row &row(int number) { return kRows[static_cast<size_t>(number)]; }

QString text(const char *s) { return QString::fromUtf8(s); }

} // namespace

Variant Variant::lookup(int number) { return Variant(number >= 0 && number < kCount ? number : 0); }

QString Variant::configuratorCode() const { return text(row(m_number).code); }
QString Variant::deviceCode() const { return text(row(m_number).device); }
QString Variant::manualCode() const { return text(row(m_number).manual); }
QString Variant::version() const { return text(row(m_number).version); }
QString Variant::description() const { return text(row(m_number).description); }
QString Variant::aboutDescription() const { return text(row(m_number).about); }
QString Variant::firstSide() const { return text(row(m_number).first); }
QString Variant::secondSide() const { return text(row(m_number).second); }

QString Variant::title() const
{
    // Built from the two sides and not from the description, with uneven blanks around the
    // separators. Number 7 gives "Veltra - Configurator CFM408 -  BACnet /  PROFIBUS Master".
    return QStringLiteral("Veltra - Configurator ") + configuratorCode() + QStringLiteral(" -  ") + firstSide()
           + QStringLiteral(" /  ") + secondSide();
}

QList<Step> Variant::stepsAfterStep3() const
{
    const auto &steps = row(m_number).steps;
    // Keeps the order of the table row, which ends with UpdateDevice for each variant. The caller
    // gets its own copy and cannot alter the table.
    return QList<Step>(steps.begin(), steps.end());
}

bool Variant::hasPingDevice() const { return row(m_number).ping; }
UpdateDialogKind Variant::updateDialog() const { return row(m_number).update; }
QString Variant::updaterProgram() const { return text(row(m_number).updater); }
QString Variant::firmwareImage() const { return text(row(m_number).image); }

QStringList Variant::bankFiles() const
{
    QStringList files{QStringLiteral("bank.bin")};
    if (m_number == 14)
        files << QStringLiteral("bank1.bin");
    switch (m_number) {
    case 4:
    case 5:
    case 7:
    case 8:
    case 10:
    case 13:
    case 14:
        files << QStringLiteral("bank2.bin");
        break;
    case 11:
    case 12:
        files << QStringLiteral("bank_can.bin");
        break;
    default:
        break;
    }
    return files;
}

QString Variant::settingsBaseName() const
{
    // Numbers 2 to 14 share one base name, so it does not identify a single variant.
    return m_number <= 1 ? QStringLiteral("gwcfg_pbm_mbs") : QStringLiteral("gwcfg_pbm_eth");
}

QString Variant::protectionCode(bool bacnetMstp) const
{
    // The numbers with a code are the ones whose row names Ethernet_Update.exe as the updater. The
    // BACnet flag counts for number 7 only and is ignored elsewhere.
    switch (m_number) {
    case 6:
        return QLatin1String(protection::kVariant6);
    case 7:
        return QLatin1String(bacnetMstp ? protection::kVariant7BacnetMstp : protection::kVariant7Bacnet);
    case 14:
        return QLatin1String(protection::kVariant14);
    default:
        return {};
    }
}

bool Variant::hasCanopenFiles() const { return m_number == 8 || m_number == 13; }
// These are the rows that offer the DefineOffset step. They must also stay among the numbers that
// get bank2.bin in bankFiles(), since the offset block is part of that file.
bool Variant::hasDataOffsets() const { return m_number == 4 || m_number == 5 || m_number == 10; }
// Number 5 has DeviceNet as its first side and number 10 as its second, so a test of one side's
// name would miss one of them.
bool Variant::usesDeviceNet() const { return m_number == 5 || m_number == 10; }

DeviceDescriptionSettings Variant::deviceDescriptionSettings()
{
    // The values come from the build (CMakeLists.txt documents them).
    DeviceDescriptionSettings s;
    // The numeric settings go into 16-bit fields, so the build has to give values from 0 to 65535.
    // The text settings must be string literals, because QStringLiteral accepts nothing else.
    s.gsdIdentNumber = GWCONFIG_GSD_IDENT_NUMBER;
    s.makerAddress = {QStringLiteral(GWCONFIG_MAKER_ADDRESS_1), QStringLiteral(GWCONFIG_MAKER_ADDRESS_2),
                      QStringLiteral(GWCONFIG_MAKER_ADDRESS_3)};
    s.makerTelephone = QStringLiteral(GWCONFIG_MAKER_TELEPHONE);
    s.makerFax = QStringLiteral(GWCONFIG_MAKER_FAX);
    s.makerEmail = QStringLiteral(GWCONFIG_MAKER_EMAIL);
    s.edsProductNumber = QStringLiteral(GWCONFIG_EDS_PRODUCT_NUMBER);
    s.gsdmlVendorId = GWCONFIG_GSDML_VENDOR_ID;
    s.gsdmlDeviceId = GWCONFIG_GSDML_DEVICE_ID;
    return s;
}

QString Variant::makerHost() { return QStringLiteral("www.veltra.example"); }
// Has no slash at the end, because the links below and the version query append paths that begin
// with one.
QString Variant::makerWebAddress() { return QStringLiteral("https://") + makerHost(); }

QString Variant::homePageLink() const
{
    return makerWebAddress() + QStringLiteral("/HOME/default.asp?frompg=") + configuratorCode();
}

QString Variant::downloadLink() const
{
    // The part after "#" is a URL fragment: a browser keeps it to itself and does not send it to
    // the server.
    return makerWebAddress() + QStringLiteral("/Home/download/download.asp#") + deviceCode();
}

} // namespace gw
