/*
 * Loads the network module three times through NetworkFunctions::load: from the real program
 * folder, from an empty folder and from one holding a fake module. A good load gives usable
 * function pointers, while a failed one gives null pointers and a text in failure.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/network_functions.h"
#include "support/qt_printers.h"
#include "support/test_certificates.h"

using gw::NetworkFunctions;

// The network module sits beside the programs; without it the reason names
// the file and where it was looked for.
TEST(NetworkModule, FoundBesideTheProgramOrMissedWithItsReason)
{
    const NetworkFunctions own = NetworkFunctions::load(QCoreApplication::applicationDirPath());
    // Stops the test here on a null pointer, because the function is called a few lines below.
    ASSERT_NE(own.readPemCertificates, nullptr) << own.failure.toStdString();
    EXPECT_NE(own.httpGet, nullptr);
    QString subject;
    QDateTime expiry;
    EXPECT_TRUE(own.readPemCertificates(QByteArray(gw::test::kSensorCertificate), &subject, &expiry));
    EXPECT_EQ(subject, "Sensor Client");

    QTemporaryDir program;
    const NetworkFunctions missing = NetworkFunctions::load(program.path());
    EXPECT_EQ(missing.readPemCertificates, nullptr);
    EXPECT_EQ(missing.httpGet, nullptr);
    EXPECT_EQ(missing.failure, "libgwconfig-network.so is not in ../lib/gwconfig or lib/gwconfig of " + program.path());

    // The file now exists in a searched folder but cannot be loaded, so the reason must name that
    // file.
    QDir(program.path()).mkpath("lib/gwconfig");
    QFile notModule(program.filePath("lib/gwconfig/libgwconfig-network.so"));
    ASSERT_TRUE(notModule.open(QIODevice::WriteOnly));
    notModule.write("not a shared object");
    notModule.close();
    const NetworkFunctions broken = NetworkFunctions::load(program.path());
    EXPECT_EQ(broken.readPemCertificates, nullptr);
    EXPECT_TRUE(broken.failure.contains(notModule.fileName())) << broken.failure.toStdString();
}
