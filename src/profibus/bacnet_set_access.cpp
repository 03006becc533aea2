#include "profibus/bacnet_set_access.h"

#include <QFileInfo>
#include <array>

#include "app/variant.h"
#include "app/xml_tree.h"
#include "app/xml_writer.h"
#include "profibus/network.h"
#include "app/value_text.h"

namespace gw::bacnet_set_access {

namespace {

const QString kRead = QStringLiteral("BACnet_in_Read");
const QString kWrite = QStringLiteral("BACnet_in_Write");
const QString kRow = QStringLiteral("row");

void writeSection(XmlWriter &w, QLatin1StringView name, const std::vector<Slave> &devices,
                  QList<BacnetObjectRule> Slave::*list)
{
    using L = QLatin1StringView;
    w.startElement(name);
    for (const Slave &d : devices) {
        const QString address = QString::number(d.address);
        for (const BacnetObjectRule &r : d.*list) {
            w.startElement(L("row"));
            w.attribute(L("Data_Type"), r.objectType);
            w.attribute(L("Eng_Unit"), r.engineeringUnit);
            w.attribute(L("ID_PROFIBUS"), address);
            w.attribute(L("Position"), r.position);
            w.attribute(L("Bit"), r.startBit);
            w.attribute(L("Length"), r.length);
            w.attribute(L("Swap"), r.swapBytes);
            w.attribute(L("Mnemonic"), r.mnemonic);
            w.endElement();
        }
    }
    w.endElement();
}

// A cell's text, shared with the same column of the row before when it
// holds the same text: the type, unit, bit, length and swap of a long list
// repeat from row to row, and a map of full lists holds half a million rows.
class SharedTexts {
public:
    const QString &text(int column, QStringView value)
    {
        QString &last = m_last[size_t(column)];
        if (last != value)
            last = value.toString();
        return last;
    }

private:
    std::array<QString, 7> m_last;
};

void readSection(const XmlElement &root, const QString &name, std::vector<Slave> &devices,
                 QList<BacnetObjectRule> Slave::*list)
{
    SharedTexts shared;
    const XmlElement section = root.firstChildElement(name);
    for (XmlElement row = section.firstChildElement(kRow); !row.isNull(); row = row.nextSiblingElement(kRow)) {
        if (!row.hasAttribute(u"ID_PROFIBUS"))
            continue;
        const int id = decimalInt(row.attribute(u"ID_PROFIBUS")).value_or(-1);
        if (id < 0)
            continue;
        const auto slave = std::find_if(devices.begin(), devices.end(), [id](const Slave &d) { return d.address == id; });
        if (slave == devices.end())
            continue;
        BacnetObjectRule r;
        r.objectType = shared.text(0, row.attribute(u"Data_Type"));
        r.engineeringUnit = shared.text(1, row.attribute(u"Eng_Unit"));
        r.position = shared.text(2, row.attribute(u"Position"));
        r.startBit = shared.text(3, row.attribute(u"Bit"));
        r.length = shared.text(4, row.attribute(u"Length"));
        if (row.hasAttribute(u"Swap"))
            r.swapBytes = shared.text(5, row.attribute(u"Swap"));
        r.mnemonic = row.attribute(u"Mnemonic").toString();
        ((*slave).*list).append(std::move(r));
    }
}

} // namespace

FileResult write(const QString &path, const std::vector<Slave> &devices, const Variant &variant)
{
    return saveXmlAtomically(path, [&](XmlWriter &w) {
        w.startElement(QLatin1StringView("BACnet_to_Modbus"));
        writeSection(w, QLatin1StringView("BACnet_in_Read"), devices, &Slave::bacnetReadRules);
        writeSection(w, QLatin1StringView("BACnet_in_Write"), devices, &Slave::bacnetWriteRules);
        w.endElement();
        w.comment(QStringLiteral("SW_VERSION = ") + variant.version());
    });
}

FileResult read(const QString &path, std::vector<Slave> &devices, XmlFileCache *cache)
{
    if (!QFileInfo::exists(path))
        return {};
    XmlTree own;
    FileResult r;
    const XmlTree &doc = loadXmlTree(path, cache, own, r);
    if (!r)
        return r;
    const XmlElement root = doc.documentElement();
    readSection(root, kRead, devices, &Slave::bacnetReadRules);
    readSection(root, kWrite, devices, &Slave::bacnetWriteRules);
    return {};
}

} // namespace gw::bacnet_set_access
