#include "shell/main_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/projects.h"
#include "app/ui/about_dialog.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box_prompt.h"
#include "app/ui/open_conf_dialog.h"
#include "app/ui/saveproj_dialog.h"
#include "app/ui/setting_dialog.h"
#include "app/version_check.h"
#include "comm/secret_store.h"
#include "compiler/compile_project.h"
#include "maps/bacnet_access.h"
#include "maps/ui/bacnet_access_dialog.h"
#include "maps/ui/bdt_dialog.h"
#include "maps/ui/object_map_dialog.h"
#include "profibus/ui/module_dialogs.h"
#include "update/ui/boot_serial_dialogs.h"
#include "update/ui/boot_tcp_dialog.h"
#include "update/ui/ping_dialog.h"
#include "update/updater_parameters.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"
#include "comm/ui/pargen_dialog.h"

namespace gw {

namespace {

constexpr int kFirstCheckMs = 60000;
constexpr int kLaterChecksMs = 7200000;
constexpr int kStepButtonWidth = 170;

// The buttons of the steps after step 3: object name and caption (a text
// index, or a fixed caption where the step has none in the table).
struct StepButtonInfo {
    Step step;
    const char *objectName;
    int textIndex;
    const char *fixedCaption;
};

constexpr StepButtonInfo kStepButtons[] = {
    {Step::DefineOffset, "btn_Def_Offset", 874, nullptr},
    {Step::ProfinetXml, "Btn_PROFINET_XML", 16, nullptr},
    {Step::BacnetAccess, "Btn_BACnet_Access", -1, "BACnet Access"},
    {Step::SetBdtAccess, "Btn_BACnet_BDT_Access", 1103, nullptr},
    {Step::BacnetObjectMap, "Btn_BACnet_Object_Map", 711, nullptr},
    {Step::SetBacnetAccess, "Btn_Set_BACnet_Access", -1, "Set BACnet Access"},
    {Step::Iec61850Access, "Btn_IEC61850_Access", 1104, nullptr},
    {Step::TlsKnownCertificates, "Btn_TLS_List_Certificates", 1105, nullptr},
    {Step::UpdateDevice, "LbButton2", 17, nullptr},
};

constexpr int kStepRowCount = 7;

} // namespace

TFDizureduvoeFirmWare::TFDizureduvoeFirmWare(Comon &comon, UserPrompt *prompt, QWidget *parent)
    : QWidget(parent),
      m_comon(comon),
      m_ownPrompt(prompt ? nullptr : std::make_unique<MessageBoxPrompt>(this)),
      m_prompt(prompt ? *prompt : *m_ownPrompt)
{
    setObjectName(QStringLiteral("TFDizureduvoeFirmWare"));
    setAttribute(Qt::WA_StyledBackground);
    applyHouseStyle(*this);
    setWindowTitle(comon.variant.title());

    m_comon.startUp();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTitle();
    buildSteps();
    buildBottom();
    placeVariantSteps();

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(kFirstCheckMs);
    m_updateCheck = new Check_Version(m_comon.variant, this);
    m_updateCheck->setObjectName(QStringLiteral("Check_Version"));
    connect(Timer_Update, &QTimer::timeout, this, &TFDizureduvoeFirmWare::Timer_UpdateTimer);
    connect(m_updateCheck, &Check_Version::finished, this, &TFDizureduvoeFirmWare::periodicCheckFinished);
    setUpdateTimer(m_comon.settings.Internet_Enabled && m_comon.settings.Update_Check_Enabled);

    Set_Lang();
    createDialogs();
    setMinimumWidth(760);
    centreOnScreen(*this);
}

TFDizureduvoeFirmWare::~TFDizureduvoeFirmWare() = default;

void TFDizureduvoeFirmWare::buildTitle()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("P_Title"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 12, 16, 12);

    auto *titles = new QVBoxLayout;
    L_SW_Code = new QLabel(m_comon.variant.configuratorCode(), panel);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    L_SW_Desc = new QLabel(m_comon.variant.description(), panel);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    titles->addWidget(L_SW_Code);
    titles->addWidget(L_SW_Desc);
    row->addLayout(titles, 1);

    Label7 = new QLabel(panel);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *projectBox = new QFrame(panel);
    projectBox->setObjectName(QStringLiteral("GB_Project"));
    projectBox->setFrameShape(QFrame::StyledPanel);
    projectBox->setMinimumWidth(330);
    auto *box = new QVBoxLayout(projectBox);
    L_Name_Conf = new QLabel(projectBox);
    L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    L_Name_Conf_L2 = new QLabel(projectBox);
    L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    L_Name_Conf_L2->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(0, 64, 128);"));
    box->addWidget(L_Name_Conf);
    box->addWidget(L_Name_Conf_L2);
    row->addWidget(Label7, 0, Qt::AlignVCenter);
    row->addWidget(projectBox, 0, Qt::AlignVCenter);
    static_cast<QVBoxLayout *>(layout())->addWidget(panel);
}

QPushButton *TFDizureduvoeFirmWare::stepButton(const QString &objectName)
{
    QPushButton *button = makeButton(objectName, QStyle::SP_ArrowRight, this);
    button->setFixedWidth(kStepButtonWidth);
    return button;
}

void TFDizureduvoeFirmWare::buildSteps()
{
    auto *area = new QWidget(this);
    m_stepGrid = new QGridLayout(area);
    m_stepGrid->setContentsMargins(16, 16, 16, 16);
    m_stepGrid->setHorizontalSpacing(16);
    m_stepGrid->setVerticalSpacing(10);
    m_stepGrid->setColumnMinimumWidth(0, 60);
    m_stepGrid->setColumnStretch(3, 1);

    const char *labelNames[kStepRowCount] = {"Label2", "Label3", "Label4", "Label5", "Label6", "Label8", "Label9"};
    for (int r = 0; r < kStepRowCount; ++r) {
        auto *label = new QLabel(area);
        label->setObjectName(QLatin1String(labelNames[r]));
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        m_stepLabels << label;
        m_stepGrid->addWidget(label, r, 0);
    }

    New = stepButton(QStringLiteral("New"));
    open = stepButton(QStringLiteral("open"));
    btn_Prm_Gen = stepButton(QStringLiteral("btn_Prm_Gen"));
    Btn_Ping = stepButton(QStringLiteral("Btn_Ping"));
    btn_Network = stepButton(QStringLiteral("btn_Network"));
    m_stepGrid->addWidget(New, 0, 1);
    m_stepGrid->addWidget(open, 0, 2);
    m_stepGrid->addWidget(btn_Prm_Gen, 1, 1);
    m_stepGrid->addWidget(Btn_Ping, 1, 2);
    m_stepGrid->addWidget(btn_Network, 2, 1);

    for (const StepButtonInfo &info : kStepButtons) {
        QPushButton *button = stepButton(QLatin1String(info.objectName));
        button->hide();
        m_variantButtons.insert(info.step, button);
    }

    connect(New, &QPushButton::clicked, this, &TFDizureduvoeFirmWare::NewClick);
    connect(open, &QPushButton::clicked, this, &TFDizureduvoeFirmWare::openClick);
    connect(m_variantButtons.value(Step::UpdateDevice), &QPushButton::clicked, this,
            &TFDizureduvoeFirmWare::LbButton2Click);
    connect(Btn_Ping, &QPushButton::clicked, this, [this] { dispatchStep([this] { m_pingExecute->exec(); }); });
    connect(btn_Network, &QPushButton::clicked, this, [this] {
        dispatchStep([this] {
            if (m_network->Carica_XML())
                m_network->exec();
        });
    });
    connect(btn_Prm_Gen, &QPushButton::clicked, this, [this] {
        dispatchStep([this] {
            if (m_pargen->Carica_XML())
                m_pargen->exec();
        });
    });

    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->addWidget(area);
    outer->addStretch(1);
}

void TFDizureduvoeFirmWare::placeVariantSteps()
{
    const QList<Step> steps = m_comon.variant.stepsAfterStep3();
    for (int i = 0; i < steps.size(); ++i) {
        QPushButton *button = m_variantButtons.value(steps[i]);
        m_stepGrid->addWidget(button, 3 + i, 1);
        button->show();
    }
    const int rowsShown = 3 + static_cast<int>(steps.size());
    for (int r = 0; r < kStepRowCount; ++r)
        m_stepLabels[r]->setVisible(r < rowsShown);
    Btn_Ping->setVisible(m_comon.variant.hasPingDevice());
}

void TFDizureduvoeFirmWare::buildBottom()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("P_Bottom"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setMinimumHeight(64);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 16, 10);

    Btn_Info = makeButton(QStringLiteral("Btn_Info"), QStyle::SP_MessageBoxInformation, band);
    Btn_Opz = makeButton(QStringLiteral("Btn_Opz"), QStyle::SP_FileDialogDetailedView, band);
    btn_Exit = makeButton(QStringLiteral("btn_Exit"), QStyle::SP_DialogCloseButton, band);
    for (QPushButton *button : {Btn_Info, Btn_Opz, btn_Exit}) {
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(44, 40);
        row->addWidget(button);
    }
    row->addStretch(1);

    auto *links = new QVBoxLayout;
    LL_Update = new QLabel(band);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setOpenExternalLinks(true);
    LL_Update->hide();
    Label1 = new QLabel(band);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setOpenExternalLinks(true);
    Label1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(m_comon.variant.homePageLink(), Variant::makerHost()));
    links->addWidget(LL_Update, 0, Qt::AlignRight);
    links->addWidget(Label1, 0, Qt::AlignRight);
    row->addLayout(links);

    connect(Btn_Info, &QPushButton::clicked, this, [this] { m_about->exec(); });
    connect(Btn_Opz, &QPushButton::clicked, this, &TFDizureduvoeFirmWare::Btn_OpzClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QWidget::close);

    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->addWidget(line);
    outer->addWidget(band);
}

// The dialogs are made once, in the order the tool has always made them,
// each applying its texts on creation.
void TFDizureduvoeFirmWare::createDialogs()
{
    m_saveproj = new TFsaveproj(m_comon, m_prompt, this);
    m_about = new TFAbout(m_comon, this);
    m_pargen = new TFpargen(m_comon, m_prompt, SecretStore::user(), this);
    m_bootTcp = new TFBootTCP(m_comon, m_prompt, {}, {}, this);
    // The editors of the network: the small dialogs first, as the slave
    // editor and the network editor open them.
    m_masterOptions = new TFMasterOptions(m_comon, this);
    m_addModule = new TFAddModule(m_comon, m_prompt, this);
    m_addUsrPrm = new TFAddUsrPrm(m_comon, m_prompt, this);
    m_moveModule = new TFMoveModule(m_comon, this);
    m_slaveEditor = new TFProfi_Dev(m_comon, m_prompt, m_addModule, m_addUsrPrm, m_moveModule, this);
    m_network = new TFPROFI_Network(m_comon, m_prompt, m_slaveEditor, m_masterOptions, this);
    m_pingResult = new TFPing(this);
    m_openConf = new TFOpenConf(m_comon, m_prompt, this);
    m_pingExecute = new TFPingExecute(m_comon, *m_pingResult, {}, this);
    m_setting = new TFSetting(m_comon, m_prompt, this);
    connect(m_setting, &TFSetting::languageChanged, this, &TFDizureduvoeFirmWare::Change_Language);
    if (m_comon.variant.number() == 7)
        createBacnetDialogs();
    m_bootCan = new TFBootCAN(m_comon, m_prompt, {}, {}, this);
    m_boot = new TFBoot(m_comon, m_prompt, {}, {}, this);
}

// The BACnet side of variant 7: the object access map (opened by the network
// editor for one slave, and read-only from the main window) and the
// broadcast distribution table.
void TFDizureduvoeFirmWare::createBacnetDialogs()
{
    m_bacnetAccess = new TFBACnetSetAccess(m_comon, m_prompt, this);
    m_bdt = new TFBACnet_BDT(m_comon, m_prompt, this);
    m_network->setBacnetAccessHook([this](Device &device) {
        const int others = bacnet_access::objectCount(m_network->network().Devices) - bacnet_access::objectCount(device);
        m_bacnetAccess->editDevice(device, others);
    });
    connect(m_variantButtons.value(Step::BacnetAccess), &QPushButton::clicked, this,
            [this] { dispatchStep([this] { m_bacnetAccess->viewSaved(); }); });
    connect(m_variantButtons.value(Step::SetBdtAccess), &QPushButton::clicked, this,
            [this] { dispatchStep([this] { m_bdt->execute(); }); });
    connect(m_variantButtons.value(Step::BacnetObjectMap), &QPushButton::clicked, this,
            [this] { dispatchStep([this] { runObjectMapExport(this, m_comon, m_prompt); }); });
}

void TFDizureduvoeFirmWare::Set_Lang()
{
    const Comon &c = m_comon;
    Label7->setText(c.text(2));
    for (int r = 0; r < 5; ++r)
        m_stepLabels[r]->setText(c.text(3 + r));
    m_stepLabels[5]->setText(QStringLiteral("Step 6"));
    m_stepLabels[6]->setText(QStringLiteral("Step 7"));
    New->setText(c.text(11));
    open->setText(c.text(12));
    btn_Prm_Gen->setText(c.text(13));
    Btn_Ping->setText(c.text(14));
    btn_Network->setText(c.text(15));
    for (const StepButtonInfo &info : kStepButtons)
        m_variantButtons.value(info.step)->setText(info.textIndex >= 0 ? c.text(info.textIndex)
                                                                      : QLatin1String(info.fixedCaption));
    Btn_Info->setToolTip(c.text(18));
    Btn_Opz->setToolTip(c.text(19));
    btn_Exit->setToolTip(c.text(20));
    LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(c.variant.downloadLink(), c.text(388)));
    refreshProjectLabels();
}

void TFDizureduvoeFirmWare::Change_Language()
{
    Set_Lang();
    m_saveproj->Set_Lang();
    m_pargen->Set_Lang();
    m_bootTcp->Set_Lang();
    m_network->Set_Lang();
    m_slaveEditor->Set_Lang();
    m_masterOptions->Set_Lang();
    m_addModule->Set_Lang();
    m_addUsrPrm->Set_Lang();
    m_moveModule->Set_Lang();
    m_openConf->Set_Lang();
    m_pingExecute->Set_Lang();
    m_setting->Set_Lang();
}

void TFDizureduvoeFirmWare::refreshProjectLabels()
{
    const bool open = m_comon.hasProject();
    L_Name_Conf->setText(m_comon.text(open ? 10 : 8));
    L_Name_Conf_L2->setText(open ? m_comon.settings.Project_Name : m_comon.text(9));
}

QList<QList<QPushButton *>> TFDizureduvoeFirmWare::visibleStepRows() const
{
    QList<QList<QPushButton *>> rows;
    for (int r = 0; r < kStepRowCount; ++r) {
        QList<QPushButton *> row;
        for (int c = 1; c <= 2; ++c) {
            QLayoutItem *item = m_stepGrid->itemAtPosition(r, c);
            auto *button = item ? qobject_cast<QPushButton *>(item->widget()) : nullptr;
            if (button && !button->isHidden())
                row << button;
        }
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

void TFDizureduvoeFirmWare::NewClick()
{
    if (m_saveproj->exec() == QDialog::Accepted)
        refreshProjectLabels();
}

void TFDizureduvoeFirmWare::openClick()
{
    if (m_openConf->exec() != QDialog::Accepted)
        return;
    if (!openProject(m_comon, m_openConf->Name_Conf)) {
        m_prompt.error(m_comon.text(21));
        return;
    }
    refreshProjectLabels();
}

void TFDizureduvoeFirmWare::dispatchStep(const std::function<void()> &openDialog)
{
    if (m_comon.Project_Dir.isEmpty()) {
        m_prompt.information(m_comon.text(21));
        return;
    }
    openDialog();
}

// Update Device: compile, write the bank files, then the update dialog. A
// compilation error or a bank file that cannot be written ends the road
// before anything reaches the updater.
void TFDizureduvoeFirmWare::LbButton2Click()
{
    const CompileResult compiled = CompileProject(m_comon);
    if (!compiled.ok) {
        m_prompt.error(compiled.message);
        return;
    }
    if (const FileResult written = WriteBankFiles(m_comon.Project_Dir, compiled.files); !written) {
        m_prompt.error(written.message);
        return;
    }
    if (m_comon.variant.number() == 7)
        m_bootTcp->BACnetType = Get_Type_BACnet(m_comon.files.File_Pargen);
    switch (m_comon.variant.updateDialog()) {
    case UpdateDialogKind::Can:
        m_bootCan->exec();
        break;
    case UpdateDialogKind::Usb:
        m_boot->exec();
        break;
    case UpdateDialogKind::Ethernet:
        m_bootTcp->exec();
        break;
    }
}

void TFDizureduvoeFirmWare::Btn_OpzClick()
{
    if (m_comon.variant.number() == 4) {
        m_prompt.information(m_comon.text(712));
        return;
    }
    if (m_setting->exec() == QDialog::Accepted)
        setUpdateTimer(m_comon.settings.Internet_Enabled && m_comon.settings.Update_Check_Enabled);
    // Written whatever the dialog returned: a language chosen there is kept.
    if (const FileResult saved = m_comon.Save_Setting(); !saved)
        m_prompt.error(saved.message);
}

void TFDizureduvoeFirmWare::setUpdateTimer(bool enabled)
{
    if (!enabled) {
        Timer_Update->stop();
        m_updateCheck->cancel();
        return;
    }
    // A timer already running keeps its schedule; a check in flight
    // re-arms the timer itself when it ends.
    if (!Timer_Update->isActive() && !m_updateCheck->isRunning())
        Timer_Update->start();
}

void TFDizureduvoeFirmWare::Timer_UpdateTimer()
{
    Timer_Update->stop();
    m_updateCheck->start(m_comon.settings.Internet_Enabled);
}

void TFDizureduvoeFirmWare::periodicCheckFinished(bool newer)
{
    LL_Update->setVisible(newer);
    Timer_Update->setInterval(kLaterChecksMs);
    // The options may have switched the check off while the request ran.
    if (m_comon.settings.Internet_Enabled && m_comon.settings.Update_Check_Enabled)
        Timer_Update->start();
}

void TFDizureduvoeFirmWare::closeEvent(QCloseEvent *event)
{
    if (const FileResult saved = m_comon.Save_Setting(); !saved)
        m_prompt.error(saved.message);
    event->accept();
}

} // namespace gw
