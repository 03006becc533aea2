#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/xml_file.h"
#include "comm/comm_form.h"
#include "maps/object_map_export.h"
#include "report/network_file.h"
#include "report/slave_details.h"

namespace gw {

class AppContext;
class LanguageTable;
class XmlFileCache;

// The hand-over documentation of a project: what was configured, read from
// the saved files, as one self-contained HTML page that prints on A4. The
// page is written as it is made, slave by slave, so a large project never
// sits in memory whole.
namespace report {

// One byte of a slave placed in the other side's array (variants 4, 5, 10).
struct OffsetRow {
    int slave = 0;
    QString side; // "Input" or "Output"
    int byte = 0;
    QString offset;
    QString mnemonic;
};

// One list of a map file under the captions of its dialog.
struct MapTable {
    QString title; // "Set PDO Access: Receive PDO"
    QStringList headings;
    QList<QStringList> rows;
};

// One CAN frame of a slave (variants 11 and 12).
struct CanFrameRow {
    int slave = 0;
    QString direction; // "Receive" or "Send"
    QString cobId;
    QString type;
    QString length;
    QString timing;  // time-out of a received frame, send type and period of a sent one
    QString mapping; // the PROFIBUS byte of each data byte
    QString mnemonic;
};

// A bank file compiled for the report, and the file of that name in bin/.
struct BankSummary {
    enum class InBin { Missing, Same, Different };
    QString name;
    qsizetype size = 0;
    QString sha256;
    InBin inBin = InBin::Missing;
};

// The parts of the page that are small whatever the project's size.
struct ProjectReport {
    QString projectName;
    QString variantTitle;
    QDateTime date;
    QList<ShownParameter> commParameters;
    QString commProblem;
    bool hasBacnetObjects = false; // the variant maps BACnet objects
    QList<object_map_export::Entry> bacnetObjects;
    QString bacnetProblem;
    bool hasDataOffsets = false; // the variant places slave bytes by offset
    QList<OffsetRow> dataOffsets;
    QString offsetsProblem;
    QList<MapTable> mapTables;
    QStringList mapProblems;
};

// Reads the small parts of the open project of `context`. A file that
// cannot be read leaves its section with the reason; the rest stands.
// `cache` shares the parsed files with the rest of the page;
// `bacnetObjects`, when given, are the entries of the BACnet map as the
// caller read them.
ProjectReport collect(const AppContext &context, const QDateTime &date, XmlFileCache *cache = nullptr,
                      const object_map_export::EntryLoad *bacnetObjects = nullptr);

// Writes the page of the open project into `out`: inline CSS and SVG, no
// scripts, no outside references; every text from a file escaped. False
// when `out` refused a write.
bool writePage(const AppContext &context, const QDateTime &date, QIODevice &out);
// The page in memory.
QByteArray html(const AppContext &context, const QDateTime &date);

// Writes the report to `path` (QSaveFile).
FileResult writeReport(const AppContext &context, const QString &path, const QDateTime &date);

} // namespace report

} // namespace gw
