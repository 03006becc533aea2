#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "app/grid_ops.h"
#include "app/xml_file.h"

namespace gw {

class LanguageTable;
struct ProjectFiles;
struct Slave;

// The CANopen maps of the CANopen gateways: which bytes of which PROFIBUS
// slave travel in each PDO, in each SDO the gateway reads or writes as a
// client, and in each entry of its own object dictionary that other nodes
// read or write. Each map has two lists, kept as the texts typed into the
// dialog's grids, and its own project file.
namespace canopen {

enum class MapKind { Pdo, SdoClient, SdoServer };

// Columns of the two PDO lists; Transmit PDO has Send Time and On Change
// where Receive PDO has TimeOut.
enum PdoColumn {
    PdoCobIdColumn = 1,
    PdoDimensionColumn,
    PdoSlaveColumn,
    PdoFirstAddressColumn, // Add B1 .. Add B8
    PdoTimeColumn = PdoFirstAddressColumn + 8,
    PdoOnChangeColumn, // Transmit PDO only
};
enum SdoClientColumn {
    ClientDeviceColumn = 1,
    ClientIndexColumn,
    ClientSubIndexColumn,
    ClientByteCountColumn,
    ClientPollTimeColumn,
    ClientOnChangeColumn, // SDO Write only; the columns after it move one on there
};
enum SdoServerColumn {
    ServerIndexColumn = 1,
    ServerSubIndexColumn,
    ServerByteCountColumn,
    ServerSlaveColumn,
    ServerFirstAddressColumn, // Add Byte1 .. Add Byte4
};

// One list of a map: its element in the file, its rows, the file attribute
// of each grid column from column 1, the column whose text makes a row
// used, and its "On Change" check box (0 for none).
struct ListLayout {
    QString element;
    int rows;
    QStringList attributes;
    int keyColumn;
    int onChangeColumn;
    int pageText;
    int firstHeadingText;
};

struct MapLayout {
    QString fileName;
    QString root;
    std::array<ListLayout, 2> lists;
    int titleText;
    int subtitleText;
    int okText;
    int cancelText;
    int deleteRowText;
    int deleteQuestionText;
    int rowErrorText;
};

const MapLayout &layout(MapKind kind);
// The grid column of list `list` that names a PROFIBUS slave by its address.
int slaveColumn(MapKind kind, int list);
// The map's file in the project (variants 8 and 13).
QString filePath(MapKind kind, const ProjectFiles &files);

using MapGrids = std::array<GridTable, 2>;

// Heading row, row numbers in column 0, every other cell empty.
MapGrids makeGrids(MapKind kind);
void clearGrids(MapGrids &grids);

// Number cells are read with decimalOrHexNumber (app/value_text.h) and
// On Change cells with readsAsYes (app/grid_ops.h), by the checks and the
// compiler alike.

// Fills the grids from the file; a missing file leaves them empty. A file
// that is not well-formed or holds more rows than a list has is a failure
// naming the file.
FileResult read(MapKind kind, const QString &path, MapGrids &grids);
QByteArray serialize(MapKind kind, const MapGrids &grids);
FileResult write(MapKind kind, const QString &path, const MapGrids &grids);

// A PROFIBUS slave as the maps see it: its address and data sizes.
struct SlaveSizes {
    int address = 0;
    int inputs = 0;
    int outputs = 0;
};
QList<SlaveSizes> slaveSizes(const std::vector<Slave> &slaves);
// The slave with that address; when several have it, the last one.
const SlaveSizes *findSlave(const QList<SlaveSizes> &slaves, qint64 address);

// The objects the SDO server rows of both lists make in the gateway's object
// dictionary, as its EDS file describes them: an object used with sub-index
// 0 alone is a plain variable, one used with sub-indices from 1 a record, and
// no object can be both; no two rows may name one sub-index of one object.
// The first conflict, naming its rows, or an empty text. Rows whose index or
// sub-index is not a number of its range are left to the row checks.
QString serverObjectFailure(const MapGrids &grids);

// The check of OK over both lists, first list first: the first failure as
// the dialog shows it ("Error row " + row + the failure), then for the SDO
// server map the conflict of serverObjectFailure; or an empty text.
QString checkFailure(MapKind kind, const MapGrids &grids, const QList<SlaveSizes> &slaves, const LanguageTable &texts);

// Every failing row of both lists, each as the dialog shows it, then the
// conflict of serverObjectFailure for the SDO server map.
QStringList rowFailures(MapKind kind, const MapGrids &grids, const QList<SlaveSizes> &slaves, const LanguageTable &texts);

// `gwconfig check`: the three maps of the project against its saved network.
QStringList checkFailures(const ProjectFiles &files, const QList<SlaveSizes> &slaves, const LanguageTable &texts);

} // namespace canopen

} // namespace gw
