#include "profibus/bacnet_set_access.h"

#include <QFileInfo>
#include <QXmlStreamWriter>
#include <array>

#include "app/variant.h"
#include "app/xml_tree.h"
#include "profibus/network.h"
#include "app/value_text.h"

namespace gw::bacnet_set_access {

namespace {

const QString kRoot = QStringLiteral("BACnet_to_Modbus");
const QString kRead = QStringLiteral("BACnet_in_Read");
const QString kWrite = QStringLiteral("BACnet_in_Write");
const QString kRow = QStringLiteral("row");

void writeSection(QXmlStreamWriter &w, const QString &name, const std::vector<Slave> &devices,
                  QList<BacnetObjectRule> Slave::*list)
{
    w.writeStartElement(name);
    for (const Slave &d : devices) {
        for (const BacnetObjectRule &r : d.*list) {
            // QXmlStreamWriter keeps the attributes in the order written.
            w.writeEmptyElement(kRow);
            w.writeAttribute(QStringLiteral("Data_Type"), r.objectType);
            w.writeAttribute(QStringLiteral("Eng_Unit"), r.engineeringUnit);
            w.writeAttribute(QStringLiteral("ID_PROFIBUS"), QString::number(d.address));
            w.writeAttribute(QStringLiteral("Position"), r.position);
            w.writeAttribute(QStringLiteral("Bit"), r.startBit);
            w.writeAttribute(QStringLiteral("Length"), r.length);
            w.writeAttribute(QStringLiteral("Swap"), r.swapBytes);
            w.writeAttribute(QStringLiteral("Mnemonic"), r.mnemonic);
        }
    }
    w.writeEndElement();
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
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(kRoot);
    writeSection(w, kRead, devices, &Slave::bacnetReadRules);
    writeSection(w, kWrite, devices, &Slave::bacnetWriteRules);
    w.writeEndElement();
    w.writeComment(QStringLiteral("SW_VERSION = ") + variant.version());
    return saveFileAtomically(path, bytes);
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
