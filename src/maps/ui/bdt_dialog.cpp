#include "maps/ui/bdt_dialog.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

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
        // An editor that is not a line edit is handed back as it is, without a limit.
        if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setMaxLength(m_maxLength);
        return editor;
    }

private:
    int m_maxLength;
};

} // namespace

BdtDialog::BdtDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : GridMapDialog(context, prompt, QStringLiteral("bdtDialog"), bacnet_bdt::makeGrid(), QStringLiteral("bdtGrid"),
                    kTextBase, parent)
{
    bacnet_bdt::fillGrid(m_grid, {});
    gridView()->setItemDelegateForColumn(bacnet_bdt::IpAddressColumn - 1, new LimitedTextDelegate(15, gridView()));
    gridView()->setMinimumHeight(330);
    offerCsv(QStringLiteral("bdt"));
    applyTexts();
}

void BdtDialog::applyTexts()
{
    for (int c = 0; c < bacnet_bdt::ColumnCount; ++c)
        m_grid.setText(0, c, m_context.text(bacnet_bdt::headingText(c)));
    QStringList hints;
    for (int offset = 20; offset <= 24; ++offset)
        hints << blockText(offset);
    gridView()->gridModel()->setHeadingHints(hints);
    applyFrameTexts(29);
    // Whole addresses and masks; the Mnemonic takes the room left.
    const QString widest = QStringLiteral("255.255.255.255");
    gridView()->fitColumns({{bacnet_bdt::IpAddressColumn, {widest}},
                            {bacnet_bdt::SubnetMaskColumn, {widest}},
                            {bacnet_bdt::PortColumn, {QStringLiteral("65535")}},
                            {bacnet_bdt::MnemonicColumn, {QStringLiteral("Main BBMD of the plant")}}},
                           bacnet_bdt::MnemonicColumn);
}

bool BdtDialog::load()
{
    const bacnet_bdt::BdtLoad loaded = bacnet_bdt::read(m_context.files.bacnetBdt);
    // The lambda refers to the local variable loaded, so it must run before this method returns.
    return reloaded(loaded.result, [&] { bacnet_bdt::fillGrid(m_grid, loaded.rows); });
}

void BdtDialog::confirm()
{
    if (const QStringList failures = bacnet_bdt::checkFailures(m_grid, m_context.language); !failures.isEmpty()) {
        // Only the first failure is reported, and the dialog stays open; any others turn up at the
        // next OK.
        m_prompt.error(failures.first());
        return;
    }
    acceptWritten(bacnet_bdt::write(m_context.files.bacnetBdt, bacnet_bdt::usedRows(m_grid), m_context.variant));
}

} // namespace gw
