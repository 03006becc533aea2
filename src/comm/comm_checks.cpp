/*
 * Builds the list of range checks for a variant and runs it over the Set Communication values,
 * giving a message number for each check that fails. commCheckFailures() and validate() walk the
 * same list from checksOf(), one to its end and the other to the first failure, so the order of
 * that list decides which message comes first. commFileFailures() puts load errors ahead of those
 * failures and turns the numbers into text through commCheckMessage(). tlsWarnings() stands apart:
 * it reads the values directly, and its lines are not among the failures.
 */
#include "comm/comm_checks.h"

#include <QString>
#include <QStringList>
#include <limits>

#include "app/language_table.h"
#include "app/value_text.h"
#include "comm/comm_parameters.h"

namespace gw {

namespace {

// Stands for "no forbidden value". As the lowest qint64 it lies below every min in checksOf(), so
// a number that got past the range test can never equal it. Checks that only compare start their
// range at kNoValue + 1, which lets any other number through.
constexpr qint64 kNoValue = std::numeric_limits<qint64>::min();

// One field in a range; optionally a value it must not have, another field
// it must differ from, and a flag that must be on for the check to run.
struct RangeCheck {
    QString field;
    qint64 min;
    qint64 max;
    // Message number reported on failure: a language table index, or one of the negative constants
    // of the header.
    int text;
    qint64 forbidden = kNoValue;
    QString differentFrom = {};
    QString onlyWhenFlag = {};
};

// A field that is not a decimal integer counts as -1.
qint64 numberOf(const CommParameters &p, const QString &field) { return decimalNumber(p.value(field)).value_or(-1); }

bool passes(const CommParameters &p, const RangeCheck &c)
{
    // Tested before the value is read, so with the flag off even a field that holds no number
    // passes.
    if (!c.onlyWhenFlag.isEmpty() && !p.flag(c.onlyWhenFlag))
        return true;
    const qint64 n = numberOf(p, c.field);
    if (n < c.min || n > c.max || n == c.forbidden)
        return false;
    // Two fields that both hold no number are both -1 here, count as equal and fail.
    return c.differentFrom.isEmpty() || n != numberOf(p, c.differentFrom);
}

bool in(int variant, std::initializer_list<int> variants)
{
    return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

// Four octets "<prefix>1".."<prefix>4<suffix>" with consecutive messages.
void octets(QList<RangeCheck> &out, const QString &prefix, const QString &suffix, int firstText,
            const QString &onlyWhenFlag = {})
{
    // Needs four messages in a row: with firstText 70, a 256 in the third octet reports 72.
    for (int i = 0; i < 4; ++i)
        out << RangeCheck{prefix + QString::number(i + 1) + suffix, 0, 255, firstText + i, kNoValue, {}, onlyWhenFlag};
}

// The position of a check is its rank. Moving a block changes which message validate() returns
// when several values are wrong.
QList<RangeCheck> checksOf(int v)
{
    QList<RangeCheck> out{{"Profi_ID", 1, 125, 68}};
    // The bound is the largest unsigned 32-bit number, too big for a 32-bit int, so the limits are
    // qint64.
    if (v == 0)
        out << RangeCheck{"Modbus_Answer_Delay", 0, 4294967295LL, 69};
    if (in(v, {1, 2, 3, 4, 6, 7, 9})) {
        octets(out, "Eth_IP", {}, 70);
        octets(out, "Eth_SM", {}, 74);
        octets(out, "Eth_GAT", {}, 78); // checked whether the gateway is used or not
    }
    // Range and forbidden port have a message each. Port 70000 gives only 82 and port 10000 only
    // 83; "abc" counts as -1, which gives 82 and passes the open range of the second check.
    if (in(v, {1, 2, 3}))
        out << RangeCheck{"Eth_PORT", 0, 65535, 82} << RangeCheck{"Eth_PORT", kNoValue + 1, LLONG_MAX, 83, 10000};
    if (in(v, {2, 3})) {
        octets(out, "Eth_IP", "_Dest", 84);
        out << RangeCheck{"Eth_PORT_Dest", 0, 65535, 88}
            << RangeCheck{"Eth_PORT_Dest", kNoValue + 1, LLONG_MAX, 89, kNoValue, "Eth_PORT"}
            << RangeCheck{"Eth_PORT_Dest", kNoValue + 1, LLONG_MAX, 90, 10000};
    }
    if (v == 3) // a PROFIBUS-DP slave exchanges at most 244 bytes each way
        out << RangeCheck{"Profi_NB_IN", 0, 244, kProfibusInputBytesFailure}
            << RangeCheck{"Profi_NB_OUT", 0, 244, kProfibusOutputBytesFailure};
    if (v == 4)
        out << RangeCheck{"Num_Byte_IN", 0, 500, 91} << RangeCheck{"Num_Byte_OUT", 0, 500, 92};
    if (in(v, {5, 10}))
        out << RangeCheck{"DN_ID_Device", 0, 63, 93} << RangeCheck{"DN_Num_Byte_IN", 0, 455, 94}
            << RangeCheck{"DN_Num_Byte_OUT", 0, 455, 95};
    // Both bounds are the same, so no other port passes.
    if (v == 6)
        out << RangeCheck{"Eth_PORT", 34964, 34964, 96};
    // Here message 405 covers a port out of range as well as the forbidden 10000.
    if (v == 7) // every BACnet check runs whatever the type
        out << RangeCheck{"Eth_PORT", 0, 65535, 405, 10000} << RangeCheck{"BACnet_Device_Identifier", 0, 65536, 406}
            << RangeCheck{"BACnet_Ser_ID", 0, 127, 1098} << RangeCheck{"BACnet_Ser_Max_Master", 1, 127, 1099}
            << RangeCheck{"BACnet_Ser_Max_Info_Frames", 1, 100, 1100}
            << RangeCheck{"BACnet_Ser_DEV_IDE", 0, 4194303, 1101} << RangeCheck{"BACnet_Ser_Network", 1, 65534, 1102};
    if (in(v, {8, 13}))
        out << RangeCheck{"CANopen_ID", 1, 127, 407}
            << RangeCheck{"CANopen_Delay", 0, 255, 408, kNoValue, {}, "CANopen_Net_Operational"}
            << RangeCheck{"CANopen_SDO_Timeout", 0, 100000, 409};
    if (v == 14) {
        octets(out, "IEC61850_Server_IP", {}, 1120);
        octets(out, "IEC61850_Server_SM", {}, 1124);
        // Unlike Eth_GAT, these octets are checked only while the gateway flag is on.
        octets(out, "IEC61850_Server_GAT", {}, 1128, "IEC61850_Server_EN_GAT");
        out << RangeCheck{"IEC61850_Server_Port", 0, 65535, 1116, 10000};
    }
    // None of these variants is in the address list further up, so no octet is checked twice.
    if (in(v, {0, 5, 8, 11})) { // the programming port
        octets(out, "Eth_IP", {}, 70);
        octets(out, "Eth_SM", {}, 74);
    }
    return out;
}

} // namespace

QList<int> commCheckFailures(const CommParameters &parameters)
{
    QList<int> failures;
    for (const RangeCheck &check : checksOf(parameters.variant().number()))
        if (!passes(parameters, check))
            failures << check.text;
    return failures;
}

std::optional<int> validate(const CommParameters &parameters)
{
    for (const RangeCheck &check : checksOf(parameters.variant().number()))
        if (!passes(parameters, check))
            return check.text;
    return std::nullopt;
}

QStringList commFileFailures(const CommLoad &load, const LanguageTable &texts)
{
    const QString step = QStringLiteral("Set Communication: ");
    // A missing file or a failed load ends the list with its single line; the values are checked
    // only after a good load.
    if (!load.exists)
        return {step + QStringLiteral("pargen.xml is missing: save Set Communication first.")};
    if (!load.result)
        return {step + load.result.message};
    QStringList failures;
    for (const QString &problem : load.problems)
        failures << step + problem;
    // The two PROFIBUS messages end in a space, which trimmed() takes off.
    for (int text : commCheckFailures(load.parameters))
        failures << step + commCheckMessage(text, texts).trimmed();
    return failures;
}

QStringList tlsWarnings(const CommParameters &parameters)
{
    if (parameters.value(QStringLiteral("TLS_Server_Enable")).trimmed() != QStringLiteral("1"))
        return {};
    const std::pair<const char *, const char *> fields[] = {
        {"TLS_Server_Key", "the server key"},
        {"TLS_Server_Server_Certificate", "the server certificate"},
        {"TLS_Server_Root_Certificate", "the root certificate"},
    };
    QStringList warnings;
    // White space alone counts as empty. TLS_Server_Key_Password is not among the fields, so an
    // empty one gives no warning.
    for (const auto &[element, what] : fields)
        if (parameters.value(QLatin1String(element)).trimmed().isEmpty())
            warnings << QStringLiteral("TLS is enabled but %1 is empty: the gateway cannot accept TLS connections "
                                       "without it.")
                            .arg(QLatin1String(what));
    return warnings;
}

QString commCheckMessage(int failure, const LanguageTable &texts)
{
    // The negative codes are not table indexes and must be caught before texts.text() is called.
    switch (failure) {
    case kProfibusInputBytesFailure:
        return QStringLiteral("Error!! PROFIBUS input bytes must be between 0 and 244. ");
    case kProfibusOutputBytesFailure:
        return QStringLiteral("Error!! PROFIBUS output bytes must be between 0 and 244. ");
    default:
        return texts.text(failure);
    }
}

} // namespace gw
