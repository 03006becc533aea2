#pragma once

#include "app/ui/dialog_frame.h"
#include "update/updater_call.h"

class QLabel;

namespace gw {

class UserPrompt;

// What the update dialogs share: the updater they run, one run at a time
// (while it runs, Esc, Cancel and the close button do nothing and a second
// Execute starts nothing), how every run ended, and the line above the
// dialog's controls that says what Update Device compiled.
class UpdateDialog : public DialogFrame {
    Q_OBJECT
public:
    // What Update Device compiled (the bank files and their sizes); the
    // line is hidden while the text is empty.
    void setCompileSummary(const QString &text);

public slots:
    void reject() override; // not while the updater runs

protected:
    // `runner` empty: the updater runs under the progress indicator, whose
    // Cancel asks through `prompt`.
    UpdateDialog(const AppContext &context, const QString &objectName, UserPrompt &prompt, ProgramRunner runner,
                 QWidget *parent);
    // Execute: runs the updater and reports how the run ended, success
    // included.
    void runUpdateAndReport(const UpdateRequest &request);

    UserPrompt &m_prompt;

private:
    ProgramRunner m_runner;
    bool m_updateRunning = false;
    QLabel *m_compileSummary = nullptr;
};

} // namespace gw
