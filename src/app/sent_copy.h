#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "app/xml_file.h"

namespace gw {

class AppContext;

// What the device was last sent from a project: after an update that wrote
// the configuration, the project keeps in bin/sent a copy of its files (the
// XML files, the GSD_File folder) and of the bank files sent, with sent.xml
// naming when, by which tool and to which device. The copy is itself a
// project folder, so it can be compared with the project as it is now.
namespace sent_copy {

struct SentRecord {
    QDateTime date;  // local time of the update
    QString version; // the tool's configurator code and version
    QString device;  // the device address, or the port of a serial update
};

// "<projectDir>/bin/sent".
QString folder(const QString &projectDir);

// Replaces the copy in one step: a failure leaves the previous copy whole.
FileResult keep(const AppContext &context, const QString &device, const QDateTime &date);

// The record of the last copy; none when the project was never sent (or
// its sent.xml cannot be read).
std::optional<SentRecord> lastSent(const QString &projectDir);

// Whether the project's files are, byte for byte, those of its last copy:
// the quick answer before a comparison by meaning.
bool sameFilesAsSent(const QString &projectDir);

// "2026-12-15 10:42"
QString shownDate(const QDateTime &date);

} // namespace sent_copy

} // namespace gw
