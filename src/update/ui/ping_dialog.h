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
class PingResultDialog : public QDialog {
    Q_OBJECT
public:
    explicit PingResultDialog(QWidget *parent = nullptr);
    void prepare(PingOutcome::Kind kind, const QString &title, const QString &message);

private:
    QLabel *m_foundIcon = nullptr;
    QLabel *m_notFoundIcon = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_messageLabel = nullptr;
};

// Ping Device: one echo request per press of Ping, the outcome in the
// result box. The address starts from the project's pargen.xml each time
// the dialog is shown.
class PingDialog : public DialogFrame {
    Q_OBJECT
public:
    PingDialog(const AppContext &context, PingResultDialog &result, PingTools tools = {}, QWidget *parent = nullptr);
    void applyTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pingClicked();

    PingResultDialog &m_result;
    PingTools m_tools;
    QLabel *m_addressCaption = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QPushButton *m_pingButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
