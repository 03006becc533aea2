/*
 * Pins the table of BACnet broadcast distribution rows on its way from grid to file and back. Rows
 * are put into a grid with fillGrid, judged there by checkFailures or collected by usedRows, and
 * the collected rows are written to XML and read again. The file tests work in a temporary folder
 * of their own and compare the written bytes exactly.
 */
#include <gtest/gtest.h>

#include "app/grid_ops.h"
#include "app/language_table.h"
#include "app/variant.h"
#include "maps/bacnet_bdt.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

using namespace gw;
using bacnet_bdt::BdtRow;

namespace {

// The values are placed by position, so this order has to match the order of the fields in BdtRow.
// The mnemonic may be left out because the row checks below do not depend on it.
BdtRow bdt(const char *enable, const char *ip, const char *mask, const char *port, const char *mnemonic = "")
{
    return BdtRow{enable, ip, mask, port, mnemonic};
}

struct BdtCase {
    const char *name;
    BdtRow row;
    QString expected; // message after "Error row 1"; empty: passes
};

class BdtChecks : public ::testing::TestWithParam<BdtCase> {};

TEST_P(BdtChecks, FirstFailureOfTheRow)
{
    const BdtCase &c = GetParam();
    const LanguageTable texts;
    GridTable grid = bacnet_bdt::makeGrid();
    // The check reads the grid and not the row, so the case passes through the same cells a user
    // would edit. The nine remaining rows are enabled but have no address, and so add no failures
    // of their own.
    bacnet_bdt::fillGrid(grid, {c.row});
    EXPECT_EQ(bacnet_bdt::checkFailures(grid, texts),
              c.expected.isEmpty() ? QStringList() : QStringList{"Error row 1" + c.expected});
}

const QString kIp = QStringLiteral("!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
const QString kMask = QStringLiteral("!! SubNet Mask must be a valid Mask (Ex. 255.255.255.0)");
const QString kPort = QStringLiteral("!! Port must be between 0 and 65535");

// A row is checked just when it is enabled, in either letter case, and its address is not blank.
// DisabledNotChecked has three bad values and still passes, and an address of two spaces counts as
// none. The port range includes its end: 65535 passes and 65536 fails.
INSTANTIATE_TEST_SUITE_P(Table, BdtChecks,
                         ::testing::Values(BdtCase{"Valid", bdt("Y", "192.168.1.10", "255.255.255.0", "47808"), ""},
                                           BdtCase{"PartAbove255", bdt("Y", "192.168.1.256", "255.255.255.0", "47808"),
                                                   kIp},
                                           BdtCase{"ThreeParts", bdt("y", "192.168.1", "255.255.255.0", "47808"), kIp},
                                           BdtCase{"DisabledNotChecked", bdt("N", "192.168.1.256", "x", "x"), ""},
                                           BdtCase{"NoAddressNotChecked", bdt("Y", "  ", "x", "x"), ""},
                                           BdtCase{"BadMask", bdt("Y", "10.0.0.1", "255.255.0", "1"), kMask},
                                           BdtCase{"EmptyMask", bdt("Y", "10.0.0.1", "", "1"), kMask},
                                           BdtCase{"Port65535", bdt("Y", "10.0.0.1", "255.0.0.0", "65535"), ""},
                                           BdtCase{"Port65536", bdt("Y", "10.0.0.1", "255.0.0.0", "65536"), kPort},
                                           BdtCase{"PortText", bdt("Y", "10.0.0.1", "255.0.0.0", "abc"), kPort},
                                           BdtCase{"PortEmpty", bdt("Y", "10.0.0.1", "255.0.0.0", ""), kPort}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BdtFile, WrittenAsTypedInGridOrder)
{
    test::TempHome home;
    GridTable grid = bacnet_bdt::makeGrid();
    bacnet_bdt::fillGrid(
        grid, {bdt("Y", "10.0.0.1", "255.0.0.0", "47808", "a&b"), BdtRow{}, bdt("N", " 10.0.0.3 ", "x", "y", "third")});
    // A row is kept for having content, not for being enabled or valid: the third one is disabled
    // and its mask is "x".
    const QList<BdtRow> used = bacnet_bdt::usedRows(grid);
    // The empty second row does not cut the table short: the third is kept.
    ASSERT_EQ(used.size(), 2);
    ASSERT_TRUE(bacnet_bdt::write(home.file("BACnet_BDT.xml"), used, Variant::lookup(7)));
    // The comparison is byte for byte: attribute order, the absence of line breaks, the escaped
    // ampersand and the version comment after the root all matter. The spaces around the third
    // row's address are kept.
    EXPECT_EQ(home.read("BACnet_BDT.xml"),
              QByteArray("<BACnet_BDT>"
                         "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" Port=\"47808\" Mnemonic=\"a&amp;b\"/>"
                         "<row Enable=\"N\" IP_Address=\" 10.0.0.3 \" SubNet_Mask=\"x\" Port=\"y\" Mnemonic=\"third\"/>"
                         "</BACnet_BDT><!--SW_VERSION = 1.201-->"));
    // Reading has to undo the escaping and accept the comment behind the root, so that the rows
    // come back equal to those written.
    const bacnet_bdt::BdtLoad load = bacnet_bdt::read(home.file("BACnet_BDT.xml"));
    EXPECT_TRUE(load.result);
    EXPECT_EQ(load.rows, used);

    // With no rows the file is still written, holding an empty root element.
    ASSERT_TRUE(bacnet_bdt::write(home.file("empty.xml"), {}, Variant::lookup(7)));
    EXPECT_EQ(home.read("empty.xml"), QByteArray("<BACnet_BDT/><!--SW_VERSION = 1.201-->"));
}

TEST(BdtFile, ALinkInPlaceOfTheFileIsReplacedAndItsTargetKept)
{
    test::TempHome home;
    home.write("outside/BACnet_BDT.xml", "outside");
    ASSERT_TRUE(QFile::link(home.file("outside/BACnet_BDT.xml"), home.file("BACnet_BDT.xml")));
    // Opening the path for writing would follow the link and overwrite the file outside. The
    // checks below therefore look at the link, the new content and the old target separately.
    ASSERT_TRUE(bacnet_bdt::write(home.file("BACnet_BDT.xml"), {}, Variant::lookup(7)));
    EXPECT_FALSE(QFileInfo(home.file("BACnet_BDT.xml")).isSymLink());
    EXPECT_EQ(home.read("BACnet_BDT.xml"), QByteArray("<BACnet_BDT/><!--SW_VERSION = 1.201-->"));
    EXPECT_EQ(home.read("outside/BACnet_BDT.xml"), "outside");
}

TEST(BdtFile, ReadingDefaultsAndRefusals)
{
    test::TempHome home;
    // A missing Enable is read as "Y" and other missing attributes as empty text. The element's
    // name is not compared: "other" gives a row as well.
    home.write("a.xml", "<BACnet_BDT><row IP_Address=\"1.2.3.4\"/><other Enable=\"N\"/></BACnet_BDT><!--c-->");
    bacnet_bdt::BdtLoad load = bacnet_bdt::read(home.file("a.xml"));
    EXPECT_TRUE(load.result);
    EXPECT_EQ(load.rows, (QList<BdtRow>{bdt("Y", "1.2.3.4", "", ""), bdt("N", "", "", "")}));

    // A missing file counts as an empty table, unlike a damaged one, which is refused with a
    // message naming the file.
    EXPECT_TRUE(bacnet_bdt::read(home.file("missing.xml")).result);
    EXPECT_TRUE(bacnet_bdt::read(home.file("missing.xml")).rows.isEmpty());

    home.write("bad.xml", "<BACnet_BDT><row");
    load = bacnet_bdt::read(home.file("bad.xml"));
    EXPECT_FALSE(load.result);
    EXPECT_TRUE(load.result.message.contains("bad.xml"));

    // Eleven is one more than the table holds. The load is refused as a whole instead of being cut
    // to ten rows.
    QByteArray eleven = "<BACnet_BDT>";
    for (int i = 0; i < 11; ++i)
        eleven += "<row IP_Address=\"1.2.3.4\"/>";
    home.write("eleven.xml", eleven + "</BACnet_BDT>");
    load = bacnet_bdt::read(home.file("eleven.xml"));
    EXPECT_FALSE(load.result);
    EXPECT_TRUE(load.result.message.endsWith("eleven.xml: 11 rows, but the broadcast distribution table holds at most 10"))
        << load.result.message.toStdString();
}

TEST(BdtGrid, ResetShowsTenEnabledEmptyRows)
{
    GridTable grid = bacnet_bdt::makeGrid();
    // Old text is planted first, so the test shows that filling with no rows clears the cells and
    // does not merely leave an empty grid empty.
    grid.setText(4, bacnet_bdt::PortColumn, "stale");
    bacnet_bdt::fillGrid(grid, {});
    // Row 0 comes on top of the ten table rows, which are numbered 1 to 10 in column 0.
    EXPECT_EQ(grid.rowCount(), 11);
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(grid.text(r, 0), QString::number(r));
        EXPECT_EQ(grid.text(r, bacnet_bdt::EnableColumn), QString("Y"));
        for (int c = bacnet_bdt::IpAddressColumn; c < bacnet_bdt::ColumnCount; ++c)
            EXPECT_TRUE(grid.text(r, c).isEmpty());
    }
    // The preset "Y" alone does not make a row used; otherwise a reset grid would be saved as ten
    // empty rows.
    EXPECT_TRUE(bacnet_bdt::usedRows(grid).isEmpty());
}

} // namespace
