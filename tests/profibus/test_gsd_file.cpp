/*
 * Decodes short GSD texts written inline and compares the resulting GsdFile model with expected
 * numbers, bytes and names. Text passes through decode() into parseData(), and small helpers then
 * turn the model's fixed arrays into int vectors that gtest can compare and print. Table suites
 * cover keywords, identifier bytes, module moves, parameter values and long modules; plain tests
 * cover blocks that interact. The last group goes through parse() with paths on disk, because size
 * limits and text encodings exist only there. Tests build their own GsdFile, so none depends on
 * another's result or order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "profibus/gsd_file.h"
#include "support/temp_home.h"

namespace {

using namespace gw;

// The text is converted as UTF-8 and ends at its first NUL, so this helper suits plain inline
// texts. Input in another encoding has to go through a file and parse(), as the Windows-1252 test
// does.
std::unique_ptr<GsdFile> decode(const char *text)
{
    auto gsd = std::make_unique<GsdFile>();
    gsd->parseData(QString::fromUtf8(text));
    return gsd;
}

// Clamping keeps the end iterator inside the array even if the model reports a wrong length, so a
// bad length shows up as a failed comparison and not as a read past the end. Widening to int makes
// gtest print numbers, not characters.
std::vector<int> bytes(const GsdPrmBytes &a, int len)
{
    return std::vector<int>(a.begin(), a.begin() + std::clamp(len, 0, kGsdPrmBytes));
}

// The vector is exactly userPrmLength long, so one comparison checks the byte values and the
// length together. Expecting {0, 0, 5} also states that the length is 3.
std::vector<int> slaveBytes(const GsdFile &g) { return bytes(g.defaultUserPrmBytes, g.userPrmLength); }

// There is no clamp here as in bytes(), so configLength must not exceed the number of stored
// config entries.
std::vector<int> config(const GsdModule &m)
{
    return std::vector<int>(m.config.begin(), m.config.begin() + m.configLength);
}

std::vector<QString> moduleNames(const GsdFile &g)
{
    std::vector<QString> names;
    for (const GsdModule &m : g.modules)
        names.push_back(m.name);
    return names;
}

// A substring match lets tests name the quoted line or the key phrase without fixing the full
// wording of a warning. It does not tell how many warnings there are; tests that care check the
// size of the list.
bool warned(const GsdFile &g, const QString &part)
{
    for (const QString &w : g.warnings())
        if (w.contains(part))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// General keywords: prefix test, order of the table, values and defaults.

struct KeywordCase {
    // Becomes the test name's suffix, so it has to be unique within the table and made of letters,
    // digits and underscores.
    const char *name;
    const char *text;
    // Reads one field and widens it to qint64, so a single table can check bools, bytes and signed
    // lengths alike. A bool arrives as 0 or 1.
    std::function<qint64(const GsdFile &)> field;
    qint64 expected;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the same namespace as
// KeywordCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const KeywordCase &c, std::ostream *os) { *os << c.name; }

class GsdKeyword : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(GsdKeyword, SetsItsField)
{
    const auto gsd = decode(GetParam().text);
    EXPECT_EQ(GetParam().field(*gsd), GetParam().expected) << GetParam().text;
}

// These readers give the table plain functions to point at. The implicit conversion to qint64 is
// what turns a flag into 0 or 1 and keeps -1, the value of a limit that was not given, distinct
// from 0.
qint64 revisionNumber(const GsdFile &g) { return g.revisionNumber; }
qint64 maxInput(const GsdFile &g) { return g.maxInputLen; }
qint64 maxData(const GsdFile &g) { return g.maxDataLen; }
qint64 maxUserPrm(const GsdFile &g) { return g.maxUserPrmDataLen; }
qint64 ident(const GsdFile &g) { return g.identNumber; }
qint64 supported9600(const GsdFile &g) { return g.supports9600; }
qint64 supported1M5(const GsdFile &g) { return g.supports1M5; }
qint64 tsdr1M5(const GsdFile &g) { return g.maxTsdr1M5; }
qint64 tsdr3M(const GsdFile &g) { return g.maxTsdr3M; }
qint64 maxModule(const GsdFile &g) { return g.maxModules; }
qint64 gsdRevision(const GsdFile &g) { return g.gsdRevision; }
qint64 failSafe(const GsdFile &g) { return g.failSafe; }
qint64 freeze(const GsdFile &g) { return g.freezeModeSupported; }
qint64 minSlave(const GsdFile &g) { return g.minSlaveInterval; }

// Failure values differ by kind. A length that is no number, or too large in decimal (4294967296
// is 2^32), becomes 0, while hex 0xFFFFFFFF is taken as a 32 bit pattern and becomes -1, the same
// as a missing limit. Narrow fields keep their low bits: 0x180B5 gives 0x80B5, and 261 = 256 + 5
// gives 5. A Tsdr value that is junk or out of range leaves the field as it was, hence 100 after
// "junk". Flags are true for 1 alone, so 2 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GsdKeyword,
    ::testing::Values(KeywordCase{"RevisionNumber", "Revision_Number = 3", revisionNumber, 3},
                      KeywordCase{"RevisionNumberLowerCase", "revision_number=3", revisionNumber, 3},
                      KeywordCase{"RevisionNumberComment", "Revision_Number = 3 ; third", revisionNumber, 3},
                      KeywordCase{"MaxInputLenNotANumberIsZero", "Max_Input_Len = many", maxInput, 0},
                      KeywordCase{"MaxInputLenMissingIsUnlimited", "Max_Output_Len = 4", maxInput, -1},
                      KeywordCase{"MaxInputLenWithComment", "Max_Input_Len = 244 ; bytes", maxInput, 244},
                      KeywordCase{"MaxInputLenDecimalOverflow", "Max_Input_Len = 4294967296", maxInput, 0},
                      KeywordCase{"MaxInputLenHexTwosComplement", "Max_Input_Len = 0xFFFFFFFF", maxInput, -1},
                      KeywordCase{"MaxUserPrmDataLenIsNotMaxDataLen", "Max_User_Prm_Data_Len = 20", maxData, -1},
                      KeywordCase{"MaxUserPrmDataLen", "Max_User_Prm_Data_Len = 20", maxUserPrm, 20},
                      KeywordCase{"MaxDataLen", "Max_Data_Len = 100", maxData, 100},
                      KeywordCase{"IdentHex", "Ident_Number = 0x80B5", ident, 0x80B5},
                      KeywordCase{"IdentKeepsLow16Bits", "Ident_Number = 0x180B5", ident, 0x80B5},
                      KeywordCase{"GsdRevisionKeepsLowByte", "GSD_Revision = 261", gsdRevision, 5},
                      KeywordCase{"MaxModuleHex", "Max_Module = $20", maxModule, 32},
                      KeywordCase{"MaxModuleNotANumberIsZero", "Max_Module = lots", maxModule, 0},
                      KeywordCase{"MaxModuleDefault", "Vendor_Name = \"x\"", maxModule, 1},
                      KeywordCase{"Baud96One", "9.6_supp = 1", supported9600, 1},
                      KeywordCase{"Baud96Two", "9.6_supp = 2", supported9600, 0},
                      KeywordCase{"Baud96Hex", "9.6_SUPP=0x01", supported9600, 1},
                      KeywordCase{"Baud96Junk", "9.6_supp = yes", supported9600, 0},
                      KeywordCase{"Baud1M5", "1.5M_supp=1", supported1M5, 1},
                      KeywordCase{"TsdrTooLargeIsIgnored", "MaxTsdr_1.5M = 70000", tsdr1M5, 0},
                      KeywordCase{"TsdrNegativeIsIgnored", "MaxTsdr_1.5M = -1", tsdr1M5, 0},
                      KeywordCase{"Tsdr", "MaxTsdr_1.5M = 150", tsdr1M5, 150},
                      KeywordCase{"TsdrKeepsEarlierValue", "MaxTsdr_3M = 100\nMaxTsdr_3M = junk", tsdr3M, 100},
                      KeywordCase{"TsdrBlanksBeforeEquals", "MaxTsdr_3M     =   50", tsdr3M, 50},
                      KeywordCase{"FailSafe", "Fail_Safe = 1", failSafe, 1},
                      KeywordCase{"FreezeTwoIsFalse", "Freeze_Mode_supp = 2", freeze, 0},
                      KeywordCase{"CommentedOutLine", "; Min_Slave_Intervall = 6", minSlave, 0},
                      KeywordCase{"MinSlaveIntervall", "  Min_Slave_Intervall = 6  ", minSlave, 6},
                      KeywordCase{"LineWithoutEquals", "Max_Input_Len 12", maxInput, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// "Revision" is also the start of "Revision_Number", so a loose prefix test would put "3" into
// revision; the second text checks that it stays empty. Quoted values keep their quotes and inner
// padding, while blanks around a value and a trailing comment are removed.
TEST(GsdKeywords, RevisionNumberLeavesRevisionAndTextsKeepTheirQuotes)
{
    const auto gsd = decode("Revision_Number = 3\n"
                            "REVISION = \"V1.0\" ; release\n"
                            "Vendor_Name=\"SIEMENS   \"\n"
                            "Model_Name =  plain text  \n"
                            "Hardware_Release = \"A1\"\n"
                            "Software_Release = \"Z1.0\"\n");
    EXPECT_EQ(gsd->revisionNumber, 3);
    EXPECT_EQ(gsd->revision, "\"V1.0\"");
    EXPECT_EQ(gsd->vendorName, "\"SIEMENS   \"");
    EXPECT_EQ(gsd->modelName, "plain text");
    EXPECT_EQ(gsd->hardwareRelease, "\"A1\"");
    EXPECT_EQ(gsd->softwareRelease, "\"Z1.0\"");

    const auto only = decode("Revision_Number = 3\n");
    EXPECT_EQ(only->revision, "");
}

TEST(GsdKeywords, GeneralPassCutsTheLineAtTheFirstSemicolon)
{
    // A ";" inside the quotes of a general keyword ends the value.
    const auto gsd = decode("Vendor_Name = \"A; B\"\n");
    // The opening quote stays because the cut happens before anything looks at quotes. Texts
    // inside a PrmText block behave differently: there "a;b" survives whole.
    EXPECT_EQ(gsd->vendorName, "\"A");
}

// ---------------------------------------------------------------------------
// Lines, continuation, byte lists and constant blocks.

TEST(GsdLines, LineEndsOfEveryKindAndNoFinalLineEnd)
{
    // The first text uses CR LF and has no final line end, the second uses LF and the third CR,
    // both with one. Three lines are expected each time, so CR LF must count as one line end and a
    // final line end must not add an empty fourth line.
    for (const char *text :
         {"GSD_Revision=2\r\nMax_Module=7\r\nMax_Input_Len=9", "GSD_Revision=2\nMax_Module=7\nMax_Input_Len=9\n",
          "GSD_Revision=2\rMax_Module=7\rMax_Input_Len=9\r"}) {
        const auto gsd = decode(text);
        EXPECT_EQ(gsd->gsdRevision, 2);
        EXPECT_EQ(gsd->maxModules, 7);
        EXPECT_EQ(gsd->maxInputLen, 9);
        EXPECT_EQ(gsd->fileLines.size(), 3);
    }
}

// Items that are no byte are skipped without leaving a gap. Of the eight items, junk, 300, -1 and
// the empty one drop out, so 0x7F moves up to index 2 and $10, a hex form, lands at index 3 as 16.
TEST(GsdLines, ByteListSkipsWhatIsNoByte)
{
    const auto gsd = decode("User_Prm_Data = 0x01, 2 ,junk,300,0x7F,-1,,$10\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{1, 2, 127, 16}));
    EXPECT_EQ(gsd->userPrmConstStart, 0);
}

// The longer keyword begins with User_Prm_Data. If that prefix alone were enough, 0x05 would be
// stored as a data byte and the length would be 1.
TEST(GsdLines, UserPrmDataLenIsNotUserPrmData)
{
    const auto gsd = decode("User_Prm_Data_Len = 0x05\n");
    EXPECT_EQ(gsd->userPrmLength, 0);
}

// Three physical lines form one list. The second line has a comment after its mark, and that
// comment must go without ending the chain, or the byte 4 would be lost. Reading then resumes
// after the last joined line, which Max_Module shows.
TEST(GsdLines, ContinuationJoinsAndConsumesTheNextLines)
{
    const auto gsd = decode("Ext_User_Prm_Data_Const(0) = 0x01,0x02,\\\n"
                            "   0x03, \\   ; comment after the mark\n"
                            "\t0x04 ; end\n"
                            "Max_Module = 4\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(gsd->maxModules, 4);
}

// The joined text makes "Max_Module = 5" the second list item. It is no byte, so the list drops
// it, and since the line was consumed maxModules keeps its default of 1.
TEST(GsdLines, ConsumedLineIsNotReadOnItsOwn)
{
    const auto gsd = decode("User_Prm_Data = 1,\\\nMax_Module = 5\n");
    EXPECT_EQ(gsd->maxModules, 1);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{1}));
}

// With nothing left to join, the mark just ends the list. The two texts differ in that the first
// ends directly at the mark, while the second has a comma before it and a line end after it;
// neither adds a byte.
TEST(GsdLines, ContinuationMarkOnTheLastLineEndsTheLine)
{
    const auto gsd = decode("Max_Module = 2\nUser_Prm_Data = 1,2\\");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{1, 2}));
    EXPECT_EQ(gsd->maxModules, 2);
    const auto withEnd = decode("User_Prm_Data = 1,2,\\\n");
    EXPECT_EQ(slaveBytes(*withEnd), (std::vector<int>{1, 2}));
}

// A block's number is its byte offset, so one value at offset 2 gives length 2 + 1 = 3 with zeros
// below it. In the second text Max_User_Prm_Data_Len caps that length at 2. In the third, later
// lines overwrite earlier ones: 1,2,3,4 becomes 1,9,3,4 and then 7,9,3,4, and the shorter writes
// do not shrink the length.
TEST(GsdLines, ConstantBlocksAndTheUserParameterLimit)
{
    const auto gsd = decode("Ext_User_Prm_Data_Const(2) = 0x05\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(gsd->userPrmConstStart, 2);

    const auto limited = decode("Max_User_Prm_Data_Len = 2\nExt_User_Prm_Data_Const(2) = 0x05\n");
    EXPECT_EQ(limited->userPrmLength, 2);

    const auto overlapping = decode("Ext_User_Prm_Data_Const(0) = 1,2,3,4\n"
                                    "Ext_User_Prm_Data_Const( 1 ) = 9\n"
                                    "User_Prm_Data = 7\n");
    EXPECT_EQ(slaveBytes(*overlapping), (std::vector<int>{7, 9, 3, 4}));
    EXPECT_EQ(overlapping->userPrmConstStart, 0);
}

// The same keywords belong to the module while its block is open, so the slave must end up with no
// bytes and no references. The module gets 5,6 and then the default 3 over byte 0. The definition
// stands after the module in the text, so defaults can be merged only once the definitions are
// known.
TEST(GsdLines, SlaveLevelKeywordsInsideAModuleAreNotTheSlaves)
{
    const auto gsd = decode("Module = \"M\" 0x10\n"
                            "Ext_User_Prm_Data_Const(0) = 5,6\n"
                            "Ext_User_Prm_Data_Ref(0) = 1\n"
                            "User_Prm_Data = 1\n"
                            "EndModule\n"
                            "ExtUserPrmData = 1 \"P\"\nUnsigned8 3 0-9\nEndExtUserPrmData\n");
    EXPECT_EQ(gsd->userPrmLength, 0);
    EXPECT_TRUE(gsd->prmReferences.isEmpty());
    ASSERT_EQ(gsd->modules.size(), 1u);
    EXPECT_EQ(bytes(gsd->modules[0].defaultPrmBytes, 2), (std::vector<int>{3, 6}));
}

// ---------------------------------------------------------------------------
// Default merges.

TEST(GsdMerges, BitAreaOverAFullByteGivesDF)
{
    const auto gsd = decode("Ext_User_Prm_Data_Const(0) = 0xFF\n"
                            "Ext_User_Prm_Data_Ref(0) = 1\n"
                            "ExtUserPrmData = 1 \"Area\"\n"
                            "BitArea(4-6) 5 0-7\n"
                            "EndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0xDF}));
    EXPECT_EQ(bytes(gsd->userPrmBytes, 1), (std::vector<int>{0xDF}));
}

// There is no constant block here, so the reference alone has to raise the length from 0 to 1; the
// value is 1 shifted left by 3.
TEST(GsdMerges, BitDefaultSetsItsBitAndGrowsTheLength)
{
    const auto gsd = decode("Ext_User_Prm_Data_Ref(0) = 1\n"
                            "ExtUserPrmData = 1 \"B\"\nBit(3) 1 0-1\nEndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0x08}));
}

// 300 is 0x012C, so 0x01 goes to offset 1 and 0x2C to offset 2. Byte 0, which nothing writes,
// stays 0, and the length becomes 1 + 2 = 3.
TEST(GsdMerges, Unsigned16DefaultMostSignificantFirst)
{
    const auto gsd = decode("Ext_User_Prm_Data_Ref(1) = 7\n"
                            "ExtUserPrmData = 7 \"Word\"\nUnsigned16 300 0-1000\nEndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0x00, 0x01, 0x2C}));
}

// -32768 is 0x8000 in 16 bits and -2 is 0xFFFFFFFE in 32 bits, placed at offsets 0 and 2. The
// ranges use "-" both as a sign and as the separator, so splitting "-32768-32767" at the first "-"
// would lose the minimum.
TEST(GsdMerges, SignedDefaultsAreWrittenAsTwosComplement)
{
    const auto gsd = decode("Ext_User_Prm_Data_Ref(0) = 1\n"
                            "Ext_User_Prm_Data_Ref(2) = 2\n"
                            "ExtUserPrmData = 1 \"S16\"\nSigned16 -32768 -32768-32767\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 2 \"S32\"\nSigned32 -2 -10-10\nEndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0x80, 0x00, 0xFF, 0xFF, 0xFF, 0xFE}));
    const ParameterDefinition *s16 = gsd->findDefinition(1);
    ASSERT_TRUE(s16);
    EXPECT_EQ(s16->minValue, -32768);
    EXPECT_EQ(s16->maxValue, 32767);
    EXPECT_EQ(gsd->findDefinition(2)->minValue, -10);
    EXPECT_EQ(gsd->findDefinition(2)->maxValue, 10);
}

// A default is shifted into place without being cut to its field: 15 shifted left by 4 is 0xF0,
// though bits 4 and 5 alone are 0x30. Setting a value later does cut it, as the
// BitAreaKeepsLowBits row of the value table shows.
TEST(GsdMerges, BitAreaDefaultWiderThanItsFieldLeavesItsExtraBitsSet)
{
    const auto gsd = decode("Ext_User_Prm_Data_Const(0) = 0x00\n"
                            "Ext_User_Prm_Data_Ref(0) = 1\n"
                            "ExtUserPrmData = 1 \"A\"\nBitArea(4-5) 15 0-3\nEndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0xF0}));
}

// The first default clears bit 0 of 0x0F, giving 0x0E. The second clears bits 1 and 2, leaving
// 0x08, and then adds 2 shifted left by 1, giving 0x0C. Bit 3 of the constant block survives both
// writes.
TEST(GsdMerges, MaskedWriteClearsTheFieldBits)
{
    // Two references share byte 0: the second default replaces the bits of
    // its own field only.
    const auto gsd = decode("Ext_User_Prm_Data_Const(0) = 0x0F\n"
                            "Ext_User_Prm_Data_Ref(0) = 1\n"
                            "Ext_User_Prm_Data_Ref(0) = 2\n"
                            "ExtUserPrmData = 1 \"B0\"\nBit(0) 0 0-1\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 2 \"A\"\nBitArea(1-2) 2 0-3\nEndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0x0C}));
}

// A number without a definition is treated differently at the two levels, so code that walks a
// module's references must be ready for a lookup that finds nothing.
TEST(GsdMerges, ReferencesWithoutDefinition)
{
    const auto gsd = decode(
        "Ext_User_Prm_Data_Ref(0) = 99\n"
        "Ext_User_Prm_Data_Ref(1) = 1\n"
        "ExtUserPrmData = 1 \"P\"\nUnsigned8 4 0-9\nEndExtUserPrmData\n"
        "Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 1\nExt_User_Prm_Data_Ref(0) = 98\nEndModule\n");
    // Slave level: removed; the length only counts the defined parameter.
    ASSERT_EQ(gsd->prmReferences.size(), 1);
    EXPECT_EQ(gsd->prmReferences[0].definitionNumber, 1);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 4}));
    // Module level: kept, writes nothing.
    ASSERT_EQ(gsd->modules.size(), 1u);
    EXPECT_EQ(gsd->modules[0].prmReferences.size(), 1);
    EXPECT_EQ(bytes(gsd->modules[0].defaultPrmBytes, 1), (std::vector<int>{0}));
}

// The reference still reserves space although its size is unknown: offset 3 plus one byte gives
// length 4, filled with zeros.
TEST(GsdMerges, DefinitionWithoutTypeWritesNothingButCountsOneByte)
{
    const auto gsd = decode("Ext_User_Prm_Data_Ref(3) = 1\n"
                            "ExtUserPrmData = 1 \"Untyped\"\nPrm_Text_Ref = 1\nEndExtUserPrmData\n");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(gsd->definitions.at(0).dataType, GsdNoType);
}

// The references are not in offset order and touch separate bytes of the block: 0x1234 fills
// offsets 1 and 2, and bit 7 turns 0x05 into 0x85. Both the default array and the working copy
// must hold the result.
TEST(GsdMerges, ModuleDefaultsFillConstAndModify)
{
    const auto gsd = decode("Module = \"M\" 0x10\n"
                            "Ext_Module_Prm_Data_Len = 3\n"
                            "Ext_User_Prm_Data_Const(0) = 0x05,0x00,0x00\n"
                            "Ext_User_Prm_Data_Ref(1) = 1\n"
                            "Ext_User_Prm_Data_Ref(0) = 2\n"
                            "EndModule\n"
                            "ExtUserPrmData = 1 \"Word\"\nUnsigned16 0x1234 0-65535\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 2 \"Bit\"\nBit(7) 1 0-1\nEndExtUserPrmData\n");
    ASSERT_EQ(gsd->modules.size(), 1u);
    const GsdModule &m = gsd->modules[0];
    EXPECT_EQ(m.prmLength, 3);
    EXPECT_EQ(bytes(m.defaultPrmBytes, 3), (std::vector<int>{0x85, 0x12, 0x34}));
    EXPECT_EQ(bytes(m.prmBytes, 3), (std::vector<int>{0x85, 0x12, 0x34}));
}

// The constant block carries two bytes but the declared length is 1. The default array keeps both,
// while the working copy takes just the first and stays 0 beyond it.
TEST(GsdMerges, ModifyCopiesOnlyTheDeclaredLength)
{
    const auto gsd = decode("Module = \"M\" 0x10\n"
                            "Ext_Module_Prm_Data_Len = 1\n"
                            "Ext_User_Prm_Data_Const(0) = 0x05,0x06\n"
                            "EndModule\n");
    const GsdModule &m = gsd->modules.at(0);
    EXPECT_EQ(bytes(m.defaultPrmBytes, 2), (std::vector<int>{5, 6}));
    EXPECT_EQ(bytes(m.prmBytes, 2), (std::vector<int>{5, 0}));
}

// ---------------------------------------------------------------------------
// Identifier bytes.

struct IoCase {
    std::vector<int> config;
    int in;
    int out;
};

class GsdIoBytes : public ::testing::TestWithParam<IoCase> {};

// The module is filled by hand, so the counting is checked apart from the reading of Module lines.
// configLength has to be set along with the list, since nothing derives it here.
TEST_P(GsdIoBytes, DecodesIdentifierBytes)
{
    GsdModule m;
    const auto &c = GetParam().config;
    m.config.assign(c.begin(), c.end());
    m.configLength = int(c.size());
    EXPECT_EQ(m.inputBytes(), GetParam().in);
    EXPECT_EQ(m.outputBytes(), GetParam().out);
}

// The rows show that manufacturer bytes must be stepped over, not counted. In the row starting
// with 0x83, the length byte 0x05 gives 6 output bytes, the three 0x17 would add 24 input bytes if
// they were counted, and the final 0x10 gives the 1 input byte expected. An empty list gives 0 for
// both directions.
INSTANTIATE_TEST_SUITE_P(Table, GsdIoBytes,
                         ::testing::Values(IoCase{{0x17}, 8, 0}, IoCase{{0x57}, 16, 0}, IoCase{{0x37}, 8, 8},
                                           IoCase{{0x20, 0x10}, 1, 1}, IoCase{{0x40, 0x83}, 4, 0},
                                           IoCase{{0xC1, 0x81, 0x82, 0x00}, 3, 2}, IoCase{{0x00}, 0, 0}, IoCase{{}, 0, 0},
                                           // Free place: the next 2 bytes are manufacturer data.
                                           IoCase{{0x02, 0x10, 0x10, 0x10}, 1, 0},
                                           // Output length byte, then 3 manufacturer bytes.
                                           IoCase{{0x83, 0x05, 0x17, 0x17, 0x17, 0x10}, 1, 6},
                                           IoCase{{0xC0, 0x40, 0x7F}, 128, 2},
                                           // A length byte past the list reads as 0.
                                           IoCase{{0x40}, 1, 0}, IoCase{{0x00, 0xE1, 0xD1}, 4, 4},
                                           IoCase{{0xF3, 0xF1}, 12, 12}));

// A module may be selected more than once and counts each time: one 0x17 gives 8 input bytes, and
// 0x2F gives 16 output bytes, twice, so 32. Dereferencing the copies needs no check because both
// indices exist in this text.
TEST(GsdIoBytes, SumsOverTheSelectedModules)
{
    const auto gsd = decode("Module = \"In\" 0x17\nEndModule\nModule = \"Out\" 0x2F\nEndModule\n");
    gsd->selectedModules.push_back(*gsd->copyModule(0));
    gsd->selectedModules.push_back(*gsd->copyModule(1));
    gsd->selectedModules.push_back(*gsd->copyModule(1));
    EXPECT_EQ(gsd->usedInputBytes(), 8);
    EXPECT_EQ(gsd->usedOutputBytes(), 32);
}

// ---------------------------------------------------------------------------
// Modules.

TEST(GsdModules, NamesConfigAndReferences)
{
    const auto gsd = decode("Module = \"1 Byte Out\"0x20\n"
                            "1\n"
                            "EndModule\n"
                            "module=\" Spaced  \"   0x10 , 0x20 ; comment\n"
                            "endmodule\n"
                            "Module = \"Cont\" 0x13,\\\n"
                            "   0x23\n"
                            "Info_Text = \"x\"\n"
                            "EndModule ; done\n");
    EXPECT_EQ(moduleNames(*gsd), (std::vector<QString>{"1 Byte Out", " Spaced  ", "Cont"}));
    EXPECT_EQ(config(gsd->modules[0]), (std::vector<int>{0x20}));
    EXPECT_EQ(config(gsd->modules[1]), (std::vector<int>{0x10, 0x20}));
    EXPECT_EQ(config(gsd->modules[2]), (std::vector<int>{0x13, 0x23}));
    EXPECT_EQ(gsd->modules[2].moduleReference, 3);
    EXPECT_EQ(gsd->indexOfModule(2), 1);
    EXPECT_EQ(gsd->indexOfModule(4), -1);
}

// A new Module line ends an unfinished block and discards it, but that block has already taken
// number 1. The survivor therefore sits at index 0 with reference 2, and the two must not be
// confused.
TEST(GsdModules, ModuleWithoutEndModuleIsDroppedAndItsNumberStaysUsed)
{
    const auto gsd = decode("Module = \"First\" 0x10\n"
                            "Module = \"Second\" 0x20\n"
                            "EndModule\n");
    ASSERT_EQ(gsd->modules.size(), 1u);
    EXPECT_EQ(gsd->modules[0].name, "Second");
    EXPECT_EQ(gsd->modules[0].moduleReference, 2);
    EXPECT_TRUE(warned(*gsd, "line 1: \"Module = \"First\" 0x10\""));
}

// The end of the text does not close a block for the author of the file: the module is discarded
// even though its lines were complete, and the warning quotes the line that opened it.
TEST(GsdModules, ModuleOpenAtTheEndIsDropped)
{
    const auto gsd = decode("Module = \"A\" 0x10\nEndModule\nModule = \"B\" 0x20\nExt_Module_Prm_Data_Len = 1\n");
    EXPECT_EQ(moduleNames(*gsd), (std::vector<QString>{"A"}));
    EXPECT_TRUE(warned(*gsd, "\"Module = \"B\" 0x20\""));
}

// Here no number is used up, in contrast to a block that was opened and then dropped, so "B" gets
// reference 1. The EndModule left over from the first line has no effect.
TEST(GsdModules, ModuleLineWithoutEqualsOpensNothing)
{
    const auto gsd = decode("Module \"A\" 0x10\nEndModule\nModule = \"B\" 0x20\nEndModule\n");
    EXPECT_EQ(moduleNames(*gsd), (std::vector<QString>{"B"}));
    EXPECT_EQ(gsd->modules[0].moduleReference, 1);
}

// Indices start at 0, and one outside the list yields an empty optional, as -1 and 1 do for a
// single module. The reference in the text has no definition, but modules keep such references, so
// there is an entry to clear. Changing the copy must leave both the references and the bytes of
// the stored module untouched.
TEST(GsdModules, CopyModuleIsAnIndependentCopy)
{
    const auto gsd = decode("Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 1\nExt_User_Prm_Data_Ref(0) = 1\nEndModule\n");
    EXPECT_FALSE(gsd->copyModule(-1));
    EXPECT_FALSE(gsd->copyModule(1));
    std::optional<GsdModule> copy = gsd->copyModule(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, gsd->modules[0]);
    copy->prmReferences.clear();
    copy->prmBytes[0] = 9;
    EXPECT_EQ(gsd->modules[0].prmReferences.size(), 1);
    EXPECT_EQ(gsd->modules[0].prmBytes[0], 0);
}

// The tuple holds the index to move from, the index to move to and the expected order of the
// names.
class GsdMoveModule : public ::testing::TestWithParam<std::tuple<int, int, const char *>> {};

TEST_P(GsdMoveModule, ShiftsTheEntriesBetween)
{
    GsdFile gsd;
    for (const char *name : {"A", "B", "C", "D"}) {
        GsdModule m;
        m.name = QString::fromLatin1(name);
        gsd.selectedModules.push_back(m);
    }
    gsd.moveModule(std::get<0>(GetParam()), std::get<1>(GetParam()));
    QString order;
    for (const GsdModule &m : gsd.selectedModules)
        order += m.name;
    EXPECT_EQ(order, QString::fromLatin1(std::get<2>(GetParam())));
}

// The second number is the entry's index after the move: taking A from 0 to 2 gives BCAD, not
// BACD. The reverse direction shifts the entries between the other way, as 3 to 0 gives DABC. An
// index of -1 or 4 lies outside the four entries and leaves the order as it is.
INSTANTIATE_TEST_SUITE_P(Table, GsdMoveModule,
                         ::testing::Values(std::make_tuple(0, 2, "BCAD"), std::make_tuple(3, 0, "DABC"),
                                           std::make_tuple(2, 1, "ACBD"), std::make_tuple(1, 1, "ABCD"),
                                           std::make_tuple(0, 4, "ABCD"), std::make_tuple(-1, 0, "ABCD")));

// ---------------------------------------------------------------------------
// PrmText and ExtUserPrmData blocks.

TEST(GsdPrmText, LaterEntryWinsAndQuotedTextsKeepSemicolons)
{
    const auto gsd = decode("PrmText = 1\n"
                            "Text(0) = \"Off\"\n"
                            "Text(1) = \"first\"\n"
                            "Text( 1 ) = \"  later  \" ; comment\n"
                            "Text(0x0402) = \"a;b\"\n"
                            "Text(2) = \"unclosed\n"
                            "EndPrmText\n"
                            "PRMTEXT=2 ; second\n"
                            "TEXT(5)=\"Five\"\n"
                            "ENDPRMTEXT\n");
    ASSERT_EQ(gsd->textLists.size(), 2u);
    EXPECT_EQ(gsd->textLists[0].texts.size(), 5);
    EXPECT_EQ(gsd->valueText(1, 1), "later");
    EXPECT_EQ(gsd->valueText(1, 0x402), "a;b");
    EXPECT_EQ(gsd->valueText(1, 2), "");
    EXPECT_EQ(gsd->valueText(1, 7), "");
    EXPECT_EQ(gsd->valueText(2, 5), "Five");
    EXPECT_EQ(gsd->valueText(3, 5), "");
}

TEST(GsdPrmText, BlockWithoutEndIsDropped)
{
    const auto gsd = decode("PrmText = 1\nText(0) = \"Off\"\n");
    EXPECT_TRUE(gsd->textLists.empty());
}

// A type line ends in either a range or a list. A list leaves the minimum and maximum at -1, so
// allowedValueCount has to be looked at before those two are used. The comment after "1-254"
// contains commas and numbers that must not turn the range into a list. Changeable and Visible are
// false when their lines are absent.
TEST(GsdExtUserPrmData, RangesListsAndFlags)
{
    const auto gsd = decode("ExtUserPrmData = 5 \" Speed \" ; unit rpm\n"
                            "Unsigned8 1 1-254 \t; Default = 1, Max = 254\n"
                            "Prm_Text_Ref = 2\n"
                            "Changeable = 0 ; fixed\n"
                            "Visible = 1\n"
                            "EndExtUserPrmData\n"
                            "ExtUserPrmData=6 \"List\"\n"
                            "Unsigned8\t2\t1,2,4,8\n"
                            "EndExtUserPrmData\n"
                            "ExtUserPrmData = 7 \"Spaced range\"\n"
                            "Unsigned16 10 0 - 100\n"
                            "Changeable = 1\n"
                            "EndExtUserPrmData\n");
    ASSERT_EQ(gsd->definitions.size(), 3u);
    const ParameterDefinition &speed = gsd->definitions[0];
    EXPECT_EQ(speed.number, 5);
    EXPECT_EQ(speed.name, "Speed");
    EXPECT_EQ(speed.dataType, GsdUnsigned8);
    EXPECT_EQ(speed.defaultValue, 1);
    EXPECT_EQ(speed.minValue, 1);
    EXPECT_EQ(speed.maxValue, 254);
    EXPECT_EQ(speed.textListNumber, 2);
    EXPECT_FALSE(speed.changeable);
    EXPECT_TRUE(speed.visible);

    const ParameterDefinition &list = gsd->definitions[1];
    EXPECT_EQ(list.defaultValue, 2);
    EXPECT_EQ(list.minValue, -1);
    EXPECT_EQ(list.maxValue, -1);
    ASSERT_EQ(list.allowedValueCount, 4);
    EXPECT_EQ(std::vector<int>(list.allowedValues.begin(), list.allowedValues.begin() + 4),
              (std::vector<int>{1, 2, 4, 8}));
    EXPECT_FALSE(list.changeable);
    EXPECT_FALSE(list.visible);

    const ParameterDefinition &spaced = gsd->definitions[2];
    EXPECT_EQ(spaced.minValue, 0);
    EXPECT_EQ(spaced.maxValue, 100);
    EXPECT_TRUE(spaced.changeable);
}

// Bits 2 to 4 add up to 4 + 8 + 16 = 0x1C. A single Bit is stored as a field whose start and stop
// are equal, so the same mask code can serve both. The third block never ends and is dropped with
// a warning, so a lookup of its number returns a null pointer.
TEST(GsdExtUserPrmData, BitFieldsAndDroppedBlocks)
{
    const auto gsd = decode("ExtUserPrmData = 1 \"A\"\nBitArea( 2 - 4 ) 3 0-7\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 2 \"B\"\nBit(6) 1 0,1\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 3 \"Open\"\nUnsigned8 0 0-1\n");
    ASSERT_EQ(gsd->definitions.size(), 2u);
    EXPECT_EQ(gsd->definitions[0].startBit, 2);
    EXPECT_EQ(gsd->definitions[0].stopBit, 4);
    EXPECT_EQ(gsd->definitions[0].bitMask(), 0x1C);
    EXPECT_EQ(gsd->definitions[1].dataType, GsdBit);
    EXPECT_EQ(gsd->definitions[1].startBit, 6);
    EXPECT_EQ(gsd->definitions[1].stopBit, 6);
    EXPECT_EQ(gsd->definitions[1].allowedValueCount, 2);
    EXPECT_EQ(gsd->findDefinition(3), nullptr);
    EXPECT_TRUE(warned(*gsd, "ExtUserPrmData = 3"));
}

// Both definitions are read, but the first is the one found, and its default 7 is merged. Repeated
// entries in a PrmText block follow the opposite rule, where the later one wins.
TEST(GsdExtUserPrmData, FirstDefinitionOfANumberIsUsed)
{
    const auto gsd = decode("Ext_User_Prm_Data_Ref(0) = 1\n"
                            "ExtUserPrmData = 1 \"First\"\nUnsigned8 7 0-9\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 1 \"Second\"\nUnsigned8 8 0-9\nEndExtUserPrmData\n");
    EXPECT_EQ(gsd->findDefinition(1)->name, "First");
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{7}));
}

// ---------------------------------------------------------------------------
// Get and Set of parameter values.

struct ValueCase {
    const char *name;
    const char *typeLine;
    // Offset of the parameter's first byte; the table also uses values outside the array on
    // purpose.
    int byteStart;
    std::vector<int> before; // bytes 0..n-1 of the Modify array
    // 64 bits wide, so that an Unsigned32 such as 0xA1B2C3D4 and negative numbers both fit
    // unchanged.
    qint64 newValue;
    std::vector<int> after;
    // May differ from newValue, since writing cuts the value to its field and reading does not
    // restore a sign.
    qint64 readBack;
};

void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name; }

class GsdParameterValue : public ::testing::TestWithParam<ValueCase> {};

// Module and slave start from the same bytes and must give the same result, which ties the two
// pairs of functions to one behaviour. The text holds no reference, so userPrmLength stays 0;
// writing must go by the size of the array and not by that length.
TEST_P(GsdParameterValue, SetThenGetOnModuleAndSlave)
{
    const ValueCase &c = GetParam();
    const QByteArray text = QByteArray("ExtUserPrmData = 1 \"P\"\n") + c.typeLine + "\nEndExtUserPrmData\n";
    auto gsd = decode(text.constData());
    const ParameterDefinition &d = gsd->definitions.at(0);
    const ParameterReference ref{c.byteStart, 1};

    GsdModule module;
    for (size_t i = 0; i < c.before.size(); ++i) {
        module.prmBytes[i] = static_cast<std::uint8_t>(c.before[i]);
        gsd->userPrmBytes[i] = static_cast<std::uint8_t>(c.before[i]);
    }
    gsd->setModulePrmValue(c.newValue, module, ref, d);
    gsd->setUserPrmValue(c.newValue, ref, d);
    EXPECT_EQ(bytes(module.prmBytes, int(c.after.size())), c.after);
    EXPECT_EQ(bytes(gsd->userPrmBytes, int(c.after.size())), c.after);
    EXPECT_EQ(gsd->modulePrmValue(module, ref, d), c.readBack);
    EXPECT_EQ(gsd->userPrmValue(ref, d), c.readBack);
}

// BitArea traced: the mask for bits 2 to 4 is 0x1C, so 0xFF becomes 0xE3, and 5 shifted left by 2
// adds 0x14, giving 0xF7. With 0x0D the low three bits are kept, again 5. Signed types read back
// as their unsigned pattern: -2 is stored as 0xFF, 0xFE and read as 65534. A two byte field at
// offset 244 would need offset 245, which is past the array, so it reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GsdParameterValue,
    ::testing::Values(
        ValueCase{"Bit", "Bit(3) 0 0-1", 0, {0xF0}, 1, {0xF8}, 1},
        ValueCase{"BitUsesBit0OfTheValue", "Bit(3) 0 0-1", 0, {0xFF}, 2, {0xF7}, 0},
        ValueCase{"BitArea", "BitArea(2-4) 0 0-7", 1, {0, 0xFF}, 5, {0, 0xF7}, 5},
        ValueCase{"BitAreaKeepsLowBits", "BitArea(2-4) 0 0-7", 0, {0x00}, 0x0D, {0x14}, 5},
        ValueCase{"Unsigned8", "Unsigned8 0 0-255", 2, {1, 2, 3}, 0x1AB, {1, 2, 0xAB}, 0xAB},
        ValueCase{"Signed8ReadsUnsigned", "Signed8 0 -128-127", 0, {0}, -1, {0xFF}, 255},
        ValueCase{"Unsigned16", "Unsigned16 0 0-65535", 1, {0, 0, 0}, 0x1234, {0, 0x12, 0x34}, 0x1234},
        ValueCase{"Signed16ReadsUnsigned", "Signed16 0 -100-100", 0, {0, 0}, -2, {0xFF, 0xFE}, 65534},
        ValueCase{
            "Unsigned32", "Unsigned32 0 0-10", 0, {0, 0, 0, 0, 9}, 0xA1B2C3D4, {0xA1, 0xB2, 0xC3, 0xD4, 9}, 0xA1B2C3D4},
        ValueCase{"NoType", "Prm_Text_Ref = 1", 0, {7}, 5, {7}, 0},
        ValueCase{"FieldPastTheArrayIsLeftAlone", "Unsigned16 0 0-65535", 244, {}, 0x1234, {}, 0},
        ValueCase{"NegativeOffsetIsLeftAlone", "Unsigned8 0 0-255", -1, {3}, 9, {3}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Data beyond the arrays: kept as far as it fits, the rest dropped with a
// warning that quotes the line.

QByteArray numberList(int count, const char *item)
{
    QByteArrayList items;
    for (int i = 0; i < count; ++i)
        items << item;
    return items.join(',');
}

// Two limits apply in turn. The list itself is cut at 256 items, and then the array takes just its
// kGsdPrmBytes, of which index 244 is the last. The overflow is reported with the start of the
// line quoted.
TEST(GsdOverlong, ByteListOver256Items)
{
    const QByteArray text = "User_Prm_Data = " + numberList(300, "0x11") + "\n";
    const auto gsd = decode(text.constData());
    EXPECT_EQ(gsd->userPrmLength, kGsdPrmBytes);
    EXPECT_EQ(gsd->defaultUserPrmBytes[244], 0x11);
    EXPECT_TRUE(warned(*gsd, "line 1: \"User_Prm_Data = 0x11,0x11"));
    EXPECT_TRUE(warned(*gsd, "more than 256 bytes"));
}

// Modules of large modular stations carry far more identifier bytes than
// short ones; every byte is kept and counted.
struct LongModuleCase {
    const char *name;
    std::vector<int> config;
    int bytesPerLine; // the list goes on over continuation lines; 0: one line
    int in;
    int out;
};

void PrintTo(const LongModuleCase &c, std::ostream *os) { *os << c.name; }

// Lets a table row build a long byte list from runs and single values, such as 15 equal bytes
// followed by a hand-written tail.
std::vector<int> concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const std::vector<int> &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The separator is written before an item, so no comma trails the list. With 16 bytes per line, a
// list of 35 breaks before items 16 and 32 and covers three lines; a value of 0 skips the modulo
// and keeps everything on one line.
QByteArray moduleText(const LongModuleCase &c)
{
    QByteArray text = "Module = \"Long\" ";
    for (size_t i = 0; i < c.config.size(); ++i) {
        if (i > 0)
            text += c.bytesPerLine > 0 && i % size_t(c.bytesPerLine) == 0 ? ",\\\n" : ",";
        text += "0x" + QByteArray::number(c.config[i], 16);
    }
    return text + "\n1\nEndModule\n";
}

class GsdLongModules : public ::testing::TestWithParam<LongModuleCase> {};

// An empty warning list matters as much as the bytes, since dropped data is reported there; on
// failure the warnings are printed to show what was cut.
TEST_P(GsdLongModules, KeepAndCountEveryIdentifierByte)
{
    const LongModuleCase &c = GetParam();
    const auto gsd = decode(moduleText(c).constData());
    EXPECT_TRUE(gsd->warnings().isEmpty()) << gsd->warnings().join(u'\n').toStdString();
    ASSERT_EQ(gsd->modules.size(), 1u);
    const GsdModule &m = gsd->modules[0];
    EXPECT_EQ(config(m), c.config);
    EXPECT_EQ(m.inputBytes(), c.in);
    EXPECT_EQ(m.outputBytes(), c.out);
}

// In the first row, each 0x83 group gives one word, so two groups make 4 output bytes beside the
// 15 single input bytes. The last row has 244 bytes, the largest count that is still accepted; the
// next test starts at 245.
INSTANTIATE_TEST_SUITE_P(
    Table, GsdLongModules,
    ::testing::Values(
        // The length byte of the second output word is byte 22.
        LongModuleCase{"TwoOutputWordsAcrossByte21",
                       concat({std::vector<int>(15, 0x10), {0x83, 0x40, 0, 0, 0, 0x83, 0x40, 0, 0, 0}}), 0, 15, 4},
        LongModuleCase{
            "ThirtyFiveBytesOverThreeLines",
            concat({{0xCF, 0x41, 0x43}, std::vector<int>(15, 0), {0x13, 0x23, 0xCC, 0x47, 0x45}, std::vector<int>(12, 0)}),
            16, 24, 24},
        LongModuleCase{"FiftyOneBytes", concat({std::vector<int>(50, 0x20), {0x5F}}), 10, 32, 50},
        LongModuleCase{"AsManyAsASlaveHolds", std::vector<int>(244, 0x10), 32, 244, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A module that needs more identifier bytes than a slave's whole
// configuration holds can never be configured: it is left out, named in the
// warning, and the modules after it keep their reference numbers.
TEST(GsdTooLongModule, IsLeftOutAndNamed)
{
    const QByteArray text = "Module = \"Small\" 0x10\nEndModule\n"
                            "Module = \"Big\" "
                            + numberList(245, "0x10")
                            + "\nExt_Module_Prm_Data_Len = 1\nEndModule\n"
                              "Module = \"Huge\" "
                            + numberList(300, "0x10")
                            + "\nEndModule\n"
                              "Module = \"Last\" 0x20\nEndModule\n";
    const auto gsd = decode(text.constData());
    EXPECT_EQ(moduleNames(*gsd), (std::vector<QString>{"Small", "Last"}));
    EXPECT_EQ(gsd->modules.at(1).moduleReference, 4);
    EXPECT_TRUE(warned(*gsd, "line 3: \"Module = \"Big\""));
    EXPECT_TRUE(warned(*gsd, "module \"Big\" has 245 identifier bytes, more than the 244 of a slave's whole "
                             "configuration; the module is left out"));
    EXPECT_TRUE(warned(*gsd, "module \"Huge\" has more than 256 identifier bytes"));
}

// From offset 240, five of the eight values fit in 240 to 244, so the length is 245 and the last
// byte is 5. Blocks that start at 300 or -5 write nothing, do not change the length and give one
// warning each. In the module, the declared length 300 is cut to 245, and the value at offset 244
// is kept while its neighbour is dropped.
TEST(GsdOverlong, ConstantBlocksPastOffset244)
{
    const auto partly = decode("Ext_User_Prm_Data_Const(240) = 1,2,3,4,5,6,7,8\n");
    EXPECT_EQ(partly->userPrmLength, 245);
    EXPECT_EQ(bytes(partly->defaultUserPrmBytes, 245).back(), 5);
    EXPECT_TRUE(warned(*partly, "line 1: \"Ext_User_Prm_Data_Const(240)"));

    const auto outside = decode("Ext_User_Prm_Data_Const(300) = 1\nExt_User_Prm_Data_Const(-5) = 1,2\n");
    EXPECT_EQ(outside->userPrmLength, 0);
    EXPECT_EQ(outside->warnings().size(), 2);

    const auto module = decode("Module = \"M\" 0x10\nExt_Module_Prm_Data_Len = 300\n"
                               "Ext_User_Prm_Data_Const(244) = 1,2\nEndModule\n");
    EXPECT_EQ(module->modules.at(0).prmLength, 245);
    EXPECT_EQ(module->modules.at(0).defaultPrmBytes[244], 1);
    EXPECT_TRUE(warned(*module, "Ext_Module_Prm_Data_Len = 300"));
    EXPECT_TRUE(warned(*module, "Ext_User_Prm_Data_Const(244)"));
}

// A default that straddles the end is written as far as it fits: the high byte 0x12 lands at
// offset 244 and 0x34 is dropped. Reading a parameter there through userPrmValue() instead gives
// 0, because the whole field must lie inside the array.
TEST(GsdOverlong, ReferencePastOffset244)
{
    const auto gsd = decode("Ext_User_Prm_Data_Ref(244) = 1\n"
                            "ExtUserPrmData = 1 \"W\"\nUnsigned16 0x1234 0-65535\nEndExtUserPrmData\n"
                            "Module = \"M\" 0x10\nExt_User_Prm_Data_Ref(500) = 1\nEndModule\n");
    EXPECT_EQ(gsd->userPrmLength, 245);
    EXPECT_EQ(gsd->defaultUserPrmBytes[244], 0x12);
    EXPECT_TRUE(warned(*gsd, "Ext_User_Prm_Data_Ref(244) = 1"));
    EXPECT_TRUE(warned(*gsd, "module \"M\": Ext_User_Prm_Data_Ref(500) = 1"));
}

// Twenty values are given and the first 16 are kept; the definition itself survives, with a
// warning about its type line.
TEST(GsdOverlong, MoreThan16AllowedValues)
{
    const QByteArray text = "ExtUserPrmData = 1 \"L\"\nUnsigned8 0 " + numberList(20, "3") + "\nEndExtUserPrmData\n";
    const auto gsd = decode(text.constData());
    EXPECT_EQ(gsd->definitions.at(0).allowedValueCount, 16);
    EXPECT_TRUE(warned(*gsd, "line 2: \"Unsigned8 0 3,3"));
}

// A field that starts inside the byte is cut at bit 7, so 4-10 becomes 4-7 with mask 0xF0. A field
// that starts above bit 7 gets mask 0, and its default then changes nothing. The definitions
// remain usable in both cases, and the warnings quote the type lines.
TEST(GsdOverlong, BitFieldsOutsideTheByte)
{
    const auto gsd = decode("Ext_User_Prm_Data_Const(0) = 0,0,0\n"
                            "Ext_User_Prm_Data_Ref(0) = 1\n"
                            "Ext_User_Prm_Data_Ref(1) = 2\n"
                            "Ext_User_Prm_Data_Ref(2) = 3\n"
                            "ExtUserPrmData = 1 \"Wide\"\nBitArea(4-10) 15 0-127\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 2 \"Outside\"\nBitArea(9-12) 3 0-7\nEndExtUserPrmData\n"
                            "ExtUserPrmData = 3 \"Bit 9\"\nBit(9) 1 0-1\nEndExtUserPrmData\n");
    const ParameterDefinition &wide = gsd->definitions.at(0);
    EXPECT_EQ(wide.stopBit, 7);
    EXPECT_EQ(wide.bitMask(), 0xF0);
    EXPECT_EQ(gsd->definitions.at(1).bitMask(), 0);
    EXPECT_EQ(gsd->definitions.at(2).bitMask(), 0);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0xF0, 0, 0}));
    EXPECT_TRUE(warned(*gsd, "line 6: \"BitArea(4-10) 15 0-127\""));
    EXPECT_TRUE(warned(*gsd, "line 9: \"BitArea(9-12) 3 0-7\""));
    EXPECT_TRUE(warned(*gsd, "line 12: \"Bit(9) 1 0-1\""));

    // With an empty mask, setting a value must leave the byte alone and reading must give 0, so
    // later edits cannot spill into neighbouring bits.
    const ParameterReference outside{1, 2};
    gsd->setUserPrmValue(7, outside, gsd->definitions.at(1));
    EXPECT_EQ(gsd->userPrmBytes[1], 0);
    EXPECT_EQ(gsd->userPrmValue(outside, gsd->definitions.at(1)), 0);
}

// The 5000 marks and the closing line form one list of 5001 values, cut to the 245 the array
// holds. The chain is long enough to expose joining that recurses once per line, and Max_Module
// shows that reading goes on right after it.
TEST(GsdOverlong, LongContinuationChainIsOneLine)
{
    QByteArray text = "User_Prm_Data = ";
    for (int i = 0; i < 5000; ++i)
        text += "1,\\\n";
    text += "2\nMax_Module = 3\n";
    const auto gsd = decode(text.constData());
    EXPECT_EQ(gsd->userPrmLength, 245);
    EXPECT_EQ(gsd->maxModules, 3);
}

// ---------------------------------------------------------------------------
// Files.

TEST(GsdFile, MissingFileKeepsTheDefaults)
{
    GsdFile gsd;
    EXPECT_FALSE(gsd.parse(QStringLiteral("/nonexistent/none.gsd")));
    EXPECT_EQ(gsd.error(), GsdFile::Error::FileNotFound);
    EXPECT_TRUE(gsd.errorString().contains("/nonexistent/none.gsd"));
    EXPECT_TRUE(gsd.modules.empty());
    EXPECT_EQ(gsd.maxModules, 1);
    EXPECT_EQ(gsd.maxInputLen, -1);
    EXPECT_EQ(gsd.maxDataLen, -1);
    EXPECT_EQ(gsd.maxUserPrmDataLen, 0);
}

// Decoding takes memory many times a file's size: a file above the limit
// is refused by its size alone, and the model keeps its defaults.
TEST(GsdFile, FileAboveTheSizeLimitIsRefusedBeforeItIsRead)
{
    test::TempHome home;
    // The first size is the smallest that is refused. One byte over 16 MiB still prints as "16.0"
    // with one decimal, so the message can show the same figure twice. resize() sets the length
    // without the test having to write any content.
    for (const qint64 size : {kGsdFileLimit.bytes + 1, 40 * kMebibyte}) {
        QFile big(home.file("big.gsd"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(size));
        big.close();
        GsdFile gsd;
        EXPECT_FALSE(gsd.parse(home.file("big.gsd")));
        EXPECT_EQ(gsd.error(), GsdFile::Error::FileTooLarge);
        EXPECT_EQ(gsd.errorString(), QDir::toNativeSeparators(home.file("big.gsd")) + " is "
                                         + (size == 40 * kMebibyte ? "40.0" : "16.0")
                                         + " MiB; a GSD file is at most 16 MiB");
        EXPECT_TRUE(gsd.modules.empty());
    }
}

// The first file is not valid UTF-8, so it has to be read as Windows-1252, where 0x80 is the euro
// sign. The second starts with a UTF-8 byte order mark, which must be removed, or the keyword on
// the first line would not match.
TEST(GsdFile, Windows1252AndUtf8Texts)
{
    test::TempHome home;
    // The literal is split after \xE7 because a hex escape takes every hex digit that follows, and
    // the "a" of "ais" would become part of it.
    home.write("latin.gsd", "PrmText = 1\nText(1) = \"Fran\xE7"
                            "ais \x80\"\nEndPrmText\nVendor_Name = \"M\xFC"
                            "ller\"\n");
    home.write("utf8.gsd", "\xEF\xBB\xBFVendor_Name = \"M\xC3\xBCller\"\n");
    GsdFile latin;
    ASSERT_TRUE(latin.parse(home.file("latin.gsd")));
    EXPECT_EQ(latin.valueText(1, 1), QString::fromUtf8("Français €"));
    EXPECT_EQ(latin.vendorName, QString::fromUtf8("\"Müller\""));
    GsdFile utf8;
    ASSERT_TRUE(utf8.parse(home.file("utf8.gsd")));
    EXPECT_EQ(utf8.vendorName, QString::fromUtf8("\"Müller\""));
    EXPECT_EQ(utf8.filePath, home.file("utf8.gsd"));
}

// Decoding twice must give one module, not two, so earlier results have to be cleared first. The
// last call shows that parseData() resets the model as well, not just parse(): the modules are
// gone and maxModules is back at 1.
TEST(GsdFile, DecodingAgainStartsFromTheDefaults)
{
    test::TempHome home;
    home.write("a.gsd", "Max_Module = 4\nModule = \"A\" 0x10\nEndModule\nUser_Prm_Data = 1,2\n");
    GsdFile gsd;
    ASSERT_TRUE(gsd.parse(home.file("a.gsd")));
    ASSERT_TRUE(gsd.parse(home.file("a.gsd")));
    EXPECT_EQ(gsd.modules.size(), 1u);
    EXPECT_EQ(gsd.userPrmLength, 2);
    gsd.parseData(u"Vendor_Name = x");
    EXPECT_TRUE(gsd.modules.empty());
    EXPECT_EQ(gsd.maxModules, 1);
}

} // namespace
