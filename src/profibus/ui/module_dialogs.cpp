#include "profibus/ui/module_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/user_prompt.h"
#include "profibus/master_options.h"

namespace gw {

namespace {

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

void setRowHeadings(QTableWidget *grid)
{
    QStringList headings;
    for (int r = 1; r <= grid->rowCount(); ++r)
        headings << byteRowOffset(r);
    grid->setVerticalHeaderLabels(headings);
}

} // namespace

QTableWidget *makeByteGrid(const QString &objectName, int rows, bool editable, QWidget *parent)
{
    auto *grid = new QTableWidget(rows, kByteGridColumns, parent);
    grid->setObjectName(objectName);
    QStringList headings;
    for (int c = 0; c < kByteGridColumns; ++c)
        headings << hexByte(c);
    grid->setHorizontalHeaderLabels(headings);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(30);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(editable ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    setRowHeadings(grid);
    grid->setMinimumWidth(kByteGridColumns * 30 + 50);
    return grid;
}

// ---------------------------------------------------------------------------

TFAddModule::TFAddModule(const Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFAddModule"), parent), m_prompt(prompt)
{
    m_descLabel = new QLabel(this);
    E_Desc_Mod = new QLineEdit(QStringLiteral("E_Desc_Mod"), this);
    E_Desc_Mod->setObjectName(QStringLiteral("E_Desc_Mod"));
    m_confLabel = new QLabel(this);
    ASG_Add_Mod = makeByteGrid(QStringLiteral("ASG_Add_Mod"), 2, true, this);
    ASG_Add_Mod->setFixedHeight(2 * 22 + ASG_Add_Mod->horizontalHeader()->sizeHint().height() + 4);
    body()->addWidget(m_descLabel);
    body()->addWidget(E_Desc_Mod);
    body()->addWidget(m_confLabel);
    body()->addWidget(ASG_Add_Mod);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFAddModule::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFAddModule::Set_Lang()
{
    setWindowTitle(m_comon.text(359));
    setSubtitle(m_comon.text(360));
    m_descLabel->setText(m_comon.text(361));
    m_confLabel->setText(m_comon.text(362));
    Btn_OK->setText(m_comon.text(363));
    Btn_Cancel->setText(m_comon.text(364));
}

void TFAddModule::prepare(const QString &title, const QString &name, const std::uint8_t *bytes, int len)
{
    setWindowTitle(title);
    E_Desc_Mod->setText(name);
    ASG_Add_Mod->clearContents();
    for (int k = 0; bytes && k < std::min(len, kGsdConfigBytes); ++k)
        ASG_Add_Mod->setItem(k / kByteGridColumns, k % kByteGridColumns, new QTableWidgetItem(hexByte(bytes[k])));
}

QString TFAddModule::moduleName() const { return E_Desc_Mod->text(); }

void TFAddModule::Btn_OKClick()
{
    ASG_Add_Mod->setCurrentItem(nullptr); // commits the cell being typed
    QStringList cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kByteGridColumns; ++c)
            cells << cellText(ASG_Add_Mod, r, c);
    m_result = readModuleConfig(cells);
    if (!m_result.ok()) {
        m_prompt.error(m_comon.text(m_result.errorText));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------

TFAddUsrPrm::TFAddUsrPrm(const Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFAddUsrPrm"), parent), m_prompt(prompt)
{
    m_countLabel = new QLabel(this);
    E_Num_Usr_Prm = new QLineEdit(QStringLiteral("0"), this);
    E_Num_Usr_Prm->setObjectName(QStringLiteral("E_Num_Usr_Prm"));
    E_Num_Usr_Prm->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), E_Num_Usr_Prm));
    E_Num_Usr_Prm->setMaximumWidth(80);
    m_bytesLabel = new QLabel(this);
    ASG_Add_Usr_Prm = makeByteGrid(QStringLiteral("ASG_Add_Usr_Prm"), 1, true, this);
    ASG_Add_Usr_Prm->setMinimumHeight(8 * 22 + 30);
    body()->addWidget(m_countLabel);
    body()->addWidget(E_Num_Usr_Prm);
    body()->addWidget(m_bytesLabel);
    body()->addWidget(ASG_Add_Usr_Prm, 1);
    connect(E_Num_Usr_Prm, &QLineEdit::textChanged, this, &TFAddUsrPrm::resizeGrid);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFAddUsrPrm::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFAddUsrPrm::Set_Lang()
{
    setWindowTitle(m_comon.text(352));
    setSubtitle(m_comon.text(353));
    m_countLabel->setText(m_comon.text(354));
    m_bytesLabel->setText(m_comon.text(355));
    Btn_OK->setText(m_comon.text(356));
    Btn_Cancel->setText(m_comon.text(357));
}

void TFAddUsrPrm::prepare(int count, const std::uint8_t *bytes)
{
    E_Num_Usr_Prm->setText(QString::number(count));
    resizeGrid();
    ASG_Add_Usr_Prm->clearContents();
    for (int j = 0; bytes && j < std::min(count, kGsdManualPrmBytesMax); ++j)
        ASG_Add_Usr_Prm->setItem(j / kByteGridColumns, j % kByteGridColumns, new QTableWidgetItem(hexByte(bytes[j])));
}

void TFAddUsrPrm::resizeGrid()
{
    const UserPrmCount count = userPrmCount(E_Num_Usr_Prm->text());
    if (count.clamped)
        E_Num_Usr_Prm->setText(QString::number(count.count)); // comes back here once
    ASG_Add_Usr_Prm->setRowCount(userPrmRows(count.count));
    setRowHeadings(ASG_Add_Usr_Prm);
}

void TFAddUsrPrm::Btn_OKClick()
{
    ASG_Add_Usr_Prm->setCurrentItem(nullptr); // commits the cell being typed
    m_result = readUserPrm(E_Num_Usr_Prm->text(), [this](int j) {
        return cellText(ASG_Add_Usr_Prm, j / kByteGridColumns, j % kByteGridColumns);
    });
    if (!m_result.ok) {
        m_prompt.error(m_comon.text(358));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------

TFMoveModule::TFMoveModule(const Comon &comon, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFMoveModule"), parent)
{
    m_label = new QLabel(this);
    CB_Pos = new QComboBox(this);
    CB_Pos->setObjectName(QStringLiteral("CB_Pos"));
    CB_Pos->setEditable(false);
    body()->addWidget(m_label);
    body()->addWidget(CB_Pos);
    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFMoveModule::Set_Lang()
{
    setWindowTitle(m_comon.text(347));
    setSubtitle(m_comon.text(348));
    m_label->setText(m_comon.text(349));
    Btn_OK->setText(m_comon.text(350));
    Btn_Cancel->setText(m_comon.text(351));
}

void TFMoveModule::prepare(int count, int current)
{
    CB_Pos->clear();
    for (int i = 1; i <= count; ++i)
        CB_Pos->addItem(QString::number(i));
    CB_Pos->setCurrentIndex(current);
}

int TFMoveModule::position() const { return CB_Pos->currentIndex(); }

// ---------------------------------------------------------------------------

TFMasterOptions::TFMasterOptions(const Comon &comon, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFMasterOptions"), parent)
{
    m_factorLabel = new QLabel(this);
    auto *grid = new QGridLayout;
    m_f1Label = new QLabel(this);
    m_f2Label = new QLabel(this);
    m_times1 = new QLabel(this);
    m_equals = new QLabel(this);
    L_Result = new QLabel(this);
    L_Result->setObjectName(QStringLiteral("L_Result"));
    L_Result->setMinimumWidth(110);
    QFont bold = L_Result->font();
    bold.setBold(true);
    L_Result->setFont(bold);
    E_Fact1 = new QLineEdit(QStringLiteral("0x1E"), this);
    E_Fact1->setObjectName(QStringLiteral("E_Fact1"));
    E_Fact2 = new QLineEdit(QStringLiteral("0x0A"), this);
    E_Fact2->setObjectName(QStringLiteral("E_Fact2"));
    E_Fact1->setMaximumWidth(80);
    E_Fact2->setMaximumWidth(80);
    grid->addWidget(m_f1Label, 0, 0);
    grid->addWidget(m_f2Label, 0, 2);
    grid->addWidget(E_Fact1, 1, 0);
    grid->addWidget(m_times1, 1, 1);
    grid->addWidget(E_Fact2, 1, 2);
    grid->addWidget(m_equals, 1, 3);
    grid->addWidget(L_Result, 1, 4);
    grid->setColumnStretch(5, 1);
    body()->addWidget(m_factorLabel);
    body()->addLayout(grid);
    connect(E_Fact1, &QLineEdit::textChanged, this, &TFMasterOptions::updateResult);
    connect(E_Fact2, &QLineEdit::textChanged, this, &TFMasterOptions::updateResult);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFMasterOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFMasterOptions::Set_Lang()
{
    setWindowTitle(m_comon.text(192));
    setSubtitle(m_comon.text(193));
    m_factorLabel->setText(m_comon.text(194));
    m_f1Label->setText(m_comon.text(195));
    m_f2Label->setText(m_comon.text(196));
    m_equals->setText(m_comon.text(197));
    m_times1->setText(m_comon.text(198));
    Btn_OK->setText(m_comon.text(199));
    Btn_Cancel->setText(m_comon.text(200));
    updateResult();
}

void TFMasterOptions::setFactors(const QString &fact1, const QString &fact2)
{
    E_Fact1->setText(fact1);
    E_Fact2->setText(fact2);
    updateResult();
}

QString TFMasterOptions::fact1() const { return E_Fact1->text(); }
QString TFMasterOptions::fact2() const { return E_Fact2->text(); }

void TFMasterOptions::updateResult() { L_Result->setText(watchdogLabel(E_Fact1->text(), E_Fact2->text(), m_comon.language)); }

void TFMasterOptions::Btn_OKClick()
{
    if (watchdogTime(E_Fact1->text(), E_Fact2->text()))
        accept();
}

} // namespace gw
