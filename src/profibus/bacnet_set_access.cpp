#include "profibus/bacnet_set_access.h"

#include <QFileInfo>
#include <array>

#include "app/variant.h"
#include "app/xml_writer.h"
#include "profibus/network.h"
#include "app/value_text.h"

namespace gw::bacnet_set_access {

namespace {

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

// The rows of the two sections as the file is streamed, each appended to
// the list of the slave it names. The file holds a read and a write list
// for every slave, up to half a million rows, so it is never held parsed.
class RowReader {
public:
    explicit RowReader(std::vector<Slave> &devices) : m_devices(devices) {}

    void element(const QXmlStreamReader &reader, int depth)
    {
        if (depth == 2) {
            const int section = sectionOf(reader.qualifiedName());
            m_list = section == 0 ? &Slave::bacnetReadRules : section == 1 ? &Slave::bacnetWriteRules : nullptr;
            // Each section shares texts among its own rows only.
            m_shared = SharedTexts();
        } else if (depth == 3 && m_list && reader.qualifiedName() == kRow) {
            row(reader.attributes());
        }
    }

private:
    void row(const QXmlStreamAttributes &attributes)
    {
        const RowAttributes row = rowAttributes(attributes);
        const auto slave = slaveOf(decimalInt(row.id).value_or(-1));
        if (slave == m_devices.end())
            return;
        BacnetObjectRule r;
        r.objectType = m_shared.text(0, row.objectType);
        r.engineeringUnit = m_shared.text(1, row.engineeringUnit);
        r.position = m_shared.text(2, row.position);
        r.startBit = m_shared.text(3, row.startBit);
        r.length = m_shared.text(4, row.length);
        if (row.hasSwap)
            r.swapBytes = m_shared.text(5, row.swap);
        r.mnemonic = row.mnemonic.toString();
        ((*slave).*m_list).append(std::move(r));
    }

    // The first slave of the address; rows of one slave follow each other.
    std::vector<Slave>::iterator slaveOf(int id)
    {
        if (id < 0)
            return m_devices.end();
        if (id != m_lastId) {
            m_lastId = id;
            m_lastSlave = std::find_if(m_devices.begin(), m_devices.end(),
                                       [id](const Slave &d) { return d.address == id; });
        }
        return m_lastSlave;
    }

    std::vector<Slave> &m_devices;
    int m_lastId = -1;
    std::vector<Slave>::iterator m_lastSlave = m_devices.end();
    QList<BacnetObjectRule> Slave::*m_list = nullptr;
    SharedTexts m_shared;
};

} // namespace

RowAttributes rowAttributes(const QXmlStreamAttributes &attributes)
{
    // A start tag never names an attribute twice: the reader refuses it.
    RowAttributes row;
    for (const QXmlStreamAttribute &a : attributes) {
        const QStringView name = a.qualifiedName();
        const QStringView value = a.value();
        if (name == u"Data_Type")
            row.objectType = value;
        else if (name == u"Eng_Unit")
            row.engineeringUnit = value;
        else if (name == u"ID_PROFIBUS")
            row.id = value;
        else if (name == u"Position")
            row.position = value;
        else if (name == u"Bit")
            row.startBit = value;
        else if (name == u"Length")
            row.length = value;
        else if (name == u"Swap") {
            row.swap = value;
            row.hasSwap = true;
        } else if (name == u"Mnemonic")
            row.mnemonic = value;
    }
    return row;
}

FileResult write(const QString &path, const std::vector<Slave> &devices, const Variant &variant)
{
    return saveXmlAtomically(path, [&](XmlWriter &w) {
        w.startElement(QLatin1StringView("BACnet_to_Modbus"));
        writeSection(w, kSectionNames[0], devices, &Slave::bacnetReadRules);
        writeSection(w, kSectionNames[1], devices, &Slave::bacnetWriteRules);
        w.endElement();
        w.comment(QStringLiteral("SW_VERSION = ") + variant.version());
    });
}

FileResult read(const QString &path, std::vector<Slave> &devices)
{
    if (!QFileInfo::exists(path))
        return {};
    RowReader rows(devices);
    return streamXmlFile(path, [&](const QXmlStreamReader &reader, int depth) { rows.element(reader, depth); });
}

} // namespace gw::bacnet_set_access
