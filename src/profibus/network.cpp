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
class DeviceReader {
public:
    DeviceReader(const QDomElement &e, QString *problem) : e(e), problem(problem) {}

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
bool readPrmList(DeviceReader &r, const char *element, QList<int32_t> *out)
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

bool readModule(DeviceReader &r, const QDomElement &m, int index, TModulo *out)
{
    TModulo modulo;
    // The older form holds just the reference number as the element's text.
    if (const auto older = decimal(ownText(m)))
        modulo.Riferimanto = *older;
    else
        modulo.Riferimanto = decimal(m.firstChildElement(QStringLiteral("Refer")).text()).value_or(0);
    if (modulo.isManual()) {
        const QString where = QStringLiteral("Mod_Sel module %1: ").arg(index + 1);
        modulo.Desc_Mod = m.firstChildElement(QStringLiteral("Desc_Mod")).text();
        modulo.Len_Conf_Mod = decimalOr(m, "Len_Conf_Mod", 0);
        if (!r.inRange(where + QStringLiteral("the element Len_Conf_Mod"), modulo.Len_Conf_Mod, kGsdConfigBytes))
            return false;
        const QList<QDomElement> bytes = childElements(m.firstChildElement(QStringLiteral("Data_Conf_Mod")));
        if (!r.countFits(where + QStringLiteral("the element Data_Conf_Mod"), bytes.size(), kGsdConfigBytes))
            return false;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            modulo.Data_Conf_Mod[static_cast<size_t>(i)] = byteOr0(bytes[i].text());
    }
    *out = std::move(modulo);
    return true;
}

bool readModulePrm(DeviceReader &r, const QDomElement &parent, QList<Modulo_Prm_Data> *out, bool *complete)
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
        Modulo_Prm_Data prm;
        prm.Len_User_Prm_Data = decimal(len.text()).value_or(0);
        if (!r.inRange(where + QStringLiteral("the element Len_Data_Prm"), prm.Len_User_Prm_Data, kGsdPrmBytes))
            return false;
        const QList<QDomElement> bytes = childElements(data);
        if (!r.countFits(where + QStringLiteral("the element Data_Prm"), bytes.size(), kGsdPrmBytes))
            return false;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            prm.User_Prm_Data[static_cast<size_t>(i)] = byteOr0(bytes[i].text());
        out->append(prm);
    }
    return true;
}

QString childText(const QDomElement &frame, const QString &element) { return frame.firstChildElement(element).text(); }

QString defByteName(int i) { return QStringLiteral("DefByte%1").arg(i + 1); }

bool readCanFrames(DeviceReader &r, Device &d)
{
    d.Num_Rec_Frames_CAN = decimalOr(r.e, "Num_Rec_Frames_CAN", 0);
    if (!r.inRange(QStringLiteral("the element Num_Rec_Frames_CAN"), d.Num_Rec_Frames_CAN, kCanFramesMax))
        return false;
    d.Num_Send_Frames_CAN = decimalOr(r.e, "Num_Send_Frames_CAN", 0);
    if (!r.inRange(QStringLiteral("the element Num_Send_Frames_CAN"), d.Num_Send_Frames_CAN, kCanFramesMax))
        return false;

    const QList<QDomElement> received = childElements(r.e.firstChildElement(QStringLiteral("Def_Rec_Frames_CAN")));
    for (int j = 0; j < kCanFramesMax; ++j) {
        TCAN_Rec_Frame f;
        if (j < d.Num_Rec_Frames_CAN && j < received.size()) {
            const QDomElement &x = received[j];
            f.Cob_ID = childText(x, QStringLiteral("Cob_ID"));
            f.Type_Cob = childText(x, QStringLiteral("Type_Cob"));
            f.Dimension = childText(x, QStringLiteral("Dimension"));
            f.TimeOut = childText(x, QStringLiteral("TimeOut"));
            f.Menmonic = childText(x, QStringLiteral("Menmonic"));
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                f.Def_Byte[static_cast<size_t>(i)] = childText(x, defByteName(i));
        }
        d.Def_Rec_Frame_CAN[static_cast<size_t>(j)] = f;
    }

    const QList<QDomElement> sent = childElements(r.e.firstChildElement(QStringLiteral("Def_Send_Frames_CAN")));
    for (int j = 0; j < kCanFramesMax; ++j) {
        TCAN_Send_Frame f;
        if (j < d.Num_Send_Frames_CAN && j < sent.size()) {
            const QDomElement &x = sent[j];
            f.Cob_ID = childText(x, QStringLiteral("Cob_ID"));
            f.Type_Cob = childText(x, QStringLiteral("Type_Cob"));
            f.Dimension = childText(x, QStringLiteral("Dimension"));
            const QDomElement type = x.firstChildElement(QStringLiteral("SendType"));
            f.TypeSend = type.isNull() ? QStringLiteral("On Data Change") : type.text();
            f.SendFrame = childText(x, QStringLiteral("SendFrame"));
            f.Menmonic = childText(x, QStringLiteral("Menmonic"));
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                f.Def_Byte[static_cast<size_t>(i)] = childText(x, defByteName(i));
        }
        d.Def_Send_Frame_CAN[static_cast<size_t>(j)] = f;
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

bool Device::fromElement(const QDomElement &element, const Variant &variant, QString *problem)
{
    *this = Device();
    DeviceReader r(element, problem);

    if (!r.requiredDecimal("ID", &ID))
        return false;
    ID_Modbus = decimalOr(element, "ID_Modbus", ID);
    Ena_Sync = decimalOr(element, "Enable_Sync", 0);
    Ena_Freeze = decimalOr(element, "Enable_Freeze", 0);
    Reset_Data_PROFI = static_cast<std::uint8_t>(decimalOr(element, "Reset_Data_PROFI", 0));
    Reset_Data_Modbus = static_cast<std::uint8_t>(decimalOr(element, "Reset_Data_Modbus", 0));
    TO_Modbus = decimalOr(element, "TO_Modbus", 1000);
    Use_Usr_PRM_Manually = element.firstChildElement(QStringLiteral("Use_Usr_PRM_Manually")).text() == u"1";
    Len_Usr_PRM_Manually = decimalOr(element, "Len_Usr_PRM_Manually", 0);
    if (!r.inRange(QStringLiteral("the element Len_Usr_PRM_Manually"), Len_Usr_PRM_Manually, kGsdManualPrmBytesMax))
        return false;
    const QList<QDomElement> manual = childElements(element.firstChildElement(QStringLiteral("Data_Usr_PRM_Manually")));
    if (!r.countFits(QStringLiteral("the element Data_Usr_PRM_Manually"), manual.size(), kGsdManualPrmBytesMax))
        return false;
    for (qsizetype i = 0; i < manual.size(); ++i)
        Data_Usr_PRM_Manually[static_cast<size_t>(i)] = byteOr0(manual[i].text());

    if (!r.requiredText("Name_GSD", &Nome_GDS) || !r.requiredText("Model_N", &Model_N)
        || !r.requiredText("Vendor_N", &Vendor_N) || !r.requiredDecimal("Index_N", &Index_N))
        return false;
    Prm_Data_Len = decimalOr(element, "Prm_Data_Len", 0);
    if (!readPrmList(r, "Prm_Data", &Prm_Data) || !readPrmList(r, "Prm_Data_Modify", &Prm_Data_Modify))
        return false;
    if (!r.requiredDecimal("Num_Inp", &Num_Inp) || !r.requiredDecimal("Num_Out", &Num_Out))
        return false;

    QDomElement modSel;
    if (!r.required("Mod_Sel", &modSel))
        return false;
    const QList<QDomElement> modules = childElements(modSel);
    for (qsizetype i = 0; i < modules.size(); ++i) {
        TModulo m;
        if (!readModule(r, modules[i], int(i), &m))
            return false;
        Mod_Sel.append(std::move(m));
    }
    bool complete = false;
    if (!readModulePrm(r, element.firstChildElement(QStringLiteral("Mod_Sel_Prm")), &Prm_Data_Module, &complete))
        return false;
    if (!complete)
        Prm_Data_Module = QList<Modulo_Prm_Data>(Mod_Sel.size());

    Min_Slave_Intervall = decimalOr(element, "Min_Slave_Intervall", 0);
    Mod_Conf_readed_from_Slave = element.firstChildElement(QStringLiteral("Mod_Conf_readed_from_Dev")).text() == u"1";
    Send_in_Broadcast = element.firstChildElement(QStringLiteral("Send_in_Broadcast")).text() == u"1";
    if (hasCanFrames(variant) && !readCanFrames(r, *this))
        return false;
    return true;
}

QDomElement Device::serialize(QDomDocument &doc, const Variant &variant) const
{
    QDomElement d = doc.createElement(QStringLiteral("Device"));
    addNumber(doc, d, "ID", ID);
    addNumber(doc, d, "ID_Modbus", ID_Modbus);
    addNumber(doc, d, "Enable_Sync", Ena_Sync);
    addNumber(doc, d, "Enable_Freeze", Ena_Freeze);
    addNumber(doc, d, "Reset_Data_PROFI", Reset_Data_PROFI);
    addNumber(doc, d, "Reset_Data_Modbus", Reset_Data_Modbus);
    addNumber(doc, d, "TO_Modbus", TO_Modbus);
    addText(doc, d, "Use_Usr_PRM_Manually", flag(Use_Usr_PRM_Manually));
    addNumber(doc, d, "Len_Usr_PRM_Manually", Len_Usr_PRM_Manually);
    QDomElement manual = addList(doc, d, "Data_Usr_PRM_Manually");
    for (int i = 0; i < std::clamp<int32_t>(Len_Usr_PRM_Manually, 0, kGsdPrmBytes); ++i)
        addNumber(doc, manual, "Byte_PRM", Data_Usr_PRM_Manually[static_cast<size_t>(i)]);
    addText(doc, d, "Name_GSD", Nome_GDS);
    addText(doc, d, "Model_N", Model_N);
    addText(doc, d, "Vendor_N", Vendor_N);
    addNumber(doc, d, "Index_N", Index_N);
    addNumber(doc, d, "Prm_Data_Len", Prm_Data_Len);
    QDomElement prm = addList(doc, d, "Prm_Data");
    for (int32_t v : Prm_Data)
        addNumber(doc, prm, "Prm", v);
    QDomElement prmModify = addList(doc, d, "Prm_Data_Modify");
    for (int32_t v : Prm_Data_Modify)
        addNumber(doc, prmModify, "Prm", v);
    addNumber(doc, d, "Num_Inp", Num_Inp);
    addNumber(doc, d, "Num_Out", Num_Out);

    QDomElement modSel = addList(doc, d, "Mod_Sel");
    for (const TModulo &m : Mod_Sel) {
        QDomElement module = addList(doc, modSel, "Module");
        const bool manualModule = m.isManual();
        addNumber(doc, module, "Refer", m.Riferimanto);
        addText(doc, module, "Desc_Mod", manualModule ? m.Desc_Mod : QString());
        addNumber(doc, module, "Len_Conf_Mod", manualModule ? m.Len_Conf_Mod : 0);
        QDomElement conf = addList(doc, module, "Data_Conf_Mod");
        if (manualModule)
            for (int i = 0; i < std::clamp<int32_t>(m.Len_Conf_Mod, 0, kGsdConfigBytes); ++i)
                addNumber(doc, conf, "Byte_Conf", m.Data_Conf_Mod[static_cast<size_t>(i)]);
    }
    QDomElement modSelPrm = addList(doc, d, "Mod_Sel_Prm");
    for (const Modulo_Prm_Data &p : Prm_Data_Module) {
        QDomElement module = addList(doc, modSelPrm, "Module");
        addNumber(doc, module, "Len_Data_Prm", p.Len_User_Prm_Data);
        QDomElement data = addList(doc, module, "Data_Prm");
        for (int i = 0; i < std::clamp<int32_t>(p.Len_User_Prm_Data, 0, kGsdPrmBytes); ++i)
            addNumber(doc, data, "Data", p.User_Prm_Data[static_cast<size_t>(i)]);
    }
    addNumber(doc, d, "Min_Slave_Intervall", Min_Slave_Intervall);
    addText(doc, d, "Mod_Conf_readed_from_Dev", flag(Mod_Conf_readed_from_Slave));
    addText(doc, d, "Send_in_Broadcast", flag(Send_in_Broadcast));

    if (hasCanFrames(variant)) {
        addNumber(doc, d, "Num_Rec_Frames_CAN", Num_Rec_Frames_CAN);
        QDomElement received = addList(doc, d, "Def_Rec_Frames_CAN");
        for (int j = 0; j < std::clamp<int32_t>(Num_Rec_Frames_CAN, 0, kCanFramesMax); ++j) {
            const TCAN_Rec_Frame &f = Def_Rec_Frame_CAN[static_cast<size_t>(j)];
            QDomElement x = addList(doc, received, "Def_Rec_Frame_CAN");
            addText(doc, x, "Cob_ID", f.Cob_ID);
            addText(doc, x, "Type_Cob", f.Type_Cob);
            addText(doc, x, "Dimension", f.Dimension);
            addText(doc, x, "TimeOut", f.TimeOut);
            addText(doc, x, "Menmonic", f.Menmonic);
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                appendTextElement(doc, x, defByteName(i), f.Def_Byte[static_cast<size_t>(i)]);
        }
        addNumber(doc, d, "Num_Send_Frames_CAN", Num_Send_Frames_CAN);
        QDomElement sent = addList(doc, d, "Def_Send_Frames_CAN");
        for (int j = 0; j < std::clamp<int32_t>(Num_Send_Frames_CAN, 0, kCanFramesMax); ++j) {
            const TCAN_Send_Frame &f = Def_Send_Frame_CAN[static_cast<size_t>(j)];
            QDomElement x = addList(doc, sent, "Def_Send_Frame_CAN");
            addText(doc, x, "Cob_ID", f.Cob_ID);
            addText(doc, x, "Type_Cob", f.Type_Cob);
            addText(doc, x, "Dimension", f.Dimension);
            addText(doc, x, "SendType", f.TypeSend);
            addText(doc, x, "SendFrame", f.SendFrame);
            addText(doc, x, "Menmonic", f.Menmonic);
            for (int i = 0; i < kCanFrameDefBytes; ++i)
                appendTextElement(doc, x, defByteName(i), f.Def_Byte[static_cast<size_t>(i)]);
        }
    }
    return d;
}

QString Device::outOfBounds() const
{
    const auto range = [](const char *what, qint64 value, int max) {
        return QStringLiteral("%1 is %2, it must lie in 0..%3").arg(name(what)).arg(value).arg(max);
    };
    if (Len_Usr_PRM_Manually < 0 || Len_Usr_PRM_Manually > kGsdManualPrmBytesMax)
        return range("Len_Usr_PRM_Manually", Len_Usr_PRM_Manually, kGsdManualPrmBytesMax);
    if (Prm_Data.size() > kGsdPrmBytes || Prm_Data_Modify.size() > kGsdPrmBytes)
        return QStringLiteral("more than %1 parameter bytes").arg(kGsdPrmBytes);
    for (const TModulo &m : Mod_Sel)
        if (m.isManual() && (m.Len_Conf_Mod < 0 || m.Len_Conf_Mod > kGsdConfigBytes))
            return range("Len_Conf_Mod", m.Len_Conf_Mod, kGsdConfigBytes);
    for (const Modulo_Prm_Data &p : Prm_Data_Module)
        if (p.Len_User_Prm_Data < 0 || p.Len_User_Prm_Data > kGsdPrmBytes)
            return range("Len_Data_Prm", p.Len_User_Prm_Data, kGsdPrmBytes);
    if (Num_Rec_Frames_CAN < 0 || Num_Rec_Frames_CAN > kCanFramesMax)
        return range("Num_Rec_Frames_CAN", Num_Rec_Frames_CAN, kCanFramesMax);
    if (Num_Send_Frames_CAN < 0 || Num_Send_Frames_CAN > kCanFramesMax)
        return range("Num_Send_Frames_CAN", Num_Send_Frames_CAN, kCanFramesMax);
    return {};
}

// ---------------------------------------------------------------------------

FileResult readNetProfi(const QString &path, const Variant &variant, std::vector<Device> &devices)
{
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r)
        return r;
    const QList<QDomElement> slaves = childElements(doc.documentElement());
    devices.reserve(devices.size() + size_t(slaves.size()));
    for (qsizetype i = 0; i < slaves.size(); ++i) {
        Device d;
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

FileResult writeNetProfi(const QString &path, const Variant &variant, const std::vector<Device> &devices)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("NETWORK_PROFIBUS"));
    doc.appendChild(root);
    for (const Device &d : devices)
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
    Devices.clear();
    WD_Fact1 = defaultWdFact1();
    WD_Fact2 = defaultWdFact2();
}

FileResult ProfibusNetwork::Carica_XML(const ProjectFiles &files, const Variant &variant)
{
    m_saveBlocked = false;
    m_loadError.clear();
    const auto failed = [this](FileResult r) {
        m_saveBlocked = true;
        m_loadError = r.message;
        return r;
    };
    if (QFileInfo::exists(files.File_Net_Profi))
        if (FileResult r = readNetProfi(files.File_Net_Profi, variant, Devices); !r)
            return failed(r);
    if (QFileInfo::exists(files.File_Profi_Opt)) {
        QString fact1, fact2;
        if (FileResult r = readProfiOpt(files.File_Profi_Opt, &fact1, &fact2); !r)
            return failed(r);
        WD_Fact1 = fact1;
        WD_Fact2 = fact2;
    }
    if (hasBacnetRules(variant))
        if (FileResult r = bacnet_set_access::read(files.File_BACnet_SetAccess, Devices); !r)
            return failed(r);
    return {};
}

FileResult ProfibusNetwork::Salva_XML(const ProjectFiles &files, const Variant &variant) const
{
    if (m_saveBlocked)
        return FileResult::failure(
            QStringLiteral("The PROFIBUS network is not saved because its files could not be read: %1").arg(m_loadError));
    for (size_t i = 0; i < Devices.size(); ++i) {
        const QString why = Devices[i].outOfBounds();
        if (!why.isEmpty())
            return FileResult::failure(QStringLiteral("The PROFIBUS network is not saved: slave %1 (ID %2): %3")
                                           .arg(i + 1)
                                           .arg(Devices[i].ID)
                                           .arg(why));
    }
    if (FileResult r = writeNetProfi(files.File_Net_Profi, variant, Devices); !r)
        return r;
    if (FileResult r = writeProfiOpt(files.File_Profi_Opt, WD_Fact1, WD_Fact2); !r)
        return r;
    if (hasBacnetRules(variant))
        return bacnet_set_access::write(files.File_BACnet_SetAccess, Devices, variant);
    return {};
}

int ProfibusNetwork::Find_PROFIBUS_Slave(std::int32_t address) const
{
    for (size_t i = 0; i < Devices.size(); ++i)
        if (Devices[i].ID == address)
            return int(i);
    return -1;
}

} // namespace gw
