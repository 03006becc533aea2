#pragma once

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "app/app_context.h"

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

} // namespace gw::cli
