/*
 * Edits, slave by slave, the positions of input and output bytes, in memory until confirm writes
 * them. m_slaves holds the data of every slave, while m_inputTable and m_outputTable hold the grid
 * form of the one at m_shownSlave. Data goes from m_slaves into the tables in fillByteGrids and
 * back in storeShownBytes, so code that needs current data in m_slaves stores first. load has to
 * run before the dialog is shown, because the constructor leaves the slave list empty.
 */
#include "profibus/ui/data_offsets_dialog.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "profibus/gsd_number.h"
#include "app/grid_ops.h"
#include "app/ui/choice_delegate.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "app/value_text.h"

namespace gw {

using data_offsets::ByteOffset;
using data_offsets::Side;

namespace {

// The grid columns of a side's bytes: the byte number as the row heading,
// then Offset and Mnemonic.
enum ByteColumn { ByteNumberColumn, OffsetColumn, MnemonicColumn };
// SlaveColumnCount is no column: standing last, it equals the number of columns before it, 4. A
// new column goes in front of it and needs a cell in fillSlaveGrid and a heading in applyTexts.
enum SlaveColumn { AddressColumn, InputCountColumn, OutputCountColumn, ModelColumn, SlaveColumnCount };

// The entry for no position leads the list, so a byte can be left without one whatever the size
// is.
QStringList positionChoices(int size) { return QStringList{data_offsets::noPosition()} + numberTexts(size); }

// A slave's bytes of one side as the grid shows them: numbered from 0.
GridTable bytesGrid(const QList<ByteOffset> &bytes, const QStringList &headings)
{
    // Row 0 holds the headings, so the bytes start at row 1 and row r is byte r - 1: row 5 is
    // numbered 4.
    GridTable grid = map_lists::offsetsGrid(bytes);
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setText(r, ByteNumberColumn, QString::number(r - 1));
    for (int c = 0; c < headings.size(); ++c)
        grid.setText(0, c, headings[c]);
    return grid;
}

} // namespace

DataOffsetsDialog::DataOffsetsDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("dataOffsetsDialog"), parent),
      m_context(context),
      m_prompt(prompt),
      m_inputTable(1, 3),
      m_outputTable(1, 3),
      m_csv(*this, context, prompt)
{
    m_selectSlaveLabel = new QLabel(this);
    m_selectSlaveLabel->setObjectName(QStringLiteral("selectSlaveLabel"));
    m_slaveGrid = new QTableWidget(0, SlaveColumnCount, this);
    m_slaveGrid->setObjectName(QStringLiteral("slaveGrid"));
    // This grid only chooses a slave, one whole row at a time; the editing happens in the byte
    // grids below it.
    m_slaveGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slaveGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_slaveGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_slaveGrid->verticalHeader()->hide();
    m_slaveGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_slaveGrid->horizontalHeader()->setStretchLastSection(true);
    m_slaveGrid->setMinimumHeight(150);
    m_selectSlaveLabel->setBuddy(m_slaveGrid);
    // The lambda takes just the first argument, the new row. The signal also comes when the
    // current cell moves within a row, and showSlave then runs again for the same slave.
    connect(m_slaveGrid, &QTableWidget::currentCellChanged, this, [this](int row) { showSlave(row); });

    m_positionHintLabel = new QLabel(this);
    m_positionHintLabel->setObjectName(QStringLiteral("positionHintLabel"));
    m_noneHintLabel = new QLabel(this);
    m_noneHintLabel->setObjectName(QStringLiteral("noneHintLabel"));
    m_sizeHintLabel = new QLabel(this);
    m_sizeHintLabel->setObjectName(QStringLiteral("sizeHintLabel"));
    m_sizeHintLabel->setWordWrap(true);
    m_sizeHintLabel->hide();

    m_bytePages = new QTabWidget(this);
    m_bytePages->setObjectName(QStringLiteral("bytePages"));
    // makeByteGrid also sets the delegate pointer through its last parameter. showArraySizes uses
    // both delegates, so both grids must exist before load runs.
    m_inputGrid = makeByteGrid(QStringLiteral("inputGrid"), m_inputTable, m_inputChoices);
    m_outputGrid = makeByteGrid(QStringLiteral("outputGrid"), m_outputTable, m_outputChoices);
    // The order of the tabs matters: shownSide, csvList and applyTexts take page 0 for the inputs.
    // The titles stay empty until applyTexts.
    m_bytePages->addTab(m_inputGrid, QString());
    m_bytePages->addTab(m_outputGrid, QString());

    for (QWidget *w : std::initializer_list<QWidget *>{m_selectSlaveLabel, m_slaveGrid, m_positionHintLabel,
                                                       m_noneHintLabel, m_sizeHintLabel, m_bytePages})
        body()->addWidget(w);
    body()->setStretchFactor(m_bytePages, 1);
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
    QPushButton *assignButton = addButton(QStringLiteral("assignButton"), QStyle::SP_ArrowDown);
    assignButton->setText(QStringLiteral("Assign Consecutively\u2026"));
    assignButton->setToolTip(QStringLiteral("Gives the bytes shown the positions that follow a start position"));
    connect(assignButton, &QPushButton::clicked, this, &DataOffsetsDialog::assignConsecutively);
    // Both pointers are null until this call sets them, so the connections have to follow it.
    addCsvButtons(exportButton, importButton);
    connect(exportButton, &QPushButton::clicked, this, &DataOffsetsDialog::exportCsv);
    connect(importButton, &QPushButton::clicked, this, &DataOffsetsDialog::importCsv);
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    resize(560, 620);
    // Needs all widgets, the OK and Cancel buttons included, so it comes after addOkCancelButtons.
    applyTexts();
    // Connected after applyTexts has filled the grids, so nothing emitted by that first fill
    // counts as a change.
    for (EditGrid *grid : {m_inputGrid, m_outputGrid})
        connect(grid, &EditGrid::gridChanged, this, &DataOffsetsDialog::markChanged);
    guardChanges(prompt);
}

// Left to Qt, the child grids would be deleted by the QWidget base destructor, which runs after
// the members of this class are gone. Deleting a child here also removes it from its parent, so it
// is not deleted twice.
DataOffsetsDialog::~DataOffsetsDialog()
{
    // The grids show tables that are members of this class: they go first.
    delete m_inputGrid;
    delete m_outputGrid;
}

EditGrid *DataOffsetsDialog::makeByteGrid(const QString &objectName, GridTable &table, ChoiceDelegate *&delegate)
{
    auto *grid = new EditGrid(table, m_context.clipboard, m_context.language, m_prompt, this);
    grid->setObjectName(objectName);
    // The byte rows are the slave's: none is added, removed or moved.
    grid->setActionTexts({}, {}, {}, {});
    // The delegate is a child of the grid and goes with it.
    delegate = new ChoiceDelegate(grid);
    // The grid shows the byte number as row heading, not as a column, so its columns are one
    // behind the table's: OffsetColumn is 1 in the table and 0 here.
    grid->setItemDelegateForColumn(OffsetColumn - 1, delegate);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void DataOffsetsDialog::applyTexts()
{
    const auto t = [this](int index) { return m_context.text(index); };
    setWindowTitle(t(118));
    setSubtitle(t(119));
    m_selectSlaveLabel->setText(t(120));
    m_slaveGrid->setHorizontalHeaderLabels({t(121), t(122), t(123), t(124)});
    m_bytePages->setTabText(0, t(125));
    m_bytePages->setTabText(1, t(126));
    // The headings become row 0 of the tables, so they are set before fillByteGrids copies them
    // in.
    m_inputHeadings = {t(127), t(128), t(129)};
    m_outputHeadings = {t(130), t(131), t(132)};
    fillByteGrids();
    m_okButton->setText(t(133));
    m_cancelButton->setText(t(134));
    const bool deviceNet = m_context.variant.usesDeviceNet();
    m_positionHintLabel->setText(t(deviceNet ? 135 : 137));
    m_noneHintLabel->setText(t(deviceNet ? 136 : 138));
}

bool DataOffsetsDialog::load()
{
    // The files are read into a local first: after a failure the slaves, sizes and grids are still
    // those of before.
    data_offsets::OffsetsLoad loaded = data_offsets::load(m_context.files);
    if (!loaded.result) {
        m_prompt.error(loaded.result.message);
        return false;
    }
    // Must come before m_slaves is replaced. It stores the shown bytes into the old list and sets
    // m_shownSlave to -1; otherwise the next store would write old grid contents into a slave of
    // the new list.
    showSlave(-1);
    m_slaves = std::move(loaded.slaves);
    m_sizes = data_offsets::readArraySizes(m_context.files.commParameters, m_context.variant);
    showArraySizes();
    fillSlaveGrid();
    m_bytePages->setCurrentIndex(0);
    // fillSlaveGrid leaves no current cell, so this is a real change and its signal makes
    // showSlave show slave 0. Without slaves the byte grids stay as showSlave(-1) left them.
    if (!m_slaves.isEmpty())
        m_slaveGrid->setCurrentCell(0, 0);
    // Comes last, so that signals raised by the filling above do not leave the dialog marked as
    // changed.
    markUnchanged();
    return true;
}

// A failed load skips exec, so false stands for a failure as well as for Cancel.
bool DataOffsetsDialog::execute() { return load() && exec() == QDialog::Accepted; }

void DataOffsetsDialog::showArraySizes()
{
    m_inputChoices->setChoices(positionChoices(m_sizes.inputs));
    m_outputChoices->setChoices(positionChoices(m_sizes.outputs));
    // Also hides the hint again when a later load finds sizes that are not bounded.
    m_sizeHintLabel->setVisible(m_sizes.bounded());
    if (m_sizes.bounded())
        m_sizeHintLabel->setText(QStringLiteral("The array sizes in Set Communication (input %1, output %2 bytes) are "
                                                "larger than the %3 positions the gateway maps: only positions 0 to %4 "
                                                "are offered.")
                                     .arg(m_sizes.storedInputs)
                                     .arg(m_sizes.storedOutputs)
                                     .arg(data_offsets::positionCount(m_context.variant))
                                     .arg(data_offsets::positionCount(m_context.variant) - 1));
}

void DataOffsetsDialog::fillSlaveGrid()
{
    // Keeps showSlave from being called for the row and cell changes made while the grid is
    // filled.
    const QSignalBlocker blocker(m_slaveGrid);
    m_slaveGrid->setRowCount(static_cast<int>(m_slaves.size()));
    for (int r = 0; r < m_slaves.size(); ++r) {
        const data_offsets::SlaveOffsets &s = m_slaves[r];
        // The cells stand in the order of SlaveColumn, since the loop below uses the column number
        // as index.
        const QString cells[] = {QString::number(s.address), QString::number(s.inputs.size()),
                                 QString::number(s.outputs.size()), shownGsdText(s.modelName)};
        for (int c = 0; c < SlaveColumnCount; ++c)
            m_slaveGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_slaveGrid->setCurrentCell(-1, -1);
}

void DataOffsetsDialog::showSlave(int index)
{
    // A cell editor left open has written into the grid when it lost the
    // focus to the slave grid: the slave shown so far keeps it.
    storeShownBytes();
    // Any index outside the list becomes -1: with 3 slaves, 3 does, and so does the -1 the grid
    // reports when it has no current cell.
    m_shownSlave = index >= 0 && index < m_slaves.size() ? index : -1;
    fillByteGrids();
}

void DataOffsetsDialog::fillByteGrids()
{
    // Takes the place of the slave's bytes when none is shown, so both cases run through the same
    // filling.
    static const QList<ByteOffset> none;
    const data_offsets::SlaveOffsets *slave = m_shownSlave >= 0 ? &m_slaves[m_shownSlave] : nullptr;
    m_inputTable = bytesGrid(slave ? slave->inputs : none, m_inputHeadings);
    m_outputTable = bytesGrid(slave ? slave->outputs : none, m_outputHeadings);
    // The tables were replaced as a whole behind the grids, which have to be told to show them
    // anew.
    m_inputGrid->refresh();
    m_outputGrid->refresh();
}

void DataOffsetsDialog::storeShownBytes()
{
    // With -1 the index into m_slaves below would be out of range.
    if (m_shownSlave < 0)
        return;
    map_lists::storeOffsets(m_inputTable, m_slaves[m_shownSlave].inputs);
    map_lists::storeOffsets(m_outputTable, m_slaves[m_shownSlave].outputs);
}

Side DataOffsetsDialog::shownSide() const { return m_bytePages->currentIndex() == 0 ? Side::Input : Side::Output; }

// The bytes shown get the positions that follow a start the user gives,
// first proposed after the highest position any slave uses on that side.
void DataOffsetsDialog::assignConsecutively()
{
    if (m_shownSlave < 0)
        return;
    // Brings edits still in the tables into m_slaves, so that the search for the highest position
    // and the copy of the bytes below both see them.
    storeShownBytes();
    const Side side = shownSide();
    const int size = side == Side::Input ? m_sizes.inputs : m_sizes.outputs;
    // With 11 as the highest position in use, 12 is proposed; 0 remains when no byte raises it.
    int proposed = 0;
    for (const data_offsets::SlaveOffsets &s : m_slaves)
        for (const ByteOffset &b : s.bytes(side))
            proposed = std::max(proposed, data_offsets::positionOf(b.offset) + 1);
    bool ok = false;
    // The proposal is held to the last position: with size 100 and position 99 in use, proposed is
    // 100 and the field starts at 99.
    const int start = QInputDialog::getInt(this, QStringLiteral("Assign Consecutively"),
                                           QStringLiteral("First position of byte 0:"), std::min(proposed, size - 1), 0,
                                           std::max(size - 1, 0), 1, &ok);
    if (!ok)
        return;
    // A copy, so a refusal leaves both the slave and the grid unchanged.
    QList<ByteOffset> bytes = m_slaves[m_shownSlave].bytes(side);
    if (const std::optional<QString> refused = data_offsets::assignConsecutively(bytes, start, size)) {
        m_prompt.error(*refused);
        return;
    }
    // The new positions go into the grid's table, not into m_slaves; the next storeShownBytes
    // carries them over.
    GridTable &table = side == Side::Input ? m_inputTable : m_outputTable;
    map_lists::storeOffsetsInGrid(bytes, table);
    (side == Side::Input ? m_inputGrid : m_outputGrid)->changedByDialog();
}

// The shown slave's bytes of the shown side as the list of a CSV file:
// Offset and Mnemonic by byte.
map_lists::MapList DataOffsetsDialog::csvList() const
{
    const QString name = m_bytePages->currentIndex() == 0 ? QStringLiteral("offsets-input")
                                                          : QStringLiteral("offsets-output");
    return map_lists::find(m_context, name).value_or(map_lists::MapList{});
}

void DataOffsetsDialog::exportCsv()
{
    // Writes the table as it stands, including edits not yet stored in m_slaves.
    if (m_shownSlave >= 0)
        m_csv.exportList(csvList(), shownSide() == Side::Input ? m_inputTable : m_outputTable);
}

// Fills the bytes shown from a CSV file: undoable, and kept only by OK.
void DataOffsetsDialog::importCsv()
{
    if (m_shownSlave < 0)
        return;
    const bool input = shownSide() == Side::Input;
    EditGrid *grid = input ? m_inputGrid : m_outputGrid;
    // The last callback stores the table before checking, because offsetFailures looks at
    // m_slaves, where the imported bytes are then compared along with those of the other slaves.
    m_csv.importList(
        csvList(), input ? m_inputTable : m_outputTable, [grid] { grid->changedByDialog(); },
        [this] {
        storeShownBytes();
        return map_lists::offsetFailures(m_slaves, m_context.variant, m_context.language);
        });
}

// Offsets past the arrays set in Set Communication are kept when the user
// says so: the other side never sees those bytes.
bool DataOffsetsDialog::keepsOffsetsPastArrays()
{
    const QStringList past = data_offsets::offsetsPastArrays(m_slaves, m_sizes, m_context.variant);
    if (past.isEmpty())
        return true;
    return m_prompt.question(QStringLiteral("These bytes lie past the arrays set in Set Communication, so the other "
                                            "side never sees them:\n")
                             + firstLines(past).join(u'\n') + QStringLiteral("\n\nSave the offsets as they are?"));
}

void DataOffsetsDialog::confirm()
{
    // The shown slave's latest edits may exist only in the tables; the checks and the write below
    // work on m_slaves.
    storeShownBytes();
    if (const QString clash = data_offsets::duplicateMessage(m_slaves, m_context.variant, m_context.language);
        !clash.isEmpty()) {
        m_prompt.error(clash);
        return;
    }
    if (!keepsOffsetsPastArrays())
        return;
    // When writing fails, the dialog stays open with the edits in m_slaves, so OK can be tried
    // again.
    if (const FileResult written = data_offsets::write(m_context.files.dataOffsets, m_slaves); !written) {
        m_prompt.error(written.message);
        return;
    }
    accept();
}

} // namespace gw
