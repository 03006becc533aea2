/*
 * Keeps the settings, the project folder and the project's file paths in step. The stored name
 * leads to Project_Dir at start-up, while setProject and useProjectFolder set the folder later;
 * each of them then has set_files rebuild the paths. The language and the project both depend on
 * settings already read, which fixes the order in startUp.
 */
#include "app/comon.h"

#include <QDir>
#include <QFileInfo>

#include "app/projects.h"

namespace gw {

Comon::Comon(Variant v, const QString &dirExe) : variant(v), folders(Folders::under(dirExe)) {}

void Comon::startUp()
{
    folders.createSubFolders();
    settings = readSettings(folders.Dir_Exe, variant.settingsBaseName());
    loadLanguage();
    openProjectAtStart();
}

void Comon::loadLanguage() { language.loadLanguage(folders.Dir_Language, settings.Language_Name); }

void Comon::openProjectAtStart()
{
    QString &name = settings.Project_Name;
    if (!name.isEmpty() && !name.startsWith(u'\\'))
        name.prepend(u'\\');
    const QString folder = name.mid(1);
    // The fallback is set first: an empty, unsafe or vanished project leaves PROJECTS itself as
    // the folder, while Project_Name keeps its value.
    Project_Dir = folders.Dir_Projects;
    // A name that would leave PROJECTS (edited by hand) is not followed.
    if (!folder.isEmpty() && isSafeProjectName(folder) && QFileInfo(projectFolder(folders, folder)).isDir())
        Project_Dir = projectFolder(folders, folder);
    set_files();
}

void Comon::setProject(const QString &displayName, const QString &folderName)
{
    settings.Project_Name = displayName;
    Project_Dir = projectFolder(folders, folderName);
    set_files();
}

void Comon::useProjectFolder(const QString &folder)
{
    // Cleaning drops a trailing slash, which would otherwise be doubled when set_files appends "/"
    // and a file name.
    Project_Dir = QDir::cleanPath(folder);
    set_files();
}

void Comon::set_files()
{
    // Reads Project_Dir when called, so the folder must be assigned before set_files:
    // "/gw/PROJECTS/plant" gives "/gw/PROJECTS/plant/pargen.xml".
    const auto path = [this](const char *name) { return Project_Dir + u'/' + QLatin1String(name); };
    files = ProjectFiles{};
    files.File_Pargen = path("pargen.xml");
    files.File_Net_Profi = path("Net_Profi.xml");
    files.File_Profi_Opt = path("Profi_Opt.xml");
    files.File_DefOffset = path("DefOffset.xml");
    files.File_BACnet_SetAccess = path("BACnet_SetAccess.xml");
    files.File_BACnet_BDT = path("BACnet_BDT.xml");
    if (variant.hasCanopenFiles()) {
        files.File_PDO_Access = path("PDO_Access.xml");
        files.File_SDO_Client_Access = path("SDO_Client_Access.xml");
        files.File_SDO_Server_Access = path("SDO_Server_Access.xml");
    }
    files.File_IEC61850_Variables = path("IEC61850_Variables.xml");
    files.File_TLS_Known_Cert = path("TLS_Known_Cert.xml");
}

FileResult Comon::Save_Setting() const
{
    return writeSettings(folders.Dir_Exe, variant.settingsBaseName(), settings);
}

} // namespace gw
