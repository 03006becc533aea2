/*
 * Checks the EDS text that the generator makes from a project's PDO and SDO server maps. Most
 * tests write small XML maps into a temporary home with the row helpers, load them as tables, turn
 * these into file bytes and compare whole files, single sections or counts. The refusal tests go
 * through eds_generator::write instead, because there the message and the untouched output file
 * matter. The last test hands finished files to external checkers and is skipped where these are
 * absent. Tests that touch files build their own Project, so nothing carries over from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "gen/eds_generator.h"
#include "gen/generator_test_support.h"
#include "support/device_file_checks.h"
#include "support/temp_home.h"

namespace gw {
namespace {

using test::linesOf;

// One <row> of a map list with the attributes given.
QByteArray row(std::initializer_list<std::pair<const char *, const char *>> attributes)
{
    QByteArray r = "<row";
    // Values go between the quotes unescaped, so a caller must not pass quotes, ampersands or
    // angle brackets.
    for (const auto &[name, value] : attributes)
        r += QByteArray(" ") + name + "=\"" + value + "\"";
    return r + "/>";
}

// An empty argument leaves its list in place without rows, so a test can fill one direction alone.
QByteArray pdoFile(const QByteArray &receive, const QByteArray &transmit)
{
    return "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>" + receive + "</Receive_PDO><Transmit_PDO>" + transmit
           + "</Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>";
}

// Rows given as `read` come out of the generator with AccessType ro, rows given as `write` with
// rw.
QByteArray sdoServerFile(const QByteArray &read, const QByteArray &write)
{
    return "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read>" + read + "</SDO_Read><SDO_Write>" + write
           + "</SDO_Write></PROFIBUS_Master_to_SDO_Server_CANopen>";
}

// Index and sub-index stay text so that a test can choose the notation, such as 0x2000, $2001 or
// 8194. `bytes` is the size of the value: 1, 2 and 4 become DataType 0x0005, 0x0006 and 0x0007.
QByteArray sdoRow(const char *index, const char *subIndex, const char *bytes)
{
    return row({{"Index", index}, {"SubIndex", subIndex}, {"NByte", bytes}, {"PROFIBUS_ID", "3"}});
}

// Owns the temporary folder of one generator run. The two paths are valid names whether or not a
// test has written the files; an absent map loads as an empty one.
struct Project {
    test::TempHome home;
    QString pdo() const { return home.file(QStringLiteral("PDO_Access.xml")); }
    QString sdo() const { return home.file(QStringLiteral("SDO_Server_Access.xml")); }
    // The fixed default time keeps the creation stamp constant, so the bytes can be compared with
    // a stored file.
    QByteArray generate(const QDateTime &now = QDateTime(QDate(2019, 3, 7), QTime(9, 0)))
    {
        const eds_generator::TablesLoad load = eds_generator::readTables(pdo(), sdo());
        // A fatal ASSERT needs a function returning void, and this one returns bytes, so after a
        // failed load it records the failure and goes on with the tables as they are.
        EXPECT_TRUE(load.result.ok) << load.result.message.toStdString();
        return eds_generator::fileBytes(load.tables, now, test::testSettings());
    }
};

// The lines of section `name` up to and including its empty line.
QList<QByteArray> sectionLines(const QByteArray &bytes, const QByteArray &name)
{
    const QList<QByteArray> lines = linesOf(bytes);
    const qsizetype begin = lines.indexOf(name);
    // A missing section gives an empty list. Calling value(n) on it yields an empty array, so a
    // comparison fails cleanly instead of reading out of range, and a test can check absence by
    // comparing with an empty list.
    if (begin < 0)
        return {};
    // The search starts at the header, so empty lines of earlier sections do not count. The + 1
    // keeps the closing empty line, which is why the expected lists end in "".
    const qsizetype end = lines.indexOf(QByteArray(), begin);
    return lines.mid(begin, end - begin + 1);
}

TEST(EdsGenerator, ProjectWithoutMapsHasOnlyTheFixedObjects)
{
    Project p;
    const QByteArray bytes = p.generate();
    EXPECT_EQ(bytes, test::expectedFile(QStringLiteral("no_maps.eds")));
    EXPECT_TRUE(bytes.contains("NrOfRXPDO=0\r\nNrOfTXPDO=0\r\n\r\n"));
    EXPECT_EQ(sectionLines(bytes, "[OptionalObjects]").value(1), "SupportedObjects=8");
    // A section without objects is still written, with a count of 0.
    EXPECT_EQ(sectionLines(bytes, "[ManufacturerObjects]"),
              (QList<QByteArray>{"[ManufacturerObjects]", "SupportedObjects=0", ""}));
    EXPECT_FALSE(bytes.contains("[1400]"));
    EXPECT_TRUE(bytes.endsWith("PDOMapping=0\r\n\r\n\r\n"));
}

TEST(EdsGenerator, OneReceivePdoGetsItsThreeObjects)
{
    Project p;
    p.home.write(QStringLiteral("PDO_Access.xml"),
                 pdoFile(row({{"COB-ID", "0x201"}, {"Dimension", "2"}, {"PROFIBUS_ID", "3"}}), {}));
    const QByteArray bytes = p.generate();
    EXPECT_TRUE(bytes.contains("NrOfRXPDO=1\r\nNrOfTXPDO=0\r\n"));
    // The 8 fixed objects plus three for the PDO: 0x1400, 0x1600 and 0x6000. Entry n stands at
    // position n + 1, after the header and the count, so mid(10, 3) picks entries 9 to 11.
    EXPECT_EQ(sectionLines(bytes, "[OptionalObjects]").mid(1, 1), QList<QByteArray>{"SupportedObjects=11"});
    EXPECT_EQ(sectionLines(bytes, "[OptionalObjects]").mid(10, 3),
              (QList<QByteArray>{"9=0x1400", "10=0x1600", "11=0x6000"}));
    EXPECT_EQ(sectionLines(bytes, "[1400sub1]"),
              (QList<QByteArray>{"[1400sub1]", "ParameterName=COB-ID", "ObjectType=0x07", "DataType=0x0007",
                                 "AccessType=rw", "DefaultValue=0x00000201", "PDOMapping=0", ""}));
    // SubNumber 3 counts sub-index 0 as well as the two mapped bytes.
    EXPECT_EQ(sectionLines(bytes, "[1600]"),
              (QList<QByteArray>{"[1600]", "SubNumber=3", "ParameterName=Receive PDO Mapping Parameter",
                                 "ObjectType=0x09", ""}));
    // A mapping value packs index, sub-index and length in bits: 0x6000, 0x01 and 0x08 for the
    // first byte. The second byte differs in the sub-index alone. Position 5 is the DefaultValue
    // line in a section of this layout.
    EXPECT_EQ(sectionLines(bytes, "[1600sub1]").value(5), "DefaultValue=0x60000108");
    EXPECT_EQ(sectionLines(bytes, "[1600sub2]").value(5), "DefaultValue=0x60000208");
    EXPECT_EQ(sectionLines(bytes, "[6000sub0]"),
              (QList<QByteArray>{"[6000sub0]", "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
                                 "AccessType=ro", "DefaultValue=0x02", "PDOMapping=0", ""}));
    EXPECT_EQ(sectionLines(bytes, "[6000sub1]"),
              (QList<QByteArray>{"[6000sub1]", "ParameterName=b1", "ObjectType=0x07", "DataType=0x0005",
                                 "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1", ""}));
    EXPECT_EQ(sectionLines(bytes, "[6000sub2]").value(1), "ParameterName=b2");
}

TEST(EdsGenerator, ApplicationObjectsSortedBySubIndex)
{
    Project p;
    // The rows arrive out of order, in three notations and from both lists: 8194 is 0x2002, and
    // sub-index 2 of 0x2000 comes from SDO_Write. The generator has to merge them by number, not
    // by text or by list.
    p.home.write(QStringLiteral("SDO_Server_Access.xml"),
                 sdoServerFile(sdoRow("0x2000", "3", "1") + sdoRow("$2001", "10", "2") + sdoRow("0x2000", "1", "1")
                                   + sdoRow("8194", "0", "1"),
                               sdoRow("0x2000", "2", "4")));
    const QByteArray bytes = p.generate();
    EXPECT_EQ(sectionLines(bytes, "[ManufacturerObjects]"),
              (QList<QByteArray>{"[ManufacturerObjects]", "SupportedObjects=3", "1=0x2000", "2=0x2001", "3=0x2002", ""}));
    // SubNumber is 4 for sub-indices 0 to 3, while the default value of sub-index 0 below is the
    // highest sub-index, 3. The two differ by one.
    EXPECT_EQ(sectionLines(bytes, "[2000]"),
              (QList<QByteArray>{"[2000]", "SubNumber=4", "ParameterName=App Vars", "ObjectType=0x9", ""}));
    EXPECT_EQ(sectionLines(bytes, "[2000sub0]"),
              (QList<QByteArray>{"[2000sub0]", "ParameterName=Largest Sub-Index supported", "ObjectType=0x7",
                                 "DataType=0x0005", "AccessType=ro", "DefaultValue=0x03", "PDOMapping=0", ""}));
    const QList<QByteArray> lines = linesOf(bytes);
    // indexOf gives -1 for an absent header; the section checks below show that sub1 and sub2
    // exist, so the positions compared here are real.
    const qsizetype first = lines.indexOf("[2000sub1]");
    EXPECT_LT(first, lines.indexOf("[2000sub2]"));
    EXPECT_LT(lines.indexOf("[2000sub2]"), lines.indexOf("[2000sub3]"));
    EXPECT_EQ(sectionLines(bytes, "[2000sub2]"),
              (QList<QByteArray>{"[2000sub2]", "ParameterName=Application Variable", "ObjectType=0x7",
                                 "DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF",
                                 "DefaultValue=0x00000000", "AccessType=rw", "PDOMapping=0", ""}));
    // One byte from SDO_Read, against the four bytes from SDO_Write in sub2 above: both the data
    // type and the access follow the row. AccessType is at position 7 because the two limits come
    // before it.
    EXPECT_EQ(sectionLines(bytes, "[2000sub1]").value(3), "DataType=0x0005");
    EXPECT_EQ(sectionLines(bytes, "[2000sub1]").value(7), "AccessType=ro");
    // Sub-index 10 in hexadecimal, as is the highest sub-index; a 2-byte entry.
    EXPECT_EQ(sectionLines(bytes, "[2001sub10]"), QList<QByteArray>{});
    EXPECT_EQ(sectionLines(bytes, "[2001subA]").value(3), "DataType=0x0006");
    EXPECT_EQ(sectionLines(bytes, "[2001sub0]").value(5), "DefaultValue=0x0A");
    // Sub-index 0 alone: a plain variable, without sub-sections.
    EXPECT_EQ(sectionLines(bytes, "[2002]"),
              (QList<QByteArray>{"[2002]", "ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0005",
                                 "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00", "AccessType=ro",
                                 "PDOMapping=0", ""}));
    EXPECT_FALSE(bytes.contains("[2002sub"));
}

// Objects that no EDS file can describe are refused, and nothing is written.
TEST(EdsGenerator, ObjectsNoFileCanDescribeAreRefused)
{
    // The first case puts sub-index 0 after sub-index 1, and the message names the later row
    // first. The second names one entry twice in different notations (0x2000 and 8192, 3 and 0x03)
    // and across both lists, so the clash shows up only once the numbers are parsed. The third is
    // one above the highest sub-index, 254.
    const std::pair<QByteArray, const char *> cases[] = {
        {sdoServerFile(sdoRow("0x2000", "1", "1") + sdoRow("0x2000", "0", "1"), {}),
         "SDO_Read row 2 uses sub-index 0 of object 0x2000 and SDO_Read row 1 its sub-index 1: an object is either "
         "one value at sub-index 0 or a record of sub-indices from 1, not both"},
        {sdoServerFile(sdoRow("0x2000", "3", "1"), sdoRow("8192", "0x03", "2")),
         "SDO_Read row 1 and SDO_Write row 1 both name sub-index 3 of object 0x2000"},
        {sdoServerFile(sdoRow("0x2000", "255", "1"), {}),
         "SDO_Read row 1: the index must be 0..65535 and the sub-index 0..254"},
    };
    for (const auto &[file, message] : cases) {
        SCOPED_TRACE(message);
        Project p;
        p.home.write(QStringLiteral("SDO_Server_Access.xml"), file);
        // An older file is put in place so that a refused run can be shown to leave it as it was.
        p.home.write(QStringLiteral("out.eds"), "old");
        const FileResult written = eds_generator::write(p.pdo(), p.sdo(), p.home.file(QStringLiteral("out.eds")),
                                                        QDateTime::currentDateTime(), test::testSettings());
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.message, QDir::toNativeSeparators(p.sdo()) + ", " + QString::fromUtf8(message));
        EXPECT_EQ(p.home.read(QStringLiteral("out.eds")), "old");
    }
}

TEST(EdsGenerator, EveryMappingEntryNamesADefinedDataObject)
{
    Project p;
    QByteArray receive, transmit;
    // The lengths run through 1 to 8 and start again: PDO 8 has eight bytes, PDO 9 has one, and
    // PDO 30 ends the run with six.
    for (int i = 0; i < 30; ++i) {
        // Named variables keep the digits alive while row() reads them through the plain pointers.
        const QByteArray id = QByteArray::number(0x200 + i), length = QByteArray::number(i % 8 + 1);
        receive += row({{"COB-ID", id.constData()}, {"Dimension", length.constData()}, {"PROFIBUS_ID", "3"}});
        transmit += row({{"COB-ID", id.constData()}, {"Dimension", length.constData()}, {"PROFIBUS_ID", "3"}});
    }
    p.home.write(QStringLiteral("PDO_Access.xml"), pdoFile(receive, transmit));
    const QByteArray bytes = p.generate();
    QSet<QByteArray> sections;
    QSet<QByteArray> names;
    // Headers and names are gathered in a first pass, so a mapping may point to an object that
    // stands later in the file.
    for (const QByteArray &l : linesOf(bytes)) {
        if (l.startsWith('['))
            sections << l;
        if (l.startsWith("ParameterName="))
            names << l;
    }
    int mappings = 0;
    // 0x60000108 matches with index 6000 and sub-index 01. The leading 6 keeps out COB-ID defaults
    // such as 0x00000200, and the closing 08 demands a length of eight bits.
    const QRegularExpression mapping(QStringLiteral("^DefaultValue=0x(6[0-9A-F]{3})([0-9A-F]{2})08$"));
    for (const QByteArray &l : linesOf(bytes))
        if (const auto m = mapping.match(QString::fromLatin1(l)); m.hasMatch()) {
            ++mappings;
            // Headers carry the sub-index in upper-case hexadecimal without leading zeros, so the
            // captured 01 has to become 1 before the lookup.
            const int sub = m.captured(2).toInt(nullptr, 16);
            EXPECT_TRUE(
                sections.contains(("[" + m.captured(1) + "sub" + QString::number(sub, 16).toUpper() + "]").toLatin1()))
                << l.constData();
        }
    // Three runs of 36 bytes and a last one of 21 make 129 in each direction. The exact count also
    // matters because the check in the loop would never run if the pattern matched nothing.
    EXPECT_EQ(mappings, 2 * 129); // the bytes of 30 PDOs of 1..8, 1..8, 1..8, 1..6 bytes, twice
    EXPECT_TRUE(names.contains("ParameterName=av6"));
    EXPECT_TRUE(names.contains("ParameterName=cv6"));
    // 8 fixed objects plus three for each of the 60 PDOs: 8 + 180 = 188.
    EXPECT_EQ(sectionLines(bytes, "[OptionalObjects]").value(1), "SupportedObjects=188");
}

TEST(EdsGenerator, TimeOnTheTwelveHourClock)
{
    // Hours from 13 on lose 12, so 13:05 reads 01:05PM. Noon keeps its 12, and the hour after
    // midnight is written as 00, not 12.
    const std::pair<QTime, const char *> cases[] = {{QTime(12, 30), "12:30PM"},
                                                    {QTime(13, 5), "01:05PM"},
                                                    {QTime(9, 0), "09:00AM"},
                                                    {QTime(0, 15), "00:15AM"},
                                                    {QTime(23, 59), "11:59PM"}};
    for (const auto &[time, text] : cases)
        EXPECT_EQ(eds_generator::timeText(time), QLatin1String(text)) << text;
    EXPECT_EQ(eds_generator::dateText(QDate(2019, 3, 7)), QStringLiteral("03-07-2019"));
}

// A classic CAN frame carries at most 8 data bytes, so 9 is the first length that cannot fit. The
// row sits in the transmit list, and the message has to name that list and the row number.
TEST(EdsGenerator, PdoLongerThanEightBytesIsRefused)
{
    Project p;
    p.home.write(QStringLiteral("PDO_Access.xml"),
                 pdoFile({}, row({{"COB-ID", "1"}, {"Dimension", "9"}, {"PROFIBUS_ID", "3"}})));
    p.home.write(QStringLiteral("out.eds"), "old");
    const FileResult written = eds_generator::write(p.pdo(), p.sdo(), p.home.file(QStringLiteral("out.eds")),
                                                    QDateTime::currentDateTime(), test::testSettings());
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.message.contains(QStringLiteral("Transmit_PDO row 1"))) << written.message.toStdString();
    EXPECT_EQ(p.home.read(QStringLiteral("out.eds")), "old");
}

// A PDO list of `count` PDOs of `length` bytes from COB-ID `firstCobId`.
QByteArray pdoRows(int count, int length, int firstCobId)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QByteArray::number(firstCobId + i), dimension = QByteArray::number(length);
        rows += row({{"COB-ID", id.constData()}, {"Dimension", dimension.constData()}, {"PROFIBUS_ID", "3"}});
    }
    return rows;
}

// `count` SDO server rows of `bytes` bytes from object `firstIndex`,
// sub-indices 1..250 in each object.
QByteArray sdoRows(int count, int firstIndex, const char *bytes)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i) {
        // Row i = 249 is sub-index 250 of the first object, and i = 250 is sub-index 1 of the
        // next. Staying at 250 keeps clear of the upper limit of 254.
        const QByteArray index = QByteArray::number(firstIndex + i / 250), sub = QByteArray::number(i % 250 + 1);
        rows += sdoRow(index.constData(), sub.constData(), bytes);
    }
    return rows;
}

// One set of maps for the external checkers. An empty array means that the map file is not written
// at all.
struct MapsCase {
    const char *name;
    QByteArray pdo;
    QByteArray sdoServer;
};

// What the CANopen master's tools read: the file passes two independent
// CANopen libraries without a word.
TEST(EdsGenerator, ReadByIndependentCanopenTools)
{
    if (!test::deviceFileChecksPresent())
        GTEST_SKIP() << test::kNoDeviceFileChecks;
    QByteArray subIndices;
    int index = 0x2100;
    // The values lie where decimal and hexadecimal part: 9 is the same in both, 10 becomes A and
    // 16 becomes 10. 0 gives a plain variable, and 254 is the highest sub-index accepted. The
    // temporary number lives until the end of the statement, so its pointer stays valid during the
    // call.
    for (const char *sub : {"0", "9", "10", "15", "16", "254"})
        subIndices += sdoRow(QByteArray::number(index++).constData(), sub, "2");
    // With 250 sub-indices to an object, 500 rows fill two objects per list: 0x2000 and 0x2001 to
    // read, 0x3000 and 0x3001 to write. The ranges must not overlap, since the same entry in both
    // lists is refused.
    const MapsCase cases[] = {
        {"no maps", {}, {}},
        {"one PDO", pdoFile(pdoRows(1, 2, 0x201), {}), {}},
        {"the maximal maps", pdoFile(pdoRows(30, 8, 0x201), pdoRows(30, 8, 0x181)),
         sdoServerFile(sdoRows(500, 0x2000, "4"), sdoRows(500, 0x3000, "1"))},
        {"sub-indices 0, 9, 10, 15, 16 and 254, each alone in its object", {}, sdoServerFile(subIndices, {})},
        {"one, two and four bytes, read and written",
         {},
         sdoServerFile(sdoRow("0x2000", "1", "1") + sdoRow("0x2000", "2", "2") + sdoRow("0x2000", "3", "4")
                           + sdoRow("0x2001", "0", "1") + sdoRow("0x2002", "0", "4"),
                       sdoRow("0x2000", "4", "1") + sdoRow("0x2000", "5", "2") + sdoRow("0x2000", "6", "4")
                           + sdoRow("0x2003", "0", "2"))},
    };
    for (const MapsCase &c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        if (!c.pdo.isEmpty())
            p.home.write(QStringLiteral("PDO_Access.xml"), c.pdo);
        if (!c.sdoServer.isEmpty())
            p.home.write(QStringLiteral("SDO_Server_Access.xml"), c.sdoServer);
        p.home.write(QStringLiteral("gateway.eds"), p.generate());
        const test::CheckerRun run = test::runDeviceFileChecker("check-eds", p.home.file(QStringLiteral("gateway.eds")));
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
}

} // namespace
} // namespace gw
