#include "app/projects.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "app/comon.h"

namespace gw {

bool isSafeProjectName(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    return !QDir::isAbsolutePath(name);
}

QString projectFolder(const Folders &folders, const QString &name)
{
    return folders.Dir_Projects + u'/' + name;
}

int createProject(Comon &comon, const QString &name)
{
    constexpr int kNameNotValid = 28;
    constexpr int kAlreadyExists = 29;
    if (!isSafeProjectName(name))
        return kNameNotValid;
    const QString folder = projectFolder(comon.folders, name);
    if (QFileInfo::exists(folder))
        return kAlreadyExists;
    if (!QDir().mkdir(folder))
        return kNameNotValid;
    // A missing bin folder does not stop the project; the compiler reports
    // it when it cannot write the bank files.
    QDir().mkpath(folder + QStringLiteral("/bin"));
    comon.setProject(name, name);
    return 0;
}

QStringList listProjects(const Folders &folders)
{
    QStringList names;
    QDirIterator it(folders.Dir_Projects, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    return names;
}

int preselectedProject(const QStringList &projects, const QString &currentFolderName)
{
    if (projects.isEmpty())
        return -1;
    for (int i = 0; i < projects.size(); ++i)
        if (projects[i].compare(currentFolderName, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString currentProjectFolderName(const Comon &comon)
{
    const QString prefix = comon.folders.Dir_Projects + u'/';
    return comon.Project_Dir.startsWith(prefix) ? comon.Project_Dir.mid(prefix.size()) : QString();
}

bool openProject(Comon &comon, const QString &name)
{
    if (!isSafeProjectName(name) || !QFileInfo(projectFolder(comon.folders, name)).isDir())
        return false;
    comon.setProject(QStringLiteral("\\") + name, name);
    return true;
}

} // namespace gw
