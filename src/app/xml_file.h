#pragma once

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <functional>

#include "app/file_size_limit.h"

namespace gw {

// Result of reading or writing one file; `message` names the file and the
// problem so that it can be shown as it stands.
struct FileResult {
    bool ok = true;
    QString message;
    static FileResult failure(QString message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// Project files nest a handful of levels. A file nested far deeper is no
// project file, and the DOM parser's time grows with the square of the
// depth, so every reader refuses elements nested deeper than this.
inline constexpr int kXmlDepthMax = 64;

// Called on each start element with the depth it opens (the root is 1):
// past kXmlDepthMax the reader is stopped with an error that says why.
// Returns false when it stopped the reader.
bool acceptXmlDepth(QXmlStreamReader &reader, int depth);

// Whether a project file may hold `name` more than once under one parent:
// the items of its lists (rows, slaves, modules, bytes, frames). Any other
// element appears once; since the readers take the first, a second one
// would be lost without a word, so every reader refuses such a file.
bool isListItemElement(QStringView name);
// Stops the reader: the element `name` appears a second time in `parent`.
void refuseRepeatedElement(QXmlStreamReader &reader, QStringView name, QStringView parent);

// A failure for a file larger than `limit`, with its size ("…/Net_Profi.xml
// is 70.0 MiB; a project file is at most 64 MiB"), judged before a byte of
// it is read. A file that does not exist passes.
FileResult checkFileSize(const QString &path, const FileSizeLimit &limit);

// Reads an open file to its end, refusing it as checkFileSize does when it
// holds more than `limit` (it may have grown since its size was checked, or
// be a device without a size). The failure names the file.
FileResult readWithinLimit(QFile &file, const FileSizeLimit &limit, QByteArray &bytes);

// Reads a whole regular file of at most `limit`; the failure names the
// file and the reason.
FileResult readWholeFile(const QString &path, QByteArray &bytes, const FileSizeLimit &limit = kProjectFileLimit);

// The failure for a file that is not well-formed XML, with the parser's
// line, column and message.
FileResult invalidXmlFile(const QString &path, int line, int column, const QString &error);

// The next token of `reader`; false at the end of the document or after an
// error, where QXmlStreamReader::atEnd would be true.
inline bool readNextToken(QXmlStreamReader &reader, QXmlStreamReader::TokenType &token)
{
    token = reader.readNext();
    return token != QXmlStreamReader::Invalid && token != QXmlStreamReader::EndDocument;
}

// A stream reader over bytes held in memory. Given the bytes themselves,
// QXmlStreamReader would decode them all into one string of twice their
// size; from a device it decodes a block at a time.
class BufferedXmlReader {
public:
    explicit BufferedXmlReader(const QByteArray &bytes) : m_reader(openBuffer(m_buffer, bytes)) {}
    QXmlStreamReader &reader() { return m_reader; }

private:
    static QBuffer *openBuffer(QBuffer &buffer, const QByteArray &bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return &buffer;
    }
    QBuffer m_buffer;
    QXmlStreamReader m_reader;
};

// Reads a file as loadXmlFile and XmlTree::load do, refusing what they
// refuse with the same message, without building a tree: each start
// element is handed to `element` with its depth (the root is 1) while the
// reader stands on it. For the files too large to hold parsed, whose
// readers keep only what they need of each row.
FileResult streamXmlFile(const QString &path, const std::function<void(const QXmlStreamReader &, int)> &element);

// Loads an XML file into `doc`. A file that does not exist, cannot be read,
// is larger than kProjectFileLimit, is not well-formed or is nested deeper
// than kXmlDepthMax gives a failure naming the file (and the parser's line
// and column).
FileResult loadXmlFile(const QString &path, QDomDocument &doc);

// Reads the file of a grid map: `row` is called for each child element of
// the root, in order. A missing file has no rows. A file that cannot be
// read, is too large (as loadXmlFile), is not well-formed or holds more
// than `maxRows` rows is a failure
// naming the file; `listName` says which list would overflow.
FileResult readRowElements(const QString &path, int maxRows, const QString &listName,
                           const std::function<void(const QDomElement &)> &row);

// Every writer below replaces a link at the path by a regular file and
// never writes through it: a project may come from anyone, and a link in it
// may point anywhere. A folder on the way to the file is taken as it is;
// the folders of a project that the tool writes into are checked by
// requireRealFolder (app/file_set.h). Only the tool's own files in its home
// and outputs the user names outside the project follow a link (AtLink).
enum class AtLink { Replace, Follow };

// The bytes of the document as the tool's files hold it: without
// declaration and without indentation.
QByteArray xmlFileBytes(const QDomDocument &doc);

// Writes xmlFileBytes(doc) through QSaveFile: on failure the previous file
// stays whole.
FileResult saveXmlFile(const QString &path, const QDomDocument &doc, AtLink atLink = AtLink::Replace);

// Writes bytes through QSaveFile: the file is replaced only when every byte
// was written and flushed; on a failure the old file stays whole and the
// message gives the system's reason. Given `permissions`, the file has them
// before any byte is written into it (a file of secrets is never readable
// by others, not even while it is written).
FileResult saveFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {},
                              AtLink atLink = AtLink::Replace);

// A file at a path the user named (an output on the command line or in a
// save dialog): inside `projectDir` a link at the path is replaced, as
// everywhere in a project; elsewhere it is followed, as the user may have
// set it so (/dev/stdout, a file kept in another place).
FileResult saveNamedFile(const QString &path, const QByteArray &bytes, const QString &projectDir);
// The same for a file written as it is made: `write` writes the whole
// content into the device and returns false when a write failed.
FileResult saveNamedFile(const QString &path, const std::function<bool(QIODevice &)> &write, const QString &projectDir);

// One file of a set written together.
// Writes every byte. When the disk fills in the middle of the bytes, write()
// returns a short count without an error; only the next write says why.
bool writeAll(QIODevice &out, QByteArrayView bytes);

struct FileToSave {
    QString path;
    QByteArray bytes;
    QFileDevice::Permissions permissions = {};
    AtLink atLink = AtLink::Replace;
    // Writes the content in place of `bytes`, for a file made as it is written.
    std::function<bool(QIODevice &)> writer = {};
};
// Each file is written to its temporary file first, and the old files are
// replaced only when all were written: a failure while writing replaces
// none and names the file. The replacing itself is one rename per file, so
// a set that must never show half old, half new lives in a folder of its
// own and is replaced by replaceFileSet (app/file_set.h).
FileResult saveFilesAtomically(const QList<FileToSave> &files);

// The system's reason for a failed operation on `file`: its own error text,
// or, where it has none (QSaveFile says "Unknown error" after a short write
// on a full disk or after a failed commit), the text of `errorNumber`, the
// errno taken right after the failure.
QString systemReason(const QFileDevice &file, int errorNumber);

// Appends <name>text</name> to `parent` and returns the new element.
QDomElement appendTextElement(QDomDocument &doc, QDomNode &parent, const QString &name, const QString &text);

} // namespace gw
