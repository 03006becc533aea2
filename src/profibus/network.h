#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "app/app_context.h"
#include "app/variant.h"
#include "app/xml_file.h"
#include "profibus/bacnet_set_access.h"
#include "profibus/gsd_file.h"

namespace gw {

class XmlElement;
class XmlFileCache;
class XmlWriter;

inline constexpr int kCanFramesMax = 50;
inline constexpr int kCanFrameDefBytes = 8;

// One selected module of a slave: a catalogue module by reference, or a
// module defined by hand (reference 268435455) with its own name and
// identifier bytes.
struct SelectedModule {
    std::int32_t moduleReference = 0;
    QString name;
    std::int32_t configLength = 0;
    GsdConfigBytes config;

    GsdConfigBytes configBytes() const { return countedConfigBytes(config, configLength); }
    bool isManual() const { return moduleReference >= kManualModuleReference; }
    bool operator==(const SelectedModule &) const = default;
};

// The parameter bytes of one selected module.
struct ModuleParameters {
    std::int32_t length = 0;
    GsdPrmBytes bytes{};
    bool operator==(const ModuleParameters &) const = default;
};

struct CanReceiveFrame {
    QString cobId;
    QString cobIdType;
    QString dataLength;
    QString timeout;
    QString mnemonic;
    std::array<QString, kCanFrameDefBytes> byteMapping;
    bool operator==(const CanReceiveFrame &) const = default;
};

struct CanSendFrame {
    QString cobId;
    QString cobIdType;
    QString dataLength;
    QString sendType;
    QString sendPeriod;
    QString mnemonic;
    std::array<QString, kCanFrameDefBytes> byteMapping;
    bool operator==(const CanSendFrame &) const = default;
};

// One slave of the PROFIBUS network with everything configured for it.
struct Slave {
    std::int32_t address = 0;
    std::int32_t modbusAddress = 0;
    QString gsdFileName;
    QString modelName;
    QString vendorName;
    std::int32_t identNumber = 0;
    std::int32_t prmDataLength = 0;
    QList<std::int32_t> prmData;
    QList<std::int32_t> modifiedPrmData;
    std::int32_t inputLength = 0;
    std::int32_t outputLength = 0;
    QList<SelectedModule> selectedModules;
    QList<ModuleParameters> moduleParameters;
    std::int32_t minSlaveInterval = 0;
    bool readConfigFromSlave = false;
    std::int32_t syncMode = 0;
    std::int32_t freezeMode = 0;
    bool useManualPrm = false;
    std::int32_t manualPrmLength = 0;
    GsdPrmBytes manualPrmBytes{};
    std::uint8_t resetOnProfibusTimeout = 0;
    std::uint8_t resetOnModbusTimeout = 0;
    std::int32_t modbusTimeout = 1000;
    bool sendBroadcast = false;
    QList<BacnetObjectRule> bacnetReadRules;
    QList<BacnetObjectRule> bacnetWriteRules;
    std::int32_t canReceiveFrameCount = 0;
    std::array<CanReceiveFrame, kCanFramesMax> canReceiveFrames;
    std::int32_t canSendFrameCount = 0;
    std::array<CanSendFrame, kCanFramesMax> canSendFrames;

    // The <Device> element of Net_Profi.xml. The CAN frames are written in
    // the variants that have them only.
    void serialize(XmlWriter &writer, const Variant &variant) const;
    // Fills a new (default) record from a <Device> element; on failure
    // `problem` names the element and what is wrong with it.
    bool fromElement(const XmlElement &element, const Variant &variant, QString *problem);
    // Why the record cannot be written without losing data (a count beyond
    // its array), or empty.
    QString outOfBounds() const;

    bool operator==(const Slave &) const = default;

private:
    void serializeCanFrames(XmlWriter &writer) const;
};

// The CAN frame lists exist in the CAN variants only.
bool hasCanFrames(const Variant &variant);
// The BACnet rule lists (BACnet_SetAccess.xml) in variant 7 only.
bool hasBacnetRules(const Variant &variant);

// The PROFIBUS network of a project: the slaves in file order and the
// master's watchdog factors, moved between memory and Net_Profi.xml,
// Profi_Opt.xml and (variant 7) BACnet_SetAccess.xml.
//
// A load that fails leaves a partly filled model that must never be written
// over the files: save() refuses until a later load succeeds.
class ProfibusNetwork {
public:
    static QString defaultWatchdogFactor1() { return QStringLiteral("0x1E"); }
    static QString defaultWatchdogFactor2() { return QStringLiteral("0x0A"); }

    // Empties the slaves and sets the watchdog factors to their defaults.
    void clear();

    // Loads Net_Profi.xml, Profi_Opt.xml and, in variant 7,
    // BACnet_SetAccess.xml. The slaves are appended to Devices, so the
    // caller empties the model first (clear()). A missing file leaves its
    // part of the model as it was; a file that cannot be read stops the load
    // with a message naming the file, the slave and the element.
    // `cache` shares the files' reading with other readers of one piece of
    // work; with `lists` Skipped, the map is left to the caller.
    enum class BacnetLists { Read, Skipped };
    FileResult load(const ProjectFiles &files, const Variant &variant, XmlFileCache *cache = nullptr,
                    BacnetLists lists = BacnetLists::Read);
    // Rebuilds and overwrites the files load() reads. Refused, with nothing
    // written, after a failed load or when a count exceeds its array.
    FileResult save(const ProjectFiles &files, const Variant &variant) const;
    int indexOfSlave(std::int32_t address) const;

    // Takes the BACnet lists of a load that left them out, read apart:
    // each slave's lists as read for the slave of the same place; a map
    // that could not be read blocks the save, as a failed load does.
    struct BacnetListsRead;
    FileResult attachBacnetLists(BacnetListsRead &&read);

    // True after a load that failed; the reason is loadError().
    bool saveBlocked() const { return m_saveBlocked; }
    QString loadError() const { return m_loadError; }

    std::vector<Slave> slaves;
    QString watchdogFactor1 = defaultWatchdogFactor1();
    QString watchdogFactor2 = defaultWatchdogFactor2();

private:
    FileResult blockSave(FileResult failure);

    bool m_saveBlocked = false;
    QString m_loadError;
};

// The BACnet lists of BACnet_SetAccess.xml for slaves of these addresses,
// in their order: what a load reads of the map. The map of full lists is
// most of a load, so an editor shows the network while they are read on
// another thread: the reading uses nothing but its arguments.
struct ProfibusNetwork::BacnetListsRead {
    FileResult result;
    std::vector<Slave> slaves; // the address and the two lists of each
};
ProfibusNetwork::BacnetListsRead readBacnetLists(const QString &path, const std::vector<std::int32_t> &addresses);
std::vector<std::int32_t> slaveAddresses(const std::vector<Slave> &slaves);

// Net_Profi.xml alone, for the readers that need the slaves only. Reading
// appends to `devices` and stops at the first slave that cannot be read.
FileResult readNetProfi(const QString &path, const Variant &variant, std::vector<Slave> &devices,
                        XmlFileCache *cache = nullptr);
FileResult writeNetProfi(const QString &path, const Variant &variant, const std::vector<Slave> &devices);

} // namespace gw
