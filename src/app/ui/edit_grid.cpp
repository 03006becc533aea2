/*
 * Presents a GridTable as an editable Qt table and runs row operations on it. The grid holds the
 * only copy of the cells: the model turns view indexes into grid positions by adding one and reads
 * or writes straight through, while the view adds the actions, the shortcuts and the column
 * fitting. An edit goes through setData(), which signals cellEdited and so gridChanged. A row
 * operation first commits the open editor, then changes the grid directly, so it ends in
 * operationDone(), which makes the model announce everything as changed before gridChanged is
 * sent.
 */
#include "app/ui/edit_grid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "app/language_table.h"
#include "app/user_prompt.h"

namespace gw {

// Keeps a reference, not a copy, so the grid must outlive the model.
GridTableModel::GridTableModel(GridTable &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid) {}

void GridTableModel::setCheckStates(bool checkStates)
{
    // The check cells are now read from another source, so the views have to ask for them again.
    m_checkStates = checkStates;
    refresh();
}

void GridTableModel::setHeadingHints(const QStringList &hints)
{
    m_hints = hints;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridTableModel::refresh()
{
    // The grid never changes its size, so this is a change of data only and
    // the view keeps its current cell and selection.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // dataChanged does not cover the headings; as these are grid cells too, they need signals of
    // their own.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    // Row 0 of the grid is the heading row and is not counted: a grid of 11 rows gives 10 view
    // rows, numbered 0 to 9. A valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : m_grid.rowCount() - 1;
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.allColumnCount() - 1;
}

bool GridTableModel::isCheckCell(const QModelIndex &index) const
{
    return m_grid.isCheckColumn(index.column() + 1);
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const bool check = isCheckCell(index);
    switch (role) {
    // With check states on, the cell's text is shown beside the box.
    case Qt::DisplayRole:
        // A "Y"/"N" check cell shows only its box.
        return check && !m_checkStates ? QVariant() : QVariant(m_grid.text(row, column));
    case Qt::EditRole:
        return m_grid.text(row, column);
    case Qt::CheckStateRole:
        // An empty variant, unlike Qt::Unchecked, makes the view draw no box at all.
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

// Accepts just two pairings: a check state for a check cell and a text for any other cell.
// Everything else returns false with the grid untouched and no signal sent. View cell (2, 0), for
// instance, writes grid row 3, column 1.
bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    if (role == Qt::CheckStateRole && isCheckCell(index)) {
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
    // The views hear of the change before the listeners of cellEdited do. refresh() does not send
    // cellEdited, so that signal stands for a write made through setData().
    emit dataChanged(index, index, {role});
    emit cellEdited();
    return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A check cell can be toggled but is not editable, and editCell() and keyPressEvent() rely on
    // this flag to leave it without a text editor.
    return base | (isCheckCell(index) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_grid.text(0, section + 1);
        // The list of hints may be shorter than the columns; a section past its end simply has no
        // tool tip. Section 0 takes hint 0, which belongs to grid column 1.
        if (role == Qt::ToolTipRole && section >= 0 && section < m_hints.size())
            return m_hints.at(section);
        return {};
    }
    if (role == Qt::DisplayRole)
        return m_grid.text(section + 1, 0);
    return {};
}

EditGrid::EditGrid(GridTable &grid, RowClipboard &clipboard, const LanguageTable &texts, UserPrompt &prompt,
                   QWidget *parent)
    : QTableView(parent),
      m_grid(grid),
      m_clipboard(clipboard),
      m_texts(texts),
      m_prompt(prompt),
      m_model(new GridTableModel(grid, this))
{
    setModel(m_model);
    // Hidden columns stay in the model, so their cells remain reachable. With 5 visible columns
    // out of 8, grid columns 5 to 7 are hidden, which are view columns 4 to 6.
    for (int c = grid.visibleColumnCount(); c < grid.allColumnCount(); ++c)
        setColumnHidden(c - 1, true);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setSectionsClickable(true);
    connect(m_model, &GridTableModel::cellEdited, this, &EditGrid::gridChanged);

    m_delete = addRowAction(QKeySequence(Qt::CTRL | Qt::Key_Delete), &EditGrid::deleteRow);
    m_insert = addRowAction(QKeySequence(Qt::CTRL | Qt::Key_Insert), &EditGrid::insertRow);
    m_copy = addRowAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &EditGrid::copyRow);
    m_paste = addRowAction(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &EditGrid::pasteRow);
    // This policy builds the context menu from the widget's own actions, which is why
    // addRowAction() adds each one to the view.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *EditGrid::addRowAction(const QKeySequence &shortcut, void (EditGrid::*slot)())
{
    auto *action = new QAction(this);
    action->setShortcut(shortcut);
    // The open cell editor is a child of the view, so the shortcut also works while the user is
    // typing; the row slots therefore begin with commitEditor().
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Stays hidden until setActionTexts() gives it a caption.
    action->setVisible(false);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

void EditGrid::setRowOperations(RowOperations operations, bool mark)
{
    m_operations = operations;
    m_mark = mark;
    // Only the CheckBoxes operations work with check states; the other modes keep "Y"/"N" texts,
    // and the model must read the same form that the operations write.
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

int EditGrid::currentGridRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void EditGrid::setCurrentGridRow(int row)
{
    // Keeps the user's column when moving to another row, or takes the first column when there is
    // no current cell.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(m_model->index(row - 1, column));
}

void EditGrid::refresh() { m_model->refresh(); }

void EditGrid::fitColumns(const QMap<int, QStringList> &samples, int stretched)
{
    QHeaderView *header = horizontalHeader();
    // Otherwise the last column would stretch as well and compete with the chosen one for the free
    // room.
    header->setStretchLastSection(false);
    const QFontMetrics fm(font());
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 8;
    int total = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int gridColumn = c + 1;
        // Starts from the heading, at least 40 pixels, and grows to the widest sample. With a
        // heading of 50, a margin of 18 and a sample 70 pixels wide, the column becomes 88.
        int width = std::max(header->sectionSizeHint(c), 40);
        for (const QString &text : samples.value(gridColumn))
            width = std::max(width, fm.horizontalAdvance(text) + margin);
        if (m_grid.isCheckColumn(gridColumn))
            width = std::max(width, checkWidth + margin);
        header->setSectionResizeMode(c, gridColumn == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (gridColumn != stretched)
            header->resizeSection(c, width);
        // The stretched column counts with its needed width too, so the minimum width leaves room
        // for its content.
        if (!isColumnHidden(c))
            total += width;
    }
    // Room for the vertical scroll bar is always reserved, so its appearance does not cover a
    // column.
    total += verticalHeader()->sizeHint().width() + 2 * frameWidth()
             + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2;
    setMinimumWidth(total);
}

bool EditGrid::editCell(const QModelIndex &index)
{
    // These cases are sorted out first because asking Qt to edit such a cell would fail.
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable) || editTriggers() == NoEditTriggers)
        return false;
    if (state() == EditingState && indexWidget(index))
        return true;
    // AllEditTriggers forces the editor open whichever triggers the view has set; only
    // NoEditTriggers, tested above, prevents it.
    return edit(index, AllEditTriggers, nullptr);
}

void EditGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && (current.flags() & Qt::ItemIsEditable) && editTriggers() != NoEditTriggers)
            edit(current, EditKeyPressed, event);
        // Accepted even when no editor opened, as for a check cell, since an ignored key would
        // travel on to the dialog.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void EditGrid::commitEditor()
{
    // A row operation must see what the user is typing in the open cell.
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget *editor = QApplication::focusWidget();
    // The focus widget counts as the cell editor only if it lies inside the viewport; a focused
    // widget elsewhere is left alone.
    if (editor && viewport()->isAncestorOf(editor)) {
        commitData(editor);
        // NoHint closes the editor without moving on to another cell, so the current row stays the
        // one the operation is meant for.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void EditGrid::operationDone()
{
    m_model->refresh();
    emit gridChanged();
}

void EditGrid::deleteRow()
{
    commitEditor();
    const int row = currentGridRow();
    if (row < 1)
        return;
    // The row number is appended to the text, so for row 3 the question ends in "3". An empty text
    // deletes without asking.
    if (!m_deleteQuestion.isEmpty() && !m_prompt.question(m_deleteQuestion + QString::number(row)))
        return;
    switch (m_operations) {
    case RowOperations::Plain:
    case RowOperations::PlainInsertAllColumns:
        // The gw:: prefix is needed: inside the class the plain name finds this slot, not the free
        // function.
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
    switch (m_operations) {
    case RowOperations::Plain:
        gw::insertRow(m_grid, row);
        break;
    // Both modes insert over all columns; they differ in how they delete, copy and paste.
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
    // Remembers that this dialog has copied a row; pasteRow() hands the flag on to the paste
    // functions. The grid itself is unchanged, so operationDone() is not called.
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
    // A paste that did not take place leaves the grid as it was, so nothing is announced.
    if (pasted)
        operationDone();
}

} // namespace gw
