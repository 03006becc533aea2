#pragma once

#include <QString>

namespace gw {

// The tool's home folder (`home`) and its four sub-folders.
struct Folders {
    QString home;
    QString masterDir;
    QString projectsDir;
    QString settingDir;
    QString languageDir;

    static Folders under(const QString &dirExe);
    // Creates each sub-folder that does not exist (one level); failures are
    // left to the file operations that later need the folder.
    void createSubFolders() const;
};

// Where the tool keeps its files: `homeOption` (--home) if given, else the
// environment variable GWCONFIG_HOME, else the executable's folder when it
// is writable and not that of an installed copy (a bin folder beside
// lib/gwconfig), else the user's data folder.
QString resolveHome(const QString &homeOption, const QString &executableDir);

// Whether `path`, links resolved, lies outside `folder` (a link in a
// project's folder may point anywhere). A path that does not exist does not.
bool leadsOutside(const QString &path, const QString &folder);

} // namespace gw
