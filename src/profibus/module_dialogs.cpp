/*
 * Holds the rules by which the byte grids of the dialogs are read and labelled. Cell texts become
 * bytes through hexCellByte, and readModuleConfig collects them up to the first empty cell before
 * isSingleIdentifier checks the whole sequence. The functions keep no state and report failures as
 * return values, so the dialog decides what to show.
 */
#include "profibus/module_dialogs.h"

#include "profibus/gsd_number.h"

namespace gw {

int hexCellByte(const QString &cell)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return -1;
    // The added prefix forces hexadecimal, so "10" is 16. A cell that brings its own prefix
    // becomes "0x0x10" and fails at the second "x".
    const auto value = gsdToInt32(QString(QStringLiteral("0x") + text));
    return value && *value >= 0 && *value <= 255 ? *value : -1;
}

// A byte with any bit of 0x30 set stands alone. Otherwise the top two bits give 0, 1 or 2 length
// bytes and the low four bits the number of manufacturer bytes: 0xC2 needs 1 + 2 + 2 = 5 bytes.
bool isSingleIdentifier(const std::uint8_t *bytes, int count)
{
    if (count <= 0)
        return false;
    const int b = bytes[0];
    if ((b & 0x30) != 0)
        return count == 1;
    const int lengthBytes = b < 0x40 ? 0 : (b < 0xC0 ? 1 : 2);
    return count == 1 + lengthBytes + (b & 0x0F);
}

ModuleConfigRead readModuleConfig(const QStringList &cells)
{
    ModuleConfigRead read;
    // The walk reads up to 32 cells; one identifier never takes more than 18
    // bytes (itself, two length bytes and 15 manufacturer bytes).
    std::array<std::uint8_t, kAddModuleCells> bytes{};
    int n = 0;
    bool failed = false;
    for (int i = 0; i < kAddModuleCells; ++i) {
        const QString cell = i < cells.size() ? cells[i].trimmed() : QString();
        if (cell.isEmpty())
            break;
        const int b = hexCellByte(cell);
        if (b < 0) {
            failed = true;
            break;
        }
        bytes[static_cast<size_t>(n++)] = static_cast<std::uint8_t>(b);
    }
    // A full grid counts as a failure too, since the walk never met the empty cell that ends the
    // input.
    if (failed || n == 0 || n == kAddModuleCells) {
        read.errorText = 365;
        return read;
    }
    if (!isSingleIdentifier(bytes.data(), n)) {
        read.errorText = 366;
        return read;
    }
    read.configLength = n;
    read.config.assign(bytes.begin(), bytes.begin() + n);
    return read;
}

UserPrmCount userPrmCount(const QString &field)
{
    UserPrmCount c;
    const int value = gsdToInt32(field).value_or(0);
    if (value > kGsdManualPrmBytesMax) {
        c.count = kGsdManualPrmBytesMax;
        c.clamped = true;
    } else {
        c.count = value < 0 ? 0 : value;
    }
    return c;
}

// Rounds up: 16 bytes need one row, 17 need two, and 0 still gets one.
int userPrmRows(int count)
{
    const int rows = count / kByteGridColumns + (count % kByteGridColumns ? 1 : 0);
    return rows < 1 ? 1 : rows;
}

QString hexByte(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

QString byteRowOffset(int row) { return hexByte((row - 1) * kByteGridColumns); }

} // namespace gw
