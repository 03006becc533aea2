#include "profibus/ui/data_offsets_dialog.h"

#include <QAbstractTableModel>
#include <QHeaderView>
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
#include "app/user_prompt.h"

namespace gw {

using data_offsets::ByteOffset;
using data_offsets::Side;

namespace {

enum ByteColumn { ByteNumberColumn, OffsetColumn, MnemonicColumn, ByteColumnCount };
enum SlaveColumn { AddressColumn, InputCountColumn, OutputCountColumn, ModelColumn, SlaveColumnCount };

QStringList positionChoices(int size) { return QStringList{data_offsets::noPosition()} + numberTexts(size); }

} // namespace

// The bytes of one side of the slave shown: Byte (read-only), Offset and
// Mnemonic. Edits go straight into the slave's list, so they survive a
// change of the slave shown.
class DataOffsetsDialog::ByteModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setBytes(QList<ByteOffset> *bytes)
    {
        beginResetModel();
        m_bytes = bytes;
        endResetModel();
    }

    void setHeadings(const QStringList &headings)
    {
        m_headings = headings;
        emit headerDataChanged(Qt::Horizontal, 0, ByteColumnCount - 1);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_bytes ? 0 : static_cast<int>(m_bytes->size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ByteColumnCount; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !m_bytes || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const ByteOffset &b = m_bytes->at(index.row());
        switch (index.column()) {
        case ByteNumberColumn:
            return index.row();
        case OffsetColumn:
            return b.offset;
        default:
            return b.mnemonic;
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || !m_bytes || role != Qt::EditRole || index.column() == ByteNumberColumn)
            return false;
        ByteOffset &b = (*m_bytes)[index.row()];
        (index.column() == OffsetColumn ? b.offset : b.mnemonic) = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return index.column() == ByteNumberColumn ? base : base | Qt::ItemIsEditable;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headings.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<ByteOffset> *m_bytes = nullptr;
    QStringList m_headings;
};

DataOffsetsDialog::DataOffsetsDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("dataOffsetsDialog"), parent),
      m_context(context),
      m_prompt(prompt),
      m_csv(*this, context, prompt)
{
    m_selectSlaveLabel = new QLabel(this);
    m_selectSlaveLabel->setObjectName(QStringLiteral("selectSlaveLabel"));
    m_slaveGrid = new QTableWidget(0, SlaveColumnCount, this);
    m_slaveGrid->setObjectName(QStringLiteral("slaveGrid"));
    m_slaveGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slaveGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_slaveGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_slaveGrid->verticalHeader()->hide();
    m_slaveGrid->horizontalHeader()->setStretchLastSection(true);
    m_slaveGrid->setMinimumHeight(150);
    m_selectSlaveLabel->setBuddy(m_slaveGrid);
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
    m_inputGrid = makeByteGrid(QStringLiteral("inputGrid"), m_inputModel, m_inputChoices);
    m_outputGrid = makeByteGrid(QStringLiteral("outputGrid"), m_outputModel, m_outputChoices);
    m_bytePages->addTab(m_inputGrid, QString());
    m_bytePages->addTab(m_outputGrid, QString());

    for (QWidget *w : std::initializer_list<QWidget *>{m_selectSlaveLabel, m_slaveGrid, m_positionHintLabel,
                                                       m_noneHintLabel, m_sizeHintLabel, m_bytePages})
        body()->addWidget(w);
    body()->setStretchFactor(m_bytePages, 1);
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
    addCsvButtons(exportButton, importButton);
    connect(exportButton, &QPushButton::clicked, this, &DataOffsetsDialog::exportCsv);
    connect(importButton, &QPushButton::clicked, this, &DataOffsetsDialog::importCsv);
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    resize(560, 620);
    applyTexts();
    for (ByteModel *model : {m_inputModel, m_outputModel})
        connect(model, &QAbstractItemModel::dataChanged, this, &DataOffsetsDialog::markChanged);
    guardChanges(prompt);
}

DataOffsetsDialog::~DataOffsetsDialog()
{
    // The byte models point into m_slaves: the views go first.
    m_inputModel->setBytes(nullptr);
    m_outputModel->setBytes(nullptr);
}

QTableView *DataOffsetsDialog::makeByteGrid(const QString &objectName, ByteModel *&model, ChoiceDelegate *&delegate)
{
    auto *grid = new QTableView(this);
    grid->setObjectName(objectName);
    model = new ByteModel(grid);
    grid->setModel(model);
    delegate = new ChoiceDelegate(grid);
    grid->setItemDelegateForColumn(OffsetColumn, delegate);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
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
    m_inputModel->setHeadings({t(127), t(128), t(129)});
    m_outputModel->setHeadings({t(130), t(131), t(132)});
    m_okButton->setText(t(133));
    m_cancelButton->setText(t(134));
    const bool deviceNet = m_context.variant.usesDeviceNet();
    m_positionHintLabel->setText(t(deviceNet ? 135 : 137));
    m_noneHintLabel->setText(t(deviceNet ? 136 : 138));
}

bool DataOffsetsDialog::load()
{
    data_offsets::OffsetsLoad loaded = data_offsets::load(m_context.files);
    if (!loaded.result) {
        m_prompt.error(loaded.result.message);
        return false;
    }
    showSlave(-1);
    m_slaves = std::move(loaded.slaves);
    m_sizes = data_offsets::readArraySizes(m_context.files.commParameters, m_context.variant);
    showArraySizes();
    fillSlaveGrid();
    m_bytePages->setCurrentIndex(0);
    if (!m_slaves.isEmpty())
        m_slaveGrid->setCurrentCell(0, 0);
    markUnchanged();
    return true;
}

bool DataOffsetsDialog::execute() { return load() && exec() == QDialog::Accepted; }

void DataOffsetsDialog::showArraySizes()
{
    m_inputChoices->setChoices(positionChoices(m_sizes.inputs));
    m_outputChoices->setChoices(positionChoices(m_sizes.outputs));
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
    const QSignalBlocker blocker(m_slaveGrid);
    m_slaveGrid->setRowCount(static_cast<int>(m_slaves.size()));
    for (int r = 0; r < m_slaves.size(); ++r) {
        const data_offsets::SlaveOffsets &s = m_slaves[r];
        const QString cells[] = {QString::number(s.address), QString::number(s.inputs.size()),
                                 QString::number(s.outputs.size()), shownGsdText(s.modelName)};
        for (int c = 0; c < SlaveColumnCount; ++c)
            m_slaveGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_slaveGrid->setCurrentCell(-1, -1);
}

void DataOffsetsDialog::showSlave(int index)
{
    // A cell editor left open has written into the slave shown so far when
    // it lost the focus to the slave grid.
    m_shownSlave = index >= 0 && index < m_slaves.size() ? index : -1;
    data_offsets::SlaveOffsets *slave = m_shownSlave >= 0 ? &m_slaves[m_shownSlave] : nullptr;
    m_inputModel->setBytes(slave ? &slave->bytes(Side::Input) : nullptr);
    m_outputModel->setBytes(slave ? &slave->bytes(Side::Output) : nullptr);
}

// The shown slave's bytes of the shown side as the list of a CSV file:
// Offset and Mnemonic by byte.
map_lists::MapList DataOffsetsDialog::csvList() const
{
    const QString name = m_bytePages->currentIndex() == 0 ? QStringLiteral("offsets-input")
                                                          : QStringLiteral("offsets-output");
    return map_lists::find(m_context, name).value_or(map_lists::MapList{});
}

GridTable DataOffsetsDialog::shownBytes() const
{
    return map_lists::offsetsGrid(
        m_slaves[m_shownSlave].bytes(m_bytePages->currentIndex() == 0 ? Side::Input : Side::Output));
}

void DataOffsetsDialog::exportCsv()
{
    if (m_shownSlave >= 0)
        m_csv.exportList(csvList(), shownBytes());
}

void DataOffsetsDialog::importCsv()
{
    if (m_shownSlave < 0)
        return;
    GridTable grid = shownBytes();
    const Side side = m_bytePages->currentIndex() == 0 ? Side::Input : Side::Output;
    const auto filled = [this, &grid, side] {
        map_lists::storeOffsets(grid, m_slaves[m_shownSlave].bytes(side));
        showSlave(m_shownSlave);
        markChanged();
    };
    m_csv.importList(csvList(), grid, filled,
                     [this] { return map_lists::offsetFailures(m_slaves, m_context.variant, m_context.language); });
}

void DataOffsetsDialog::confirm()
{
    if (const QString clash = data_offsets::duplicateMessage(m_slaves, m_context.variant, m_context.language);
        !clash.isEmpty()) {
        m_prompt.error(clash);
        return;
    }
    if (const FileResult written = data_offsets::write(m_context.files.dataOffsets, m_slaves); !written) {
        m_prompt.error(written.message);
        return;
    }
    accept();
}

} // namespace gw
