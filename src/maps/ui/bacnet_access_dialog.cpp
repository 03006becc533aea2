#include "maps/ui/bacnet_access_dialog.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "maps/ui/eng_unit_dialog.h"
#include "profibus/network.h"

namespace gw {

using bacnet_access::Side;

namespace {

constexpr int kReadHeadings[] = {414, 415, 416, 941, 417, 418, 419, 1082, 420};
constexpr int kWriteHeadings[] = {421, 422, 423, 942, 424, 425, 426, 1083, 427};

// The file attribute of each rule column, in column order from Data Type.
const char *const kAttributes[] = {"Data_Type", "Eng_Unit", "ID_PROFIBUS", "Position", "Bit", "Length", "Swap", "Mnemonic"};

QStringList numbers(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

void setRule(GridTable &grid, int row, const TBACnet_Rule &r)
{
    using C = TFBACnetSetAccess::Column;
    grid.setText(row, C::DataType, r.DataType);
    grid.setText(row, C::EngUnit, r.EngUnit);
    grid.setText(row, C::Position, r.Position);
    grid.setText(row, C::StartBit, r.StartBit);
    grid.setText(row, C::Length, r.Length);
    grid.setText(row, C::Swap, r.Swap);
    grid.setText(row, C::Mnemonic, r.Mnemonic);
}

TBACnet_Rule ruleAt(const GridTable &grid, int row)
{
    using C = TFBACnetSetAccess::Column;
    TBACnet_Rule r;
    r.DataType = grid.text(row, C::DataType);
    r.EngUnit = grid.text(row, C::EngUnit);
    r.Position = grid.text(row, C::Position);
    r.StartBit = grid.text(row, C::StartBit);
    r.Length = grid.text(row, C::Length);
    // An untouched check box is unchecked, which is "N".
    r.Swap = grid.text(row, C::Swap).isEmpty() ? QStringLiteral("N") : grid.text(row, C::Swap);
    r.Mnemonic = grid.text(row, C::Mnemonic);
    return r;
}

// Every row with a Data Type, with its row number. A row left blank in
// between does not end the list: what follows it is kept and checked.
QList<bacnet_access::NumberedRule> usedRows(const GridTable &grid)
{
    QList<bacnet_access::NumberedRule> rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (!grid.text(r, TFBACnetSetAccess::DataType).trimmed().isEmpty())
            rows << bacnet_access::NumberedRule{r, ruleAt(grid, r)};
    return rows;
}

QList<TBACnet_Rule> rulesOf(const GridTable &grid)
{
    QList<TBACnet_Rule> rules;
    for (const bacnet_access::NumberedRule &n : usedRows(grid))
        rules << n.rule;
    return rules;
}

} // namespace

// The editors of one grid: choice lists for Data Type, Position and Start
// Bit, free text elsewhere, nothing at all in view mode. Choosing a
// write-side type fills in its Length.
class TFBACnetSetAccess::Delegate : public QStyledItemDelegate {
public:
    Delegate(TFBACnetSetAccess &dialog, Side side, QObject *parent)
        : QStyledItemDelegate(parent), m_dialog(dialog), m_side(side)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column() + 1;
        if (m_dialog.Only_View || column == IdProfibus)
            return nullptr;
        const QStringList list = choices(column);
        if (list.isEmpty() && column != Position)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->addItems(list);
        auto *self = const_cast<Delegate *>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo)
            return QStyledItemDelegate::setEditorData(editor, index);
        const QString text = index.data(Qt::EditRole).toString();
        int i = combo->findText(text);
        if (i < 0 && !text.isEmpty()) {
            // A value from the file that the list does not offer stays as it is.
            combo->addItem(text);
            i = combo->count() - 1;
        }
        combo->setCurrentIndex(i);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo)
            return QStyledItemDelegate::setModelData(editor, model, index);
        model->setData(index, combo->currentText());
        if (m_side == Side::Write && index.column() + 1 == DataType) {
            if (const QString length = bacnet_access::writeLengthFor(combo->currentText()); !length.isEmpty()) {
                model->setData(index.siblingAtColumn(Length - 1), length);
            }
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (m_dialog.Only_View)
            return false; // check boxes do not toggle either
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    QStringList choices(int column) const
    {
        switch (column) {
        case DataType:
            return QStringList{QString()} + bacnet_access::dataTypes(m_side);
        case Position:
            return m_side == Side::Read ? m_dialog.m_readPositions : m_dialog.m_writePositions;
        case StartBit:
            return numbers(8);
        default:
            return {};
        }
    }

    TFBACnetSetAccess &m_dialog;
    Side m_side;
};

TFBACnetSetAccess::TFBACnetSetAccess(Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFBACnetSetAccess"), parent),
      m_comon(comon),
      m_prompt(prompt),
      m_readGrid(kDataRows + 1, ColumnCount),
      m_writeGrid(kDataRows + 1, ColumnCount)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    body()->addWidget(m_pages);
    const std::pair<EditGrid **, Side> grids[] = {{&ACG_BACnet_in_Read, Side::Read}, {&ACG_BACnet_in_Write, Side::Write}};
    for (const auto &[grid, side] : grids) {
        GridTable &table = side == Side::Read ? m_readGrid : m_writeGrid;
        table.setCheckColumn(Swap);
        *grid = new EditGrid(table, comon.clipboard, comon.language, prompt, m_pages);
        EditGrid *g = *grid;
        g->setObjectName(side == Side::Read ? QStringLiteral("ACG_BACnet_in_Read") : QStringLiteral("ACG_BACnet_in_Write"));
        g->setItemDelegate(new Delegate(*this, side, g));
        g->horizontalHeader()->setStretchLastSection(true);
        g->setMinimumSize(820, 380);
        connect(g, &QAbstractItemView::doubleClicked, this,
                [this, g](const QModelIndex &index) { cellDoubleClicked(g, index); });
        m_pages->addTab(g, QString());
    }
    m_picker = new TFBACnet_Eng_Unit(comon, this);

    Btn_Delete_Row = addButton(QStringLiteral("Btn_Delete_Row"), QStyle::SP_TrashIcon);
    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_Delete_Row, &QPushButton::clicked, this, [this] {
        if (!Only_View)
            activeGrid()->deleteRow();
    });
    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnetSetAccess::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    clearGrids();
    Set_Lang();
    prepareMode();
}

TFBACnetSetAccess::~TFBACnetSetAccess()
{
    // The grids show tables that are members of this class: they must go
    // before the members do, not with the base class.
    delete ACG_BACnet_in_Read;
    delete ACG_BACnet_in_Write;
}

void TFBACnetSetAccess::Set_Lang()
{
    setWindowTitle(m_comon.text(410));
    setSubtitle(m_comon.text(411));
    m_pages->setTabText(0, m_comon.text(412));
    m_pages->setTabText(1, m_comon.text(413));
    Btn_OK->setText(m_comon.text(428));
    Btn_Cancel->setText(m_comon.text(429));
    Btn_Delete_Row->setText(m_comon.text(430));
    for (int c = 0; c < ColumnCount; ++c) {
        m_readGrid.setText(0, c, m_comon.text(kReadHeadings[c]));
        m_writeGrid.setText(0, c, m_comon.text(kWriteHeadings[c]));
    }
    for (EditGrid *g : {ACG_BACnet_in_Read, ACG_BACnet_in_Write}) {
        g->setDeleteQuestion(m_comon.text(431));
        g->refresh();
    }
}

void TFBACnetSetAccess::clearGrids()
{
    for (GridTable *grid : {&m_readGrid, &m_writeGrid})
        for (int r = 1; r < grid->rowCount(); ++r) {
            grid->setText(r, N, QString::number(r));
            for (int c = DataType; c < ColumnCount; ++c)
                grid->setText(r, c, QString());
        }
}

void TFBACnetSetAccess::prepareMode()
{
    if (!Only_View) {
        m_readPositions = numbers(NByte_IN);
        m_writePositions = numbers(NByte_OUT);
    }
    const auto triggers = Only_View ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::SelectedClicked;
    for (EditGrid *g : {ACG_BACnet_in_Read, ACG_BACnet_in_Write}) {
        g->setColumnHidden(IdProfibus - 1, !Only_View);
        g->setEditTriggers(triggers);
        g->setActionTexts(Only_View ? QString() : m_comon.text(430), {}, {}, {});
        g->refresh();
    }
    Btn_Cancel->setVisible(!Only_View);
    Btn_Delete_Row->setVisible(!Only_View);
}

bool TFBACnetSetAccess::openEdit(const Device &device, int otherObjects)
{
    const qsizetype longest = std::max(device.BACnet_Object_Read_List.size(), device.BACnet_Object_Write_List.size());
    if (longest > kDataRows) {
        m_prompt.error(QStringLiteral("PROFIBUS slave %1 has %2 BACnet objects in one list; the lists hold at most %3")
                           .arg(device.ID)
                           .arg(longest)
                           .arg(kDataRows));
        return false;
    }
    NByte_IN = device.Num_Inp;
    NByte_OUT = device.Num_Out;
    Only_View = false;
    m_otherObjects = otherObjects;
    clearGrids();
    int row = 0;
    for (const TBACnet_Rule &r : device.BACnet_Object_Read_List)
        setRule(m_readGrid, ++row, r);
    row = 0;
    for (const TBACnet_Rule &r : device.BACnet_Object_Write_List)
        setRule(m_writeGrid, ++row, r);
    prepareMode();
    return true;
}

QList<TBACnet_Rule> TFBACnetSetAccess::readRules() const { return rulesOf(m_readGrid); }
QList<TBACnet_Rule> TFBACnetSetAccess::writeRules() const { return rulesOf(m_writeGrid); }

bool TFBACnetSetAccess::editDevice(Device &device, int otherObjects)
{
    if (!openEdit(device, otherObjects) || exec() != QDialog::Accepted)
        return false;
    device.BACnet_Object_Read_List = readRules();
    device.BACnet_Object_Write_List = writeRules();
    return true;
}

bool TFBACnetSetAccess::openView()
{
    Only_View = true;
    clearGrids();
    prepareMode();
    const QString &path = m_comon.files.File_BACnet_SetAccess;
    if (!QFileInfo::exists(path))
        return true;
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r) {
        m_prompt.error(r.message);
        return false;
    }
    const QDomElement root = doc.documentElement();
    const std::pair<const char *, GridTable *> sections[] = {{"BACnet_in_Read", &m_readGrid},
                                                             {"BACnet_in_Write", &m_writeGrid}};
    for (const auto &[name, grid] : sections) {
        int row = 0;
        const QDomElement section = root.firstChildElement(QLatin1String(name));
        for (QDomElement e = section.firstChildElement(QStringLiteral("row")); !e.isNull() && row < kDataRows;
             e = e.nextSiblingElement(QStringLiteral("row"))) {
            ++row;
            for (int c = DataType; c < ColumnCount; ++c) {
                const QString attribute = QLatin1String(kAttributes[c - 1]);
                grid->setText(row, c, c == Swap ? e.attribute(attribute, QStringLiteral("N")) : e.attribute(attribute));
            }
        }
    }
    ACG_BACnet_in_Read->refresh();
    ACG_BACnet_in_Write->refresh();
    return true;
}

void TFBACnetSetAccess::viewSaved()
{
    if (openView())
        exec();
}

void TFBACnetSetAccess::showEvent(QShowEvent *event)
{
    m_pages->setCurrentIndex(0);
    DialogFrame::showEvent(event);
}

EditGrid *TFBACnetSetAccess::activeGrid() const
{
    return m_pages->currentIndex() == 1 ? ACG_BACnet_in_Write : ACG_BACnet_in_Read;
}

bool TFBACnetSetAccess::Controllo_dati()
{
    const QStringList failures =
        bacnet_access::checkFailures(usedRows(m_readGrid), usedRows(m_writeGrid), NByte_IN, NByte_OUT, m_comon.language);
    if (!failures.isEmpty()) {
        m_prompt.error(failures.first());
        return false;
    }
    const int objects =
        m_otherObjects + bacnet_access::objectCount(readRules()) + bacnet_access::objectCount(writeRules());
    const int capacity = bacnet_access::objectCapacity(bacnet_access::longDescriptions(m_comon.files.File_Pargen));
    if (const std::optional<QString> failure = bacnet_access::capacityFailure(objects, capacity)) {
        m_prompt.error(*failure);
        return false;
    }
    return true;
}

void TFBACnetSetAccess::Btn_OKClick()
{
    if (Only_View || Controllo_dati())
        accept();
}

void TFBACnetSetAccess::cellDoubleClicked(EditGrid *grid, const QModelIndex &index)
{
    if (Only_View || !index.isValid())
        return;
    if (index.column() + 1 != EngUnit) {
        grid->edit(index);
        return;
    }
    GridTable &table = grid == ACG_BACnet_in_Read ? m_readGrid : m_writeGrid;
    const int row = index.row() + 1;
    if (const std::optional<QString> unit = m_picker->pick(table.text(row, EngUnit))) {
        table.setText(row, EngUnit, *unit);
        grid->refresh();
    }
}

} // namespace gw
