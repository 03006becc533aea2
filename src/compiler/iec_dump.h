#pragma once

#include <QByteArray>
#include <QString>

namespace gw {

// The readable decoding of the bank files of the IEC 61850 server gateway
// that `gwconfig dump` prints. Secrets never appear: the private key and the
// passwords are shown by their lengths only.
namespace iec_dump {

// bank2.bin of variant 14: its header always holds the address of the
// certificate table, right behind the header.
bool isIecImage(const QByteArray &bytes);
QString iecImage(const QByteArray &bytes);
QString generalBlock(const QByteArray &block);

} // namespace iec_dump

} // namespace gw
