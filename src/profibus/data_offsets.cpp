/*
 * Maps each slave's input and output bytes to array positions, and reads, writes and checks that
 * mapping. load builds one unmapped entry per slave from the network file, then applyFile lays the
 * stored offsets over those entries; the order matters, since rows are matched against byte lists
 * that the network file has sized. serialize writes the entries so that applyFile can find them
 * again by address. check runs load and then the duplicate, range and array-size tests, sorting
 * their lines into failures and warnings. Offsets are kept as text, and the checks turn them into
 * numbers through positionOf.
 */
#include "profibus/data_offsets.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <limits>
#include <optional>
#include <vector>

#include "app/app_context.h"
#include "app/language_table.h"
#include "app/value_text.h"
#include "app/variant.h"
#include "app/xml_tree.h"
#include "comm/comm_parameters.h"

namespace gw::data_offsets {

namespace {

// These three names are used for writing only: reading takes the root's children and the rows by
// order, whatever they are called. The ByteIN and ByteOUT elements, by contrast, are looked up by
// name.
const QString kRoot = QStringLiteral("Define_Offset");
const QString kSlaveNode = QStringLiteral("Nodo_DNET");
const QString kRow = QStringLiteral("row");

QString sideElement(Side side) { return side == Side::Input ? QStringLiteral("ByteIN") : QStringLiteral("ByteOUT"); }

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

QString sideName(Side side) { return side == Side::Input ? QStringLiteral("input") : QStringLiteral("output"); }

// "Net_Profi.xml, slave 2 (address 3): <problem>"
FileResult slaveFailure(const QString &path, int position, const XmlElement &slave, const QString &problem)
{
    // position counts from 0 and is shown from 1. The address is added only when the ID is a
    // number, since this message also serves slaves whose ID is the problem.
    QString who = QStringLiteral("slave %1").arg(position + 1);
    if (const std::optional<int> id = decimalInt(slave.firstChildElement(u"ID").text()))
        who += QStringLiteral(" (address %1)").arg(*id);
    return FileResult::failure(QStringLiteral("%1, %2: %3").arg(fileName(path), who, problem));
}

// One <Device> of Net_Profi.xml as the offsets need it.
FileResult readSlave(const QString &path, int position, const XmlElement &slave, SlaveOffsets &out)
{
    int numbers[3] = {};
    const QString names[3] = {QStringLiteral("ID"), QStringLiteral("Num_Inp"), QStringLiteral("Num_Out")};
    for (int i = 0; i < 3; ++i) {
        const XmlElement e = slave.firstChildElement(names[i]);
        if (e.isNull())
            return slaveFailure(path, position, slave, QStringLiteral("the element %1 is missing").arg(names[i]));
        const std::optional<int> n = decimalInt(e.text());
        if (!n)
            return slaveFailure(
                path, position, slave,
                QStringLiteral("the element %1 holds %2, which is not a number").arg(names[i], quotedValue(e.text())));
        numbers[i] = *n;
    }
    // Starts at 1 because index 0 is the address, not a count. The counts must be in range before
    // unmapped uses them as list sizes.
    for (int i = 1; i < 3; ++i)
        if (numbers[i] < 0 || numbers[i] > kSlaveBytesMax)
            return slaveFailure(
                path, position, slave,
                QStringLiteral("%1 is %2, outside 0..%3").arg(names[i]).arg(numbers[i]).arg(kSlaveBytesMax));
    const XmlElement model = slave.firstChildElement(u"Model_N");
    if (model.isNull())
        return slaveFailure(path, position, slave, QStringLiteral("the element Model_N is missing"));
    out = SlaveOffsets::unmapped(numbers[0], numbers[1], numbers[2], model.text());
    return {};
}

// The slave a <Nodo_DNET> belongs to, or nullptr when it belongs to none.
SlaveOffsets *ownerOf(const XmlElement &node, int position, QList<SlaveOffsets> &slaves, const QString &path,
                      FileResult &failure)
{
    const QStringView id = node.attribute(u"ID");
    // An entry without an ID goes by its place: the third entry belongs to the third slave.
    if (id.isEmpty())
        return position < slaves.size() ? &slaves[position] : nullptr;
    const std::optional<int> address = decimalInt(id);
    if (!address) {
        failure = FileResult::failure(QStringLiteral("%1, entry %2: the ID %3 is not a slave address")
                                          .arg(fileName(path))
                                          .arg(position + 1)
                                          .arg(quotedValue(id)));
        return nullptr;
    }
    for (SlaveOffsets &slave : slaves)
        if (slave.address == *address)
            return &slave;
    // An address that no slave has is not an error: failure stays unset and the caller skips the
    // entry.
    return nullptr;
}

void applyRows(const XmlElement &list, QList<ByteOffset> &bytes)
{
    // Row i belongs to byte i. With 3 rows for 2 bytes the third row is ignored; with 1 row the
    // second byte keeps the values it had.
    qsizetype i = 0;
    for (XmlElement row = list.firstChildElement(); !row.isNull() && i < bytes.size();
         row = row.nextSiblingElement(), ++i) {
        const QStringView offset = row.attribute(u"Offset");
        // A missing or empty Offset becomes noPosition, the form that unusableOffsets accepts as
        // unmapped.
        bytes[i].offset = offset.isEmpty() ? noPosition() : offset.toString();
        bytes[i].mnemonic = row.attribute(u"Mnemonic").toString();
    }
}

void writeSide(QXmlStreamWriter &w, Side side, const QList<ByteOffset> &bytes)
{
    w.writeStartElement(sideElement(side));
    // Each byte gets a row, mapped or not, because applyRows finds a byte by its row's place.
    for (const ByteOffset &b : bytes) {
        // QXmlStreamWriter keeps the attributes in the order written.
        w.writeEmptyElement(kRow);
        w.writeAttribute(QStringLiteral("Offset"), b.offset);
        w.writeAttribute(QStringLiteral("Mnemonic"), b.mnemonic);
    }
    w.writeEndElement();
}

// The slave address and byte index that first took a position; both stay -1 until then.
struct Holder {
    int address = -1;
    int byte = -1;
};

// Finds the first clash within one side. An input and an output may share a position, since each
// call has its own table. If slave 3 has byte 0 at position 10 and slave 5 then has byte 2 there,
// the message names slave 3, byte 0, slave 5, byte 2 and position 10.
QString duplicateOnSide(const QList<SlaveOffsets> &slaves, Side side, const QString &error, const LanguageTable &texts)
{
    std::vector<Holder> taken(kPositionCount);
    for (const SlaveOffsets &slave : slaves) {
        const QList<ByteOffset> &bytes = slave.bytes(side);
        for (int i = 0; i < bytes.size(); ++i) {
            const int p = positionOf(bytes[i].offset);
            // Positions past the table cannot be compiled; the file check reports them.
            if (p < 0 || p >= kPositionCount)
                continue;
            Holder &holder = taken[static_cast<size_t>(p)];
            if (holder.address >= 0)
                return error + QStringLiteral("\n\r(") + texts.text(143) + QString::number(holder.address)
                       + texts.text(144) + QString::number(holder.byte) + texts.text(145) + QString::number(slave.address)
                       + texts.text(146) + QString::number(i) + QStringLiteral(", position %1)").arg(p);
            holder = {slave.address, i};
        }
    }
    return {};
}

int storedSize(const QDomDocument &doc, const QString &name, int fallback)
{
    return decimalNumber(rootChildText(doc, name).value_or(QString())).value_or(fallback);
}

} // namespace

SlaveOffsets SlaveOffsets::unmapped(std::int32_t address, int inputCount, int outputCount, const QString &modelName)
{
    SlaveOffsets s;
    s.address = address;
    s.modelName = modelName;
    s.inputs.resize(inputCount);
    s.outputs.resize(outputCount);
    return s;
}

int positionCount(const Variant &variant) { return variant.usesDeviceNet() ? kDeviceNetPositionCount : kPositionCount; }

// Text that is no decimal number gives -1, which the checks tell from a real position by its sign.
int positionOf(QStringView offset) { return decimalNumber(offset).value_or(-1); }

ArraySizes readArraySizes(const QString &commParametersPath, const Variant &variant)
{
    const int range = positionCount(variant);
    // All four sizes start at the full range, which stands when no parameter document can be had.
    ArraySizes sizes{range, range, range, range};
    if (const std::optional<QDomDocument> doc = readCommParametersDocument(commParametersPath)) {
        const bool deviceNet = variant.usesDeviceNet();
        sizes.storedInputs = storedSize(
            *doc, deviceNet ? QStringLiteral("DN_Num_Byte_IN") : QStringLiteral("Num_Byte_IN"), range);
        sizes.storedOutputs = storedSize(
            *doc, deviceNet ? QStringLiteral("DN_Num_Byte_OUT") : QStringLiteral("Num_Byte_OUT"), range);
    }
    // The stored values are kept as read, while these two are held to 0..range: with a range of
    // 100, a stored 250 gives 100 and a stored -5 gives 0.
    sizes.inputs = std::clamp(sizes.storedInputs, 0, range);
    sizes.outputs = std::clamp(sizes.storedOutputs, 0, range);
    return sizes;
}

OffsetsLoad load(const ProjectFiles &files)
{
    OffsetsLoad loaded;
    // Without a network file there are no slaves, but the offsets file is still read, so a fault
    // in it is reported all the same.
    if (QFileInfo::exists(files.network)) {
        XmlTree network;
        if (loaded.result = network.load(files.network); !loaded.result)
            return loaded;
        int position = 0;
        for (XmlElement slave = network.documentElement().firstChildElement(); !slave.isNull();
             slave = slave.nextSiblingElement(), ++position) {
            SlaveOffsets offsets;
            // One bad slave ends the load. The slaves before it stay in the list, so callers must
            // look at result first.
            if (loaded.result = readSlave(files.network, position, slave, offsets); !loaded.result)
                return loaded;
            loaded.slaves << offsets;
        }
    }
    loaded.result = applyFile(files.dataOffsets, loaded.slaves);
    return loaded;
}

// Changes slaves in place: when a later entry fails, the earlier ones are already applied.
FileResult applyFile(const QString &path, QList<SlaveOffsets> &slaves)
{
    if (!QFileInfo::exists(path))
        return {};
    XmlTree tree;
    if (FileResult read = tree.load(path); !read)
        return read;
    int position = 0;
    for (XmlElement node = tree.documentElement().firstChildElement(); !node.isNull();
         node = node.nextSiblingElement(), ++position) {
        // Both sides are required even in an entry that belongs to no slave.
        for (Side side : {Side::Input, Side::Output})
            if (node.firstChildElement(sideElement(side)).isNull())
                return FileResult::failure(QStringLiteral("%1, entry %2: the element %3 is missing")
                                               .arg(fileName(path))
                                               .arg(position + 1)
                                               .arg(sideElement(side)));
        FileResult failure;
        SlaveOffsets *slave = ownerOf(node, position, slaves, path, failure);
        // A null slave can mean a bad ID or simply no owner, so failure is tested first. A default
        // FileResult counts as success, hence the test is true only when ownerOf has set an error.
        if (!failure)
            return failure;
        if (!slave)
            continue;
        for (Side side : {Side::Input, Side::Output})
            applyRows(node.firstChildElement(sideElement(side)), slave->bytes(side));
    }
    return {};
}

QByteArray serialize(const QList<SlaveOffsets> &slaves)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(kRoot);
    for (const SlaveOffsets &slave : slaves) {
        // Slaves without any bytes are written too, with both side elements empty, because
        // applyFile requires the two elements in each entry.
        w.writeStartElement(kSlaveNode);
        // The address keeps each entry with its slave when slaves are added
        // or removed in the middle of the network.
        w.writeAttribute(QStringLiteral("ID"), QString::number(slave.address));
        writeSide(w, Side::Input, slave.inputs);
        writeSide(w, Side::Output, slave.outputs);
        w.writeEndElement();
    }
    w.writeEndElement();
    return bytes;
}

FileResult write(const QString &path, const QList<SlaveOffsets> &slaves)
{
    return saveFileAtomically(path, serialize(slaves));
}

QString duplicateMessage(const QList<SlaveOffsets> &slaves, const Variant &variant, const LanguageTable &texts)
{
    const bool deviceNet = variant.usesDeviceNet();
    // Outputs are looked at only when the inputs have no clash, so one call reports one clash at
    // most.
    if (QString clash = duplicateOnSide(slaves, Side::Input, texts.text(deviceNet ? 139 : 140), texts); !clash.isEmpty())
        return clash;
    return duplicateOnSide(slaves, Side::Output, texts.text(deviceNet ? 141 : 142), texts);
}

QStringList unusableOffsets(const QList<SlaveOffsets> &slaves, const Variant &variant)
{
    QStringList lines;
    const int range = positionCount(variant);
    for (const SlaveOffsets &slave : slaves)
        for (Side side : {Side::Input, Side::Output}) {
            const QList<ByteOffset> &bytes = slave.bytes(side);
            for (int i = 0; i < bytes.size(); ++i) {
                const int p = positionOf(bytes[i].offset);
                // A byte set to noPosition is simply unmapped and gives no line. With a range of
                // 100, position 99 passes and 100 is reported.
                if (bytes[i].offset == noPosition() || (p >= 0 && p < range))
                    continue;
                lines << QStringLiteral(
                             "slave %1, %2 byte %3: the offset \"%4\" is not a position 0..%5; the byte is not passed on")
                             .arg(slave.address)
                             .arg(sideName(side))
                             .arg(i)
                             .arg(bytes[i].offset)
                             .arg(range - 1);
            }
        }
    return lines;
}

QStringList offsetsPastArrays(const QList<SlaveOffsets> &slaves, const ArraySizes &sizes, const Variant &variant)
{
    QStringList lines;
    const int range = positionCount(variant);
    for (const SlaveOffsets &slave : slaves)
        for (Side side : {Side::Input, Side::Output}) {
            const int size = side == Side::Input ? sizes.inputs : sizes.outputs;
            const QList<ByteOffset> &bytes = slave.bytes(side);
            for (int i = 0; i < bytes.size(); ++i) {
                const int p = positionOf(bytes[i].offset);
                // Negative results fall below size and are skipped, and positions from range on
                // are left to unusableOffsets. With size 50 and range 100, 49 passes and 50 to 99
                // are reported here.
                if (p < size || p >= range)
                    continue;
                lines << QStringLiteral("slave %1, %2 byte %3: the offset %4 is past the %2 array of %5 bytes set in "
                                        "Set Communication")
                             .arg(slave.address)
                             .arg(sideName(side))
                             .arg(i)
                             .arg(p)
                             .arg(size);
            }
        }
    return lines;
}

std::optional<QString> assignConsecutively(QList<ByteOffset> &bytes, int start, int arraySize)
{
    // 4 bytes from position 10 end at 10 + 4 - 1 = 13, which needs an array of at least 14. An
    // empty list at position 0 gives -1 and passes, with nothing to assign.
    const qsizetype last = start + bytes.size() - 1;
    if (start < 0 || last >= arraySize)
        return QStringLiteral("%1 bytes from position %2 would end at position %3; the array has positions 0 to %4")
            .arg(bytes.size())
            .arg(start)
            .arg(last)
            .arg(arraySize - 1);
    // Reached only when the whole run fits, so a refusal leaves every offset as it was. The
    // mnemonics keep their bytes either way.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i].offset = QString::number(start + i);
    return std::nullopt;
}

OffsetsCheck check(const ProjectFiles &files, const Variant &variant, const LanguageTable &texts)
{
    OffsetsCheck result;
    const OffsetsLoad loaded = load(files);
    // The later tests need the complete slave list, so the load message is then the only result.
    if (!loaded.result) {
        result.failures << loaded.result.message;
        return result;
    }
    if (const QString clash = duplicateMessage(loaded.slaves, variant, texts); !clash.isEmpty())
        result.failures << clash;
    for (const QString &line : unusableOffsets(loaded.slaves, variant))
        result.failures << fileName(files.dataOffsets) + QStringLiteral(", ") + line;
    // An offset past the configured array is only a warning: it goes to notes and does not add to
    // failures.
    for (const QString &line : offsetsPastArrays(loaded.slaves, readArraySizes(files.commParameters, variant), variant))
        result.notes << QStringLiteral("warning: ") + line;
    return result;
}

QStringList checkFailures(const ProjectFiles &files, const Variant &variant, const LanguageTable &texts)
{
    return check(files, variant, texts).failures;
}

} // namespace gw::data_offsets
