#pragma once

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <memory>

#include "app/app_context.h"
#include "app/project_lock.h"

namespace gw::cli {

// Makes the folder named on the command line the project of `context`; a
// path that is no folder is said on `err` and gives false.
inline bool useProjectArgument(AppContext &context, const QString &folder, QTextStream &err)
{
    if (!QFileInfo(folder).isDir()) {
        err << "gwconfig: " << QDir::toNativeSeparators(folder) << " is not a project folder\n";
        return false;
    }
    context.useProjectFolder(QFileInfo(folder).absoluteFilePath());
    return true;
}

// The project's lock, held while a command writes into the project; null,
// said on `err`, while another program (the window, another command) has
// the project open.
inline std::unique_ptr<ProjectLock> lockProjectForWriting(const AppContext &context, QTextStream &err)
{
    QString refused;
    std::unique_ptr<ProjectLock> lock = lockForCommand(context.projectDir, refused);
    if (!lock)
        err << "gwconfig: " << refused << '\n';
    return lock;
}

// Whether the file a command writes lies in the project folder or below
// it, links resolved (its folder must exist to be written at all).
inline bool writesIntoProject(const AppContext &context, const QString &output)
{
    const QString project = QFileInfo(context.projectDir).canonicalFilePath();
    const QString folder = QFileInfo(output).absoluteDir().canonicalPath();
    return !project.isEmpty() && (folder == project || folder.startsWith(project + u'/'));
}

} // namespace gw::cli
