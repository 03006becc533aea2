/*
 * Turns the PROFIBUS byte counts of a project into the text of a GSD file. Control runs from write
 * through readCounts to fileBytes, and a failed read returns before any bytes are built or saved.
 * The lines collect in one TextLines object, and the helpers frame, section and modules append to
 * it or format for it. The module count, the module numbers and the slot list all follow from the
 * same two counts, so they have to change together. The order of the statements in fileBytes is
 * the order of the lines in the file.
 */
#include "gen/gsd_generator.h"

#include <QFileInfo>
#include <QDir>
#include <QStringList>

#include "app/text_codec.h"
#include "comm/comm_parameters.h"
#include "gen/text_lines.h"
#include "app/value_text.h"

namespace gw::gsd_generator {

namespace {

constexpr int kFrameWidth = 85;

// ";*", the content, blanks up to column 84 and "*" in column 85.
QString frame(const QString &content = {})
{
    // The three parts add up to 2 + 82 + 1 = 85 characters. leftJustified pads but does not cut,
    // so content longer than 82 characters is kept whole and pushes the closing "*" to the right.
    return QStringLiteral(";*") + content.leftJustified(kFrameWidth - 3) + QLatin1Char('*');
}

// The indentation of the maker's lines: the column after " Vendor:   ".
QString vendorColumn(const QString &text) { return QString(11, QLatin1Char(' ')) + text; }

// A section heading: a rule of `width` "=", the title filled with "=" to
// the rule's length, the rule again.
void section(TextLines &out, int width, const QString &title)
{
    // The rule is width + 1 characters long because of its leading ";", which is why the title
    // line is padded to width + 1. A width of 78 gives three lines of 79 characters.
    const QString rule = QLatin1Char(';') + QString(width, QLatin1Char('='));
    out << rule << (QStringLiteral(";==== ") + title + QLatin1Char(' ')).leftJustified(width + 1, QLatin1Char('='))
        << rule;
}

// Rounds up to whole modules: 64 bytes need (64 + 63) / 64 = 1 module, 65 bytes need 128 / 64 = 2,
// and 0 bytes need none.
int moduleCount(int bytes) { return (bytes + kModuleBytes - 1) / kModuleBytes; }

// The modules of one direction; `number` counts on over both directions.
void modules(TextLines &out, int bytes, const QString &name, const QString &identifier, int &number)
{
    const int count = moduleCount(bytes);
    // Writes one module and moves the shared number on. The length goes out as length minus one,
    // so 64 bytes are written as the hex form of 63. The number is appended in decimal to "0x0",
    // which forms a two-digit byte only up to 9; the limit of 244 bytes in readCounts gives at
    // most 4 modules each way, 8 in all.
    auto module = [&](int length) {
        const QString d = QString::number(number);
        out << QStringLiteral("Module=\"") + name + QStringLiteral("  (PORT") + d + QStringLiteral(")    \" ")
                   + identifier + QStringLiteral(",0x") + hex(length - 1, 2) + QStringLiteral(",0x00,0x0") + d
            << d << QStringLiteral("EndModule");
        ++number;
    };
    // Full modules come first and the last one takes the rest: 130 bytes give a count of 3 and the
    // lengths 64, 64 and 2. An exact multiple such as 128 gives 64 and 64.
    for (int i = 0; i + 1 < count; ++i)
        module(kModuleBytes);
    // With 0 bytes the count is 0 and the expression below would come to 64, so without this test
    // an unused direction would still get a full module.
    if (bytes > 0)
        module(bytes - kModuleBytes * (count - 1));
}

struct ParameterDefinition {
    const char *header;
    // An initializer_list only refers to its strings. The arrays behind it live as long as the
    // table because the table is initialized directly at namespace scope; a definition copied out
    // of a temporary would be left with a dangling list.
    std::initializer_list<const char *> lines;
};

// The Prm_Text_Ref numbers point to the PrmText blocks that fileBytes writes before these
// definitions: 1 is disable and enable, 2 the clock direction, 3 the time base. The ranges have to
// fit those blocks, as 1-5 fits the five texts of block 3.
const ParameterDefinition kParameters[] = {
    {"ExtUserPrmData=1 \"[SlotNumber]\"", {"Unsigned8 0 0-32"}},
    {"ExtUserPrmData=2 \"Diagnostic Alarm\"", {"Bit(0) 0 0-1", "Prm_Text_Ref=1"}},
    {"ExtUserPrmData=3 \"Process Alarm\"", {"Bit(1) 0 0-1", "Prm_Text_Ref=1"}},
    {"ExtUserPrmData=4 \"Counter mode\"", {"Unsigned8 0 0-1", "Prm_Text_Ref=2"}},
    {"ExtUserPrmData=5 \"Counter timebase (ms)\"", {"Unsigned8 1 1-5", "Prm_Text_Ref=3"}},
    {"ExtUserPrmData=6 \"Counter high-limit\"", {"Unsigned16 65535 0-65535"}},
    {"ExtUserPrmData=7 \"Counter low-limit\"", {"Unsigned16 0 0-65535"}},
};

} // namespace

CountsLoad readCounts(const QString &pargenPath)
{
    // One message serves an absent document, an absent element and text that is not a number,
    // since saving Set Communication is the way out of each.
    const QString missing = QStringLiteral("%1 does not hold the PROFIBUS input and output bytes: "
                                           "open Set Communication and save it first.")
                                .arg(QDir::toNativeSeparators(pargenPath));
    const std::optional<QDomDocument> doc = readCommParametersDocument(pargenPath);
    if (!doc)
        return {FileResult::failure(missing), {}};
    int counts[2] = {};
    const char *names[2] = {"Profi_NB_IN", "Profi_NB_OUT"};
    const char *captions[2] = {"input", "output"};
    // The names, captions and counts share this index, 0 for input and 1 for output. The first
    // value that fails ends the read, so a bad input count hides a bad output count.
    for (int i = 0; i < 2; ++i) {
        const std::optional<QString> text = rootChildText(*doc, QLatin1String(names[i]));
        const std::optional<qint32> count = text ? decimalInt(*text) : std::nullopt;
        if (!count)
            return {FileResult::failure(missing), {}};
        counts[i] = *count;
        // Zero is accepted for either direction and leads to no modules for it. The upper bound is
        // also what keeps the module numbers in one digit.
        if (counts[i] < 0 || counts[i] > kMaxBytes)
            return {FileResult::failure(QStringLiteral("The PROFIBUS %1 bytes in %2 must be between 0 and %3.")
                                            .arg(QLatin1String(captions[i]), QDir::toNativeSeparators(pargenPath))
                                            .arg(kMaxBytes)),
                    {}};
    }
    // The default FileResult stands for success, which is what write tests before it uses the
    // counts.
    return {{}, {counts[0], counts[1]}};
}

QByteArray fileBytes(const ByteCounts &counts, const DeviceDescriptionSettings &settings)
{
    // These totals feed Max_Module and the slot list, while modules works out its own count from
    // the same bytes. Both go through moduleCount, so the numbers agree.
    const int inModules = moduleCount(counts.inputs);
    const int outModules = moduleCount(counts.outputs);
    TextLines out;
    out << QStringLiteral(";")
        << QStringLiteral(";*********************** Gateway PROFIBUS Slave to Ethernet *************************")
        << QStringLiteral(";* ") + QString(80, QLatin1Char('=')) + QStringLiteral(" *") << frame()
        << frame(QStringLiteral(" Vendor:   Veltra"));
    for (const QString &line : settings.makerAddress)
        out << frame(vendorColumn(line));
    out << frame(vendorColumn(settings.makerTelephone)) << frame(vendorColumn(settings.makerFax))
        << frame(vendorColumn(settings.makerEmail)) << frame()
        << QStringLiteral(";* ") + QString(80, QLatin1Char('=')) + QStringLiteral(" *") << frame()
        << frame(QStringLiteral(" Function:       Gateway PROFIBUS Slave to Ethernet")) << frame() << frame()
        << frame(QStringLiteral(" Order Number : GWM421")) << frame() << frame()
        << QLatin1Char(';') + QString(84, QLatin1Char('*')) << QString() << QString() << QStringLiteral("#Profibus_DP")
        << QString() << QString();

    section(out, 84, QStringLiteral("Prm-Text-Def-List"));
    out << QString() << QStringLiteral("PrmText=1") << QStringLiteral("Text(0)=\"disable\"")
        << QStringLiteral("Text(1)=\"enable\"") << QStringLiteral("EndPrmText") << QString()
        << QStringLiteral("PrmText  = 2") << QStringLiteral("Text(0)  = \"clock up\"")
        << QStringLiteral("Text(1)  = \"clock down\"") << QStringLiteral("EndPrmText") << QString()
        << QStringLiteral("PrmText  = 3");
    // Writes the texts "10" to "50" for the values 1 to 5, the range that parameter 5 in
    // kParameters allows.
    for (int i = 1; i <= 5; ++i)
        out << QStringLiteral("Text(%1)  = \"%2\"").arg(i).arg(i * 10);
    out << QStringLiteral("EndPrmText") << QString() << QString();

    section(out, 85, QStringLiteral("Ext-User-Prm-Data-Def-List"));
    out << QString();
    for (const ParameterDefinition &p : kParameters) {
        out << QLatin1String(p.header);
        for (const char *line : p.lines)
            out << QLatin1String(line);
        out << QStringLiteral("EndExtUserPrmData") << QString();
    }
    out << QString();

    section(out, 85, QStringLiteral("General DP Keywords"));
    out << QString();
    out.add({"GSD_Revision = 5", "Vendor_Name = \"Veltra\"", "Model_Name = \"GWM421\"", "Revision = \"1.00\""});
    out << QStringLiteral("Ident_Number = 0x") + hex(settings.gsdIdentNumber, 4);
    out.add({"Protocol_Ident = 0", "Station_Type = 0", "FMS_supp = 0", "Hardware_Release = \"V1.00\"",
             "Software_Release = \"V1.00\"", "Redundancy = 0", "Repeater_Ctrl_Sig = 2", "24V_Pins = 0", "", ""});

    section(out, 78, QStringLiteral("Supported baudrates"));
    out << QString();
    out.add({"9.6_supp = 1", "19.2_supp = 1", "45.45_supp = 1", "93.75_supp = 1", "187.5_supp = 1", "500_supp = 1",
             "1.5M_supp = 1", "3M_supp = 1", "6M_supp = 1", "12M_supp = 1", ""});
    out.add({"MaxTsdr_9.6=15", "MaxTsdr_19.2=15", "MaxTsdr_45.45=15", "MaxTsdr_93.75=15", "MaxTsdr_187.5=15",
             "MaxTsdr_500=15", "MaxTsdr_1.5M=20", "MaxTsdr_3M=35", "MaxTsdr_6M=50", "MaxTsdr_12M=95", "", ""});

    section(out, 78, QStringLiteral("Slave specific values"));
    out << QString();
    out.add({"OrderNumber=\"GWM421\"", "Slave_Family = 9@Veltra@GWM421", "Implementation_Type = \"VPC3+\"",
             "Info_Text=\"Veltra: Gateway PROFIBUS Slave to Ethernet\"", "Bitmap_Device = \"DPV0_1N\"",
             "Bitmap_SF=\"DPV0_1S\"", ""});
    out.add({"Freeze_Mode_supp=1", "Sync_Mode_supp=1", "Fail_Safe=1", "Auto_Baud_supp=1", "Set_Slave_Add_supp=0", ""});
    out.add({"Min_Slave_Intervall=6", ""});
    // The lengths are in bytes and Max_Module counts modules. With 100 input and 20 output bytes,
    // Max_Module is 2 + 1 = 3, Max_Input_Len 100, Max_Output_Len 20 and Max_Data_Len 120.
    out << QStringLiteral("Modular_Station=1") << QStringLiteral("Max_Module=%1").arg(inModules + outModules)
        << QStringLiteral("Modul_Offset=1") << QStringLiteral("Max_Input_Len=%1").arg(counts.inputs)
        << QStringLiteral("Max_Output_Len=%1").arg(counts.outputs)
        << QStringLiteral("Max_Data_Len=%1").arg(counts.inputs + counts.outputs)
        << QStringLiteral("Max_Diag_Data_Len=18") << QString();
    out.add({"WD_Base_1ms_supp = 1", "Publisher_supp = 1", ""});

    section(out, 78, QStringLiteral("User-Prm-Data"));
    out << QString();
    out.add({"Max_User_Prm_Data_Len = 12", "Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00", ""});

    section(out, 78, QStringLiteral("Modulstatus"));
    out << QString();
    for (int slot = 1; slot <= 2; ++slot) {
        // Each slot takes two bits, so slot 1 gets 24 - 25 and slot 2 gets 26 - 27. Two bits hold
        // 0 to 3, and the loop below gives texts to 1, 2 and 3 only.
        const int first = 22 + 2 * slot;
        out << QStringLiteral("Unit_Diag_Area = %1 - %2").arg(first).arg(first + 1);
        const char *values[] = {"Module error", "Wrong module", "No module"};
        for (int v = 1; v <= 3; ++v)
            out << QStringLiteral("Value(%1)= \"Slot %2: %3\"").arg(v).arg(slot).arg(QLatin1String(values[v - 1]));
        out << QStringLiteral("Unit_Diag_Area_End");
    }
    out << QString() << QString();

    section(out, 78, QStringLiteral("Module-Definition-List"));
    out << QString();
    // Passed by reference through both calls, so the outputs carry on where the inputs stop. For
    // 100 input and 20 output bytes the DI modules are 1 (64 bytes) and 2 (36 bytes), and the DO
    // module is 3 (20 bytes).
    int number = 1;
    modules(out, counts.inputs, QStringLiteral("DI"), QStringLiteral("0x42"), number);
    modules(out, counts.outputs, QStringLiteral("DO"), QStringLiteral("0x82"), number);
    out << QString() << QString() << QString() << QStringLiteral("SlotDefinition");
    // Slot n names module n as both its default and its only choice, which relies on the modules
    // being numbered from 1 without gaps. A single arg() call fills each %1 in the line.
    for (int f = 1; f <= inModules + outModules; ++f)
        out << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(f);
    out << QStringLiteral("EndSlotDefinition") << QString() << QString() << QString() << QString();
    return toWindows1252(out.text());
}

FileResult write(const QString &pargenPath, const QString &outputPath, const DeviceDescriptionSettings &settings)
{
    const CountsLoad load = readCounts(pargenPath);
    // Returning here keeps an existing output file untouched when the counts cannot be read.
    if (!load.result)
        return load.result;
    return saveNamedFile(outputPath, fileBytes(load.counts, settings), QFileInfo(pargenPath).absolutePath());
}

} // namespace gw::gsd_generator
