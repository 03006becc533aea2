#include "app/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

namespace {

QString withoutTrailingSeparator(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

Folders Folders::under(const QString &dirExe)
{
    Folders f;
    f.Dir_Exe = withoutTrailingSeparator(dirExe);
    f.Dir_Master = f.Dir_Exe + QStringLiteral("/MASTER");
    f.Dir_Projects = f.Dir_Exe + QStringLiteral("/PROJECTS");
    f.Dir_Setting = f.Dir_Exe + QStringLiteral("/SETTING");
    f.Dir_Language = f.Dir_Exe + QStringLiteral("/LANGUAGE");
    return f;
}

void Folders::createSubFolders() const
{
    QDir().mkpath(Dir_Exe);
    for (const QString &dir : {Dir_Master, Dir_Projects, Dir_Setting, Dir_Language})
        QDir().mkdir(dir);
}

QString resolveHome(const QString &homeOption, const QString &executableDir)
{
    if (!homeOption.isEmpty())
        return withoutTrailingSeparator(homeOption);
    const QString fromEnvironment = qEnvironmentVariable("GWCONFIG_HOME");
    if (!fromEnvironment.isEmpty())
        return withoutTrailingSeparator(fromEnvironment);
    if (QFileInfo(executableDir).isWritable())
        return withoutTrailingSeparator(executableDir);
    return withoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

} // namespace gw
