#pragma once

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

// Writes the document without declaration and without indentation through
// QSaveFile: on failure the previous file stays whole.
FileResult saveXmlFile(const QString &path, const QDomDocument &doc);

// Writes bytes through QSaveFile: the file is replaced only when every byte
// was written and flushed; on a failure the old file stays whole and the
// message gives the system's reason. Given `permissions`, the file has them
// before any byte is written into it (a file of secrets is never readable
// by others, not even while it is written).
FileResult saveFileAtomically(const QString &path, const QByteArray &bytes,
                              QFileDevice::Permissions permissions = {});

// One file of a set written together.
struct FileToSave {
    QString path;
    QByteArray bytes;
    QFileDevice::Permissions permissions = {};
};
// Each file is written to its temporary file first, and the old files are
// replaced only when all were written; a failure replaces none and names
// the file.
FileResult saveFilesAtomically(const QList<FileToSave> &files);

// Appends <name>text</name> to `parent` and returns the new element.
QDomElement appendTextElement(QDomDocument &doc, QDomNode &parent, const QString &name, const QString &text);

} // namespace gw
