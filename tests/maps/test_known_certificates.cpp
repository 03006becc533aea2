#include <gtest/gtest.h>

#include "maps/known_certificates.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"
#include "support/test_certificates.h"

using namespace gw;
using namespace gw::known_certificates;

namespace {

struct EnableCase {
    const char *attribute; // nullptr: no attribute
    bool enabled;
};

TEST(KnownCertificateFile, OnlyAnExactNDisables)
{
    const EnableCase cases[] = {{"N", false}, {"n", true}, {"Y", true}, {nullptr, true}, {"No", true}, {" N", true}};
    for (const EnableCase &c : cases) {
        test::TempHome home;
        const QByteArray enable = c.attribute ? QByteArray(" Enable=\"") + c.attribute + "\"" : QByteArray();
        home.write("TLS_Known_Cert.xml",
                   "<TLS_Server_Known_Cert><row" + enable + " Certificate=\"abc\"/></TLS_Server_Known_Cert>");
        const CertificatesLoad load = read(home.file("TLS_Known_Cert.xml"));
        ASSERT_TRUE(load.result);
        ASSERT_EQ(load.rows.size(), 1);
        EXPECT_EQ(load.rows[0].enabled, c.enabled) << (c.attribute ? c.attribute : "(none)");
        EXPECT_TRUE(serialize(load.rows).contains(c.enabled ? "Enable=\"Y\"" : "Enable=\"N\""));
    }
}

TEST(KnownCertificateFile, WrittenWithLineBreaksAndReadBack)
{
    test::TempHome home;
    const QList<CertificateRow> rows{{true, "-----BEGIN CERTIFICATE-----\nMIIB\r\n-----END CERTIFICATE-----\n", "Panel"},
                                     {false, "x", "old & retired"}};
    ASSERT_TRUE(write(home.file("TLS_Known_Cert.xml"), rows));
    EXPECT_EQ(home.read("TLS_Known_Cert.xml"),
              QByteArray("<TLS_Server_Known_Cert>"
                         "<row Enable=\"Y\" Certificate=\"-----BEGIN CERTIFICATE-----&#10;MIIB&#13;&#10;"
                         "-----END CERTIFICATE-----&#10;\" Mnemonic=\"Panel\"/>"
                         "<row Enable=\"N\" Certificate=\"x\" Mnemonic=\"old &amp; retired\"/>"
                         "</TLS_Server_Known_Cert><!--SW_VERSION = 1.000-->"));
    const CertificatesLoad load = read(home.file("TLS_Known_Cert.xml"));
    EXPECT_TRUE(load.result);
    EXPECT_EQ(load.rows, rows);

    // OK without any row, as after opening a project without the file.
    EXPECT_EQ(serialize({}), QByteArray("<TLS_Server_Known_Cert/><!--SW_VERSION = 1.000-->"));
}

TEST(KnownCertificateFile, RefusalsNameTheFile)
{
    test::TempHome home;
    EXPECT_TRUE(read(home.file("missing.xml")).result);
    home.write("bad.xml", "<TLS_Server_Known_Cert><row");
    EXPECT_TRUE(read(home.file("bad.xml")).result.message.contains("bad.xml"));
    home.write("full.xml", "<TLS_Server_Known_Cert>" + QByteArray("<row Certificate=\"c\"/>").repeated(11)
                               + "</TLS_Server_Known_Cert>");
    const CertificatesLoad load = read(home.file("full.xml"));
    EXPECT_FALSE(load.result);
    EXPECT_TRUE(load.result.message.endsWith("full.xml: 11 rows, but the list of known certificates holds at most 10"))
        << load.result.message.toStdString();
    EXPECT_EQ(checkFile(home.file("full.xml")).failures, QStringList{load.result.message});
}

TEST(KnownCertificateGrid, EmptyCertificateEndsTheList)
{
    GridTable grid = makeGrid();
    fillGrid(grid, {{true, "one", "a"}, {false, "two", "b"}, {true, " \n ", "c"}, {true, "four", "d"}});
    EXPECT_EQ(usedRows(grid), (QList<CertificateRow>{{true, "one", "a"}, {false, "two", "b"}}));
    EXPECT_EQ(enabledCertificates({{true, "one", ""}, {false, "two", ""}, {true, "", ""}, {true, "four", ""}}),
              QStringList{"one"});
    // Rows beyond the file are reset: checked, empty.
    EXPECT_TRUE(grid.isChecked(10, EnableColumn));
    EXPECT_TRUE(grid.text(10, CertificateColumn).isEmpty());
}

TEST(KnownCertificateText, ParsedAsPemCertificates)
{
    const QString sensor = QString::fromLatin1(test::kSensorCertificate);
    const CertificateInfo info = inspect(sensor);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.subject, "Sensor Client");
    EXPECT_EQ(info.expiry.toUTC().date(), QDate(2109, 2, 2));
    EXPECT_EQ(hint(sensor), "Subject: Sensor Client\nExpires: 2109-02-02T21:07:05Z");
    EXPECT_TRUE(inspect(sensor + test::kPanelCertificate).valid); // a chain of two
    EXPECT_TRUE(hint("").isEmpty());

    QString damaged = sensor;
    damaged.replace(100, 20, QString(20, u'A'));
    const QString notCertificates[] = {"MIIBsjCCAVegAwIBAgIU",
                                       "-----BEGIN CERTIFICATE-----\nhello\n-----END CERTIFICATE-----\n", damaged,
                                       "-----BEGIN PRIVATE KEY-----\nMIGHAgEA\n-----END PRIVATE KEY-----\n"};
    for (const QString &text : notCertificates) {
        EXPECT_FALSE(inspect(text).valid) << text.toStdString();
        EXPECT_EQ(hint(text), "Not a PEM certificate: the gateway would reject it");
    }
}

TEST(KnownCertificateText, WarningsForEnabledRowsOnly)
{
    const QString sensor = QString::fromLatin1(test::kSensorCertificate);
    const QList<CertificateRow> rows{
        {true, sensor, ""}, {true, "pasted text", ""}, {false, "old", ""}, {true, "", ""}, {true, "after the end", ""}};
    EXPECT_EQ(warnings(rows), QStringList{"Row 2: the certificate is not a PEM certificate (\"-----BEGIN CERTIFICATE-----\" "
                                          "... \"-----END CERTIFICATE-----\"); the gateway would reject it."});
}

} // namespace
