#pragma once

#include <QDomDocument>
#include <QString>

#include "app/variant.h"
#include "app/xml_file.h"

namespace gw {

// The four memory operations an update may carry out; all ticked when an
// update dialog is created.
struct UpdateOptions {
    bool firmware = true;
    bool readFirmware = true;
    bool configuration = true;
    bool readConfiguration = true;

    bool operator==(const UpdateOptions &) const = default;
};

inline constexpr int kBacnetTypeMstp = 1;

// Variants whose updater (Ethernet_Update.exe) takes its job from a parameter
// file rather than from its command line.
bool usesParameterFile(const Variant &variant);

// The protection code of the variant (its row of the variant table); empty
// for variants without a parameter file.
QString protectionCode(const Variant &variant, int bacnetType);

// The BACnet type of a project: BACnet_Type under the root of its
// pargen.xml as a decimal integer; 0 when the file does not exist, cannot be
// read, lacks the element or the text is not a number.
int readBacnetType(const QString &commParametersPath);

// What the parameter file is written from.
struct ParameterFileInput {
    QString ip; // the four address fields joined with ".", as typed
    UpdateOptions options;
    int bacnetType = 0; // variant 7 only
    QString dirMaster;
    QString projectDir;
};

// The Ethernet_Update document for variants 6 and 7 (first layout) and 14
// (second layout). Image paths are not checked: the updater reports a
// missing image itself.
QDomDocument ethernetUpdateDocument(const Variant &variant, const ParameterFileInput &input);

// The home folder + "/Ethernet_Update.xml": the updater reads it from its own folder.
QString ethernetUpdateFilePath(const QString &dirExe);

// Writes the document over the previous file (through QSaveFile).
FileResult writeEthernetUpdateFile(const Variant &variant, const QString &dirExe, const ParameterFileInput &input);

} // namespace gw
