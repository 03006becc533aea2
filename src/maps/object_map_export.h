#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>
#include <array>

#include "app/xml_file.h"

namespace gw {

class AppContext;
class LanguageTable;
class XmlFileCache;

// The BACnet object map of a saved project as a semicolon-separated table:
// one line per row of BACnet_SetAccess.xml, read rows first, with the
// instance number the gateway gives the object within its type.
namespace object_map_export {

struct Entry {
    QString name; // the mnemonic cut to the 16 characters the gateway keeps
    QString instance;
    QString objectType;
    QString unit;
    QString direction;
    // Where the object's data lies: the slave and its bytes, as typed.
    QString slave;
    QString position;
    QString length;
    QString mnemonic;
    bool operator==(const Entry &) const = default;
};

struct EntryLoad {
    FileResult result;
    QList<Entry> entries;
};

// The entries taken from BACnet_SetAccess.xml as it is streamed: the rows
// of its first read section and of its first write section.
class EntryReader {
public:
    explicit EntryReader(const LanguageTable &texts);
    // Each start element of the file, with its depth (the root is 1).
    void element(const QXmlStreamReader &reader, int depth);
    // The entries of the rows seen, read rows first, with their instances.
    QList<Entry> entries() const;

private:
    Entry entry(const QXmlStreamAttributes &row, const QString &direction) const;

    const LanguageTable *m_texts;
    int m_section = -1; // 0 read, 1 write, -1 none
    std::array<bool, 2> m_seen{};
    std::array<QList<Entry>, 2> m_sections;
};

// The entries of BACnet_SetAccess.xml; a missing file gives none, a file
// that is not well-formed is a failure naming it. The file is streamed,
// through `cache` when given.
EntryLoad buildEntries(const QString &setAccessPath, const LanguageTable &texts, XmlFileCache *cache = nullptr);
// The file's bytes: heading and one line per entry, CR LF, Windows-1252.
QByteArray csvBytes(const QList<Entry> &entries);

// A chosen file name with ".csv" appended unless it already ends so (any case).
QString withCsvExtension(const QString &fileName);

} // namespace object_map_export

// Writes the object map of the open project (variant 7) to `csvPath`,
// replacing any file there. Nothing is written when the map cannot be read.
// `rows`, when given, receives the number of object lines written.
FileResult exportObjectMap(const AppContext &context, const QString &csvPath, int *rows = nullptr);

class UserPrompt;

// The step "BACnet Object Map" after the user chose a file name: ".csv" is
// appended when missing, an existing file is overwritten only after the
// user agreed, a failure is shown, and a written file is named with its
// number of rows. True when the file was written.
bool exportObjectMapAs(const AppContext &context, UserPrompt &prompt, const QString &chosenName);

} // namespace gw
