#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "profibus/gsd_file.h"

namespace gw {

// The reading rules of the three small dialogs that serve the slave editor:
// the identifier bytes of a hand-made module and the hand-entered user
// parameter bytes. Cells are the trimmed texts of the byte grids, row by row,
// 16 to a row; every cell is read as hexadecimal.

inline constexpr int kByteGridColumns = 16;
inline constexpr int kAddModuleCells = 2 * kByteGridColumns;

// Outcome of reading the identifier bytes of a hand-made module.
struct ModuleConfigRead {
    int errorText = 0; // 0, or the language text of the failure (365 or 366)
    std::int32_t configLength = 0;
    GsdConfigBytes config; // configLength bytes
    bool ok() const { return errorText == 0; }
};

// `cells` are the 32 cells of the module grid (row 1 then row 2). The walk
// stops at the first empty cell; the bytes read must form exactly one
// PROFIBUS-DP identifier.
ModuleConfigRead readModuleConfig(const QStringList &cells);

// True when the bytes form exactly one identifier (general, or special with
// its length bytes and manufacturer bytes).
bool isSingleIdentifier(const std::uint8_t *bytes, int count);

// The number of user parameter bytes the hand-entry field asks for: a text
// that does not convert is 0, a negative count 0, and more than 237 is 237
// (`clamped` then tells the dialog to rewrite the field).
struct UserPrmCount {
    int count = 0;
    bool clamped = false;
};
UserPrmCount userPrmCount(const QString &field);
// Data rows of the hand-entry grid for `count` bytes, at least one.
int userPrmRows(int count);

// Outcome of reading the hand-entered bytes.
struct UserPrmRead {
    bool ok = false; // false: text 358
    std::int32_t length = 0;
    std::array<std::uint8_t, kGsdManualPrmBytesMax> bytes{};
};
// `cellAt(j)` is the trimmed cell of byte j (row 1 + j div 16, column
// 1 + j mod 16).
template <typename CellAt> UserPrmRead readUserPrm(const QString &countField, CellAt cellAt);
// Byte j of a hex cell, or -1 when the cell is empty or not a byte.
int hexCellByte(const QString &cell);

// Row offset label of a byte grid: (row - 1) * 16 as two upper-case hex digits.
QString byteRowOffset(int row);
QString hexByte(int value);

template <typename CellAt> UserPrmRead readUserPrm(const QString &countField, CellAt cellAt)
{
    UserPrmRead read;
    read.length = userPrmCount(countField).count;
    for (int j = 0; j < read.length; ++j) {
        const int b = hexCellByte(cellAt(j));
        if (b < 0)
            return read;
        read.bytes[static_cast<size_t>(j)] = static_cast<std::uint8_t>(b);
    }
    read.ok = true;
    return read;
}

} // namespace gw
