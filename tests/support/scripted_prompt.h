#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/user_prompt.h"

namespace gw::test {

// A UserPrompt that records every message and answers questions from a
// scripted list (Yes when the list runs out).
class ScriptedPrompt : public UserPrompt {
public:
    QStringList shown; // "error: ...", "warning: ...", "information: ...", "question: ..."
    QList<bool> answers;

    void error(const QString &text) override { shown << QStringLiteral("error: ") + text; }
    void warning(const QString &text) override { shown << QStringLiteral("warning: ") + text; }
    void information(const QString &text) override { shown << QStringLiteral("information: ") + text; }
    bool question(const QString &text) override
    {
        shown << QStringLiteral("question: ") + text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

} // namespace gw::test
