#include "app/xml_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <filesystem>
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
    // QIODevice::read allocates what it is asked for: ask for the size the
    // file has (and one byte more to see it grew), then on in small steps.
    constexpr qint64 kStep = 64 * 1024;
    bytes = file.read(std::min(file.size(), limit.bytes) + 1);
    while (file.error() == QFileDevice::NoError && bytes.size() <= limit.bytes) {
        const QByteArray more = file.read(std::min(kStep, limit.bytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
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
    // A depth of 64 is accepted and 65 is refused. The raised error also ends the caller's loop,
    // because atEnd() is true once a reader has an error.
    if (depth <= kXmlDepthMax)
        return true;
    reader.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(kXmlDepthMax));
    return false;
}

bool isListItemElement(QStringView name)
{
    static const QStringList items{
        QStringLiteral("row"),
        QStringLiteral("Device"),
        QStringLiteral("Module"),
        QStringLiteral("Prm"),
        QStringLiteral("Data"),
        QStringLiteral("Byte_PRM"),
        QStringLiteral("Byte_Conf"),
        QStringLiteral("Nodo_DNET"),
        QStringLiteral("Def_Rec_Frame_CAN"),
        QStringLiteral("Def_Send_Frame_CAN"),
    };
    return items.contains(name);
}

void refuseRepeatedElement(QXmlStreamReader &reader, QStringView name, QStringView parent)
{
    reader.raiseError(QStringLiteral("the element <%1> appears a second time in <%2>; the tool writes it once, and "
                                     "a second one would be ignored")
                          .arg(name, parent));
}

namespace {

// The elements open while a file is streamed, and for each the names of
// its children that may appear only once.
class OpenElements {
public:
    // Returns false when it stopped the reader (too deep, or repeated).
    bool enter(QXmlStreamReader &reader)
    {
        const QStringView name = reader.qualifiedName();
        if (!acceptXmlDepth(reader, int(m_open.size()) + 1))
            return false;
        if (!m_open.empty() && !isListItemElement(name)) {
            const auto siblings = m_childNames.begin() + m_open.back().firstChildName;
            if (std::find(siblings, m_childNames.end(), name) != m_childNames.end()) {
                refuseRepeatedElement(reader, name, m_open.back().name);
                return false;
            }
            m_childNames.push_back(name.toString());
        }
        m_open.push_back({name.toString(), m_childNames.size()});
        return true;
    }

    int depth() const { return int(m_open.size()); }

    void leave()
    {
        m_childNames.resize(m_open.back().firstChildName);
        m_open.pop_back();
    }

private:
    struct Open {
        QString name;
        size_t firstChildName;
    };
    std::vector<Open> m_open;
    std::vector<QString> m_childNames;
};

// One streaming pass that fails on what the DOM parser would choke on (the
// time it takes grows with the size of the file alone) and on elements
// that appear twice where the readers would take only the first.
FileResult checkXmlDepth(const QString &path, const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    OpenElements open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && !open.enter(reader))
            break;
        if (token == QXmlStreamReader::EndElement)
            open.leave();
    }
    if (reader.hasError())
        return invalidXmlFile(path, int(reader.lineNumber()), int(reader.columnNumber()), reader.errorString());
    return {};
}

} // namespace

FileResult streamXmlFile(const QString &path, const std::function<void(const QXmlStreamReader &, int)> &element)
{
    QByteArray bytes;
    if (FileResult read = readWholeFile(path, bytes); !read)
        return read;
    BufferedXmlReader buffered(bytes);
    QXmlStreamReader &reader = buffered.reader();
    OpenElements open;
    QXmlStreamReader::TokenType token;
    while (readNextToken(reader, token)) {
        if (token == QXmlStreamReader::StartElement) {
            if (!open.enter(reader))
                break;
            element(reader, open.depth());
        } else if (token == QXmlStreamReader::EndElement) {
            open.leave();
        }
    }
    if (reader.hasError())
        return invalidXmlFile(path, int(reader.lineNumber()), int(reader.columnNumber()), reader.errorString());
    return {};
}

FileResult loadXmlFile(const QString &path, QDomDocument &doc)
{
    QByteArray bytes;
    if (FileResult read = readWholeFile(path, bytes); !read)
        return read;
    // Has to come before setContent(), whose running time is what the depth limit keeps in bounds.
    // Both passes work on the same bytes, so a change on disk in between has no effect.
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
    // The rows are counted before the first is delivered, so a file that is too long leaves the
    // caller's list untouched: with a limit of 100, 101 rows give a failure and no call. Only
    // direct child elements count, not comments or text.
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

// One file of a set on its way to its place. QSaveFile writes a temporary
// file beside the file and renames it over the file on commit, but it
// follows a link at the path and replaces the link's target instead. So a
// link is never handed to it: the file is saved under its own name in a
// fresh folder beside the link, then renamed over the link, which replaces
// the link itself.
class PendingFile {
public:
    explicit PendingFile(const FileToSave &content) : m_content(content)
    {
        const QFileInfo info(content.path);
        if (content.atLink == AtLink::Replace && (info.isSymLink() || info.isJunction()))
            m_staging = std::make_unique<QTemporaryDir>(content.path + QStringLiteral(".new-XXXXXX"));
        m_file.setFileName(m_staging ? m_staging->filePath(info.fileName()) : content.path);
    }

    // Writes and flushes the bytes into the temporary file. A full disk
    // shows only when the buffer is flushed, so the flush is checked too.
    // On an open QSaveFile the permissions apply to the new file that
    // replaces the old one on commit.
    FileResult write()
    {
        if (m_staging && !m_staging->isValid())
            return writeFailure(m_content.path, m_staging->errorString());
        errno = 0;
        const bool written = m_file.open(QIODevice::WriteOnly)
                             && (m_content.permissions == QFileDevice::Permissions()
                                 || m_file.setPermissions(m_content.permissions))
                             && (m_content.writer ? m_content.writer(m_file) : writeAll(m_file, m_content.bytes))
                             && m_file.flush() && m_file.error() == QFileDevice::NoError;
        if (!written) {
            const FileResult failed = writeFailure(m_content.path, systemReason(m_file, errno));
            m_file.cancelWriting();
            return failed;
        }
        return {};
    }

    FileResult commit()
    {
        errno = 0;
        if (!m_file.commit())
            return writeFailure(m_content.path, systemReason(m_file, errno));
        if (!m_staging)
            return {};
        std::error_code error;
        std::filesystem::rename(QFileInfo(m_file.fileName()).filesystemFilePath(),
                                QFileInfo(m_content.path).filesystemFilePath(), error);
        if (error)
            return writeFailure(m_content.path, QString::fromLocal8Bit(error.message()));
        return {};
    }

    void cancel() { m_file.cancelWriting(); }

private:
    const FileToSave m_content;
    std::unique_ptr<QTemporaryDir> m_staging; // only where the path is a link
    QSaveFile m_file;
};

} // namespace

QString systemReason(const QFileDevice &file, int errorNumber)
{
    const QString unknown = QFile().errorString();
    if (file.error() != QFileDevice::NoError && file.errorString() != unknown)
        return file.errorString();
    return errorNumber != 0 ? qt_error_string(errorNumber) : file.errorString();
}

bool writeAll(QIODevice &out, QByteArrayView bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = out.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

FileResult saveFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions,
                              AtLink atLink)
{
    return saveFilesAtomically({FileToSave{path, bytes, permissions, atLink}});
}

namespace {

AtLink namedFileAtLink(const QString &path, const QString &projectDir)
{
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString project = QFileInfo(projectDir).canonicalFilePath();
    const bool inProject = !project.isEmpty() && (folder == project || folder.startsWith(project + u'/'));
    return inProject ? AtLink::Replace : AtLink::Follow;
}

} // namespace

FileResult saveNamedFile(const QString &path, const QByteArray &bytes, const QString &projectDir)
{
    return saveFileAtomically(path, bytes, {}, namedFileAtLink(path, projectDir));
}

FileResult saveNamedFile(const QString &path, const std::function<bool(QIODevice &)> &write, const QString &projectDir)
{
    return saveFilesAtomically({FileToSave{path, {}, {}, namedFileAtLink(path, projectDir), write}});
}

FileResult saveFilesAtomically(const QList<FileToSave> &files)
{
    std::vector<std::unique_ptr<PendingFile>> pending;
    for (const FileToSave &content : files) {
        pending.push_back(std::make_unique<PendingFile>(content));
        if (FileResult r = pending.back()->write(); !r) {
            for (const auto &file : pending)
                file->cancel();
            return r;
        }
    }
    for (const auto &file : pending)
        if (FileResult r = file->commit(); !r)
            return r;
    return {};
}

QByteArray xmlFileBytes(const QDomDocument &doc)
{
    QByteArray bytes = doc.toByteArray(-1);
    // QDom ends a comment with a line break even without indentation; the
    // files end right after their last node.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes;
}

FileResult saveXmlFile(const QString &path, const QDomDocument &doc, AtLink atLink)
{
    return saveFileAtomically(path, xmlFileBytes(doc), {}, atLink);
}

QDomElement appendTextElement(QDomDocument &doc, QDomNode &parent, const QString &name, const QString &text)
{
    QDomElement element = doc.createElement(name);
    // Without a text node an empty text is written as <name/>. Characters such as "<" need no
    // treatment by the caller, because QDom escapes them when it writes.
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    // QDom elements are handles to a shared node, so attributes the caller sets on the result
    // appear in the document.
    return element;
}

} // namespace gw
