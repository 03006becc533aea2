#include "profibus/network.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace gw {

namespace {

using std::int32_t;

QString name(const char *element) { return QString::fromLatin1(element); }

std::optional<int32_t> decimal(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

int32_t decimalOr(const QDomElement &parent, const char *element, int32_t fallback)
{
    const QDomElement e = parent.firstChildElement(name(element));
    return e.isNull() ? fallback : decimal(e.text()).value_or(fallback);
}

// A byte written in decimal; anything else, values outside 0..255 included,
// gives 0.
std::uint8_t byteOr0(const QString &text)
{
    const int32_t v = decimal(text).value_or(0);
    return v >= 0 && v <= 255 ? static_cast<std::uint8_t>(v) : 0;
}

QList<QDomElement> childElements(const QDomElement &parent)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list.append(e);
    return list;
}

// The element's own text, without the text of its child elements.
QString ownText(const QDomElement &element)
{
    QString text;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText())
            text += n.toText().data();
    return text;
}

QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

QDomElement addText(QDomDocument &doc, QDomElement &parent, const char *element, const QString &text)
{
    return appendTextElement(doc, parent, name(element), text);
}

QDomElement addNumber(QDomDocument &doc, QDomElement &parent, const char *element, qint64 value)
{
    return addText(doc, parent, element, QString::number(value));
}

QDomElement addList(QDomDocument &doc, QDomElement &parent, const char *element)
{
    QDomElement list = doc.createElement(name(element));
    parent.appendChild(list);
    return list;
}

// Reads the elements of one <Device>; each failure sets the problem text.
class SlaveReader {
public:
    SlaveReader(const QDomElement &e, QString *problem) : e(e), problem(problem) {}

    bool fail(const QString &text)
    {
        if (problem)
            *problem = text;
        return false;
    }

    bool required(const char *element, QDomElement *out)
    {
        *out = e.firstChildElement(name(element));
        return out->isNull() ? fail(QStringLiteral("the element %1 is missing").arg(name(element))) : true;
    }

    bool requiredText(const char *element, QString *out)
    {
        QDomElement x;
        if (!required(element, &x))
            return false;
        *out = x.text();
        return true;
    }

    bool requiredDecimal(const char *element, int32_t *out)
    {
        QDomElement x;
        if (!required(element, &x))
            return false;
        const auto v = decimal(x.text());
        if (!v)
            return fail(QStringLiteral("the element %1 is not a decimal number (\"%2\")").arg(name(element), x.text()));
        *out = *v;
        return true;
    }

    bool inRange(const QString &what, qint64 value, int max)
    {
        if (value >= 0 && value <= max)
            return true;
        return fail(QStringLiteral("%1 is %2, it must lie in 0..%3").arg(what).arg(value).arg(max));
    }

    bool countFits(const QString &what, qsizetype count, int max)
    {
        if (count <= max)
            return true;
        return fail(QStringLiteral("%1 holds %2 entries, at most %3 fit").arg(what).arg(count).arg(max));
    }

    const QDomElement &e;
    QString *problem;
};

// Prm_Data, Prm_Data_Modify: a child that is not a byte in decimal empties
// the whole list.
bool readPrmList(SlaveReader &r, const char *element, QList<int32_t> *out)
{
    out->clear();
    const QList<QDomElement> children = childElements(r.e.firstChildElement(name(element)));
    if (!r.countFits(QStringLiteral("the element %1").arg(name(element)), children.size(), kGsdPrmBytes))
        return false;
    for (const QDomElement &c : children) {
        const auto v = decimal(c.text());
        if (!v || *v < 0 || *v > 255) {
            out->clear();
            return true;
        }
        out->append(*v);
    }
    return true;
}

bool readModule(SlaveReader &r, const QDomElement &m, int index, SelectedModule *out)
{
    SelectedModule selected;
    // The older form holds just the reference number as the element's text.
    if (const auto older = decimal(ownText(m)))
        selected.moduleReference = *older;
    else
        selected.moduleReference = decimal(m.firstChildElement(QStringLiteral("Refer")).text()).value_or(0);
    if (selected.isManual()) {
        const QString where = QStringLiteral("Mod_Sel module %1: ").arg(index + 1);
        selected.name = m.firstChildElement(QStringLiteral("Desc_Mod")).text();
        selected.configLength = decimalOr(m, "Len_Conf_Mod", 0);
        if (!r.inRange(where + QStringLiteral("the element Len_Conf_Mod"), selected.configLength, kGsdConfigBytes))
            return false;
        const QList<QDomElement> bytes = childElements(m.firstChildElement(QStringLiteral("Data_Conf_Mod")));
        if (!r.countFits(where + QStringLiteral("the element Data_Conf_Mod"), bytes.size(), kGsdConfigBytes))
            return false;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            selected.config[static_cast<size_t>(i)] = byteOr0(bytes[i].text());
    }
    *out = std::move(selected);
    return true;
}

bool readModulePrm(SlaveReader &r, const QDomElement &parent, QList<ModuleParameters> *out, bool *complete)
{
    *complete = !parent.isNull();
    int index = 0;
    for (const QDomElement &m : childElements(parent)) {
        ++index;
        const QDomElement len = m.firstChildElement(QStringLiteral("Len_Data_Prm"));
        const QDomElement data = m.firstChildElement(QStringLiteral("Data_Prm"));
        if (len.isNull() || data.isNull()) {
            *complete = false;
            return true;
        }
        const QString where = QStringLiteral("Mod_Sel_Prm module %1: ").arg(index);
        ModuleParameters prm;
        prm.length = decimal(len.text()).value_or(0);
        if (!r.inRange(where + QStringLiteral("the element Len_Data_Prm"), prm.length, kGsdPrmBytes))
            return false;
        const QList<QDomElement> bytes = childElements(data);
        if (!r.countFits(where + QStringLiteral("the element Data_Prm"), bytes.size(), kGsdPrmBytes))
            return false;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            prm.bytes[static_cast<size_t>(i)] = byteOr0(bytes[i].text());
        out->append(prm);
    }
    return true;
}

QString childText(const QDomElement &frame, const QString &element) { return frame.firstChildElement(element).text(); }

QString defByteName(int i) { return QStringLiteral("DefByte%1").arg(i + 1); }

bool readCanFrames(SlaveReader &r, Slave &d)
{
    d.canReceiveFrameCount = decimalOr(r.e, "Num_Rec_Frames_CAN", 0);
    if (!r.inRange(QStringLiteral("the element Num_Rec_Frames_CAN"), d.canReceiveFrameCount, kCanFramesMax))
        return false;
    d.canSendFrameCount = decimalOr(r.e, "Num_Send_Frames_CAN", 0);
    if (!r.inRange(QStringLiteral("the element Num_Send_Frames_CAN"), d.canSendFrameCount, kCanFramesMax))
        return false;

    const QList<QDomElement> received = childElements(r.e.firstChildElement(QStringLiteral("Def_Rec_Frames_CAN")));
    for (int j = 0; j < kCanFramesMax; ++j) {
        CanReceiveFrame f;
        if (j < d.canReceiveFrameCount && j < received.size()) {
            const QDomElement &x = received[j];
            f.cobId = childText(x, QStringLiteral("Cob_ID"));
            f.cobIdType = childText(x, QStringLiteral("Type_Cob"));
            f.dataLength = childText(x, QStringLiteral("Dimension"));
            f.timeout = childText(x, QStringLiteral("TimeOut"));
            f.mnemonic = childText(x, QStringLiteral("Menmonic"));
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                f.byteMapping[static_cast<size_t>(i)] = childText(x, defByteName(i));
        }
        d.canReceiveFrames[static_cast<size_t>(j)] = f;
    }

    const QList<QDomElement> sent = childElements(r.e.firstChildElement(QStringLiteral("Def_Send_Frames_CAN")));
    for (int j = 0; j < kCanFramesMax; ++j) {
        CanSendFrame f;
        if (j < d.canSendFrameCount && j < sent.size()) {
            const QDomElement &x = sent[j];
            f.cobId = childText(x, QStringLiteral("Cob_ID"));
            f.cobIdType = childText(x, QStringLiteral("Type_Cob"));
            f.dataLength = childText(x, QStringLiteral("Dimension"));
            const QDomElement type = x.firstChildElement(QStringLiteral("SendType"));
            f.sendType = type.isNull() ? QStringLiteral("On Data Change") : type.text();
            f.sendPeriod = childText(x, QStringLiteral("SendFrame"));
            f.mnemonic = childText(x, QStringLiteral("Menmonic"));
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

} // namespace

bool hasCanFrames(const Variant &variant) { return variant.number() == 11 || variant.number() == 12; }

static bool hasBacnetRules(const Variant &variant) { return variant.number() == 7; }

// ---------------------------------------------------------------------------

bool Slave::fromElement(const QDomElement &element, const Variant &variant, QString *problem)
{
    *this = Slave();
    SlaveReader r(element, problem);

    if (!r.requiredDecimal("ID", &address))
        return false;
    modbusAddress = decimalOr(element, "ID_Modbus", address);
    syncMode = decimalOr(element, "Enable_Sync", 0);
    freezeMode = decimalOr(element, "Enable_Freeze", 0);
    resetOnProfibusTimeout = static_cast<std::uint8_t>(decimalOr(element, "Reset_Data_PROFI", 0));
    resetOnModbusTimeout = static_cast<std::uint8_t>(decimalOr(element, "Reset_Data_Modbus", 0));
    modbusTimeout = decimalOr(element, "TO_Modbus", 1000);
    useManualPrm = element.firstChildElement(QStringLiteral("Use_Usr_PRM_Manually")).text() == u"1";
    manualPrmLength = decimalOr(element, "Len_Usr_PRM_Manually", 0);
    if (!r.inRange(QStringLiteral("the element Len_Usr_PRM_Manually"), manualPrmLength, kGsdManualPrmBytesMax))
        return false;
    const QList<QDomElement> manual = childElements(element.firstChildElement(QStringLiteral("Data_Usr_PRM_Manually")));
    if (!r.countFits(QStringLiteral("the element Data_Usr_PRM_Manually"), manual.size(), kGsdManualPrmBytesMax))
        return false;
    for (qsizetype i = 0; i < manual.size(); ++i)
        manualPrmBytes[static_cast<size_t>(i)] = byteOr0(manual[i].text());

    if (!r.requiredText("Name_GSD", &gsdFileName) || !r.requiredText("Model_N", &modelName)
        || !r.requiredText("Vendor_N", &vendorName) || !r.requiredDecimal("Index_N", &identNumber))
        return false;
    prmDataLength = decimalOr(element, "Prm_Data_Len", 0);
    if (!readPrmList(r, "Prm_Data", &prmData) || !readPrmList(r, "Prm_Data_Modify", &modifiedPrmData))
        return false;
    if (!r.requiredDecimal("Num_Inp", &inputLength) || !r.requiredDecimal("Num_Out", &outputLength))
        return false;

    QDomElement modSel;
    if (!r.required("Mod_Sel", &modSel))
        return false;
    const QList<QDomElement> modules = childElements(modSel);
    for (qsizetype i = 0; i < modules.size(); ++i) {
        SelectedModule m;
        if (!readModule(r, modules[i], int(i), &m))
            return false;
        selectedModules.append(std::move(m));
    }
    bool complete = false;
    if (!readModulePrm(r, element.firstChildElement(QStringLiteral("Mod_Sel_Prm")), &moduleParameters, &complete))
        return false;
    if (!complete)
        moduleParameters = QList<ModuleParameters>(selectedModules.size());

    minSlaveInterval = decimalOr(element, "Min_Slave_Intervall", 0);
    readConfigFromSlave = element.firstChildElement(QStringLiteral("Mod_Conf_readed_from_Dev")).text() == u"1";
    sendBroadcast = element.firstChildElement(QStringLiteral("Send_in_Broadcast")).text() == u"1";
    if (hasCanFrames(variant) && !readCanFrames(r, *this))
        return false;
    return true;
}

QDomElement Slave::serialize(QDomDocument &doc, const Variant &variant) const
{
    QDomElement d = doc.createElement(QStringLiteral("Device"));
    addNumber(doc, d, "ID", address);
    addNumber(doc, d, "ID_Modbus", modbusAddress);
    addNumber(doc, d, "Enable_Sync", syncMode);
    addNumber(doc, d, "Enable_Freeze", freezeMode);
    addNumber(doc, d, "Reset_Data_PROFI", resetOnProfibusTimeout);
    addNumber(doc, d, "Reset_Data_Modbus", resetOnModbusTimeout);
    addNumber(doc, d, "TO_Modbus", modbusTimeout);
    addText(doc, d, "Use_Usr_PRM_Manually", flag(useManualPrm));
    addNumber(doc, d, "Len_Usr_PRM_Manually", manualPrmLength);
    QDomElement manual = addList(doc, d, "Data_Usr_PRM_Manually");
    for (int i = 0; i < std::clamp<int32_t>(manualPrmLength, 0, kGsdPrmBytes); ++i)
        addNumber(doc, manual, "Byte_PRM", manualPrmBytes[static_cast<size_t>(i)]);
    addText(doc, d, "Name_GSD", gsdFileName);
    addText(doc, d, "Model_N", modelName);
    addText(doc, d, "Vendor_N", vendorName);
    addNumber(doc, d, "Index_N", identNumber);
    addNumber(doc, d, "Prm_Data_Len", prmDataLength);
    QDomElement prm = addList(doc, d, "Prm_Data");
    for (int32_t v : prmData)
        addNumber(doc, prm, "Prm", v);
    QDomElement prmModify = addList(doc, d, "Prm_Data_Modify");
    for (int32_t v : modifiedPrmData)
        addNumber(doc, prmModify, "Prm", v);
    addNumber(doc, d, "Num_Inp", inputLength);
    addNumber(doc, d, "Num_Out", outputLength);

    QDomElement modSel = addList(doc, d, "Mod_Sel");
    for (const SelectedModule &m : selectedModules) {
        QDomElement module = addList(doc, modSel, "Module");
        const bool manualModule = m.isManual();
        addNumber(doc, module, "Refer", m.moduleReference);
        addText(doc, module, "Desc_Mod", manualModule ? m.name : QString());
        addNumber(doc, module, "Len_Conf_Mod", manualModule ? m.configLength : 0);
        QDomElement conf = addList(doc, module, "Data_Conf_Mod");
        if (manualModule)
            for (int i = 0; i < std::clamp<int32_t>(m.configLength, 0, kGsdConfigBytes); ++i)
                addNumber(doc, conf, "Byte_Conf", m.config[static_cast<size_t>(i)]);
    }
    QDomElement modSelPrm = addList(doc, d, "Mod_Sel_Prm");
    for (const ModuleParameters &p : moduleParameters) {
        QDomElement module = addList(doc, modSelPrm, "Module");
        addNumber(doc, module, "Len_Data_Prm", p.length);
        QDomElement data = addList(doc, module, "Data_Prm");
        for (int i = 0; i < std::clamp<int32_t>(p.length, 0, kGsdPrmBytes); ++i)
            addNumber(doc, data, "Data", p.bytes[static_cast<size_t>(i)]);
    }
    addNumber(doc, d, "Min_Slave_Intervall", minSlaveInterval);
    addText(doc, d, "Mod_Conf_readed_from_Dev", flag(readConfigFromSlave));
    addText(doc, d, "Send_in_Broadcast", flag(sendBroadcast));

    if (hasCanFrames(variant)) {
        addNumber(doc, d, "Num_Rec_Frames_CAN", canReceiveFrameCount);
        QDomElement received = addList(doc, d, "Def_Rec_Frames_CAN");
        for (int j = 0; j < std::clamp<int32_t>(canReceiveFrameCount, 0, kCanFramesMax); ++j) {
            const CanReceiveFrame &f = canReceiveFrames[static_cast<size_t>(j)];
            QDomElement x = addList(doc, received, "Def_Rec_Frame_CAN");
            addText(doc, x, "Cob_ID", f.cobId);
            addText(doc, x, "Type_Cob", f.cobIdType);
            addText(doc, x, "Dimension", f.dataLength);
            addText(doc, x, "TimeOut", f.timeout);
            addText(doc, x, "Menmonic", f.mnemonic);
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                appendTextElement(doc, x, defByteName(i), f.byteMapping[static_cast<size_t>(i)]);
        }
        addNumber(doc, d, "Num_Send_Frames_CAN", canSendFrameCount);
        QDomElement sent = addList(doc, d, "Def_Send_Frames_CAN");
        for (int j = 0; j < std::clamp<int32_t>(canSendFrameCount, 0, kCanFramesMax); ++j) {
            const CanSendFrame &f = canSendFrames[static_cast<size_t>(j)];
            QDomElement x = addList(doc, sent, "Def_Send_Frame_CAN");
            addText(doc, x, "Cob_ID", f.cobId);
            addText(doc, x, "Type_Cob", f.cobIdType);
            addText(doc, x, "Dimension", f.dataLength);
            addText(doc, x, "SendType", f.sendType);
            addText(doc, x, "SendFrame", f.sendPeriod);
            addText(doc, x, "Menmonic", f.mnemonic);
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                appendTextElement(doc, x, defByteName(i), f.byteMapping[static_cast<size_t>(i)]);
        }
    }
    return d;
}

QString Slave::outOfBounds() const
{
    const auto range = [](const char *what, qint64 value, int max) {
        return QStringLiteral("%1 is %2, it must lie in 0..%3").arg(name(what)).arg(value).arg(max);
    };
    if (manualPrmLength < 0 || manualPrmLength > kGsdManualPrmBytesMax)
        return range("Len_Usr_PRM_Manually", manualPrmLength, kGsdManualPrmBytesMax);
    if (prmData.size() > kGsdPrmBytes || modifiedPrmData.size() > kGsdPrmBytes)
        return QStringLiteral("more than %1 parameter bytes").arg(kGsdPrmBytes);
    for (const SelectedModule &m : selectedModules)
        if (m.isManual() && (m.configLength < 0 || m.configLength > kGsdConfigBytes))
            return range("Len_Conf_Mod", m.configLength, kGsdConfigBytes);
    for (const ModuleParameters &p : moduleParameters)
        if (p.length < 0 || p.length > kGsdPrmBytes)
            return range("Len_Data_Prm", p.length, kGsdPrmBytes);
    if (canReceiveFrameCount < 0 || canReceiveFrameCount > kCanFramesMax)
        return range("Num_Rec_Frames_CAN", canReceiveFrameCount, kCanFramesMax);
    if (canSendFrameCount < 0 || canSendFrameCount > kCanFramesMax)
        return range("Num_Send_Frames_CAN", canSendFrameCount, kCanFramesMax);
    return {};
}

// ---------------------------------------------------------------------------

FileResult readNetProfi(const QString &path, const Variant &variant, std::vector<Slave> &devices)
{
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r)
        return r;
    const QList<QDomElement> slaves = childElements(doc.documentElement());
    devices.reserve(devices.size() + size_t(slaves.size()));
    for (qsizetype i = 0; i < slaves.size(); ++i) {
        Slave d;
        QString problem;
        if (!d.fromElement(slaves[i], variant, &problem)) {
            const auto id = decimal(slaves[i].firstChildElement(QStringLiteral("ID")).text());
            const QString slave = id ? QStringLiteral("slave %1 (ID %2)").arg(i + 1).arg(*id)
                                     : QStringLiteral("slave %1").arg(i + 1);
            return loadFailure(path, slave + QStringLiteral(": ") + problem);
        }
        devices.push_back(std::move(d));
    }
    return {};
}

FileResult writeNetProfi(const QString &path, const Variant &variant, const std::vector<Slave> &devices)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("NETWORK_PROFIBUS"));
    doc.appendChild(root);
    for (const Slave &d : devices)
        root.appendChild(d.serialize(doc, variant));
    return saveXmlFile(path, doc);
}

namespace {

FileResult readProfiOpt(const QString &path, QString *fact1, QString *fact2)
{
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r)
        return r;
    const QDomElement wd = doc.documentElement().firstChildElement(QStringLiteral("WD_Time"));
    if (wd.isNull())
        return loadFailure(path, QStringLiteral("the element WD_Time is missing"));
    const QDomElement f1 = wd.firstChildElement(QStringLiteral("WD_Fact1"));
    if (f1.isNull())
        return loadFailure(path, QStringLiteral("the element WD_Fact1 is missing"));
    const QDomElement f2 = wd.firstChildElement(QStringLiteral("WD_Fact2"));
    if (f2.isNull())
        return loadFailure(path, QStringLiteral("the element WD_Fact2 is missing"));
    *fact1 = f1.text();
    *fact2 = f2.text();
    return {};
}

FileResult writeProfiOpt(const QString &path, const QString &fact1, const QString &fact2)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("PROFIBUS_OPTIONS"));
    doc.appendChild(root);
    QDomElement wd = addList(doc, root, "WD_Time");
    addText(doc, wd, "WD_Fact1", fact1);
    addText(doc, wd, "WD_Fact2", fact2);
    return saveXmlFile(path, doc);
}

} // namespace

void ProfibusNetwork::clear()
{
    slaves.clear();
    watchdogFactor1 = defaultWatchdogFactor1();
    watchdogFactor2 = defaultWatchdogFactor2();
}

FileResult ProfibusNetwork::load(const ProjectFiles &files, const Variant &variant)
{
    m_saveBlocked = false;
    m_loadError.clear();
    const auto failed = [this](FileResult r) {
        m_saveBlocked = true;
        m_loadError = r.message;
        return r;
    };
    if (QFileInfo::exists(files.network))
        if (FileResult r = readNetProfi(files.network, variant, slaves); !r)
            return failed(r);
    if (QFileInfo::exists(files.masterOptions)) {
        QString fact1, fact2;
        if (FileResult r = readProfiOpt(files.masterOptions, &fact1, &fact2); !r)
            return failed(r);
        watchdogFactor1 = fact1;
        watchdogFactor2 = fact2;
    }
    if (hasBacnetRules(variant))
        if (FileResult r = bacnet_set_access::read(files.bacnetAccess, slaves); !r)
            return failed(r);
    return {};
}

FileResult ProfibusNetwork::save(const ProjectFiles &files, const Variant &variant) const
{
    if (m_saveBlocked)
        return FileResult::failure(
            QStringLiteral("The PROFIBUS network is not saved because its files could not be read: %1").arg(m_loadError));
    for (size_t i = 0; i < slaves.size(); ++i) {
        const QString why = slaves[i].outOfBounds();
        if (!why.isEmpty())
            return FileResult::failure(QStringLiteral("The PROFIBUS network is not saved: slave %1 (ID %2): %3")
                                           .arg(i + 1)
                                           .arg(slaves[i].address)
                                           .arg(why));
    }
    if (FileResult r = writeNetProfi(files.network, variant, slaves); !r)
        return r;
    if (FileResult r = writeProfiOpt(files.masterOptions, watchdogFactor1, watchdogFactor2); !r)
        return r;
    if (hasBacnetRules(variant))
        return bacnet_set_access::write(files.bacnetAccess, slaves, variant);
    return {};
}

int ProfibusNetwork::indexOfSlave(std::int32_t address) const
{
    for (size_t i = 0; i < slaves.size(); ++i)
        if (slaves[i].address == address)
            return int(i);
    return -1;
}

} // namespace gw
