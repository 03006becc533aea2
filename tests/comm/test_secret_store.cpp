#include <gtest/gtest.h>

#include <QDir>
#include <barrier>
#include <thread>

#include "comm/secret_store.h"
#include "support/temp_home.h"

using gw::SecretStore;

namespace {

constexpr qsizetype kKeySize = 32;

class SecretKeyFile : public ::testing::Test {
protected:
    QString keyPath() const { return home.file("config/secret.key"); }
    SecretStore store() const { return SecretStore(keyPath()); }

    // The names in the key's folder other than the key itself.
    QStringList otherFiles() const
    {
        QStringList names = QDir(home.file("config")).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("secret.key"));
        return names;
    }

    gw::test::TempHome home;
};

TEST_F(SecretKeyFile, FirstSealMakesAKeyReadableByItsOwnerOnly)
{
    const SecretStore::Result sealed = store().seal("pw");
    ASSERT_TRUE(sealed.ok) << sealed.message.toStdString();
    EXPECT_EQ(home.read("config/secret.key").size(), kKeySize);
    EXPECT_EQ(QFile::permissions(keyPath()) & 0x0077, QFile::Permissions());
    EXPECT_EQ(otherFiles(), QStringList());
    EXPECT_EQ(store().reveal(sealed.text).text, "pw");
}

// A key file of the wrong size (an interrupted creation, a truncated copy)
// is reported with what the user can do, and neither replaced nor changed:
// put back, it opens what was sealed with it.
TEST_F(SecretKeyFile, DamagedKeyIsReportedAndLeftAsItIs)
{
    const SecretStore::Result sealed = store().seal("pw");
    ASSERT_TRUE(sealed.ok);
    const QByteArray goodKey = home.read("config/secret.key");
    const struct {
        QByteArray content;
        const char *said;
    } cases[] = {
        {"", "it is empty (its creation was interrupted)"},
        {goodKey.left(5), "it holds 5 bytes instead of 32"},
        {goodKey + "x", "it holds 33 bytes instead of 32"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        QFile::remove(keyPath());
        home.write("config/secret.key", c.content);
        const SecretStore::Result resealed = store().seal("other");
        const SecretStore::Result revealed = store().reveal(sealed.text);
        for (const SecretStore::Result &r : {resealed, revealed}) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(keyPath()) + " is damaged: " + c.said))
                << r.message.toStdString();
            EXPECT_TRUE(r.message.contains("Put back a copy of the key file")) << r.message.toStdString();
        }
        EXPECT_EQ(home.read("config/secret.key"), c.content);
        EXPECT_EQ(otherFiles(), QStringList());
    }
    QFile::remove(keyPath());
    home.write("config/secret.key", goodKey);
    EXPECT_EQ(store().reveal(sealed.text).text, "pw");
}

TEST_F(SecretKeyFile, KeyThatIsNoFileOrIsMissingIsReportedAndNotReplaced)
{
    const SecretStore::Result sealed = store().seal("pw");
    ASSERT_TRUE(sealed.ok);
    QFile::remove(keyPath());
    const SecretStore::Result missing = store().reveal(sealed.text);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.contains("secret.key is missing. Put back the key file"))
        << missing.message.toStdString();

    QDir().mkpath(keyPath());
    for (const SecretStore::Result &r : {store().seal("other"), store().reveal(sealed.text)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains("secret.key cannot be read (it is not a file)")) << r.message.toStdString();
    }
    EXPECT_TRUE(QFileInfo(keyPath()).isDir());
}

// What an attempt killed before its key got its name leaves behind.
TEST_F(SecretKeyFile, LeftoverOfAnInterruptedCreationIsInNobodysWay)
{
    home.write("config/secret.key.new-a1b2c3", "");
    home.write("config/secret.key.new-d4e5f6", QByteArray(kKeySize, 'k'));
    const SecretStore::Result sealed = store().seal("pw");
    ASSERT_TRUE(sealed.ok) << sealed.message.toStdString();
    EXPECT_EQ(home.read("config/secret.key").size(), kKeySize);
    EXPECT_NE(home.read("config/secret.key"), QByteArray(kKeySize, 'k'));
    EXPECT_EQ(otherFiles(), QStringList({"secret.key.new-a1b2c3", "secret.key.new-d4e5f6"}));
    EXPECT_EQ(store().reveal(sealed.text).text, "pw");
}

// Two programs saving their first secret at the same moment end with one
// key: each opens what the other sealed.
TEST_F(SecretKeyFile, StoresCreatingAtOnceAgreeOnOneKey)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(keyPath());
        std::barrier start(2);
        SecretStore::Result sealed[2];
        const auto seal = [&](int i) {
            const SecretStore own = store();
            start.arrive_and_wait();
            sealed[i] = own.seal(QStringLiteral("pw%1").arg(i));
        };
        std::thread first(seal, 0);
        std::thread second(seal, 1);
        first.join();
        second.join();
        ASSERT_TRUE(sealed[0].ok && sealed[1].ok) << sealed[0].message.toStdString() << sealed[1].message.toStdString();
        EXPECT_EQ(store().reveal(sealed[0].text).text, "pw0");
        EXPECT_EQ(store().reveal(sealed[1].text).text, "pw1");
        EXPECT_EQ(otherFiles(), QStringList());
    }
}

} // namespace
