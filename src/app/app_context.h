#pragma once

#include <QString>

#include "app/folders.h"
#include "app/grid_ops.h"
#include "app/language_table.h"
#include "app/settings.h"
#include "app/variant.h"

namespace gw {

// Paths of the open project's files, recomputed by `updateProjectFiles`.
struct ProjectFiles {
    QString commParameters;
    QString network;
    QString masterOptions;
    QString dataOffsets;
    QString bacnetAccess;
    QString bacnetBdt;
    QString bacnetClientMap; // the client accesses of variant 9
    QString pdoAccess;       // variants 8 and 13 only
    QString sdoClientAccess; // variants 8 and 13 only
    QString sdoServerAccess; // variants 8 and 13 only
    QString iec61850Variables;
    QString tlsKnownCertificates;
};

// The values the dialogs share for the whole run: the variant, the folders,
// the settings, the open project with its file paths, the language table
// and the row clipboard.
class AppContext {
public:
    AppContext(Variant variant, const QString &dirExe);

    const Variant variant;
    const Folders folders;
    ToolSettings settings;
    QString projectDir;
    ProjectFiles files;
    LanguageTable language;
    RowClipboard clipboard;

    // Start-up: folders, settings, language, open project.
    void startUp();
    // Reloads the language of settings.languageName from the defaults.
    void loadLanguage();
    // Gives projectName its leading "\" and sets projectDir to that
    // project's folder when it exists, else to the PROJECTS folder.
    void openProjectAtStart();
    // Makes `folderName` (a folder under PROJECTS) the open project;
    // `projectName` becomes `displayName`.
    void setProject(const QString &displayName, const QString &folderName);
    // No project open: the state of a first start.
    void closeProject();
    void updateProjectFiles();
    // Works on the project in `folder` (a command-line caller's project).
    void useProjectFolder(const QString &folder);
    FileResult saveSettings() const;

    bool hasProject() const { return !settings.projectName.isEmpty(); }
    // The open project's name as the user knows it: the stored name without
    // its leading "\" (kept in the settings file as the tool always wrote it).
    QString projectDisplayName() const;
    const QString &text(int index) const { return language.text(index); }
};

} // namespace gw
