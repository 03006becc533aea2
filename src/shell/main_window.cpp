/*
 * Builds the configurator's main window and runs the steps behind its buttons. The constructor
 * lays out the panels, gives each lazy dialog holder its maker and wires the buttons; the variant
 * in the shared AppContext decides which steps appear. A click on a step that writes passes
 * dispatchWritingStep, which refuses a read-only project, then dispatchStep, which needs a project
 * directory, opens the dialog and refreshes the labels. m_projectAccess holds the access to the
 * open project and has to change together with the project in the context. A timer and a
 * VersionCheck take turns to look for a newer version.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/projects.h"
#include "app/ui/about_dialog.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box_prompt.h"
#include "app/ui/open_project_dialog.h"
#include "app/ui/new_project_dialog.h"
#include "app/ui/options_dialog.h"
#include "app/version_check.h"
#include "comm/secret_store.h"
#include "gen/ui/description_file_steps.h"
#include "maps/bacnet_access.h"
#include "maps/ui/bacnet_access_dialog.h"
#include "maps/ui/bacnet_client_dialog.h"
#include "maps/ui/can_frame_dialogs.h"
#include "maps/ui/canopen_map_dialog.h"
#include "maps/ui/bdt_dialog.h"
#include "maps/ui/iec61850_variables_dialog.h"
#include "maps/ui/known_certificates_dialog.h"
#include "maps/ui/object_map_dialog.h"
#include "profibus/ui/data_offsets_dialog.h"
#include "profibus/ui/module_dialogs.h"
#include "report/project_changes.h"
#include "report/project_report.h"
#include "update/ui/serial_update_dialogs.h"
#include "update/ui/ethernet_update_dialog.h"
#include "update/ui/ping_dialog.h"
#include "update/project_checks.h"
#include "update/updater_call.h"
#include "update/updater_parameters.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"
#include "comm/ui/communication_dialog.h"

namespace gw {

namespace {

// One minute from the start of the timer to the first version check; after a finished check the
// interval is two hours (7200 seconds).
constexpr int kFirstCheckMs = 60000;
constexpr int kLaterChecksMs = 7200000;
// A lower limit only: fitStepButtons widens all step buttons when a caption needs more.
constexpr int kStepButtonWidth = 170;

// The buttons of the steps after step 3: object name and caption (a text
// index, or a fixed caption where the step has none in the table).
struct StepButtonInfo {
    // The key under which buildSteps files the button in m_variantButtons.
    Step step;
    const char *objectName;
    // A negative index selects fixedCaption, which must then not be null.
    int textIndex;
    const char *fixedCaption;
};

// A button is made for each entry in every variant, so looking one up by these steps is valid even
// where the variant does not show it.
constexpr StepButtonInfo kStepButtons[] = {
    {Step::DefineOffset, "defineOffsetButton", 874, nullptr},
    {Step::GsdFile, "gsdFileButton", -1, "GSD File"},
    {Step::ProfinetXml, "profinetXmlButton", 16, nullptr},
    {Step::BacnetAccess, "bacnetAccessButton", -1, "BACnet Access"},
    {Step::SetBdtAccess, "bdtButton", 1103, nullptr},
    {Step::BacnetObjectMap, "objectMapButton", 711, nullptr},
    {Step::SetBacnetAccess, "setBacnetAccessButton", -1, "Set BACnet Access"},
    {Step::Iec61850Access, "iec61850Button", 1104, nullptr},
    {Step::TlsKnownCertificates, "tlsCertificatesButton", 1105, nullptr},
    {Step::UpdateDevice, "updateDeviceButton", 17, nullptr},
};

// Three fixed rows and up to four steps of the variant. The label names in buildSteps and the
// label indexes in applyTexts depend on this number, and a step placed beyond it would have no
// label.
constexpr int kStepRowCount = 7;

} // namespace

// A prompt passed in must outlive the window; without one the window makes its own message box
// prompt. m_prompt is bound to *m_ownPrompt, so m_ownPrompt has to be initialised first, which the
// order of the members in the class decides.
MainWindow::MainWindow(AppContext &context, UserPrompt *prompt, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_ownPrompt(prompt ? nullptr : std::make_unique<MessageBoxPrompt>(this)),
      m_prompt(prompt ? *prompt : *m_ownPrompt)
{
    setObjectName(QStringLiteral("mainWindow"));
    // A QWidget subclass does not paint the background of a style sheet unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
    applyHouseStyle(*this);
    setWindowTitle(context.variant.title());

    // Comes before the widgets because the code below reads settings, texts and the project from
    // the context.
    m_context.startUp();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each of these appends its panel to the outer layout, so the order of the calls is the order
    // on screen from top to bottom. The layout must already be installed.
    buildTitle();
    buildSteps();
    buildBottom();
    // Needs the grid, the row labels and the variant buttons that buildSteps made.
    placeVariantSteps();

    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("updateTimer"));
    m_updateTimer->setInterval(kFirstCheckMs);
    m_updateCheck = new VersionCheck(m_context.variant, this);
    m_updateCheck->setObjectName(QStringLiteral("versionCheck"));
    connect(m_updateTimer, &QTimer::timeout, this, &MainWindow::startPeriodicCheck);
    connect(m_updateCheck, &VersionCheck::finished, this, &MainWindow::periodicCheckFinished);
    // Needs both the timer and the check object, and comes after the connections so that no signal
    // is missed.
    setUpdateTimer(m_context.settings.internetEnabled && m_context.settings.updateCheckEnabled);

    // Sets the text of widgets from all three build methods, so none of them may come later.
    applyTexts();
    prepareDialogs();
    // The start-up may have left a project open, and its folder needs access like one opened by
    // hand. If that is refused the project is closed again, so the labels are refreshed once more
    // although applyTexts has already done it.
    takeProjectAccess();
    refreshProjectLabels();
    setMinimumWidth(760);
    centreOnScreen(*this);
}

MainWindow::~MainWindow() = default;

// The product code and description come from the variant and are set here once. The caption and
// the project labels stay without text until applyTexts and refreshProjectLabels fill them.
void MainWindow::buildTitle()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("titlePanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 12, 16, 12);

    auto *titles = new QVBoxLayout;
    m_productCodeLabel = new QLabel(m_context.variant.configuratorCode(), panel);
    m_productCodeLabel->setObjectName(QStringLiteral("productCodeLabel"));
    m_subtitleLabel = new QLabel(m_context.variant.description(), panel);
    m_subtitleLabel->setObjectName(QStringLiteral("subtitleLabel"));
    titles->addWidget(m_productCodeLabel);
    titles->addWidget(m_subtitleLabel);
    row->addLayout(titles, 1);

    m_projectCaptionLabel = new QLabel(panel);
    m_projectCaptionLabel->setObjectName(QStringLiteral("projectCaptionLabel"));
    m_projectCaptionLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *projectBox = new QFrame(panel);
    projectBox->setObjectName(QStringLiteral("projectBox"));
    projectBox->setFrameShape(QFrame::StyledPanel);
    projectBox->setMinimumWidth(330);
    auto *box = new QVBoxLayout(projectBox);
    m_projectStateLabel = new QLabel(projectBox);
    m_projectStateLabel->setObjectName(QStringLiteral("projectStateLabel"));
    m_projectNameLabel = new QLabel(projectBox);
    m_projectNameLabel->setObjectName(QStringLiteral("projectNameLabel"));
    m_projectNameLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(0, 64, 128);"));
    box->addWidget(m_projectStateLabel);
    m_projectSentLabel = new QLabel(projectBox);
    m_projectSentLabel->setObjectName(QStringLiteral("projectSentLabel"));
    m_projectSentLabel->setStyleSheet(QStringLiteral("color: rgb(82, 96, 109);"));
    box->addWidget(m_projectNameLabel);
    box->addWidget(m_projectSentLabel);
    row->addWidget(m_projectCaptionLabel, 0, Qt::AlignVCenter);
    row->addWidget(projectBox, 0, Qt::AlignVCenter);
    // The cast holds because the constructor installs a QVBoxLayout before it calls the build
    // methods.
    static_cast<QVBoxLayout *>(layout())->addWidget(panel);
}

// Registers the button in m_stepButtons, from which fitStepButtons works out the common width. The
// window is only the first parent: adding the button to the grid moves it into the steps area.
QPushButton *MainWindow::stepButton(const QString &objectName)
{
    QPushButton *button = makeButton(objectName, QStyle::SP_ArrowRight, this);
    button->setFixedWidth(kStepButtonWidth);
    m_stepButtons << button;
    return button;
}

void MainWindow::buildSteps()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("stepsArea"));
    m_stepGrid = new QGridLayout(area);
    m_stepGrid->setContentsMargins(16, 16, 16, 16);
    m_stepGrid->setHorizontalSpacing(16);
    m_stepGrid->setVerticalSpacing(10);
    m_stepGrid->setColumnMinimumWidth(0, 60);
    // Column 0 holds the labels and columns 1 and 2 the buttons. The empty column 3 takes the
    // spare width, which keeps the buttons to the left.
    m_stepGrid->setColumnStretch(3, 1);

    // Needs one name for each row; an entry left out would be a null pointer.
    const char *labelNames[kStepRowCount] = {"step1Label", "step2Label", "step3Label", "step4Label",
                                             "step5Label", "step6Label", "step7Label"};
    for (int r = 0; r < kStepRowCount; ++r) {
        auto *label = new QLabel(area);
        label->setObjectName(QLatin1String(labelNames[r]));
        label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        m_stepLabels << label;
        m_stepGrid->addWidget(label, r, 0);
    }

    // The five buttons of the fixed rows, 0 to 2. Rows from 3 on belong to the steps of the
    // variant.
    m_newButton = stepButton(QStringLiteral("newProjectButton"));
    m_openButton = stepButton(QStringLiteral("openProjectButton"));
    m_communicationButton = stepButton(QStringLiteral("communicationButton"));
    m_pingButton = stepButton(QStringLiteral("pingButton"));
    m_networkButton = stepButton(QStringLiteral("networkButton"));
    m_stepGrid->addWidget(m_newButton, 0, 1);
    m_stepGrid->addWidget(m_openButton, 0, 2);
    m_stepGrid->addWidget(m_communicationButton, 1, 1);
    m_stepGrid->addWidget(m_pingButton, 1, 2);
    m_stepGrid->addWidget(m_networkButton, 2, 1);

    for (const StepButtonInfo &info : kStepButtons) {
        QPushButton *button = stepButton(QLatin1String(info.objectName));
        // Until placeVariantSteps puts it in the grid the button is a bare child of the window,
        // and without this it would appear in the window's corner. Buttons the variant does not
        // use stay hidden like this.
        button->hide();
        m_variantButtons.insert(info.step, button);
    }

    connect(m_newButton, &QPushButton::clicked, this, &MainWindow::newProject);
    connect(m_openButton, &QPushButton::clicked, this, &MainWindow::chooseAndOpenProject);
    // Connected directly, without the dispatch methods: updateDevice makes its own read-only check
    // and refreshes the labels itself.
    connect(m_variantButtons.value(Step::UpdateDevice), &QPushButton::clicked, this, &MainWindow::updateDevice);
    // Uses dispatchStep rather than dispatchWritingStep, so a ping also works on a read-only
    // project.
    connect(m_pingButton, &QPushButton::clicked, this, [this] { dispatchStep([this] { m_pingDialog->exec(); }); });
    connect(m_networkButton, &QPushButton::clicked, this, [this] {
        dispatchWritingStep([this] {
            // The dialog appears only when its load succeeds. The labels are refreshed either way,
            // because dispatchStep does that after this lambda returns.
            if (m_network->load())
                m_network->exec();
        });
    });
    // Follows the same course as the network step: read-only check, project check, load, then the
    // dialog.
    connect(m_communicationButton, &QPushButton::clicked, this, [this] {
        dispatchWritingStep([this] {
            if (m_communication->load())
                m_communication->exec();
        });
    });

    // The steps area takes the window's spare room; its rows stay together
    // at the top.
    m_stepGrid->setRowStretch(kStepRowCount, 1);
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->addWidget(area, 1);
}

// Puts the steps of the variant in rows 3 and on, in the order the variant lists them. With three
// steps they take rows 3, 4 and 5, rowsShown is 6, and the labels of rows 0 to 5 are visible while
// the seventh is hidden.
void MainWindow::placeVariantSteps()
{
    const QList<Step> steps = m_context.variant.stepsAfterStep3();
    for (int i = 0; i < steps.size(); ++i) {
        // Each step the variant lists needs an entry in kStepButtons: value() gives a null pointer
        // for an unknown key, and the button is used at once.
        QPushButton *button = m_variantButtons.value(steps[i]);
        m_stepGrid->addWidget(button, 3 + i, 1);
        button->show();
    }
    const int rowsShown = 3 + static_cast<int>(steps.size());
    for (int r = 0; r < kStepRowCount; ++r)
        m_stepLabels[r]->setVisible(r < rowsShown);
    m_pingButton->setVisible(m_context.variant.hasPingDevice());
}

void MainWindow::buildBottom()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("bottomPanel"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setMinimumHeight(64);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 16, 10);

    m_aboutButton = makeButton(QStringLiteral("aboutButton"), QStyle::SP_MessageBoxInformation, band);
    m_optionsButton = makeButton(QStringLiteral("optionsButton"), QStyle::SP_FileDialogDetailedView, band);
    m_reportButton = makeButton(QStringLiteral("reportButton"), QStyle::SP_FileDialogContentsView, band);
    m_exitButton = makeButton(QStringLiteral("exitButton"), QStyle::SP_DialogCloseButton, band);
    // These buttons show an icon without a caption, so the tooltips name them. applyTexts sets
    // those of About, Options and Exit, and refreshStepAvailability sets that of the report.
    for (QPushButton *button : {m_aboutButton, m_optionsButton, m_reportButton, m_exitButton}) {
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(44, 40);
        row->addWidget(button);
    }
    row->addStretch(1);

    auto *links = new QVBoxLayout;
    m_newVersionLink = new QLabel(band);
    m_newVersionLink->setObjectName(QStringLiteral("newVersionLink"));
    m_newVersionLink->setOpenExternalLinks(true);
    // Stays hidden until periodicCheckFinished reports a newer version; applyTexts sets the text
    // whether or not it is visible.
    m_newVersionLink->hide();
    m_homePageLink = new QLabel(band);
    m_homePageLink->setObjectName(QStringLiteral("homePageLink"));
    m_homePageLink->setOpenExternalLinks(true);
    m_homePageLink->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(m_context.variant.homePageLink(), Variant::makerHost()));
    links->addWidget(m_newVersionLink, 0, Qt::AlignRight);
    links->addWidget(m_homePageLink, 0, Qt::AlignRight);
    row->addLayout(links);

    connect(m_aboutButton, &QPushButton::clicked, this, [this] { m_about->exec(); });
    connect(m_optionsButton, &QPushButton::clicked, this, &MainWindow::editOptions);
    connect(m_reportButton, &QPushButton::clicked, this,
            [this] { dispatchWritingStep([this] { writeAndOpenReport(); }); });
    // Kept as a replaceable function. It returns false when nothing could be started for the
    // address, and writeAndOpenReport chooses its message by that.
    m_openReport = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    // Leads to closeEvent, so leaving by this button saves the settings just as closing the window
    // frame does.
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);

    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->addWidget(line);
    outer->addWidget(band);
}

// Each dialog is made on its first use and kept for the rest of the run; it
// applies its texts when made. The step buttons of the variant are wired
// here, the dialogs they open are not made yet.
void MainWindow::prepareDialogs()
{
    // setMaker only stores the lambda. What a maker reads, such as another holder's dialog, is
    // looked up when the dialog is first needed, so the order of these lines does not matter.
    m_newProject.setMaker([this] { return new NewProjectDialog(m_context, m_prompt, this); });
    m_about.setMaker([this] { return new AboutDialog(m_context, this); });
    m_communication.setMaker([this] { return new CommunicationDialog(m_context, m_prompt, SecretStore::user(), this); });
    m_ethernetUpdate.setMaker([this] { return new EthernetUpdateDialog(m_context, m_prompt, {}, {}, this); });
    // The editors of the network: the network editor makes the master
    // options, and the slave editor when it first adds or modifies a slave;
    // the slave editor makes its small dialogs.
    m_masterOptions.setMaker([this] { return new MasterOptionsDialog(m_context, this); });
    m_manualModule.setMaker([this] { return new ManualModuleDialog(m_context, m_prompt, this); });
    m_manualParameters.setMaker([this] { return new ManualParametersDialog(m_context, m_prompt, this); });
    m_moveModule.setMaker([this] { return new MoveModuleDialog(m_context, this); });
    // Making the slave editor also makes the three small dialogs, since get() has to return each
    // of them.
    m_slaveEditor.setMaker([this] {
        return new SlaveDialog(m_context, m_prompt, m_manualModule.get(), m_manualParameters.get(), m_moveModule.get(),
                               this);
    });
    m_network.setMaker([this] {
        // The null argument leaves out the slave editor. The maker set on the next line supplies
        // it later, so opening the network does not build it yet.
        auto *network = new NetworkDialog(m_context, m_prompt, nullptr, m_masterOptions.get(), this);
        network->setSlaveEditorMaker([this] { return m_slaveEditor.get(); });
        // Done inside the maker, so the hooks are in place before the network dialog is used for
        // the first time.
        connectNetworkHooks(*network);
        return network;
    });
    // In other variants this holder gets no maker and its button stays without a connection. The
    // same goes for the other holders set under a condition below.
    if (m_context.variant.hasDataOffsets()) {
        m_dataOffsets.setMaker([this] { return new DataOffsetsDialog(m_context, m_prompt, this); });
        connect(m_variantButtons.value(Step::DefineOffset), &QPushButton::clicked, this,
                [this] { dispatchWritingStep([this] { m_dataOffsets->execute(); }); });
    }
    m_pingResult.setMaker([this] { return new PingResultDialog(this); });
    m_openProject.setMaker([this] { return new OpenProjectDialog(m_context, m_prompt, this); });
    // The ping dialog takes the result dialog by reference, so making it makes m_pingResult first.
    m_pingDialog.setMaker([this] { return new PingDialog(m_context, *m_pingResult.get(), {}, this); });
    m_options.setMaker([this] {
        auto *options = new OptionsDialog(m_context, m_prompt, this);
        // Connected in the maker, so there is one connection for the one dialog. A language change
        // reaches the window through applyLanguage.
        connect(options, &OptionsDialog::languageChanged, this, &MainWindow::applyLanguage);
        return options;
    });
    if (m_context.variant.number() == 7)
        prepareBacnetDialogs();
    if (m_context.variant.hasCanopenFiles())
        prepareCanopenDialogs();
    if (hasCanFrames(m_context.variant))
        prepareCanFrameDialogs();
    // Asks for the step instead of a variant number, so each variant that lists the step gets its
    // dialog and its connection.
    if (m_context.variant.stepsAfterStep3().contains(Step::SetBacnetAccess)) {
        m_bacnetClient.setMaker([this] { return new BacnetClientDialog(m_context, m_prompt, this); });
        connect(m_variantButtons.value(Step::SetBacnetAccess), &QPushButton::clicked, this,
                [this] { dispatchWritingStep([this] { m_bacnetClient->execute(); }); });
    }
    prepareDescriptionFileSteps();
    // The CAN, USB and Ethernet update dialogs have makers in every variant; updateDevice uses the
    // one that the variant names.
    m_canUpdate.setMaker([this] { return new CanUpdateDialog(m_context, m_prompt, {}, {}, this); });
    m_usbUpdate.setMaker([this] { return new UsbUpdateDialog(m_context, m_prompt, {}, {}, this); });
    if (m_context.variant.stepsAfterStep3().contains(Step::Iec61850Access))
        prepareIecDialogs();
}

// The per-slave dialogs of the variant that the network editor opens.
void MainWindow::connectNetworkHooks(NetworkDialog &network)
{
    if (m_context.variant.number() == 7)
        network.setBacnetAccessHook([this](Slave &device) {
            // The objects already taken by the other slaves: the total less the device's own. With
            // slaves of 3, 5 and 2 objects and the second one edited, 10 less 5 leaves 5. The
            // count comes from the network held in the dialog, so unsaved edits are included.
            // m_network is already made here, because its own dialog calls this hook.
            const int others = bacnet_access::objectCount(m_network->network().slaves)
                               - bacnet_access::objectCount(device);
            m_bacnetAccess->editSlave(device, others);
        });
    if (m_context.variant.hasCanopenFiles()) {
        network.setCanopenMapHook([this](NetworkDialog::CanopenMap map, const std::vector<Slave> &slaves) {
            // A value other than Pdo and SdoClient falls through to the SDO server map, so a new
            // kind of map needs its own branch here.
            CanopenMapDialog *dialog = map == NetworkDialog::CanopenMap::Pdo         ? m_pdoAccess.get()
                                       : map == NetworkDialog::CanopenMap::SdoClient ? m_sdoClientAccess.get()
                                                                                     : m_sdoServerAccess.get();
            // The map dialog receives what slaveSizes derives from the slaves the network editor
            // passed in, not the slaves themselves.
            dialog->edit(canopen::slaveSizes(slaves));
        });
        // The network dialog is passed as parent because it is the window open at this point. The
        // read-only check was already made when the network step was started.
        network.setEdsFileHook([this] { runEdsFileStep(m_network.get(), m_context, m_prompt); });
    }
    if (hasCanFrames(m_context.variant))
        network.setCanFramesHook([this](NetworkDialog::CanFrames dialog, Slave &slave) {
            // Each dialog gets the slave by reference, so its edits go to the network editor's
            // object. There is no default branch, which lets a compiler warn when an enumerator is
            // not handled.
            switch (dialog) {
            case NetworkDialog::CanFrames::ReceiveFrames:
                m_receiveFrames->edit(slave);
                break;
            case NetworkDialog::CanFrames::ReceiveInfo:
                m_receiveInfo->edit(slave);
                break;
            case NetworkDialog::CanFrames::SendFrames:
                m_sendFrames->edit(slave);
                break;
            case NetworkDialog::CanFrames::SendInfo:
                m_sendInfo->edit(slave);
                break;
            }
        });
}

// The BACnet side of variant 7: the object access map (opened by the network
// editor for one slave, and read-only from the main window) and the
// broadcast distribution table.
void MainWindow::prepareBacnetDialogs()
{
    m_bacnetAccess.setMaker([this] { return new BacnetAccessDialog(m_context, m_prompt, this); });
    m_bdt.setMaker([this] { return new BdtDialog(m_context, m_prompt, this); });
    // Only views saved data and therefore skips the read-only check, unlike the two steps below.
    // The editing use of the same dialog goes through the hook in connectNetworkHooks.
    connect(m_variantButtons.value(Step::BacnetAccess), &QPushButton::clicked, this,
            [this] { dispatchStep([this] { m_bacnetAccess->viewSaved(); }); });
    connect(m_variantButtons.value(Step::SetBdtAccess), &QPushButton::clicked, this,
            [this] { dispatchWritingStep([this] { m_bdt->execute(); }); });
    connect(m_variantButtons.value(Step::BacnetObjectMap), &QPushButton::clicked, this,
            [this] { dispatchWritingStep([this] { runObjectMapExport(this, m_context, m_prompt); }); });
}

// The files that describe the gateway to other engineering tools: GSD
// (variant 3), GSDML (variant 6) and, from the network editor, EDS
// (variants 8 and 13).
void MainWindow::prepareDescriptionFileSteps()
{
    // Each step is wired only if the variant lists it. The file name dialog belongs to the GSDML
    // step alone and gets its maker with it.
    const QList<Step> steps = m_context.variant.stepsAfterStep3();
    if (steps.contains(Step::GsdFile))
        connect(m_variantButtons.value(Step::GsdFile), &QPushButton::clicked, this,
                [this] { dispatchWritingStep([this] { runGsdFileStep(this, m_context, m_prompt); }); });
    if (steps.contains(Step::ProfinetXml)) {
        m_profinetFileName.setMaker([this] { return new ProfinetFileNameDialog(m_context, m_prompt, this); });
        connect(m_variantButtons.value(Step::ProfinetXml), &QPushButton::clicked, this, [this] {
            // The file name dialog is made here, at the first click that passes the checks,
            // because get() is called inside the inner lambda.
            dispatchWritingStep([this] { runGsdmlStep(this, m_context, m_prompt, *m_profinetFileName.get()); });
        });
    }
}

// The CANopen maps of variants 8 and 13, opened from the network editor
// for the slaves it holds.
void MainWindow::prepareCanopenDialogs()
{
    // The three maps share one dialog class and differ only in the kind passed in, so each needs
    // its own holder to keep its own dialog.
    m_pdoAccess.setMaker([this] { return new CanopenMapDialog(m_context, m_prompt, canopen::MapKind::Pdo, this); });
    m_sdoClientAccess.setMaker(
        [this] { return new CanopenMapDialog(m_context, m_prompt, canopen::MapKind::SdoClient, this); });
    m_sdoServerAccess.setMaker(
        [this] { return new CanopenMapDialog(m_context, m_prompt, canopen::MapKind::SdoServer, this); });
}

// The CAN frames of variants 11 and 12, edited per slave in the network
// editor's memory.
void MainWindow::prepareCanFrameDialogs()
{
    using can_frames::Direction;
    // Two classes with two directions give four dialogs, and the hook in connectNetworkHooks picks
    // among them. They have no button in this window.
    m_receiveFrames.setMaker([this] { return new CanFramesDialog(m_context, m_prompt, Direction::Receive, this); });
    m_receiveInfo.setMaker([this] { return new CanFrameInfoDialog(m_context, m_prompt, Direction::Receive, this); });
    m_sendFrames.setMaker([this] { return new CanFramesDialog(m_context, m_prompt, Direction::Send, this); });
    m_sendInfo.setMaker([this] { return new CanFrameInfoDialog(m_context, m_prompt, Direction::Send, this); });
}

// The IEC 61850 server's variables and the TLS server's known certificates.
void MainWindow::prepareIecDialogs()
{
    // Both dialogs are set up together: prepareDialogs calls this when the variant lists
    // Iec61850Access, and the certificates button is wired on that same condition.
    m_iec61850Variables.setMaker([this] { return new Iec61850VariablesDialog(m_context, m_prompt, this); });
    m_knownCertificates.setMaker([this] { return new KnownCertificatesDialog(m_context, m_prompt, this); });
    connect(m_variantButtons.value(Step::Iec61850Access), &QPushButton::clicked, this,
            [this] { dispatchWritingStep([this] { m_iec61850Variables->execute(); }); });
    connect(m_variantButtons.value(Step::TlsKnownCertificates), &QPushButton::clicked, this,
            [this] { dispatchWritingStep([this] { m_knownCertificates->execute(); }); });
}

// Every dialog, in the order the tool has always made them.
template <typename Action> void MainWindow::forEachDialog(Action action)
{
    // The holders have different types, so the action has to be a generic lambda. A new holder
    // must be added to this list, or makeEveryDialog and a change of language will pass it by.
    action(m_newProject);
    action(m_about);
    action(m_communication);
    action(m_ethernetUpdate);
    action(m_network);
    action(m_slaveEditor);
    action(m_pingDialog);
    action(m_masterOptions);
    action(m_manualModule);
    action(m_manualParameters);
    action(m_moveModule);
    action(m_dataOffsets);
    action(m_profinetFileName);
    action(m_openProject);
    action(m_pingResult);
    action(m_options);
    action(m_bacnetAccess);
    action(m_pdoAccess);
    action(m_sdoClientAccess);
    action(m_sdoServerAccess);
    action(m_bacnetClient);
    action(m_canUpdate);
    action(m_receiveFrames);
    action(m_receiveInfo);
    action(m_sendFrames);
    action(m_sendInfo);
    action(m_usbUpdate);
    action(m_bdt);
    action(m_iec61850Variables);
    action(m_knownCertificates);
}

// Some makers fetch other dialogs, so make() can meet a holder that is already filled: the ping
// dialog brings m_pingResult with it before its own turn comes.
void MainWindow::makeEveryDialog()
{
    forEachDialog([](auto &dialog) { dialog.make(); });
}

void MainWindow::applyTexts()
{
    const AppContext &c = m_context;
    m_projectCaptionLabel->setText(c.text(2));
    // Texts 3 to 7 belong to the labels of steps 1 to 5. The last two labels are fixed English
    // words and do not follow the language.
    for (int r = 0; r < 5; ++r)
        m_stepLabels[r]->setText(c.text(3 + r));
    m_stepLabels[5]->setText(QStringLiteral("Step 6"));
    m_stepLabels[6]->setText(QStringLiteral("Step 7"));
    m_newButton->setText(c.text(11));
    m_openButton->setText(c.text(12));
    m_communicationButton->setText(c.text(13));
    m_pingButton->setText(c.text(14));
    m_networkButton->setText(c.text(15));
    // Covers hidden buttons as well, which need a caption before fitStepButtons measures them.
    for (const StepButtonInfo &info : kStepButtons)
        m_variantButtons.value(info.step)->setText(info.textIndex >= 0 ? c.text(info.textIndex)
                                                                       : QLatin1String(info.fixedCaption));
    // Has to follow the captions, because the size hints depend on them.
    fitStepButtons();
    m_aboutButton->setToolTip(c.text(18));
    m_optionsButton->setToolTip(c.text(19));
    m_exitButton->setToolTip(c.text(20));
    m_newVersionLink->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(c.variant.downloadLink(), c.text(388)));
    // The project labels are made from texts of the table too, so they are rebuilt for the new
    // language.
    refreshProjectLabels();
}

// The step buttons share one width, wide enough for the longest caption.
void MainWindow::fitStepButtons()
{
    // Starts from the lower limit on each call, so the buttons can become narrower again after a
    // change of language. If the widest hint is 210 all get 210; if all hints are below 170 they
    // stay at 170. Hidden buttons count as well.
    int width = kStepButtonWidth;
    for (QPushButton *button : m_stepButtons) {
        // Lifts the fixed width that an earlier call set, since setFixedWidth sets minimum and
        // maximum at once.
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        width = std::max(width, button->sizeHint().width());
    }
    for (QPushButton *button : m_stepButtons)
        button->setFixedWidth(width);
}

void MainWindow::applyLanguage()
{
    applyTexts();
    // Dialogs not made yet are skipped; they take the texts of the current language when they are
    // made.
    forEachDialog([](auto &dialog) { dialog.applyTextsIfMade(); });
}

// Derives all that the window shows about the project from the context and m_projectAccess. Call
// it after either of them changes, because nothing here watches them.
void MainWindow::refreshProjectLabels()
{
    const bool projectOpen = m_context.hasProject();
    m_projectStateLabel->setText(m_context.text(projectOpen ? 10 : 8));
    // Read-only counts only together with an open project, so the suffix and the reason cannot
    // appear beside the text for no project.
    const bool readOnly = projectOpen && m_projectAccess.readOnly();
    m_projectNameLabel->setText(!projectOpen ? m_context.text(9)
                                : readOnly   ? m_context.projectDisplayName() + QStringLiteral(" (read-only)")
                                             : m_context.projectDisplayName());
    m_projectNameLabel->setToolTip(readOnly ? m_projectAccess.readOnlyReason : QString());
    const QString sent = projectOpen ? report::sentStateText(m_context) : QString();
    m_projectSentLabel->setText(sent);
    // Hides the line when there is nothing to say, so that it leaves no gap in the project box.
    m_projectSentLabel->setVisible(!sent.isEmpty());
    refreshStepAvailability();
}

void MainWindow::showOpenedProject() { refreshProjectLabels(); }

// The steps work on the open project: before New or Open there is none,
// and they say so instead of working in the PROJECTS folder itself.
void MainWindow::refreshStepAvailability()
{
    const bool open = m_context.hasProject();
    const QString why = open ? QString()
                             : QStringLiteral("No configuration is open: create one with New Configuration or open "
                                              "one with Open Configuration first.");
    // New and Open are left out because they are the way to get a project. The ping button is not
    // listed either and stays enabled; dispatchStep answers its click when there is no project
    // directory.
    QList<QPushButton *> steps{m_communicationButton, m_networkButton, m_reportButton};
    steps << m_variantButtons.values();
    for (QPushButton *step : steps) {
        step->setEnabled(open);
        step->setToolTip(why);
    }
    // Has to follow the loop, which has just cleared the tooltip of the report button along with
    // the others.
    if (open)
        m_reportButton->setToolTip(
            QStringLiteral("Report: write the project's hand-over report (Report.html) and open it"));
}

// Collects the step buttons in use, row by row and from left to right. Rows without a button are
// left out, so an index in the result need not be the grid row.
QList<QList<QPushButton *>> MainWindow::visibleStepRows() const
{
    QList<QList<QPushButton *>> rows;
    for (int r = 0; r < kStepRowCount; ++r) {
        QList<QPushButton *> row;
        for (int c = 1; c <= 2; ++c) {
            QLayoutItem *item = m_stepGrid->itemAtPosition(r, c);
            // An empty cell has no item, and a cell may hold something other than a button; both
            // give null here.
            auto *button = item ? qobject_cast<QPushButton *>(item->widget()) : nullptr;
            // isHidden asks whether the button itself was hidden, so the answer is right even
            // before the window is shown, when isVisible would be false for all.
            if (button && !button->isHidden())
                row << button;
        }
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

void MainWindow::newProject()
{
    if (m_newProject->exec() != QDialog::Accepted)
        return;
    // An accepted dialog means the context may hold another project, so the access is taken anew.
    // If that is refused the project is closed, and the labels then show that none is open.
    takeProjectAccess();
    refreshProjectLabels();
}

void MainWindow::chooseAndOpenProject()
{
    if (m_openProject->exec() != QDialog::Accepted)
        return;
    const QString name = m_openProject->chosenProject;
    // An empty result means that no project folder exists for the chosen name. The current project
    // is left untouched in that case.
    const QString folder = existingProjectFolder(m_context.folders, name);
    if (folder.isEmpty()) {
        m_prompt.error(m_context.text(21));
        return;
    }
    // The project this window holds stays as it is; any other is asked for,
    // and the current one is kept when the user declines it.
    if (!(m_projectAccess.lock && m_projectAccess.lock->projectDir() == folder)) {
        // Taken into a local first: the old access stays in m_projectAccess while the user is
        // asked, and is replaced only after the new one was granted.
        ProjectAccess access = openProjectAccess(folder, m_prompt);
        if (!access.opened)
            return;
        m_projectAccess = std::move(access);
    }
    // Also runs when the chosen project is the one already held, so choosing it again opens it
    // anew under the same access.
    openProject(m_context, name);
    refreshProjectLabels();
}

void MainWindow::takeProjectAccess()
{
    // Drops the old access before asking for the new one, so the window does not meet its own lock
    // when the folder is the same.
    m_projectAccess = {};
    // The projects folder itself is not a project, so no access is taken for it.
    if (!m_context.hasProject() || m_context.projectDir == m_context.folders.projectsDir)
        return;
    m_projectAccess = openProjectAccess(m_context.projectDir, m_prompt);
    // Without access the project must not stay open, or the steps would work on a folder this
    // window does not hold. The callers refresh the labels afterwards.
    if (!m_projectAccess.opened)
        m_context.closeProject();
}

// Runs the step at once and returns when it is done, so the function passed in needs to live only
// for this call. With an empty project directory the user gets a message and nothing is opened.
void MainWindow::dispatchStep(const std::function<void()> &openDialog)
{
    if (m_context.projectDir.isEmpty()) {
        m_prompt.information(m_context.text(21));
        return;
    }
    openDialog();
    // A step may have changed the project, or sent it.
    refreshProjectLabels();
}

// Returns true after it has told the user why, so a caller only has to stop and needs no message
// of its own.
bool MainWindow::refusedWhileReadOnly()
{
    if (!m_projectAccess.readOnly())
        return false;
    m_prompt.information(readOnlyStepMessage(m_projectAccess.readOnlyReason));
    return true;
}

void MainWindow::dispatchWritingStep(const std::function<void()> &openDialog)
{
    if (!refusedWhileReadOnly())
        dispatchStep(openDialog);
}

// The hand-over report, written into the project folder as Report.html and
// shown in the browser.
void MainWindow::writeAndOpenReport()
{
    const QString path = m_context.projectDir + QStringLiteral("/Report.html");
    // The result is tested right after the call, so the browser is not started for a report that
    // could not be written.
    if (const FileResult written = report::writeReport(m_context, path, QDateTime::currentDateTime()); !written) {
        m_prompt.error(written.message);
        return;
    }
    // A browser that does not start is no error: the file is already written, so the message gives
    // its path for opening by hand.
    if (!m_openReport(QUrl::fromLocalFile(path)))
        m_prompt.information(QStringLiteral("The report is written to %1; no browser could be started to show it.")
                                 .arg(QDir::toNativeSeparators(path)));
    else
        m_prompt.information(
            QStringLiteral("The report is written to %1 and opened in the browser.").arg(QDir::toNativeSeparators(path)));
}

// Update Device: the checks of the dialogs on the saved files, then compile,
// write the bank files and open the update dialog. A failed check, a
// compilation error or a bank file that cannot be written ends the road
// before anything reaches the updater.
void MainWindow::updateDevice()
{
    if (refusedWhileReadOnly())
        return;
    // Stops before anything is compiled when the saved files do not pass, and shows the reason the
    // check itself words.
    if (const ProjectCheck check = checkProject(m_context, false); !check.passed()) {
        m_prompt.error(check.updateRefusal());
        return;
    }
    QStringList warnings;
    QString written;
    // Compiling can succeed and still leave warnings. written receives the summary that the update
    // dialog shows.
    if (const FileResult compiled = compileForUpdate(m_context, &warnings, &written); !compiled) {
        m_prompt.error(compiled.message);
        return;
    }
    // The bank files hold what compiled; the user learns what did not
    // before they reach the device.
    if (!warnings.isEmpty())
        m_prompt.warning(warnings.join(u'\n'));
    // Read from the saved communication parameters on each run, since the dialog is kept between
    // updates and would otherwise hold the value of an earlier one.
    if (m_context.variant.number() == 7)
        m_ethernetUpdate->bacnetType = readBacnetType(m_context.files.commParameters);
    // The summary is set before exec in each branch, because exec returns only when the dialog is
    // closed.
    switch (m_context.variant.updateDialog()) {
    case UpdateDialogKind::Can:
        m_canUpdate->setCompileSummary(written);
        m_canUpdate->exec();
        break;
    case UpdateDialogKind::Usb:
        m_usbUpdate->setCompileSummary(written);
        m_usbUpdate->exec();
        break;
    case UpdateDialogKind::Ethernet:
        m_ethernetUpdate->setCompileSummary(written);
        m_ethernetUpdate->exec();
        break;
    }
    refreshProjectLabels(); // the update may have sent the project
}

void MainWindow::editOptions()
{
    // This variant gets a message in place of the options dialog, and nothing is saved.
    if (m_context.variant.number() == 4) {
        m_prompt.information(m_context.text(712));
        return;
    }
    // The timer follows the settings only when the dialog was accepted; otherwise it keeps running
    // or resting as before.
    if (m_options->exec() == QDialog::Accepted)
        setUpdateTimer(m_context.settings.internetEnabled && m_context.settings.updateCheckEnabled);
    // Written whatever the dialog returned: a language chosen there is kept.
    if (const FileResult saved = m_context.saveSettings(); !saved)
        m_prompt.error(saved.message);
}

// Brings the timer and the check in line with the settings and may be called repeatedly. Switching
// off stops the timer and cancels a check under way.
void MainWindow::setUpdateTimer(bool enabled)
{
    if (!enabled) {
        m_updateTimer->stop();
        m_updateCheck->cancel();
        return;
    }
    // A timer already running keeps its schedule; a check in flight
    // re-arms the timer itself when it ends.
    if (!m_updateTimer->isActive() && !m_updateCheck->isRunning())
        m_updateTimer->start();
}

void MainWindow::startPeriodicCheck()
{
    // The timer rests while a check runs, so two checks cannot overlap however long the answer
    // takes. periodicCheckFinished starts it again.
    m_updateTimer->stop();
    m_updateCheck->start(m_context.settings.internetEnabled);
}

void MainWindow::periodicCheckFinished(bool newer)
{
    // Also hides the link again when a later check finds nothing newer.
    m_newVersionLink->setVisible(newer);
    // Set after each check, though only the first changes it, from one minute to two hours.
    m_updateTimer->setInterval(kLaterChecksMs);
    // The options may have switched the check off while the request ran.
    if (m_context.settings.internetEnabled && m_context.settings.updateCheckEnabled)
        m_updateTimer->start();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A failed save is reported but does not keep the window open: the event is accepted in either
    // case.
    if (const FileResult saved = m_context.saveSettings(); !saved)
        m_prompt.error(saved.message);
    event->accept();
}

} // namespace gw
