#include "app/xml_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace gw {

FileResult readWholeFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    bytes = file.readAll();
    return {};
}

FileResult invalidXmlFile(const QString &path, int line, int column, const QString &error)
{
    return FileResult::failure(QStringLiteral("%1 is not a valid XML file (line %2, column %3): %4")
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg(line)
                                   .arg(column)
                                   .arg(error));
}

FileResult loadXmlFile(const QString &path, QDomDocument &doc)
{
    QByteArray bytes;
    if (FileResult read = readWholeFile(path, bytes); !read)
        return read;
    QString error;
    int line = 0, column = 0;
    if (!doc.setContent(bytes, &error, &line, &column))
        return invalidXmlFile(path, line, column, error);
    return {};
}

namespace {

FileResult writeFailure(const QString &path, const QString &reason)
{
    return FileResult::failure(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

// Writes and flushes the bytes into the save file's temporary file. A full
// disk shows only when the buffer is flushed, so the flush is checked too.
FileResult writeAndFlush(QSaveFile &file, const QByteArray &bytes)
{
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || file.error() != QFileDevice::NoError) {
        const FileResult failed = writeFailure(file.fileName(), file.errorString());
        file.cancelWriting();
        return failed;
    }
    return {};
}

} // namespace

FileResult saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    return saveFilesAtomically({{path, bytes}});
}

FileResult saveFilesAtomically(const QList<std::pair<QString, QByteArray>> &files)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const auto &[path, bytes] : files) {
        written.push_back(std::make_unique<QSaveFile>(path));
        if (FileResult r = writeAndFlush(*written.back(), bytes); !r) {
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
