/*
 * Loads and saves the PROFIBUS network of a project: the slave list, the watchdog factors and, for
 * one variant, the BACnet access lists. ProfibusNetwork::load parses each slave element through
 * Slave::fromElement, with SlaveReader carrying the element and the first problem found, and
 * Slave::serialize writes the same element names back. The network object remembers a failed load,
 * and save then refuses to write. Save also checks the bounds of all slaves before it touches the
 * first file.
 */
#include "profibus/network.h"

#include "app/value_text.h"
#include "app/xml_tree.h"
#include "app/xml_writer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace gw {

namespace {

using std::int32_t;

// The element's text, read in place, as a decimal number.
std::optional<int32_t> decimalIn(const XmlElement &e)
{
    // The buffer is a named local so that it lives until decimalInt has read the text.
    QString scratch;
    return decimalInt(e.text(scratch));
}

// An absent element and one that is not a decimal number both give the fallback, so this suits
// optional elements only; required ones go through SlaveReader::requiredDecimal.
int32_t decimalOr(const XmlElement &parent, QStringView element, int32_t fallback)
{
    const XmlElement e = parent.firstChildElement(element);
    return e.isNull() ? fallback : decimalIn(e).value_or(fallback);
}

// A byte written in decimal; anything else, values outside 0..255 included,
// gives 0.
std::uint8_t byteOr0(const XmlElement &e)
{
    const int32_t v = decimalIn(e).value_or(0);
    return v >= 0 && v <= 255 ? static_cast<std::uint8_t>(v) : 0;
}

// Element names are not looked at: each child counts, whatever it is called. Callers check the
// size of the list before they copy it into a fixed array.
QList<XmlElement> childElements(const XmlElement &parent)
{
    QList<XmlElement> list;
    for (XmlElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list.append(e);
    return list;
}

// Only the text "1" is true; "true" or "2" reads as false, matching what flag() writes.
bool flagIn(const XmlElement &parent, QStringView element) { return parent.firstChildElement(element).text() == u"1"; }

QStringView flag(bool value) { return value ? QStringView(u"1") : QStringView(u"0"); }

// Reads the elements of one <Device>; each failure sets the problem text.
class SlaveReader {
public:
    // Keeps a reference to the element and the bare pointer, so the reader must not outlive
    // either. The problem pointer may be null, in which case failures are still reported through
    // the return values.
    SlaveReader(const XmlElement &e, QString *problem) : e(e), problem(problem) {}

    // Returns false so that a check can end with "return fail(...)". Callers stop at the first
    // failure, which keeps its text from being overwritten.
    bool fail(const QString &text)
    {
        if (problem)
            *problem = text;
        return false;
    }

    bool required(QStringView element, XmlElement *out)
    {
        *out = e.firstChildElement(element);
        return out->isNull() ? fail(QStringLiteral("the element %1 is missing").arg(element)) : true;
    }

    bool requiredText(QStringView element, QString *out)
    {
        XmlElement x;
        if (!required(element, &x))
            return false;
        *out = x.text();
        return true;
    }

    // The output is written only on success, so a member keeps its earlier value when the element
    // is missing or malformed.
    bool requiredDecimal(QStringView element, int32_t *out)
    {
        XmlElement x;
        if (!required(element, &x))
            return false;
        const auto v = decimalIn(x);
        if (!v)
            return fail(QStringLiteral("the element %1 is not a decimal number (%2)").arg(element, quotedValue(x.text())));
        *out = *v;
        return true;
    }

    // Both ends are allowed. The value passes as qint64 and is never narrowed before the
    // comparison.
    bool inRange(const QString &what, qint64 value, int max)
    {
        if (value >= 0 && value <= max)
            return true;
        return fail(QStringLiteral("%1 is %2, it must lie in 0..%3").arg(what).arg(value).arg(max));
    }

    // Call this before indexing a fixed array with positions from the file; the copy loops that
    // follow rely on it and do no check of their own.
    bool countFits(const QString &what, qsizetype count, int max)
    {
        if (count <= max)
            return true;
        return fail(QStringLiteral("%1 holds %2 entries, at most %3 fit").arg(what).arg(count).arg(max));
    }

    const XmlElement &e;
    QString *problem;
};

// Prm_Data, Prm_Data_Modify: a child that is not a byte in decimal empties
// the whole list.
bool readPrmList(SlaveReader &r, QStringView element, QList<int32_t> *out)
{
    // Cleared first so that an absent or empty element leaves no old values behind.
    out->clear();
    const QList<XmlElement> children = childElements(r.e.firstChildElement(element));
    if (!r.countFits(QStringLiteral("the element %1").arg(element), children.size(), kGsdPrmBytes))
        return false;
    out->reserve(children.size());
    for (const XmlElement &c : children) {
        const auto v = decimalIn(c);
        // A bad byte is not a load failure: 12, 300, 7 yields an empty list and true. Only too
        // many entries make the function return false.
        if (!v || *v < 0 || *v > 255) {
            out->clear();
            return true;
        }
        out->append(*v);
    }
    return true;
}

// The index counts from 0 and serves the messages alone. The module is built in a local and moved
// out at the end, so a failure leaves the output as it was.
bool readModule(SlaveReader &r, const XmlElement &m, int index, SelectedModule *out)
{
    SelectedModule selected;
    // The older form holds just the reference number as the element's text.
    if (const auto older = decimalInt(m.ownText()))
        selected.moduleReference = *older;
    else
        selected.moduleReference = decimalIn(m.firstChildElement(u"Refer")).value_or(0);
    // Only a manual module carries its own name and identifier bytes. For the others these fields
    // keep their defaults, and whatever the file holds there is ignored.
    if (selected.isManual()) {
        const QString where = QStringLiteral("Mod_Sel module %1: ").arg(index + 1);
        selected.name = m.firstChildElement(u"Desc_Mod").text();
        selected.configLength = decimalOr(m, u"Len_Conf_Mod", 0);
        if (!r.inRange(where + QStringLiteral("the element Len_Conf_Mod"), selected.configLength, kConfigBytesMax))
            return false;
        // The stated length and the number of listed bytes are checked separately against the same
        // maximum and need not agree with each other.
        const QList<XmlElement> bytes = childElements(m.firstChildElement(u"Data_Conf_Mod"));
        if (!r.countFits(where + QStringLiteral("the element Data_Conf_Mod"), bytes.size(), kConfigBytesMax))
            return false;
        selected.config.reserve(static_cast<size_t>(bytes.size()));
        for (const XmlElement &b : bytes)
            selected.config.push_back(byteOr0(b));
    }
    *out = std::move(selected);
    return true;
}

// There are three outcomes. False means a value out of range, which ends the load. True with
// complete unset means the section or one of its two elements per module is absent; the list may
// then be partly filled and the caller must replace it. True with complete set means the list is
// usable, even when the section is empty.
bool readModulePrm(SlaveReader &r, const XmlElement &parent, QList<ModuleParameters> *out, bool *complete)
{
    *complete = !parent.isNull();
    int index = 0;
    for (XmlElement m = parent.firstChildElement(); !m.isNull(); m = m.nextSiblingElement()) {
        // Raised before use, so the messages count modules from 1.
        ++index;
        const XmlElement len = m.firstChildElement(u"Len_Data_Prm");
        const XmlElement data = m.firstChildElement(u"Data_Prm");
        if (len.isNull() || data.isNull()) {
            *complete = false;
            return true;
        }
        const QString where = QStringLiteral("Mod_Sel_Prm module %1: ").arg(index);
        ModuleParameters prm;
        prm.length = decimalIn(len).value_or(0);
        if (!r.inRange(where + QStringLiteral("the element Len_Data_Prm"), prm.length, kGsdPrmBytes))
            return false;
        const QList<XmlElement> bytes = childElements(data);
        if (!r.countFits(where + QStringLiteral("the element Data_Prm"), bytes.size(), kGsdPrmBytes))
            return false;
        // Entries past the listed bytes keep the value they have in a new ModuleParameters. A byte
        // that cannot be read becomes 0, unlike in readPrmList, where it empties the list.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            prm.bytes[static_cast<size_t>(i)] = byteOr0(bytes[i]);
        out->append(prm);
    }
    return true;
}

QString childText(const XmlElement &frame, QStringView element) { return frame.firstChildElement(element).text(); }

// The index counts from 0 and the element names from 1, so index 0 gives DefByte1. Reader and
// writer share this function.
QString defByteName(int i) { return QStringLiteral("DefByte%1").arg(i + 1); }

// Both counts are checked before any frame is stored. They default to 0, so a device without CAN
// elements loads with empty frames.
bool readCanFrames(SlaveReader &r, Slave &d)
{
    d.canReceiveFrameCount = decimalOr(r.e, u"Num_Rec_Frames_CAN", 0);
    if (!r.inRange(QStringLiteral("the element Num_Rec_Frames_CAN"), d.canReceiveFrameCount, kCanFramesMax))
        return false;
    d.canSendFrameCount = decimalOr(r.e, u"Num_Send_Frames_CAN", 0);
    if (!r.inRange(QStringLiteral("the element Num_Send_Frames_CAN"), d.canSendFrameCount, kCanFramesMax))
        return false;

    const QList<XmlElement> received = childElements(r.e.firstChildElement(u"Def_Rec_Frames_CAN"));
    // Runs over all slots, not just the used ones, so that the rest are reset. With a count of 3
    // and two elements in the file, slots 0 and 1 are filled and the others get an empty frame.
    for (int j = 0; j < kCanFramesMax; ++j) {
        CanReceiveFrame f;
        if (j < d.canReceiveFrameCount && j < received.size()) {
            const XmlElement &x = received[j];
            f.cobId = childText(x, u"Cob_ID");
            f.cobIdType = childText(x, u"Type_Cob");
            f.dataLength = childText(x, u"Dimension");
            f.timeout = childText(x, u"TimeOut");
            // The spelling "Menmonic" is the element name in the file, and serializeCanFrames
            // writes it the same way. Changing one side alone would lose the text on the next
            // load.
            f.mnemonic = childText(x, u"Menmonic");
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                f.byteMapping[static_cast<size_t>(i)] = childText(x, defByteName(i));
        }
        d.canReceiveFrames[static_cast<size_t>(j)] = f;
    }

    const QList<XmlElement> sent = childElements(r.e.firstChildElement(u"Def_Send_Frames_CAN"));
    for (int j = 0; j < kCanFramesMax; ++j) {
        CanSendFrame f;
        if (j < d.canSendFrameCount && j < sent.size()) {
            const XmlElement &x = sent[j];
            f.cobId = childText(x, u"Cob_ID");
            f.cobIdType = childText(x, u"Type_Cob");
            f.dataLength = childText(x, u"Dimension");
            const XmlElement type = x.firstChildElement(u"SendType");
            // The default applies only when the element is absent; one that is present but empty
            // gives an empty send type.
            f.sendType = type.isNull() ? QStringLiteral("On Data Change") : type.text();
            f.sendPeriod = childText(x, u"SendFrame");
            f.mnemonic = childText(x, u"Menmonic");
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                f.byteMapping[static_cast<size_t>(i)] = childText(x, defByteName(i));
        }
        d.canSendFrames[static_cast<size_t>(j)] = f;
    }
    return true;
}

FileResult loadFailure(const QString &path, const QString &problem)
{
    return FileResult::failure(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), problem));
}

// The bytes configBytes() gives, read in place.
void writeConfigBytes(XmlWriter &w, const SelectedModule &m)
{
    // The loop follows the counted size derived from configLength, not the size of the config
    // vector, so the bytes match the written Len_Conf_Mod.
    for (size_t i = 0; i < countedConfigSize(m.configLength); ++i)
        w.numberElement(QLatin1StringView("Byte_Conf"), countedConfigByte(m.config, i));
}

} // namespace

// Reading and writing ask the same question, so a file saved under one of these variants has the
// CAN elements and others do not.
bool hasCanFrames(const Variant &variant) { return variant.number() == 11 || variant.number() == 12; }

// Decides in load whether the access lists are read and in save whether they are written.
bool hasBacnetRules(const Variant &variant) { return variant.number() == 7; }

// ---------------------------------------------------------------------------

bool Slave::fromElement(const XmlElement &element, const Variant &variant, QString *problem)
{
    SlaveReader r(element, problem);

    // Must come first, because the address is the fallback for ID_Modbus on the next step.
    if (!r.requiredDecimal(u"ID", &address))
        return false;
    modbusAddress = decimalOr(element, u"ID_Modbus", address);
    syncMode = decimalOr(element, u"Enable_Sync", 0);
    freezeMode = decimalOr(element, u"Enable_Freeze", 0);
    resetOnProfibusTimeout = static_cast<std::uint8_t>(decimalOr(element, u"Reset_Data_PROFI", 0));
    resetOnModbusTimeout = static_cast<std::uint8_t>(decimalOr(element, u"Reset_Data_Modbus", 0));
    modbusTimeout = decimalOr(element, u"TO_Modbus", 1000);
    useManualPrm = flagIn(element, u"Use_Usr_PRM_Manually");
    manualPrmLength = decimalOr(element, u"Len_Usr_PRM_Manually", 0);
    if (!r.inRange(QStringLiteral("the element Len_Usr_PRM_Manually"), manualPrmLength, kGsdManualPrmBytesMax))
        return false;
    const QList<XmlElement> manual = childElements(element.firstChildElement(u"Data_Usr_PRM_Manually"));
    // manualPrmBytes is a fixed array, so the number of children is checked before the copy. The
    // stated length above is a separate value and may differ from that number.
    if (!r.countFits(QStringLiteral("the element Data_Usr_PRM_Manually"), manual.size(), kGsdManualPrmBytesMax))
        return false;
    for (qsizetype i = 0; i < manual.size(); ++i)
        manualPrmBytes[static_cast<size_t>(i)] = byteOr0(manual[i]);

    // The calls run left to right and stop at the first failure, so the message names the first
    // missing element in this order.
    if (!r.requiredText(u"Name_GSD", &gsdFileName) || !r.requiredText(u"Model_N", &modelName)
        || !r.requiredText(u"Vendor_N", &vendorName) || !r.requiredDecimal(u"Index_N", &identNumber))
        return false;
    prmDataLength = decimalOr(element, u"Prm_Data_Len", 0);
    if (!readPrmList(r, u"Prm_Data", &prmData) || !readPrmList(r, u"Prm_Data_Modify", &modifiedPrmData))
        return false;
    if (!r.requiredDecimal(u"Num_Inp", &inputLength) || !r.requiredDecimal(u"Num_Out", &outputLength))
        return false;

    XmlElement modSel;
    if (!r.required(u"Mod_Sel", &modSel))
        return false;
    // Module order is file order, and each position matters: the parameter list further down is
    // lined up with it by index.
    int index = 0;
    for (XmlElement m = modSel.firstChildElement(); !m.isNull(); m = m.nextSiblingElement()) {
        SelectedModule selected;
        if (!readModule(r, m, index++, &selected))
            return false;
        selectedModules.append(std::move(selected));
    }
    bool complete = false;
    if (!readModulePrm(r, element.firstChildElement(u"Mod_Sel_Prm"), &moduleParameters, &complete))
        return false;
    // Without complete parameters the partial list is dropped for one default entry per module. If
    // three modules are selected and the second lacks Data_Prm, the first one's bytes go too and
    // three default entries remain.
    if (!complete)
        moduleParameters = QList<ModuleParameters>(selectedModules.size());

    minSlaveInterval = decimalOr(element, u"Min_Slave_Intervall", 0);
    readConfigFromSlave = flagIn(element, u"Mod_Conf_readed_from_Dev");
    sendBroadcast = flagIn(element, u"Send_in_Broadcast");
    // For other variants CAN elements in the file are not read, and the frame members stay as they
    // were.
    if (hasCanFrames(variant) && !readCanFrames(r, *this))
        return false;
    return true;
}

// Writes the elements fromElement looks up by name, so a renamed element has to change in both.
// Each startElement needs its endElement, on every path.
void Slave::serialize(XmlWriter &w, const Variant &variant) const
{
    using L = QLatin1StringView;
    w.startElement(L("Device"));
    w.numberElement(L("ID"), address);
    w.numberElement(L("ID_Modbus"), modbusAddress);
    w.numberElement(L("Enable_Sync"), syncMode);
    w.numberElement(L("Enable_Freeze"), freezeMode);
    w.numberElement(L("Reset_Data_PROFI"), resetOnProfibusTimeout);
    w.numberElement(L("Reset_Data_Modbus"), resetOnModbusTimeout);
    w.numberElement(L("TO_Modbus"), modbusTimeout);
    w.textElement(L("Use_Usr_PRM_Manually"), flag(useManualPrm));
    w.numberElement(L("Len_Usr_PRM_Manually"), manualPrmLength);
    w.startElement(L("Data_Usr_PRM_Manually"));
    for (int i = 0; i < std::clamp<int32_t>(manualPrmLength, 0, kGsdPrmBytes); ++i)
        w.numberElement(L("Byte_PRM"), manualPrmBytes[static_cast<size_t>(i)]);
    w.endElement();
    w.textElement(L("Name_GSD"), gsdFileName);
    w.textElement(L("Model_N"), modelName);
    w.textElement(L("Vendor_N"), vendorName);
    w.numberElement(L("Index_N"), identNumber);
    w.numberElement(L("Prm_Data_Len"), prmDataLength);
    // The pairs hold pointers, so the two lists share one loop without being copied.
    for (const auto &[list, values] :
         {std::pair{L("Prm_Data"), &prmData}, std::pair{L("Prm_Data_Modify"), &modifiedPrmData}}) {
        w.startElement(list);
        for (int32_t v : *values)
            w.numberElement(L("Prm"), v);
        w.endElement();
    }
    w.numberElement(L("Num_Inp"), inputLength);
    w.numberElement(L("Num_Out"), outputLength);

    w.startElement(L("Mod_Sel"));
    for (const SelectedModule &m : selectedModules) {
        // A module that is not manual still gets all its elements, with an empty name, length 0
        // and no bytes, so each Module has the same shape. Any leftover manual data in it is not
        // saved.
        const bool manualModule = m.isManual();
        w.startElement(L("Module"));
        w.numberElement(L("Refer"), m.moduleReference);
        w.textElement(L("Desc_Mod"), manualModule ? QStringView(m.name) : QStringView());
        w.numberElement(L("Len_Conf_Mod"), manualModule ? m.configLength : 0);
        w.startElement(L("Data_Conf_Mod"));
        if (manualModule)
            writeConfigBytes(w, m);
        w.endElement();
        w.endElement();
    }
    w.endElement();
    w.startElement(L("Mod_Sel_Prm"));
    for (const ModuleParameters &p : moduleParameters) {
        w.startElement(L("Module"));
        w.numberElement(L("Len_Data_Prm"), p.length);
        w.startElement(L("Data_Prm"));
        // The clamp keeps the index inside the byte array even for a length nobody checked; the
        // length element above shows the value as stored.
        for (int i = 0; i < std::clamp<int32_t>(p.length, 0, kGsdPrmBytes); ++i)
            w.numberElement(L("Data"), p.bytes[static_cast<size_t>(i)]);
        w.endElement();
        w.endElement();
    }
    w.endElement();
    w.numberElement(L("Min_Slave_Intervall"), minSlaveInterval);
    w.textElement(L("Mod_Conf_readed_from_Dev"), flag(readConfigFromSlave));
    w.textElement(L("Send_in_Broadcast"), flag(sendBroadcast));
    if (hasCanFrames(variant))
        serializeCanFrames(w);
    w.endElement();
}

namespace {

// One list of CAN frames: its count, then one element per used frame with
// its texts in order and the eight byte mappings.
template <typename Frame, size_t TextCount>
void writeCanFrames(XmlWriter &w, const char *countElement, const char *listElement, const char *frameElement,
                    int32_t count, const std::array<Frame, kCanFramesMax> &frames,
                    const std::pair<const char *, QString Frame::*> (&texts)[TextCount])
{
    using L = QLatin1StringView;
    // The names are built once per template instance and then kept for the life of the program, so
    // the Latin-1 views made from them below stay valid.
    static const std::array<QByteArray, kCanFrameDefBytes> defByte = [] {
        std::array<QByteArray, kCanFrameDefBytes> names;
        for (int i = 0; i < kCanFrameDefBytes; ++i)
            names[size_t(i)] = defByteName(i).toLatin1();
        return names;
    }();
    // The count goes out as stored while the loop is clamped to the array. For data that passed
    // outOfBounds the two agree.
    w.numberElement(L(countElement), count);
    w.startElement(L(listElement));
    for (int j = 0; j < std::clamp<int32_t>(count, 0, kCanFramesMax); ++j) {
        const Frame &f = frames[static_cast<size_t>(j)];
        w.startElement(L(frameElement));
        // Each entry pairs an element name with a pointer to a QString member, which lets one loop
        // serve both frame types. The order of the table is the order in the file.
        for (const auto &[element, text] : texts)
            w.textElement(L(element), f.*text);
        for (int i = 0; i < kCanFrameDefBytes; ++i)
            w.textElement(L(defByte[size_t(i)]), f.byteMapping[static_cast<size_t>(i)]);
        w.endElement();
    }
    w.endElement();
}

} // namespace

void Slave::serializeCanFrames(XmlWriter &w) const
{
    const std::pair<const char *, QString CanReceiveFrame::*> receiveTexts[] = {
        {"Cob_ID", &CanReceiveFrame::cobId},         {"Type_Cob", &CanReceiveFrame::cobIdType},
        {"Dimension", &CanReceiveFrame::dataLength}, {"TimeOut", &CanReceiveFrame::timeout},
        {"Menmonic", &CanReceiveFrame::mnemonic},
    };
    // Send frames have a send type and a period where receive frames have a timeout, so the two
    // tables differ and cannot be merged.
    const std::pair<const char *, QString CanSendFrame::*> sendTexts[] = {
        {"Cob_ID", &CanSendFrame::cobId},         {"Type_Cob", &CanSendFrame::cobIdType},
        {"Dimension", &CanSendFrame::dataLength}, {"SendType", &CanSendFrame::sendType},
        {"SendFrame", &CanSendFrame::sendPeriod}, {"Menmonic", &CanSendFrame::mnemonic},
    };
    writeCanFrames(w, "Num_Rec_Frames_CAN", "Def_Rec_Frames_CAN", "Def_Rec_Frame_CAN", canReceiveFrameCount,
                   canReceiveFrames, receiveTexts);
    writeCanFrames(w, "Num_Send_Frames_CAN", "Def_Send_Frames_CAN", "Def_Send_Frame_CAN", canSendFrameCount,
                   canSendFrames, sendTexts);
}

// Returns the first problem found, or an empty text when everything fits. The limits are those
// fromElement enforces, so a slave that passes does not fail them when its file is loaded again.
QString Slave::outOfBounds() const
{
    const auto range = [](const char *what, qint64 value, int max) {
        return QStringLiteral("%1 is %2, it must lie in 0..%3").arg(QLatin1StringView(what)).arg(value).arg(max);
    };
    if (manualPrmLength < 0 || manualPrmLength > kGsdManualPrmBytesMax)
        return range("Len_Usr_PRM_Manually", manualPrmLength, kGsdManualPrmBytesMax);
    if (prmData.size() > kGsdPrmBytes || modifiedPrmData.size() > kGsdPrmBytes)
        return QStringLiteral("more than %1 parameter bytes").arg(kGsdPrmBytes);
    // The length of a module that is not manual is ignored, since serialize writes 0 for it.
    for (const SelectedModule &m : selectedModules)
        if (m.isManual() && (m.configLength < 0 || m.configLength > kConfigBytesMax))
            return range("Len_Conf_Mod", m.configLength, kConfigBytesMax);
    for (const ModuleParameters &p : moduleParameters)
        if (p.length < 0 || p.length > kGsdPrmBytes)
            return range("Len_Data_Prm", p.length, kGsdPrmBytes);
    // Checked for every variant, even those whose CAN frames are not written.
    if (canReceiveFrameCount < 0 || canReceiveFrameCount > kCanFramesMax)
        return range("Num_Rec_Frames_CAN", canReceiveFrameCount, kCanFramesMax);
    if (canSendFrameCount < 0 || canSendFrameCount > kCanFramesMax)
        return range("Num_Send_Frames_CAN", canSendFrameCount, kCanFramesMax);
    return {};
}

// ---------------------------------------------------------------------------

FileResult readNetProfi(const QString &path, const Variant &variant, std::vector<Slave> &devices, XmlFileCache *cache)
{
    // The tree comes either from the cache or from this local, and doc is a reference to it. The
    // local must therefore stay declared here, for as long as elements of doc are in use.
    XmlTree own;
    FileResult r;
    const XmlTree &doc = loadXmlTree(path, cache, own, r);
    if (!r)
        return r;
    const XmlElement root = doc.documentElement();
    // A record is large (the CAN frames): each is read in its place.
    devices.reserve(devices.size() + size_t(childElements(root).size()));
    // Counts from 1 for the messages, where a slave with an unreadable ID is named by position
    // alone.
    int index = 0;
    for (XmlElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        ++index;
        QString problem;
        // The record is added first and filled in place, which avoids moving it. On failure the
        // half-read one is removed again, while the slaves before it stay in the vector.
        if (!devices.emplace_back().fromElement(e, variant, &problem)) {
            devices.pop_back();
            // The ID is read afresh from the element because the record is already gone.
            const auto id = decimalIn(e.firstChildElement(u"ID"));
            const QString slave = id ? QStringLiteral("slave %1 (ID %2)").arg(index).arg(*id)
                                     : QStringLiteral("slave %1").arg(index);
            return loadFailure(path, slave + QStringLiteral(": ") + problem);
        }
    }
    return {};
}

FileResult writeNetProfi(const QString &path, const Variant &variant, const std::vector<Slave> &devices)
{
    return saveXmlAtomically(path, [&](XmlWriter &w) {
        w.startElement(QLatin1StringView("NETWORK_PROFIBUS"));
        for (const Slave &d : devices)
            d.serialize(w, variant);
        w.endElement();
    });
}

namespace {

// The outputs are set only once both factors are found. The texts are taken as they are; whether
// they form a valid watchdog time is not checked here.
FileResult readProfiOpt(const QString &path, QString *fact1, QString *fact2, XmlFileCache *cache)
{
    XmlTree own;
    FileResult r;
    const XmlTree &doc = loadXmlTree(path, cache, own, r);
    if (!r)
        return r;
    const XmlElement wd = doc.documentElement().firstChildElement(u"WD_Time");
    if (wd.isNull())
        return loadFailure(path, QStringLiteral("the element WD_Time is missing"));
    const XmlElement f1 = wd.firstChildElement(u"WD_Fact1");
    if (f1.isNull())
        return loadFailure(path, QStringLiteral("the element WD_Fact1 is missing"));
    const XmlElement f2 = wd.firstChildElement(u"WD_Fact2");
    if (f2.isNull())
        return loadFailure(path, QStringLiteral("the element WD_Fact2 is missing"));
    *fact1 = f1.text();
    *fact2 = f2.text();
    return {};
}

// Writes the nesting readProfiOpt expects, with WD_Time directly below the root. The name of the
// root itself is not checked on reading.
FileResult writeProfiOpt(const QString &path, const QString &fact1, const QString &fact2)
{
    XmlWriter w;
    w.startElement(QLatin1StringView("PROFIBUS_OPTIONS"));
    w.startElement(QLatin1StringView("WD_Time"));
    w.textElement(QLatin1StringView("WD_Fact1"), fact1);
    w.textElement(QLatin1StringView("WD_Fact2"), fact2);
    w.endElement();
    w.endElement();
    return saveFileAtomically(path, w.bytes());
}

} // namespace

void ProfibusNetwork::clear()
{
    slaves.clear();
    watchdogFactor1 = defaultWatchdogFactor1();
    watchdogFactor2 = defaultWatchdogFactor2();
}

// Steps run in order and the first failure ends the load. A network or options file that does not
// exist is no error: the current slaves or factors stay. Slaves read are appended to those already
// held, so the list has to be empty beforehand for a fresh load.
FileResult ProfibusNetwork::load(const ProjectFiles &files, const Variant &variant, XmlFileCache *cache, BacnetLists lists)
{
    // Lifts the block of an earlier failed load; blockSave sets it again if this one fails as
    // well.
    m_saveBlocked = false;
    m_loadError.clear();
    if (QFileInfo::exists(files.network))
        if (FileResult r = readNetProfi(files.network, variant, slaves, cache); !r)
            return blockSave(r);
    if (QFileInfo::exists(files.masterOptions)) {
        QString fact1, fact2;
        if (FileResult r = readProfiOpt(files.masterOptions, &fact1, &fact2, cache); !r)
            return blockSave(r);
        watchdogFactor1 = fact1;
        watchdogFactor2 = fact2;
    }
    // Comes after the slaves, whose addresses select the lists. With another value of lists
    // nothing is read here, and attachBacnetLists can take a result obtained separately.
    if (hasBacnetRules(variant) && lists == BacnetLists::Read)
        return attachBacnetLists(readBacnetLists(files.bacnetAccess, slaveAddresses(slaves)));
    return {};
}

// Rules are matched by position, not by address, so the slaves must not be added, removed or
// reordered between collecting the addresses and this call. The rules are moved out of the
// argument.
FileResult ProfibusNetwork::attachBacnetLists(BacnetListsRead &&read)
{
    if (!read.result)
        return blockSave(read.result);
    for (size_t i = 0; i < slaves.size() && i < read.slaves.size(); ++i) {
        slaves[i].bacnetReadRules = std::move(read.slaves[i].bacnetReadRules);
        slaves[i].bacnetWriteRules = std::move(read.slaves[i].bacnetWriteRules);
    }
    return {};
}

// Keeps save from overwriting files whose content never reached memory. It hands the failure back
// so that callers can return it in the same statement.
FileResult ProfibusNetwork::blockSave(FileResult failure)
{
    m_saveBlocked = true;
    m_loadError = failure.message;
    return failure;
}

// Works on plain addresses and touches no network object. The result holds stand-alone slaves in
// the order of the addresses, with just the address filled in before the read.
ProfibusNetwork::BacnetListsRead readBacnetLists(const QString &path, const std::vector<std::int32_t> &addresses)
{
    ProfibusNetwork::BacnetListsRead read;
    read.slaves.resize(addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i)
        read.slaves[i].address = addresses[i];
    read.result = bacnet_set_access::read(path, read.slaves);
    return read;
}

// Gives one entry per slave in list order, duplicates included, which is the order
// attachBacnetLists relies on.
std::vector<std::int32_t> slaveAddresses(const std::vector<Slave> &slaves)
{
    std::vector<std::int32_t> addresses;
    addresses.reserve(slaves.size());
    for (const Slave &s : slaves)
        addresses.push_back(s.address);
    return addresses;
}

FileResult ProfibusNetwork::save(const ProjectFiles &files, const Variant &variant) const
{
    if (m_saveBlocked)
        return FileResult::failure(
            QStringLiteral("The PROFIBUS network is not saved because its files could not be read: %1").arg(m_loadError));
    // All slaves are checked before the first write, so a value out of bounds leaves the files as
    // they were. The message counts slaves from 1.
    for (size_t i = 0; i < slaves.size(); ++i) {
        const QString why = slaves[i].outOfBounds();
        if (!why.isEmpty())
            return FileResult::failure(QStringLiteral("The PROFIBUS network is not saved: slave %1 (ID %2): %3")
                                           .arg(i + 1)
                                           .arg(slaves[i].address)
                                           .arg(why));
    }
    // The files are written one after another, and the first failure skips the rest.
    if (FileResult r = writeNetProfi(files.network, variant, slaves); !r)
        return r;
    if (FileResult r = writeProfiOpt(files.masterOptions, watchdogFactor1, watchdogFactor2); !r)
        return r;
    if (hasBacnetRules(variant))
        return bacnet_set_access::write(files.bacnetAccess, slaves, variant);
    return {};
}

// With duplicate addresses the first slave wins; -1 means none has the address.
int ProfibusNetwork::indexOfSlave(std::int32_t address) const
{
    for (size_t i = 0; i < slaves.size(); ++i)
        if (slaves[i].address == address)
            return int(i);
    return -1;
}

} // namespace gw
