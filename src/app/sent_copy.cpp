/*
 * Keeps a copy of a project's files under bin/sent and later tells whether the project still
 * matches it. A new copy is built in a temporary folder inside bin, gets its sent.xml last and
 * only then takes the place of the old one. The same file listing serves for copying and for
 * comparing, so both agree on what belongs to a project. The record is read back separately,
 * without looking at the copied files.
 */
#include "app/sent_copy.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/app_context.h"
#include "app/file_set.h"

namespace gw::sent_copy {

namespace {

constexpr const char *kRecordFile = "sent.xml";

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// The files of the project that a copy holds, relative to the project: its
// XML files, its GSD copies and the bank files. Links are left out: nothing
// is read or written through a link of a project.
QStringList projectFiles(const QString &projectDir)
{
    QStringList files;
    const QDir dir(projectDir);
    const auto regular = QDir::Files | QDir::Hidden | QDir::NoSymLinks;
    // Sorted by name, so that the lists of two folders holding the same files are equal and
    // sameFilesAsSent can compare them as a whole.
    for (const QString &name : dir.entryList({QStringLiteral("*.xml")}, regular, QDir::Name))
        files << name;
    for (const char *sub : {"GSD_File", "bin"}) {
        const QString folder = QString::fromLatin1(sub);
        // NoSymLinks filters only the entries found inside a folder, so a sub-folder that is
        // itself a link has to be skipped here.
        if (QFileInfo(dir.filePath(folder)).isSymLink())
            continue;
        const QStringList filters = folder == QStringLiteral("bin") ? QStringList{QStringLiteral("*.bin")}
                                                                    : QStringList{};
        // entryList does not descend: bin/sent and the temporary folder beside it never become
        // part of a copy. A missing sub-folder simply adds nothing.
        for (const QString &name : QDir(dir.filePath(folder)).entryList(filters, regular, QDir::Name))
            files << folder + u'/' + name;
    }
    return files;
}

// Stops at the first file that fails and leaves the files copied so far in `target`; the caller
// discards them with its temporary folder.
FileResult copyInto(const QString &projectDir, const QString &target, const QStringList &files)
{
    for (const QString &file : files) {
        const QString to = target + u'/' + file;
        // mkpath also succeeds for a folder that exists, so it can run for every file. QFile::copy
        // does not overwrite, hence `target` has to start out empty.
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(projectDir + u'/' + file, to))
            return FileResult::failure(QStringLiteral("Cannot copy %1 into %2").arg(native(file), native(target)));
    }
    return {};
}

QByteArray recordBytes(const QString &version, const QString &device, const QDateTime &date)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Sent"));
    doc.appendChild(root);
    appendTextElement(doc, root, QStringLiteral("Date"), date.toString(Qt::ISODate));
    appendTextElement(doc, root, QStringLiteral("Version"), version);
    appendTextElement(doc, root, QStringLiteral("Device"), device);
    return doc.toByteArray(-1);
}

// Puts the finished copy in place of the old one, or in the free place.
FileResult putInPlace(const QString &staging, const QString &sent)
{
    // With no earlier copy a plain rename is enough. The temporary folder's old path is then gone,
    // which leaves its owner nothing to remove.
    if (!QFileInfo::exists(sent)) {
        if (!QDir().rename(staging, sent))
            return FileResult::failure(QStringLiteral("Cannot create %1").arg(native(sent)));
        return {};
    }
    if (const FileResult real = requireRealFolder(sent); !real)
        return real;
    // Swapping the two folders, rather than removing the old one first, means there is no step at
    // which the old copy is gone and the new one not yet there.
    if (const std::error_code error = exchangeFolders(staging, sent))
        return FileResult::failure(
            QStringLiteral("Cannot replace %1: %2").arg(native(sent), QString::fromLocal8Bit(error.message())));
    return {};
}

} // namespace

QString folder(const QString &projectDir) { return projectDir + QStringLiteral("/bin/sent"); }

// Each step returns its failure at once. Until putInPlace runs, only the temporary folder has been
// written to, and its destructor deletes it on every early return.
FileResult keep(const AppContext &context, const QString &device, const QDateTime &date)
{
    const QString bin = context.projectDir + QStringLiteral("/bin");
    if (const FileResult real = requireRealFolder(bin); !real)
        return real;
    // Created in bin, next to its destination, so that the final step moves a folder within one
    // directory instead of copying files.
    QTemporaryDir staging(bin + QStringLiteral("/sent.new-XXXXXX"));
    if (!staging.isValid())
        return FileResult::failure(
            QStringLiteral("Cannot create a folder in %1: %2").arg(native(bin), staging.errorString()));
    if (FileResult copied = copyInto(context.projectDir, staging.path(), projectFiles(context.projectDir)); !copied)
        return copied;
    const QString version = context.variant.configuratorCode() + u' ' + context.variant.version();
    // Written after the project's files, so a copy in place has its record too.
    if (FileResult written = saveFileAtomically(staging.path() + u'/' + QLatin1String(kRecordFile),
                                                recordBytes(version, device, date));
        !written)
        return written;
    // After the exchange `staging` holds the old copy and is removed with it.
    return putInPlace(staging.path(), folder(context.projectDir));
}

std::optional<SentRecord> lastSent(const QString &projectDir)
{
    QDomDocument doc;
    const QString path = folder(projectDir) + u'/' + QLatin1String(kRecordFile);
    if (!QFileInfo::exists(path) || !loadXmlFile(path, doc))
        return std::nullopt;
    const QDomElement root = doc.documentElement();
    SentRecord record{QDateTime::fromString(root.firstChildElement(QStringLiteral("Date")).text(), Qt::ISODate),
                      root.firstChildElement(QStringLiteral("Version")).text(),
                      root.firstChildElement(QStringLiteral("Device")).text()};
    // A missing or unreadable Date makes the whole record count as absent; an empty Version or
    // Device is accepted.
    if (!record.date.isValid())
        return std::nullopt;
    return record;
}

// Compares the lists of names first, so a file added, removed or renamed since the update is
// noticed before any content is read.
bool sameFilesAsSent(const QString &projectDir)
{
    const QString sent = folder(projectDir);
    QStringList copied = projectFiles(sent);
    // The record lies among the copied XML files and matches the same "*.xml" filter, but has no
    // counterpart in the project.
    copied.removeOne(QLatin1String(kRecordFile));
    const QStringList files = projectFiles(projectDir);
    if (files != copied)
        return false;
    for (const QString &file : files) {
        QFile now(projectDir + u'/' + file), then(sent + u'/' + file);
        // Sizes are compared before the contents, which spares reading files that differ in
        // length. A file that cannot be opened counts as different.
        if (!now.open(QIODevice::ReadOnly) || !then.open(QIODevice::ReadOnly) || now.size() != then.size()
            || now.readAll() != then.readAll())
            return false;
    }
    return true;
}

QString shownDate(const QDateTime &date) { return date.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

} // namespace gw::sent_copy
