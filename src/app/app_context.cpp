/*
 * Keeps the open project's folder, its file paths and the stored project name in step. The methods
 * that open or close a project first set projectDir and then call updateProjectFiles, which
 * derives the paths from it. Changes to the settings stay in memory until saveSettings writes
 * them.
 */
#include "app/app_context.h"

#include <QDir>
#include <QFileInfo>

#include "app/projects.h"

namespace gw {

AppContext::AppContext(Variant v, const QString &dirExe) : variant(v), folders(Folders::under(dirExe)) {}

void AppContext::startUp()
{
    // The settings must be read before the last two steps, which use languageName and projectName
    // from them.
    folders.createSubFolders();
    settings = readSettings(folders.home, variant.settingsBaseName());
    loadLanguage();
    openProjectAtStart();
}

void AppContext::loadLanguage() { language.loadLanguage(folders.languageDir, settings.languageName); }

void AppContext::openProjectAtStart()
{
    QString &name = settings.projectName;
    // The reference changes the stored name itself: "Boiler" becomes "\Boiler" and folder is
    // "Boiler". An empty name stays empty, so PROJECTS remains the project folder.
    if (!name.isEmpty() && !name.startsWith(u'\\'))
        name.prepend(u'\\');
    const QString folder = name.mid(1);
    projectDir = folders.projectsDir;
    // A name that would leave PROJECTS (edited by hand) is not followed.
    if (!folder.isEmpty() && isSafeProjectName(folder) && QFileInfo(projectFolder(folders, folder)).isDir())
        projectDir = projectFolder(folders, folder);
    updateProjectFiles();
}

void AppContext::setProject(const QString &displayName, const QString &folderName)
{
    settings.projectName = displayName;
    projectDir = projectFolder(folders, folderName);
    updateProjectFiles();
}

void AppContext::closeProject()
{
    settings.projectName.clear();
    projectDir = folders.projectsDir;
    updateProjectFiles();
}

QString AppContext::projectDisplayName() const
{
    const QString &name = settings.projectName;
    // At most one leading separator goes: "\Boiler" gives "Boiler", and a name setProject stored
    // without one is returned whole.
    return name.startsWith(u'\\') || name.startsWith(u'/') ? name.mid(1) : name;
}

void AppContext::useProjectFolder(const QString &folder)
{
    // Leaves settings.projectName alone; cleanPath drops a trailing slash, which path() adds
    // itself.
    projectDir = QDir::cleanPath(folder);
    updateProjectFiles();
}

void AppContext::updateProjectFiles()
{
    const auto path = [this](const char *name) { return projectDir + u'/' + QLatin1String(name); };
    files = ProjectFiles{};
    files.commParameters = path("pargen.xml");
    files.network = path("Net_Profi.xml");
    files.masterOptions = path("Profi_Opt.xml");
    files.dataOffsets = path("DefOffset.xml");
    files.bacnetAccess = path("BACnet_SetAccess.xml");
    files.bacnetBdt = path("BACnet_BDT.xml");
    files.bacnetClientMap = path("BACnet_Master_Access.xml");
    // For other variants these three paths stay empty, as files was reset above.
    if (variant.hasCanopenFiles()) {
        files.pdoAccess = path("PDO_Access.xml");
        files.sdoClientAccess = path("SDO_Client_Access.xml");
        files.sdoServerAccess = path("SDO_Server_Access.xml");
    }
    files.iec61850Variables = path("IEC61850_Variables.xml");
    files.tlsKnownCertificates = path("TLS_Known_Cert.xml");
}

FileResult AppContext::saveSettings() const
{
    return writeSettings(folders.home, variant.settingsBaseName(), settings);
}

} // namespace gw
