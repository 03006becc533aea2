#include "app/xml_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace gw {

namespace {

QString shownSize(qint64 bytes) { return QString::number(double(bytes) / double(kMebibyte), 'f', 1); }

FileResult tooLarge(const QString &path, qint64 size, const FileSizeLimit &limit)
{
    return FileResult::failure(QStringLiteral("%1 is %2 MiB; %3 is at most %4 MiB")
                                   .arg(QDir::toNativeSeparators(path), shownSize(size), QLatin1String(limit.kind),
                                        QString::number(limit.bytes / kMebibyte)));
}

FileResult cannotRead(const QString &path, const QString &reason)
{
    return FileResult::failure(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

FileResult checkFileSize(const QString &path, const FileSizeLimit &limit)
{
    const qint64 size = QFileInfo(path).size();
    return size > limit.bytes ? tooLarge(path, size, limit) : FileResult{};
}

FileResult readWithinLimit(QFile &file, const FileSizeLimit &limit, QByteArray &bytes)
{
    bytes = file.read(limit.bytes + 1);
    if (file.error() != QFileDevice::NoError)
        return cannotRead(file.fileName(), file.errorString());
    if (bytes.size() <= limit.bytes)
        return {};
    bytes.clear();
    if (file.size() > limit.bytes)
        return tooLarge(file.fileName(), file.size(), limit);
    return FileResult::failure(QStringLiteral("%1 holds more than %2 MiB; %3 is at most %2 MiB")
                                   .arg(QDir::toNativeSeparators(file.fileName()),
                                        QString::number(limit.bytes / kMebibyte), QLatin1String(limit.kind)));
}

FileResult readWholeFile(const QString &path, QByteArray &bytes, const FileSizeLimit &limit)
{
    // A device or a pipe has no size to check and may never end.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return cannotRead(path, QStringLiteral("it is not a file"));
    if (FileResult sized = checkFileSize(path, limit); !sized)
        return sized;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(path, file.errorString());
    return readWithinLimit(file, limit, bytes);
}

FileResult invalidXmlFile(const QString &path, int line, int column, const QString &error)
{
    return FileResult::failure(QStringLiteral("%1 is not a valid XML file (line %2, column %3): %4")
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg(line)
                                   .arg(column)
                                   .arg(error));
}

bool acceptXmlDepth(QXmlStreamReader &reader, int depth)
{
    if (depth <= kXmlDepthMax)
        return true;
    reader.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(kXmlDepthMax));
    return false;
}

namespace {

// One streaming pass that fails on what the DOM parser would choke on: the
// time it takes grows with the size of the file alone.
FileResult checkXmlDepth(const QString &path, const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && !acceptXmlDepth(reader, ++depth))
            break;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError())
        return invalidXmlFile(path, int(reader.lineNumber()), int(reader.columnNumber()), reader.errorString());
    return {};
}

} // namespace

FileResult loadXmlFile(const QString &path, QDomDocument &doc)
{
    QByteArray bytes;
    if (FileResult read = readWholeFile(path, bytes); !read)
        return read;
    if (FileResult scanned = checkXmlDepth(path, bytes); !scanned)
        return scanned;
    QString error;
    int line = 0, column = 0;
    if (!doc.setContent(bytes, &error, &line, &column))
        return invalidXmlFile(path, line, column, error);
    return {};
}

FileResult readRowElements(const QString &path, int maxRows, const QString &listName,
                           const std::function<void(const QDomElement &)> &row)
{
    if (!QFileInfo::exists(path))
        return {};
    QDomDocument doc;
    if (FileResult loaded = loadXmlFile(path, doc); !loaded)
        return loaded;
    const QDomElement root = doc.documentElement();
    int rows = 0;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++rows;
    if (rows > maxRows)
        return FileResult::failure(QStringLiteral("%1: %2 rows, but %3 holds at most %4")
                                       .arg(QDir::toNativeSeparators(path))
                                       .arg(rows)
                                       .arg(listName)
                                       .arg(maxRows));
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        row(e);
    return {};
}

namespace {

FileResult writeFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

// Writes and flushes the bytes into the save file's temporary file. A full
// disk shows only when the buffer is flushed, so the flush is checked too.
// On an open QSaveFile the permissions apply to the new file that replaces
// the old one on commit.
FileResult writeAndFlush(QSaveFile &file, const FileToSave &content)
{
    const bool opened = file.open(QIODevice::WriteOnly)
                        && (content.permissions == QFileDevice::Permissions() || file.setPermissions(content.permissions));
    if (!opened || file.write(content.bytes) != content.bytes.size() || !file.flush()
        || file.error() != QFileDevice::NoError) {
        const FileResult failed = writeFailure(content.path, file.errorString());
        file.cancelWriting();
        return failed;
    }
    return {};
}

} // namespace

FileResult saveFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    return saveFilesAtomically({FileToSave{path, bytes, permissions}});
}

FileResult saveFilesAtomically(const QList<FileToSave> &files)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const FileToSave &content : files) {
        written.push_back(std::make_unique<QSaveFile>(content.path));
        if (FileResult r = writeAndFlush(*written.back(), content); !r) {
            for (const auto &file : written)
                file->cancelWriting();
            return r;
        }
    }
    for (const auto &file : written)
        if (!file->commit())
            return writeFailure(file->fileName(), file->errorString());
    return {};
}

FileResult saveXmlFile(const QString &path, const QDomDocument &doc)
{
    QByteArray bytes = doc.toByteArray(-1);
    // QDom ends a comment with a line break even without indentation; the
    // files end right after their last node.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return saveFileAtomically(path, bytes);
}

QDomElement appendTextElement(QDomDocument &doc, QDomNode &parent, const QString &name, const QString &text)
{
    QDomElement element = doc.createElement(name);
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

} // namespace gw
