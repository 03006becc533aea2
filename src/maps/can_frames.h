#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "app/grid_ops.h"
#include "profibus/network.h"

namespace gw {

class LanguageTable;

// The CAN frames of a slave in the CAN gateways: the frames the gateway
// receives (their bytes go to the slave's output data) and sends (their
// bytes come from its input data), and which PROFIBUS byte each frame byte
// is. Kept in the slave's record of Net_Profi.xml.
namespace can_frames {

enum class Direction { Receive, Send };

// Grid columns: the frame's texts, then its eight byte mappings in hidden
// columns, so that a mapping moves with its frame when rows are deleted,
// inserted or pasted.
enum ReceiveColumn {
    ReceiveCobIdColumn = 1,
    ReceiveTypeColumn,
    ReceiveDimensionColumn,
    ReceiveTimeOutColumn,
    ReceiveMnemonicColumn,
    ReceiveColumnCount
};
enum SendColumn {
    SendCobIdColumn = 1,
    SendTypeColumn,
    SendDimensionColumn,
    SendFrameTypeColumn,
    SendTimerColumn,
    SendMnemonicColumn,
    SendColumnCount
};
int firstMappingColumn(Direction direction);

inline QString standardType() { return QStringLiteral("2.0A (11 bits)"); }
inline QString extendedType() { return QStringLiteral("2.0B (29 bits)"); }
inline QString onDataChange() { return QStringLiteral("On Data Change"); }
inline QString onTimer() { return QStringLiteral("On Timer"); }
bool isExtended(const QString &type); // "2.0B (29 bits)", blanks around allowed

// The language text of a shown column's heading (column 0 the row number;
// 0 for the byte mappings, which no heading shows), and the element a
// column keeps in the slave's record of Net_Profi.xml.
int headingText(Direction direction, int column);
QString elementOf(Direction direction, int column);

// 50 rows; row i shows frame i of the slave.
GridTable makeGrid(Direction direction);
void fillGrid(GridTable &grid, const Slave &slave, Direction direction);
// What OK keeps: rows 1, 2, ... up to the first whose CobID is empty or not
// above 0 become the slave's frames, mappings included; the count follows.
void storeGrid(const GridTable &grid, Slave &slave, Direction direction);

// The check of OK, rows while the CobID is not empty: the first failure as
// the dialog shows it, or an empty text.
QString checkFailure(const GridTable &grid, Direction direction, const LanguageTable &texts);

// The PROFIBUS byte numbers the mappings offer: 1..Num_Out for received
// frames, 1..Num_Inp for sent ones, 1..244 when the configuration is read
// from the device.
int offeredByteCount(const Slave &slave, Direction direction);

// A frame as the info dialogs edit it: its CobID, its Dimension and eight
// byte numbers (0 for none).
struct FrameMapping {
    QString cobId;
    int dimension = 0;
    std::array<int, 8> bytes{};
    // Byte k (from 0) is in use when it is below the Dimension.
    bool inUse(int k) const { return k < dimension; }
};
QList<FrameMapping> mappings(const Slave &slave, Direction direction);
// Stores the byte numbers as decimal texts; bytes beyond the Dimension
// become 0.
void storeMappings(const QList<FrameMapping> &mappings, Slave &slave, Direction direction);

// `gwconfig check`: the frame checks of every slave, each failure after the
// dialog's title ("Receive Frames - PROFIBUS ID = 3: ...").
QStringList checkFailures(const std::vector<Slave> &slaves, const LanguageTable &texts);

} // namespace can_frames

} // namespace gw
