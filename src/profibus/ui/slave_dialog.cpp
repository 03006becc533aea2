#include "profibus/ui/slave_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/user_prompt.h"
#include "profibus/ui/module_dialogs.h"

namespace gw {

namespace {

const QColor kHighlight(255, 230, 120);

QTableWidget *makeList(const QString &objectName, int columns, QWidget *parent)
{
    auto *grid = new QTableWidget(1, columns, parent);
    grid->setObjectName(objectName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setAlternatingRowColors(true);
    return grid;
}

// Fills a list with rows of texts; one empty row when there is nothing.
void fillList(QTableWidget *grid, const QList<QStringList> &rows)
{
    const int current = grid->currentRow();
    grid->clearContents();
    grid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    if (current >= 0 && current < rows.size())
        grid->setCurrentCell(current, 0);
}

void setWidths(QTableWidget *grid, std::initializer_list<int> widths)
{
    int c = 0;
    for (int w : widths)
        grid->setColumnWidth(c++, w);
}

} // namespace

// The controls of one parameter page.
struct TFProfi_Dev::ParamPage {
    PrmPage kind;
    QTableWidget *grid = nullptr;
    QTableWidget *raw = nullptr;
    QTableWidget *values = nullptr;
    QGroupBox *prmGroup = nullptr;
    QGroupBox *rawGroup = nullptr;
    QGroupBox *valueGroup = nullptr;
    QLabel *minCaption = nullptr, *maxCaption = nullptr, *defCaption = nullptr, *newCaption = nullptr;
    QLabel *minValue = nullptr, *maxValue = nullptr, *defValue = nullptr;
    QLineEdit *newValue = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *byDefault = nullptr;
};

TFProfi_Dev::TFProfi_Dev(const Comon &comon, UserPrompt &prompt, TFAddModule *addModule, TFAddUsrPrm *addUsrPrm,
                         TFMoveModule *moveModule, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFProfi_Dev"), parent, TitlePanel::Hidden),
      m_prompt(prompt), m_editor(comon.language, comon.variant, prompt), m_addModule(addModule),
      m_addUsrPrm(addUsrPrm), m_moveModule(moveModule)
{
    auto *ids = new QHBoxLayout;
    m_idLabel = new QLabel(this);
    E_ID = new QLineEdit(QStringLiteral("1"), this);
    E_ID->setObjectName(QStringLiteral("E_ID"));
    E_ID->setMaximumWidth(70);
    m_idModbusLabel = new QLabel(this);
    E_ID_Modbus = new QLineEdit(QStringLiteral("1"), this);
    E_ID_Modbus->setObjectName(QStringLiteral("E_ID_Modbus"));
    E_ID_Modbus->setMaximumWidth(70);
    ids->addWidget(m_idLabel);
    ids->addWidget(E_ID);
    ids->addSpacing(24);
    ids->addWidget(m_idModbusLabel);
    ids->addWidget(E_ID_Modbus);
    ids->addStretch(1);
    body()->addLayout(ids);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    body()->addWidget(m_pages, 1);
    buildModulePage();
    auto *userPage = new QWidget;
    m_userPage = buildParamPage(PrmPage::User, userPage);
    m_pages->addTab(userPage, QString());
    auto *modulePage = new QWidget;
    m_modulePage = buildParamPage(PrmPage::Module, modulePage);
    m_pages->addTab(modulePage, QString());
    buildCapabilityPage();
    buildOptionsPage();
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            m_userPage->grid->setCurrentCell(0, 0);
            refreshParamPage(*m_userPage);
        } else if (index == 2) {
            ACG_Sel_Prm->setCurrentCell(0, 0);
            m_modulePage->grid->setCurrentCell(0, 0);
            refreshParamPage(*m_modulePage);
        } else if (index == 3) {
            refreshCapabilities();
        }
    });

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &TFProfi_Dev::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(1240, 720);
    Set_Lang();
}

TFProfi_Dev::~TFProfi_Dev() = default;

void TFProfi_Dev::buildModulePage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);

    auto *selGroup = new QGroupBox(page);
    m_texts << std::pair{219, static_cast<QWidget *>(selGroup)};
    auto *selLayout = new QVBoxLayout(selGroup);
    ASG_Sel = makeList(QStringLiteral("ASG_Sel"), 7, selGroup);
    setWidths(ASG_Sel, {40, 190, 50, 55, 80, 40, 40});
    ASG_Sel->setContextMenuPolicy(Qt::CustomContextMenu);
    selLayout->addWidget(ASG_Sel);

    auto *avaGroup = new QGroupBox(page);
    m_texts << std::pair{227, static_cast<QWidget *>(avaGroup)};
    auto *avaLayout = new QVBoxLayout(avaGroup);
    ASG_Ava = makeList(QStringLiteral("ASG_Ava"), 4, avaGroup);
    setWidths(ASG_Ava, {250, 50, 55, 95});
    avaLayout->addWidget(ASG_Ava);

    auto *buttons = new QVBoxLayout;
    const auto button = [&](const char *name, QStyle::StandardPixmap icon, int hint, int caption = -1) {
        QPushButton *b = makeButton(QString::fromLatin1(name), icon, page);
        m_hints << std::pair{hint, static_cast<QWidget *>(b)};
        if (caption >= 0)
            m_texts << std::pair{caption, static_cast<QWidget *>(b)};
        b->setFixedWidth(150);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    Btn_Add_Mod = button("Btn_Add_Mod", QStyle::SP_ArrowLeft, 247);
    Btn_Del_Mod = button("Btn_Del_Mod", QStyle::SP_ArrowRight, 248);
    Btn_Add_All = button("Btn_Add_All", QStyle::SP_MediaSeekBackward, 249, 241);
    Btn_Del_All = button("Btn_Del_All", QStyle::SP_MediaSeekForward, 250, 242);
    buttons->addSpacing(12);
    Btn_Mod_Up = button("Btn_Mod_Up", QStyle::SP_ArrowUp, 244);
    Btn_Mod_Down = button("Btn_Mod_Down", QStyle::SP_ArrowDown, 245);
    Btn_Mod_Pos = button("Btn_Mod_Pos", QStyle::SP_BrowserReload, 246);
    buttons->addSpacing(12);
    Btn_Manual_Mod = button("Btn_Manual_Mod", QStyle::SP_FileDialogNewFolder, 251, 240);
    buttons->addStretch(1);

    auto *confGroup = new QGroupBox(page);
    m_texts << std::pair{243, static_cast<QWidget *>(confGroup)};
    auto *confLayout = new QVBoxLayout(confGroup);
    ASG_Conf = makeByteGrid(QStringLiteral("ASG_Conf"), 1, false, confGroup);
    ASG_Conf->verticalHeader()->setVisible(false);
    ASG_Conf->setFixedHeight(22 + ASG_Conf->horizontalHeader()->sizeHint().height() + 4);
    confLayout->addWidget(ASG_Conf);

    auto *info = new QGroupBox(page);
    auto *infoLayout = new QGridLayout(info);
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(info);
        l->setObjectName(QStringLiteral("L_Summary%1").arg(i));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(i == 5);
        m_summary << l;
        infoLayout->addWidget(l, i, 0, 1, 4);
    }
    auto *limitCaption = new QLabel(info);
    m_texts << std::pair{232, static_cast<QWidget *>(limitCaption)};
    infoLayout->addWidget(limitCaption, 6, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(info);
        m_texts << std::pair{233 + i, static_cast<QWidget *>(caption)};
        auto *value = new QLabel(QStringLiteral("0"), info);
        value->setObjectName(QStringLiteral("L_Limit%1").arg(i));
        m_limitValues << value;
        infoLayout->addWidget(caption, 7 + i / 2, (i % 2) * 2);
        infoLayout->addWidget(value, 7 + i / 2, (i % 2) * 2 + 1);
    }
    m_inUse = new QLabel(info);
    m_inUseValues = new QLabel(info);
    m_inUseValues->setObjectName(QStringLiteral("L_In_Use"));
    infoLayout->addWidget(m_inUse, 9, 0);
    infoLayout->addWidget(m_inUseValues, 9, 1, 1, 3);
    infoLayout->setColumnStretch(3, 1);

    CB_Read_Mod_Conf = new QCheckBox(page);
    CB_Read_Mod_Conf->setObjectName(QStringLiteral("CB_Read_Mod_Conf"));
    m_texts << std::pair{218, static_cast<QWidget *>(CB_Read_Mod_Conf)};
    CB_SendBroadcast = new QCheckBox(page);
    CB_SendBroadcast->setObjectName(QStringLiteral("CB_SendBroadcast"));
    m_texts << std::pair{875, static_cast<QWidget *>(CB_SendBroadcast)};

    layout->addWidget(selGroup, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(avaGroup, 0, 2);
    layout->addWidget(info, 1, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(confGroup);
    right->addWidget(CB_Read_Mod_Conf);
    right->addWidget(CB_SendBroadcast);
    right->addStretch(1);
    layout->addLayout(right, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    m_pages->addTab(page, QString());

    connect(Btn_Add_Mod, &QPushButton::clicked, this, &TFProfi_Dev::insertModule);
    connect(ASG_Ava, &QTableWidget::cellDoubleClicked, this, &TFProfi_Dev::insertModule);
    connect(ASG_Ava, &QTableWidget::currentCellChanged, this, [this](int row) { showConfig(row); });
    connect(Btn_Del_Mod, &QPushButton::clicked, this, [this] {
        if (m_editor.cancelModule(selectedSlot()))
            refreshModules();
    });
    connect(Btn_Add_All, &QPushButton::clicked, this, [this] {
        m_editor.insertAll();
        refreshModules();
    });
    connect(Btn_Del_All, &QPushButton::clicked, this, [this] {
        m_editor.cancelAll();
        refreshModules();
    });
    connect(Btn_Manual_Mod, &QPushButton::clicked, this, &TFProfi_Dev::manualModule);
    connect(ASG_Sel, &QTableWidget::cellDoubleClicked, this, [this](int row) { changeManualModule(row); });
    const auto moveOver = [this] { selectSlot(m_editor.moveOver(selectedSlot())); };
    const auto moveBelow = [this] { selectSlot(m_editor.moveBelow(selectedSlot())); };
    connect(Btn_Mod_Up, &QPushButton::clicked, this, moveOver);
    connect(Btn_Mod_Down, &QPushButton::clicked, this, moveBelow);
    connect(Btn_Mod_Pos, &QPushButton::clicked, this, &TFProfi_Dev::moveInPosition);
    m_moveMenu = new QMenu(this);
    m_moveMenu->setObjectName(QStringLiteral("PM_Move"));
    connect(m_moveMenu->addAction(QString()), &QAction::triggered, this, moveOver);
    connect(m_moveMenu->addAction(QString()), &QAction::triggered, this, moveBelow);
    connect(m_moveMenu->addAction(QString()), &QAction::triggered, this, &TFProfi_Dev::moveInPosition);
    connect(ASG_Sel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_moveMenu->popup(ASG_Sel->viewport()->mapToGlobal(at)); });
    connect(CB_Read_Mod_Conf, &QCheckBox::toggled, this, [this](bool checked) {
        Btn_Add_Mod->setEnabled(!checked);
        Btn_Del_Mod->setEnabled(!checked);
    });
}

std::unique_ptr<TFProfi_Dev::ParamPage> TFProfi_Dev::buildParamPage(PrmPage kind, QWidget *page)
{
    auto owned = std::make_unique<ParamPage>();
    ParamPage *p = owned.get();
    p->kind = kind;
    const bool user = kind == PrmPage::User;
    const QString suffix = user ? QStringLiteral("_User") : QString();
    auto *layout = new QGridLayout(page);

    p->prmGroup = new QGroupBox(page);
    m_texts << std::pair{user ? 255 : 281, static_cast<QWidget *>(p->prmGroup)};
    auto *prmLayout = new QVBoxLayout(p->prmGroup);
    p->grid = makeList(user ? QStringLiteral("ACG_User_Prm") : QStringLiteral("ACG_Prm_Module"), 5, p->prmGroup);
    setWidths(p->grid, {45, 105, 230, 80, 160});
    prmLayout->addWidget(p->grid);

    p->rawGroup = new QGroupBox(page);
    m_texts << std::pair{user ? 261 : 287, static_cast<QWidget *>(p->rawGroup)};
    auto *rawLayout = new QVBoxLayout(p->rawGroup);
    p->raw = makeByteGrid(user ? QStringLiteral("ACG_User_RAW") : QStringLiteral("ACG_RAW"), 1, false, p->rawGroup);
    rawLayout->addWidget(p->raw);

    p->valueGroup = new QGroupBox(page);
    m_texts << std::pair{user ? 266 : 288, static_cast<QWidget *>(p->valueGroup)};
    auto *valueLayout = new QGridLayout(p->valueGroup);
    p->values = makeList(user ? QStringLiteral("ACG_User_Prm_Values") : QStringLiteral("ACG_Prm_Values"), 2,
                         p->valueGroup);
    setWidths(p->values, {90, 160});
    const auto label = [&](const QString &name) {
        auto *l = new QLabel(p->valueGroup);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    p->minCaption = label({});
    p->maxCaption = label({});
    p->defCaption = label({});
    p->newCaption = label({});
    p->minValue = label(QStringLiteral("L_Min") + suffix);
    p->maxValue = label(QStringLiteral("L_Max") + suffix);
    p->defValue = label(QStringLiteral("L_Def") + suffix);
    p->newValue = new QLineEdit(p->valueGroup);
    p->newValue->setObjectName(user ? QStringLiteral("E_New_User_Prm_Val") : QStringLiteral("E_New_Prm_Value"));
    p->apply = makeButton(QStringLiteral("Btn_Apply") + suffix, QStyle::SP_DialogApplyButton, p->valueGroup);
    p->byDefault = makeButton(QStringLiteral("Btn_Default") + suffix, QStyle::SP_DialogResetButton, p->valueGroup);
    const int base = user ? 267 : 289;
    m_texts << std::pair{base, static_cast<QWidget *>(p->minCaption)}
            << std::pair{base + 1, static_cast<QWidget *>(p->maxCaption)}
            << std::pair{base + 2, static_cast<QWidget *>(p->defCaption)}
            << std::pair{base + 3, static_cast<QWidget *>(p->newCaption)}
            << std::pair{user ? 271 : 293, static_cast<QWidget *>(p->apply)}
            << std::pair{user ? 272 : 294, static_cast<QWidget *>(p->byDefault)};
    valueLayout->addWidget(p->values, 0, 0, 1, 3);
    valueLayout->addWidget(p->minCaption, 1, 0);
    valueLayout->addWidget(p->minValue, 1, 1, 1, 2);
    valueLayout->addWidget(p->maxCaption, 2, 0);
    valueLayout->addWidget(p->maxValue, 2, 1, 1, 2);
    valueLayout->addWidget(p->defCaption, 3, 0);
    valueLayout->addWidget(p->defValue, 3, 1, 1, 2);
    valueLayout->addWidget(p->newCaption, 4, 0);
    valueLayout->addWidget(p->newValue, 4, 1, 1, 2);
    valueLayout->addWidget(p->apply, 5, 1);
    valueLayout->addWidget(p->byDefault, 5, 2);

    if (user) {
        auto *manual = new QGroupBox(page);
        auto *manualLayout = new QGridLayout(manual);
        CB_Use_PRM_Man = new QCheckBox(manual);
        CB_Use_PRM_Man->setObjectName(QStringLiteral("CB_Use_PRM_Man"));
        Btn_Man_Prm = makeButton(QStringLiteral("Btn_Man_Prm"), QStyle::SP_FileDialogDetailedView, manual);
        L_Len_PRM_Man = new QLabel(manual);
        L_Len_PRM_Man->setObjectName(QStringLiteral("L_Len_PRM_Man"));
        L_PRM_Man = new QLabel(manual);
        L_PRM_Man->setObjectName(QStringLiteral("L_PRM_Man"));
        L_PRM_Man->setWordWrap(true);
        m_texts << std::pair{262, static_cast<QWidget *>(CB_Use_PRM_Man)}
                << std::pair{265, static_cast<QWidget *>(Btn_Man_Prm)};
        manualLayout->addWidget(CB_Use_PRM_Man, 0, 0);
        manualLayout->addWidget(Btn_Man_Prm, 0, 1);
        manualLayout->addWidget(L_Len_PRM_Man, 1, 0, 1, 2);
        manualLayout->addWidget(L_PRM_Man, 2, 0, 1, 2);
        layout->addWidget(p->prmGroup, 0, 0);
        layout->addWidget(p->valueGroup, 0, 1, 2, 1);
        layout->addWidget(p->rawGroup, 1, 0);
        layout->addWidget(manual, 2, 0, 1, 2);
        connect(CB_Use_PRM_Man, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_filling)
                return;
            m_editor.setUseManualPrm(checked);
            refreshParamPage(*m_userPage);
        });
        connect(Btn_Man_Prm, &QPushButton::clicked, this, &TFProfi_Dev::modifyManualPrm);
    } else {
        auto *selGroup = new QGroupBox(page);
        m_texts << std::pair{275, static_cast<QWidget *>(selGroup)};
        auto *selLayout = new QVBoxLayout(selGroup);
        ACG_Sel_Prm = makeList(QStringLiteral("ACG_Sel_Prm"), 5, selGroup);
        setWidths(ACG_Sel_Prm, {40, 300, 50, 55, 95});
        selLayout->addWidget(ACG_Sel_Prm);
        layout->addWidget(selGroup, 0, 0);
        layout->addWidget(p->prmGroup, 1, 0);
        layout->addWidget(p->rawGroup, 2, 0);
        layout->addWidget(p->valueGroup, 0, 1, 3, 1);
        connect(ACG_Sel_Prm, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
            if (!m_filling && row != previous) {
                m_modulePage->grid->setCurrentCell(0, 0);
                refreshParamPage(*m_modulePage);
            }
        });
    }
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
    p->raw->setMaximumHeight(6 * 22 + 30);

    connect(p->grid, &QTableWidget::currentCellChanged, this, [this, p](int row, int, int previous) {
        if (!m_filling && row != previous)
            refreshValueSide(*p);
    });
    connect(p->values, &QTableWidget::cellClicked, this, [p](int row) {
        if (const QTableWidgetItem *item = p->values->item(row, 0))
            p->newValue->setText(item->text());
    });
    connect(p->apply, &QPushButton::clicked, this, [this, p] {
        if (m_editor.apply(p->kind, paramSlot(*p), paramRow(*p), p->newValue->text()))
            refreshParamPage(*p);
    });
    connect(p->byDefault, &QPushButton::clicked, this, [this, p] {
        if (m_editor.applyDefault(p->kind, paramSlot(*p), paramRow(*p)))
            refreshParamPage(*p);
    });
    return owned;
}

void TFProfi_Dev::buildCapabilityPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    const auto group = [&](int caption) {
        auto *g = new QGroupBox(page);
        m_texts << std::pair{caption, static_cast<QWidget *>(g)};
        new QGridLayout(g);
        layout->addWidget(g, 0, Qt::AlignTop);
        return g;
    };
    const auto mark = [this](QGroupBox *g, int caption, bool TGSD_File::*flag) {
        auto *grid = static_cast<QGridLayout *>(g->layout());
        const int row = grid->rowCount();
        auto *dot = new QLabel(g);
        dot->setFixedSize(16, 16);
        dot->setObjectName(QStringLiteral("Mark%1").arg(caption));
        auto *text = new QLabel(g);
        m_texts << std::pair{caption, static_cast<QWidget *>(text)};
        grid->addWidget(dot, row, 0);
        grid->addWidget(text, row, 1);
        m_marks << std::pair{dot, flag};
    };
    QGroupBox *features = group(297);
    mark(features, 298, &TGSD_File::Freeze_Mode_supp);
    mark(features, 299, &TGSD_File::Sync_Mode_supp);
    mark(features, 300, &TGSD_File::Auto_Baud_supp);
    mark(features, 301, &TGSD_File::Set_Slave_Add_supp);
    mark(features, 302, &TGSD_File::Fail_Safe);
    QGroupBox *rates = group(303);
    bool TGSD_File::*const flags[] = {&TGSD_File::supp__9600, &TGSD_File::supp_19200, &TGSD_File::supp_31K25,
                                      &TGSD_File::supp_45K45, &TGSD_File::supp_93K75, &TGSD_File::supp_187K5,
                                      &TGSD_File::supp__500K, &TGSD_File::supp___1M5, &TGSD_File::supp____3M,
                                      &TGSD_File::supp____6M, &TGSD_File::supp___12M};
    for (int i = 0; i < 11; ++i)
        mark(rates, 304 + i, flags[i]);
    auto *legend = new QVBoxLayout;
    m_legendYes = new QLabel(page);
    m_legendNo = new QLabel(page);
    legend->addWidget(m_legendYes);
    legend->addWidget(m_legendNo);
    legend->addStretch(1);
    layout->addLayout(legend);
    layout->addStretch(1);
    m_pages->addTab(page, QString());
}

void TFProfi_Dev::buildOptionsPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    const auto box = [&](const char *name, int caption, int row) {
        auto *b = new QCheckBox(page);
        b->setObjectName(QString::fromLatin1(name));
        if (caption >= 0)
            m_texts << std::pair{caption, static_cast<QWidget *>(b)};
        layout->addWidget(b, row, 0);
        return b;
    };
    CB_En_Sync = box("CB_En_Sync", 317, 0);
    CB_En_Freeze = box("CB_En_Freeze", 318, 1);
    CB_En_PROFI_TO = box("CB_En_PROFI_TO", 319, 2);
    CB_En_Modbus_TO = box("CB_En_Modbus_TO", slaveOptionsLayout(m_comon.variant).modbusTimeoutCaption, 3);
    auto *timeout = new QHBoxLayout;
    E_TO_Modbus = new QLineEdit(QStringLiteral("1000"), page);
    E_TO_Modbus->setObjectName(QStringLiteral("E_TO_Modbus"));
    E_TO_Modbus->setMaximumWidth(90);
    m_toUnit = new QLabel(page);
    m_texts << std::pair{326, static_cast<QWidget *>(m_toUnit)};
    timeout->addSpacing(24);
    timeout->addWidget(E_TO_Modbus);
    timeout->addWidget(m_toUnit);
    timeout->addStretch(1);
    layout->addLayout(timeout, 4, 0);
    layout->setRowStretch(5, 1);
    m_pages->addTab(page, QString());

    const SlaveOptionsLayout l = slaveOptionsLayout(m_comon.variant);
    m_idModbusLabel->setVisible(l.idModbusShown);
    E_ID_Modbus->setVisible(l.idModbusShown);
    CB_En_Modbus_TO->setVisible(l.modbusTimeoutShown);
    E_TO_Modbus->setVisible(l.modbusTimeoutShown);
    m_toUnit->setVisible(l.modbusTimeoutShown);
    CB_En_PROFI_TO->setVisible(l.profiTimeoutShown);
    CB_SendBroadcast->setVisible(l.broadcastShown);
    CB_Read_Mod_Conf->setVisible(l.broadcastShown);
}

void TFProfi_Dev::Set_Lang()
{
    setWindowTitle(m_comon.text(203));
    Btn_OK->setText(m_comon.text(211));
    Btn_Cancel->setText(m_comon.text(212));
    m_idLabel->setText(m_comon.text(204));
    m_idModbusLabel->setText(m_comon.text(205));
    for (int i = 0; i < 5; ++i)
        m_pages->setTabText(i, m_comon.text(206 + i));
    for (const auto &[index, widget] : m_texts) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(m_comon.text(index));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(m_comon.text(index));
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            group->setTitle(m_comon.text(index));
    }
    for (const auto &[index, widget] : m_hints)
        widget->setToolTip(m_comon.text(index));
    const auto headings = [this](QTableWidget *grid, int first) {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << m_comon.text(first + c);
        grid->setHorizontalHeaderLabels(texts);
    };
    headings(ASG_Sel, 220);
    headings(ASG_Ava, 228);
    headings(ACG_Sel_Prm, 276);
    headings(m_modulePage->grid, 282);
    headings(m_userPage->grid, 256);
    headings(m_modulePage->values, 295);
    headings(m_userPage->values, 273);
    const QList<QAction *> actions = m_moveMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(m_comon.text(252 + i));
    m_inUse->setText(m_comon.text(237));
    m_legendYes->setText(QStringLiteral("<span style='color:rgb(0,160,0)'>&#9679;</span> ") + m_comon.text(315));
    m_legendNo->setText(QStringLiteral("<span style='color:rgb(210,0,0)'>&#9679;</span> ") + m_comon.text(316));
    refreshAll();
}

// ---------------------------------------------------------------------------

void TFProfi_Dev::setFields(const SlaveFields &f)
{
    m_filling = true;
    E_ID->setText(f.E_ID);
    E_ID_Modbus->setText(f.E_ID_Modbus);
    CB_En_Sync->setChecked(f.CB_En_Sync);
    CB_En_Sync->setEnabled(f.syncEnabled);
    CB_En_Freeze->setChecked(f.CB_En_Freeze);
    CB_En_Freeze->setEnabled(f.freezeEnabled);
    CB_En_PROFI_TO->setChecked(f.CB_En_PROFI_TO);
    CB_En_Modbus_TO->setChecked(f.CB_En_Modbus_TO);
    CB_SendBroadcast->setChecked(f.CB_SendBroadcast);
    CB_Read_Mod_Conf->setChecked(f.CB_Read_Mod_Conf);
    Btn_Add_Mod->setEnabled(!f.CB_Read_Mod_Conf);
    Btn_Del_Mod->setEnabled(!f.CB_Read_Mod_Conf);
    E_TO_Modbus->setText(f.E_TO_Modbus);
    m_filling = false;
}

SlaveFields TFProfi_Dev::fields() const
{
    SlaveFields f;
    f.E_ID = E_ID->text();
    f.E_ID_Modbus = E_ID_Modbus->text();
    f.CB_En_Sync = CB_En_Sync->isChecked();
    f.syncEnabled = CB_En_Sync->isEnabled();
    f.CB_En_Freeze = CB_En_Freeze->isChecked();
    f.freezeEnabled = CB_En_Freeze->isEnabled();
    f.CB_En_PROFI_TO = CB_En_PROFI_TO->isChecked();
    f.CB_En_Modbus_TO = CB_En_Modbus_TO->isChecked();
    f.CB_SendBroadcast = CB_SendBroadcast->isChecked();
    f.CB_Read_Mod_Conf = CB_Read_Mod_Conf->isChecked();
    f.E_TO_Modbus = E_TO_Modbus->text();
    return f;
}

bool TFProfi_Dev::Prepare_Show(const SlaveInput &input, const SlaveFields &given)
{
    SlaveFields f = given;
    f.syncEnabled = f.freezeEnabled = true;
    m_pages->setCurrentIndex(0);
    const bool opened = m_editor.open(input, f);
    setFields(f);
    ASG_Sel->setCurrentCell(-1, -1);
    ASG_Ava->setCurrentCell(0, 0);
    refreshAll();
    return opened;
}

void TFProfi_Dev::refreshAll()
{
    refreshModules();
    refreshParamPage(*m_userPage);
    refreshParamPage(*m_modulePage);
    refreshCapabilities();
    m_filling = true;
    CB_Use_PRM_Man->setChecked(m_editor.hasModel() && m_editor.model().Use_Usr_PRM_Manually);
    m_filling = false;
    L_Len_PRM_Man->setText(m_editor.manualLengthLabel());
    L_PRM_Man->setText(m_editor.manualBytesLabel());
}

void TFProfi_Dev::refreshModules()
{
    m_filling = true;
    const QStringList summary = m_editor.summary();
    for (int i = 0; i < m_summary.size(); ++i)
        m_summary[i]->setText(summary.value(i));
    const QList<std::int32_t> limits = m_editor.limits();
    for (int i = 0; i < m_limitValues.size(); ++i)
        m_limitValues[i]->setText(QString::number(limits.value(i)));
    const bool model = m_editor.hasModel();
    m_inUseValues->setText(QStringLiteral("%1 %2    %3 %4")
                               .arg(m_comon.text(238))
                               .arg(model ? m_editor.model().Byte_In_Used() : 0)
                               .arg(m_comon.text(239))
                               .arg(model ? m_editor.model().Byte_Out_Used() : 0));

    QList<QStringList> catalogue, selected, selectedPrm;
    const int nCat = model ? int(m_editor.model().Modules_List.size()) : 0;
    const int nSel = model ? int(m_editor.model().Selected_Modules.size()) : 0;
    for (int i = 0; i < nCat; ++i)
        catalogue << m_editor.catalogueRow(i);
    for (int i = 0; i < nSel; ++i) {
        const QStringList row = m_editor.selectedRow(i);
        selected << row;
        selectedPrm << row.mid(0, 5);
    }
    fillList(ASG_Ava, catalogue);
    fillList(ASG_Sel, selected);
    fillList(ACG_Sel_Prm, selectedPrm);
    m_filling = false;
    showConfig(ASG_Ava->currentRow());
    refreshParamPage(*m_modulePage);
}

void TFProfi_Dev::showConfig(int row)
{
    ASG_Conf->clearContents();
    if (!m_editor.hasModel() || row < 0 || row >= int(m_editor.model().Modules_List.size()))
        return;
    const TModule &module = m_editor.model().Modules_List[static_cast<size_t>(row)];
    for (int k = 0; k < std::min(module.Len_Config, kByteGridColumns); ++k)
        ASG_Conf->setItem(0, k, new QTableWidgetItem(hexByte(module.Config[static_cast<size_t>(k)])));
}

int TFProfi_Dev::selectedSlot() const
{
    const int row = ASG_Sel->currentRow();
    const int n = m_editor.hasModel() ? int(m_editor.model().Selected_Modules.size()) : 0;
    return row >= 0 && row < n ? row : -1;
}

void TFProfi_Dev::selectSlot(int slot)
{
    if (slot < 0)
        return;
    refreshModules();
    ASG_Sel->setCurrentCell(slot, 0);
}

int TFProfi_Dev::paramSlot(const ParamPage &page) const
{
    return page.kind == PrmPage::User ? -1 : ACG_Sel_Prm->currentRow();
}

int TFProfi_Dev::paramRow(const ParamPage &page) const { return page.grid->currentRow(); }

void TFProfi_Dev::refreshParamPage(ParamPage &page)
{
    m_filling = true;
    const int slot = paramSlot(page);
    QList<QStringList> rows;
    for (const PrmRow &r : m_editor.parameterRows(page.kind, slot)) {
        QStringList cells{QString::number(r.byteStart)};
        if (r.defined)
            cells << r.type << r.name << r.value << r.valueText;
        rows << cells;
    }
    const int current = page.grid->currentRow();
    fillList(page.grid, rows);
    page.grid->setCurrentCell(current >= 0 && current < rows.size() ? current : 0, 0);
    m_filling = false;
    refreshValueSide(page);
}

void TFProfi_Dev::refreshValueSide(ParamPage &page)
{
    const int slot = paramSlot(page);
    const int row = paramRow(page);
    const QList<int> bytes = m_editor.rawBytes(page.kind, slot);
    page.raw->clearContents();
    page.raw->setRowCount(userPrmRows(int(bytes.size())));
    QStringList offsets;
    for (int r = 1; r <= page.raw->rowCount(); ++r)
        offsets << byteRowOffset(r);
    page.raw->setVerticalHeaderLabels(offsets);
    const int highlighted = m_editor.highlightedByte(page.kind, slot, row);
    for (int j = 0; j < bytes.size(); ++j) {
        auto *item = new QTableWidgetItem(hexByte(bytes[j]));
        if (j == highlighted)
            item->setBackground(kHighlight);
        page.raw->setItem(j / kByteGridColumns, j % kByteGridColumns, item);
    }

    QList<QStringList> values;
    for (const auto &[value, text] : m_editor.valueList(page.kind, slot, row))
        values << QStringList{QString::number(value), text};
    fillList(page.values, values);
    const TExtUserPrmData *def = m_editor.definition(page.kind, slot, row);
    page.minValue->setText(def ? QString::number(def->Min_Value) : QString());
    page.maxValue->setText(def ? QString::number(def->Max_Value) : QString());
    page.defValue->setText(def ? QString::number(def->Default_Value) : QString());
    page.newValue->setText(m_editor.currentValue(page.kind, slot, row));
}

void TFProfi_Dev::refreshCapabilities()
{
    for (const auto &[dot, flag] : m_marks) {
        const bool on = m_editor.hasModel() && m_editor.model().*flag;
        dot->setStyleSheet(on ? QStringLiteral("background-color: rgb(0, 160, 0); border-radius: 8px;")
                              : QStringLiteral("background-color: rgb(210, 0, 0); border-radius: 8px;"));
        dot->setProperty("supported", on);
    }
}

// ---------------------------------------------------------------------------

void TFProfi_Dev::insertModule()
{
    if (!Btn_Add_Mod->isEnabled())
        return;
    if (m_editor.insertModule(ASG_Ava->currentRow()))
        refreshModules();
}

void TFProfi_Dev::moveInPosition()
{
    const int slot = selectedSlot();
    if (slot < 0 || !m_moveModule)
        return;
    m_moveModule->prepare(int(m_editor.model().Selected_Modules.size()), slot);
    if (m_moveModule->exec() != QDialog::Accepted)
        return;
    selectSlot(m_editor.moveTo(slot, m_moveModule->position()));
}

void TFProfi_Dev::manualModule()
{
    if (!m_addModule || !m_editor.hasModel())
        return;
    const QString name = m_addModule->moduleName() == u"E_Desc_Mod" ? m_comon.text(345) : m_addModule->moduleName();
    m_addModule->prepare(m_comon.text(344), name, nullptr, 0);
    if (m_addModule->exec() != QDialog::Accepted)
        return;
    const ModuleConfigRead &read = m_addModule->result();
    m_editor.addManualModule(m_addModule->moduleName(), read.Conf_Module, read.len_Conf_Mod);
    refreshModules();
}

void TFProfi_Dev::changeManualModule(int slot)
{
    if (!m_addModule || slot != selectedSlot() || slot < 0)
        return;
    const TModule &module = m_editor.model().Selected_Modules[static_cast<size_t>(slot)];
    if (module.Module_Reference < kManualModuleReference)
        return;
    m_addModule->prepare(m_comon.text(346), module.Mod_Name, module.Config.data(), module.Len_Config);
    if (m_addModule->exec() != QDialog::Accepted)
        return;
    const ModuleConfigRead &read = m_addModule->result();
    m_editor.changeManualModule(slot, m_addModule->moduleName(), read.Conf_Module, read.len_Conf_Mod);
    selectSlot(slot);
}

void TFProfi_Dev::modifyManualPrm()
{
    if (!m_addUsrPrm || !m_editor.hasModel())
        return;
    m_addUsrPrm->prepare(m_editor.model().Len_Usr_PRM_Manually, m_editor.model().Data_Usr_PRM_Manually.data());
    if (m_addUsrPrm->exec() != QDialog::Accepted)
        return;
    const UserPrmRead &read = m_addUsrPrm->result();
    m_editor.setManualPrm(read.len_User_PRM, read.User_PRM.data());
    L_Len_PRM_Man->setText(m_editor.manualLengthLabel());
    L_PRM_Man->setText(m_editor.manualBytesLabel());
    if (CB_Use_PRM_Man->isChecked())
        refreshParamPage(*m_userPage);
}

void TFProfi_Dev::Btn_OKClick()
{
    if (m_editor.Controllo_Dati(fields()))
        accept();
}

} // namespace gw
