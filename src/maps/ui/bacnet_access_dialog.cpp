/*
 * Shows the BACnet read and write objects in two grids, either to edit those of one slave or to
 * view those saved in the project. openEdit and openView set m_viewOnly, fill the tables and let
 * prepareMode fit columns, editors and buttons to the mode. The grids work on the member tables,
 * whose row 0 and column 0 hold headings and row numbers, so a model index is one less than the
 * table's row or column. Edits stay in these tables until OK has passed validate and editSlave
 * copies them into the slave.
 */
#include "maps/ui/bacnet_access_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/choice_delegate.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "app/xml_tree.h"
#include "maps/ui/engineering_unit_dialog.h"
#include "profibus/network.h"

namespace gw {

using bacnet_access::Side;

// The editors of one grid: choice lists for Data Type, Position and Start
// Bit, free text elsewhere, nothing at all in view mode. Choosing a
// write-side type fills in its Length.
class BacnetAccessDialog::Delegate : public QStyledItemDelegate {
public:
    Delegate(BacnetAccessDialog &dialog, Side side, QObject *parent)
        : QStyledItemDelegate(parent), m_dialog(dialog), m_side(side)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column() + 1;
        // Without an editor the cell cannot be changed; the slave address is shown in view mode
        // only.
        if (m_dialog.m_viewOnly || column == SlaveAddressColumn)
            return nullptr;
        const QStringList list = choices(column);
        // Position is named apart because its list may be empty, for a slave without bytes in this
        // direction: the cell then still gets the choice editor and does not fall back to free
        // text.
        if (list.isEmpty() && column != PositionColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        // Qt declares createEditor const, while the shared helper takes a delegate it may change.
        return ChoiceDelegate::makeEditor(const_cast<Delegate *>(this), parent, list);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo)
            return QStyledItemDelegate::setEditorData(editor, index);
        // A value from the file that the list does not offer stays as it is.
        ChoiceDelegate::showText(combo, index.data(Qt::EditRole).toString());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Cells with free text have the standard editor, which the base class reads and writes
        // itself.
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo)
            return QStyledItemDelegate::setModelData(editor, model, index);
        model->setData(index, combo->currentText());
        if (m_side == Side::Write && index.column() + 1 == ObjectTypeColumn) {
            // A type for which no length is given leaves the Length cell as the user had it. The
            // read side never fills it in.
            if (const QString writeLength = bacnet_access::writeLengthFor(combo->currentText()); !writeLength.isEmpty()) {
                model->setData(index.siblingAtColumn(LengthColumn - 1), writeLength);
            }
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Qt toggles a check box in this event and not through an editor, so neither the missing
        // editor nor the switched-off edit triggers would stop it.
        if (m_dialog.m_viewOnly)
            return false; // check boxes do not toggle either
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    QStringList choices(int column) const
    {
        switch (column) {
        case ObjectTypeColumn:
            // The empty first choice lets the user take a type out of a row again.
            return QStringList{QString()} + bacnet_access::dataTypes(m_side);
        case PositionColumn:
            // Looked up in the dialog whenever an editor opens, so the delegate follows
            // prepareMode when the dialog is opened for another slave.
            return m_side == Side::Read ? m_dialog.m_readPositions : m_dialog.m_writePositions;
        case StartBitColumn:
            return numberTexts(8);
        default:
            return {};
        }
    }

    BacnetAccessDialog &m_dialog;
    Side m_side;
};

// The order matters: the grids need their tables, applyTexts needs the grids and buttons, and
// prepareMode comes once all of them exist. The tables have one row more than kDataRows, for the
// headings.
BacnetAccessDialog::BacnetAccessDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("bacnetAccessDialog"), parent),
      m_context(context),
      m_prompt(prompt),
      m_readGrid(kDataRows + 1, ColumnCount),
      m_writeGrid(kDataRows + 1, ColumnCount),
      m_csv(*this, context, prompt)
{
    m_slaveLabel = new QLabel(this);
    m_slaveLabel->setObjectName(QStringLiteral("slaveLabel"));
    body()->addWidget(m_slaveLabel);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    body()->addWidget(m_pages);
    // The order here is the order of the tabs, read at 0 and write at 1, which applyTexts and
    // activeGrid rely on. The pointers to the members let one loop create both grids.
    const std::pair<EditGrid **, Side> grids[] = {{&m_readObjectsGrid, Side::Read}, {&m_writeObjectsGrid, Side::Write}};
    for (const auto &[grid, side] : grids) {
        GridTable &table = side == Side::Read ? m_readGrid : m_writeGrid;
        table.setCheckColumn(SwapColumn);
        *grid = new EditGrid(table, context.clipboard, context.language, prompt, m_pages);
        EditGrid *g = *grid;
        g->setObjectName(side == Side::Read ? QStringLiteral("readObjectsGrid") : QStringLiteral("writeObjectsGrid"));
        // A view does not take ownership of its delegate, so the grid is given as its parent and
        // deletes it.
        g->setItemDelegate(new Delegate(*this, side, g));
        g->setMinimumHeight(380);
        connect(g, &QAbstractItemView::doubleClicked, this,
                [this, g](const QModelIndex &index) { cellDoubleClicked(g, index); });
        // Changes to the grid while viewing do not count as edits, so they do not mark the dialog
        // as changed.
        connect(g, &EditGrid::gridChanged, this, [this] {
            if (!m_viewOnly)
                markChanged();
        });
        m_pages->addTab(g, QString());
    }
    m_picker = new EngineeringUnitDialog(context, this);

    m_deleteRowButton = addButton(QStringLiteral("deleteRowButton"), QStyle::SP_TrashIcon);
    addCsvButtons(m_exportCsvButton, m_importCsvButton);
    // The list and the table are both chosen at the click, from the tab then shown, so they belong
    // together.
    connect(m_exportCsvButton, &QPushButton::clicked, this,
            [this] { m_csv.exportList(activeList(), activeGrid() == m_readObjectsGrid ? m_readGrid : m_writeGrid); });
    connect(m_importCsvButton, &QPushButton::clicked, this, &BacnetAccessDialog::importCsv);
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    connect(m_deleteRowButton, &QPushButton::clicked, this, [this] {
        if (!m_viewOnly)
            activeGrid()->deleteRow();
    });
    clearGrids();
    applyTexts();
    prepareMode();
    // Typed rows are not dropped without a question.
    guardChanges(prompt);
}

BacnetAccessDialog::~BacnetAccessDialog()
{
    // The grids show tables that are members of this class: they must go
    // before the members do, not with the base class.
    delete m_readObjectsGrid;
    delete m_writeObjectsGrid;
}

void BacnetAccessDialog::applyTexts()
{
    setWindowTitle(m_context.text(410));
    setSubtitle(m_context.text(411));
    m_pages->setTabText(0, m_context.text(412));
    m_pages->setTabText(1, m_context.text(413));
    m_okButton->setText(m_context.text(428));
    m_cancelButton->setText(m_context.text(429));
    m_deleteRowButton->setText(m_context.text(430));
    // The headings are cells of row 0, written straight into the tables; the refresh below makes
    // the grids show them.
    for (int c = 0; c < ColumnCount; ++c) {
        m_readGrid.setText(0, c, m_context.text(bacnet_access::headingText(Side::Read, c)));
        m_writeGrid.setText(0, c, m_context.text(bacnet_access::headingText(Side::Write, c)));
    }
    for (EditGrid *g : {m_readObjectsGrid, m_writeObjectsGrid}) {
        g->setDeleteQuestion(m_context.text(431));
        g->refresh();
    }
    fitColumns();
}

// Every column as wide as its heading and the longest text it can hold (the
// data types in full); the Mnemonic takes the room left.
void BacnetAccessDialog::fitColumns()
{
    const std::pair<EditGrid *, Side> grids[] = {{m_readObjectsGrid, Side::Read}, {m_writeObjectsGrid, Side::Write}};
    for (const auto &[grid, side] : grids) {
        const QMap<int, QStringList> samples{
            {ObjectTypeColumn, bacnet_access::dataTypes(side)},
            {EngineeringUnitColumn, {QStringLiteral("65535")}},
            {SlaveAddressColumn, {QStringLiteral("126")}},
            {PositionColumn, {QStringLiteral("1000")}},
            {StartBitColumn, {QStringLiteral("7")}},
            {LengthColumn, {QStringLiteral("8")}},
            {MnemonicColumn, {QStringLiteral("Boiler_Flow_Temp")}},
        };
        grid->fitColumns(samples, MnemonicColumn);
    }
}

void BacnetAccessDialog::clearGrids()
{
    for (GridTable *grid : {&m_readGrid, &m_writeGrid})
        grid->clearData();
}

// Needs m_viewOnly and, for editing, the byte counts to be set already, as the position lists are
// built from them. View mode leaves the old lists alone, since no editor opens there to use them.
void BacnetAccessDialog::prepareMode()
{
    if (!m_viewOnly) {
        m_readPositions = numberTexts(m_inputBytes);
        m_writePositions = numberTexts(m_outputBytes);
    }
    // Double-click is left out of the triggers because cellDoubleClicked handles it and decides
    // between the cell's editor and the unit picker.
    const auto triggers = m_viewOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                           | QAbstractItemView::SelectedClicked;
    for (EditGrid *g : {m_readObjectsGrid, m_writeObjectsGrid}) {
        g->setColumnHidden(SlaveAddressColumn - 1, !m_viewOnly);
        g->setEditTriggers(triggers);
        g->setActionTexts(m_viewOnly ? QString() : m_context.text(430), {}, {}, {});
        g->refresh();
    }
    fitColumns(); // the slave address column comes and goes
    m_cancelButton->setVisible(!m_viewOnly);
    m_deleteRowButton->setVisible(!m_viewOnly);
    m_slaveLabel->setVisible(!m_viewOnly);
    m_exportCsvButton->setVisible(!m_viewOnly);
    m_importCsvButton->setVisible(!m_viewOnly);
}

bool BacnetAccessDialog::openEdit(const Slave &device, int otherObjects)
{
    // Checked before anything is changed, so a refused slave leaves the dialog as it was. Rows are
    // not cut off to fit, because editSlave replaces both lists of the slave with what the grids
    // hold and the rest would be lost.
    const qsizetype longest = std::max(device.bacnetReadRules.size(), device.bacnetWriteRules.size());
    if (longest > kDataRows) {
        m_prompt.error(QStringLiteral("PROFIBUS slave %1 has %2 BACnet objects in one list; the lists hold at most %3")
                           .arg(device.address)
                           .arg(longest)
                           .arg(kDataRows));
        return false;
    }
    m_inputBytes = device.inputLength;
    m_outputBytes = device.outputLength;
    m_slaveLabel->setText(bacnet_access::slaveHeading(device));
    m_viewOnly = false;
    // Objects counted outside this slave; validate adds them to the rows of both grids to compare
    // the sum with the gateway's capacity.
    m_otherObjects = otherObjects;
    clearGrids();
    int row = 0;
    // The row number is raised before use, so the first rule goes to row 1, below the headings.
    for (const BacnetObjectRule &r : device.bacnetReadRules)
        bacnet_access::setRule(m_readGrid, ++row, r);
    row = 0;
    for (const BacnetObjectRule &r : device.bacnetWriteRules)
        bacnet_access::setRule(m_writeGrid, ++row, r);
    prepareMode();
    // Comes last, so that filling the grids does not count as an edit by the user.
    markUnchanged();
    return true;
}

QList<BacnetObjectRule> BacnetAccessDialog::readRules() const { return bacnet_access::rulesOf(m_readGrid); }
QList<BacnetObjectRule> BacnetAccessDialog::writeRules() const { return bacnet_access::rulesOf(m_writeGrid); }

bool BacnetAccessDialog::editSlave(Slave &device, int otherObjects)
{
    // Refused or cancelled, the slave keeps its old rules; after OK both lists are replaced whole,
    // so a row deleted in the grid is gone from the slave too.
    if (!openEdit(device, otherObjects) || exec() != QDialog::Accepted)
        return false;
    device.bacnetReadRules = readRules();
    device.bacnetWriteRules = writeRules();
    return true;
}

bool BacnetAccessDialog::openView()
{
    m_viewOnly = true;
    clearGrids();
    prepareMode();
    // Set before the file is read, so the view counts as unchanged on each way out below.
    markUnchanged();
    const QString &path = m_context.files.bacnetAccess;
    // A project without the file shows two empty lists and still counts as opened; only a file
    // that cannot be loaded gives false, after its message.
    if (!QFileInfo::exists(path))
        return true;
    XmlTree doc;
    if (FileResult r = doc.load(path); !r) {
        m_prompt.error(r.message);
        return false;
    }
    const XmlElement root = doc.documentElement();
    const std::pair<const char *, GridTable *> sections[] = {{"BACnet_in_Read", &m_readGrid},
                                                             {"BACnet_in_Write", &m_writeGrid}};
    for (const auto &[name, grid] : sections) {
        int row = 0;
        const XmlElement section = root.firstChildElement(QString::fromLatin1(name));
        // Rows beyond kDataRows are left out here, where openEdit refuses the slave: the view is
        // not written back, so nothing is lost in the file.
        for (XmlElement e = section.firstChildElement(u"row"); !e.isNull() && row < kDataRows;
             e = e.nextSiblingElement(u"row")) {
            ++row;
            // Starts at the first data column and leaves the row number in column 0 as clearGrids
            // set it.
            for (int c = ObjectTypeColumn; c < ColumnCount; ++c) {
                const QString attribute = bacnet_access::attributeOf(c);
                // A row without the swap attribute is shown as not swapped. An attribute that is
                // present but empty keeps its empty text.
                const bool missingSwap = c == SwapColumn && !e.hasAttribute(attribute);
                grid->setText(row, c, missingSwap ? QStringLiteral("N") : e.attribute(attribute).toString());
            }
        }
    }
    // prepareMode refreshed the grids before the rows were read, so they have to be refreshed once
    // more.
    m_readObjectsGrid->refresh();
    m_writeObjectsGrid->refresh();
    return true;
}

void BacnetAccessDialog::viewSaved()
{
    if (openView())
        exec();
}

void BacnetAccessDialog::showEvent(QShowEvent *event)
{
    // The dialog can be shown again after it was closed; it then starts on the read objects,
    // whichever tab was open last.
    m_pages->setCurrentIndex(0);
    DialogFrame::showEvent(event);
}

map_lists::MapList BacnetAccessDialog::activeList() const
{
    const QString name = activeGrid() == m_readObjectsGrid ? QStringLiteral("bacnet-read")
                                                           : QStringLiteral("bacnet-write");
    // The names must match those in map_lists. If the variant has no such list, the result is an
    // empty one without columns.
    return map_lists::find(m_context, name).value_or(map_lists::MapList{});
}

// Fills the shown list of the slave from a CSV file: undoable, and kept
// only by OK; the rows that do not pass the checks yet are named.
void BacnetAccessDialog::importCsv()
{
    EditGrid *grid = activeGrid();
    // The import fills the table directly, so the first callback lets the grid know of it. The
    // second checks the rows of both lists, though one was filled, with the same call as validate;
    // capacity and shared bytes are not looked at until OK.
    m_csv.importList(
        activeList(), grid == m_readObjectsGrid ? m_readGrid : m_writeGrid, [grid] { grid->changedByDialog(); },
        [this] {
        return bacnet_access::checkFailures(bacnet_access::usedRows(m_readGrid), bacnet_access::usedRows(m_writeGrid),
                                            m_inputBytes, m_outputBytes, m_context.language);
        });
}

EditGrid *BacnetAccessDialog::activeGrid() const
{
    // Any tab index other than 1 counts as the read grid, including the -1 Qt gives when there is
    // no current tab.
    return m_pages->currentIndex() == 1 ? m_writeObjectsGrid : m_readObjectsGrid;
}

// Goes from errors to doubts: failing rows, then the capacity of the gateway, and last the
// question about shared bytes, so the user is not asked about rows that must change anyway. One
// message is shown per attempt, the first failure, and the dialog stays open.
bool BacnetAccessDialog::validate()
{
    const QStringList failures = bacnet_access::checkFailures(bacnet_access::usedRows(m_readGrid),
                                                              bacnet_access::usedRows(m_writeGrid), m_inputBytes,
                                                              m_outputBytes, m_context.language);
    if (!failures.isEmpty()) {
        m_prompt.error(failures.first());
        return false;
    }
    // The capacity holds for the whole gateway: with 30 objects elsewhere, 5 read and 3 written
    // here, 38 is compared with it.
    const int objects = m_otherObjects + bacnet_access::objectCount(readRules())
                        + bacnet_access::objectCount(writeRules());
    // Worked out anew at each OK, since it depends on the communication parameters saved in the
    // project.
    const int capacity = bacnet_access::objectCapacity(bacnet_access::longDescriptions(m_context.files.commParameters));
    if (const std::optional<QString> failure = bacnet_access::capacityFailure(objects, capacity)) {
        m_prompt.error(*failure);
        return false;
    }
    return keepsSharedData();
}

// Objects that read or write the same bytes are allowed, but seldom meant.
bool BacnetAccessDialog::keepsSharedData()
{
    // Read objects are compared among themselves within the input bytes, and write objects within
    // the output bytes. A read and a write object at the same position do not share data and give
    // no warning.
    const QStringList warnings = bacnet_access::overlapWarnings(bacnet_access::usedRows(m_readGrid), Side::Read,
                                                                m_inputBytes, m_context.language)
                                 + bacnet_access::overlapWarnings(bacnet_access::usedRows(m_writeGrid), Side::Write,
                                                                  m_outputBytes, m_context.language);
    if (warnings.isEmpty())
        return true;
    // Answering no makes validate fail, which keeps the dialog open with the rows as typed.
    return m_prompt.question(firstLines(warnings).join(u'\n') + QStringLiteral("\n\nKeep these objects as they are?"));
}

void BacnetAccessDialog::confirm()
{
    // Viewing skips the checks: its rows come from the file, and the byte counts may still be
    // those of a slave edited before.
    if (m_viewOnly || validate())
        accept();
}

void BacnetAccessDialog::cellDoubleClicked(EditGrid *grid, const QModelIndex &index)
{
    if (m_viewOnly || !index.isValid())
        return;
    if (index.column() + 1 != EngineeringUnitColumn) {
        // Check boxes and cells without an editor have nothing to open.
        grid->editCell(index);
        return;
    }
    // The picker's result goes straight into the table, past the model, so the model index is
    // turned into a table row by adding 1.
    GridTable &table = grid == m_readObjectsGrid ? m_readGrid : m_writeGrid;
    const int row = index.row() + 1;
    // Leaving the picker without a choice gives no value; the cell then stays as it is and the
    // grid is not told of a change.
    if (const std::optional<QString> unit = m_picker->pick(table.text(row, EngineeringUnitColumn))) {
        table.setText(row, EngineeringUnitColumn, *unit);
        // Tells the grid about a change it did not make itself, as after an import.
        grid->changedByDialog();
    }
}

} // namespace gw
