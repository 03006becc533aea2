/*
 * Tests the ping from the text of an address to the title and message shown. pingOnce takes its
 * name lookup and its echo from a PingTools, so most tests put in small functions that answer at
 * once and record what they were given. It resolves first and sends an echo only if that gave an
 * address; the status and byte count of the reply then decide the outcome. The tests of
 * resolveIpv4 and of the loopback address use the system itself, and the last one reads the
 * address from a project's pargen.xml.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "update/ping.h"
#include "support/temp_home.h"

using gw::EchoReply;
using gw::PingOutcome;
using gw::PingTools;

namespace {

// Knows the single name "device" and gives no address for any other text, so a test chooses
// between success and failure of the lookup by the name it passes.
std::optional<gw::Ipv4Address> loopbackOnly(const QString &text)
{
    return text == QStringLiteral("device") ? std::optional(gw::Ipv4Address::loopback()) : std::nullopt;
}

// The reply is captured by value, since the returned tools outlive the parameter. The echo ignores
// address, data and timeout; the test of the echo data looks at those.
PingTools toolsAnswering(EchoReply reply)
{
    PingTools tools;
    tools.resolve = loopbackOnly;
    tools.echo = [reply](const gw::Ipv4Address &, const QByteArray &, int) { return reply; };
    return tools;
}

// The message text has the number after its title, so a found device has title 102 and message
// 103. The reason given by the echo client must arrive unchanged in the outcome.
TEST(Ping, OutcomeFollowsTheEchoClient)
{
    using S = EchoReply::Status;
    using K = PingOutcome::Kind;
    const struct {
        EchoReply reply;
        K kind;
        int title;
    } cases[] = {
        {{S::Reply, 1028, {}}, K::Found, 102},
        {{S::Reply, 0, {}}, K::NotFound, 104}, // a reply without data does not count
        {{S::NoReply, 0, {}}, K::NotFound, 104},
        {{S::Failed, 0, QStringLiteral("no socket for you")}, K::Error, 106},
    };
    for (const auto &c : cases) {
        const PingOutcome outcome = gw::pingOnce(QStringLiteral("device"), toolsAnswering(c.reply));
        EXPECT_EQ(outcome.kind, c.kind) << static_cast<int>(c.reply.status);
        EXPECT_EQ(outcome.titleText(), c.title);
        EXPECT_EQ(outcome.messageText(), c.title + 1);
        EXPECT_EQ(outcome.reason, c.reply.reason);
    }
}

TEST(Ping, UnresolvableAddressIsAnErrorSayingWhy)
{
    // The echo below would report a full reply, so an outcome of Error can come only from the
    // failed lookup. The flag shows in addition that nothing was sent.
    bool echoed = false;
    PingTools tools;
    tools.resolve = loopbackOnly;
    tools.echo = [&echoed](const gw::Ipv4Address &, const QByteArray &, int) {
        echoed = true;
        return EchoReply{EchoReply::Status::Reply, 1028, {}};
    };
    const PingOutcome outcome = gw::pingOnce(QStringLiteral("no.such.host"), tools);
    EXPECT_EQ(outcome.kind, PingOutcome::Kind::Error);
    EXPECT_FALSE(echoed);

    gw::test::TempHome home;
    gw::AppContext context(gw::Variant::lookup(7), home.path());
    // The titles and messages are looked up through the context, so its language needs its default
    // texts before they can be compared.
    context.language.fillDefaults();
    EXPECT_EQ(outcome.title(context), "Ping! Error!!!");
    EXPECT_TRUE(outcome.message(context).startsWith("Error!!! Check the Ip Address\n"));
    EXPECT_TRUE(outcome.message(context).contains("no.such.host"));
    // These outcomes are built by hand with an empty reason, as only their texts matter here.
    const PingOutcome found{PingOutcome::Kind::Found, {}};
    const PingOutcome notFound{PingOutcome::Kind::NotFound, {}};
    EXPECT_EQ(found.message(context), "Device Found!");
    EXPECT_EQ(notFound.title(context), "Ping! Device Not Found!");
}

TEST(Ping, EchoCarriesTimeStampAndAddressText)
{
    // The stamp is stored with its low byte first, so 0x04030201 becomes 01 02 03 04. None of
    // these bytes is zero, because the QByteArray made from a C string below would end at the
    // first zero. The address text takes 8 of the 1024 bytes after the stamp and 1016 zeros fill
    // the rest.
    const QByteArray data = gw::echoData(QStringLiteral("10.0.0.7"), 0x04030201);
    ASSERT_EQ(data.size(), 4 + 1024);
    EXPECT_EQ(data.left(4), QByteArray("\x01\x02\x03\x04"));
    EXPECT_EQ(data.mid(4, 8), QByteArray("10.0.0.7"));
    EXPECT_EQ(data.mid(12), QByteArray(1024 - 8, '\0'));

    QByteArray seen;
    gw::Ipv4Address to;
    int timeout = 0;
    PingTools tools;
    tools.resolve = [](const QString &) { return std::optional(gw::Ipv4Address::loopback()); };
    // Records what pingOnce passes on. The 1028 bytes expected below are the 4 of the stamp and
    // the 1024 of the text field; the stamp itself is not compared.
    tools.echo = [&](const gw::Ipv4Address &address, const QByteArray &d, int t) {
        to = address;
        seen = d;
        timeout = t;
        return EchoReply{EchoReply::Status::NoReply, 0, {}};
    };
    gw::pingOnce(QStringLiteral("127.0.0.1"), tools);
    EXPECT_EQ(to, gw::Ipv4Address::loopback());
    EXPECT_EQ(seen.size(), 1028);
    EXPECT_EQ(seen.mid(4, 9), QByteArray("127.0.0.1"));
    EXPECT_EQ(timeout, gw::kEchoTimeoutMs);
}

// Blanks around the text are dropped. The address is held as one number with its first part in the
// highest byte: 0xC0A802CD is C0 = 192, A8 = 168, 02 = 2, CD = 205.
TEST(Ping, ResolvesDottedTextWithoutLookup)
{
    const struct {
        const char *text;
        std::optional<gw::Ipv4Address> address;
    } cases[] = {
        {"127.0.0.1", gw::Ipv4Address::loopback()},
        {" 192.168.2.205 ", gw::Ipv4Address{0xC0A802CD}},
        {"localhost", gw::Ipv4Address::loopback()}, // the system's own name table
        {"", std::nullopt},
        {"::1", std::nullopt}, // IPv4 only
        {"::ffff:10.0.0.1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gw::resolveIpv4(QString::fromLatin1(c.text)), c.address) << c.text;
    EXPECT_EQ(gw::Ipv4Address{0xC0A802CD}.toString(), "192.168.2.205");
}

TEST(Ping, LoopbackAnswers)
{
    // Uses the real resolver and echo client. A system that does not let this process send ICMP
    // gives an Error, which skips the test; NotFound is a failure.
    const PingOutcome outcome = gw::pingOnce(QStringLiteral("127.0.0.1"));
    if (outcome.kind == PingOutcome::Kind::Error)
        GTEST_SKIP() << "ICMP not permitted here: " << outcome.reason.toStdString();
    EXPECT_EQ(outcome.kind, PingOutcome::Kind::Found);
    const EchoReply reply = gw::icmpEcho(gw::Ipv4Address::loopback(), gw::echoData("127.0.0.1", 1), 5000);
    EXPECT_EQ(reply.status, EchoReply::Status::Reply);
    // 1028 is the size of the data made by echoData, so the count covers the data without any
    // header.
    EXPECT_EQ(reply.bytesReceived, 1028);
}

// A part missing from the file becomes 255: without Eth_IP3 the address is 10.1.255.7. The file
// cut off after "10" is not valid XML, and then even the part that could be read is not used, so
// all four are 255.
TEST(Ping, ProjectAddressFromCommParameters)
{
    const struct {
        const char *commParameters; // nullptr: none
        const char *address;
    } cases[] = {
        {nullptr, "255.255.255.255"},
        {"<Par_Gen><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>9</Eth_IP4></Par_Gen>",
         "192.168.0.9"},
        {"<Par_Gen><Eth_IP1>10</Eth_IP1><Eth_IP2>1</Eth_IP2><Eth_IP4>7</Eth_IP4></Par_Gen>", "10.1.255.7"},
        {"<Par_Gen/>", "255.255.255.255"},
        {"<Par_Gen><Eth_IP1>10", "255.255.255.255"},
    };
    for (const auto &c : cases) {
        gw::test::TempHome home;
        gw::AppContext context(gw::Variant::lookup(7), home.path());
        context.useProjectFolder(home.file("PROJECTS/plant"));
        // A null pointer leaves the project without the file, which differs from the case of an
        // empty <Par_Gen/> even though both give the same address.
        if (c.commParameters)
            home.write("PROJECTS/plant/pargen.xml", c.commParameters);
        EXPECT_EQ(gw::projectPingAddress(context), QLatin1String(c.address))
            << (c.commParameters ? c.commParameters : "none");
    }
}

} // namespace
