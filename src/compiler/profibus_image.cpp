#include "compiler/profibus_image.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "app/app_context.h"
#include "app/folders.h"
#include "app/xml_tree.h"
#include "comm/comm_parameters.h"
#include "app/value_text.h"
#include "compiler/compile_error.h"
#include "compiler/comm_parameters_reader.h"
#include "profibus/gsd_file.h"
#include "profibus/gsd_number.h"

namespace gw {

namespace {

constexpr int kHandEnteredMax = 237;
constexpr int kHighestSlaveAddress = 126;
// The lock bit 0x80 and the watchdog bit 0x08 of the first Set_Prm byte. Sync and freeze are other
// bits of that byte, so the three values can be or-ed.
constexpr std::uint8_t kStatusLockAndWatchdog = 0x88;
constexpr std::uint8_t kStatusSync = 0x20;
constexpr std::uint8_t kStatusFreeze = 0x10;
constexpr std::uint8_t kMinimumStationDelay = 11;

struct Station {
    int position = -1; // of the slave in Net_Profi.xml
    std::uint8_t kind = NoStation;
    std::uint8_t flags = 0;
    std::uint16_t timeout = 0;
    std::uint16_t minSlaveInterval = 0;
    QByteArray prm;
    QByteArray cfg;
    std::uint8_t outputs = 0;
    bool configured() const { return kind == ConfiguredSlave || kind == SlaveReadsConfiguration; }
};

// Reads the elements of one <Device> of Net_Profi.xml, naming the slave in
// every error.
class SlaveReader {
public:
    SlaveReader(const XmlElement &slave, int position) : m_slave(slave), m_position(position) {}

    XmlElement element(const QString &name) const { return m_slave.firstChildElement(name); }
    bool has(const QString &name) const { return !element(name).isNull(); }

    // raise does not return, so callers can use the element without a null test.
    XmlElement required(const QString &name) const
    {
        const XmlElement e = element(name);
        if (e.isNull())
            raise(QStringLiteral("the element %1 is missing").arg(name));
        return e;
    }

    qint32 mandatory(const QString &name) const
    {
        const QString text = required(name).text();
        const std::optional<qint32> n = decimalInt(text);
        if (!n)
            raise(QStringLiteral("the element %1 holds %2, which is not a number").arg(name, quotedValue(text)));
        return *n;
    }

    // A mandatory field of range low..high.
    qint32 mandatory(const QString &name, qint32 low, qint32 high) const
    {
        const qint32 n = mandatory(name);
        if (n < low || n > high)
            raise(QStringLiteral("the element %1 holds %2, which is out of range (%3..%4)")
                      .arg(name, quotedValue(required(name).text()))
                      .arg(low)
                      .arg(high));
        return n;
    }

    // `fallback` when the element is missing; a text that is no number is
    // refused, as the device would get another value than the file holds.
    qint32 number(const QString &name, qint32 fallback) const
    {
        return element(name).isNull() ? fallback : mandatory(name);
    }

    bool isOne(const QString &name) const { return isFlagOn(element(name).text()); }

    // A byte of a list (parameter or configuration data), written in decimal.
    std::uint8_t byteIn(const XmlElement &e, const QString &list) const
    {
        QString scratch;
        const QStringView text = e.text(scratch);
        const std::optional<qint32> n = decimalInt(text);
        if (!n || *n < 0 || *n > 255)
            raise(QStringLiteral("the element %1 holds %2, which is not a byte (0..255)").arg(list, quotedValue(text)));
        return static_cast<std::uint8_t>(*n);
    }

    // A length of range 0..high held by the child `name` of `parent`.
    int lengthIn(const XmlElement &parent, const QString &name, int high) const
    {
        QString scratch;
        const QStringView text = parent.firstChildElement(name).text(scratch);
        const std::optional<qint32> n = decimalInt(text);
        if (!n || *n < 0 || *n > high)
            raise(QStringLiteral("the element %1 holds %2, which is not a length of 0..%3")
                      .arg(name, quotedValue(text))
                      .arg(high));
        return *n;
    }

    int position() const { return m_position; }

    // "Net_Profi.xml, slave 2 (address 3): <problem>"
    QString describe(const QString &problem) const
    {
        QString slave = QStringLiteral("slave %1").arg(m_position + 1);
        if (const std::optional<qint32> id = decimalInt(element(QStringLiteral("ID")).text()))
            slave += QStringLiteral(" (address %1)").arg(*id);
        return QStringLiteral("Net_Profi.xml, %1: %2").arg(slave, problem);
    }

    [[noreturn]] void raise(const QString &problem) const { throw CompileError(describe(problem)); }

private:
    XmlElement m_slave;
    int m_position;
};

// The bytes held by the children of `list`, each written in decimal.
QByteArray byteChildren(const SlaveReader &r, const XmlElement &list, const QString &listName)
{
    QByteArray bytes;
    for (XmlElement child = list.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        bytes.append(static_cast<char>(r.byteIn(child, listName)));
    return bytes;
}

// The value is read with the number rules of GSD files. A missing element or an unreadable number
// gives the fallback.
std::uint8_t watchdogFactor(const XmlTree &options, const QString &name, std::uint8_t fallback)
{
    const XmlElement e = options.documentElement().firstChildElement(QStringLiteral("WD_Time")).firstChildElement(name);
    if (e.isNull())
        return fallback;
    return static_cast<std::uint8_t>(gsdToInt32(e.text()).value_or(fallback) & 0xFF);
}

// Mod_Sel_Prm holds the current parameters of the modules only when every
// one of its modules has both its length and its bytes; otherwise none of
// them is taken from the file.
bool moduleParametersReadable(const XmlElement &list)
{
    for (XmlElement m = list.firstChildElement(QStringLiteral("Module")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("Module")))
        if (m.firstChildElement(QStringLiteral("Len_Data_Prm")).isNull()
            || m.firstChildElement(QStringLiteral("Data_Prm")).isNull())
            return false;
    return true;
}

// The GSD files of one compilation, each parsed once however many slaves
// use it.
class GsdCache {
public:
    // The parsed file, or nullptr when it is missing or cannot be parsed.
    const GsdFile *find(const QString &path)
    {
        // A failed load is stored as a null pointer, so the file is tried once and each slave
        // naming it gets nullptr. Entries are not removed, so a returned pointer holds as long as
        // the cache.
        auto it = m_files.find(path);
        if (it == m_files.end()) {
            auto gsd = std::make_unique<GsdFile>();
            if (!QFileInfo(path).isFile() || !gsd->parse(path))
                gsd.reset();
            it = m_files.emplace(path, std::move(gsd)).first;
        }
        return it->second.get();
    }

    // Whether the file is a link that leads out of the project folder;
    // resolved once per file.
    bool leadsOutside(const QString &path, const QString &projectDir)
    {
        // The member hides the free function of the same name, so the call below needs its gw::
        // prefix.
        auto it = m_outside.find(path);
        if (it == m_outside.end())
            it = m_outside.emplace(path, gw::leadsOutside(path, projectDir)).first;
        return it->second;
    }

    // The place of the first module of `gsd` with the reference, -1 for
    // none: a slave selects up to its Max_Module modules of a large catalogue.
    int moduleIndex(const GsdFile &gsd, std::int32_t reference)
    {
        QHash<std::int32_t, int> &index = m_moduleIndexes[&gsd];
        if (index.isEmpty())
            for (size_t i = gsd.modules.size(); i-- > 0;)
                index.insert(gsd.modules[i].moduleReference, int(i));
        return index.value(reference, -1);
    }

private:
    std::map<QString, std::unique_ptr<GsdFile>> m_files;
    std::map<const GsdFile *, QHash<std::int32_t, int>> m_moduleIndexes;
    std::map<QString, bool> m_outside;
};

// Appends a module's counted configuration bytes to the slave's.
void appendConfigBytes(QByteArray &cfg, const GsdConfigBytes &config, std::int32_t length)
{
    for (size_t i = 0; i < countedConfigSize(length); ++i)
        cfg.append(static_cast<char>(countedConfigByte(config, i)));
}

// A module defined by hand: its configuration bytes; it has no parameters.
void appendManualModule(const SlaveReader &r, const XmlElement &m, Station &s)
{
    const int length = r.lengthIn(m, QStringLiteral("Len_Conf_Mod"), kConfigBytesMax);
    GsdConfigBytes config;
    for (XmlElement b = m.firstChildElement(QStringLiteral("Data_Conf_Mod")).firstChildElement();
         !b.isNull() && config.size() < size_t(kConfigBytesMax); b = b.nextSiblingElement())
        config.push_back(r.byteIn(b, QStringLiteral("Data_Conf_Mod")));
    appendConfigBytes(s.cfg, config, length);
}

// A module of the GSD catalogue: its configuration bytes, then, unless the
// slave's parameters are entered by hand, its parameter bytes: those of
// Mod_Sel_Prm's module `prm` where it has them, the GSD file's after them.
void appendCatalogueModule(const SlaveReader &r, const GsdModule &module, const XmlElement &prm, bool handEntered,
                           Station &s)
{
    appendConfigBytes(s.cfg, module.config, module.configLength);
    GsdPrmBytes bytes = module.prmBytes;
    if (!prm.isNull()) {
        const int length = r.lengthIn(prm, QStringLiteral("Len_Data_Prm"), kGsdPrmBytes);
        int i = 0;
        for (XmlElement d = prm.firstChildElement(QStringLiteral("Data_Prm")).firstChildElement();
             !d.isNull() && i < length; d = d.nextSiblingElement())
            bytes[size_t(i++)] = r.byteIn(d, QStringLiteral("Data_Prm"));
    }
    if (!handEntered)
        s.prm.append(reinterpret_cast<const char *>(bytes.data()),
                     std::clamp<qsizetype>(module.prmLength, 0, kGsdPrmBytes));
}

// Appends the bytes of the slave's selected modules, rebuilt from the GSD
// catalogue, to its configuration and parameters; returns how many modules
// it took.
size_t appendSelectedModules(const SlaveReader &r, const GsdFile &gsd, GsdCache &gsdFiles, bool handEntered, Station &s,
                             QStringList &warnings)
{
    size_t taken = 0;
    const XmlElement prmList = r.element(QStringLiteral("Mod_Sel_Prm"));
    XmlElement prm = prmList.firstChildElement(QStringLiteral("Module"));
    if (!moduleParametersReadable(prmList)) {
        warnings << r.describe(QStringLiteral("Mod_Sel_Prm cannot be read (a module lacks Len_Data_Prm or Data_Prm); "
                                              "every module keeps the parameter defaults of its GSD file"));
        prm = XmlElement();
    }
    for (XmlElement m = r.required(QStringLiteral("Mod_Sel")).firstChildElement(QStringLiteral("Module")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("Module")), prm = prm.nextSiblingElement(QStringLiteral("Module"))) {
        // The older form holds the reference as the element's own text.
        QString scratch;
        const std::optional<std::int32_t> own = decimalInt(m.ownText());
        const std::int32_t reference =
            own ? *own : decimalInt(m.firstChildElement(QStringLiteral("Refer")).text(scratch)).value_or(0);
        if (reference >= kManualModuleReference) {
            appendManualModule(r, m, s);
            ++taken;
            continue;
        }
        const int index = gsdFiles.moduleIndex(gsd, reference);
        if (index < 0) {
            warnings << r.describe(QStringLiteral("the module with reference %1 is not in the GSD file %2; it is left out")
                                       .arg(reference)
                                       .arg(QFileInfo(gsd.filePath).fileName()));
            continue;
        }
        appendCatalogueModule(r, gsd.modules[size_t(index)], prm, handEntered, s);
        ++taken;
    }
    return taken;
}

// A file name of the project's GSD_File folder; never a path elsewhere.
// An empty name names no file: the slave compiles as one whose GSD file is
// missing.
QString gsdPath(const SlaveReader &r, const QString &projectDir, GsdCache &gsdFiles)
{
    const QString name = r.required(QStringLiteral("Name_GSD")).text();
    if (name.contains(u'/') || name.contains(u'\\') || name == QStringLiteral(".."))
        r.raise(QStringLiteral("the GSD file name %1 is not a file name").arg(quotedValue(name)));
    if (name.isEmpty())
        return {};
    const QString path = projectDir + QStringLiteral("/GSD_File/") + name;
    if (gsdFiles.leadsOutside(path, projectDir))
        r.raise(QStringLiteral("the GSD file %1 leads outside the project folder").arg(name));
    return path;
}

void compileSlave(const SlaveReader &r, const Variant &variant, const QString &projectDir, GsdCache &gsdFiles,
                  std::uint8_t wd1, std::uint8_t wd2, std::array<Station, kStationCount> &stations,
                  ProfibusImageResult &result)
{
    const int v = variant.number();
    const qint32 address = r.mandatory(QStringLiteral("ID"));
    if (address < 0 || address > kHighestSlaveAddress)
        r.raise(QStringLiteral("the address %1 is outside 0..%2").arg(address).arg(kHighestSlaveAddress));
    Station &s = stations[static_cast<size_t>(address)];
    // One station per address: a second one would silently replace the first.
    if (s.kind == OwnMaster)
        r.raise(QStringLiteral("the address %1 is the master's own (Profi_ID in pargen.xml)").arg(address));
    if (s.kind != NoStation)
        r.raise(QStringLiteral("the address %1 is also that of slave %2").arg(address).arg(s.position + 1));
    s = Station{};
    s.position = r.position();

    const qint32 sync = r.number(QStringLiteral("Enable_Sync"), 0);
    const qint32 freeze = r.number(QStringLiteral("Enable_Freeze"), 0);
    s.flags = static_cast<std::uint8_t>(r.number(QStringLiteral("Reset_Data_PROFI"), 0));
    if (v != 7 && v != 11 && v != 12 && r.isOne(QStringLiteral("Send_in_Broadcast")))
        s.flags += 2;
    if (r.number(QStringLiteral("Reset_Data_Modbus"), 0) == 1 && v != 8 && v != 13)
        s.timeout = static_cast<std::uint16_t>((r.number(QStringLiteral("TO_Modbus"), 1000) + 127) / 128);

    const bool handEntered = r.isOne(QStringLiteral("Use_Usr_PRM_Manually"));
    const int handLength = r.number(QStringLiteral("Len_Usr_PRM_Manually"), 0);
    if (handEntered && (handLength < 0 || handLength > kHandEnteredMax))
        r.raise(QStringLiteral("Len_Usr_PRM_Manually is %1, outside the 0..%2 hand-entered bytes a slave can have")
                    .arg(handLength)
                    .arg(kHandEnteredMax));
    QByteArray handBytes;
    for (XmlElement b = r.element(QStringLiteral("Data_Usr_PRM_Manually")).firstChildElement();
         !b.isNull() && handBytes.size() < kHandEnteredMax; b = b.nextSiblingElement())
        handBytes.append(static_cast<char>(r.byteIn(b, QStringLiteral("Data_Usr_PRM_Manually"))));
    handBytes.resize(kHandEnteredMax, '\0');

    r.required(QStringLiteral("Mod_Conf_readed_from_Dev"));
    s.kind = r.isOne(QStringLiteral("Mod_Conf_readed_from_Dev")) ? SlaveReadsConfiguration : ConfiguredSlave;
    const qint32 ident = r.mandatory(QStringLiteral("Index_N"), 0, 0xFFFF);
    r.mandatory(QStringLiteral("Prm_Data_Len"));

    QByteArray user = byteChildren(r, r.element(QStringLiteral("Prm_Data_Modify")), QStringLiteral("Prm_Data_Modify"));
    if (user.isEmpty())
        user = byteChildren(r, r.required(QStringLiteral("Prm_Data")), QStringLiteral("Prm_Data"));
    s.prm = QByteArray(7, '\0') + user;

    const qint32 outputs = r.mandatory(QStringLiteral("Num_Out"), 0, kProfibusStringMax);
    // The offsets and the CANopen maps place bytes of the input data too.
    const qint32 inputs = variant.hasDataOffsets() || variant.hasCanopenFiles()
                              ? r.mandatory(QStringLiteral("Num_Inp"), 0, kProfibusStringMax)
                              : 0;
    s.outputs = static_cast<std::uint8_t>(outputs & 0xFF);

    const QString gsdFile = gsdPath(r, projectDir, gsdFiles);
    const GsdFile *gsd = gsdFile.isEmpty() ? nullptr : gsdFiles.find(gsdFile);
    if (!gsd)
        result.warnings << r.describe(
            gsdFile.isEmpty() ? QStringLiteral("no GSD file is named; the slave gets no module data")
                              : QStringLiteral("the GSD file %1 is missing from GSD_File or cannot be read; the slave "
                                               "gets no module data")
                                    .arg(QFileInfo(gsdFile).fileName()));
    if (gsd) {
        if (handEntered)
            s.prm = QByteArray(7, '\0') + handBytes.left(handLength);
        s.prm[0] = static_cast<char>(kStatusLockAndWatchdog | (gsd->syncModeSupported && sync == 1 ? kStatusSync : 0)
                                     | (gsd->freezeModeSupported && freeze == 1 ? kStatusFreeze : 0));
        s.prm[1] = static_cast<char>(wd1);
        s.prm[2] = static_cast<char>(wd2);
        s.prm[3] = static_cast<char>(kMinimumStationDelay);
        s.prm[4] = static_cast<char>((ident >> 8) & 0xFF);
        s.prm[5] = static_cast<char>(ident & 0xFF);
        const size_t modules = appendSelectedModules(r, *gsd, gsdFiles, handEntered, s, result.warnings);
        if (modules > gsd->maxModules)
            r.raise(QStringLiteral("%1 modules are selected, but its GSD file %2 allows at most %3 (Max_Module)")
                        .arg(modules)
                        .arg(QFileInfo(gsdFile).fileName())
                        .arg(gsd->maxModules));
    }
    if (s.prm.size() > kProfibusStringMax)
        r.raise(QStringLiteral("the parameter data hold %1 bytes, more than the %2 PROFIBUS allows")
                    .arg(s.prm.size())
                    .arg(kProfibusStringMax));
    if (s.cfg.size() > kProfibusStringMax)
        r.raise(QStringLiteral("the configuration data hold %1 bytes, more than the %2 PROFIBUS allows")
                    .arg(s.cfg.size())
                    .arg(kProfibusStringMax));
    s.minSlaveInterval = static_cast<std::uint16_t>(r.mandatory(QStringLiteral("Min_Slave_Intervall"), 0, 0xFFFF));
    result.slaves << SlaveData{address, inputs, outputs};
}

// A string of the per-slave area: its length byte, then its bytes (at most
// 244, checked per slave).
void appendString(QByteArray &area, const QByteArray &bytes)
{
    area.append(static_cast<char>(bytes.size()));
    area.append(bytes);
}

} // namespace

ProfibusImageResult buildProfibusImage(const Variant &variant, const ProjectFiles &files, const QString &projectDir,
                                       std::uint8_t masterAddress, XmlFileCache *cache)
{
    std::array<Station, kStationCount> stations{};
    if (masterAddress < kStationCount)
        stations[masterAddress].kind = OwnMaster;

    std::uint8_t wd1 = 30, wd2 = 10;
    if (QFile::exists(files.masterOptions)) {
        XmlTree own;
        const XmlTree &options = loadOrRaise(files.masterOptions, cache, own);
        wd1 = watchdogFactor(options, QStringLiteral("WD_Fact1"), 30);
        wd2 = watchdogFactor(options, QStringLiteral("WD_Fact2"), 10);
    }

    ProfibusImageResult result;
    if (QFile::exists(files.network)) {
        XmlTree own;
        const XmlTree &network = loadOrRaise(files.network, cache, own);
        GsdCache gsdFiles;
        int position = 0;
        for (XmlElement slave = network.documentElement().firstChildElement(); !slave.isNull();
             slave = slave.nextSiblingElement(), ++position)
            compileSlave(SlaveReader(slave, position), variant, projectDir, gsdFiles, wd1, wd2, stations, result);
    }

    // Table, then the strings of each configured slave in address order;
    // every address points at the length byte of its string.
    ByteImage table(kStationTableSize);
    QByteArray area;
    std::uint32_t running = variant.number() == 14 ? kSlaveDataAddressV14 : kSlaveDataAddress;
    for (int a = 0; a < kStationCount; ++a) {
        const Station &s = stations[static_cast<size_t>(a)];
        const qsizetype entry = a * kStationEntrySize;
        table.u8(entry, s.kind);
        table.u8(entry + 1, s.flags);
        table.u16(entry + 2, s.timeout);
        table.u16(entry + 6, s.minSlaveInterval);
        if (!s.configured())
            continue;
        table.u32(entry + 8, running);
        running += static_cast<std::uint32_t>(s.prm.size() + 1);
        table.u32(entry + 12, running);
        running += static_cast<std::uint32_t>(s.cfg.size() + 1);
        table.u32(entry + 16, running);
        running += s.outputs + 1u;
        appendString(area, s.prm);
        appendString(area, s.cfg);
        appendString(area, QByteArray(s.outputs, '\0'));
    }
    result.image = table.bytes() + area;
    return result;
}

} // namespace gw
