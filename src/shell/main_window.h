#pragma once

#include <QMap>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/variant.h"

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

    // The step buttons in their rows as shown: row 1 New/Open, 2 Set
    // Communication/Ping Device, 3 PROFIBUS Network, then the variant's steps.
    QList<QList<QPushButton *>> visibleStepRows() const;

    // How the Report button shows the written report; the desktop's
    // browser by default.
    void setReportOpener(std::function<bool(const QUrl &)> opener) { m_openReport = std::move(opener); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitle();
    void buildSteps();
    void buildBottom();
    void createDialogs();
    void createBacnetDialogs();
    void createCanopenDialogs();
    void createDescriptionFileSteps();
    void createCanFrameDialogs();
    void createIecDialogs();
    void refreshProjectLabels();
    QPushButton *stepButton(const QString &objectName);
    void placeVariantSteps();

    void newProject();
    void chooseAndOpenProject();
    // Steps that open a dialog on the open project.
    void dispatchStep(const std::function<void()> &openDialog);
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

    QGridLayout *m_stepGrid = nullptr;
    QList<QLabel *> m_stepLabels; // the "Step 1" .. "Step 7" labels, one per row
    QMap<Step, QPushButton *> m_variantButtons;
    QLabel *m_productCodeLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    QLabel *m_projectCaptionLabel = nullptr;
    QLabel *m_projectStateLabel = nullptr;
    QLabel *m_projectNameLabel = nullptr;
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

    NewProjectDialog *m_newProject = nullptr;
    AboutDialog *m_about = nullptr;
    OpenProjectDialog *m_openProject = nullptr;
    CommunicationDialog *m_communication = nullptr;
    EthernetUpdateDialog *m_ethernetUpdate = nullptr;
    CanUpdateDialog *m_canUpdate = nullptr;
    UsbUpdateDialog *m_usbUpdate = nullptr;
    PingResultDialog *m_pingResult = nullptr;
    PingDialog *m_pingDialog = nullptr;
    BacnetAccessDialog *m_bacnetAccess = nullptr;
    BdtDialog *m_bdt = nullptr;
    CanopenMapDialog *m_pdoAccess = nullptr;
    CanopenMapDialog *m_sdoClientAccess = nullptr;
    CanopenMapDialog *m_sdoServerAccess = nullptr;
    CanFramesDialog *m_receiveFrames = nullptr;
    CanFrameInfoDialog *m_receiveInfo = nullptr;
    CanFramesDialog *m_sendFrames = nullptr;
    CanFrameInfoDialog *m_sendInfo = nullptr;
    BacnetClientDialog *m_bacnetClient = nullptr;
    ProfinetFileNameDialog *m_profinetFileName = nullptr;
    DataOffsetsDialog *m_dataOffsets = nullptr;
    Iec61850VariablesDialog *m_iec61850Variables = nullptr;
    KnownCertificatesDialog *m_knownCertificates = nullptr;
    NetworkDialog *m_network = nullptr;
    SlaveDialog *m_slaveEditor = nullptr;
    MasterOptionsDialog *m_masterOptions = nullptr;
    ManualModuleDialog *m_manualModule = nullptr;
    ManualParametersDialog *m_manualParameters = nullptr;
    MoveModuleDialog *m_moveModule = nullptr;
    OptionsDialog *m_options = nullptr;
};

} // namespace gw
