#pragma once

#include <QDialog>

#include "app/start_program.h"

class QLabel;
class QPushButton;

namespace gw {

class UserPrompt;

// The small modal window that stays up while an external program runs: it
// names the program and the time it has run, and cannot be closed (Esc,
// the close button) until the program has ended. Its Cancel button asks
// first, then ends the program (terminate, kill after a grace period).
class ProgramIndicator : public QDialog {
    Q_OBJECT
public:
    ProgramIndicator(QWidget *parent, UserPrompt &prompt);

    // Starts the program and shows the window until it ends; the outcome of
    // the run, Cancelled after Cancel, NotStarted (with the reason) when it
    // could not be started.
    ProgramOutcome run(const ProgramCall &call);

public slots:
    void reject() override; // Esc and the close button do nothing while it runs

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancelClicked();
    void showElapsed();

    UserPrompt &m_prompt;
    RunningProgram *m_program = nullptr;
    QString m_name;
    QLabel *m_label = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Runs an external program under a ProgramIndicator over `parent`.
ProgramOutcome runProgramWithIndicator(QWidget *parent, UserPrompt &prompt, const ProgramCall &call);

} // namespace gw
