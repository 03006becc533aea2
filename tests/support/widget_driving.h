#pragma once

#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace gw::test {

// The child widget of that object name; a missing one ends the test run,
// as a test driving a dialog cannot go on without it.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

inline void click(QObject *parent, const char *button) { child<QPushButton>(parent, button)->click(); }

// Runs `action` on the modal dialog that `trigger` opens. The action should
// close the dialog whatever it finds, and leave comparisons to the caller.
inline void whileModal(const std::function<void()> &trigger, std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
    trigger();
}

} // namespace gw::test
