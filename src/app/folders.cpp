/*
 * Settles where the tool's home folder is, derives the fixed sub-folders from it and tests whether
 * a path leaves a folder. Building a Folders value only composes paths; the disk is changed by
 * createSubFolders alone.
 */
#include "app/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

namespace {

QString withoutTrailingSeparator(const QString &path)
{
    // A relative path is resolved against the current directory here, so a later change of
    // directory does not move the home folder.
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

Folders Folders::under(const QString &dirExe)
{
    Folders f;
    f.home = withoutTrailingSeparator(dirExe);
    f.masterDir = f.home + QStringLiteral("/MASTER");
    f.projectsDir = f.home + QStringLiteral("/PROJECTS");
    f.settingDir = f.home + QStringLiteral("/SETTING");
    f.languageDir = f.home + QStringLiteral("/LANGUAGE");
    return f;
}

void Folders::createSubFolders() const
{
    // Creates missing parents too, and must come first because mkdir below adds only one level.
    QDir().mkpath(home);
    for (const QString &dir : {masterDir, projectsDir, settingDir, languageDir})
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

bool leadsOutside(const QString &path, const QString &folder)
{
    // Empty when the path does not exist.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // The added "/" keeps "/p/net2/a.gsd" from passing as inside "/p/net".
    return !resolved.isEmpty() && !resolved.startsWith(QFileInfo(folder).canonicalFilePath() + u'/');
}

} // namespace gw
