#pragma once

#include <QObject>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QString>
#include <QTimer>

#include <functional>

namespace gw::test {

// The child widget of that object name; a missing one ends the test run,
// as a test driving a dialog cannot go on without it.
template <typename T = QWidget> T *child(const QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

inline void click(const QObject *parent, const QString &button) { child<QAbstractButton>(parent, button)->click(); }

// Runs `action` on the modal dialog that `trigger` opens. The action should
// close the dialog whatever it finds, and leave comparisons to the caller.
inline void whileModal(const std::function<void()> &trigger, std::function<void()> action)
{
    QTimer::singleShot(0, std::move(action));
    trigger();
}

// Chooses `path` in the file dialog that is open now, as its Save button
// does, or cancels it for an empty path; returns the folder the dialog
// started in ("no file dialog" when none is open).
inline QString answerFileDialog(const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return QStringLiteral("no file dialog");
    const QString startFolder = dialog->directory().absolutePath();
    if (path.isEmpty()) {
        dialog->reject();
    } else {
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept is protected
    }
    return startFolder;
}

} // namespace gw::test
