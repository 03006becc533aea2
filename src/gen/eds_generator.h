#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "app/variant.h"
#include "app/xml_file.h"

namespace gw {

// The electronic data sheet (EDS 4.0) of the CANopen gateways (variants 8
// and 13): the gateway's fixed communication objects, the objects of each
// PDO of the saved PDO map and the application objects of the saved SDO
// server map.
namespace eds_generator {

struct Pdo {
    qint64 cobId = 0;
    int length = 8;
};

struct ApplicationEntry {
    int subIndex = 0;
    qint64 length = 0;
    bool readOnly = false;
};

struct ApplicationObject {
    int index = 0;
    QList<ApplicationEntry> entries; // by sub-index once read
};

struct Tables {
    QList<Pdo> receive;
    QList<Pdo> transmit;
    QList<ApplicationObject> objects; // in order of first appearance
};

struct TablesLoad {
    FileResult result;
    Tables tables;
};

// The tables of PDO_Access.xml and SDO_Server_Access.xml; a missing file is
// an empty map. A file that cannot be read, a PDO longer than 8 bytes or an
// index or sub-index that is not a number of its range is a failure naming
// the file and the row.
TablesLoad readTables(const QString &pdoPath, const QString &sdoServerPath);

// The name the file gives itself (FileName of [FileInfo]).
QString fileName();

// "hh:mm" on the 12-hour clock with "AM" or "PM"; "MM-dd-yyyy".
QString timeText(const QTime &time);
QString dateText(const QDate &date);

// The whole file: CR LF line ends, Windows-1252.
QByteArray fileBytes(const Tables &tables, const QDateTime &now, const DeviceDescriptionSettings &settings);

// Reads the two maps and writes the file at `outputPath` through QSaveFile;
// nothing is written when a map cannot be read.
FileResult write(const QString &pdoPath, const QString &sdoServerPath, const QString &outputPath, const QDateTime &now,
                 const DeviceDescriptionSettings &settings);

} // namespace eds_generator

} // namespace gw
