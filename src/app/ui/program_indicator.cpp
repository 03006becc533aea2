#include "app/ui/program_indicator.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/ui/dialog_frame.h"

namespace gw {

ProgramOutcome runProgramWithIndicator(QWidget *parent, const ProgramCall &call, int waitMs)
{
    QDialog indicator(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    indicator.setObjectName(QStringLiteral("ProgramIndicator"));
    indicator.setWindowTitle(QFileInfo(call.program).fileName());
    indicator.setWindowModality(Qt::ApplicationModal);
    applyHouseStyle(indicator);
    auto *layout = new QVBoxLayout(&indicator);
    auto *label = new QLabel(&indicator);
    auto *bar = new QProgressBar(&indicator);
    bar->setRange(0, 0); // busy
    layout->addWidget(label);
    layout->addWidget(bar);
    const QString name = QDir::toNativeSeparators(call.program);
    const auto showElapsed = [&](qint64 ms) {
        label->setText(QStringLiteral("Running %1 ... %2 s").arg(name).arg(ms / 1000));
    };
    showElapsed(0);
    indicator.show();
    centreOnScreen(indicator);
    return startProgram(call, waitMs, showElapsed);
}

} // namespace gw
