/*
 * Decodes a general block or an IEC 61850 image into text for a person to read. The two printing
 * functions copy the raw bytes into a ByteImage, read the fields at the offsets the compiler wrote
 * them to, and stream one line per setting. Image addresses are device addresses, so textAt turns
 * them back into file offsets before a password, certificate or name is looked up. The two tables
 * are walked with a bounds test per record, so a damaged count or table address ends in a note in
 * the output.
 */
#include "compiler/iec_dump.h"

#include <QTextStream>
#include <bit>
#include <optional>

#include "compiler/byte_image.h"
#include "compiler/iec_gateway.h"
#include "compiler/iec_image.h"
#include "maps/known_certificates.h"

namespace gw::iec_dump {

namespace {

using namespace iec_image;

// The copy has exactly the size of the input, so b.size() in the bounds tests below is the size of
// the file.
ByteImage imageOf(const QByteArray &bytes)
{
    ByteImage image(bytes.size());
    image.put(0, bytes);
    return image;
}

// The zero-ended text at a device address; nothing when the address lies
// outside the image.
std::optional<QByteArray> textAt(const ByteImage &image, std::uint32_t address)
{
    // The lower bound is tested first because the subtraction is unsigned and would wrap for a
    // smaller address. Address 0x88036 becomes offset 54, the first byte after the header.
    if (address < kLoadAddress || address - kLoadAddress >= std::uint32_t(image.size()))
        return std::nullopt;
    const QByteArray rest = image.bytes().mid(address - kLoadAddress);
    // A text without a closing 0 byte runs to the end of the image.
    return rest.left(rest.indexOf('\0') < 0 ? rest.size() : rest.indexOf('\0'));
}

QString secretLength(const ByteImage &image, std::uint32_t address)
{
    // Address 0 is how the image marks a password that is not set, so it must be told apart from
    // an address that is merely out of range. Passwords have no length field; their size is
    // counted up to the 0 byte.
    if (address == 0)
        return QStringLiteral("none");
    const std::optional<QByteArray> text = textAt(image, address);
    return text ? QStringLiteral("%1 bytes").arg(text->size()) : QStringLiteral("outside the image");
}

QString certificate(const ByteImage &image, std::uint32_t address, std::uint32_t length)
{
    // The length decides, not the address: an empty certificate still has a valid address, that of
    // a lone 0 byte.
    if (length == 0)
        return QStringLiteral("none");
    const std::optional<QByteArray> text = textAt(image, address);
    if (!text)
        return QStringLiteral("outside the image");
    const known_certificates::CertificateInfo info = known_certificates::inspect(QString::fromUtf8(*text));
    // Tested before `valid`, so that a certificate that could not be checked is not reported as
    // being no certificate.
    if (!info.unchecked.isEmpty())
        return QStringLiteral("%1 bytes, not checked: %2").arg(length).arg(info.unchecked);
    if (!info.valid)
        return QStringLiteral("%1 bytes, not a PEM certificate").arg(length);
    // Subject and date go in with one call, so a "%3" inside the subject is printed as it is and
    // not replaced by the date.
    return QStringLiteral("%1 bytes, \"%2\", expires %3")
        .arg(length)
        .arg(info.subject, info.expiry.toUTC().toString(Qt::ISODate));
}

QString typeName(std::uint32_t code)
{
    // An unknown code is printed as its number, which keeps a damaged record readable.
    switch (code) {
    case kTypeInt:
        return QStringLiteral("Int");
    case kTypeFloat:
        return QStringLiteral("Float");
    case kTypeDigitalBit:
        return QStringLiteral("Digital (Bit)");
    default:
        return QStringLiteral("type %1").arg(code);
    }
}

QString conversionName(std::uint32_t code)
{
    // Code 0 and codes other than 1 and 2 all print as None.
    return code == 1   ? QStringLiteral("Int to Float")
           : code == 2 ? QStringLiteral("Float to Int")
                       : QStringLiteral("None");
}

void variables(QTextStream &out, const ByteImage &b)
{
    const std::uint32_t count = b.u32At(VariableCountOffset);
    out << "Variables " << count << '\n';
    // Without known certificates the table starts at offset 54, so the second record lies at 86. A
    // table address below the load address gives a negative offset, which the test in the loop
    // catches.
    const qsizetype table = qsizetype(b.u32At(VariableTableAddressOffset)) - kLoadAddress;
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype r = table + qsizetype(i) * kVariableRecordSize;
        // Later records lie further on, so the first one that does not fit ends the listing. This
        // also bounds the loop when the count is damaged.
        if (r < kHeaderSize || r + kVariableRecordSize > b.size()) {
            out << "  (the variable table runs past the end of the file)\n";
            return;
        }
        // Reads the eight 4-byte fields in the order writeVariable stores them. The name was
        // stored as Latin-1, and the factor is a float kept as its bit pattern. A name address
        // outside the image prints as "?".
        out << "  " << i + 1 << ": \"" << QString::fromLatin1(textAt(b, b.u32At(r)).value_or("?")) << "\" "
            << typeName(b.u32At(r + 4)) << " position " << b.u32At(r + 8) << " bit " << b.u32At(r + 12) << " size "
            << b.u32At(r + 16) << (b.u32At(r + 20) ? " read only" : " writable") << " factor "
            << std::bit_cast<float>(b.u32At(r + 24)) << " conversion " << conversionName(b.u32At(r + 28)) << '\n';
    }
}

void knownCertificates(QTextStream &out, const ByteImage &b)
{
    const std::uint32_t count = b.u32At(CertificateCountOffset);
    out << "Known certificates " << count << '\n';
    for (std::uint32_t i = 0; i < count; ++i) {
        // The table is taken to start right behind the header, the same condition isIecImage
        // tests, so its address field is not read here.
        const qsizetype e = kHeaderSize + qsizetype(i) * kCertificateEntrySize;
        if (e + kCertificateEntrySize > b.size()) {
            out << "  (the certificate table runs past the end of the file)\n";
            return;
        }
        out << "  " << i + 1 << ": " << certificate(b, b.u32At(e), b.u32At(e + 4)) << '\n';
    }
}

QString octets(const ByteImage &b, qsizetype offset)
{
    return QStringLiteral("%1.%2.%3.%4").arg(b.at(offset)).arg(b.at(offset + 1)).arg(b.at(offset + 2)).arg(b.at(offset + 3));
}

} // namespace

bool isIecImage(const QByteArray &bytes)
{
    // The size test comes first so that the address field is read from a complete header. Its
    // expected value is 0x88000 + 54 = 0x88036.
    return bytes.size() >= kHeaderSize
           && imageOf(bytes.left(kHeaderSize)).u32At(CertificateTableAddressOffset) == kLoadAddress + kHeaderSize;
}

QString iecImage(const QByteArray &bytes)
{
    QString text;
    QTextStream out(&text);
    // The header fields are read without a size test, so `bytes` must hold at least kHeaderSize
    // bytes, which isIecImage establishes.
    const ByteImage b = imageOf(bytes);
    out << "IEC 61850 image\n"
        << "  server port              " << b.u16At(PortOffset) << '\n'
        << "  server password          " << secretLength(b, b.u32At(ServerPasswordAddressOffset)) << '\n'
        << "  TLS                      " << (b.u32At(TlsEnableOffset) ? "on" : "off") << '\n'
        << "  private key              " << b.u32At(KeyLengthOffset) << " bytes\n"
        << "  key password             " << secretLength(b, b.u32At(KeyPasswordAddressOffset)) << '\n'
        << "  server certificate       "
        << certificate(b, b.u32At(ServerCertificateAddressOffset), b.u32At(ServerCertificateLengthOffset)) << '\n'
        << "  root certificate         "
        << certificate(b, b.u32At(RootCertificateAddressOffset), b.u32At(RootCertificateLengthOffset)) << '\n';
    knownCertificates(out, b);
    variables(out, b);
    return text;
}

QString generalBlock(const QByteArray &block)
{
    QString text;
    QTextStream out(&text);
    const ByteImage b = imageOf(block);
    // The checksum is the sum of the bytes in front of it. A mismatch is only marked in the
    // output; the other fields are printed either way.
    const bool checksumOk = b.u32At(kChecksumOffset) == b.byteSum(0, kChecksumOffset);
    out << "General block\n"
        << "  IP address               " << octets(b, v14::kIpAddress) << '\n'
        << "  subnet mask              " << octets(b, v14::kSubnetMask) << '\n'
        << "  gateway                  " << octets(b, v14::kGateway) << '\n'
        << "  PROFIBUS master address  " << b.at(v14::kMasterAddress) << '\n'
        << "  PROFIBUS bit rate        " << b.u32At(v14::kProfibusBitRate) << '\n'
        << "  product code             " << b.u32At(v14::kProductCode) << '\n'
        << "  checksum                 " << b.u32At(kChecksumOffset) << (checksumOk ? " (correct)" : " (WRONG)") << '\n';
    return text;
}

} // namespace gw::iec_dump
