// The real GSD files of the shared fixture corpus, read in place.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <vector>

#include "profibus/gsd_file.h"

namespace {

using namespace gw;

QString gsdFolder() { return QStringLiteral(GW_SHARED_FIXTURES "/gsd"); }

QString fixture(const char *relative) { return gsdFolder() + u'/' + QString::fromUtf8(relative); }

std::vector<std::string> allGsdFiles()
{
    std::vector<std::string> files;
    const QRegularExpression gsdName(QStringLiteral("\\.gs[a-z]$"), QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(gsdFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (gsdName.match(path).hasMatch())
            files.push_back(path.mid(gsdFolder().size() + 1).toStdString());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<TGSD_File> load(const QString &path)
{
    auto gsd = std::make_unique<TGSD_File>();
    EXPECT_TRUE(gsd->parse(path)) << path.toStdString();
    return gsd;
}

std::vector<int> config(const TModule &m) { return std::vector<int>(m.Config.begin(), m.Config.begin() + m.Len_Config); }

std::vector<int> slaveBytes(const TGSD_File &g)
{
    return std::vector<int>(g.Arr_Ext_Prm_Data_Const.begin(), g.Arr_Ext_Prm_Data_Const.begin() + g.Len_Ext_Prm_Data_Const);
}

const TModule *findModule(const TGSD_File &g, const QString &name)
{
    for (const TModule &m : g.Modules_List)
        if (m.Mod_Name == name)
            return &m;
    return nullptr;
}

// ---------------------------------------------------------------------------

TEST(GsdFixtures, CorpusIsThere)
{
    // 53 vendor files plus the small inputs of the expected/ folder.
    EXPECT_GE(allGsdFiles().size(), 53u) << "fixtures expected in " << gsdFolder().toStdString();
}

class GsdEveryFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(GsdEveryFixture, DecodesWithinTheArrays)
{
    const auto gsd = load(gsdFolder() + u'/' + QString::fromStdString(GetParam()));
    EXPECT_FALSE(gsd->File_GSD.isEmpty());
    EXPECT_GE(gsd->Len_Ext_Prm_Data_Const, 0);
    EXPECT_LE(gsd->Len_Ext_Prm_Data_Const, kGsdPrmBytes);
    EXPECT_TRUE(std::equal(gsd->Arr_Ext_Prm_Data_Const.begin(),
                           gsd->Arr_Ext_Prm_Data_Const.begin() + gsd->Len_Ext_Prm_Data_Const,
                           gsd->Arr_Ext_Prm_Data_Modify.begin()));
    std::int32_t previous = 0;
    for (const TModule &m : gsd->Modules_List) {
        EXPECT_GT(m.Module_Reference, previous);
        previous = m.Module_Reference;
        EXPECT_GE(m.Len_Config, 0);
        EXPECT_LE(m.Len_Config, kGsdConfigBytes);
        EXPECT_GE(m.Ext_Module_Prm_Data_Len, 0);
        EXPECT_LE(m.Ext_Module_Prm_Data_Len, kGsdPrmBytes);
        EXPECT_TRUE(std::equal(m.Ext_User_Prm_Data_Const.begin(),
                               m.Ext_User_Prm_Data_Const.begin() + m.Ext_Module_Prm_Data_Len,
                               m.Ext_User_Prm_Data_Modify.begin()));
    }
    for (const TExt_User_Prm_Data_Ref &r : gsd->List_TExt_User_Prm_Data_Ref)
        EXPECT_NE(gsd->Get_ExtUserPrmData(r.Ref_Prm_Data), nullptr);
    for (const TExtUserPrmData &d : gsd->ExtUserPrmData_List)
        EXPECT_LE(d.Len_Allowed_Values, kGsdAllowedValuesMax);
    // The vendor files stay within every array.
    EXPECT_TRUE(gsd->warnings().isEmpty()) << gsd->warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Corpus, GsdEveryFixture, ::testing::ValuesIn(allGsdFiles()), [](const auto &info) {
    std::string name = info.param;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// ---------------------------------------------------------------------------

TEST(GsdFixtures, Et200bHeaderModuleAndParameters)
{
    const auto gsd = load(fixture("ivangre4__PLC_Programms/SIEM000B.GSE"));
    EXPECT_EQ(gsd->Vendor_Name, "\"SIEMENS                       \"");
    EXPECT_EQ(gsd->Model_Name, "\"B-8DI/8DO      DP             \"");
    EXPECT_EQ(gsd->Revision, "\"V 2.0\"");
    EXPECT_EQ(gsd->Ident_Number, 0x000B);
    EXPECT_EQ(gsd->GSD_Revision, 4);
    EXPECT_TRUE(gsd->supp___12M);
    EXPECT_FALSE(gsd->supp_31K25);
    EXPECT_EQ(gsd->MaxTsdr_45K45, 250);
    EXPECT_EQ(gsd->MaxTsdr___12M, 800);
    EXPECT_TRUE(gsd->Freeze_Mode_supp);
    EXPECT_FALSE(gsd->Set_Slave_Add_supp);
    EXPECT_EQ(gsd->Max_Module, 2);
    EXPECT_EQ(gsd->Max_Data_Len, 2);
    ASSERT_EQ(gsd->Modules_List.size(), 1u);
    const TModule &m = gsd->Modules_List[0];
    EXPECT_EQ(m.Mod_Name, "1 Byte Out, 1 Byte In         ");
    EXPECT_EQ(config(m), (std::vector<int>{0x20, 0x10}));
    EXPECT_EQ(m.Byte_In(), 1);
    EXPECT_EQ(m.Byte_Out(), 1);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(GsdFixtures, MicromasterModules)
{
    const auto gsd = load(fixture("ivangre4__PLC_Programms/SI0280B5.GSE"));
    EXPECT_EQ(gsd->Modules_List.size(), 16u);
    const TModule *ppo3 = findModule(*gsd, QStringLiteral("0 PKW,  2 PZD  (PPO 3)"));
    ASSERT_TRUE(ppo3);
    EXPECT_EQ(config(*ppo3), (std::vector<int>{0x00, 0xF1}));
    EXPECT_EQ(ppo3->Byte_In(), 4);
    EXPECT_EQ(ppo3->Byte_Out(), 4);
    const TModule *ppo1 = findModule(*gsd, QStringLiteral("4 PKW,  2 PZD  (PPO 1)"));
    ASSERT_TRUE(ppo1);
    EXPECT_EQ(ppo1->Byte_In(), 12);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0}));
}

TEST(GsdFixtures, ModuleLinesWithoutBlankBeforeTheBytes)
{
    const auto sikora = load(fixture("cotara__profibusRedwill/sp2000_1.gsd"));
    const TModule *m = findModule(*sikora, QStringLiteral("1 Byte OUT, 3 Byte IN"));
    ASSERT_TRUE(m);
    EXPECT_EQ(config(*m), (std::vector<int>{0x20, 0x12}));

    const auto link = load(fixture("ivangre4__PLC_Programms/SIEM8042.GSG"));
    EXPECT_EQ(link->Modules_List.size(), 193u);
    const TModule *empty = findModule(*link, QStringLiteral("Leermodul"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(config(*empty), (std::vector<int>{0x00}));
}

TEST(GsdFixtures, DriveParameterDefaults)
{
    // BitArea parameters share byte 1; the Unsigned16 cut-off time (default 1)
    // lies at bytes 2..3.
    const auto gsd = load(fixture("siamect__proview/abb_acs_pb_slave.gsd"));
    std::vector<int> expected(24, 0);
    expected[3] = 1;
    EXPECT_EQ(slaveBytes(*gsd), expected);
    EXPECT_EQ(gsd->List_TExt_User_Prm_Data_Ref.size(), 14);
    EXPECT_EQ(gsd->Get_PrmText(1, 2), "Use fail-safe values");
    ASSERT_EQ(gsd->Modules_List.size(), 5u);
    EXPECT_EQ(config(gsd->Modules_List[0]), (std::vector<int>{0xF3, 0xF1}));
}

TEST(GsdFixtures, LargeModularStations)
{
    const auto et200s = load(fixture("siamect__proview/si02806a.gse"));
    EXPECT_EQ(et200s->Modules_List.size(), 253u);
    EXPECT_EQ(et200s->ExtUserPrmData_List.size(), 373u);
    const auto et200m = load(fixture("siamect__proview/siemens_et200m_im153.gsd"));
    EXPECT_EQ(et200m->Modules_List.size(), 111u);
    EXPECT_EQ(et200m->ExtUserPrmData_List.size(), 534u);
    const auto vs710 = load(fixture("ivangre4__PLC_Programms/SIEM0738.GSD"));
    EXPECT_EQ(vs710->Modules_List.size(), 195u);
}

TEST(GsdFixtures, NegativeRangesAreSigned)
{
    const auto gsd = load(fixture("siamect__proview/si02806a.gse"));
    bool found = false;
    for (const TExtUserPrmData &d : gsd->ExtUserPrmData_List) {
        if (d.Data_Type_Value == GsdSigned16 && d.Min_Value == -27648) {
            EXPECT_EQ(d.Max_Value, 27648);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(GsdFixtures, Latin1TextsAndTheUtf8File)
{
    const auto french = load(fixture("ivangre4__PLC_Programms/Siem80de.gsf"));
    bool found = false;
    for (const TPrmText &t : french->PrmList_List)
        for (const TPrmText_Value &v : t.ListPrmTextValue)
            found = found || v.Prm_Data_Text == QString::fromUtf8("Français");
    EXPECT_TRUE(found);

    const auto utf8 = load(fixture("1161774__ProfibusSlave/si0180e0.gsd"));
    EXPECT_EQ(utf8->Modules_List.size(), 3u);
}

TEST(GsdFixtures, FileEndingInABareSemicolon)
{
    const auto gsd = load(fixture("cotara__profibusRedwill/RedwillP.gsd"));
    EXPECT_EQ(gsd->Modules_List.size(), 3u);
    ASSERT_FALSE(gsd->File_GSD.isEmpty());
    EXPECT_EQ(gsd->File_GSD.last(), ";");
}

TEST(GsdFixtures, SyntheticStationWithModuleParameters)
{
    const auto gsd = load(fixture("expected/profirust_gsd-parser/mock.gsd"));
    // 12 constant bytes ending in 0xFF; the legacy User_Prm_Data (continued
    // on a tab-indented line) is overwritten by them.
    std::vector<int> expected(12, 0);
    expected[11] = 0xFF;
    EXPECT_EQ(slaveBytes(*gsd), expected);
    ASSERT_EQ(gsd->Modules_List.size(), 2u);
    // Module references count Module lines, not the numbers on the next line.
    EXPECT_EQ(gsd->Modules_List[1].Mod_Name, "FROBNICATOR PRM Module");
    EXPECT_EQ(gsd->Modules_List[1].Module_Reference, 2);
    EXPECT_EQ(config(gsd->Modules_List[1]), (std::vector<int>{0x30, 0xFF}));
    EXPECT_EQ(gsd->Modules_List[1].Ext_Module_Prm_Data_Len, 3);
    EXPECT_EQ(std::vector<int>(gsd->Modules_List[1].Ext_User_Prm_Data_Const.begin(),
                               gsd->Modules_List[1].Ext_User_Prm_Data_Const.begin() + 3),
              (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(gsd->Modules_List[0].Byte_In(), 33);
    EXPECT_EQ(gsd->Modules_List[0].Byte_Out(), 33);
}

TEST(GsdFixtures, PresetModuleStation)
{
    const auto gsd = load(fixture("expected/pyprofibus/dummy_modular.gsd"));
    EXPECT_EQ(gsd->Ident_Number, 0x4224);
    EXPECT_EQ(slaveBytes(*gsd), (std::vector<int>{0, 0, 0, 0x42}));
    ASSERT_EQ(gsd->Modules_List.size(), 3u);
    EXPECT_EQ(config(gsd->Modules_List[0]), (std::vector<int>{0x00}));
    EXPECT_EQ(config(gsd->Modules_List[1]), (std::vector<int>{0x10}));
    EXPECT_EQ(config(gsd->Modules_List[2]), (std::vector<int>{0x20}));
}

// Language variants of one device describe the same modules, identifier
// bytes and parameter bytes; only texts differ.
void expectSameDevice(const TGSD_File &a, const TGSD_File &b)
{
    ASSERT_EQ(a.Modules_List.size(), b.Modules_List.size());
    for (size_t i = 0; i < a.Modules_List.size(); ++i) {
        const TModule &x = a.Modules_List[i];
        const TModule &y = b.Modules_List[i];
        EXPECT_EQ(x.Module_Reference, y.Module_Reference);
        EXPECT_EQ(config(x), config(y)) << i;
        EXPECT_EQ(x.Ext_Module_Prm_Data_Len, y.Ext_Module_Prm_Data_Len);
        EXPECT_EQ(x.Ext_User_Prm_Data_Const, y.Ext_User_Prm_Data_Const) << i;
        EXPECT_EQ(x.List_TExt_User_Prm_Data_Ref, y.List_TExt_User_Prm_Data_Ref) << i;
    }
    EXPECT_EQ(slaveBytes(a), slaveBytes(b));
    EXPECT_EQ(a.List_TExt_User_Prm_Data_Ref, b.List_TExt_User_Prm_Data_Ref);
    ASSERT_EQ(a.ExtUserPrmData_List.size(), b.ExtUserPrmData_List.size());
    for (size_t i = 0; i < a.ExtUserPrmData_List.size(); ++i) {
        TExtUserPrmData x = a.ExtUserPrmData_List[i];
        TExtUserPrmData y = b.ExtUserPrmData_List[i];
        x.Ext_User_Prm_Data_Name.clear();
        y.Ext_User_Prm_Data_Name.clear();
        EXPECT_EQ(x, y) << i;
    }
}

TEST(GsdFixtures, LanguageVariantsDescribeTheSameDevice)
{
    const auto english = load(fixture("ivangre4__PLC_Programms/siem0024.gse"));
    EXPECT_EQ(english->Modules_List.size(), 11u);
    const TModule *v20 = findModule(*english, QStringLiteral("Version 2.0 Multiturn"));
    ASSERT_TRUE(v20);
    EXPECT_EQ(config(*v20), (std::vector<int>{0xF1, 0xD0}));
    EXPECT_EQ(v20->Ext_Module_Prm_Data_Len, 32);
    EXPECT_EQ(v20->Ext_User_Prm_Data_Const[1], 0x4A);
    for (const char *other : {"siem0024.gsf", "siem0024.gsg", "siem0024.gsi", "siem0024.gss"}) {
        SCOPED_TRACE(other);
        const auto variant = load(fixture("ivangre4__PLC_Programms/") + QString::fromLatin1(other));
        expectSameDevice(*english, *variant);
    }
    const auto softStarter = load(fixture("ivangre4__PLC_Programms/Siem80de.gse"));
    for (const char *other : {"Siem80de.gsf", "Siem80de.gsg"}) {
        SCOPED_TRACE(other);
        expectSameDevice(*softStarter, *load(fixture("ivangre4__PLC_Programms/") + QString::fromLatin1(other)));
    }
}

} // namespace
