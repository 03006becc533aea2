#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>

#include "app/grid_block.h"
#include "app/grid_ops.h"

class QAction;
class QUndoStack;

namespace gw {

class LanguageTable;
class UserPrompt;

// Shows a GridTable: its row 0 as the column headings, column 0 as the row
// headings, data row r as view row r-1 and data column c as view column c-1.
// Check-box columns show a check box: from the cells' check states when
// `checkStates` is on, else from their "Y"/"N" texts (a toggle writes "Y"
// or "N"), which is how the grids of the plain row operations keep them.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(GridTable &grid, QObject *parent = nullptr);

    GridTable &grid() const { return m_grid; }
    void setCheckStates(bool checkStates);
    bool checkStates() const { return m_checkStates; }
    // Tool tips of the column headings, one per data column from column 1.
    void setHeadingHints(const QStringList &hints);
    // The tool tip of a data cell (grid row and column); no hint when empty.
    void setCellHint(std::function<QString(int row, int column)> hint) { m_cellHint = std::move(hint); }
    // What a cell of `column` shows in place of its whole text (one line of
    // a certificate); editing still sees the whole text.
    void setShownText(int column, std::function<QString(const QString &text)> shown);
    // Tells the views that the grid changed behind the model's back.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The user changed a cell through a view.
    void cellEdited();

private:
    bool isCheckCell(const QModelIndex &index) const;

    GridTable &m_grid;
    bool m_checkStates = false;
    QStringList m_hints;
    std::function<QString(int, int)> m_cellHint;
    QMap<int, std::function<QString(const QString &)>> m_shownText;
};

// The editable grid of the map dialogs: a table view over a GridTable with
// the row operations (delete, insert, copy, paste) on the current row, in
// its context menu, under keyboard shortcuts and as slots for the dialog's
// buttons. The dialog owns the GridTable; the clipboard is the one shared by
// every dialog, and the widget keeps the dialog's "copied once" flag.
//
// The keyboard works as in a spreadsheet: typing edits the current cell,
// Enter commits and moves down, Tab and Shift+Tab move right and left and
// wrap to the next and previous row without leaving the grid, F2 edits, Esc
// drops the edit only. Delete and Backspace clear the selected cells;
// Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste blocks of cells as
// tab-separated text; Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) undo and redo every
// change made through the grid since it was last filled.
class EditGrid : public QTableView {
    Q_OBJECT
public:
    enum class RowOperations {
        Plain,                 // deleteRow, insertRow, copyRow, pasteRow
        PlainInsertAllColumns, // as Plain, but inserts with insertRowAllColumns
        PlainWholeRows,        // as Plain over all columns: hidden cells travel with their row
        CheckBoxes,            // the *WithChecks operations; check-box columns show check states
    };

    EditGrid(GridTable &grid, RowClipboard &clipboard, const LanguageTable &texts, UserPrompt &prompt,
             QWidget *parent = nullptr);

    void setRowOperations(RowOperations operations, bool mark = false);
    RowOperations rowOperations() const { return m_operations; }
    // The captions of the four row actions; an action with an empty caption
    // is not offered (neither in the menu nor by its shortcut).
    void setActionTexts(const QString &deleteRow, const QString &insertRow, const QString &copyRow,
                        const QString &pasteRow);
    // When set, deleting asks this text followed by the row number first.
    void setDeleteQuestion(const QString &text) { m_deleteQuestion = text; }

    bool doCopy() const { return m_doCopy; }
    void setDoCopy(bool doCopy) { m_doCopy = doCopy; }

    // The current data row (1..), 0 when there is none.
    int currentGridRow() const;
    void setCurrentGridRow(int row);

    GridTableModel *gridModel() const { return m_model; }
    using QTableView::edit;
    QAction *deleteRowAction() const { return m_delete; }
    QAction *insertRowAction() const { return m_insert; }
    QAction *copyRowAction() const { return m_copy; }
    QAction *pasteRowAction() const { return m_paste; }

    // Shows the grid again after the dialog changed it.
    void refresh();
    // Sizes each shown column to its heading and to the widest of the texts
    // it can hold (`samples`, by grid column), lets the grid column
    // `stretched` take the room left, and asks for the width all need: no
    // heading or value is cut. Call again when the headings change.
    void fitColumns(const QMap<int, QStringList> &samples, int stretched);
    // Opens the editor of a cell that has one; nothing (and no warning) for
    // a check box, a read-only cell or a cell already being edited.
    bool editCell(const QModelIndex &index);

    // What each column takes from a paste. Without rules, check-box columns
    // take check-box values, columns edited through a ChoiceDelegate that
    // takes no other text take its choices, and the others any text.
    void setColumnRules(grid_block::ColumnRules rules) { m_columnRules = std::move(rules); }
    grid_block::ColumnRule columnRule(int gridColumn) const;
    QUndoStack *undoStack() const { return m_undo; }
    // Cells of `column` are edited in a dialog of their own: Enter, F2 and a
    // double click call `edit` with the cell's text; a text it returns
    // replaces the cell's (undoable), none leaves the cell as it was.
    using CellDialog = std::function<std::optional<QString>(const QString &text)>;
    void setCellDialog(int gridColumn, CellDialog edit) { m_cellDialogs.insert(gridColumn, std::move(edit)); }
    // A change the dialog made to the grid itself (a unit picked in a
    // dialog of its own): shown, undoable, announced by gridChanged.
    void changedByDialog();

public slots:
    void deleteRow();
    void insertRow();
    void copyRow();
    void pasteRow();
    void copyCells();
    void cutCells();
    void pasteCells();
    void clearCells();

signals:
    // A row operation or an edit changed the grid.
    void gridChanged();

protected:
    // Enter never reaches the dialog, where it would press OK.
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget *editor) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    bool openCellDialog(const QModelIndex &index);
    // The width a drop-down editor needs to show a text that wide.
    int comboWidth(int textWidth) const;
    friend class GridSnapshotCommand;
    QAction *addRowAction(const QKeySequence &shortcut, void (EditGrid::*slot)());
    void commitEditor();
    void operationDone();
    // Puts the change since the last one on the undo stack.
    void recordChange();
    void restore(const GridTable &state);
    bool handleCellKey(QKeyEvent *event);
    bool typeIntoCheckBox(const QString &text);
    // The shown grid columns, in the order shown, from view column `from`.
    QList<int> shownColumnsFrom(int from) const;
    // The selected block: its first and last data row and its columns.
    struct Block {
        int top = 0;
        int bottom = -1;
        QList<int> columns;
    };
    Block selectedBlock() const;

    GridTable &m_grid;
    RowClipboard &m_clipboard;
    const LanguageTable &m_texts;
    UserPrompt &m_prompt;
    GridTableModel *m_model;
    RowOperations m_operations = RowOperations::Plain;
    bool m_mark = false;
    bool m_doCopy = false;
    QString m_deleteQuestion;
    QAction *m_delete;
    QAction *m_insert;
    QAction *m_copy;
    QAction *m_paste;
    grid_block::ColumnRules m_columnRules;
    QMap<int, CellDialog> m_cellDialogs;
    QUndoStack *m_undo;
    GridTable m_recorded; // the grid as the undo stack last saw it
    int m_committing = 0; // inside commitData: its cell edits make one change
};

} // namespace gw
