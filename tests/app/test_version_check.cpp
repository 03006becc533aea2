/*
 * Tests the version check from reading a number out of a text up to a whole HTTP exchange. Tables
 * of texts drive the parsing and comparing functions; the check itself mostly talks to a
 * LocalHttpServer, whose address goes into GWCONFIG_VERSION_SERVER before the check is built.
 * checkOnce() starts a check, lets Outcomes run an event loop until finished() arrives, and
 * returns the reported bool. An error status, a time-out, a refused connection and an oversized
 * answer must all report false, just like an answer that names no newer version.
 */
#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/version_check.h"
#include "support/local_http_server.h"
#include "support/qt_printers.h"

using gw::answerNamesNewerVersion;
using gw::Variant;
using gw::VersionCheck;
using gw::versionNumber;
using gw::test::LocalHttpServer;
using gw::test::ScopedEnv;

namespace {

// Generous: a check ends on its own (answer, failure or its own time-out)
// long before this; the wait only keeps a broken build from hanging.
constexpr int kWaitMs = 20000;

// The expected number is the first digit times 1000 plus the three digits after the separator, so
// "2.001" gives 2001; -1 means that the text holds no readable version.
struct ConvCase {
    const char *text;
    int expected;
};

class ConvVersion : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConvVersion, ReadsTheNumber)
{
    EXPECT_EQ(versionNumber(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// "1.2015" is cut to "1.201", its second character is skipped, and 1 and 201 make 1201. In "VER.
// 1. 01" the part after the first blank does have five characters, but one of them is a blank
// where a digit must be. QChar::isDigit() accepts Arabic-Indic digits too, so the last case pins
// that only ASCII digits count.
INSTANTIATE_TEST_SUITE_P(Cases, ConvVersion,
                         ::testing::Values(ConvCase{"1.201", 1201},           // the local version of variant 7
                                           ConvCase{"VER. 1.201", 1201},      // the server's answer
                                           ConvCase{"VER.   1.202 \t", 1202}, // blanks around the number
                                           ConvCase{"2.001", 2001},
                                           ConvCase{"1,201", 1201},   // the second character is not looked at
                                           ConvCase{"1.2015", 1201},  // only five characters count
                                           ConvCase{"VER. 1.20", -1}, // fewer than five characters
                                           ConvCase{"1.20", -1}, ConvCase{"", -1}, ConvCase{"VER. ", -1},
                                           ConvCase{"VER.1.201", -1},  // no blank: the whole text
                                           ConvCase{"1.201 beta", -1}, // the part after the first blank
                                           ConvCase{"VER. 1.2a1", -1}, ConvCase{"VER. 1. 01", -1},
                                           ConvCase{"VER. x.201", -1},
                                           ConvCase{"VER. \xd9\xa1.\xd9\xa2\xd9\xa0\xd9\xa1", -1})); // Arabic-Indic digits

struct AnswerCase {
    // Becomes the end of the test's name, so GoogleTest needs it to be unique and made of letters,
    // digits and underscores only.
    const char *name;
    const char *answer;
    bool newer;
};

class Answer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, AgainstVersionOneTwoZeroOne)
{
    EXPECT_EQ(answerNamesNewerVersion("1.201", QString::fromUtf8(GetParam().answer)), GetParam().newer);
}

// Only a strictly greater number is newer. The HTML page with a number gives true because the part
// after its first blank starts with "2.345", hence 2345 against 1201; in the other page that part
// starts with "Error". The case with line ends needs the outer blanks removed first, or the part
// after the first blank would start with "VER.".
INSTANTIATE_TEST_SUITE_P(
    Cases, Answer,
    ::testing::Values(
        AnswerCase{"Newer", "VER. 1.202", true}, AnswerCase{"Same", "VER. 1.201", false},
        AnswerCase{"Older", "VER. 1.200", false}, AnswerCase{"NewerWithLineEnd", "\r\n VER. 1.300\r\n", true},
        AnswerCase{"NewerInLowerCase", "ver. 1.202", true}, AnswerCase{"NextMajor", "VER. 2.000", true},
        AnswerCase{"NoVersion", "VER. 0.000", false}, AnswerCase{"NoVersionLowerCase", "ver. 0.000", false},
        AnswerCase{"NoVersionMixedCaseWithBlanks", "  Ver. 0.000\r\n", false}, AnswerCase{"Empty", "", false},
        AnswerCase{"OnlyBlanks", " \r\n\t", false}, AnswerCase{"ShortVersion", "VER. 1.3", false},
        AnswerCase{"HtmlErrorPage", "<html><head><title>Server Error</title></head><body>Not found</body></html>", false},
        AnswerCase{"HtmlPageThatHappensToGiveANumber", "<h1>Error 2.345 occurred</h1>", true}),
    [](const auto &info) { return std::string(info.param.name); });

// The -1 of an unreadable local version must not go into the comparison: -1 is less than 9999 and
// would announce an update.
TEST(Answer, UnreadableLocalVersionIsNeverOlder)
{
    EXPECT_FALSE(answerNamesNewerVersion("1.2", "VER. 9.999"));
    EXPECT_FALSE(answerNamesNewerVersion("", "VER. 9.999"));
}

TEST(VersionServer, EnvironmentNamesAMirror)
{
    {
        // The inner block ends this ScopedEnv before the second one sets the same variable.
        ScopedEnv env("GWCONFIG_VERSION_SERVER", "");
        EXPECT_EQ(gw::versionServerAddress(), Variant::makerWebAddress());
    }
    ScopedEnv env("GWCONFIG_VERSION_SERVER", "http://mirror.plant.local:8080/");
    // The trailing slash is dropped because the query path brings its own; keeping it would put
    // two slashes before "home".
    EXPECT_EQ(gw::versionServerAddress(), "http://mirror.plant.local:8080");
    EXPECT_EQ(gw::versionQueryUrl(gw::versionServerAddress(), "CFM408").toString(),
              "http://mirror.plant.local:8080/home/download/GetversionSW.asp?nomesw=CFM408");
}

// Records what a check reports.
class Outcomes {
public:
    // m_loop is the context object of the connection, so the connection ends with this Outcomes. A
    // check that is used again, with a new Outcomes, therefore never calls a lambda whose object
    // is gone.
    explicit Outcomes(VersionCheck &check)
    {
        QObject::connect(&check, &VersionCheck::finished, &m_loop, [this](bool newer) {
            reported << newer;
            m_loop.quit();
        });
    }
    // Runs the event loop until the next report; false if none came.
    bool wait()
    {
        // Both a report and the timer quit the loop; only the grown list tells which of them it
        // was.
        const qsizetype before = reported.size();
        QTimer::singleShot(kWaitMs, &m_loop, &QEventLoop::quit);
        m_loop.exec();
        return reported.size() > before;
    }

    QList<bool> reported;

private:
    // Declared after the list and so destroyed before it, which cuts the connection while the list
    // still exists.
    QEventLoop m_loop;
};

// One check against the local server; the outcome.
bool checkOnce(VersionCheck &check, bool internetAllowed = true)
{
    Outcomes outcomes(check);
    EXPECT_TRUE(check.start(internetAllowed));
    EXPECT_TRUE(check.isRunning());
    EXPECT_TRUE(outcomes.reported.isEmpty()) << "finished() must come from the event loop, after start() returned";
    // Many callers expect false, so a missing report has to fail here by itself or it would pass
    // for "no update".
    if (!outcomes.wait()) {
        ADD_FAILURE() << "no outcome";
        return false;
    }
    // Gives a second, unwanted finished() the chance to arrive before the reports are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.reported.size(), 1);
    EXPECT_FALSE(check.isRunning());
    return outcomes.reported.value(0);
}

struct ServerCase {
    const char *name;
    QByteArray status;
    QByteArray body;
    bool newer;
};

class CheckVersionServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(CheckVersionServer, Answers)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    server.answer(GetParam().status, GetParam().body);
    VersionCheck check(Variant::lookup(7));
    EXPECT_EQ(checkOnce(check), GetParam().newer);
    // One request means no retry, and it proves that a false came from this answer and not from a
    // server that was never reached.
    ASSERT_EQ(server.requests.size(), 1);
}

// The bodies of both error statuses would count as newer under "200 OK" (1202 and 9999 against
// 1201), so only the status can make them false.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckVersionServer,
    ::testing::Values(ServerCase{"Newer", "200 OK", "VER. 1.202", true}, ServerCase{"Same", "200 OK", "VER. 1.201", false},
                      ServerCase{"NoVersionAnyCase", "200 OK", "vEr. 0.000\r\n", false},
                      ServerCase{"ShortText", "200 OK", "VER. 1.2", false}, ServerCase{"EmptyBody", "200 OK", "", false},
                      ServerCase{"HtmlErrorPage", "200 OK",
                                 "<!DOCTYPE html>\r\n<html><body><h1>Runtime Error</h1></body></html>", false},
                      // An error status counts as no answer, whatever its page says.
                      ServerCase{"ErrorStatus", "500 Internal Server Error", "VER. 1.202", false},
                      ServerCase{"NotFound", "404 Not Found", "<p>Error 9.999</p>", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CheckVersion, SendsOnePlainGetWithoutCookies)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    server.answer("200 OK", "VER. 1.202");
    VersionCheck check(Variant::lookup(7));
    EXPECT_TRUE(checkOnce(check));
    EXPECT_TRUE(checkOnce(check)); // the same object checks again

    ASSERT_EQ(server.requests.size(), 2);
    const QByteArray first = server.requests[0];
    EXPECT_TRUE(first.startsWith("GET /home/download/GetversionSW.asp?nomesw=CFM408 HTTP/1.")) << first.toStdString();
    // HTTP header names may come in either case, so the headers are compared in a lower-case copy.
    const QByteArray lower = first.toLower();
    EXPECT_TRUE(lower.contains("\r\naccept: text/html, application/xhtml+xml, application/xml\r\n"))
        << first.toStdString();
    EXPECT_TRUE(lower.contains("\r\nconnection: close\r\n"));
    // The server set a cookie with its first answer; it is not sent back.
    EXPECT_FALSE(server.requests[1].toLower().contains("\r\ncookie:")) << server.requests[1].toStdString();
}

TEST(CheckVersion, OtherVariantsAskForTheirOwnCode)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    server.answer("200 OK", "VER. 2.001");
    // The answer 2001 would be newer than variant 7's 1201 but equals this variant's own number,
    // so false shows that the variant's own version is compared.
    VersionCheck check(Variant::lookup(11)); // its own version is 2.001
    EXPECT_FALSE(checkOnce(check));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].startsWith("GET /home/download/GetversionSW.asp?nomesw=CFM412 "));
}

TEST(CheckVersion, ServerThatNeverAnswersGivesNoUpdate)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    server.beSilent();
    VersionCheck check(Variant::lookup(7));
    // In milliseconds, and half of kWaitMs, so a check with the default time-out still ends before
    // the wait gives up.
    EXPECT_EQ(check.timeout(), 10000);
    check.setTimeout(200);
    EXPECT_FALSE(checkOnce(check));
    EXPECT_EQ(server.requests.size(), 1); // it was asked, and never answered
}

TEST(CheckVersion, NoServerGivesNoUpdate)
{
    quint16 port = 0;
    {
        // Listening without a port number lets the system pick a free one; once this server is
        // gone, nothing listens there and the connection is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    ScopedEnv env("GWCONFIG_VERSION_SERVER", QStringLiteral("http://127.0.0.1:%1").arg(port));
    VersionCheck check(Variant::lookup(7));
    EXPECT_FALSE(checkOnce(check));
}

TEST(CheckVersion, OversizedAnswerIsNoAnswer)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    // Ten bytes over the limit. Trailing blanks do not disturb the parsing, so without the size
    // limit this would read as 1.202 and report true.
    server.answer("200 OK", "VER. 1.202" + QByteArray(VersionCheck::kMaxAnswerBytes, ' '));
    VersionCheck check(Variant::lookup(7));
    EXPECT_FALSE(checkOnce(check));
}

TEST(CheckVersion, NothingIsSentWithoutInternetAccess)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    server.answer("200 OK", "VER. 1.202");
    VersionCheck check(Variant::lookup(7));
    // start() still returns true and finished() still comes from the event loop, so a caller
    // handles a forbidden check like one that ran.
    EXPECT_FALSE(checkOnce(check, false));
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST(CheckVersion, OneCheckAtATimeAndCancelDropsIt)
{
    LocalHttpServer server;
    ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
    server.beSilent();
    VersionCheck check(Variant::lookup(7));
    // Lives through both checks, so a late report of the cancelled one would land in the same
    // list.
    Outcomes outcomes(check);
    ASSERT_TRUE(check.start(true));
    EXPECT_FALSE(check.start(true));
    check.cancel();
    EXPECT_FALSE(check.isRunning());

    // The next check runs on its own; the dropped one never reports.
    server.answer("200 OK", "VER. 1.202");
    ASSERT_TRUE(check.start(true));
    ASSERT_TRUE(outcomes.wait());
    QCoreApplication::processEvents();
    // Comparing the whole list catches a false from the dropped check as well as a doubled report.
    EXPECT_EQ(outcomes.reported, QList<bool>{true});
}

} // namespace
