#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "app/variant.h"
#include "app/xml_file.h"

namespace gw {

// The size of one bank file of a variant as the compiler writes it: exact,
// or a range for the files that grow with the network or the IEC 61850
// configuration.
struct BankFileSize {
    QString name; // "bank.bin", ...
    qsizetype smallest;
    qsizetype largest;
};

QList<BankFileSize> bankFileSizes(const Variant &variant);
qsizetype largestBankFile(const Variant &variant);
// Whether a bank file of the variant can have `size` bytes.
bool isBankFileSize(qsizetype size, const Variant &variant);
// "bank.bin (4608 to 98688 bytes) or bank2.bin (67840 bytes)", for messages.
QString bankFileSizeList(const Variant &variant);

// A readable decoding of a bank file, so that an engineer can see what will
// reach the device: general block fields by name, the station table with
// each slave's parameter and configuration bytes, the BACnet objects with
// their descriptions and the broadcast distribution table.
// `recognised` is set to false for bytes that are no bank file of the
// variant: a size no bank file has, a general block whose checksum or
// format constants are wrong, an IEC 61850 image without its constant, a
// station of a kind the compiler never writes. The text then ends with a
// line that says why. Offsets read from the file are checked: a record
// that points outside the image is reported, never followed.
QString dumpBankFile(const QByteArray &bytes, const Variant &variant, bool *recognised = nullptr);

// Reads a file to dump: a regular file of a size some bank file of the
// variant has, else a failure naming the file and what it is. Nothing is
// read from a folder, a device or a file far too large.
FileResult readBankFile(const QString &path, const Variant &variant, QByteArray &bytes);

} // namespace gw
