#pragma once

#include <QString>
#include <QStringList>

namespace gw {

class AppContext;

// Every check the dialogs run on OK, judged from the open project's saved
// files, as `gwconfig check` prints them and as Update Device runs them
// before anything is compiled for the device.
struct ProjectCheck {
    // Each failure is led by the dialog (or step) to correct it in, e.g.
    // "Set Communication: Error!! BACnet Port must be ...".
    QStringList failures;
    QStringList notes; // worth knowing, but nothing to correct
    // pargen.xml could not be read at all (the file and the reason).
    QString unreadable;

    bool passed() const { return failures.isEmpty() && unreadable.isEmpty(); }
    // What Update Device shows when the checks fail.
    QString updateRefusal() const;
};

// The checks of the dialogs; with `compilation` also what compiling the
// project for the device would refuse or leave out (the `check` command).
ProjectCheck checkProject(const AppContext &context, bool compilation);

} // namespace gw
