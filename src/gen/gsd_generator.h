#pragma once

#include <QByteArray>
#include <QString>

#include "app/variant.h"
#include "app/xml_file.h"

namespace gw {

// The GSD file of the PROFIBUS-slave gateway (variant 3): a modular DP
// slave whose modules carry the input and output bytes set in the
// project's communication parameters, at most 64 bytes each.
namespace gsd_generator {

inline constexpr int kMaxBytes = 244; // of a DP slave, each way
inline constexpr int kModuleBytes = 64;

struct ByteCounts {
    int inputs = 0;
    int outputs = 0;
};

struct CountsLoad {
    FileResult result;
    ByteCounts counts;
};

// Profi_NB_IN and Profi_NB_OUT of pargen.xml. A missing file or element
// (a project whose Set Communication was never saved with them) or a count
// outside 0..244 is a failure that says what to do.
CountsLoad readCounts(const QString &pargenPath);

// The whole file: CR LF line ends, Windows-1252.
QByteArray fileBytes(const ByteCounts &counts, const DeviceDescriptionSettings &settings);

// Reads the counts and writes the file at `outputPath` through QSaveFile;
// nothing is written when the counts cannot be read.
FileResult write(const QString &pargenPath, const QString &outputPath, const DeviceDescriptionSettings &settings);

} // namespace gsd_generator

} // namespace gw
