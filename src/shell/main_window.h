#pragma once

#include <QMap>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/project_lock.h"
#include "app/variant.h"
#include "shell/on_first_use.h"

class QLabel;
class QPushButton;
class QTimer;
class QGridLayout;

namespace gw {

class AppContext;
class UserPrompt;
class VersionCheck;
class AboutDialog;
class OpenProjectDialog;
class NewProjectDialog;
class CommunicationDialog;
class EthernetUpdateDialog;
class CanUpdateDialog;
class UsbUpdateDialog;
class PingResultDialog;
class PingDialog;
class BacnetAccessDialog;
class BdtDialog;
class CanopenMapDialog;
class CanFramesDialog;
class CanFrameInfoDialog;
class BacnetClientDialog;
class DataOffsetsDialog;
class Iec61850VariablesDialog;
class KnownCertificatesDialog;
class NetworkDialog;
class SlaveDialog;
class MasterOptionsDialog;
class ManualModuleDialog;
class ManualParametersDialog;
class MoveModuleDialog;
class OptionsDialog;
class ProfinetFileNameDialog;

// The main window: the workflow steps of the variant, one button per step,
// the project labels, information, options and exit.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `prompt` answers the window's messages; null: message boxes.
    explicit MainWindow(AppContext &context, UserPrompt *prompt = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    void applyTexts();
    void applyLanguage();

    // Makes every dialog of the variant not made yet; they are otherwise made
    // on their first use. For callers that reach the dialogs directly, as
    // the tests do.
    void makeEveryDialog();

    // The step buttons in their rows as shown: row 1 New/Open, 2 Set
    // Communication/Ping Device, 3 PROFIBUS Network, then the variant's steps.
    QList<QList<QPushButton *>> visibleStepRows() const;
    // Shows the project the context holds now, its name and the steps that
    // need one; for callers that open a project in the context directly.
    void showOpenedProject();

    // How the Report button shows the written report; the desktop's
    // browser by default.
    void setReportOpener(std::function<bool(const QUrl &)> opener) { m_openReport = std::move(opener); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitle();
    void buildSteps();
    void buildBottom();
    void prepareDialogs();
    void prepareBacnetDialogs();
    void prepareCanopenDialogs();
    void prepareDescriptionFileSteps();
    void prepareCanFrameDialogs();
    void prepareIecDialogs();
    void connectNetworkHooks(NetworkDialog &network);
    template <typename Action> void forEachDialog(Action action);
    void refreshProjectLabels();
    void refreshStepAvailability();
    QPushButton *stepButton(const QString &objectName);
    void fitStepButtons();
    void placeVariantSteps();

    void newProject();
    void chooseAndOpenProject();
    // The open project's lock, taken when it is opened: read-only, or not
    // opened at all, when another program has it (the user chooses).
    void takeProjectAccess();
    // Steps that open a dialog on the open project; one that writes into
    // it says why not while the project is open read-only.
    void dispatchStep(const std::function<void()> &openDialog);
    void dispatchWritingStep(const std::function<void()> &openDialog);
    bool refusedWhileReadOnly();
    void editOptions();
    void updateDevice();
    void writeAndOpenReport();
    // The periodic new-version check runs exactly while both flags are on.
    void setUpdateTimer(bool enabled);
    void startPeriodicCheck();
    void periodicCheckFinished(bool newer);

    AppContext &m_context;
    std::unique_ptr<UserPrompt> m_ownPrompt;
    UserPrompt &m_prompt;
    ProjectAccess m_projectAccess;

    QGridLayout *m_stepGrid = nullptr;
    QList<QLabel *> m_stepLabels; // the "Step 1" .. "Step 7" labels, one per row
    QMap<Step, QPushButton *> m_variantButtons;
    QList<QPushButton *> m_stepButtons;
    QLabel *m_productCodeLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    QLabel *m_projectCaptionLabel = nullptr;
    QLabel *m_projectStateLabel = nullptr;
    QLabel *m_projectNameLabel = nullptr;
    QLabel *m_projectSentLabel = nullptr; // whether the project differs from what was last sent
    QPushButton *m_newButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_communicationButton = nullptr;
    QPushButton *m_pingButton = nullptr;
    QPushButton *m_networkButton = nullptr;
    QPushButton *m_aboutButton = nullptr;
    QPushButton *m_reportButton = nullptr;
    std::function<bool(const QUrl &)> m_openReport;
    QPushButton *m_optionsButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QLabel *m_homePageLink = nullptr;
    QLabel *m_newVersionLink = nullptr;
    QTimer *m_updateTimer = nullptr;
    VersionCheck *m_updateCheck = nullptr;

    OnFirstUse<NewProjectDialog> m_newProject;
    OnFirstUse<AboutDialog> m_about;
    OnFirstUse<OpenProjectDialog> m_openProject;
    OnFirstUse<CommunicationDialog> m_communication;
    OnFirstUse<EthernetUpdateDialog> m_ethernetUpdate;
    OnFirstUse<CanUpdateDialog> m_canUpdate;
    OnFirstUse<UsbUpdateDialog> m_usbUpdate;
    OnFirstUse<PingResultDialog> m_pingResult;
    OnFirstUse<PingDialog> m_pingDialog;
    OnFirstUse<BacnetAccessDialog> m_bacnetAccess;
    OnFirstUse<BdtDialog> m_bdt;
    OnFirstUse<CanopenMapDialog> m_pdoAccess;
    OnFirstUse<CanopenMapDialog> m_sdoClientAccess;
    OnFirstUse<CanopenMapDialog> m_sdoServerAccess;
    OnFirstUse<CanFramesDialog> m_receiveFrames;
    OnFirstUse<CanFrameInfoDialog> m_receiveInfo;
    OnFirstUse<CanFramesDialog> m_sendFrames;
    OnFirstUse<CanFrameInfoDialog> m_sendInfo;
    OnFirstUse<BacnetClientDialog> m_bacnetClient;
    OnFirstUse<ProfinetFileNameDialog> m_profinetFileName;
    OnFirstUse<DataOffsetsDialog> m_dataOffsets;
    OnFirstUse<Iec61850VariablesDialog> m_iec61850Variables;
    OnFirstUse<KnownCertificatesDialog> m_knownCertificates;
    OnFirstUse<NetworkDialog> m_network;
    OnFirstUse<SlaveDialog> m_slaveEditor;
    OnFirstUse<MasterOptionsDialog> m_masterOptions;
    OnFirstUse<ManualModuleDialog> m_manualModule;
    OnFirstUse<ManualParametersDialog> m_manualParameters;
    OnFirstUse<MoveModuleDialog> m_moveModule;
    OnFirstUse<OptionsDialog> m_options;
};

} // namespace gw
