/*
 * Runs the updater for the derived dialogs and reports how it ended, using m_updateRunning both to
 * refuse a second run and to hold the dialog open.
 */
#include "update/ui/update_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/program_indicator.h"
#include "app/user_prompt.h"

namespace gw {

UpdateDialog::UpdateDialog(const AppContext &context, const QString &objectName, UserPrompt &prompt,
                           ProgramRunner runner, QWidget *parent)
    : DialogFrame(context, objectName, parent), m_prompt(prompt), m_runner(std::move(runner))
{
    // The lambda captures `this`, which stays valid because the dialog itself owns the runner.
    if (!m_runner)
        m_runner = [this](const ProgramCall &call) { return runProgramWithIndicator(this, m_prompt, call); };
    m_compileSummary = new QLabel(this);
    m_compileSummary->setObjectName(QStringLiteral("compileSummaryLabel"));
    m_compileSummary->setWordWrap(true);
    m_compileSummary->hide();
    body()->addWidget(m_compileSummary);
}

void UpdateDialog::setCompileSummary(const QString &text)
{
    m_compileSummary->setText(text);
    m_compileSummary->setVisible(!text.isEmpty());
}

void UpdateDialog::reject()
{
    if (!m_updateRunning)
        DialogFrame::reject();
}

void UpdateDialog::runUpdateAndReport(const UpdateRequest &request)
{
    if (m_updateRunning)
        return;
    // Set before the call because a runner that shows an indicator can let clicks through while it
    // waits. It is cleared before the prompt, so reject works again by then.
    m_updateRunning = true;
    const UpdateRun run = runUpdate(m_context, request, m_runner);
    m_updateRunning = false;
    if (run.succeeded())
        m_prompt.information(run.message());
    else
        m_prompt.error(run.message());
}

} // namespace gw
