#include "app/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gw {

namespace {

QString withoutTrailingSeparator(const QString &path) { return QDir::cleanPath(QDir(path).absolutePath()); }

// An installed copy keeps its programs in a bin folder beside lib/gwconfig,
// the folder of its network module (see network_module.h).
bool isInstalledCopy(const QString &executableDir)
{
    const QDir dir(executableDir);
    return dir.dirName() == QStringLiteral("bin") && QFileInfo(dir.filePath(QStringLiteral("../lib/gwconfig"))).isDir();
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
    // Root may write into /usr/bin, but an installed copy never writes
    // beside its programs.
    if (!isInstalledCopy(executableDir) && QFileInfo(executableDir).isWritable())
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
