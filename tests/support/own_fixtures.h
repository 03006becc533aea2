#pragma once

#include <QFile>
#include <QString>

namespace gw::test {

// The small fixtures of tests/fixtures, written for these tests.
inline QString ownFixture(const char *relative)
{
    return QStringLiteral(GW_TEST_FIXTURES "/") + QString::fromUtf8(relative);
}

inline QByteArray readOwnFixture(const char *relative)
{
    QFile f(ownFixture(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A modular station with modules of 25 and 35 identifier bytes, written
// over continuation lines, and one of a single byte; Max_Module = 8.
inline constexpr const char *kLongModulesGsd = "gsd/long_modules.gsd";

} // namespace gw::test
