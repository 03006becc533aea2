#include "maps/ui/bdt_dialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "maps/bacnet_bdt.h"

namespace gw {

namespace {

// Free text with a length limit, for the IP Address column.
class LimitedTextDelegate : public QStyledItemDelegate {
public:
    LimitedTextDelegate(int maxLength, QObject *parent) : QStyledItemDelegate(parent), m_maxLength(maxLength) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setMaxLength(m_maxLength);
        return editor;
    }

private:
    int m_maxLength;
};

} // namespace

BdtDialog::BdtDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("bdtDialog"), parent),
      m_context(context),
      m_prompt(prompt),
      m_grid(bacnet_bdt::makeGrid())
{
    bacnet_bdt::fillGrid(m_grid, {});
    m_bdtGrid = new EditGrid(m_grid, context.clipboard, context.language, prompt, this);
    m_bdtGrid->setObjectName(QStringLiteral("bdtGrid"));
    m_bdtGrid->setItemDelegateForColumn(bacnet_bdt::IpAddressColumn - 1, new LimitedTextDelegate(15, m_bdtGrid));
    m_bdtGrid->horizontalHeader()->setStretchLastSection(true);
    m_bdtGrid->setMinimumSize(720, 330);
    body()->addWidget(m_bdtGrid);

    m_deleteRowButton = addButton(QStringLiteral("deleteRowButton"), QStyle::SP_TrashIcon);
    m_insertRowButton = addButton(QStringLiteral("insertRowButton"), QStyle::SP_FileDialogNewFolder);
    m_copyRowButton = addButton(QStringLiteral("copyRowButton"), QStyle::SP_FileDialogDetailedView);
    m_pasteRowButton = addButton(QStringLiteral("pasteRowButton"), QStyle::SP_FileDialogContentsView);
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    connect(m_deleteRowButton, &QPushButton::clicked, m_bdtGrid, &EditGrid::deleteRow);
    connect(m_insertRowButton, &QPushButton::clicked, m_bdtGrid, &EditGrid::insertRow);
    connect(m_copyRowButton, &QPushButton::clicked, m_bdtGrid, &EditGrid::copyRow);
    connect(m_pasteRowButton, &QPushButton::clicked, m_bdtGrid, &EditGrid::pasteRow);
    applyTexts();
}

BdtDialog::~BdtDialog()
{
    // The grid shows a table that is a member of this class: it must go
    // before the members do, not with the base class.
    delete m_bdtGrid;
}

void BdtDialog::applyTexts()
{
    const auto t = [this](int offset) { return m_context.text(kTextBase + offset); };
    setWindowTitle(t(0));
    setSubtitle(t(1));
    const std::pair<QPushButton *, int> buttons[] = {{m_okButton, 2},        {m_cancelButton, 3},
                                                     {m_deleteRowButton, 4}, {m_insertRowButton, 5},
                                                     {m_copyRowButton, 6},   {m_pasteRowButton, 7}};
    for (const auto &[button, offset] : buttons) {
        button->setText(t(offset));
        button->setToolTip(t(offset + 6));
    }
    for (int c = 0; c < bacnet_bdt::ColumnCount; ++c)
        m_grid.setText(0, c, t(14 + c));
    QStringList hints;
    for (int offset = 20; offset <= 24; ++offset)
        hints << t(offset);
    m_bdtGrid->gridModel()->setHeadingHints(hints);
    m_bdtGrid->setActionTexts(t(4), t(5), t(6), t(7));
    m_bdtGrid->setDeleteQuestion(t(29));
    m_bdtGrid->refresh();
}

bool BdtDialog::load()
{
    const bacnet_bdt::BdtLoad loaded = bacnet_bdt::read(m_context.files.bacnetBdt);
    if (!loaded.result) {
        m_prompt.error(loaded.result.message);
        return false;
    }
    bacnet_bdt::fillGrid(m_grid, loaded.rows);
    m_bdtGrid->setDoCopy(false);
    m_bdtGrid->refresh();
    m_bdtGrid->setCurrentGridRow(1);
    return true;
}

bool BdtDialog::execute()
{
    return load() && exec() == QDialog::Accepted;
}

void BdtDialog::confirm()
{
    if (const QStringList failures = bacnet_bdt::checkFailures(m_grid, m_context.language); !failures.isEmpty()) {
        m_prompt.error(failures.first());
        return;
    }
    if (FileResult r = bacnet_bdt::write(m_context.files.bacnetBdt, bacnet_bdt::usedRows(m_grid), m_context.variant);
        !r) {
        m_prompt.error(r.message);
        return;
    }
    accept();
}

} // namespace gw
