#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "app/ui/dialog_frame.h"

namespace gw {

// The Cancel and Next buttons that end the first page of the update dialogs.
inline void addCancelNextRow(QVBoxLayout *layout, QWidget *page, QPushButton *&cancel, QPushButton *&next)
{
    auto *row = new QHBoxLayout;
    cancel = makeButton(QStringLiteral("B_Cancel"), QStyle::SP_DialogCancelButton, page);
    next = makeButton(QStringLiteral("B_Next"), QStyle::SP_ArrowRight, page);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(next);
    layout->addLayout(row);
}

// The update options of an update dialog, ticked at first, in this order.
inline void addOptionBoxes(QVBoxLayout *layout, QWidget *page, std::initializer_list<std::pair<QCheckBox **, const char *>> boxes)
{
    for (const auto &[box, name] : boxes) {
        *box = new QCheckBox(page);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setChecked(true);
        layout->addWidget(*box);
    }
}

} // namespace gw
