#include "app/ui/program_indicator.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/dialog_frame.h"
#include "app/user_prompt.h"

namespace gw {

namespace {

constexpr int kTickMs = 200;

} // namespace

// These flags ask for a title bar without the usual close button; reject() and closeEvent() guard
// the other ways to close the window.
ProgramIndicator::ProgramIndicator(QWidget *parent, UserPrompt &prompt)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_prompt(prompt)
{
    setObjectName(QStringLiteral("ProgramIndicator"));
    setWindowModality(Qt::ApplicationModal);
    applyHouseStyle(*this);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("runningLabel"));
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy
    layout->addWidget(m_label);
    layout->addWidget(bar);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_cancelButton = makeButton(QStringLiteral("cancelButton"), QStyle::SP_DialogCancelButton, this);
    m_cancelButton->setText(QStringLiteral("Cancel"));
    // Keeps the Enter key from pressing Cancel by default.
    m_cancelButton->setAutoDefault(false);
    row->addWidget(m_cancelButton);
    layout->addLayout(row);
    m_program = new RunningProgram(this);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgramIndicator::cancelClicked);
    // done() is called directly because it does not pass through the guard in reject(). The result
    // code is not used: run() reads the outcome from m_program.
    connect(m_program, &RunningProgram::finished, this, [this] { done(QDialog::Accepted); });
    auto *tick = new QTimer(this);
    tick->setInterval(kTickMs);
    connect(tick, &QTimer::timeout, this, &ProgramIndicator::showElapsed);
    tick->start();
}

ProgramOutcome ProgramIndicator::run(const ProgramCall &call)
{
    m_name = QDir::toNativeSeparators(call.program);
    setWindowTitle(QFileInfo(call.program).fileName());
    // On a failed start the window is not shown, as exec() is not reached.
    if (!m_program->start(call))
        return m_program->outcome();
    m_cancelButton->setEnabled(true);
    showElapsed();
    // Leaves 60 pixels for the text to grow, up to a minimum of 720: a 500 pixel label gives 560,
    // a 700 pixel one gives 720.
    setMinimumWidth(qMin(720, m_label->sizeHint().width() + 60));
    exec();
    return m_program->outcome();
}

void ProgramIndicator::showElapsed()
{
    if (!m_program->isRunning())
        return;
    const qint64 seconds = m_program->elapsedMs() / 1000;
    m_label->setText(m_program->isCancelling() ? QStringLiteral("Cancelling %1 ... %2 s").arg(m_name).arg(seconds)
                                               : QStringLiteral("Running %1 ... %2 s").arg(m_name).arg(seconds));
}

void ProgramIndicator::cancelClicked()
{
    if (!m_program->isRunning() || m_program->isCancelling())
        return;
    // The program may be writing the device: stopping it is the user's
    // decision, asked once.
    if (!m_prompt.question(QStringLiteral("%1 is still running. Stopping it may leave the device half written. "
                                          "Stop it now?")
                               .arg(m_name)))
        return;
    m_program->cancel();
    m_cancelButton->setEnabled(false);
    // Switches the text to "Cancelling" at once instead of at the next tick. The window stays up
    // until finished arrives.
    showElapsed();
}

void ProgramIndicator::reject()
{
    if (m_program->isRunning())
        return;
    QDialog::reject();
}

void ProgramIndicator::closeEvent(QCloseEvent *event)
{
    if (m_program->isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

ProgramOutcome runProgramWithIndicator(QWidget *parent, UserPrompt &prompt, const ProgramCall &call)
{
    ProgramIndicator indicator(parent, prompt);
    return indicator.run(call);
}

} // namespace gw
