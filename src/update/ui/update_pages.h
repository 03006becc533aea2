#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "app/ui/dialog_frame.h"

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

// The second page of the update dialogs, added to `pages`: a label, the
// update options (ticked at first, in this order) and the Execute button.
inline void addOptionsPage(QStackedWidget *pages, QLabel *&label,
                           std::initializer_list<std::pair<QCheckBox **, const char *>> boxes, QPushButton *&execute)
{
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("optionsPage"));
    auto *layout = new QVBoxLayout(page);
    label = new QLabel(page);
    layout->addWidget(label);
    for (const auto &[box, name] : boxes) {
        *box = new QCheckBox(page);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setChecked(true);
        layout->addWidget(*box);
    }
    execute = makeButton(QStringLiteral("executeButton"), QStyle::SP_DialogApplyButton, page);
    layout->addWidget(execute);
    pages->addWidget(page);
}

} // namespace gw
