#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/xml_file.h"

namespace gw {

class LanguageTable;
class Variant;
struct ProjectFiles;

// The data offsets of the EtherNet/IP and DeviceNet gateways: for every
// input and output byte of every PROFIBUS slave, the position in the flat
// array of the other side that the gateway copies it to or from, or "None".
// Kept in DefOffset.xml; compiled into the offset block of bank2.bin.
namespace data_offsets {

// The offset block has 500 positions per side; the DeviceNet gateways use
// the first 455 of them.
inline constexpr int kPositionCount = 500;
inline constexpr int kDeviceNetPositionCount = 455;
// A slave's process data per side, as PROFIBUS allows it.
inline constexpr int kSlaveBytesMax = 244;

inline QString noPosition() { return QStringLiteral("None"); }

struct ByteOffset {
    QString offset = noPosition(); // "None" or a decimal position, as chosen
    QString mnemonic;
    bool operator==(const ByteOffset &) const = default;
};

enum class Side { Input, Output };

struct SlaveOffsets {
    std::int32_t address = 0;
    QString modelName; // Model_N of Net_Profi.xml, as stored
    QList<ByteOffset> inputs;
    QList<ByteOffset> outputs;

    // A slave whose bytes are all "None" with empty mnemonics.
    static SlaveOffsets unmapped(std::int32_t address, int inputCount, int outputCount, const QString &modelName = {});
    QList<ByteOffset> &bytes(Side side) { return side == Side::Input ? inputs : outputs; }
    const QList<ByteOffset> &bytes(Side side) const { return side == Side::Input ? inputs : outputs; }
    bool operator==(const SlaveOffsets &) const = default;
};

// The positions of the variant's offset block: 0..499 for EtherNet/IP,
// 0..454 for DeviceNet.
int positionCount(const Variant &variant);

// The position an Offset text names: a decimal number, or -1 for "None",
// an empty text or anything that is not a number.
int positionOf(QStringView offset);

// The sizes of the other side's input and output arrays that the dialog
// offers positions for: 455 (DeviceNet) or 500 (EtherNet/IP), or the sizes
// stored in pargen.xml, bounded to the variant's positions.
struct ArraySizes {
    int inputs = 0;
    int outputs = 0;
    int storedInputs = 0; // as stored, before the bound
    int storedOutputs = 0;
    bool bounded() const { return storedInputs > inputs || storedOutputs > outputs; }
};
ArraySizes readArraySizes(const QString &commParametersPath, const Variant &variant);

struct OffsetsLoad {
    FileResult result;
    QList<SlaveOffsets> slaves; // in the order of Net_Profi.xml
};

// The slaves of Net_Profi.xml (every child of its root; ID, Num_Inp,
// Num_Out and Model_N required) with all bytes unmapped, then DefOffset.xml
// applied. A missing Net_Profi.xml gives no slaves; a file that cannot be
// read, or lacks an element the offsets need, is a failure naming the file
// and the slave.
OffsetsLoad load(const ProjectFiles &files);

// Applies DefOffset.xml to `slaves`. An entry with an ID belongs to the slave
// with that address (an address no longer in the network is dropped); an
// entry without one (files of earlier versions) to the slave at its
// position. Rows beyond a slave's byte count are ignored. A missing file
// changes nothing.
FileResult applyFile(const QString &path, QList<SlaveOffsets> &slaves);

// DefOffset.xml for `slaves`: no declaration, no indentation.
QByteArray serialize(const QList<SlaveOffsets> &slaves);
FileResult write(const QString &path, const QList<SlaveOffsets> &slaves);

// The check of OK: no position used twice among the input bytes, nor among
// the output bytes. The first clash as the dialog shows it, or an empty
// text when the check passes.
QString duplicateMessage(const QList<SlaveOffsets> &slaves, const Variant &variant, const LanguageTable &texts);

// Offsets that the gateway will not receive: texts that are neither "None"
// nor a position of the variant's offset block. One line per byte.
QStringList unusableOffsets(const QList<SlaveOffsets> &slaves, const Variant &variant);

// Offsets the gateway maps but that lie past the array size stored in Set
// Communication (an input array of 10 bytes and an offset of 12): compiled,
// but never seen by the other side. One line per byte.
QStringList offsetsPastArrays(const QList<SlaveOffsets> &slaves, const ArraySizes &sizes, const Variant &variant);

// Gives the bytes the positions start, start + 1, ...; refused (and nothing
// changed) when the last would lie past the array's `arraySize` positions.
std::optional<QString> assignConsecutively(QList<ByteOffset> &bytes, int start, int arraySize);

// Everything the saved files would fail in the dialog or lose in the
// compiler, as `gwconfig check` prints it; offsets past the stored array
// sizes are noted.
struct OffsetsCheck {
    QStringList failures;
    QStringList notes;
};
OffsetsCheck check(const ProjectFiles &files, const Variant &variant, const LanguageTable &texts);
QStringList checkFailures(const ProjectFiles &files, const Variant &variant, const LanguageTable &texts);

} // namespace data_offsets

} // namespace gw
