#include <gtest/gtest.h>

#include "profibus/network.h"
#include "support/temp_home.h"

namespace {

using namespace gw;

const Variant kBacnet = Variant::lookup(7);
const Variant kCan = Variant::lookup(11);
const Variant kModbus = Variant::lookup(0);

ProjectFiles filesIn(const test::TempHome &home)
{
    ProjectFiles f;
    f.File_Net_Profi = home.file("Net_Profi.xml");
    f.File_Profi_Opt = home.file("Profi_Opt.xml");
    f.File_BACnet_SetAccess = home.file("BACnet_SetAccess.xml");
    return f;
}

TBACnet_Rule rule(const char *type, const char *position, const char *mnemonic)
{
    TBACnet_Rule r;
    r.DataType = QString::fromUtf8(type);
    r.EngUnit = QStringLiteral("62");
    r.Position = QString::fromUtf8(position);
    r.Length = QStringLiteral("1");
    r.Mnemonic = QString::fromUtf8(mnemonic);
    return r;
}

Device smallSlave()
{
    Device d;
    d.ID = 3;
    d.ID_Modbus = 3;
    d.Ena_Sync = 1;
    d.Reset_Data_Modbus = 1;
    d.Len_Usr_PRM_Manually = 2;
    d.Data_Usr_PRM_Manually[0] = 5;
    d.Data_Usr_PRM_Manually[1] = 6;
    d.Nome_GDS = QStringLiteral("SIEM000B.GSE");
    d.Model_N = QStringLiteral("\"B-8DI\"");
    d.Vendor_N = QStringLiteral("\"SIEMENS\"");
    d.Index_N = 11;
    d.Prm_Data = {0, 0};
    d.Prm_Data_Modify = {0, 1};
    d.Num_Inp = 1;
    d.Num_Out = 1;
    TModulo catalogue;
    catalogue.Riferimanto = 1;
    d.Mod_Sel = {catalogue};
    Modulo_Prm_Data prm;
    prm.Len_User_Prm_Data = 1;
    prm.User_Prm_Data[0] = 9;
    d.Prm_Data_Module = {prm};
    d.Min_Slave_Intervall = 1;
    return d;
}

Device richSlave()
{
    Device d = smallSlave();
    d.ID = 17;
    d.ID_Modbus = 40;
    d.TO_Modbus = 2500;
    d.Use_Usr_PRM_Manually = true;
    d.Ena_Freeze = 1;
    d.Reset_Data_PROFI = 1;
    d.Prm_Data_Len = 24;
    TModulo manual;
    manual.Riferimanto = kManualModuleReference;
    manual.Desc_Mod = QStringLiteral("Hand made <1>");
    manual.Len_Conf_Mod = 3;
    manual.Data_Conf_Mod[0] = 0xC1;
    manual.Data_Conf_Mod[1] = 0x81;
    manual.Data_Conf_Mod[2] = 0x82;
    d.Mod_Sel.append(manual);
    Modulo_Prm_Data prm;
    prm.Len_User_Prm_Data = 245;
    prm.User_Prm_Data.fill(0xAB);
    d.Prm_Data_Module.append(prm);
    d.Mod_Conf_readed_from_Slave = true;
    d.Send_in_Broadcast = true;
    d.BACnet_Object_Read_List = {rule("Analog Input", "0", "first"), rule("Binary Input", "1", "second")};
    d.BACnet_Object_Write_List = {rule("Analog Out", "0", "out")};
    return d;
}

std::vector<Device> load(const test::TempHome &home, const Variant &variant, FileResult *result = nullptr)
{
    ProfibusNetwork net;
    const FileResult r = net.Carica_XML(filesIn(home), variant);
    if (result)
        *result = r;
    else
        EXPECT_TRUE(r.ok) << r.message.toStdString();
    return net.Devices;
}

TModulo catalogueModule(std::int32_t reference)
{
    TModulo m;
    m.Riferimanto = reference;
    return m;
}

QByteArray device(const QByteArray &inner) { return "<Device>" + inner + "</Device>"; }

QByteArray network(const QByteArray &devices) { return "<NETWORK_PROFIBUS>" + devices + "</NETWORK_PROFIBUS>"; }

// The required elements of a slave, each replaceable.
QByteArray requiredElements(const QByteArray &id = "<ID>5</ID>", const QByteArray &numOut = "<Num_Out>2</Num_Out>",
                            const QByteArray &modSel = "<Mod_Sel/>")
{
    return id + "<Name_GSD>x.gsd</Name_GSD><Model_N>\"M\"</Model_N><Vendor_N>\"V\"</Vendor_N><Index_N>4660</Index_N>"
                "<Num_Inp>1</Num_Inp>"
           + numOut + modSel;
}

// ---------------------------------------------------------------------------

TEST(ProfibusNetwork, SmallNetworkFileBytes)
{
    test::TempHome home;
    ProfibusNetwork net;
    net.Devices = {smallSlave()};
    net.Devices[0].BACnet_Object_Read_List = {rule("Analog Input", "0", "T & P \"x\"")};
    ASSERT_TRUE(net.Salva_XML(filesIn(home), kBacnet).ok);

    EXPECT_EQ(home.read("Net_Profi.xml"),
              QByteArray("<NETWORK_PROFIBUS><Device><ID>3</ID><ID_Modbus>3</ID_Modbus><Enable_Sync>1</Enable_Sync>"
                         "<Enable_Freeze>0</Enable_Freeze><Reset_Data_PROFI>0</Reset_Data_PROFI>"
                         "<Reset_Data_Modbus>1</Reset_Data_Modbus><TO_Modbus>1000</TO_Modbus>"
                         "<Use_Usr_PRM_Manually>0</Use_Usr_PRM_Manually><Len_Usr_PRM_Manually>2</Len_Usr_PRM_Manually>"
                         "<Data_Usr_PRM_Manually><Byte_PRM>5</Byte_PRM><Byte_PRM>6</Byte_PRM></Data_Usr_PRM_Manually>"
                         "<Name_GSD>SIEM000B.GSE</Name_GSD><Model_N>\"B-8DI\"</Model_N><Vendor_N>\"SIEMENS\"</Vendor_N>"
                         "<Index_N>11</Index_N><Prm_Data_Len>0</Prm_Data_Len><Prm_Data><Prm>0</Prm><Prm>0</Prm></Prm_Data>"
                         "<Prm_Data_Modify><Prm>0</Prm><Prm>1</Prm></Prm_Data_Modify><Num_Inp>1</Num_Inp>"
                         "<Num_Out>1</Num_Out><Mod_Sel><Module><Refer>1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod>"
                         "<Data_Conf_Mod/></Module></Mod_Sel><Mod_Sel_Prm><Module><Len_Data_Prm>1</Len_Data_Prm>"
                         "<Data_Prm><Data>9</Data></Data_Prm></Module></Mod_Sel_Prm>"
                         "<Min_Slave_Intervall>1</Min_Slave_Intervall>"
                         "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev>"
                         "<Send_in_Broadcast>0</Send_in_Broadcast></Device></NETWORK_PROFIBUS>"));
    EXPECT_EQ(home.read("Profi_Opt.xml"),
              QByteArray("<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>0x1E</WD_Fact1><WD_Fact2>0x0A</WD_Fact2></WD_Time>"
                         "</PROFIBUS_OPTIONS>"));
    EXPECT_EQ(home.read("BACnet_SetAccess.xml"),
              QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                         "ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" Length=\"1\" Swap=\"N\" "
                         "Mnemonic=\"T &amp; P &quot;x&quot;\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>"
                         "<!--SW_VERSION = 1.201-->"));
}

TEST(ProfibusNetwork, EmptyNetworkWritesCompleteFiles)
{
    test::TempHome home;
    ProfibusNetwork net;
    net.WD_Fact1 = QStringLiteral("$20");
    ASSERT_TRUE(net.Salva_XML(filesIn(home), kBacnet).ok);
    EXPECT_EQ(home.read("Net_Profi.xml"), QByteArray("<NETWORK_PROFIBUS/>"));
    EXPECT_EQ(home.read("Profi_Opt.xml"),
              QByteArray("<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>$20</WD_Fact1><WD_Fact2>0x0A</WD_Fact2></WD_Time>"
                         "</PROFIBUS_OPTIONS>"));
    EXPECT_EQ(home.read("BACnet_SetAccess.xml"),
              QByteArray("<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>"
                         "<!--SW_VERSION = 1.201-->"));
}

TEST(ProfibusNetwork, SaveThenLoadGivesTheSameModel)
{
    test::TempHome home;
    ProfibusNetwork saved;
    saved.Devices = {smallSlave(), richSlave()};
    saved.WD_Fact1 = QStringLiteral("0x2A");
    saved.WD_Fact2 = QStringLiteral("12");
    ASSERT_TRUE(saved.Salva_XML(filesIn(home), kBacnet).ok);

    ProfibusNetwork loaded;
    ASSERT_TRUE(loaded.Carica_XML(filesIn(home), kBacnet).ok);
    ASSERT_EQ(loaded.Devices.size(), 2u);
    EXPECT_EQ(loaded.Devices[0], saved.Devices[0]);
    EXPECT_EQ(loaded.Devices[1], saved.Devices[1]);
    EXPECT_EQ(loaded.WD_Fact1, "0x2A");
    EXPECT_EQ(loaded.WD_Fact2, "12");
    EXPECT_EQ(loaded.Find_PROFIBUS_Slave(17), 1);
    EXPECT_EQ(loaded.Find_PROFIBUS_Slave(4), -1);
}

TEST(ProfibusNetwork, CatalogueModulesAreStoredByReferenceOnly)
{
    test::TempHome home;
    ProfibusNetwork net;
    Device d = smallSlave();
    d.Mod_Sel[0].Desc_Mod = QStringLiteral("from the GSD");
    d.Mod_Sel[0].Len_Conf_Mod = 1;
    d.Mod_Sel[0].Data_Conf_Mod[0] = 0x10;
    net.Devices = {d};
    ASSERT_TRUE(net.Salva_XML(filesIn(home), kBacnet).ok);
    const std::vector<Device> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Mod_Sel[0], catalogueModule(1));
}

TEST(ProfibusNetwork, CanFramesRoundTripInTheCanVariants)
{
    test::TempHome home;
    ProfibusNetwork net;
    Device d = smallSlave();
    d.Num_Rec_Frames_CAN = 1;
    d.Def_Rec_Frame_CAN[0] = {"0x181", "Std", "8", "100", "rx", {"1", "2", "3", "4", "5", "6", "7", "8"}};
    d.Num_Send_Frames_CAN = 2;
    d.Def_Send_Frame_CAN[0] = {"0x201", "Std", "2", "Cyclic", "50", "tx", {"a", "", "", "", "", "", "", "h"}};
    d.Def_Send_Frame_CAN[1] = {"0x202", "Ext", "1", "On Data Change", "", "tx2", {}};
    d.Def_Send_Frame_CAN[5].Cob_ID = QStringLiteral("beyond the count");
    net.Devices = {d};
    ASSERT_TRUE(net.Salva_XML(filesIn(home), kCan).ok);
    EXPECT_FALSE(QFileInfo::exists(home.file("BACnet_SetAccess.xml")));
    EXPECT_TRUE(home.read("Net_Profi.xml").contains("<Num_Send_Frames_CAN>2</Num_Send_Frames_CAN>"));

    const std::vector<Device> loaded = load(home, kCan);
    Device expected = d;
    expected.Def_Send_Frame_CAN[5] = TCAN_Send_Frame();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], expected);

    // Outside the CAN variants the frames are neither written nor read.
    ASSERT_TRUE(net.Salva_XML(filesIn(home), kBacnet).ok);
    EXPECT_FALSE(home.read("Net_Profi.xml").contains("CAN"));
}

TEST(ProfibusNetwork, CanFrameListShorterThanItsCount)
{
    test::TempHome home;
    home.write("Net_Profi.xml",
               network(device(requiredElements() + "<Num_Send_Frames_CAN>2</Num_Send_Frames_CAN><Def_Send_Frames_CAN>"
                                                   "<Def_Send_Frame_CAN><Cob_ID>0x10</Cob_ID></Def_Send_Frame_CAN>"
                                                   "</Def_Send_Frames_CAN>")));
    const std::vector<Device> loaded = load(home, kCan);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Num_Send_Frames_CAN, 2);
    EXPECT_EQ(loaded[0].Def_Send_Frame_CAN[0].Cob_ID, "0x10");
    EXPECT_EQ(loaded[0].Def_Send_Frame_CAN[0].TypeSend, "On Data Change");
    EXPECT_EQ(loaded[0].Def_Send_Frame_CAN[1], TCAN_Send_Frame());
}

TEST(ProfibusNetwork, OlderModSelForm)
{
    test::TempHome home;
    home.write("Net_Profi.xml",
               network(device(requiredElements("<ID>5</ID>", "<Num_Out>2</Num_Out>",
                                               "<Mod_Sel><Module>5</Module><Module> 12 </Module>"
                                               "<Module>268435455</Module></Mod_Sel>"))));
    const std::vector<Device> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].Mod_Sel.size(), 3);
    EXPECT_EQ(loaded[0].Mod_Sel[0].Riferimanto, 5);
    EXPECT_EQ(loaded[0].Mod_Sel[1].Riferimanto, 12);
    EXPECT_EQ(loaded[0].Mod_Sel[2].Riferimanto, kManualModuleReference);
    EXPECT_EQ(loaded[0].Mod_Sel[2].Len_Conf_Mod, 0);
    // Without Mod_Sel_Prm every selected module has no parameter bytes.
    ASSERT_EQ(loaded[0].Prm_Data_Module.size(), 3);
    EXPECT_EQ(loaded[0].Prm_Data_Module[2], Modulo_Prm_Data());
}

TEST(ProfibusNetwork, ModSelEntriesKeepWhatTheirKindOwns)
{
    test::TempHome home;
    home.write("Net_Profi.xml",
               network(device(requiredElements(
                   "<ID>5</ID>", "<Num_Out>2</Num_Out>",
                   "<Mod_Sel><Module><Refer>5</Refer><Desc_Mod>stale</Desc_Mod><Len_Conf_Mod>1</Len_Conf_Mod>"
                   "<Data_Conf_Mod><Byte_Conf>16</Byte_Conf></Data_Conf_Mod></Module>"
                   "<Module><Refer>268435455</Refer><Desc_Mod>Mine</Desc_Mod><Len_Conf_Mod>2</Len_Conf_Mod>"
                   "<Data_Conf_Mod><Byte_Conf>32</Byte_Conf><Byte_Conf>junk</Byte_Conf></Data_Conf_Mod></Module>"
                   "<Module><Refer>junk</Refer></Module></Mod_Sel>"))));
    const std::vector<Device> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.at(0).Mod_Sel.size(), 3);
    EXPECT_EQ(loaded[0].Mod_Sel[0], catalogueModule(5));
    const TModulo &manual = loaded[0].Mod_Sel[1];
    EXPECT_EQ(manual.Desc_Mod, "Mine");
    EXPECT_EQ(manual.Len_Conf_Mod, 2);
    EXPECT_EQ(manual.Data_Conf_Mod[0], 32);
    EXPECT_EQ(manual.Data_Conf_Mod[1], 0);
    EXPECT_EQ(loaded[0].Mod_Sel[2], catalogueModule(0));
}

TEST(ProfibusNetwork, MissingOptionalElementsTakeTheirDefaults)
{
    test::TempHome home;
    home.write("Net_Profi.xml",
               network(device(requiredElements("<ID>5</ID>", "<Num_Out>2</Num_Out>",
                                               "<Mod_Sel><Module><Refer>1</Refer></Module></Mod_Sel>")
                              + "<TO_Modbus>soon</TO_Modbus><Use_Usr_PRM_Manually>yes</Use_Usr_PRM_Manually>"
                                "<Prm_Data><Prm>1</Prm><Prm>x</Prm></Prm_Data>"
                                "<Prm_Data_Modify><Prm>1</Prm><Prm>2</Prm></Prm_Data_Modify>"
                                "<Mod_Sel_Prm><Module><Len_Data_Prm>2</Len_Data_Prm></Module></Mod_Sel_Prm>")));
    const std::vector<Device> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    const Device &d = loaded[0];
    EXPECT_EQ(d.ID, 5);
    EXPECT_EQ(d.ID_Modbus, 5);
    EXPECT_EQ(d.TO_Modbus, 1000);
    EXPECT_FALSE(d.Use_Usr_PRM_Manually);
    EXPECT_EQ(d.Len_Usr_PRM_Manually, 0);
    EXPECT_EQ(d.Ena_Sync, 0);
    EXPECT_EQ(d.Prm_Data_Len, 0);
    EXPECT_TRUE(d.Prm_Data.isEmpty()) << "a child that does not convert empties the list";
    EXPECT_EQ(d.Prm_Data_Modify, (QList<std::int32_t>{1, 2}));
    EXPECT_EQ(d.Index_N, 4660);
    // A Mod_Sel_Prm module without Data_Prm: every module gets length 0.
    ASSERT_EQ(d.Prm_Data_Module.size(), 1);
    EXPECT_EQ(d.Prm_Data_Module[0].Len_User_Prm_Data, 0);
    EXPECT_EQ(d.Min_Slave_Intervall, 0);
    EXPECT_FALSE(d.Send_in_Broadcast);
    EXPECT_TRUE(d.BACnet_Object_Read_List.isEmpty());
}

TEST(ProfibusNetwork, IndentedFilesAreRead)
{
    test::TempHome home;
    home.write("Net_Profi.xml", "<?xml version=\"1.0\"?>\n<NETWORK_PROFIBUS>\n  <!-- a comment -->\n  <Device>\n"
                                "    <ID> 7 </ID>\n    <Name_GSD>a.gsd</Name_GSD><Model_N/><Vendor_N/>\n"
                                "    <Index_N>1</Index_N><Num_Inp>0</Num_Inp><Num_Out>0</Num_Out>\n"
                                "    <Mod_Sel>\n      <Module>\n        <Refer>3</Refer>\n      </Module>\n"
                                "    </Mod_Sel>\n  </Device>\n</NETWORK_PROFIBUS>\n");
    const std::vector<Device> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].ID, 7);
    ASSERT_EQ(loaded[0].Mod_Sel.size(), 1);
    EXPECT_EQ(loaded[0].Mod_Sel[0].Riferimanto, 3);
}

TEST(ProfibusNetwork, MissingFilesLeaveTheModelAsPrepared)
{
    test::TempHome home;
    ProfibusNetwork net;
    net.clear();
    ASSERT_TRUE(net.Carica_XML(filesIn(home), kBacnet).ok);
    EXPECT_TRUE(net.Devices.empty());
    EXPECT_EQ(net.WD_Fact1, "0x1E");
    EXPECT_EQ(net.WD_Fact2, "0x0A");
    EXPECT_FALSE(net.saveBlocked());
}

// ---------------------------------------------------------------------------
// BACnet_SetAccess.xml rows.

TEST(ProfibusNetwork, BacnetRowsGoToTheSlaveTheyName)
{
    test::TempHome home;
    ProfibusNetwork net;
    Device a = smallSlave();
    Device b = smallSlave();
    b.ID = 9;
    net.Devices = {a, b};
    ASSERT_TRUE(net.Salva_XML(filesIn(home), kModbus).ok);
    EXPECT_FALSE(QFileInfo::exists(home.file("BACnet_SetAccess.xml")));
    home.write("BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>"
               "<row Data_Type=\"Analog Input\" ID_PROFIBUS=\"9\" Position=\"0\" Length=\"2\" Mnemonic=\"m\"/>"
               "<row Data_Type=\"Dropped\" ID_PROFIBUS=\"-3\"/>"
               "<row Data_Type=\"Dropped\" ID_PROFIBUS=\"4\"/>"
               "<row Data_Type=\"Dropped\" ID_PROFIBUS=\"x\"/>"
               "<row Data_Type=\"Dropped\"/>"
               "<row Data_Type=\"Binary Input\" ID_PROFIBUS=\"3\" Bit=\"2\" Swap=\"Y\"/>"
               "</BACnet_in_Read></BACnet_to_Modbus><!--SW_VERSION = 1.201-->");

    const std::vector<Device> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_EQ(loaded[1].BACnet_Object_Read_List.size(), 1);
    const TBACnet_Rule &r = loaded[1].BACnet_Object_Read_List[0];
    EXPECT_EQ(r.DataType, "Analog Input");
    EXPECT_EQ(r.EngUnit, "");
    EXPECT_EQ(r.Position, "0");
    EXPECT_EQ(r.StartBit, "");
    EXPECT_EQ(r.Length, "2");
    EXPECT_EQ(r.Swap, "N");
    EXPECT_EQ(r.Mnemonic, "m");
    ASSERT_EQ(loaded[0].BACnet_Object_Read_List.size(), 1);
    EXPECT_EQ(loaded[0].BACnet_Object_Read_List[0].Swap, "Y");
    EXPECT_TRUE(loaded[0].BACnet_Object_Write_List.isEmpty());

    // Outside variant 7 the file is not read.
    const std::vector<Device> other = load(home, kModbus);
    EXPECT_TRUE(other[1].BACnet_Object_Read_List.isEmpty());
}

// ---------------------------------------------------------------------------
// Files that cannot be read: the load names file, slave and element, and
// the model is never saved over them.

struct UnreadableCase {
    const char *name;
    const char *file; // which file holds `content`
    QByteArray content;
    int variant;
    std::vector<const char *> messageParts;
};

void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }

class ProfibusNetworkUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(ProfibusNetworkUnreadable, LoadFailsAndSaveRefuses)
{
    const UnreadableCase &c = GetParam();
    test::TempHome home;
    home.write("Net_Profi.xml", network(device(requiredElements("<ID>1</ID>"))));
    home.write("Profi_Opt.xml", "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1><WD_Fact2>2</WD_Fact2></WD_Time>"
                                "</PROFIBUS_OPTIONS>");
    home.write(c.file, c.content);
    const QByteArray before = home.read(c.file);

    ProfibusNetwork net;
    const Variant variant = Variant::lookup(c.variant);
    const FileResult r = net.Carica_XML(filesIn(home), variant);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.file))) << r.message.toStdString();
    for (const char *part : c.messageParts)
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(part))) << r.message.toStdString() << " lacks " << part;
    EXPECT_TRUE(net.saveBlocked());
    EXPECT_EQ(net.loadError(), r.message);

    const FileResult saved = net.Salva_XML(filesIn(home), variant);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(home.read(c.file), before);
}

QByteArray secondSlave(const QByteArray &inner) { return network(device(requiredElements("<ID>1</ID>")) + device(inner)); }

QByteArray repeated(const char *element, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray("<") + element + ">1</" + element + ">";
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfibusNetworkUnreadable,
    ::testing::Values(
        UnreadableCase{"MissingId", "Net_Profi.xml", secondSlave(requiredElements("")), 7, {"slave 2", "ID", "missing"}},
        UnreadableCase{"IdNotDecimal", "Net_Profi.xml", secondSlave(requiredElements("<ID>0x05</ID>")), 7,
                       {"slave 2", "ID", "not a decimal number"}},
        UnreadableCase{"NumOutNotANumber", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>two</Num_Out>")), 7,
                       {"slave 2 (ID 8)", "Num_Out", "not a decimal number"}},
        UnreadableCase{"MissingModSel", "Net_Profi.xml", secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>", "")),
                       7, {"slave 2 (ID 8)", "Mod_Sel", "missing"}},
        UnreadableCase{"MissingNameGsd", "Net_Profi.xml", network(device("<ID>4</ID><Model_N/>")), 7,
                       {"slave 1 (ID 4)", "Name_GSD", "missing"}},
        UnreadableCase{"NotWellFormed", "Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>1</ID>", 7, {"line"}},
        UnreadableCase{"TooManyHandEnteredBytes", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Len_Usr_PRM_Manually>238</Len_Usr_PRM_Manually>"), 7,
                       {"slave 2 (ID 8)", "Len_Usr_PRM_Manually", "238"}},
        UnreadableCase{"TooManyHandEnteredChildren", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Data_Usr_PRM_Manually>" + repeated("Byte_PRM", 238)
                                   + "</Data_Usr_PRM_Manually>"),
                       7, {"slave 2 (ID 8)", "Data_Usr_PRM_Manually", "238"}},
        UnreadableCase{"TooManyIdentifierBytes", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>",
                                                    "<Mod_Sel><Module><Refer>268435455</Refer><Len_Conf_Mod>2</Len_Conf_Mod>"
                                                    "<Data_Conf_Mod>"
                                                    + repeated("Byte_Conf", 22) + "</Data_Conf_Mod></Module></Mod_Sel>")),
                       7, {"slave 2 (ID 8)", "Data_Conf_Mod", "22"}},
        UnreadableCase{"IdentifierLengthTooLarge", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>",
                                                    "<Mod_Sel><Module><Refer>268435455</Refer><Len_Conf_Mod>22</Len_Conf_Mod>"
                                                    "</Module></Mod_Sel>")),
                       7, {"Len_Conf_Mod", "22"}},
        UnreadableCase{"TooManyModuleParameterBytes", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>",
                                                    "<Mod_Sel><Module>1</Module></Mod_Sel>")
                                   + "<Mod_Sel_Prm><Module><Len_Data_Prm>246</Len_Data_Prm><Data_Prm/></Module>"
                                     "</Mod_Sel_Prm>"),
                       7, {"Len_Data_Prm", "246"}},
        UnreadableCase{"TooManySlaveParameterBytes", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Prm_Data>" + repeated("Prm", 246) + "</Prm_Data>"),
                       7, {"Prm_Data", "246"}},
        UnreadableCase{"TooManyCanFrames", "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Num_Rec_Frames_CAN>51</Num_Rec_Frames_CAN>"), 11,
                       {"slave 2 (ID 8)", "Num_Rec_Frames_CAN", "51"}},
        UnreadableCase{"OptionsWithoutWatchdog", "Profi_Opt.xml", "<PROFIBUS_OPTIONS/>", 7, {"WD_Time"}},
        UnreadableCase{"OptionsWithoutSecondFactor", "Profi_Opt.xml",
                       "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1></WD_Time></PROFIBUS_OPTIONS>", 7, {"WD_Fact2"}},
        UnreadableCase{"BacnetNotWellFormed", "BACnet_SetAccess.xml", "<BACnet_to_Modbus><row", 7, {"line"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfibusNetwork, CountsBeyondTheArraysAreIgnoredOutsideTheCanVariants)
{
    test::TempHome home;
    home.write("Net_Profi.xml", network(device(requiredElements() + "<Num_Rec_Frames_CAN>51</Num_Rec_Frames_CAN>")));
    EXPECT_EQ(load(home, kBacnet).size(), 1u);
}

TEST(ProfibusNetwork, SuccessfulLoadLiftsTheBlock)
{
    test::TempHome home;
    home.write("Net_Profi.xml", network(device("<ID>1</ID>")));
    ProfibusNetwork net;
    EXPECT_FALSE(net.Carica_XML(filesIn(home), kBacnet).ok);
    EXPECT_EQ(net.Devices.size(), 0u);
    home.write("Net_Profi.xml", network(device(requiredElements())));
    net.clear();
    EXPECT_TRUE(net.Carica_XML(filesIn(home), kBacnet).ok);
    EXPECT_FALSE(net.saveBlocked());
    EXPECT_TRUE(net.Salva_XML(filesIn(home), kBacnet).ok);
}

TEST(ProfibusNetwork, SaveRefusesCountsBeyondTheArrays)
{
    test::TempHome home;
    home.write("Net_Profi.xml", "keep");
    ProfibusNetwork net;
    Device d = smallSlave();
    d.Len_Usr_PRM_Manually = 238;
    net.Devices = {d};
    const FileResult r = net.Salva_XML(filesIn(home), kBacnet);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("Len_Usr_PRM_Manually"));
    EXPECT_EQ(home.read("Net_Profi.xml"), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo::exists(home.file("Profi_Opt.xml")));
}

} // namespace
