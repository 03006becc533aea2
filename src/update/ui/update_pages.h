#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/app_context.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/program_indicator.h"
#include "app/user_prompt.h"
#include "update/updater_call.h"
#include "update/updater_parameters.h"

namespace gw {

// The Cancel and Next buttons that end the first page of the update dialogs.
inline void addCancelNextRow(QVBoxLayout *layout, QWidget *page, QPushButton *&cancel, QPushButton *&next)
{
    auto *row = new QHBoxLayout;
    cancel = makeButton(QStringLiteral("cancelButton"), QStyle::SP_DialogCancelButton, page);
    next = makeButton(QStringLiteral("nextButton"), QStyle::SP_ArrowRight, page);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(next);
    layout->addLayout(row);
}

// The four update options of the second page, in the order the updater
// takes them; ticked when made.
struct UpdateOptionBoxes {
    QCheckBox *firmware = nullptr;
    QCheckBox *readFirmware = nullptr;
    QCheckBox *configuration = nullptr;
    QCheckBox *readConfiguration = nullptr;

    // Captions from four consecutive texts, starting at `firstText`.
    void setTexts(const AppContext &context, int firstText)
    {
        int index = firstText;
        for (QCheckBox *box : {firmware, readFirmware, configuration, readConfiguration})
            box->setText(context.text(index++));
    }
    UpdateOptions options() const
    {
        return {firmware->isChecked(), readFirmware->isChecked(), configuration->isChecked(),
                readConfiguration->isChecked()};
    }
};

// The second page of the update dialogs, added to `pages`: a label, the
// update options (ticked at first), and Back, Close and Execute.
inline void addOptionsPage(QStackedWidget *pages, QLabel *&label, UpdateOptionBoxes &boxes, QPushButton *&execute)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("optionsPage"));
    auto *layout = new QVBoxLayout(page);
    label = new QLabel(page);
    layout->addWidget(label);
    const std::pair<QCheckBox **, const char *> named[] = {{&boxes.firmware, "firmwareCheck"},
                                                           {&boxes.readFirmware, "readFirmwareCheck"},
                                                           {&boxes.configuration, "configurationCheck"},
                                                           {&boxes.readConfiguration, "readConfigurationCheck"}};
    for (const auto &[box, name] : named) {
        *box = new QCheckBox(page);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setChecked(true);
        layout->addWidget(*box);
    }
    // Back returns to the first page with everything as typed; Close ends
    // the dialog as its Cancel does.
    auto *row = new QHBoxLayout;
    auto *back = makeButton(QStringLiteral("backButton"), QStyle::SP_ArrowLeft, page);
    auto *close = makeButton(QStringLiteral("closeButton"), QStyle::SP_DialogCloseButton, page);
    execute = makeButton(QStringLiteral("executeButton"), QStyle::SP_DialogApplyButton, page);
    back->setText(QStringLiteral("Back"));
    close->setText(QStringLiteral("Close"));
    QObject::connect(back, &QPushButton::clicked, pages, [pages] { pages->setCurrentIndex(0); });
    QObject::connect(close, &QPushButton::clicked, pages, [pages] {
        if (auto *dialog = qobject_cast<QDialog *>(pages->window()))
            dialog->reject();
    });
    row->addWidget(back);
    row->addStretch(1);
    row->addWidget(close);
    row->addWidget(execute);
    layout->addLayout(row);
    pages->addWidget(page);
}

} // namespace gw
