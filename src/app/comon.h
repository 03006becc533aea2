#pragma once

#include <QString>

#include "app/folders.h"
#include "app/grid_ops.h"
#include "app/language_table.h"
#include "app/settings.h"
#include "app/variant.h"

namespace gw {

// Paths of the open project's files, recomputed by `set_files`.
struct ProjectFiles {
    QString File_Pargen;
    QString File_Net_Profi;
    QString File_Profi_Opt;
    QString File_DefOffset;
    QString File_BACnet_SetAccess;
    QString File_BACnet_BDT;
    QString File_PDO_Access;          // variants 8 and 13 only
    QString File_SDO_Client_Access;   // variants 8 and 13 only
    QString File_SDO_Server_Access;   // variants 8 and 13 only
    QString File_IEC61850_Variables;
    QString File_TLS_Known_Cert;
};

// The values the dialogs share for the whole run: the variant, the folders,
// the settings, the open project with its file paths, the language table
// and the row clipboard.
class Comon {
public:
    Comon(Variant variant, const QString &dirExe);

    const Variant variant;
    const Folders folders;
    ToolSettings settings;
    QString Project_Dir;
    ProjectFiles files;
    LanguageTable language;
    RowClipboard clipboard;

    // Start-up: folders, settings, language, open project.
    void startUp();
    // Reloads the language of settings.Language_Name from the defaults.
    void loadLanguage();
    // Gives Project_Name its leading "\" and sets Project_Dir to that
    // project's folder when it exists, else to the PROJECTS folder.
    void openProjectAtStart();
    // Makes `folderName` (a folder under PROJECTS) the open project;
    // `Project_Name` becomes `displayName`.
    void setProject(const QString &displayName, const QString &folderName);
    void set_files();
    // Works on the project in `folder` (a command-line caller's project).
    void useProjectFolder(const QString &folder);
    FileResult Save_Setting() const;

    bool hasProject() const { return !settings.Project_Name.isEmpty(); }
    const QString &text(int index) const { return language.text(index); }
};

} // namespace gw
