/*
 * Builds a GSDML device description in which each PROFIBUS slave becomes a module and an optional
 * extra module carries diagnostic data. readProject gathers the flags and the slaves, checks them
 * and sorts them by address; fileBytes then walks that project and writes the XML through a
 * Writer. The parts of the document refer to each other by ID strings composed in separate
 * functions, so a changed ID has to be changed where it is defined, where it is referenced and in
 * textList. The diagnostic flag is tested in three functions that must agree. The file name
 * functions stand apart and depend only on the constants, the user's part and a date.
 */
#include "gen/gsdml_generator.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "comm/comm_parameters.h"
#include "gen/text_lines.h"
#include "profibus/network.h"

namespace gw::gsdml_generator {

namespace {

const QString kVendor = QStringLiteral("Veltra");
const QString kProduct = QStringLiteral("GWM407");
const QString kModuleOrderNumber = QStringLiteral("12345-0040-M");
const QString kNamespace = QStringLiteral("http://www.profibus.com/GSDML/2003/11/DeviceProfile");
const QString kSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
// The schema version the file is written for and validates against: its
// name, its schema location and its device access point declare it.
const QString kSchemaVersion = QStringLiteral("2.35");

using Attributes = std::initializer_list<std::pair<const char *, QString>>;

// Replaces <, >, & and the double quote by entities. The single quote stays as it is, so attribute
// values have to be enclosed in double quotes, as start does.
QString escaped(const QString &value) { return value.toHtmlEscaped(); }

// The document as indented lines; indentation carries no meaning.
class Writer {
public:
    // The tag is written at the current depth before the depth grows, so children sit one tab
    // deeper. Each open needs a close with the same tag; the Writer keeps a depth but no list of
    // open tags, so a mismatch goes unnoticed and yields malformed XML.
    void open(const char *tag, Attributes attributes = {})
    {
        start(tag, attributes, false);
        ++m_depth;
    }
    void empty(const char *tag, Attributes attributes = {}) { start(tag, attributes, true); }
    void close(const char *tag)
    {
        // The depth drops before the line is written, so that the closing tag lines up with its
        // opening tag.
        --m_depth;
        line(QStringLiteral("</") + QLatin1String(tag) + QLatin1Char('>'));
    }
    void text(const char *tag, const QString &value)
    {
        // Only the value is escaped; the tag is written as given and must be a valid element name.
        line(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>') + escaped(value) + QStringLiteral("</")
             + QLatin1String(tag) + QLatin1Char('>'));
    }
    // Writes the text unescaped, which the XML declaration and the comments need. Values that may
    // hold markup characters must go through text or through an attribute instead.
    void line(const QString &text) { m_lines << QString(m_depth, QLatin1Char('\t')) + text; }
    // The reference is valid only as long as the Writer itself.
    const TextLines &lines() const { return m_lines; }

private:
    void start(const char *tag, Attributes attributes, bool closed)
    {
        // Attributes appear in the order of the list. Their names are written as they stand and
        // their values are escaped here, so callers pass plain values; a value escaped beforehand
        // would be escaped twice.
        QString s = QLatin1Char('<') + QLatin1String(tag);
        for (const auto &[name, value] : attributes)
            s += QLatin1Char(' ') + QLatin1String(name) + QStringLiteral("=\"") + escaped(value) + QLatin1Char('"');
        line(s + (closed ? QStringLiteral("/>") : QStringLiteral(">")));
    }

    TextLines m_lines;
    int m_depth = 0;
};

QString number(qint64 n) { return QString::number(n); }
QString hex8(qint64 n) { return QStringLiteral("0x") + hex(n, 8); }

// Both name and info are text IDs, not the texts shown to a user, so textList has to define them.
// The order number is left out when empty: modules pass one, their virtual submodules do not.
void moduleInfo(Writer &w, const QString &name, const QString &info, const QString &orderNumber = {})
{
    w.open("ModuleInfo");
    w.empty("Name", {{"TextId", name}});
    w.empty("InfoText", {{"TextId", info}});
    if (!orderNumber.isEmpty())
        w.empty("OrderNumber", {{"Value", orderNumber}});
    w.close("ModuleInfo");
}

// The direction is used as the element name and must be "Input" or "Output". All bytes of the
// direction form a single octet string, not one item per byte.
void dataItem(Writer &w, const char *direction, int length, const char *textId)
{
    w.open(direction);
    w.empty("DataItem",
            {{"DataType", QStringLiteral("OctetString")}, {"Length", number(length)}, {"TextId", QLatin1String(textId)}});
    w.close(direction);
}

void deviceAccessPoint(Writer &w, const Project &p)
{
    w.open("DeviceAccessPointList");
    w.open("DeviceAccessPointItem", {{"PNIO_Version", QLatin1Char('V') + kSchemaVersion},
                                     {"RequiredSchemaVersion", QLatin1Char('V') + kSchemaVersion},
                                     {"ID", QStringLiteral("IDD_1")},
                                     {"PhysicalSlots", QStringLiteral("0..127")},
                                     {"ModuleIdentNumber", QStringLiteral("0x00000001")},
                                     {"MinDeviceInterval", QStringLiteral("64")},
                                     {"ImplementationType", QStringLiteral("SERIAL")},
                                     {"DNS_CompatibleName", QStringLiteral("SERIAL")},
                                     {"FixedInSlots", QStringLiteral("0")},
                                     {"ObjectUUID_LocalIndex", QStringLiteral("1")},
                                     {"MultipleWriteSupported", QStringLiteral("true")},
                                     {"MaxSupportedRecordSize", QStringLiteral("8192")},
                                     {"ParameterizationSpeedupSupported", QStringLiteral("true")},
                                     {"PowerOnToCommReady", QStringLiteral("350")},
                                     {"DeviceAccessSupported", QStringLiteral("true")},
                                     {"CheckDeviceID_Allowed", QStringLiteral("false")},
                                     {"NameOfStationNotTransferable", QStringLiteral("true")}});
    w.open("ModuleInfo");
    w.empty("Name", {{"TextId", QStringLiteral("IDT_NAME_DAP1")}});
    w.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_DAP1")}});
    w.empty("VendorName", {{"Value", kVendor}});
    w.empty("OrderNumber", {{"Value", kProduct + QStringLiteral("-A1")}});
    w.close("ModuleInfo");
    w.open("SubslotList");
    // The list takes its element type from the first entry, which is why that one is spelled out
    // as std::pair; the bare braces after it convert to the same type. The subslots 32768 to 32770
    // are the ones the interface and the two ports declare further down.
    for (const auto &[slot, text] : {std::pair{"1", "IDT_SUBSLOT_1"},
                                     {"32768", "IDT_SUBSLOT_Interface"},
                                     {"32769", "IDT_SUBSLOT_Port1"},
                                     {"32770", "IDT_SUBSLOT_Port2"}})
        w.empty("SubslotItem", {{"SubslotNumber", QLatin1String(slot)}, {"TextId", QLatin1String(text)}});
    w.close("SubslotList");
    // The total is the sum of the two directions, 1440 + 1440 = 2880.
    w.empty("IOConfigData", {{"MaxInputLength", QStringLiteral("1440")},
                             {"MaxOutputLength", QStringLiteral("1440")},
                             {"MaxDataLength", QStringLiteral("2880")}});
    w.open("UseableModules");
    // The slave's address is both the end of the module's ID and its fixed slot: the slave at
    // address 5 is IDM_5 in slot 5. slaveModule builds the same ID from the address.
    for (const SlaveModule &s : p.slaves)
        w.empty("ModuleItemRef",
                {{"ModuleItemTarget", QStringLiteral("IDM_") + number(s.address)}, {"FixedInSlots", number(s.address)}});
    // Refers to the module that diagnosticModule writes under the same flag; a reference without
    // that module would have no target. Slot 127 is the last one of PhysicalSlots.
    if (p.diagnostic)
        w.empty("ModuleItemRef",
                {{"ModuleItemTarget", QStringLiteral("IDM_D")}, {"FixedInSlots", QStringLiteral("127")}});
    w.close("UseableModules");
    w.open("VirtualSubmoduleList");
    w.open("VirtualSubmoduleItem", {{"ID", QStringLiteral("IDS_V1")},
                                    {"SubmoduleIdentNumber", QStringLiteral("0x00000000")},
                                    {"MayIssueProcessAlarm", QStringLiteral("false")}});
    w.empty("IOData");
    moduleInfo(w, QStringLiteral("IDT_NAME_VS1"), QStringLiteral("IDT_INFO_VS1"));
    w.close("VirtualSubmoduleItem");
    w.close("VirtualSubmoduleList");
    w.open("SystemDefinedSubmoduleList");
    w.open("InterfaceSubmoduleItem", {{"ID", QStringLiteral("IDS_I")},
                                      {"SubmoduleIdentNumber", QStringLiteral("0x00000001")},
                                      {"SubslotNumber", QStringLiteral("32768")},
                                      {"TextId", QStringLiteral("IDT_NAME_IS")},
                                      {"SupportedRT_Classes", QStringLiteral("RT_CLASS_1")},
                                      {"SupportedProtocols", QStringLiteral("SNMP;LLDP")}});
    w.open("ApplicationRelations");
    w.empty("TimingProperties",
            {{"SendClock", QStringLiteral("32")}, {"ReductionRatio", QStringLiteral("1 2 4 8 16 32 64 128 256 512")}});
    w.close("ApplicationRelations");
    w.close("InterfaceSubmoduleItem");
    // Each port is 100BASE-TX full duplex (MAU type 16).
    for (int port = 1; port <= 2; ++port) {
        // Port 1 gets subslot 32769 and text IDT_NAME_PS1, port 2 gets 32770 and IDT_NAME_PS2.
        // These subslots match the SubslotList above, and textList defines the two names.
        w.open("PortSubmoduleItem", {{"ID", QStringLiteral("IDS_P%1").arg(port)},
                                     {"SubmoduleIdentNumber", QStringLiteral("0x00000002")},
                                     {"SubslotNumber", number(32768 + port)},
                                     {"TextId", QStringLiteral("IDT_NAME_PS%1").arg(port)},
                                     {"MaxPortRxDelay", QStringLiteral("350")},
                                     {"MaxPortTxDelay", QStringLiteral("160")}});
        w.open("MAUTypeList");
        w.empty("MAUTypeItem", {{"Value", QStringLiteral("16")}});
        w.close("MAUTypeList");
        w.close("PortSubmoduleItem");
    }
    w.close("SystemDefinedSubmoduleList");
    w.line(QStringLiteral(
        "<!-- This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters). -->"));
    // The element is written inside an XML comment, so a parser does not see it as part of the
    // access point.
    w.line(QStringLiteral("<!-- FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/-->"));
    w.close("DeviceAccessPointItem");
    w.close("DeviceAccessPointList");
}

// The position is the slave's index in the sorted list and gives the ident number, while the
// address gives the IDs. Slaves at addresses 3 and 7 become IDM_3 with ident number 1 and IDM_7
// with 2. Adding a slave at address 5 moves IDM_7 to ident number 3.
void slaveModule(Writer &w, const SlaveModule &s, int position)
{
    const QString a = number(s.address);
    // These strings are text IDs, and channel and base are also the IDs of the menu items below.
    // textList composes them again from the address, so the suffixes must stay the same in both
    // places.
    const QString name = QStringLiteral("IDT_NAME_M") + a;
    const QString channel = name + QStringLiteral("_IDT_REF_channel");
    const QString base = name + QStringLiteral("_Base_Parameters");
    const QString reaction = QStringLiteral("IDT_REF_reaction_to_cpu_stop");
    w.open("ModuleItem", {{"ID", QStringLiteral("IDM_") + a}, {"ModuleIdentNumber", hex8(position + 1)}});
    moduleInfo(w, name, QStringLiteral("IDT_INFO_M") + a, kModuleOrderNumber);
    w.open("VirtualSubmoduleList");
    w.open("VirtualSubmoduleItem", {{"ID", QStringLiteral("IDM_") + a},
                                    {"SubmoduleIdentNumber", hex8(position + 1)},
                                    {"MayIssueProcessAlarm", QStringLiteral("false")}});
    // A slave without data still gets an empty IOData element. When only one direction has bytes,
    // the other is left out, so no item of length 0 is written.
    if (s.inputs == 0 && s.outputs == 0) {
        w.empty("IOData");
    } else {
        w.open("IOData");
        if (s.inputs != 0)
            dataItem(w, "Input", s.inputs, "IDT_Input_1");
        if (s.outputs != 0)
            dataItem(w, "Output", s.outputs, "IDT_Output_1");
        w.close("IOData");
    }
    w.open("RecordDataList");
    // Describes a record of two bytes that start as zero. The parameter takes bits 0 and 1 of the
    // first byte; two bits could hold 0 to 3, but only 0 to 2 are allowed. The default 2 stands
    // for "Continue operation", as the ValueList in fileBytes and the texts in textList show.
    w.open("ParameterRecordDataItem", {{"Index", QStringLiteral("128")}, {"Length", QStringLiteral("2")}});
    w.empty("Name", {{"TextId", channel}});
    w.empty("Const", {{"ByteOffset", QStringLiteral("0")}, {"Data", QStringLiteral("0x00,0x00")}});
    w.empty("Ref", {{"TextId", reaction},
                    {"Visible", QStringLiteral("true")},
                    {"DataType", QStringLiteral("BitArea")},
                    {"ByteOffset", QStringLiteral("0")},
                    {"BitOffset", QStringLiteral("0")},
                    {"BitLength", QStringLiteral("2")},
                    {"DefaultValue", QStringLiteral("2")},
                    {"AllowedValues", QStringLiteral("0..2")},
                    {"ValueItemTarget", QStringLiteral("IDV_reaction_to_cpu_stop")},
                    {"ID", reaction}});
    // The menu leads in two steps to the parameter: the channel item refers to the base item, and
    // the base item refers to the parameter by the ID given in the Ref above.
    w.open("MenuList");
    w.open("MenuItem", {{"ID", channel}});
    w.empty("Name", {{"TextId", channel}});
    w.empty("MenuRef", {{"MenuTarget", base}});
    w.close("MenuItem");
    w.open("MenuItem", {{"ID", base}});
    w.empty("Name", {{"TextId", base}});
    w.empty("ParameterRef", {{"ParameterTarget", reaction}});
    w.close("MenuItem");
    w.close("MenuList");
    w.close("ParameterRecordDataItem");
    w.close("RecordDataList");
    moduleInfo(w, name, QStringLiteral("IDT_INFO_M") + a);
    w.close("VirtualSubmoduleItem");
    w.close("VirtualSubmoduleList");
    w.close("ModuleItem");
}

// One bit per slave, or one byte per slave with extended diagnostic.
int diagnosticLength(const Project &p)
{
    const int n = static_cast<int>(p.slaves.size());
    // Adding 7 rounds the bits up to whole bytes: 8 slaves need (8 + 7) / 8 = 1 byte and 9 slaves
    // need 16 / 8 = 2. With extended diagnostic, 9 slaves take 9 bytes.
    return p.extendedDiagnostic ? n : (n + 7) / 8;
}

void diagnosticModule(Writer &w, const Project &p)
{
    // The slave modules use the ident numbers 1 to n, so n + 1 is the first free one: with 3
    // slaves this module gets 4. The number therefore changes whenever the number of slaves does,
    // while the submodule keeps 127.
    w.open("ModuleItem", {{"ID", QStringLiteral("IDM_D")}, {"ModuleIdentNumber", hex8(p.slaves.size() + 1)}});
    moduleInfo(w, QStringLiteral("IDT_NAME_MD"), QStringLiteral("IDT_INFO_MD"), kModuleOrderNumber);
    w.open("VirtualSubmoduleList");
    w.open("VirtualSubmoduleItem", {{"ID", QStringLiteral("IDM_D")},
                                    {"SubmoduleIdentNumber", hex8(127)},
                                    {"MayIssueProcessAlarm", QStringLiteral("false")}});
    w.open("IOData");
    dataItem(w, "Input", diagnosticLength(p), "IDT_Input_1");
    w.close("IOData");
    moduleInfo(w, QStringLiteral("IDT_NAME_MD"), QStringLiteral("IDT_INFO_MD"));
    w.close("VirtualSubmoduleItem");
    w.close("VirtualSubmoduleList");
    w.close("ModuleItem");
}

// Defines the texts behind the TextId values used in the rest of the document. An ID added in
// another function needs its entry here, and entries for optional parts have to follow the same
// condition as the part itself.
void textList(Writer &w, const Project &p)
{
    // The two helpers write the same element: text takes composed strings, texts takes a table of
    // literals and calls text for each row. Both hold the Writer by reference and are used only
    // within this function.
    auto text = [&w](const QString &id, const QString &value) { w.empty("Text", {{"TextId", id}, {"Value", value}}); };
    auto texts = [&](std::initializer_list<std::pair<const char *, const char *>> rows) {
        for (const auto &[id, value] : rows)
            text(QLatin1String(id), QLatin1String(value));
    };
    w.open("ExternalTextList");
    w.open("PrimaryLanguage");
    text(QStringLiteral("IDT_INFO_Device"), kVendor + QStringLiteral(" Gateways"));
    texts({{"IDT_NAME_DAP1", "PROFIBUSMaster"},
           {"IDT_INFO_DAP1", "PROFIBUS Adapter"},
           {"IDT_SUBSLOT_1", "Subslot 1"},
           {"IDT_SUBSLOT_Interface", "Interface"},
           {"IDT_SUBSLOT_Port1", "Port 1"},
           {"IDT_SUBSLOT_Port2", "Port 2"},
           {"IDT_RECORD_NAME_Head", "Parameters of head module"},
           {"IDT_REF_Power", "Percent power"},
           {"IDT_NAME_VS1", "Submodule V1"},
           {"IDT_INFO_VS1", "Description of submodule V1"},
           {"IDT_NAME_IS", "I"},
           {"IDT_NAME_PS1", "P1"},
           {"IDT_NAME_PS2", "P2"}});
    // Gives each slave the four texts its module refers to. For address 5 these are IDT_NAME_M5,
    // IDT_INFO_M5 and the two longer IDs that begin with IDT_NAME_M5.
    for (const SlaveModule &s : p.slaves) {
        const QString a = number(s.address);
        text(QStringLiteral("IDT_NAME_M") + a, QStringLiteral("Module_") + a);
        text(QStringLiteral("IDT_INFO_M") + a, QStringLiteral("device PROFIBUSSlave") + a);
        text(QStringLiteral("IDT_NAME_M") + a + QStringLiteral("_IDT_REF_channel"), QStringLiteral("Canale x"));
        text(QStringLiteral("IDT_NAME_M") + a + QStringLiteral("_Base_Parameters"), QStringLiteral("Base Parameters"));
    }
    // These two texts belong to diagnosticModule and are written under the same flag.
    if (p.diagnostic)
        texts({{"IDT_NAME_MD", "Module_Diagnostic"}, {"IDT_INFO_MD", "Diagnostic"}});
    texts({{"IDT_NAME_FAP", "FAP for PROFIBUSMaster"},
           {"IDT_INFO_FAP", "Description of FAP for PROFIBUSMaster"},
           {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
           {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
           {"IDT_NAME_M_PB1", "PROFIBUSMaster"},
           {"IDT_INFO_M_PB1", "Description of PROFIBUSMaster"},
           {"IDT_NAME_S_PB1", "Module of a PROFIBUSMaster"},
           {"IDT_INFO_S_PB1", "Description of module of a PROFIBUSMaster"},
           {"IDT_PB_Input", "Digital input PROFIBUSMaster"},
           {"IDT_PB_InputBit0", "Digital input bit PROFIBUSMaster"},
           {"IDT_Input_1", "Input byte"},
           {"IDT_Output_1", "Output byte"},
           {"IDT_CATEGORY_DI", "Digital Input"},
           {"IDT_INFO_DI", "Description of digital input"},
           {"IDT_CATEGORY_DO", "Digital output"},
           {"IDT_INFO_DO", "Description of digital output"},
           {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"}});
    // The last three carry their value first.
    for (const auto &[id, value] : {std::pair{"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
                                    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
                                    {"IDT_ASSIGN_do_continue_counting", "Continue operation"}})
        w.empty("Text", {{"Value", QLatin1String(value)}, {"TextId", QLatin1String(id)}});
    w.close("PrimaryLanguage");
    w.close("ExternalTextList");
}

} // namespace

// On failure the project may be partly filled, since the flags and the slaves already accepted
// stay in it, so a caller has to test the result before using the project.
ProjectLoad readProject(const QString &pargenPath, const QString &netProfiPath, const Variant &variant)
{
    ProjectLoad load;
    // Without this document both flags keep the value they have in a fresh Project. An element
    // that is absent, or whose text is anything but exactly "1", switches its flag off, because an
    // empty optional never equals a string.
    if (const std::optional<QDomDocument> doc = readCommParametersDocument(pargenPath)) {
        load.project.diagnostic = rootChildText(*doc, QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"))
                                  == QStringLiteral("1");
        load.project.extendedDiagnostic = rootChildText(*doc, QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC"))
                                          == QStringLiteral("1");
    }
    std::vector<Slave> slaves;
    // A missing network file is not reported by itself; the slave list stays empty and the check
    // below reports that. A file that exists but cannot be read returns its own failure, which the
    // assignment in the condition has already stored.
    if (QFileInfo::exists(netProfiPath))
        if (load.result = readNetProfi(netProfiPath, variant, slaves); !load.result)
            return load;
    if (slaves.empty()) {
        load.result = FileResult::failure(QStringLiteral("The PROFIBUS network has no slave: add at least one slave. "
                                                         "A GSDML file without modules is of no use to a controller."));
        return load;
    }
    for (const Slave &s : slaves) {
        // The check runs before the slave is added, and the first slave outside the limits ends
        // the whole read. A length equal to kMaxModuleBytes still passes, as do the addresses 0
        // and 255.
        if (s.inputLength > kMaxModuleBytes || s.outputLength > kMaxModuleBytes || s.address < 0 || s.address > 255) {
            load.result = FileResult::failure(
                QStringLiteral("%1: slave %2 has %3 input and %4 output bytes; a module carries at most %5 each way.")
                    .arg(QDir::toNativeSeparators(netProfiPath))
                    .arg(s.address)
                    .arg(s.inputLength)
                    .arg(s.outputLength)
                    .arg(kMaxModuleBytes));
            return load;
        }
        load.project.slaves << SlaveModule{s.address, s.inputLength, s.outputLength};
    }
    // The order matters beyond looks, because fileBytes turns the index into the ident number of
    // the module. Sorting by address makes those numbers independent of the order in the network
    // file; slaves with equal addresses keep their order from the file.
    std::stable_sort(load.project.slaves.begin(), load.project.slaves.end(),
                     [](const SlaveModule &a, const SlaveModule &b) { return a.address < b.address; });
    return load;
}

// Yields "GSDML-V2.35-Veltra-GWM407". The version comes from the constant the document itself
// declares, so name and content cannot differ.
QString fixedPart1()
{
    return QStringLiteral("GSDML-V") + kSchemaVersion + QLatin1Char('-') + kVendor + QLatin1Char('-') + kProduct;
}
// For 4 March 2025 this is "-20250304.xml". An invalid date formats as an empty string and leaves
// "-.xml".
QString fixedPart2(const QDate &date)
{
    return QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xml");
}

// An empty result means that neither character was found. The space is tested first, so "a b-c"
// gives 116 and not 117. A hyphen also separates the fixed parts of the file name, so one in the
// user's part would look like a further separator.
std::optional<int> userPartFailure(const QString &userPart)
{
    if (userPart.contains(QLatin1Char(' ')))
        return 116;
    if (userPart.contains(QLatin1Char('-')))
        return 117;
    return std::nullopt;
}

// Finds characters that Windows does not accept in file names, among them both path separators,
// and control characters below 32. An empty part has none and gives false.
bool hasPathCharacters(const QString &userPart)
{
    for (const QChar c : userPart)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            return true;
    return false;
}

// "Line1" and "_Line1" both give "GSDML-V2.35-Veltra-GWM407_Line1-20250304.xml" for 4 March 2025,
// since an underscore is added only when there is none. A part of blanks counts as empty and is
// dropped; any other part is used untrimmed. Nothing is checked here, so userPartFailure and
// hasPathCharacters have to be asked separately.
QString fileName(const QString &userPart, const QDate &date)
{
    if (userPart.trimmed().isEmpty())
        return fixedPart1() + fixedPart2(date);
    if (userPart.startsWith(QLatin1Char('_')))
        return fixedPart1() + userPart + fixedPart2(date);
    return fixedPart1() + QLatin1Char('_') + userPart + fixedPart2(date);
}

QByteArray fileBytes(const Project &p, const DeviceDescriptionSettings &settings)
{
    Writer w;
    // The encoding named here has to match the conversion in the return statement, or a reader
    // would decode the bytes wrongly.
    w.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    w.line(QStringLiteral("<!-- A fieldbus integration example. -->"));
    // schemaLocation is a pair separated by a blank: the namespace, then the relative path of the
    // schema file, whose name ends in the schema version.
    w.open("ISO15745Profile", {{"xmlns", kNamespace},
                               {"xmlns:xsi", kSchemaInstance},
                               {"xsi:schemaLocation", kNamespace + QStringLiteral(" ..\\xsd\\GSDML-DeviceProfile-v")
                                                          + kSchemaVersion + QStringLiteral(".xsd")}});
    w.open("ProfileHeader");
    w.text("ProfileIdentification", QStringLiteral("PROFINET Device Profile"));
    w.text("ProfileRevision", QStringLiteral("1.00"));
    w.text("ProfileName", QStringLiteral("Device Profile for PROFINET Devices"));
    w.text("ProfileSource", QStringLiteral("PROFIBUS Nutzerorganisation e. V. (PNO)"));
    w.text("ProfileClassID", QStringLiteral("Device"));
    w.open("ISO15745Reference");
    w.text("ISO15745Part", QStringLiteral("4"));
    w.text("ISO15745Edition", QStringLiteral("1"));
    w.text("ProfileTechnology", QStringLiteral("GSDML"));
    w.close("ISO15745Reference");
    w.close("ProfileHeader");
    w.open("ProfileBody");
    w.open("DeviceIdentity", {{"VendorID", QStringLiteral("0x") + hex(settings.gsdmlVendorId, 4)},
                              {"DeviceID", QStringLiteral("0x") + hex(settings.gsdmlDeviceId, 4)}});
    w.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_Device")}});
    w.empty("VendorName", {{"Value", kVendor}});
    w.close("DeviceIdentity");
    w.open("DeviceFunction");
    w.empty("Family", {{"MainFamily", QStringLiteral("Gateway")}, {"ProductFamily", kProduct}});
    w.close("DeviceFunction");
    w.open("ApplicationProcess");
    deviceAccessPoint(w, p);
    w.open("ModuleList");
    w.line(QStringLiteral("<!-- The \"normal\" module carrying the FAP. -->"));
    // The index is passed along as the position, so the ident numbers run from 1 without gaps in
    // the order of the list. The list has to be sorted by now, as readProject leaves it.
    for (int i = 0; i < p.slaves.size(); ++i)
        slaveModule(w, p.slaves[i], i);
    if (p.diagnostic)
        diagnosticModule(w, p);
    w.close("ModuleList");
    w.open("ValueList");
    // The target of the ValueItemTarget in each slave module. The contents 0, 1 and 2 have to
    // cover the AllowedValues 0..2 given there.
    w.open("ValueItem", {{"ID", QStringLiteral("IDV_reaction_to_cpu_stop")}});
    w.open("Assignments");
    for (const auto &[id, content] : {std::pair{"IDT_ASSIGN_do_set_substitude_values", "0"},
                                      {"IDT_ASSIGN_do_values_will_hold", "1"},
                                      {"IDT_ASSIGN_do_continue_counting", "2"}})
        w.empty("Assign", {{"TextId", QLatin1String(id)}, {"Content", QLatin1String(content)}});
    w.close("Assignments");
    w.close("ValueItem");
    w.close("ValueList");
    w.open("CategoryList");
    // Each kind completes three IDs: "DI" gives IDC_DI, IDT_CATEGORY_DI and IDT_INFO_DI, the last
    // two defined in textList.
    for (const char *kind : {"DI", "DO"}) {
        w.open("CategoryItem", {{"ID", QStringLiteral("IDC_") + QLatin1String(kind)},
                                {"TextId", QStringLiteral("IDT_CATEGORY_") + QLatin1String(kind)}});
        w.empty("InfoText", {{"TextId", QStringLiteral("IDT_INFO_") + QLatin1String(kind)}});
        w.close("CategoryItem");
    }
    w.close("CategoryList");
    textList(w, p);
    w.close("ApplicationProcess");
    w.close("ProfileBody");
    w.close("ISO15745Profile");
    // Latin-1 cannot hold characters above 255. The content comes from literals and formatted
    // numbers within ASCII, so nothing is lost; a free text added to the project would need a
    // check first.
    return w.lines().text().toLatin1();
}

QString createdMessage(const QString &fileName, const QString &folder)
{
    // The parts are joined with + and not filled in with arg(), so a "%1" in a file name or folder
    // stays as it is.
    return QStringLiteral("The file \"") + fileName + QStringLiteral("\" is created in folder\n\r") + folder;
}

} // namespace gw::gsdml_generator
