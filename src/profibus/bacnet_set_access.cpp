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

void readSection(const QDomElement &root, const QString &name, std::vector<Slave> &devices,
                 QList<BacnetObjectRule> Slave::*list)
{
    const QDomElement section = root.firstChildElement(name);
    for (QDomElement row = section.firstChildElement(kRow); !row.isNull(); row = row.nextSiblingElement(kRow)) {
        if (!row.hasAttribute(QStringLiteral("ID_PROFIBUS")))
            continue;
        bool ok = false;
        const int id = row.attribute(QStringLiteral("ID_PROFIBUS")).trimmed().toInt(&ok, 10);
        if (!ok || id < 0)
            continue;
        const auto slave =
            std::find_if(devices.begin(), devices.end(), [id](const Slave &d) { return d.address == id; });
        if (slave == devices.end())
            continue;
        BacnetObjectRule r;
        r.objectType = row.attribute(QStringLiteral("Data_Type"));
        r.engineeringUnit = row.attribute(QStringLiteral("Eng_Unit"));
        r.position = row.attribute(QStringLiteral("Position"));
        r.startBit = row.attribute(QStringLiteral("Bit"));
        r.length = row.attribute(QStringLiteral("Length"));
        r.swapBytes = row.attribute(QStringLiteral("Swap"), QStringLiteral("N"));
        r.mnemonic = row.attribute(QStringLiteral("Mnemonic"));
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

FileResult read(const QString &path, std::vector<Slave> &devices)
{
    if (!QFileInfo::exists(path))
        return {};
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r)
        return r;
    const QDomElement root = doc.documentElement();
    readSection(root, kRead, devices, &Slave::bacnetReadRules);
    readSection(root, kWrite, devices, &Slave::bacnetWriteRules);
    return {};
}

} // namespace gw::bacnet_set_access
