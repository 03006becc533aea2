#pragma once

#include <QString>
#include <QStringList>

#include "app/xml_file.h"

namespace gw {

class AppContext;

// What differs between two projects of one variant by meaning, not by text:
// the communication parameters under their captions, the slaves (added,
// removed, readdressed; their modules and user parameters), the master's
// watchdog, and the rows of every map matched by their key. Each change is
// one line, in the order of the dialogs.
namespace report {

struct ProjectChanges {
    FileResult result; // a file of either project that could not be read
    QStringList lines;
};

// `context` gives the variant, the language and the home folder (the secrets'
// key); `older` and `newer` are project folders, or copies in bin/sent.
ProjectChanges compareProjects(const AppContext &context, const QString &older, const QString &newer);

// The project of `context` against its last sent copy; no lines and no
// failure when it was never sent (`sent` then false).
ProjectChanges changesSinceSent(const AppContext &context, bool *sent = nullptr);

// What the main window says after the project's name: "changed since the
// update of 2026-12-15 10:42", "as sent in the update of …", or nothing for
// a project never sent.
QString sentStateText(const AppContext &context);

} // namespace report

} // namespace gw
