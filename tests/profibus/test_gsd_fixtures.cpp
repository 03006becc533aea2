// The real GSD files of the shared fixture corpus, read in place.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <vector>

#include "profibus/gsd_file.h"
#include "support/shared_fixtures.h"

namespace {

using namespace gw;

// Returns paths relative to the corpus folder, such as "cotara__profibusRedwill/RedwillP.gsd". It
// also supplies the parameters of GsdEveryFixture, so it runs while tests are being registered,
// before a SetUp could skip anything, and has to cope with an absent corpus.
std::vector<std::string> allGsdFiles()
{
    std::vector<std::string> files;
    // Accepts .gsd as well as the language variants .gse, .gsf, .gsg, .gsi and .gss in either
    // case. The end anchor rejects a name such as "mock.gsd.txt".
    const QRegularExpression gsdName(QStringLiteral("\\.gs[a-z]$"), QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(test::sharedGsdFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The cut removes the folder and the slash after it: with folder "/x/gsd",
        // "/x/gsd/a/b.gse" becomes "a/b.gse". This needs a folder path without a trailing slash,
        // or the first letter of the name would be lost too.
        if (gsdName.match(path).hasMatch())
            files.push_back(path.mid(test::sharedGsdFolder().size() + 1).toStdString());
    }
    // Directory iteration has no defined order; sorting keeps the parameter order the same from
    // run to run and machine to machine.
    std::sort(files.begin(), files.end());
    return files;
}

// A failed parse is reported as a non-fatal failure and the object is still returned, so callers
// may dereference the result without a null check. Pointers obtained from findModule stay usable
// only while this owner lives.
std::unique_ptr<GsdFile> load(const QString &path)
{
    auto gsd = std::make_unique<GsdFile>();
    EXPECT_TRUE(gsd->parse(path)) << path.toStdString();
    return gsd;
}

// The module's identifier bytes as ints, ready to compare with a brace list. It needs configLength
// to lie within the container, which DecodesWithinTheArrays checks for every corpus file.
std::vector<int> config(const GsdModule &m)
{
    return std::vector<int>(m.config.begin(), m.config.begin() + m.configLength);
}

// Takes the first userPrmLength default bytes; what the array holds behind them is not compared.
std::vector<int> slaveBytes(const GsdFile &g)
{
    return std::vector<int>(g.defaultUserPrmBytes.begin(), g.defaultUserPrmBytes.begin() + g.userPrmLength);
}

// Matches the name exactly, including case and padding blanks, and returns the first hit. The
// pointer refers into g.modules, so g must outlive it; null means no such module, hence the
// ASSERT_TRUE in the callers.
const GsdModule *findModule(const GsdFile &g, const QString &name)
{
    for (const GsdModule &m : g.modules)
        if (m.name == name)
            return &m;
    return nullptr;
}

// ---------------------------------------------------------------------------

// Every test here reads the shared corpus; without it (a lone clone) they skip.
class GsdFixtures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps GoogleTest from running the test body, so the bodies can
        // open their files without checking for the corpus themselves.
        if (!test::sharedGsdPresent())
            GTEST_SKIP() << test::kNoSharedGsd;
    }
};

TEST_F(GsdFixtures, CorpusIsThere)
{
    // 53 vendor files plus the small inputs of the expected/ folder.
    EXPECT_GE(allGsdFiles().size(), 53u) << "fixtures expected in " << test::sharedGsdFolder().toStdString();
}

// The parameter is a path from allGsdFiles. No skip is needed here: without the corpus there is no
// parameter and therefore no test instance.
class GsdEveryFixture : public ::testing::TestWithParam<std::string> {};
// Without the corpus the list of files is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GsdEveryFixture);

TEST_P(GsdEveryFixture, DecodesWithinTheArrays)
{
    const auto gsd = load(test::sharedGsdFolder() + u'/' + QString::fromStdString(GetParam()));
    EXPECT_FALSE(gsd->fileLines.isEmpty());
    EXPECT_GE(gsd->userPrmLength, 0);
    EXPECT_LE(gsd->userPrmLength, kGsdPrmBytes);
    // After parsing, the editable bytes must start out equal to the defaults over the used length.
    EXPECT_TRUE(std::equal(gsd->defaultUserPrmBytes.begin(), gsd->defaultUserPrmBytes.begin() + gsd->userPrmLength,
                           gsd->userPrmBytes.begin()));
    // Starting at 0 and demanding a strict rise means the first reference is at least 1 and none
    // repeats: 1, 2, 3 passes, while 0, 1 or 1, 1 fails.
    std::int32_t previous = 0;
    for (const GsdModule &m : gsd->modules) {
        EXPECT_GT(m.moduleReference, previous);
        previous = m.moduleReference;
        EXPECT_GE(m.configLength, 0);
        EXPECT_LE(m.configLength, kConfigBytesMax);
        // Unlike the length checks around it, this is an equality: the container holds exactly the
        // used bytes and no spare room.
        EXPECT_EQ(m.config.size(), size_t(m.configLength));
        EXPECT_GE(m.prmLength, 0);
        EXPECT_LE(m.prmLength, kGsdPrmBytes);
        EXPECT_TRUE(std::equal(m.defaultPrmBytes.begin(), m.defaultPrmBytes.begin() + m.prmLength, m.prmBytes.begin()));
    }
    // Each parameter reference must lead to a definition, since a reference carries just the
    // definition's number.
    for (const ParameterReference &r : gsd->prmReferences)
        EXPECT_NE(gsd->findDefinition(r.definitionNumber), nullptr);
    for (const ParameterDefinition &d : gsd->definitions)
        EXPECT_LE(d.allowedValueCount, kGsdAllowedValuesMax);
    // The vendor files stay within every array.
    EXPECT_TRUE(gsd->warnings().isEmpty()) << gsd->warnings().join(u'\n').toStdString();
}

// Bytes the identifier at `at` takes: itself, its length bytes and its
// manufacturer bytes.
size_t identifierSize(const std::vector<int> &bytes, size_t at)
{
    const int b = bytes[at];
    // With the upper four bits clear, the low four count the manufacturer bytes that follow: 0x00
    // takes one byte in all, 0x02 takes three.
    if (b <= 0x0F)
        return 1 + size_t(b & 0x0F);
    // Bit 4 or 5 set marks an identifier that is complete in one byte, such as 0x10, 0x20 or 0xF1.
    if (b & 0x30)
        return 1;
    // What is left has bit 6 or 7 set. Both bits together mean one length byte for each direction,
    // a single one means one length byte. So 0xC1 spans 1 + 2 + 1 = 4 bytes and 0x42 spans 1 + 1 +
    // 2 = 4.
    const size_t lengthBytes = (b >> 6) == 3 ? 2 : 1;
    return 1 + lengthBytes + size_t(b & 0x0F);
}

// Vendors write whole identifiers: every module's last identifier ends on
// its last byte, so the byte counts come from complete length bytes and
// none of a module's bytes is lost.
TEST_P(GsdEveryFixture, IdentifiersEndOnTheLastByteOfTheirModule)
{
    const auto gsd = load(test::sharedGsdFolder() + u'/' + QString::fromStdString(GetParam()));
    for (const GsdModule &m : gsd->modules) {
        const std::vector<int> bytes = config(m);
        // The walk ends because each identifier takes at least one byte. A truncated last
        // identifier carries the position past the end: 0x42 followed by a single byte gives 4
        // against a size of 2. A module without bytes passes with 0.
        size_t at = 0;
        while (at < bytes.size())
            at += identifierSize(bytes, at);
        EXPECT_EQ(at, bytes.size()) << "module \"" << m.name.toStdString() << "\"";
    }
}

// GoogleTest allows only letters, digits and underscores in these names and requires them to be
// unique, so two paths that differ just in punctuation would collide. The cast matters because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Corpus, GsdEveryFixture, ::testing::ValuesIn(allGsdFiles()), [](const auto &info) {
    std::string name = info.param;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// ---------------------------------------------------------------------------

TEST_F(GsdFixtures, Et200bHeaderModuleAndParameters)
{
    const auto gsd = load(test::sharedGsd("ivangre4__PLC_Programms/SIEM000B.GSE"));
    // Header texts keep their quotes and padding as written in the file. The module name further
    // down keeps its padding but has lost its quotes.
    EXPECT_EQ(gsd->vendorName, "\"SIEMENS                       \"");
    EXPECT_EQ(gsd->modelName, "\"B-8DI/8DO      DP             \"");
    EXPECT_EQ(gsd->revision, "\"V 2.0\"");
    EXPECT_EQ(gsd->identNumber, 0x000B);
    EXPECT_EQ(gsd->gsdRevision, 4);
    EXPECT_TRUE(gsd->supports12M);
    EXPECT_FALSE(gsd->supports31K25);
    EXPECT_EQ(gsd->maxTsdr45K45, 250);
    EXPECT_EQ(gsd->maxTsdr12M, 800);
    EXPECT_TRUE(gsd->freezeModeSupported);
    EXPECT_FALSE(gsd->setSlaveAddressSupported);
    EXPECT_EQ(gsd->maxModules, 2);
    EXPECT_EQ(gsd->maxDataLen, 2);
    ASSERT_EQ(gsd->modules.size(), 1u);
    const GsdModule &m = gsd->modules[0];
    EXPECT_EQ(m.name, "1 Byte Out, 1 Byte In         ");
    // 0x20 is one output byte and 0x10 one input byte; the low four bits hold the length minus
    // one.
    EXPECT_EQ(config(m), (std::vector<int>{0x20, 0x10}));
    EXPECT_EQ(m.inputBytes(), 1);
    EXPECT_EQ(m.outputBytes(), 1);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(GsdFixtures, MicromasterModules)
{
    const auto gsd = load(test::sharedGsd("ivangre4__PLC_Programms/SI0280B5.GSE"));
    EXPECT_EQ(gsd->modules.size(), 16u);
    const GsdModule *ppo3 = findModule(*gsd, QStringLiteral("0 PKW,  2 PZD  (PPO 3)"));
    ASSERT_TRUE(ppo3);
    // 0x00 carries no data. 0xF1 has both direction bits and the word bit set with a length of 1 +
    // 1 = 2 words, which gives 4 bytes each way.
    EXPECT_EQ(config(*ppo3), (std::vector<int>{0x00, 0xF1}));
    EXPECT_EQ(ppo3->inputBytes(), 4);
    EXPECT_EQ(ppo3->outputBytes(), 4);
    const GsdModule *ppo1 = findModule(*gsd, QStringLiteral("4 PKW,  2 PZD  (PPO 1)"));
    ASSERT_TRUE(ppo1);
    EXPECT_EQ(ppo1->inputBytes(), 12);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0}));
}

TEST_F(GsdFixtures, ModuleLinesWithoutBlankBeforeTheBytes)
{
    const auto sikora = load(test::sharedGsd("cotara__profibusRedwill/sp2000_1.gsd"));
    // The name contains a comma itself, so the bytes must be split off at the closing quote and
    // not at the first comma.
    const GsdModule *m = findModule(*sikora, QStringLiteral("1 Byte OUT, 3 Byte IN"));
    ASSERT_TRUE(m);
    EXPECT_EQ(config(*m), (std::vector<int>{0x20, 0x12}));

    const auto link = load(test::sharedGsd("ivangre4__PLC_Programms/SIEM8042.GSG"));
    EXPECT_EQ(link->modules.size(), 193u);
    // An empty slot still has one identifier byte, 0x00, which is different from a module without
    // configuration bytes.
    const GsdModule *empty = findModule(*link, QStringLiteral("Leermodul"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(config(*empty), (std::vector<int>{0x00}));
}

TEST_F(GsdFixtures, DriveParameterDefaults)
{
    // BitArea parameters share byte 1; the Unsigned16 cut-off time (default 1)
    // lies at bytes 2..3.
    const auto gsd = load(test::sharedGsd("siamect__proview/abb_acs_pb_slave.gsd"));
    // The 16-bit value is stored high byte first, so a default of 1 at bytes 2..3 shows up in byte
    // 3 alone.
    std::vector<int> expected(24, 0);
    expected[3] = 1;
    EXPECT_EQ(slaveBytes(*gsd), expected);
    EXPECT_EQ(gsd->prmReferences.size(), 14);
    EXPECT_EQ(gsd->valueText(1, 2), "Use fail-safe values");
    ASSERT_EQ(gsd->modules.size(), 5u);
    EXPECT_EQ(config(gsd->modules[0]), (std::vector<int>{0xF3, 0xF1}));
}

TEST_F(GsdFixtures, LargeModularStations)
{
    // Exact counts make a silently dropped module or definition visible even though the file still
    // parses.
    const auto et200s = load(test::sharedGsd("siamect__proview/si02806a.gse"));
    EXPECT_EQ(et200s->modules.size(), 253u);
    EXPECT_EQ(et200s->definitions.size(), 373u);
    const auto et200m = load(test::sharedGsd("siamect__proview/siemens_et200m_im153.gsd"));
    EXPECT_EQ(et200m->modules.size(), 111u);
    EXPECT_EQ(et200m->definitions.size(), 534u);
    const auto vs710 = load(test::sharedGsd("ivangre4__PLC_Programms/SIEM0738.GSD"));
    EXPECT_EQ(vs710->modules.size(), 195u);
}

TEST_F(GsdFixtures, NegativeRangesAreSigned)
{
    const auto gsd = load(test::sharedGsd("siamect__proview/si02806a.gse"));
    // Without this flag the test would pass when no definition matches and the inner check never
    // runs.
    bool found = false;
    for (const ParameterDefinition &d : gsd->definitions) {
        // Read as unsigned 16 bits, the lower limit would appear as 65536 - 27648 = 37888 and
        // nothing would match.
        if (d.dataType == GsdSigned16 && d.minValue == -27648) {
            EXPECT_EQ(d.maxValue, 27648);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(GsdFixtures, Latin1TextsAndTheUtf8File)
{
    // In Latin-1 the "ç" is one byte, in UTF-8 two. Decoding with the wrong one of the two alters
    // the text, and the comparison finds nothing.
    const auto french = load(test::sharedGsd("ivangre4__PLC_Programms/Siem80de.gsf"));
    bool found = false;
    for (const ParameterTextList &t : french->textLists)
        for (const ParameterText &v : t.texts)
            found = found || v.text == QString::fromUtf8("Français");
    EXPECT_TRUE(found);

    const auto utf8 = load(test::sharedGsd("1161774__ProfibusSlave/si0180e0.gsd"));
    EXPECT_EQ(utf8->modules.size(), 3u);
}

TEST_F(GsdFixtures, FileEndingInABareSemicolon)
{
    const auto gsd = load(test::sharedGsd("cotara__profibusRedwill/RedwillP.gsd"));
    EXPECT_EQ(gsd->modules.size(), 3u);
    // Fatal on purpose, as last() must not be called on an empty list.
    ASSERT_FALSE(gsd->fileLines.isEmpty());
    EXPECT_EQ(gsd->fileLines.last(), ";");
}

TEST_F(GsdFixtures, SyntheticStationWithModuleParameters)
{
    const auto gsd = load(test::sharedGsd("expected/profirust_gsd-parser/mock.gsd"));
    // 12 constant bytes ending in 0xFF; the legacy bytes (continued
    // on a tab-indented line) is overwritten by them.
    std::vector<int> expected(12, 0);
    expected[11] = 0xFF;
    EXPECT_EQ(slaveBytes(*gsd), expected);
    ASSERT_EQ(gsd->modules.size(), 2u);
    // Module references count Module lines, not the numbers on the next line.
    EXPECT_EQ(gsd->modules[1].name, "FROBNICATOR PRM Module");
    EXPECT_EQ(gsd->modules[1].moduleReference, 2);
    // 0x30 is one byte and 0xFF sixteen words, both in each direction: 1 + 32 = 33 bytes either
    // way.
    EXPECT_EQ(config(gsd->modules[1]), (std::vector<int>{0x30, 0xFF}));
    EXPECT_EQ(gsd->modules[1].prmLength, 3);
    EXPECT_EQ(std::vector<int>(gsd->modules[1].defaultPrmBytes.begin(), gsd->modules[1].defaultPrmBytes.begin() + 3),
              (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(gsd->modules[0].inputBytes(), 33);
    EXPECT_EQ(gsd->modules[0].outputBytes(), 33);
}

TEST_F(GsdFixtures, PresetModuleStation)
{
    const auto gsd = load(test::sharedGsd("expected/pyprofibus/dummy_modular.gsd"));
    EXPECT_EQ(gsd->identNumber, 0x4224);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0, 0x42}));
    ASSERT_EQ(gsd->modules.size(), 3u);
    EXPECT_EQ(config(gsd->modules[0]), (std::vector<int>{0x00}));
    EXPECT_EQ(config(gsd->modules[1]), (std::vector<int>{0x10}));
    EXPECT_EQ(config(gsd->modules[2]), (std::vector<int>{0x20}));
}

// Language variants of one device describe the same modules, identifier
// bytes and parameter bytes; only texts differ.
void expectSameDevice(const GsdFile &a, const GsdFile &b)
{
    // Fatal because the loop indexes both lists with one counter. The assertion leaves only this
    // helper, so the caller goes on with its next variant.
    ASSERT_EQ(a.modules.size(), b.modules.size());
    for (size_t i = 0; i < a.modules.size(); ++i) {
        const GsdModule &x = a.modules[i];
        const GsdModule &y = b.modules[i];
        EXPECT_EQ(x.moduleReference, y.moduleReference);
        EXPECT_EQ(config(x), config(y)) << i;
        EXPECT_EQ(x.prmLength, y.prmLength);
        EXPECT_EQ(x.defaultPrmBytes, y.defaultPrmBytes) << i;
        EXPECT_EQ(x.prmReferences, y.prmReferences) << i;
    }
    EXPECT_EQ(slaveBytes(a), slaveBytes(b));
    EXPECT_EQ(a.prmReferences, b.prmReferences);
    ASSERT_EQ(a.definitions.size(), b.definitions.size());
    for (size_t i = 0; i < a.definitions.size(); ++i) {
        // Working on copies lets the names be blanked although both files are const; the equality
        // then covers all that ParameterDefinition compares apart from the language-dependent
        // name.
        ParameterDefinition x = a.definitions[i];
        ParameterDefinition y = b.definitions[i];
        x.name.clear();
        y.name.clear();
        EXPECT_EQ(x, y) << i;
    }
}

TEST_F(GsdFixtures, LanguageVariantsDescribeTheSameDevice)
{
    const auto english = load(test::sharedGsd("ivangre4__PLC_Programms/siem0024.gse"));
    EXPECT_EQ(english->modules.size(), 11u);
    const GsdModule *v20 = findModule(*english, QStringLiteral("Version 2.0 Multiturn"));
    ASSERT_TRUE(v20);
    // 0xF1 is two words in both directions, 0xD0 one input word.
    EXPECT_EQ(config(*v20), (std::vector<int>{0xF1, 0xD0}));
    EXPECT_EQ(v20->prmLength, 32);
    EXPECT_EQ(v20->defaultPrmBytes[1], 0x4A);
    for (const char *other : {"siem0024.gsf", "siem0024.gsg", "siem0024.gsi", "siem0024.gss"}) {
        // Failures inside expectSameDevice report the helper's own lines; the trace adds which
        // variant was being compared.
        SCOPED_TRACE(other);
        const auto variant = load(test::sharedGsd("ivangre4__PLC_Programms/") + QString::fromLatin1(other));
        expectSameDevice(*english, *variant);
    }
    const auto softStarter = load(test::sharedGsd("ivangre4__PLC_Programms/Siem80de.gse"));
    for (const char *other : {"Siem80de.gsf", "Siem80de.gsg"}) {
        SCOPED_TRACE(other);
        // The temporary GsdFile lives until the end of the full expression, so the reference
        // passed to the helper stays valid throughout the call.
        expectSameDevice(*softStarter, *load(test::sharedGsd("ivangre4__PLC_Programms/") + QString::fromLatin1(other)));
    }
}

} // namespace
