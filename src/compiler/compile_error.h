#pragma once

#include <QString>
#include <stdexcept>

namespace gw {

// A project file that stops the compilation: a mandatory element missing or
// not a number. The message names the file and the element.
class CompileError : public std::runtime_error {
public:
    explicit CompileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace gw
