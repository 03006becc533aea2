#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "app/variant.h"
#include "app/xml_file.h"

namespace gw {

// The GSDML file of the PROFINET gateway (variant 6): one device access
// point with two ports, one module per PROFIBUS slave fixed in the slot of
// its address, and an optional diagnostic module in slot 127.
namespace gsdml_generator {

inline constexpr int kMaxModuleBytes = 244;

struct SlaveModule {
    int address = 0;
    int inputs = 0;
    int outputs = 0;
};

struct Project {
    QList<SlaveModule> slaves; // by address once read
    bool diagnostic = false;
    bool extendedDiagnostic = false;
};

struct ProjectLoad {
    FileResult result;
    Project project;
};

// The diagnostic flags of pargen.xml (off without the file) and the slaves
// of Net_Profi.xml, sorted by address. A network without slaves (or without
// the file) is a failure: the file would describe no module. A slave the
// network reader refuses, or one with more than 244 input or output bytes,
// is a failure naming it.
ProjectLoad readProject(const QString &pargenPath, const QString &netProfiPath, const Variant &variant);

// The parts of the file name: "GSDML-V2.35-Veltra-GWM407", the user's
// part, "-" + yyyyMMdd + ".xml".
QString fixedPart1();
QString fixedPart2(const QDate &date);
// The language text of what is wrong with a user part (116 a blank, 117
// a minus), or nothing.
std::optional<int> userPartFailure(const QString &userPart);
// A user part that would take the file out of its folder.
bool hasPathCharacters(const QString &userPart);
QString fileName(const QString &userPart, const QDate &date);

// The whole document: CR LF line ends, ISO-8859-1 as its declaration says.
QByteArray fileBytes(const Project &project, const DeviceDescriptionSettings &settings);

// The information shown once the file is written.
QString createdMessage(const QString &fileName, const QString &folder);

} // namespace gsdml_generator

} // namespace gw
