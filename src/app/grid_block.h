#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/grid_ops.h"

namespace gw::grid_block {

// A block of grid cells as spreadsheets put it on the clipboard: one line
// per row, cells separated by tabs; a cell that holds a tab, a line end or a
// quote is written in quotes with its quotes doubled.

// How a check-box cell reads a typed or pasted text: "Y", "1" and "x" check
// it, "N", "0" and a blank clear it (without regard to case); anything else
// is no check-box value.
std::optional<bool> checkValue(const QString &text);

// What a column takes: a check box, a choice among `choices` (matched
// without regard to case and stored as the list spells it; a blank is always
// taken), or any text.
struct ColumnRule {
    bool checkBox = false;
    std::optional<QStringList> choices;
};
using ColumnRules = std::function<ColumnRule(int gridColumn)>;

// The texts of rows `top`..`bottom` in `columns`; check-box cells as "Y" or
// "N" (from their state when `checkStates`, else from their text).
QString toText(const GridTable &grid, int top, int bottom, const QList<int> &columns, bool checkStates);
// The cells of a clipboard text; a last line end ends the last row.
QList<QStringList> fromText(const QString &text);

// The number of columns of a block: those of its widest row.
qsizetype width(const QList<QStringList> &block);

// Writes `block` from data row `row` into `columns` (the grid columns from
// the current one, in the order shown), either whole or not at all. On a
// refusal the grid is unchanged and the text says which cell and why.
QString paste(GridTable &grid, int row, const QList<int> &columns, const QList<QStringList> &block, bool checkStates,
              const ColumnRules &rules);

// Empties the cells (and clears their check boxes).
void clear(GridTable &grid, int top, int bottom, const QList<int> &columns);

} // namespace gw::grid_block
