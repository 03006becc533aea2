/*
 * Checks how a ProfibusNetwork is written to and read back from its three XML files in a temporary
 * home folder. The slaves and their modules go to one file and the watchdog factors to a second,
 * while the BACnet rules go to a third that is used just in the BACnet variant; the CAN frames
 * belong to the CAN variant. Some tests compare exact bytes, others hand-write a file and inspect
 * the loaded model. A load that fails blocks later saves, so that unreadable files are not
 * overwritten.
 */
#include <gtest/gtest.h>

#include "profibus/network.h"
#include "support/temp_home.h"

namespace {

using namespace gw;

// The variant decides what is stored: 7 adds the BACnet access file, 11 adds the CAN frame
// elements to the network file, and 0 does neither.
const Variant kBacnet = Variant::lookup(7);
const Variant kCan = Variant::lookup(11);
const Variant kModbus = Variant::lookup(0);

// Builds paths only; nothing is created, so a test can leave out any of the three files to see how
// its absence is handled.
ProjectFiles filesIn(const test::TempHome &home)
{
    ProjectFiles f;
    f.network = home.file("Net_Profi.xml");
    f.masterOptions = home.file("Profi_Opt.xml");
    f.bacnetAccess = home.file("BACnet_SetAccess.xml");
    return f;
}

// Start bit and swap flag keep their defaults, which appear in the written row as Bit="" and
// Swap="N".
BacnetObjectRule rule(const char *type, const char *position, const char *mnemonic)
{
    BacnetObjectRule r;
    r.objectType = QString::fromUtf8(type);
    r.engineeringUnit = QStringLiteral("62");
    r.position = QString::fromUtf8(position);
    r.length = QStringLiteral("1");
    r.mnemonic = QString::fromUtf8(mnemonic);
    return r;
}

// A slave with one module and few settings. Fields not set here, such as the Modbus timeout, show
// their defaults in the expected bytes of SmallNetworkFileBytes, so changing a default or a value
// here means changing that text too.
Slave smallSlave()
{
    Slave d;
    d.address = 3;
    d.modbusAddress = 3;
    d.syncMode = 1;
    d.resetOnModbusTimeout = 1;
    d.manualPrmLength = 2;
    d.manualPrmBytes[0] = 5;
    d.manualPrmBytes[1] = 6;
    d.gsdFileName = QStringLiteral("SIEM000B.GSE");
    d.modelName = QStringLiteral("\"B-8DI\"");
    d.vendorName = QStringLiteral("\"SIEMENS\"");
    d.identNumber = 11;
    d.prmData = {0, 0};
    // Differs from prmData in the last byte, so a mix-up of the two lists on saving or loading is
    // noticed.
    d.modifiedPrmData = {0, 1};
    d.inputLength = 1;
    d.outputLength = 1;
    // A module from the GSD file is identified by its reference alone; its name and bytes stay
    // empty here because they are not stored.
    SelectedModule catalogue;
    catalogue.moduleReference = 1;
    d.selectedModules = {catalogue};
    ModuleParameters prm;
    prm.length = 1;
    prm.bytes[0] = 9;
    // Parameters belong to modules by position: entry i goes with selectedModules[i], so both
    // lists must grow together.
    d.moduleParameters = {prm};
    d.minSlaveInterval = 1;
    return d;
}

// Extends smallSlave with values away from the defaults, a hand-made module and rules in both
// directions, so that a field lost in the round trip shows up as a difference. The PROFIBUS and
// Modbus addresses differ, so one cannot stand in for the other unnoticed.
Slave richSlave()
{
    Slave d = smallSlave();
    d.address = 17;
    d.modbusAddress = 40;
    d.modbusTimeout = 2500;
    d.useManualPrm = true;
    d.freezeMode = 1;
    d.resetOnProfibusTimeout = 1;
    d.prmDataLength = 24;
    SelectedModule manual;
    // This special reference marks a module entered by hand. There is no GSD entry to take its
    // name and identifier bytes from, so they have to be stored in the file.
    manual.moduleReference = kManualModuleReference;
    // The angle brackets must be escaped in the XML text and restored on loading.
    manual.name = QStringLiteral("Hand made <1>");
    manual.configLength = 3;
    manual.config = {0xC1, 0x81, 0x82};
    d.selectedModules.append(manual);
    ModuleParameters prm;
    // 245 is the largest length accepted for one module; the unreadable cases below show 246 being
    // refused.
    prm.length = 245;
    prm.bytes.fill(0xAB);
    d.moduleParameters.append(prm);
    d.readConfigFromSlave = true;
    d.sendBroadcast = true;
    d.bacnetReadRules = {rule("Analog Input", "0", "first"), rule("Binary Input", "1", "second")};
    d.bacnetWriteRules = {rule("Analog Out", "0", "out")};
    return d;
}

// Loads into a fresh network, so nothing carries over from the object that was saved. Without a
// result pointer a failed load is reported here, non-fatally, which is why callers still assert
// the number of slaves before they index.
std::vector<Slave> load(const test::TempHome &home, const Variant &variant, FileResult *result = nullptr)
{
    ProfibusNetwork net;
    const FileResult r = net.load(filesIn(home), variant);
    if (result)
        *result = r;
    else
        EXPECT_TRUE(r.ok) << r.message.toStdString();
    return net.slaves;
}

// The expected form of a loaded catalogue module: everything but the reference at its default.
// Comparing a whole module with it also proves that no stale name or bytes came along.
SelectedModule catalogueModule(std::int32_t reference)
{
    SelectedModule m;
    m.moduleReference = reference;
    return m;
}

// These two wrappers add the element levels around a slave, without any whitespace.
QByteArray device(const QByteArray &inner) { return "<Device>" + inner + "</Device>"; }

QByteArray network(const QByteArray &devices) { return "<NETWORK_PROFIBUS>" + devices + "</NETWORK_PROFIBUS>"; }

// The required elements of a slave, each replaceable.
QByteArray requiredElements(const QByteArray &id = "<ID>5</ID>", const QByteArray &numOut = "<Num_Out>2</Num_Out>",
                            const QByteArray &modSel = "<Mod_Sel/>")
{
    // Passing an empty string for a parameter leaves that element out, which is how the cases with
    // missing elements are made. The Index_N of 4660 is decimal for 0x1234.
    return id
           + "<Name_GSD>x.gsd</Name_GSD><Model_N>\"M\"</Model_N><Vendor_N>\"V\"</Vendor_N><Index_N>4660</Index_N>"
             "<Num_Inp>1</Num_Inp>"
           + numOut + modSel;
}

// ---------------------------------------------------------------------------

TEST(ProfibusNetwork, SmallNetworkFileBytes)
{
    test::TempHome home;
    ProfibusNetwork net;
    net.slaves = {smallSlave()};
    // Blank, ampersand and quotes exercise the escaping of attributes. The same quotes stay bare
    // in element text, as in Model_N.
    net.slaves[0].bacnetReadRules = {rule("Analog Input", "0", "T & P \"x\"")};
    ASSERT_TRUE(net.save(filesIn(home), kBacnet).ok);

    // Byte for byte: no XML declaration, no indentation, and empty elements in their short form.
    // Prm_Data_Len is 0 beside two Prm children because it is written from prmDataLength and not
    // counted from the list. No CAN element appears in this variant.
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
    // The watchdog factors are stored as the text they were entered in, hexadecimal prefix
    // included.
    EXPECT_EQ(home.read("Profi_Opt.xml"),
              QByteArray("<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>0x1E</WD_Fact1><WD_Fact2>0x0A</WD_Fact2></WD_Time>"
                         "</PROFIBUS_OPTIONS>"));
    // ID_PROFIBUS is filled from the slave's address, 3, which ties the row to its slave on
    // loading. The version comment follows the closed root element.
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
    // The "$" notation must reach the file unchanged and not be rewritten as "0x20" or 32.
    net.watchdogFactor1 = QStringLiteral("$20");
    ASSERT_TRUE(net.save(filesIn(home), kBacnet).ok);
    // A network without slaves still produces all three files, each with its root element, and the
    // BACnet file keeps both of its empty sections.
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
    saved.slaves = {smallSlave(), richSlave()};
    saved.watchdogFactor1 = QStringLiteral("0x2A");
    saved.watchdogFactor2 = QStringLiteral("12");
    ASSERT_TRUE(saved.save(filesIn(home), kBacnet).ok);

    // A second object, so that whatever it holds afterwards was read from the files.
    ProfibusNetwork loaded;
    ASSERT_TRUE(loaded.load(filesIn(home), kBacnet).ok);
    ASSERT_EQ(loaded.slaves.size(), 2u);
    EXPECT_EQ(loaded.slaves[0], saved.slaves[0]);
    EXPECT_EQ(loaded.slaves[1], saved.slaves[1]);
    EXPECT_EQ(loaded.watchdogFactor1, "0x2A");
    EXPECT_EQ(loaded.watchdogFactor2, "12");
    // The search goes by PROFIBUS address and returns the position: address 17 is the second
    // slave, index 1. An address nobody uses gives -1.
    EXPECT_EQ(loaded.indexOfSlave(17), 1);
    EXPECT_EQ(loaded.indexOfSlave(4), -1);
}

TEST(ProfibusNetwork, CatalogueModulesAreStoredByReferenceOnly)
{
    test::TempHome home;
    ProfibusNetwork net;
    Slave d = smallSlave();
    // Name and bytes as they would be filled in from the GSD file; saving must leave them out, so
    // they are gone after the load.
    d.selectedModules[0].name = QStringLiteral("from the GSD");
    d.selectedModules[0].configLength = 1;
    d.selectedModules[0].config = {0x10};
    net.slaves = {d};
    ASSERT_TRUE(net.save(filesIn(home), kBacnet).ok);
    const std::vector<Slave> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].selectedModules[0], catalogueModule(1));
}

TEST(ProfibusNetwork, CanFramesRoundTripInTheCanVariants)
{
    test::TempHome home;
    ProfibusNetwork net;
    Slave d = smallSlave();
    d.canReceiveFrameCount = 1;
    // The braces follow the member order: identifier, frame type, dimension, timeout, mnemonic,
    // then the eight byte definitions. Send frames have a send type and a send value in place of
    // the timeout.
    d.canReceiveFrames[0] = {"0x181", "Std", "8", "100", "rx", {"1", "2", "3", "4", "5", "6", "7", "8"}};
    d.canSendFrameCount = 2;
    // Filling just the first and last byte definitions shows that empty ones in between keep their
    // place and are not closed up.
    d.canSendFrames[0] = {"0x201", "Std", "2", "Cyclic", "50", "tx", {"a", "", "", "", "", "", "", "h"}};
    d.canSendFrames[1] = {"0x202", "Ext", "1", "On Data Change", "", "tx2", {}};
    // Lies beyond the count of 2, so it must not reach the file.
    d.canSendFrames[5].cobId = QStringLiteral("beyond the count");
    net.slaves = {d};
    ASSERT_TRUE(net.save(filesIn(home), kCan).ok);
    EXPECT_FALSE(QFileInfo::exists(home.file("BACnet_SetAccess.xml")));
    EXPECT_TRUE(home.read("Net_Profi.xml").contains("<Num_Send_Frames_CAN>2</Num_Send_Frames_CAN>"));

    const std::vector<Slave> loaded = load(home, kCan);
    Slave expected = d;
    // The frame past the count comes back as a default one; all the rest must equal what was
    // saved.
    expected.canSendFrames[5] = CanSendFrame();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], expected);

    // Outside the CAN variants the frames are neither written nor read.
    ASSERT_TRUE(net.save(filesIn(home), kBacnet).ok);
    // This save replaces the file written for the CAN variant, so finding no "CAN" anywhere shows
    // that both the counts and the frame lists were dropped.
    EXPECT_FALSE(home.read("Net_Profi.xml").contains("CAN"));
}

TEST(ProfibusNetwork, CanFrameElementsAsWritten)
{
    test::TempHome home;
    ProfibusNetwork net;
    Slave d = smallSlave();
    d.canReceiveFrameCount = 1;
    d.canReceiveFrames[0] = {"0x181", "2.0A (11 bits)", "2", "100", "rx", {"1", "2", "0", "0", "0", "0", "0", "0"}};
    d.canSendFrameCount = 1;
    d.canSendFrames[0] = {"256", "2.0B (29 bits)", "1", "On Timer", "50", "tx", {"3", "", "", "", "", "", "", ""}};
    net.slaves = {d};
    ASSERT_TRUE(net.save(filesIn(home), kCan).ok);
    // The names and their order, Menmonic included, belong to the stored format, and existing
    // files depend on them. An empty byte definition becomes a short element such as <DefByte2/>,
    // whereas a "0" is written out, so the two remain distinct.
    EXPECT_TRUE(home.read("Net_Profi.xml")
                    .contains("<Num_Rec_Frames_CAN>1</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN><Def_Rec_Frame_CAN>"
                              "<Cob_ID>0x181</Cob_ID><Type_Cob>2.0A (11 bits)</Type_Cob><Dimension>2</Dimension>"
                              "<TimeOut>100</TimeOut><Menmonic>rx</Menmonic><DefByte1>1</DefByte1><DefByte2>2</DefByte2>"
                              "<DefByte3>0</DefByte3><DefByte4>0</DefByte4><DefByte5>0</DefByte5><DefByte6>0</DefByte6>"
                              "<DefByte7>0</DefByte7><DefByte8>0</DefByte8></Def_Rec_Frame_CAN></Def_Rec_Frames_CAN>"
                              "<Num_Send_Frames_CAN>1</Num_Send_Frames_CAN><Def_Send_Frames_CAN><Def_Send_Frame_CAN>"
                              "<Cob_ID>256</Cob_ID><Type_Cob>2.0B (29 bits)</Type_Cob><Dimension>1</Dimension>"
                              "<SendType>On Timer</SendType><SendFrame>50</SendFrame><Menmonic>tx</Menmonic>"
                              "<DefByte1>3</DefByte1><DefByte2/><DefByte3/><DefByte4/><DefByte5/><DefByte6/><DefByte7/>"
                              "<DefByte8/></Def_Send_Frame_CAN></Def_Send_Frames_CAN>"))
        << home.read("Net_Profi.xml").toStdString();
}

TEST(ProfibusNetwork, CanFrameListShorterThanItsCount)
{
    test::TempHome home;
    // Two frames are announced but one is present, and that one has nothing except its identifier.
    home.write("Net_Profi.xml", network(device(requiredElements()
                                               + "<Num_Send_Frames_CAN>2</Num_Send_Frames_CAN><Def_Send_Frames_CAN>"
                                                 "<Def_Send_Frame_CAN><Cob_ID>0x10</Cob_ID></Def_Send_Frame_CAN>"
                                                 "</Def_Send_Frames_CAN>")));
    const std::vector<Slave> loaded = load(home, kCan);
    ASSERT_EQ(loaded.size(), 1u);
    // The count is kept as stored and the missing frame is filled with a default one. A present
    // frame without a SendType takes "On Data Change".
    EXPECT_EQ(loaded[0].canSendFrameCount, 2);
    EXPECT_EQ(loaded[0].canSendFrames[0].cobId, "0x10");
    EXPECT_EQ(loaded[0].canSendFrames[0].sendType, "On Data Change");
    EXPECT_EQ(loaded[0].canSendFrames[1], CanSendFrame());
}

TEST(ProfibusNetwork, OlderModSelForm)
{
    test::TempHome home;
    // In this form a Module element holds the reference directly as text instead of a Refer child.
    // Blanks around the number are ignored, and 268435455 is the value of kManualModuleReference.
    home.write("Net_Profi.xml", network(device(requiredElements("<ID>5</ID>", "<Num_Out>2</Num_Out>",
                                                                "<Mod_Sel><Module>5</Module><Module> 12 </Module>"
                                                                "<Module>268435455</Module></Mod_Sel>"))));
    const std::vector<Slave> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0].selectedModules.size(), 3);
    EXPECT_EQ(loaded[0].selectedModules[0].moduleReference, 5);
    EXPECT_EQ(loaded[0].selectedModules[1].moduleReference, 12);
    EXPECT_EQ(loaded[0].selectedModules[2].moduleReference, kManualModuleReference);
    // The older form has no place for identifier bytes, so a hand-made module arrives without any.
    EXPECT_EQ(loaded[0].selectedModules[2].configLength, 0);
    // Without Mod_Sel_Prm every selected module has no parameter bytes.
    ASSERT_EQ(loaded[0].moduleParameters.size(), 3);
    EXPECT_EQ(loaded[0].moduleParameters[2], ModuleParameters());
}

TEST(ProfibusNetwork, ModSelEntriesKeepWhatTheirKindOwns)
{
    test::TempHome home;
    // Three entries, three outcomes: a catalogue module whose stored name and bytes are discarded,
    // a hand-made one that keeps them, and one whose reference is no number and becomes 0.
    home.write("Net_Profi.xml",
               network(device(requiredElements(
                   "<ID>5</ID>", "<Num_Out>2</Num_Out>",
                   "<Mod_Sel><Module><Refer>5</Refer><Desc_Mod>stale</Desc_Mod><Len_Conf_Mod>1</Len_Conf_Mod>"
                   "<Data_Conf_Mod><Byte_Conf>16</Byte_Conf></Data_Conf_Mod></Module>"
                   "<Module><Refer>268435455</Refer><Desc_Mod>Mine</Desc_Mod><Len_Conf_Mod>2</Len_Conf_Mod>"
                   "<Data_Conf_Mod><Byte_Conf>32</Byte_Conf><Byte_Conf>junk</Byte_Conf></Data_Conf_Mod></Module>"
                   "<Module><Refer>junk</Refer></Module></Mod_Sel>"))));
    const std::vector<Slave> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.at(0).selectedModules.size(), 3);
    EXPECT_EQ(loaded[0].selectedModules[0], catalogueModule(5));
    const SelectedModule &manual = loaded[0].selectedModules[1];
    EXPECT_EQ(manual.name, "Mine");
    EXPECT_EQ(manual.configLength, 2);
    EXPECT_EQ(manual.config[0], 32);
    // An unreadable identifier byte becomes 0 and the length stays 2, so the bytes behind it would
    // keep their positions. Prm_Data is treated differently: there, one bad child empties the
    // list.
    EXPECT_EQ(manual.config[1], 0);
    EXPECT_EQ(loaded[0].selectedModules[2], catalogueModule(0));
}

TEST(ProfibusNetwork, MissingOptionalElementsTakeTheirDefaults)
{
    test::TempHome home;
    // Mixes absent elements with present ones that do not convert. Neither makes the load fail, in
    // contrast to the elements supplied by requiredElements.
    home.write("Net_Profi.xml",
               network(device(requiredElements("<ID>5</ID>", "<Num_Out>2</Num_Out>",
                                               "<Mod_Sel><Module><Refer>1</Refer></Module></Mod_Sel>")
                              + "<TO_Modbus>soon</TO_Modbus><Use_Usr_PRM_Manually>yes</Use_Usr_PRM_Manually>"
                                "<Prm_Data><Prm>1</Prm><Prm>x</Prm></Prm_Data>"
                                "<Prm_Data_Modify><Prm>1</Prm><Prm>2</Prm></Prm_Data_Modify>"
                                "<Mod_Sel_Prm><Module><Len_Data_Prm>2</Len_Data_Prm></Module></Mod_Sel_Prm>")));
    const std::vector<Slave> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    const Slave &d = loaded[0];
    EXPECT_EQ(d.address, 5);
    // Without an ID_Modbus element the slave takes its PROFIBUS address, 5, as Modbus address.
    EXPECT_EQ(d.modbusAddress, 5);
    // "soon" is no number, so the default of 1000 applies. In the same way "yes" does not switch
    // the manual parameters on.
    EXPECT_EQ(d.modbusTimeout, 1000);
    EXPECT_FALSE(d.useManualPrm);
    EXPECT_EQ(d.manualPrmLength, 0);
    EXPECT_EQ(d.syncMode, 0);
    EXPECT_EQ(d.prmDataLength, 0);
    EXPECT_TRUE(d.prmData.isEmpty()) << "a child that does not convert empties the list";
    // The two lists are judged separately: the bad child in Prm_Data does not affect this one.
    EXPECT_EQ(d.modifiedPrmData, (QList<std::int32_t>{1, 2}));
    EXPECT_EQ(d.identNumber, 4660);
    // A Mod_Sel_Prm module without Data_Prm: every module gets length 0.
    ASSERT_EQ(d.moduleParameters.size(), 1);
    // The announced length of 2 is not kept, as there are no bytes to go with it.
    EXPECT_EQ(d.moduleParameters[0].length, 0);
    EXPECT_EQ(d.minSlaveInterval, 0);
    EXPECT_FALSE(d.sendBroadcast);
    EXPECT_TRUE(d.bacnetReadRules.isEmpty());
}

TEST(ProfibusNetwork, IndentedFilesAreRead)
{
    test::TempHome home;
    // The declaration, the comment and the line breaks between elements must not be taken for
    // content, and " 7 " has to be trimmed before it converts. Model_N and Vendor_N are present
    // but empty, which is enough for a required text element.
    home.write("Net_Profi.xml", "<?xml version=\"1.0\"?>\n<NETWORK_PROFIBUS>\n  <!-- a comment -->\n  <Device>\n"
                                "    <ID> 7 </ID>\n    <Name_GSD>a.gsd</Name_GSD><Model_N/><Vendor_N/>\n"
                                "    <Index_N>1</Index_N><Num_Inp>0</Num_Inp><Num_Out>0</Num_Out>\n"
                                "    <Mod_Sel>\n      <Module>\n        <Refer>3</Refer>\n      </Module>\n"
                                "    </Mod_Sel>\n  </Device>\n</NETWORK_PROFIBUS>\n");
    const std::vector<Slave> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].address, 7);
    ASSERT_EQ(loaded[0].selectedModules.size(), 1);
    EXPECT_EQ(loaded[0].selectedModules[0].moduleReference, 3);
}

TEST(ProfibusNetwork, MissingFilesLeaveTheModelAsPrepared)
{
    test::TempHome home;
    ProfibusNetwork net;
    // clear() prepares the default watchdog factors. Absent files are no error and leave those
    // values alone, so a new project can be loaded and then saved at once.
    net.clear();
    ASSERT_TRUE(net.load(filesIn(home), kBacnet).ok);
    EXPECT_TRUE(net.slaves.empty());
    EXPECT_EQ(net.watchdogFactor1, "0x1E");
    EXPECT_EQ(net.watchdogFactor2, "0x0A");
    EXPECT_FALSE(net.saveBlocked());
}

// ---------------------------------------------------------------------------
// BACnet_SetAccess.xml rows.

TEST(ProfibusNetwork, BacnetRowsGoToTheSlaveTheyName)
{
    test::TempHome home;
    ProfibusNetwork net;
    Slave a = smallSlave();
    Slave b = smallSlave();
    b.address = 9;
    net.slaves = {a, b};
    // Writes the network file alone, since variant 0 has no BACnet file; the rows below are then
    // put in by hand.
    ASSERT_TRUE(net.save(filesIn(home), kModbus).ok);
    EXPECT_FALSE(QFileInfo::exists(home.file("BACnet_SetAccess.xml")));
    // Rows are matched by address and not by order: the first names 9, the second slave, and the
    // last names 3, the first slave. Rows with a negative, unused, unreadable or absent
    // ID_PROFIBUS are dropped without failing the load.
    home.write("BACnet_SetAccess.xml",
               "<BACnet_to_Modbus><BACnet_in_Read>"
               "<row Data_Type=\"Analog Input\" ID_PROFIBUS=\"9\" Position=\"0\" Length=\"2\" Mnemonic=\"m\"/>"
               "<row Data_Type=\"Dropped\" ID_PROFIBUS=\"-3\"/>"
               "<row Data_Type=\"Dropped\" ID_PROFIBUS=\"4\"/>"
               "<row Data_Type=\"Dropped\" ID_PROFIBUS=\"x\"/>"
               "<row Data_Type=\"Dropped\"/>"
               "<row Data_Type=\"Binary Input\" ID_PROFIBUS=\"3\" Bit=\"2\" Swap=\"Y\"/>"
               "</BACnet_in_Read></BACnet_to_Modbus><!--SW_VERSION = 1.201-->");

    const std::vector<Slave> loaded = load(home, kBacnet);
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_EQ(loaded[1].bacnetReadRules.size(), 1);
    // Attributes absent from the row come back as empty text, apart from the swap flag, which
    // becomes "N".
    const BacnetObjectRule &r = loaded[1].bacnetReadRules[0];
    EXPECT_EQ(r.objectType, "Analog Input");
    EXPECT_EQ(r.engineeringUnit, "");
    EXPECT_EQ(r.position, "0");
    EXPECT_EQ(r.startBit, "");
    EXPECT_EQ(r.length, "2");
    EXPECT_EQ(r.swapBytes, "N");
    EXPECT_EQ(r.mnemonic, "m");
    ASSERT_EQ(loaded[0].bacnetReadRules.size(), 1);
    EXPECT_EQ(loaded[0].bacnetReadRules[0].swapBytes, "Y");
    // The file has no BACnet_in_Write section at all, which simply means no write rules.
    EXPECT_TRUE(loaded[0].bacnetWriteRules.isEmpty());

    // Outside variant 7 the file is not read.
    const std::vector<Slave> other = load(home, kModbus);
    EXPECT_TRUE(other[1].bacnetReadRules.isEmpty());
}

// ---------------------------------------------------------------------------
// Files that cannot be read: the load names file, slave and element, and
// the model is never saved over them.

struct UnreadableCase {
    const char *name;
    const char *file; // which file holds `content`
    QByteArray content;
    // Most cases use 7 so that the BACnet file is read too; the CAN count needs 11, since other
    // variants ignore it.
    int variant;
    // Each of these must occur somewhere in the message, which leaves the rest of its wording
    // free.
    std::vector<const char *> messageParts;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of a raw dump
// of the struct.
void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }

class ProfibusNetworkUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(ProfibusNetworkUnreadable, LoadFailsAndSaveRefuses)
{
    const UnreadableCase &c = GetParam();
    test::TempHome home;
    // Valid network and options files come first; the case then replaces or adds a single file, so
    // the failure can be traced to that one.
    home.write("Net_Profi.xml", network(device(requiredElements("<ID>1</ID>"))));
    home.write("Profi_Opt.xml", "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1><WD_Fact2>2</WD_Fact2></WD_Time>"
                                "</PROFIBUS_OPTIONS>");
    home.write(c.file, c.content);
    // Taken before the load, to prove at the end that neither loading nor the refused save touched
    // the file.
    const QByteArray before = home.read(c.file);

    ProfibusNetwork net;
    const Variant variant = Variant::lookup(c.variant);
    const FileResult r = net.load(filesIn(home), variant);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.file))) << r.message.toStdString();
    for (const char *part : c.messageParts)
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(part))) << r.message.toStdString() << " lacks " << part;
    EXPECT_TRUE(net.saveBlocked());
    // The stored error is the same text that load returned, so it can be shown again when a save
    // is refused.
    EXPECT_EQ(net.loadError(), r.message);

    // The network object still holds some model after the failed load; writing it would replace
    // the user's file with incomplete data.
    const FileResult saved = net.save(filesIn(home), variant);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(home.read(c.file), before);
}

// Puts a valid slave in front, so that "slave 2" in the message proves both the counting from 1
// and that the fault was attributed to the right device.
QByteArray secondSlave(const QByteArray &inner)
{
    return network(device(requiredElements("<ID>1</ID>")) + device(inner));
}

// For example, repeated("Prm", 2) gives "<Prm>1</Prm><Prm>1</Prm>".
QByteArray repeated(const char *element, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray("<") + element + ">1</" + element + ">";
    return out;
}

// Stored lengths and actual child counts are checked independently: 238 is refused as a bare
// Len_Usr_PRM_Manually and also as 238 Byte_PRM children without any length. The message can add
// "(ID 8)" once the ID has been read, so the cases with a missing or unreadable ID expect the
// slave number alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfibusNetworkUnreadable,
    ::testing::Values(
        UnreadableCase{"MissingId", "Net_Profi.xml", secondSlave(requiredElements("")), 7, {"slave 2", "ID", "missing"}},
        UnreadableCase{"IdNotDecimal",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>0x05</ID>")),
                       7,
                       {"slave 2", "ID", "not a decimal number"}},
        UnreadableCase{"NumOutNotANumber",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>two</Num_Out>")),
                       7,
                       {"slave 2 (ID 8)", "Num_Out", "not a decimal number"}},
        UnreadableCase{"MissingModSel",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>", "")),
                       7,
                       {"slave 2 (ID 8)", "Mod_Sel", "missing"}},
        UnreadableCase{"MissingNameGsd",
                       "Net_Profi.xml",
                       network(device("<ID>4</ID><Model_N/>")),
                       7,
                       {"slave 1 (ID 4)", "Name_GSD", "missing"}},
        UnreadableCase{"NotWellFormed", "Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>1</ID>", 7, {"line"}},
        UnreadableCase{"TooManyHandEnteredBytes",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Len_Usr_PRM_Manually>238</Len_Usr_PRM_Manually>"),
                       7,
                       {"slave 2 (ID 8)", "Len_Usr_PRM_Manually", "238"}},
        UnreadableCase{"TooManyHandEnteredChildren",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Data_Usr_PRM_Manually>"
                                   + repeated("Byte_PRM", 238) + "</Data_Usr_PRM_Manually>"),
                       7,
                       {"slave 2 (ID 8)", "Data_Usr_PRM_Manually", "238"}},
        UnreadableCase{
            "TooManyIdentifierBytes",
            "Net_Profi.xml",
            secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>",
                                         "<Mod_Sel><Module><Refer>268435455</Refer><Len_Conf_Mod>2</Len_Conf_Mod>"
                                         "<Data_Conf_Mod>"
                                             + repeated("Byte_Conf", 245) + "</Data_Conf_Mod></Module></Mod_Sel>")),
            7,
            {"slave 2 (ID 8)", "Data_Conf_Mod", "245"}},
        UnreadableCase{"IdentifierLengthTooLarge",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>",
                                                    "<Mod_Sel><Module><Refer>268435455</Refer><Len_Conf_Mod>245</Len_Conf_Mod>"
                                                    "</Module></Mod_Sel>")),
                       7,
                       {"Len_Conf_Mod", "245"}},
        UnreadableCase{
            "TooManyModuleParameterBytes",
            "Net_Profi.xml",
            secondSlave(requiredElements("<ID>8</ID>", "<Num_Out>2</Num_Out>", "<Mod_Sel><Module>1</Module></Mod_Sel>")
                        + "<Mod_Sel_Prm><Module><Len_Data_Prm>246</Len_Data_Prm><Data_Prm/></Module>"
                          "</Mod_Sel_Prm>"),
            7,
            {"Len_Data_Prm", "246"}},
        UnreadableCase{"TooManySlaveParameterBytes",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Prm_Data>" + repeated("Prm", 246) + "</Prm_Data>"),
                       7,
                       {"Prm_Data", "246"}},
        UnreadableCase{"TooManyCanFrames",
                       "Net_Profi.xml",
                       secondSlave(requiredElements("<ID>8</ID>") + "<Num_Rec_Frames_CAN>51</Num_Rec_Frames_CAN>"),
                       11,
                       {"slave 2 (ID 8)", "Num_Rec_Frames_CAN", "51"}},
        UnreadableCase{"OptionsWithoutWatchdog", "Profi_Opt.xml", "<PROFIBUS_OPTIONS/>", 7, {"WD_Time"}},
        UnreadableCase{"OptionsWithoutSecondFactor",
                       "Profi_Opt.xml",
                       "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>1</WD_Fact1></WD_Time></PROFIBUS_OPTIONS>",
                       7,
                       {"WD_Fact2"}},
        UnreadableCase{"BacnetNotWellFormed", "BACnet_SetAccess.xml", "<BACnet_to_Modbus><row", 7, {"line"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProfibusNetwork, CountsBeyondTheArraysAreIgnoredOutsideTheCanVariants)
{
    test::TempHome home;
    // The same count of 51 that fails the load in variant 11; here the element is not read, so it
    // cannot do any harm.
    home.write("Net_Profi.xml", network(device(requiredElements() + "<Num_Rec_Frames_CAN>51</Num_Rec_Frames_CAN>")));
    EXPECT_EQ(load(home, kBacnet).size(), 1u);
}

TEST(ProfibusNetwork, SuccessfulLoadLiftsTheBlock)
{
    test::TempHome home;
    // Lacks everything after the ID, so the first load fails and sets the block.
    home.write("Net_Profi.xml", network(device("<ID>1</ID>")));
    ProfibusNetwork net;
    EXPECT_FALSE(net.load(filesIn(home), kBacnet).ok);
    // The slave that was only partly read is not left in the model.
    EXPECT_EQ(net.slaves.size(), 0u);
    home.write("Net_Profi.xml", network(device(requiredElements())));
    // Resets the model between the two attempts. After the good load the block must be gone and
    // saving must work again.
    net.clear();
    EXPECT_TRUE(net.load(filesIn(home), kBacnet).ok);
    EXPECT_FALSE(net.saveBlocked());
    EXPECT_TRUE(net.save(filesIn(home), kBacnet).ok);
}

TEST(ProfibusNetwork, SaveRefusesCountsBeyondTheArrays)
{
    test::TempHome home;
    // The content is not XML, but this network is never loaded, so the refusal below comes from
    // the count and not from a blocked save.
    home.write("Net_Profi.xml", "keep");
    ProfibusNetwork net;
    Slave d = smallSlave();
    // One more than the 237 bytes that can be entered by hand.
    d.manualPrmLength = 238;
    net.slaves = {d};
    const FileResult r = net.save(filesIn(home), kBacnet);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("Len_Usr_PRM_Manually"));
    EXPECT_EQ(home.read("Net_Profi.xml"), QByteArray("keep"));
    // The options file was not created either, so the counts are checked before the first file is
    // written and a refused save leaves no partial set behind.
    EXPECT_FALSE(QFileInfo::exists(home.file("Profi_Opt.xml")));
}

} // namespace
