#include <gtest/gtest.h>

#include "cli/cli.h"

namespace {

struct CliRun {
    int code;
    QString out;
    QString err;
};

CliRun run(const QStringList &args, int variant = 7)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = gw::cli::execute(gw::Variant::lookup(variant), gw::cli::parseInvocation(args), "/nowhere", o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

TEST(Cli, VersionPerVariant)
{
    EXPECT_EQ(run({"--version"}).out, "CFM408 1.201\n");
    EXPECT_EQ(run({"--version"}, 11).out, "CFM412 2.001\n");
    EXPECT_EQ(run({"--home", "/tmp/x", "--version"}).out, "CFM408 1.201\n");
}

TEST(Cli, HelpListsCommands)
{
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("--version"));
    EXPECT_TRUE(r.out.contains("--home DIR"));
}

TEST(Cli, UsageErrors)
{
    const CliRun unknown = run({"frobnicate"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command 'frobnicate'"));
    const CliRun noHome = run({"--home"});
    EXPECT_EQ(noHome.code, 2);
    EXPECT_TRUE(noHome.err.contains("--home needs a folder"));
}

TEST(Cli, HomeOptionIsTakenOut)
{
    const gw::cli::Invocation inv = gw::cli::parseInvocation({"--home=/a", "check", "P"});
    EXPECT_EQ(inv.home, "/a");
    EXPECT_EQ(inv.arguments, QStringList({"check", "P"}));
}

} // namespace
