#pragma once

#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/variant.h"

class QLabel;
class QPushButton;
class QTimer;
class QGridLayout;

namespace gw {

class Comon;
class UserPrompt;
class Check_Version;
class TFAbout;
class TFOpenConf;
class TFsaveproj;
class TFpargen;
class TFBootTCP;
class TFBootCAN;
class TFBoot;
class TFPing;
class TFPingExecute;
class TFBACnetSetAccess;
class TFBACnet_BDT;
class TFPROFI_Network;
class TFProfi_Dev;
class TFMasterOptions;
class TFAddModule;
class TFAddUsrPrm;
class TFMoveModule;
class TFSetting;

// The main window: the workflow steps of the variant, one button per step,
// the project labels, information, options and exit.
class TFDizureduvoeFirmWare : public QWidget {
    Q_OBJECT
public:
    // `prompt` answers the window's messages; null: message boxes.
    explicit TFDizureduvoeFirmWare(Comon &comon, UserPrompt *prompt = nullptr, QWidget *parent = nullptr);
    ~TFDizureduvoeFirmWare() override;

    void Set_Lang();
    void Change_Language();

    // The step buttons in their rows as shown: row 1 New/Open, 2 Set
    // Communication/Ping Device, 3 PROFIBUS Network, then the variant's steps.
    QList<QList<QPushButton *>> visibleStepRows() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTitle();
    void buildSteps();
    void buildBottom();
    void createDialogs();
    void createBacnetDialogs();
    void refreshProjectLabels();
    QPushButton *stepButton(const QString &objectName);
    void placeVariantSteps();

    void NewClick();
    void openClick();
    // Steps that open a dialog on the open project.
    void dispatchStep(const std::function<void()> &openDialog);
    void Btn_OpzClick();
    void LbButton2Click();
    // The periodic new-version check runs exactly while both flags are on.
    void setUpdateTimer(bool enabled);
    void Timer_UpdateTimer();
    void periodicCheckFinished(bool newer);

    Comon &m_comon;
    std::unique_ptr<UserPrompt> m_ownPrompt;
    UserPrompt &m_prompt;

    QGridLayout *m_stepGrid = nullptr;
    QList<QLabel *> m_stepLabels; // Label2..Label6, Label8, Label9
    QMap<Step, QPushButton *> m_variantButtons;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *L_Name_Conf = nullptr;
    QLabel *L_Name_Conf_L2 = nullptr;
    QPushButton *New = nullptr;
    QPushButton *open = nullptr;
    QPushButton *btn_Prm_Gen = nullptr;
    QPushButton *Btn_Ping = nullptr;
    QPushButton *btn_Network = nullptr;
    QPushButton *Btn_Info = nullptr;
    QPushButton *Btn_Opz = nullptr;
    QPushButton *btn_Exit = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LL_Update = nullptr;
    QTimer *Timer_Update = nullptr;
    Check_Version *m_updateCheck = nullptr;

    TFsaveproj *m_saveproj = nullptr;
    TFAbout *m_about = nullptr;
    TFOpenConf *m_openConf = nullptr;
    TFpargen *m_pargen = nullptr;
    TFBootTCP *m_bootTcp = nullptr;
    TFBootCAN *m_bootCan = nullptr;
    TFBoot *m_boot = nullptr;
    TFPing *m_pingResult = nullptr;
    TFPingExecute *m_pingExecute = nullptr;
    TFBACnetSetAccess *m_bacnetAccess = nullptr;
    TFBACnet_BDT *m_bdt = nullptr;
    TFPROFI_Network *m_network = nullptr;
    TFProfi_Dev *m_slaveEditor = nullptr;
    TFMasterOptions *m_masterOptions = nullptr;
    TFAddModule *m_addModule = nullptr;
    TFAddUsrPrm *m_addUsrPrm = nullptr;
    TFMoveModule *m_moveModule = nullptr;
    TFSetting *m_setting = nullptr;
};

} // namespace gw
