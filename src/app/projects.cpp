/*
 * Creates, lists and opens the project folders that lie directly under the PROJECTS folder. A name
 * goes through the file name check before createProject or openProject uses it as a path, and the
 * context's open project is switched only after the folder has been made or found.
 * currentProjectFolderName turns the open project's path back into a folder name, which
 * preselectedProject can look up in the result of listProjects.
 */
#include "app/projects.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/value_text.h"

namespace gw {

bool isSafeProjectName(const QString &name) { return isSafeFileName(name); }

QString projectFolder(const Folders &folders, const QString &name) { return folders.projectsDir + u'/' + name; }

int createProject(AppContext &context, const QString &name)
{
    constexpr int kNameNotValid = 28;
    constexpr int kAlreadyExists = 29;
    if (!isSafeProjectName(name))
        return kNameNotValid;
    const QString folder = projectFolder(context.folders, name);
    if (QFileInfo::exists(folder))
        return kAlreadyExists;
    // mkdir makes a single level, so a missing PROJECTS folder also ends here with 28.
    if (!QDir().mkdir(folder))
        return kNameNotValid;
    // A missing bin folder does not stop the project; the compiler reports
    // it when it cannot write the bank files.
    QDir().mkpath(folder + QStringLiteral("/bin"));
    context.setProject(name, name);
    return 0;
}

QStringList listProjects(const Folders &folders)
{
    QStringList names;
    QDirIterator it(folders.projectsDir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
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
    // With "Hall" and "Press" listed, "press" gives 1 and an unknown name gives 0.
    for (int i = 0; i < projects.size(); ++i)
        if (projects[i].compare(currentFolderName, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString currentProjectFolderName(const AppContext &context)
{
    // The slash belongs to the prefix: a sibling such as "PROJECTS2" does not match, nor does
    // PROJECTS itself, which gives the empty name.
    const QString prefix = context.folders.projectsDir + u'/';
    return context.projectDir.startsWith(prefix) ? context.projectDir.mid(prefix.size()) : QString();
}

QString existingProjectFolder(const Folders &folders, const QString &name)
{
    if (!isSafeProjectName(name) || !QFileInfo(projectFolder(folders, name)).isDir())
        return {};
    return projectFolder(folders, name);
}

bool openProject(AppContext &context, const QString &name)
{
    if (existingProjectFolder(context.folders, name).isEmpty())
        return false;
    context.setProject(QStringLiteral("\\") + name, name);
    return true;
}

} // namespace gw
