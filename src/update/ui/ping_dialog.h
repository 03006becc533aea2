#pragma once

#include <QDialog>

#include "app/ui/dialog_frame.h"
#include "update/ping.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

// The ping result box: one icon per kind (found, not found, error), the
// caller's title and message, and OK.
class TFPing : public QDialog {
    Q_OBJECT
public:
    explicit TFPing(QWidget *parent = nullptr);
    void prepare(PingOutcome::Kind kind, const QString &title, const QString &message);

private:
    QLabel *I_P_F = nullptr;
    QLabel *I_P_NF = nullptr;
    QLabel *I_P_E = nullptr;
    QLabel *L_Message = nullptr;
};

// Ping Device: one echo request per press of Ping, the outcome in the
// result box. The address starts from the project's pargen.xml each time
// the dialog is shown.
class TFPingExecute : public DialogFrame {
    Q_OBJECT
public:
    TFPingExecute(const Comon &comon, TFPing &result, PingTools tools = {}, QWidget *parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pingClicked();

    TFPing &m_result;
    PingTools m_tools;
    QLabel *Label1 = nullptr;
    QLineEdit *E_IP = nullptr;
    QPushButton *B_Ping = nullptr;
    QPushButton *B_Cancel = nullptr;
};

} // namespace gw
