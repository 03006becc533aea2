#include "profibus/bacnet_set_access.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include "app/variant.h"
#include "profibus/network.h"

namespace gw::bacnet_set_access {

namespace {

const QString kRoot = QStringLiteral("BACnet_to_Modbus");
const QString kRead = QStringLiteral("BACnet_in_Read");
const QString kWrite = QStringLiteral("BACnet_in_Write");
const QString kRow = QStringLiteral("row");

void writeSection(QXmlStreamWriter &w, const QString &name, const std::vector<Device> &devices,
                  QList<TBACnet_Rule> Device::*list)
{
    w.writeStartElement(name);
    for (const Device &d : devices) {
        for (const TBACnet_Rule &r : d.*list) {
            // QXmlStreamWriter keeps the attributes in the order written.
            w.writeEmptyElement(kRow);
            w.writeAttribute(QStringLiteral("Data_Type"), r.DataType);
            w.writeAttribute(QStringLiteral("Eng_Unit"), r.EngUnit);
            w.writeAttribute(QStringLiteral("ID_PROFIBUS"), QString::number(d.ID));
            w.writeAttribute(QStringLiteral("Position"), r.Position);
            w.writeAttribute(QStringLiteral("Bit"), r.StartBit);
            w.writeAttribute(QStringLiteral("Length"), r.Length);
            w.writeAttribute(QStringLiteral("Swap"), r.Swap);
            w.writeAttribute(QStringLiteral("Mnemonic"), r.Mnemonic);
        }
    }
    w.writeEndElement();
}

void readSection(const QDomElement &root, const QString &name, std::vector<Device> &devices,
                 QList<TBACnet_Rule> Device::*list)
{
    const QDomElement section = root.firstChildElement(name);
    for (QDomElement row = section.firstChildElement(kRow); !row.isNull(); row = row.nextSiblingElement(kRow)) {
        if (!row.hasAttribute(QStringLiteral("ID_PROFIBUS")))
            continue;
        bool ok = false;
        const int id = row.attribute(QStringLiteral("ID_PROFIBUS")).trimmed().toInt(&ok, 10);
        if (!ok || id < 0)
            continue;
        const auto slave = std::find_if(devices.begin(), devices.end(), [id](const Device &d) { return d.ID == id; });
        if (slave == devices.end())
            continue;
        TBACnet_Rule r;
        r.DataType = row.attribute(QStringLiteral("Data_Type"));
        r.EngUnit = row.attribute(QStringLiteral("Eng_Unit"));
        r.Position = row.attribute(QStringLiteral("Position"));
        r.StartBit = row.attribute(QStringLiteral("Bit"));
        r.Length = row.attribute(QStringLiteral("Length"));
        r.Swap = row.attribute(QStringLiteral("Swap"), QStringLiteral("N"));
        r.Mnemonic = row.attribute(QStringLiteral("Mnemonic"));
        ((*slave).*list).append(std::move(r));
    }
}

} // namespace

FileResult write(const QString &path, const std::vector<Device> &devices, const Variant &variant)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(kRoot);
    writeSection(w, kRead, devices, &Device::BACnet_Object_Read_List);
    writeSection(w, kWrite, devices, &Device::BACnet_Object_Write_List);
    w.writeEndElement();
    w.writeComment(QStringLiteral("SW_VERSION = ") + variant.version());
    return saveFileAtomically(path, bytes);
}

FileResult read(const QString &path, std::vector<Device> &devices)
{
    if (!QFileInfo::exists(path))
        return {};
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r)
        return r;
    const QDomElement root = doc.documentElement();
    readSection(root, kRead, devices, &Device::BACnet_Object_Read_List);
    readSection(root, kWrite, devices, &Device::BACnet_Object_Write_List);
    return {};
}

} // namespace gw::bacnet_set_access
