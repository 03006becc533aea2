#pragma once

#include <QPointer>
#include <QWidget>

#include "app/user_prompt.h"

namespace gw {

// Shows the core's messages and questions as modal message boxes.
class MessageBoxPrompt : public UserPrompt {
public:
    explicit MessageBoxPrompt(QWidget *parent) : m_parent(parent) {}
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool question(const QString &text) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace gw
