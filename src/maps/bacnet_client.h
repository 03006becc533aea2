#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/grid_ops.h"
#include "app/xml_file.h"

namespace gw {

class LanguageTable;
class Variant;
struct ProjectFiles;

// The accesses of the BACnet client gateway: properties it reads from other
// BACnet devices and present values it writes into them, kept in the
// project's BACnet_Master_Access.xml. Every cell is kept as typed.
namespace bacnet_client {

inline constexpr int kRows = 512;
inline constexpr int kPositions = 6000;

enum ReadColumn {
    ReadAddressColumn = 1,
    ReadObjectTypeColumn,
    ReadInstanceColumn,
    ReadPropertyColumn,
    ReadByteCountColumn,
    ReadPollTimeColumn,
    ReadMaxErrorColumn,
    ReadPositionColumn,
    ReadStartBitColumn,
    ReadMnemonicColumn,
    ReadColumnCount
};

enum WriteColumn {
    WriteAddressColumn = 1,
    WriteObjectTypeColumn,
    WriteDataTypeColumn,
    WriteInstanceColumn,
    WritePropertyColumn,
    WritePriorityColumn,
    WriteByteCountColumn,
    WriteOnChangeColumn,
    WriteOnTimerColumn,
    WritePollTimeColumn,
    WriteMaxErrorColumn,
    WritePositionColumn,
    WriteStartBitColumn,
    WriteMnemonicColumn,
    WriteColumnCount
};

// How the remote device is named, by the project's BACnet type.
enum class AddressKind { IpAddress, StationNumber, None };
AddressKind addressKind(int bacnetType);
// The column whose text makes a row used: the address, or the Object Type
// when there is no address column.
int readKeyColumn(int bacnetType);
int writeKeyColumn(int bacnetType);

// BACnet_Master_Type of pargen.xml; nothing when the file or the element is
// missing. A text that is not a number reads 0.
std::optional<int> readBacnetType(const QString &commParametersPath);

// The choice lists.
QStringList readObjectTypes();
QStringList writeObjectTypes();
QStringList readProperties();
QString presentValue(); // the one property of the write list
QStringList dataTypes();

// The byte count the gateway expects for a property of an object type;
// nothing when there is none (proprietary types or properties, or a
// property the type does not have).
std::optional<int> expectedByteCount(const QString &objectType, const QString &property);

// The language text of a column's heading in the read or the write list
// (the address column's by the BACnet type), and the attribute the column
// keeps in the file.
int headingText(bool writeList, int column, int bacnetType);
QString attributeOf(bool writeList, int column);

// Heading row, row numbers in column 0, every other cell empty; Change and
// Timer are "Y"/"N" check-box columns.
GridTable makeReadGrid();
GridTable makeWriteGrid();

// Fills the grids from the file; a missing file leaves them empty. A file
// that is not well-formed or holds more rows than a grid is a failure
// naming the file.
FileResult read(const QString &path, GridTable &readGrid, GridTable &writeGrid);
// The used rows of both grids, attributes in the file's order, the address
// attribute always; the "SW_VERSION" comment after the root.
QByteArray serialize(const GridTable &readGrid, const GridTable &writeGrid, int bacnetType, const Variant &variant);
FileResult write(const QString &path, const GridTable &readGrid, const GridTable &writeGrid, int bacnetType,
                 const Variant &variant);

// The check of OK: the first failing cell as its message, read list first;
// an empty text when everything passes.
QString checkFailure(const GridTable &readGrid, const GridTable &writeGrid, int bacnetType, const LanguageTable &texts);

// What `gwconfig check` reports for the saved map of a variant-9 project.
QStringList checkFailures(const ProjectFiles &files, const LanguageTable &texts);

} // namespace bacnet_client

} // namespace gw
