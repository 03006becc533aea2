#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/xml_file.h"
#include "maps/object_map_export.h"
#include "profibus/network.h"

namespace gw {

class AppContext;
class LanguageTable;

// The hand-over documentation of a project: what was configured, read from
// the saved files, as one self-contained HTML page.
namespace report {

struct ModuleRow {
    QString name;
    int inputBytes = 0;
    int outputBytes = 0;
    QString identifier; // the identifier bytes, "0x13 0x21"
};

struct ParameterRow {
    QString name;
    QString value; // the text of its text list where there is one
};

struct SlaveSection {
    Slave slave;
    QList<ModuleRow> modules;              // in slot order
    QList<ParameterRow> changedParameters; // user parameters away from their default
    QString gsdProblem;                    // why the GSD file could not be read, or empty
    QList<bool> mappedInputs;              // per input byte: mapped to the other side
    QList<bool> mappedOutputs;
};

struct CommRow {
    QString element;
    QString value; // as the dialog shows it; secrets are never shown
};

// One byte of a slave placed in the other side's array (variants 4, 5, 10).
struct OffsetRow {
    int slave = 0;
    QString side; // "Input" or "Output"
    int byte = 0;
    QString offset;
    QString mnemonic;
};

// One list of a map file as it is stored: its rows with their attributes.
struct MapTable {
    QString title; // "PDO_Access.xml: Receive_PDO"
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

struct BankSummary {
    QString name;
    qsizetype size = 0;
    QString sha256;
};

struct ProjectReport {
    QString projectName;
    QString variantTitle;
    QDate date;
    QList<CommRow> commParameters;
    QString commProblem;
    QList<SlaveSection> slaves; // by address
    QString networkProblem;
    bool hasBacnetObjects = false; // the variant maps BACnet objects
    QList<object_map_export::Entry> bacnetObjects;
    QString bacnetProblem;
    bool hasDataOffsets = false; // the variant places slave bytes by offset
    QList<OffsetRow> dataOffsets;
    QString offsetsProblem;
    QList<MapTable> mapTables;
    QStringList mapProblems;
    QList<CanFrameRow> canFrames;
    QList<BankSummary> banks;
    QString compileProblem;
};

// Reads the open project of `context`. A file that cannot be read leaves
// its section with the reason; the rest of the report stands.
ProjectReport collect(const AppContext &context, const QDate &date);

// The page: inline CSS and SVG, no scripts, no outside references; every
// text from a file escaped.
QByteArray html(const ProjectReport &report, const LanguageTable &texts);

// Collects the project and writes its report to `path` (QSaveFile).
FileResult writeReport(const AppContext &context, const QString &path, const QDate &date);

} // namespace report

} // namespace gw
