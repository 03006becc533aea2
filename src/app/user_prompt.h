#pragma once

#include <QString>

namespace gw {

// The one way core code talks to the user: the ui answers with message
// boxes, tests with a scripted list of answers and a record of what was shown.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool question(const QString &text) = 0;
};

} // namespace gw
