#pragma once

#include <QStringList>
#include <QTextStream>

namespace gw {
class AppContext;
class Variant;
}

namespace gw::cli {

// `gwconfig compile PROJECT_DIR`: the bank files as Update Device writes them.
int compileCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

// `gwconfig dump BANK_FILE`: a readable decoding of a bank file.
int dumpCommand(const Variant &variant, const QStringList &arguments, QTextStream &out, QTextStream &err);

// `gwconfig export-objects PROJECT_DIR OUTPUT.csv`: the BACnet object map.
int exportObjectsCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

// `gwconfig report PROJECT_DIR OUTPUT.html`: the project's hand-over report.
int reportCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace gw::cli
