#include "maps/ui/bdt_dialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/comon.h"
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

TFBACnet_BDT::TFBACnet_BDT(Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFBACnet_BDT"), parent),
      m_comon(comon),
      m_prompt(prompt),
      m_grid(bacnet_bdt::makeGrid())
{
    bacnet_bdt::fillGrid(m_grid, {});
    ACG = new EditGrid(m_grid, comon.clipboard, comon.language, prompt, this);
    ACG->setObjectName(QStringLiteral("ACG"));
    ACG->setItemDelegateForColumn(bacnet_bdt::IP_Address - 1, new LimitedTextDelegate(15, ACG));
    ACG->horizontalHeader()->setStretchLastSection(true);
    ACG->setMinimumSize(720, 330);
    body()->addWidget(ACG);

    Btn_Delete_Row = addButton(QStringLiteral("Btn_Delete_Row"), QStyle::SP_TrashIcon);
    Btn_Insert_Row = addButton(QStringLiteral("Btn_Insert_Row"), QStyle::SP_FileDialogNewFolder);
    Btn_Copy_Row = addButton(QStringLiteral("Btn_Copy_Row"), QStyle::SP_FileDialogDetailedView);
    Btn_Paste_Row = addButton(QStringLiteral("Btn_Paste_Row"), QStyle::SP_FileDialogContentsView);
    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_Delete_Row, &QPushButton::clicked, ACG, &EditGrid::deleteRow);
    connect(Btn_Insert_Row, &QPushButton::clicked, ACG, &EditGrid::insertRow);
    connect(Btn_Copy_Row, &QPushButton::clicked, ACG, &EditGrid::copyRow);
    connect(Btn_Paste_Row, &QPushButton::clicked, ACG, &EditGrid::pasteRow);
    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFBACnet_BDT::~TFBACnet_BDT()
{
    // The grid shows a table that is a member of this class: it must go
    // before the members do, not with the base class.
    delete ACG;
}

void TFBACnet_BDT::Set_Lang()
{
    const auto t = [this](int offset) { return m_comon.text(kTextBase + offset); };
    setWindowTitle(t(0));
    setSubtitle(t(1));
    const std::pair<QPushButton *, int> buttons[] = {{Btn_OK, 2},         {Btn_Cancel, 3},    {Btn_Delete_Row, 4},
                                                     {Btn_Insert_Row, 5}, {Btn_Copy_Row, 6}, {Btn_Paste_Row, 7}};
    for (const auto &[button, offset] : buttons) {
        button->setText(t(offset));
        button->setToolTip(t(offset + 6));
    }
    for (int c = 0; c < bacnet_bdt::ColumnCount; ++c)
        m_grid.setText(0, c, t(14 + c));
    QStringList Hint_BDT;
    for (int offset = 20; offset <= 24; ++offset)
        Hint_BDT << t(offset);
    ACG->gridModel()->setHeadingHints(Hint_BDT);
    ACG->setActionTexts(t(4), t(5), t(6), t(7));
    ACG->setDeleteQuestion(t(29));
    ACG->refresh();
}

bool TFBACnet_BDT::Carica_XML()
{
    const bacnet_bdt::BdtLoad load = bacnet_bdt::read(m_comon.files.File_BACnet_BDT);
    if (!load.result) {
        m_prompt.error(load.result.message);
        return false;
    }
    bacnet_bdt::fillGrid(m_grid, load.rows);
    ACG->setDoCopy(false);
    ACG->refresh();
    ACG->setCurrentGridRow(1);
    return true;
}

bool TFBACnet_BDT::execute()
{
    return Carica_XML() && exec() == QDialog::Accepted;
}

void TFBACnet_BDT::Btn_OKClick()
{
    if (const QStringList failures = bacnet_bdt::checkFailures(m_grid, m_comon.language); !failures.isEmpty()) {
        m_prompt.error(failures.first());
        return;
    }
    if (FileResult r = bacnet_bdt::write(m_comon.files.File_BACnet_BDT, bacnet_bdt::usedRows(m_grid), m_comon.variant);
        !r) {
        m_prompt.error(r.message);
        return;
    }
    accept();
}

} // namespace gw
