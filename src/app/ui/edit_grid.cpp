/*
 * Puts a GridTable on screen as an editable table and turns each change made through it into one
 * undo step. The model and the view share one grid by reference, so it must outlive both, and the
 * model's indexes lie one below the grid's rows and columns. A cell edit goes through setData,
 * whose cellEdited signal leads to recordChange, while row and block operations write to the grid
 * directly and finish in operationDone. Either way recordChange compares the grid with m_recorded
 * and pushes a snapshot pair, which restore later writes back. A dialog that writes to the grid
 * itself must call refresh to start a new history, or changedByDialog to add a step to the present
 * one.
 */
#include "app/ui/edit_grid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QUndoStack>

#include "app/language_table.h"
#include "app/ui/choice_delegate.h"
#include "app/user_prompt.h"

namespace gw {

// One change of the grid: the whole grid before and after it. The grids
// are small (at most a few thousand short texts, shared with the copies).
class GridSnapshotCommand : public QUndoCommand {
public:
    // Takes both states by value and moves them in, so later edits of the live grid cannot alter
    // what undo and redo write back.
    GridSnapshotCommand(EditGrid &view, GridTable before, GridTable after)
        : m_view(view), m_before(std::move(before)), m_after(std::move(after))
    {}
    void undo() override { m_view.restore(m_before); }
    void redo() override
    {
        // Pushed once the change is made: the first redo has nothing to do.
        if (!m_pushed) {
            m_pushed = true;
            return;
        }
        m_view.restore(m_after);
    }

private:
    // The undo stack is a child of this view, so the commands on it do not outlive the reference.
    EditGrid &m_view;
    GridTable m_before;
    GridTable m_after;
    bool m_pushed = false;
};

GridTableModel::GridTableModel(GridTable &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid) {}

// Switching the source changes what the check cells show without any cell being written, so the
// views have to be told.
void GridTableModel::setCheckStates(bool checkStates)
{
    m_checkStates = checkStates;
    refresh();
}

void GridTableModel::setHeadingHints(const QStringList &hints)
{
    m_hints = hints;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// The key is the grid column, counted from 1, not the view column. A second call for the same
// column replaces the first function.
void GridTableModel::setShownText(int column, std::function<QString(const QString &)> shown)
{
    m_shownText.insert(column, std::move(shown));
    refresh();
}

void GridTableModel::refresh()
{
    // The grid never changes its size, so this is a change of data only and
    // the view keeps its current cell and selection.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// Row 0 holds the headings and is not counted: a grid of 5 rows gives 4 view rows, 0 to 3. A valid
// parent gets 0 because the cells of a table have no children.
int GridTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_grid.rowCount() - 1; }

// Counts the hidden columns too. They exist in the model and EditGrid's constructor hides them in
// the view, so operations over all columns can still reach their cells.
int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.allColumnCount() - 1;
}

bool GridTableModel::isCheckCell(const QModelIndex &index) const { return m_grid.isCheckColumn(index.column() + 1); }

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    // Refuses an invalid index, one out of range and one of another model before the grid is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const bool check = isCheckCell(index);
    switch (role) {
    case Qt::DisplayRole:
        // A "Y"/"N" check cell shows only its box.
        if (check && !m_checkStates)
            return {};
        // Only the display role goes through this function. The edit role below returns the stored
        // text, so an editor never starts from the shortened form and writes that back.
        if (const auto shown = m_shownText.constFind(column); shown != m_shownText.cend())
            return (*shown)(m_grid.text(row, column));
        return m_grid.text(row, column);
    case Qt::EditRole:
        return m_grid.text(row, column);
    case Qt::CheckStateRole:
        if (!check)
            return {};
        if (m_checkStates)
            return m_grid.isChecked(row, column) ? Qt::Checked : Qt::Unchecked;
        return readsAsYes(m_grid.text(row, column)) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        // The function is tested before the call because calling an empty std::function throws.
        if (const QString hint = m_cellHint ? m_cellHint(row, column) : QString(); !hint.isEmpty())
            return hint;
        return {};
    default:
        return {};
    }
}

// Each kind of cell takes one role only: a check cell takes Qt::CheckStateRole, any other cell
// Qt::EditRole, and every other pairing returns false with the grid untouched. Writing a value the
// cell already has still emits both signals; recordChange is what keeps such an edit off the undo
// stack.
bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (role == Qt::CheckStateRole && isCheckCell(index)) {
        // Only Qt::Checked counts as set, so a partially checked value clears the box.
        const bool checked = value.toInt() == Qt::Checked;
        if (m_checkStates)
            m_grid.setChecked(row, column, checked);
        else
            m_grid.setText(row, column, checked ? QStringLiteral("Y") : QStringLiteral("N"));
    } else if (role == Qt::EditRole && !isCheckCell(index)) {
        m_grid.setText(row, column, value.toString());
    } else {
        return false;
    }
    // The views hear of the new value before cellEdited starts the recording and the dialog's own
    // reactions.
    emit dataChanged(index, index, {role});
    emit cellEdited();
    return true;
}

// A check cell is never editable, so no text editor opens over its box. editCell relies on this
// flag to pass such cells by.
Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return base | (isCheckCell(index) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_grid.text(0, section + 1);
        // The list of hints may be shorter than the columns; a section beyond its end has no tool
        // tip. Entry 0 belongs to grid column 1.
        if (role == Qt::ToolTipRole && section >= 0 && section < m_hints.size())
            return m_hints.at(section);
        return {};
    }
    if (role == Qt::DisplayRole)
        return m_grid.text(section + 1, 0);
    return {};
}

// m_recorded starts as a copy of the grid, so the first change already has a state to go back to.
EditGrid::EditGrid(GridTable &grid, RowClipboard &clipboard, const LanguageTable &texts, UserPrompt &prompt,
                   QWidget *parent)
    : QTableView(parent),
      m_grid(grid),
      m_clipboard(clipboard),
      m_texts(texts),
      m_prompt(prompt),
      m_model(new GridTableModel(grid, this)),
      m_undo(new QUndoStack(this)),
      m_recorded(grid)
{
    setModel(m_model);
    // Starts at the first grid column that is not visible and subtracts 1 for the view: with 4
    // visible of 6 columns, grid columns 4 and 5 are hidden as view columns 3 and 4.
    for (int c = grid.visibleColumnCount(); c < grid.allColumnCount(); ++c)
        setColumnHidden(c - 1, true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A contiguous selection is a rectangle, which lets selectedBlock describe it by its outer
    // rows and columns alone.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(AnyKeyPressed | EditKeyPressed | DoubleClicked);
    setTabKeyNavigation(true);
    verticalHeader()->setSectionsClickable(true);
    // During commitData the recording waits until the delegate has written all its cells, but
    // gridChanged still goes out for each cell.
    connect(m_model, &GridTableModel::cellEdited, this, [this] {
        if (m_committing == 0)
            recordChange();
        emit gridChanged();
    });

    m_delete = addRowAction(QKeySequence(Qt::CTRL | Qt::Key_Delete), &EditGrid::deleteRow);
    m_insert = addRowAction(QKeySequence(Qt::CTRL | Qt::Key_Insert), &EditGrid::insertRow);
    m_copy = addRowAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &EditGrid::copyRow);
    m_paste = addRowAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &EditGrid::pasteRow);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The shortcut also works while a cell editor, a child of the grid, has the focus; that is why the
// row operations begin with commitEditor. The action stays hidden, and so without effect, until
// setActionTexts gives it a caption.
QAction *EditGrid::addRowAction(const QKeySequence &shortcut, void (EditGrid::*slot)())
{
    auto *action = new QAction(this);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setVisible(false);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

void EditGrid::setRowOperations(RowOperations operations, bool mark)
{
    m_operations = operations;
    m_mark = mark;
    m_model->setCheckStates(operations == RowOperations::CheckBoxes);
}

void EditGrid::setActionTexts(const QString &deleteRow, const QString &insertRow, const QString &copyRow,
                              const QString &pasteRow)
{
    const std::pair<QAction *, const QString *> actions[] = {
        {m_delete, &deleteRow}, {m_insert, &insertRow}, {m_copy, &copyRow}, {m_paste, &pasteRow}};
    for (const auto &[action, text] : actions) {
        action->setText(*text);
        // A hidden action neither shows in the menu nor fires its shortcut.
        action->setVisible(!text->isEmpty());
    }
}

// The row operations take 0 as "no row" and do nothing, which also keeps them off the heading row.
int EditGrid::currentGridRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Keeps the current column, or takes the first when there is no current cell. `row` counts from 1;
// a row outside the grid gives an invalid index.
void EditGrid::setCurrentGridRow(int row)
{
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row - 1, column));
}

void EditGrid::refresh()
{
    // The dialog filled the grid anew: earlier changes are no longer undoable.
    m_model->refresh();
    // Must go together with clearing the stack. With the old copy left here, the next edit would
    // record the whole refill as part of its own undo step.
    m_recorded = m_grid;
    m_undo->clear();
}

void EditGrid::changedByDialog()
{
    m_model->refresh();
    recordChange();
    emit gridChanged();
}

// A change is found by comparison, so callers may call this after anything that might have changed
// the grid; equal grids add no step. The push calls redo at once, which the command skips the
// first time because the grid already holds the new state. The stack owns the command.
void EditGrid::recordChange()
{
    if (m_grid == m_recorded)
        return;
    m_undo->push(new GridSnapshotCommand(*this, m_recorded, m_grid));
    m_recorded = m_grid;
}

// Sets m_recorded along with the grid, before gridChanged goes out. A listener that leads to
// recordChange then finds no difference and pushes nothing while the stack is still in the middle
// of an undo or redo.
void EditGrid::restore(const GridTable &state)
{
    m_grid = state;
    m_recorded = state;
    m_model->refresh();
    emit gridChanged();
}

// Asks the current style for the size of a combo box around the text, so the frame and arrow are
// counted as this platform draws them.
int EditGrid::comboWidth(int textWidth) const
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, fontMetrics().height()), this).width()
           + 8;
}

// Each width is the largest of the heading's size hint, 40 pixels and the needs of the samples.
// With a heading of 70, a widest sample of 90 and a focus margin of 2, the margin is 2 * 2 + 12 =
// 16 and the column gets 106.
void EditGrid::fitColumns(const QMap<int, QStringList> &samples, int stretched)
{
    QHeaderView *header = horizontalHeader();
    header->setStretchLastSection(false);
    const QFontMetrics fm(font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 8;
    int total = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int gridColumn = c + 1;
        int width = std::max(header->sectionSizeHint(c), 40);
        // A choice cell is edited in a drop-down list, which needs its arrow
        // beside the text.
        const bool choice = qobject_cast<const ChoiceDelegate *>(itemDelegateForColumn(c)) != nullptr;
        // A column without samples gets an empty list here, so its heading and the minimum decide.
        for (const QString &text : samples.value(gridColumn))
            width = std::max(width,
                             choice ? comboWidth(fm.horizontalAdvance(text)) : fm.horizontalAdvance(text) + margin);
        if (m_grid.isCheckColumn(gridColumn))
            width = std::max(width, checkWidth + margin);
        header->setSectionResizeMode(c, gridColumn == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
        // The header sets the size of the stretched column itself. Its computed width still goes
        // into the total, so the minimum width keeps room for its texts.
        if (gridColumn != stretched)
            header->resizeSection(c, width);
        if (!isColumnHidden(c))
            total += width;
    }
    // Beyond the cells, the minimum width covers the row headings, the frame on both sides and a
    // vertical scroll bar, whether or not one is shown.
    total += verticalHeader()->sizeHint().width() + 2 * frameWidth()
             + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2;
    setMinimumWidth(total);
}

bool EditGrid::editCell(const QModelIndex &index)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable) || editTriggers() == NoEditTriggers)
        return false;
    // The editor is already open in this cell. Asking the view again would make Qt print a warning
    // that editing failed.
    if (state() == EditingState && indexWidget(index))
        return true;
    // For a column with a cell dialog this runs the dialog and returns false, since no editor
    // stays open in the cell.
    return edit(index, AllEditTriggers, nullptr);
}

void EditGrid::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState && handleCellKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The keys of a cell that is not being edited, as a spreadsheet has them.
bool EditGrid::handleCellKey(QKeyEvent *event)
{
    // Shift and the keypad flag do not count as modifiers here, so Shift+Delete clears cells as
    // well. Ctrl+Delete is not plain and remains the shortcut for deleting a row.
    const bool plain = (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        // A cell with a dialog keeps the current position on Enter, even when the dialog is
        // cancelled; other cells move down, and the last row stays where it is.
        if (openCellDialog(current))
            return true;
        if (current.isValid() && current.row() + 1 < m_model->rowCount())
            setCurrentIndex(current.sibling(current.row() + 1, current.column()));
        return true;
    }
    const bool editable = editTriggers() != NoEditTriggers;
    if (plain && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        // On a read-only grid the key is still used up, without effect, so it goes no further.
        if (editable)
            clearCells();
        return true;
    }
    const std::pair<QKeySequence::StandardKey, void (EditGrid::*)()> keys[] = {
        {QKeySequence::Copy, &EditGrid::copyCells},
        {QKeySequence::Cut, &EditGrid::cutCells},
        {QKeySequence::Paste, &EditGrid::pasteCells}};
    for (const auto &[key, slot] : keys)
        if (event->matches(key)) {
            // Copying leaves the grid as it is, so it also works on a read-only one.
            if (editable || key == QKeySequence::Copy)
                (this->*slot)();
            return true;
        }
    if (event->matches(QKeySequence::Undo)) {
        if (editable)
            m_undo->undo();
        return true;
    }
    // Ctrl+Y is tested by itself because the standard redo key is not Ctrl+Y on every platform.
    if (event->matches(QKeySequence::Redo) || event->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
        if (editable)
            m_undo->redo();
        return true;
    }
    // Comes last, so the fixed keys win. A false result hands the key to the base view, which
    // starts an editor on typing.
    return plain && editable && typeIntoCheckBox(event->text());
}

// Y, 1 or x checks the current check box, N or 0 clears it.
bool EditGrid::typeIntoCheckBox(const QString &text)
{
    // A space trims to nothing and returns false, which leaves it to the base view's own handling
    // of check boxes.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !m_grid.isCheckColumn(current.column() + 1) || text.trimmed().isEmpty())
        return false;
    const std::optional<bool> checked = grid_block::checkValue(text);
    if (!checked)
        return false;
    // Goes through the model, so the change is recorded and announced like a click on the box.
    m_model->setData(current, *checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    return true;
}

bool EditGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid() || !m_cellDialogs.contains(index.column() + 1))
        return QTableView::edit(index, trigger, event);
    // Typing does not open the dialog: it would take the typed key away.
    if (trigger == EditKeyPressed || trigger == DoubleClicked || trigger == AllEditTriggers)
        openCellDialog(index);
    // False tells the view that no editor was opened; any new text has already been written by
    // openCellDialog.
    return false;
}

// True means that the column has a dialog and it was run, not that the text changed.
bool EditGrid::openCellDialog(const QModelIndex &index)
{
    if (!index.isValid() || editTriggers() == NoEditTriggers)
        return false;
    const auto dialog = m_cellDialogs.constFind(index.column() + 1);
    if (dialog == m_cellDialogs.cend())
        return false;
    if (const std::optional<QString> text = (*dialog)(m_grid.text(index.row() + 1, index.column() + 1)))
        m_model->setData(index, *text);
    return true;
}

QModelIndex EditGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if ((cursorAction != MoveNext && cursorAction != MovePrevious) || !current.isValid())
        return QTableView::moveCursor(cursorAction, modifiers);
    // Tab and Shift+Tab run through the shown cells row by row and stop at
    // the first and the last cell.
    const QList<int> shown = shownColumnsFrom(0);
    if (shown.isEmpty())
        return current;
    const int step = cursorAction == MoveNext ? 1 : -1;
    const qsizetype at = shown.indexOf(current.column() + 1);
    const qsizetype next = at + step;
    // With columns 1, 2 and 4 shown, Tab from column 4 gives position 3, past the end, so it goes
    // on to column 1 of the next row. A current column that is not among the shown ones has
    // position -1 and also changes row.
    if (at >= 0 && next >= 0 && next < shown.size())
        return current.sibling(current.row(), shown[next] - 1);
    const int row = current.row() + step;
    if (row < 0 || row >= m_model->rowCount())
        return current;
    return current.sibling(row, (step > 0 ? shown.first() : shown.last()) - 1);
}

bool EditGrid::focusNextPrevChild(bool next)
{
    if (!tabKeyNavigation() || state() == EditingState)
        return QTableView::focusNextPrevChild(next);
    // Tab moves within the grid and never out of it.
    const QModelIndex target = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (target.isValid())
        setCurrentIndex(target);
    // True tells Qt that the key is dealt with, even at the first or last cell, where the target
    // is the current cell.
    return true;
}

void EditGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter commits with this hint: the next row's cell becomes current. The
    // view closes with the same hint an editor whose cell is no longer
    // current (another row was clicked); then the current cell stays.
    const QModelIndex edited = editor ? indexAt(editor->geometry().center()) : QModelIndex();
    QTableView::closeEditor(editor, hint);
    const QModelIndex current = currentIndex();
    if (hint == QAbstractItemDelegate::SubmitModelCache && current.isValid() && current == edited
        && current.row() + 1 < m_model->rowCount())
        setCurrentIndex(current.sibling(current.row() + 1, current.column()));
}

void EditGrid::commitData(QWidget *editor)
{
    // A delegate may write several cells for one edit: one change to undo.
    ++m_committing;
    QTableView::commitData(editor);
    --m_committing;
    recordChange();
}

// `from` is a logical column, but the comparison is by position on screen. If the view shows
// logical columns 0, 2, 1 and `from` is 2, the result is grid columns 3 and 2.
QList<int> EditGrid::shownColumnsFrom(int from) const
{
    QList<int> columns;
    for (int visual = 0; visual < horizontalHeader()->count(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!isColumnHidden(logical) && visual >= horizontalHeader()->visualIndex(from))
            columns << logical + 1;
    }
    return columns;
}

// Without a selection the current cell is the block; without either, the column list stays empty,
// which callers test for. View rows 1 to 2 and columns 0 to 1 become grid rows 2 to 3 and columns
// 1 and 2. Hidden columns are left out, so copying and clearing never touch their cells.
EditGrid::Block EditGrid::selectedBlock() const
{
    QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    Block block;
    if (cells.isEmpty())
        return block;
    int top = cells.first().row(), bottom = top, left = cells.first().column(), right = left;
    for (const QModelIndex &cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    block.top = top + 1;
    block.bottom = bottom + 1;
    for (int column : shownColumnsFrom(left))
        if (column - 1 <= right)
            block.columns << column;
    return block;
}

grid_block::ColumnRule EditGrid::columnRule(int gridColumn) const
{
    // Rules set by the dialog replace the defaults below entirely, including the check-box rule.
    if (m_columnRules)
        return m_columnRules(gridColumn);
    grid_block::ColumnRule rule;
    rule.checkBox = m_grid.isCheckColumn(gridColumn);
    if (const auto *choices = qobject_cast<const ChoiceDelegate *>(itemDelegateForColumn(gridColumn - 1));
        choices && !choices->isEditable())
        rule.choices = choices->choices();
    return rule;
}

void EditGrid::copyCells()
{
    const Block block = selectedBlock();
    // With nothing to copy, the clipboard keeps its present text.
    if (block.columns.isEmpty())
        return;
    QApplication::clipboard()->setText(
        grid_block::toText(m_grid, block.top, block.bottom, block.columns, m_model->checkStates()));
}

void EditGrid::cutCells()
{
    // The copy has to come first, while the cells still hold their texts.
    copyCells();
    clearCells();
}

void EditGrid::clearCells()
{
    const Block block = selectedBlock();
    if (block.columns.isEmpty())
        return;
    grid_block::clear(m_grid, block.top, block.bottom, block.columns);
    operationDone();
}

void EditGrid::pasteCells()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QList<QStringList> block = grid_block::fromText(QApplication::clipboard()->text());
    if (block.isEmpty())
        return;
    // The paste is tried on a copy. A refusal, returned as the text to show, leaves the real grid
    // and the undo stack as they were, so a block is never half pasted.
    GridTable pasted = m_grid;
    const QList<int> columns = shownColumnsFrom(current.column());
    const QString refusal = grid_block::paste(pasted, current.row() + 1, columns, block, m_model->checkStates(),
                                              [this](int column) { return columnRule(column); });
    if (!refusal.isEmpty()) {
        m_prompt.error(refusal);
        return;
    }
    m_grid = pasted;
    operationDone();
    // Selects the pasted area: 3 rows pasted at view row 4 end at row 6. The lookup needs the
    // block's width to lie between 1 and the number of shown columns from the current one.
    const QModelIndex last = m_model->index(current.row() + static_cast<int>(block.size()) - 1,
                                            columns[static_cast<int>(grid_block::width(block)) - 1] - 1);
    selectionModel()->select(QItemSelection(current, last), QItemSelectionModel::ClearAndSelect);
}

void EditGrid::commitEditor()
{
    // A row operation must see what the user is typing in the open cell.
    if (state() != QAbstractItemView::EditingState)
        return;
    // The open editor is found through the keyboard focus, so it is committed here only while it,
    // or a widget in the viewport, has the focus.
    QWidget *editor = QApplication::focusWidget();
    if (editor && viewport()->isAncestorOf(editor)) {
        commitData(editor);
        // NoHint keeps the current cell in place. With SubmitModelCache, closeEditor would move
        // one row down and the row operation would then work on the wrong row.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The row and block functions write to the grid without setData, so no cellEdited comes and the
// refresh and recording happen here. gridChanged goes last, when the view and the undo stack are
// up to date.
void EditGrid::operationDone()
{
    m_model->refresh();
    recordChange();
    emit gridChanged();
}

void EditGrid::deleteRow()
{
    // Commits first, so a text still being typed becomes an undo step of its own. It stays in the
    // grid if the user then answers no.
    commitEditor();
    const int row = currentGridRow();
    if (row < 1)
        return;
    // The number is added straight to the text: "Delete row " and row 3 ask "Delete row 3".
    if (!m_deleteQuestion.isEmpty() && !m_prompt.question(m_deleteQuestion + QString::number(row)))
        return;
    switch (m_operations) {
    case RowOperations::Plain:
    case RowOperations::PlainInsertAllColumns:
        // The gw:: is needed because the member function of the same name hides the free one.
        gw::deleteRow(m_grid, row);
        break;
    case RowOperations::PlainWholeRows:
        deleteRowAllColumns(m_grid, row);
        break;
    case RowOperations::CheckBoxes:
        deleteRowWithChecks(m_grid, row, m_mark);
        break;
    }
    operationDone();
}

void EditGrid::insertRow()
{
    commitEditor();
    const int row = currentGridRow();
    if (row < 1)
        return;
    // Plain is the one mode that does not pass m_mark on. PlainInsertAllColumns differs from it
    // only here; deleting, copying and pasting treat the two alike.
    switch (m_operations) {
    case RowOperations::Plain:
        gw::insertRow(m_grid, row);
        break;
    case RowOperations::PlainInsertAllColumns:
    case RowOperations::PlainWholeRows:
        insertRowAllColumns(m_grid, row, m_mark);
        break;
    case RowOperations::CheckBoxes:
        insertRowWithChecks(m_grid, row, m_mark);
        break;
    }
    operationDone();
}

void EditGrid::copyRow()
{
    commitEditor();
    const int row = currentGridRow();
    if (row < 1)
        return;
    switch (m_operations) {
    case RowOperations::Plain:
    case RowOperations::PlainInsertAllColumns:
        gw::copyRow(m_grid, row, m_clipboard);
        break;
    case RowOperations::PlainWholeRows:
        copyRowAllColumns(m_grid, row, m_clipboard);
        break;
    case RowOperations::CheckBoxes:
        copyRowWithChecks(m_grid, row, m_clipboard);
        break;
    }
    // Copying leaves the grid unchanged, so there is nothing to record or announce. This flag is
    // handed to the paste functions and belongs to this grid alone, while the clipboard is shared.
    m_doCopy = true;
}

void EditGrid::pasteRow()
{
    commitEditor();
    const int row = currentGridRow();
    if (row < 1)
        return;
    bool pasted = false;
    switch (m_operations) {
    case RowOperations::Plain:
    case RowOperations::PlainInsertAllColumns:
        pasted = gw::pasteRow(m_grid, row, m_doCopy, m_clipboard, m_texts, m_prompt);
        break;
    case RowOperations::PlainWholeRows:
        pasted = pasteRowAllColumns(m_grid, row, m_doCopy, m_clipboard, m_texts, m_prompt);
        break;
    case RowOperations::CheckBoxes:
        pasted = pasteRowWithChecks(m_grid, row, m_doCopy, m_clipboard, m_texts, m_prompt);
        break;
    }
    // A paste that reports false adds no undo step and sends no gridChanged.
    if (pasted)
        operationDone();
}

} // namespace gw
