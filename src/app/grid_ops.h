#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace gw {

class UserPrompt;
class LanguageTable;

// The text cells of an editable map grid. Row 0 holds the headings and
// column 0 the row number; data rows are 1..rowCount()-1, visible data
// columns 1..visibleColumnCount()-1 and hidden columns follow them
// (visibleColumnCount()..visibleColumnCount()+hiddenColumnCount()-1).
// A data cell of a check-box column carries a check box whose state is kept
// beside its text. Grids driven by the plain row operations keep their
// check-box columns as "Y"/"N" texts instead and ignore that state.
// Out-of-range cells read as empty and ignore writes.
class GridTable {
public:
    GridTable(int rowCount, int visibleColumnCount, int hiddenColumnCount = 0);

    int rowCount() const { return m_rows; }
    int visibleColumnCount() const { return m_visible; }
    int hiddenColumnCount() const { return m_hidden; }
    int allColumnCount() const { return m_visible + m_hidden; }

    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    bool hasCheckBox(int row, int column) const;
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool checked);
    // Declares a check-box column: every data cell of it carries a check box.
    void setCheckColumn(int column, bool isCheckColumn = true);
    bool isCheckColumn(int column) const;

    bool isDataRow(int row) const { return row >= 1 && row < m_rows; }
    // Row numbers in column 0, every other data cell empty and unchecked.
    void clearData();

    bool operator==(const GridTable &other) const = default;

private:
    struct Cell {
        QString text;
        bool checked = false;
        bool operator==(const Cell &other) const = default;
    };
    bool contains(int row, int column) const;
    Cell *cell(int row, int column);
    const Cell *cell(int row, int column) const;

    int m_rows;
    int m_visible;
    int m_hidden;
    std::vector<Cell> m_cells;
    std::vector<bool> m_checkColumns;
};

// The rows of a list that count: rows 1, 2, ... up to the first whose
// `keyColumn` cell is blank.
int usedRowCount(const GridTable &grid, int keyColumn);

// A list ends at its first row with an empty key; rows after it whose key
// is filled are not part of the list. Every reader of a list names them in
// the same words, e.g. "SDO_Server_Access.xml: rows 2–3 come after the
// empty row 1 and are not part of the list"; empty when there are none.
// `keyAt` gives the key of rows 1..rowCount; `where` names the list.
QString rowsAfterListEnd(const QString &where, int rowCount, const std::function<QString(int)> &keyAt);
// The same for a grid's rows 1, 2, ...
QString rowsAfterListEnd(const QString &where, const GridTable &grid, int keyColumn);

// "0", "1", ... as the entries of a choice list.
QStringList numberTexts(int count);

// How a "Y"/"N" check-box cell reads: checked when its text, trimmed, is
// "Y" in either case. The grids show the box so; the checks and the
// compiler that skip disabled rows read it the same way.
bool readsAsYes(const QString &text);

// The row clipboard shared by every map dialog for the whole run.
struct RowClipboard {
    QStringList texts;
    QList<bool> checkFlags;
};

// Row operations on data row `row` (1..rowCount()-1; other rows are ignored).
// The plain ones act on the visible data columns and move texts only;
// insertRowAllColumns and the *WithChecks ones act on all data columns, hidden
// ones included, and the *WithChecks ones move check states where a cell
// carries a check box.
// None of them changes the row count or column 0.
void deleteRow(GridTable &grid, int row);
void insertRow(GridTable &grid, int row);
void copyRow(const GridTable &grid, int row, RowClipboard &clipboard);
// Pastes the clipboard into the row. `copied` is the calling dialog's "copied once"
// flag. Refuses (with a message) a paste before a copy or a clipboard of
// another width, and asks before overwriting a used row.
// Returns true when the row was pasted.
bool pasteRow(GridTable &grid, int row, bool copied, const RowClipboard &clipboard, const LanguageTable &texts,
              UserPrompt &prompt);
void insertRowAllColumns(GridTable &grid, int row, bool mark);
// The plain operations over every data column, hidden ones included, for
// grids whose hidden cells belong to the row.
void deleteRowAllColumns(GridTable &grid, int row);
void copyRowAllColumns(const GridTable &grid, int row, RowClipboard &clipboard);
bool pasteRowAllColumns(GridTable &grid, int row, bool copied, const RowClipboard &clipboard,
                        const LanguageTable &texts, UserPrompt &prompt);
void deleteRowWithChecks(GridTable &grid, int row, bool mark);
void insertRowWithChecks(GridTable &grid, int row, bool mark);
void copyRowWithChecks(const GridTable &grid, int row, RowClipboard &clipboard);
bool pasteRowWithChecks(GridTable &grid, int row, bool copied, const RowClipboard &clipboard,
                        const LanguageTable &texts, UserPrompt &prompt);

} // namespace gw
