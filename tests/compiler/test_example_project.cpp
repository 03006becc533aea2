#include <gtest/gtest.h>

#include <QDirIterator>

#include "app/app_context.h"
#include "compiler/compile_project.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

struct Run {
    qsizetype offset;
    const char *hex;
};

// Every byte of `bytes`: the runs given, zero elsewhere.
void expectBytes(const QByteArray &bytes, qsizetype size, std::initializer_list<Run> runs)
{
    ASSERT_EQ(bytes.size(), size);
    QByteArray expected(size, '\0');
    for (const Run &r : runs) {
        const QByteArray run = QByteArray::fromHex(r.hex);
        expected.replace(r.offset, run.size(), run);
    }
    for (qsizetype i = 0; i < size; ++i)
        if (bytes[i] != expected[i]) {
            ADD_FAILURE() << "first difference at byte " << i << ": " << int(uchar(bytes[i])) << " instead of "
                          << int(uchar(expected[i]));
            return;
        }
}

// The example project of the repository, compiled from a copy.
TEST(ExampleProject, CompilesToTheseBankFiles)
{
    test::TempHome home;
    home.copyExampleProject(QStringLiteral("example"));
    AppContext context(Variant::lookup(7), home.path());
    context.useProjectFolder(home.file("example"));
    const CompileResult r = compileProject(context);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.files.size(), 2);

    expectBytes(r.files[0].bytes, 4646,
                {
                    // General block: format constant, MS/TP bit rate, address, mask, gateway, constants,
                    // product code, port 47808, object counts, identifier 2101, name, BBMD, bank2 address,
                    // master 1 at 1.5 Mbit/s, checksum.
                    {0, "48e801"},
                    {12, "8025"},
                    {40, "c0a80232ffffff00c0a80201102711271127c0008025"},
                    {104, "c0ba"},
                    {132, "03000000010000000100000001"},
                    {168, "3508"},
                    {588, "626f696c65725f686f757365"},
                    {604, "01"},
                    {609, "f704"},
                    {620, "0100000060e316"},
                    {2044, "f912"},
                    // Stations 1 (the master), 3 and 5 with their strings' addresses.
                    {2068, "01"},
                    {2108, "0401"},
                    {2114, "0600009206000d920600119206"},
                    {2148, "0401"},
                    {2154, "0a00139206001b9206001d9206"},
                    // Prm, Cfg and output areas of slaves 3 and 5.
                    {4608, "0ca81e0a0b0b2100011400010a03102051010007881e0a0b0c4700017308"},
                });
    expectBytes(r.files[1].bytes, 67840,
                {
                    // BDT: one enabled and one disabled row.
                    {0, "0100c0ba3c02a8c000ffffff0000c0ba05000a0a0000ffff"},
                    // Objects by type: three analog inputs, an analog output, a binary input and output.
                    {256, "010000003e000202f177050002000003030000003e0002020278050003000003020000001b000202137805000400"
                          "0005020000001b0002031e78050006000005"},
                    {324, "5f0001002d78050001000003"},
                    {340, "5f0001013c78050005000003"},
                    // Descriptions of 16 characters at most, each ended by a zero.
                    {33009, "466c6f772074656d70657261747572650052657475726e2074656d7065726174750050756d702073706565"
                            "640050756d7020737065656420736574004275726e65722072756e6e696e67004275726e657220656e61626c65"},
                });
}

} // namespace
