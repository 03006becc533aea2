#pragma once

#include <QString>
#include <QStringList>

#include "app/folders.h"

namespace gw {

class AppContext;

// False for a name that would leave the PROJECTS folder or hide what it
// is (isSafeFileName).
bool isSafeProjectName(const QString &name);

QString projectFolder(const Folders &folders, const QString &name);

// New Configuration on OK. Returns 0 when the project was created and made
// the open project, else the index of the text to show (28 or 29); nothing
// is created in that case.
int createProject(AppContext &context, const QString &name);

// The project folders under PROJECTS in the order the file system lists them.
QStringList listProjects(const Folders &folders);

// The entry the Open dialog preselects: the current project's folder when
// listed (letter case ignored), else the first entry; -1 for an empty list.
int preselectedProject(const QStringList &projects, const QString &currentFolderName);

// The open project's folder name, empty when projectDir is PROJECTS itself.
QString currentProjectFolderName(const AppContext &context);

// The folder of the project `name`; empty when the name would leave the
// PROJECTS folder or names no folder there.
QString existingProjectFolder(const Folders &folders, const QString &name);

// Open Configuration on OK: false (and nothing changes) when `name` is not
// an existing project folder.
bool openProject(AppContext &context, const QString &name);

} // namespace gw
