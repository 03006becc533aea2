#include "app/file_set.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>

#ifdef Q_OS_LINUX
#include <cstdio>  // renameat2
#include <fcntl.h> // AT_FDCWD
#endif

namespace gw {

namespace fs = std::filesystem;

namespace {

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

fs::path fileSystemPath(const QString &path) { return QFileInfo(path).filesystemFilePath(); }

QString reasonOf(const std::error_code &error) { return QString::fromLocal8Bit(error.message()); }

bool isLink(const QFileInfo &info) { return info.isSymLink() || info.isJunction(); }

constexpr QLatin1String kStagingSuffix(".new-");
constexpr QLatin1String kAsideSuffix("-exchange");

// The names replaceFileSet gives the folders it builds beside `folderName`
// (QTemporaryDir's six letters or digits), and the name in between of
// exchangeFoldersByRenames.
bool isStagingFolderName(const QString &name, const QString &folderName)
{
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(folderName + kStagingSuffix) + QStringLiteral("[A-Za-z0-9]{6}(")
        + QRegularExpression::escape(kAsideSuffix) + QStringLiteral(")?")));
    return pattern.match(name).hasMatch();
}

// Removes what a crash left beside `folder`: the folders of sets being
// built or replaced. A link among them is removed itself, never followed.
void removeLeftovers(const QString &folder)
{
    const QFileInfo info(folder);
    QDirIterator it(info.absolutePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (!isStagingFolderName(entry.fileName(), info.fileName()))
            continue;
        if (entry.isDir() && !isLink(entry))
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Brings one entry of the old folder into the new one: a hard link to a
// file, so nothing is copied, or a copy where the file system has no hard
// links (or refuses one to a file of another user). A folder comes with
// what it holds; a link stays a link.
FileResult carry(const QString &from, const QString &to)
{
    constexpr auto kAsItIs = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    std::error_code error;
    fs::copy(fileSystemPath(from), fileSystemPath(to), kAsItIs | fs::copy_options::create_hard_links, error);
    if (!error)
        return {};
    // A copy over half-made hard links would write into the old files.
    fs::remove_all(fileSystemPath(to), error);
    fs::copy(fileSystemPath(from), fileSystemPath(to), kAsItIs, error);
    if (error)
        return FileResult::failure(
            QStringLiteral("Cannot keep %1 with the new files: %2").arg(native(from), reasonOf(error)));
    return {};
}

// Every entry of `folder` that the new set does not replace goes into the
// new folder, so that the exchange loses nothing else kept there.
FileResult carryTheOthers(const QString &folder, const QString &staging, const QStringList &setNames)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (setNames.contains(entry.fileName()))
            continue;
        if (FileResult carried = carry(entry.filePath(), staging + u'/' + entry.fileName()); !carried)
            return carried;
    }
    return {};
}

// The new folder takes the old one's permissions once it is complete.
FileResult copyPermissions(const QString &from, const QString &to)
{
    std::error_code error;
    const fs::file_status status = fs::status(fileSystemPath(from), error);
    if (!error)
        fs::permissions(fileSystemPath(to), status.permissions(), error);
    if (error)
        return FileResult::failure(
            QStringLiteral("Cannot give %1 the permissions of %2: %3").arg(native(to), native(from), reasonOf(error)));
    return {};
}

// The files of the set, written into the new folder.
FileResult writeTheSet(const QString &staging, const QList<FileToSave> &files)
{
    QList<FileToSave> inStaging;
    for (const FileToSave &file : files)
        inStaging.append({staging + u'/' + file.path, file.bytes, file.permissions});
    return saveFilesAtomically(inStaging);
}

} // namespace

FileResult requireRealFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (isLink(info))
        return FileResult::failure(
            QStringLiteral("%1 is a link to %2, not a folder of its own: nothing is written through it. Replace the "
                           "link by a folder.")
                .arg(native(folder), native(info.symLinkTarget())));
    if (info.exists() && !info.isDir())
        return FileResult::failure(QStringLiteral("%1 is not a folder").arg(native(folder)));
    std::error_code error;
    if (!info.exists())
        fs::create_directories(fileSystemPath(folder), error);
    if (error)
        return FileResult::failure(QStringLiteral("Cannot create the folder %1: %2").arg(native(folder), reasonOf(error)));
    return {};
}

std::error_code exchangeFolders(const QString &a, const QString &b)
{
#ifdef Q_OS_LINUX
    const QByteArray first = QFile::encodeName(a), second = QFile::encodeName(b);
    if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0)
        return {};
    const int error = errno;
    // EINVAL: a file system that cannot exchange (NFS, SMB, exFAT); ENOSYS:
    // a kernel older than the call.
    if (error != EINVAL && error != ENOSYS)
        return std::error_code(error, std::generic_category());
#endif
    return exchangeFoldersByRenames(a, b);
}

std::error_code exchangeFoldersByRenames(const QString &a, const QString &b)
{
    const fs::path first = fileSystemPath(a), second = fileSystemPath(b), aside = fileSystemPath(a + kAsideSuffix);
    std::error_code error;
    fs::rename(second, aside, error);
    if (error)
        return error;
    fs::rename(first, second, error);
    if (error) {
        std::error_code ignored;
        fs::rename(aside, second, ignored);
        return error;
    }
    std::error_code ignored;
    fs::rename(aside, first, ignored);
    return {};
}

FileResult replaceFileSet(const QString &folder, const QList<FileToSave> &files)
{
    if (FileResult real = requireRealFolder(folder); !real)
        return real;
    removeLeftovers(folder);
    // Made with mode 0700: nobody else can open a file in it while it is written.
    QTemporaryDir staging(folder + kStagingSuffix + QStringLiteral("XXXXXX"));
    if (!staging.isValid())
        return FileResult::failure(
            QStringLiteral("Cannot create a folder beside %1: %2").arg(native(folder), staging.errorString()));
    QStringList setNames;
    for (const FileToSave &file : files)
        setNames << file.path;
    FileResult built = carryTheOthers(folder, staging.path(), setNames);
    if (built)
        built = writeTheSet(staging.path(), files);
    if (built)
        built = copyPermissions(folder, staging.path());
    if (!built) {
        // The user knows the files by their place in `folder`.
        built.message.replace(native(staging.path()), native(folder));
        return built;
    }
    if (const std::error_code error = exchangeFolders(staging.path(), folder))
        return FileResult::failure(
            QStringLiteral("Cannot put the new files in place in %1: %2").arg(native(folder), reasonOf(error)));
    // `staging` now holds the old set and is removed with it.
    return {};
}

} // namespace gw
