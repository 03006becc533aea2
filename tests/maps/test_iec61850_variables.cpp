#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/language_table.h"
#include "maps/iec61850_variables.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

using namespace gw;
using namespace gw::iec61850;

namespace {

// Builds a row that passes the check unless an argument says otherwise. Conversion is preset to
// "None" because an empty one is a failure. The read-only flag and the mnemonic keep the defaults
// of VariableRow.
VariableRow variable(const char *name, const char *type, const char *position, const char *startBit = "",
                     const char *factor = "None", const char *enable = "Y")
{
    VariableRow row;
    row.enable = enable;
    row.name = QString::fromUtf8(name);
    row.type = type;
    row.position = position;
    row.startBit = startBit;
    row.conversion = "None";
    row.factor = factor;
    return row;
}

struct CheckCase {
    const char *name;
    VariableRow row;     // checked as row 2, behind a row that passes
    const char *message; // after "Error row 2"; empty: passes
};

class VariableChecks : public ::testing::TestWithParam<CheckCase> {};

// The case is checked as the second row, so its message must carry the number 2. It runs once with
// a point and once with a comma as the decimal separator, and the outcome has to be the same for
// both.
TEST_P(VariableChecks, FirstFailureOfTheRow)
{
    const CheckCase &c = GetParam();
    const QList<VariableRow> rows{variable("Level", "Int", "0"), c.row};
    // An empty message means that the row passes, so the "Error row 2" prefix is added only if
    // there is text to follow it.
    const QString expected = *c.message ? QStringLiteral("Error row 2") + QString::fromUtf8(c.message) : QString();
    for (QChar separator : {u'.', u','})
        EXPECT_EQ(checkFailure(rows, LanguageTable(), separator), expected) << "separator " << char(separator.unicode());
}

const char *const kPosition = "!! Position must be between 0 and 1437";
// The trailing blank belongs to the message. The texts are compared exactly, so trimming it here
// would make the cases fail.
const char *const kStartBit = "!! Start Bit must be Selected ";
const char *const kFactor = "!! Molt. Factor must be a valid Float";

// Takes the row by value and returns the changed copy, so it can wrap a call of variable(), which
// has no argument for the conversion.
VariableRow withConversion(VariableRow row, const char *conversion)
{
    row.conversion = conversion;
    return row;
}

INSTANTIATE_TEST_SUITE_P(
    Table, VariableChecks,
    ::testing::Values(
        CheckCase{"Position1437Passes", variable("Tank", "Float", "1437"), ""},
        CheckCase{"Position1438Fails", variable("Tank", "Float", "1438"), kPosition},
        CheckCase{"NegativePositionFails", variable("Tank", "Int", "-1"), kPosition},
        CheckCase{"WordAsPositionFails", variable("Tank", "Int", "ten"), kPosition},
        CheckCase{"DisabledRowIsNotChecked", variable("Tank", "Int", "5000", "", "x", "N"), ""},
        CheckCase{"LowerCaseEnableIsChecked", variable("Tank", "Int", "5000", "", "None", " y "), kPosition},
        CheckCase{"DigitalWithoutStartBitFails", variable("Alarm", "Digital (Bit)", "3", " "), kStartBit},
        CheckCase{"DigitalInAnyCaseNeedsStartBit", variable("Alarm", "digital (bit)", "3"), kStartBit},
        CheckCase{"DigitalWithStartBitPasses", variable("Alarm", "Digital (Bit)", "3", "7"), ""},
        CheckCase{"IntWithoutStartBitPasses", variable("Count", "Int", "3"), ""},
        CheckCase{"ConversionMissingFails", withConversion(variable("Count", "Int", "3"), " "),
                  "!! Conversion must be Selected "},
        CheckCase{"FactorNoneInLowerCasePasses", variable("Count", "Int", "3", "", " none "), ""},
        CheckCase{"FactorWithDecimalCommaPasses", variable("Count", "Int", "3", "", "0,5"), ""},
        CheckCase{"FactorWithDecimalPointPasses", variable("Count", "Int", "3", "", "2.5"), ""},
        CheckCase{"FactorWordFails", variable("Count", "Int", "3", "", "double"), kFactor},
        CheckCase{"FactorEmptyFails", variable("Count", "Int", "3", "", ""), kFactor},
        CheckCase{"LatinOneNamePasses", variable("Température", "Float", "3"), ""},
        CheckCase{"NameOfTheRowBeforeFails", variable(" Level ", "Float", "3"),
                  "!! Name \"Level\" is also the name of row 1: a client tells the variables by their "
                  "names"},
        CheckCase{"NameOfTheRowBeforeWhenDisabledPasses", variable("Level", "Float", "3", "", "x", "N"), ""},
        CheckCase{"NameAboveU00FFFails", variable("Druck €", "Float", "3"),
                  "!! Name holds \"€\" (U+20AC), which the gateway cannot store: use characters up to U+00FF"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VariableList, EmptyNameEndsTheListForCheckAndSave)
{
    GridTable grid = makeGrid();
    fillGrid(grid, {variable("Level", "Int", "12"), variable("  ", "Int", "0"), variable("Late", "Int", "9999")});
    const QList<VariableRow> used = usedRows(grid);
    ASSERT_EQ(used, QList<VariableRow>{variable("Level", "Int", "12")});
    EXPECT_TRUE(checkFailure(used, LanguageTable(), u'.').isEmpty());
    // The file's rows after an empty name are not checked either.
    EXPECT_TRUE(
        checkFailure({variable("", "Int", "0"), variable("Late", "Int", "9999")}, LanguageTable(), u'.').isEmpty());
}

// The factor keeps its decimal comma, and a disabled row is saved even though its position is out
// of range. Length is written as 4 for both rows without being a field set here. The version
// comment follows the closing root tag and is written for an empty list too.
TEST(VariableFile, WrittenAsTypedWithLengthFour)
{
    test::TempHome home;
    VariableRow readOnly = variable("Level", "Float", "12", "", "0,5");
    readOnly.readOnly = "Y";
    readOnly.conversion = "Int to Float";
    readOnly.mnemonic = "tank <1>";
    const QList<VariableRow> rows{readOnly, variable("Spare", "Int", "5000", "", "None", "N")};
    ASSERT_TRUE(write(home.file("IEC61850_Variables.xml"), rows));
    EXPECT_EQ(home.read("IEC61850_Variables.xml"),
              QByteArray("<IEC61850_Variables>"
                         "<row Enable=\"Y\" Name=\"Level\" Type=\"Float\" Length=\"4\" ReadOnly=\"Y\" Position=\"12\" "
                         "StartBit=\"\" Conversion=\"Int to Float\" MultiplicationFactor=\"0,5\" Mnemonic=\"tank &lt;1&gt;\"/>"
                         "<row Enable=\"N\" Name=\"Spare\" Type=\"Int\" Length=\"4\" ReadOnly=\"N\" Position=\"5000\" "
                         "StartBit=\"\" Conversion=\"None\" MultiplicationFactor=\"None\" Mnemonic=\"\"/>"
                         "</IEC61850_Variables><!--SW_VERSION = 1.000-->"));
    const VariablesLoad load = read(home.file("IEC61850_Variables.xml"));
    EXPECT_TRUE(load.result);
    EXPECT_EQ(load.rows, rows);

    EXPECT_EQ(serialize({}), QByteArray("<IEC61850_Variables/><!--SW_VERSION = 1.000-->"));
}

TEST(VariableFile, ReadingDefaultsAndRefusals)
{
    test::TempHome home;
    home.write("a.xml", "<IEC61850_Variables><row Name=\"Flow\" Length=\"2\" Position=\"7\"/><x Enable=\"N\"/>"
                        "</IEC61850_Variables>");
    VariablesLoad load = read(home.file("a.xml"));
    ASSERT_TRUE(load.result);
    VariableRow flow;
    flow.name = "Flow";
    flow.position = "7";
    VariableRow disabled;
    disabled.enable = "N";
    EXPECT_EQ(load.rows, (QList<VariableRow>{flow, disabled}));
    EXPECT_TRUE(serialize(load.rows).contains("<row Enable=\"Y\" Name=\"Flow\" Type=\"\" Length=\"4\" ReadOnly=\"N\""));

    EXPECT_TRUE(read(home.file("missing.xml")).result);
    EXPECT_TRUE(read(home.file("missing.xml")).rows.isEmpty());

    home.write("bad.xml", "<IEC61850_Variables><row");
    load = read(home.file("bad.xml"));
    EXPECT_FALSE(load.result);
    EXPECT_TRUE(load.result.message.contains("bad.xml"));

    home.write("full.xml",
               "<IEC61850_Variables>" + QByteArray("<row Name=\"v\"/>").repeated(513) + "</IEC61850_Variables>");
    load = read(home.file("full.xml"));
    EXPECT_FALSE(load.result);
    EXPECT_TRUE(load.result.message.endsWith("full.xml: 513 rows, but the variable list holds at most 512"))
        << load.result.message.toStdString();
}

// The grid has 513 rows: row 0 and then 512 for variables. The hidden length column comes after
// the visible ones, so its index equals their count and can end the loop over the columns that
// must be empty.
TEST(VariableGrid, ResetRowsAreEnabledAndEmpty)
{
    GridTable grid = makeGrid();
    EXPECT_EQ(grid.rowCount(), 513);
    EXPECT_EQ(grid.visibleColumnCount(), LengthColumn);
    EXPECT_EQ(grid.hiddenColumnCount(), 1);
    // Puts old text far below the single row filled next. It must be gone afterwards, which shows
    // that filling also resets the rows it has no data for.
    grid.setText(7, PositionColumn, "stale");
    fillGrid(grid, {variable("Level", "Int", "1")});
    EXPECT_EQ(grid.text(1, NameColumn), QString("Level"));
    EXPECT_EQ(grid.text(1, LengthColumn), QString("4"));
    for (int c = NameColumn; c < LengthColumn; ++c)
        EXPECT_TRUE(grid.text(7, c).isEmpty()) << "column " << c;
    EXPECT_EQ(grid.text(7, EnableColumn), QString("Y"));
}

// Type and conversion texts are matched without regard to case or outer blanks, and an unknown or
// empty type falls back to Int. Factors accept point and comma whichever separator is passed. The
// result tells "none" apart from text that is no number, which has no value. Integers are decimal
// only, and 99999999999 is refused rather than wrapped because it does not fit 32 bits.
TEST(VariableReadings, SharedByCheckAndCompiler)
{
    EXPECT_EQ(typeOf(" FLOAT "), VariableType::Float);
    EXPECT_EQ(typeOf("Word"), VariableType::Int);
    EXPECT_EQ(typeOf(""), VariableType::Int);
    EXPECT_EQ(conversionCode(" float to int"), 2);
    EXPECT_EQ(conversionCode("Int to Float"), 1);
    EXPECT_EQ(conversionCode("None"), 0);
    // 0.5 and 2.5 have exact binary forms, so comparing the floats for equality is sound here; a
    // factor such as 0.1 would depend on how it is rounded.
    EXPECT_EQ(factorOf("0,5", u'.').value, 0.5f);
    EXPECT_EQ(factorOf("2.5", u',').value, 2.5f);
    EXPECT_TRUE(factorOf("NONE", u'.').none);
    EXPECT_FALSE(factorOf("x", u'.').value.has_value());
    EXPECT_EQ(integerOf(" 12 "), 12);
    EXPECT_FALSE(integerOf("0x10").has_value());
    EXPECT_FALSE(integerOf("99999999999").has_value());
    EXPECT_TRUE(isEnabled(VariableRow{}));
}

} // namespace
