#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace gw {

// The workflow steps a variant offers after steps 1 to 3, one button each.
enum class Step {
    DefineOffset,
    GsdFile,
    ProfinetXml,
    BacnetAccess,
    SetBdtAccess,
    BacnetObjectMap,
    SetBacnetAccess,
    Iec61850Access,
    TlsKnownCertificates,
    UpdateDevice,
};

enum class UpdateDialogKind { Ethernet, Can, Usb };

// Product protection codes written into the updater's parameter file: the
// firmware family the device must accept.
namespace protection {
inline constexpr const char *kVariant6 = "0x1A6";
inline constexpr const char *kVariant7BacnetMstp = "0x2B7"; // BACnet type 1
inline constexpr const char *kVariant7Bacnet = "0x2B8";     // every other BACnet type
inline constexpr const char *kVariant14 = "0x3CE";
} // namespace protection

// The settings of this build that the device description files carry:
// numbers assigned to the maker and its devices and the maker's contact
// lines. They are CMake cache variables (GWCONFIG_GSD_IDENT_NUMBER, ...).
struct DeviceDescriptionSettings {
    quint16 gsdIdentNumber = 0; // PROFIBUS ident number of the PROFIBUS-slave gateway
    QStringList makerAddress;   // three postal address lines
    QString makerTelephone;
    QString makerFax;
    QString makerEmail;
    QString edsProductNumber; // three digits
    quint16 gsdmlVendorId = 0;
    quint16 gsdmlDeviceId = 0;
};

// One row of the product variant table: everything that differs between the
// gateway products built from these sources. Rows are looked up by number;
// a number without a row gets the variant-0 row.
class Variant {
public:
    static constexpr int kCount = 15;
    static constexpr int kPrimary = 7;

    // The row of `number`, or the variant-0 row when there is none.
    static Variant lookup(int number);

    int number() const { return m_number; }
    QString configuratorCode() const;
    QString deviceCode() const;
    QString manualCode() const;
    QString version() const;
    QString description() const;      // m_subtitleLabel of the main window
    QString aboutDescription() const; // the information box's own wording
    QString firstSide() const;
    QString secondSide() const;
    QString title() const; // main window title

    QList<Step> stepsAfterStep3() const;
    bool hasPingDevice() const;
    UpdateDialogKind updateDialog() const;
    QString updaterProgram() const;
    QString firmwareImage() const;
    QStringList bankFiles() const;
    QString settingsBaseName() const;
    // Empty for the variants whose updater takes no parameter file.
    QString protectionCode(bool bacnetMstp) const;
    bool hasCanopenFiles() const; // PDO/SDO access files exist
    bool hasDataOffsets() const;  // DefOffset.xml and the offset block of bank2.bin
    bool usesDeviceNet() const;   // the second side is DeviceNet

    // The device description settings this executable was built with.
    static DeviceDescriptionSettings deviceDescriptionSettings();

    // Maker's web site: one constant used by every link of the tool.
    static QString makerWebAddress();
    static QString makerHost();
    QString homePageLink() const; // "/HOME/default.asp?frompg=<code>"
    QString downloadLink() const; // "/Home/download/download.asp#<device code>"

private:
    explicit Variant(int number) : m_number(number) {}
    int m_number;
};

} // namespace gw
