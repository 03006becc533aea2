/*
 * Holds the cell table behind the grids and the row operations on it: insert, delete, copy and
 * paste. Row 0 is the heading and column 0 the row number, so the operations work on columns from
 * 1 up to an end column, which either stops before the hidden columns or takes them in. The public
 * functions check the row and then call file-local helpers that shift or copy. Rows travel through
 * a RowClipboard, and the caller's copied flag tells paste whether it holds anything. The number
 * of rows stays fixed throughout.
 */
#include "app/grid_ops.h"

#include <algorithm>

#include "app/language_table.h"
#include "app/user_prompt.h"

namespace gw {

// Counts are raised to at least one row and one visible column, so the heading row and the number
// column exist even for zero or negative arguments. The size is multiplied as size_t to keep large
// grids from overflowing int.
GridTable::GridTable(int rowCount, int visibleColumnCount, int hiddenColumnCount)
    : m_rows(std::max(rowCount, 1)),
      m_visible(std::max(visibleColumnCount, 1)),
      m_hidden(std::max(hiddenColumnCount, 0)),
      m_cells(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_visible + m_hidden)),
      m_checkColumns(static_cast<std::size_t>(m_visible + m_hidden), false)
{
    for (int r = 1; r < m_rows; ++r)
        setText(r, 0, QString::number(r));
}

void GridTable::clearData()
{
    // Starts at 1 to keep the headings; which columns are check columns is kept as well.
    for (int r = 1; r < m_rows; ++r) {
        setText(r, 0, QString::number(r));
        for (int c = 1; c < allColumnCount(); ++c) {
            setText(r, c, QString());
            setChecked(r, c, false);
        }
    }
}

// The list ends at the first blank key, even if later rows are filled: keys A, B, blank, D give 2,
// and a blank first key gives 0. rowsAfterListEnd reports rows such as the fourth.
int usedRowCount(const GridTable &grid, int keyColumn)
{
    int r = 1;
    while (grid.isDataRow(r) && !grid.text(r, keyColumn).trimmed().isEmpty())
        ++r;
    return r - 1;
}

QString rowsAfterListEnd(const QString &where, int rowCount, const std::function<QString(int)> &keyAt)
{
    int end = 0; // the first row with an empty key
    // Only the first empty row counts as the end. Keys A, blank, C, blank, E give end 2 and rows 3
    // and 5 here, which the message names by its first and last entry.
    QList<int> after;
    for (int r = 1; r <= rowCount; ++r) {
        const bool empty = keyAt(r).trimmed().isEmpty();
        if (end == 0 && empty)
            end = r;
        else if (end != 0 && !empty)
            after << r;
    }
    if (after.isEmpty())
        return {};
    if (after.size() == 1)
        return QStringLiteral("%1: row %2 comes after the empty row %3 and is not part of the list")
            .arg(where)
            .arg(after.front())
            .arg(end);
    return QStringLiteral("%1: rows %2–%3 come after the empty row %4 and are not part of the list")
        .arg(where)
        .arg(after.front())
        .arg(after.back())
        .arg(end);
}

QString rowsAfterListEnd(const QString &where, const GridTable &grid, int keyColumn)
{
    return rowsAfterListEnd(where, grid.rowCount() - 1, [&](int r) { return grid.text(r, keyColumn); });
}

QStringList numberTexts(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

bool GridTable::contains(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < allColumnCount();
}

GridTable::Cell *GridTable::cell(int row, int column)
{
    // The accessors rely on this null result: outside the grid, reads give an empty text or false
    // and writes do nothing.
    if (!contains(row, column))
        return nullptr;
    // Cells lie row after row, hidden columns included: with 4 columns in all, row 2, column 3 is
    // cell 2 * 4 + 3 = 11.
    return &m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(allColumnCount())
                    + static_cast<std::size_t>(column)];
}

const GridTable::Cell *GridTable::cell(int row, int column) const
{
    // Casting const away changes nothing here, because the other overload only computes an
    // address.
    return const_cast<GridTable *>(this)->cell(row, column);
}

QString GridTable::text(int row, int column) const
{
    const Cell *c = cell(row, column);
    return c ? c->text : QString();
}

void GridTable::setText(int row, int column, const QString &text)
{
    if (Cell *c = cell(row, column))
        c->text = text;
}

bool GridTable::hasCheckBox(int row, int column) const
{
    // Narrower than isCheckColumn: the heading row and the number column carry no box even when
    // their column is marked.
    return isDataRow(row) && column >= 1 && isCheckColumn(column);
}

bool GridTable::isChecked(int row, int column) const
{
    const Cell *c = cell(row, column);
    return c && c->checked;
}

void GridTable::setChecked(int row, int column, bool checked)
{
    if (Cell *c = cell(row, column))
        c->checked = checked;
}

void GridTable::setCheckColumn(int column, bool isCheckColumn)
{
    if (column >= 0 && column < allColumnCount())
        m_checkColumns[static_cast<std::size_t>(column)] = isCheckColumn;
}

bool GridTable::isCheckColumn(int column) const
{
    return column >= 0 && column < allColumnCount() && m_checkColumns[static_cast<std::size_t>(column)];
}

// Only Y or y counts, blanks around it ignored; the 1 and x that grid_block::checkValue accepts
// read as no.
bool readsAsYes(const QString &text) { return text.trimmed().compare(u"Y", Qt::CaseInsensitive) == 0; }

namespace {

// Moves row `from` onto row `to` over data columns 1..endColumn-1: the check
// state where the source cell carries a check box, the text otherwise.
void moveCells(GridTable &grid, int from, int to, int endColumn, bool withCheckBoxes)
{
    for (int c = 1; c < endColumn; ++c) {
        if (withCheckBoxes && grid.hasCheckBox(from, c))
            grid.setChecked(to, c, grid.isChecked(from, c));
        else
            grid.setText(to, c, grid.text(from, c));
    }
}

void clearTexts(GridTable &grid, int row, int endColumn)
{
    for (int c = 1; c < endColumn; ++c)
        grid.setText(row, c, QString());
}

// The state of a row that has been emptied by a check-box delete or insert.
void resetCheckRow(GridTable &grid, int row, bool mark)
{
    // Column 0 is left out so the row keeps its number. The mark takes effect only if column 1 is
    // a check column.
    for (int c = 1; c < grid.allColumnCount(); ++c) {
        if (grid.hasCheckBox(row, c))
            grid.setChecked(row, c, mark && c == 1);
        else
            grid.setText(row, c, QString());
    }
}

void deleteRow(GridTable &grid, int row, int endColumn, bool withCheckBoxes)
{
    // Runs downwards so each row is read before it is overwritten. With 6 grid rows, deleting row
    // 3 moves 4 to 3 and 5 to 4; row 5 keeps its old content until the caller empties it.
    for (int r = row; r <= grid.rowCount() - 2; ++r)
        moveCells(grid, r + 1, r, endColumn, withCheckBoxes);
}

void insertRow(GridTable &grid, int row, int endColumn, bool withCheckBoxes)
{
    // Runs upwards for the same reason; downwards, row `row` would be repeated to the end. The
    // last data row's content drops out, and row `row` still holds its old content until the
    // caller clears it.
    for (int r = grid.rowCount() - 2; r >= row; --r)
        moveCells(grid, r, r + 1, endColumn, withCheckBoxes);
}

void copyRowUpTo(const GridTable &grid, int row, RowClipboard &clipboard, int endColumn)
{
    if (!grid.isDataRow(row))
        return;
    clipboard.texts.clear();
    for (int c = 1; c < endColumn; ++c)
        clipboard.texts.append(grid.text(row, c));
}

// A row counts as used when one of its visible text cells is not blank.
bool pasteRowUpTo(GridTable &grid, int row, bool copied, const RowClipboard &clipboard, const LanguageTable &texts,
                  UserPrompt &prompt, int endColumn)
{
    if (!grid.isDataRow(row))
        return false;
    if (!copied) {
        prompt.error(texts.text(1013));
        return false;
    }
    // The clipboard has no entry for column 0, hence the + 1: an end column of 5 needs 4 texts. A
    // row copied from a grid of another width is refused here, before at(c - 1) could run past the
    // list.
    if (endColumn != clipboard.texts.size() + 1) {
        prompt.error(texts.text(1012));
        return false;
    }
    bool used = false;
    for (int c = 1; c < grid.visibleColumnCount() && !used; ++c)
        used = !grid.isCheckColumn(c) && !grid.text(row, c).trimmed().isEmpty();
    if (used && !prompt.question(texts.text(1011)))
        return false;
    for (int c = 1; c < endColumn; ++c)
        grid.setText(row, c, clipboard.texts.at(c - 1));
    return true;
}

} // namespace

void deleteRow(GridTable &grid, int row)
{
    if (!grid.isDataRow(row))
        return;
    // Passing false moves texts only, so check states stay at their row numbers.
    deleteRow(grid, row, grid.visibleColumnCount(), false);
    clearTexts(grid, grid.rowCount() - 1, grid.visibleColumnCount());
}

void insertRow(GridTable &grid, int row)
{
    if (!grid.isDataRow(row))
        return;
    insertRow(grid, row, grid.visibleColumnCount(), false);
    clearTexts(grid, row, grid.visibleColumnCount());
}

void copyRow(const GridTable &grid, int row, RowClipboard &clipboard)
{
    copyRowUpTo(grid, row, clipboard, grid.visibleColumnCount());
}

bool pasteRow(GridTable &grid, int row, bool copied, const RowClipboard &clipboard, const LanguageTable &texts,
              UserPrompt &prompt)
{
    return pasteRowUpTo(grid, row, copied, clipboard, texts, prompt, grid.visibleColumnCount());
}

void deleteRowAllColumns(GridTable &grid, int row)
{
    if (!grid.isDataRow(row))
        return;
    deleteRow(grid, row, grid.allColumnCount(), false);
    clearTexts(grid, grid.rowCount() - 1, grid.allColumnCount());
}

void copyRowAllColumns(const GridTable &grid, int row, RowClipboard &clipboard)
{
    copyRowUpTo(grid, row, clipboard, grid.allColumnCount());
}

bool pasteRowAllColumns(GridTable &grid, int row, bool copied, const RowClipboard &clipboard,
                        const LanguageTable &texts, UserPrompt &prompt)
{
    return pasteRowUpTo(grid, row, copied, clipboard, texts, prompt, grid.allColumnCount());
}

void insertRowAllColumns(GridTable &grid, int row, bool mark)
{
    if (!grid.isDataRow(row))
        return;
    insertRow(grid, row, grid.allColumnCount(), false);
    clearTexts(grid, row, grid.allColumnCount());
    // Has to follow clearTexts, which would wipe the Y again.
    if (mark)
        grid.setText(row, 1, QStringLiteral("Y"));
}

void deleteRowWithChecks(GridTable &grid, int row, bool mark)
{
    if (!grid.isDataRow(row))
        return;
    deleteRow(grid, row, grid.allColumnCount(), true);
    // After a delete the emptied row is the last one, so the mark lands there and not on `row`.
    resetCheckRow(grid, grid.rowCount() - 1, mark);
}

void insertRowWithChecks(GridTable &grid, int row, bool mark)
{
    if (!grid.isDataRow(row))
        return;
    insertRow(grid, row, grid.allColumnCount(), true);
    resetCheckRow(grid, row, mark);
}

void copyRowWithChecks(const GridTable &grid, int row, RowClipboard &clipboard)
{
    if (!grid.isDataRow(row))
        return;
    const int count = grid.allColumnCount() - 1;
    clipboard.texts.clear();
    // Old flags may survive the resize, but the loop overwrites each one; entry c - 1 belongs to
    // column c in both lists.
    clipboard.checkFlags.resize(count);
    for (int c = 1; c <= count; ++c) {
        const bool box = grid.hasCheckBox(row, c);
        clipboard.checkFlags[c - 1] = box;
        if (box)
            clipboard.texts.append(grid.isChecked(row, c) ? QStringLiteral("Y") : QStringLiteral("N"));
        else
            clipboard.texts.append(grid.text(row, c));
    }
}

bool pasteRowWithChecks(GridTable &grid, int row, bool copied, const RowClipboard &clipboard,
                        const LanguageTable &texts, UserPrompt &prompt)
{
    if (!grid.isDataRow(row))
        return false;
    if (!copied) {
        prompt.error(texts.text(1602));
        return false;
    }
    if (grid.allColumnCount() != clipboard.texts.size() + 1) {
        prompt.error(texts.text(1601));
        return false;
    }
    // Unlike the plain paste, this looks at hidden columns too and does not trim, so a single
    // space already brings up the question.
    bool used = false;
    for (int c = 1; c < grid.allColumnCount() && !used; ++c)
        used = !grid.hasCheckBox(row, c) && !grid.text(row, c).isEmpty();
    if (used && !prompt.question(texts.text(1600)))
        return false;
    // The copied flags, not the target's columns, decide whether an entry becomes a check state or
    // a text.
    for (int c = 1; c < grid.allColumnCount(); ++c) {
        // A plain copy leaves the flags of an earlier check-box copy behind,
        // possibly fewer than the texts; a missing flag means a text cell.
        const bool box = c - 1 < clipboard.checkFlags.size() && clipboard.checkFlags.at(c - 1);
        if (box)
            grid.setChecked(row, c, clipboard.texts.at(c - 1) == QLatin1String("Y"));
        else
            grid.setText(row, c, clipboard.texts.at(c - 1));
    }
    return true;
}

} // namespace gw
