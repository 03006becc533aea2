// Compiling a maximal variant-7 project against only reading its files
// through: 126 slaves of a large real GSD file (modules from its catalogue,
// 244-byte parameter strings), 2047 BACnet objects with 32-character
// descriptions and a full broadcast distribution table.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/app_context.h"
#include "app/text_codec.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "compiler/compile_project.h"
#include "paired_timing.h"
#include "profibus/gsd_file.h"

namespace {

void write(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

// The largest GSD file of the real corpus: a modular station of 253 modules.
const QString kGsdFixture = QStringLiteral(GW_SHARED_FIXTURES "/gsd/siamect__proview/si02806a.gse");
constexpr int kUserPrmBytes = 237; // with the 7 bytes of the standard part, a full 244-byte string
constexpr int kModulesPerSlave = 8;

// The selected modules of every slave: the first catalogue modules that
// fit, and the user parameter bytes that fill the string to 244 bytes.
struct SlaveModules {
    QString modSel;
    QString modSelPrm;
    int userPrmBytes = kUserPrmBytes;
};

SlaveModules slaveModules()
{
    gw::GsdFile gsd;
    gsd.parse(kGsdFixture);
    SlaveModules s;
    int taken = 0;
    for (const gw::GsdModule &m : gsd.modules) {
        if (taken == kModulesPerSlave || m.prmLength > s.userPrmBytes - 1)
            continue;
        ++taken;
        s.userPrmBytes -= m.prmLength;
        s.modSel += QStringLiteral("<Module><Refer>%1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/>"
                                   "</Module>")
                        .arg(m.moduleReference);
        QString data;
        for (int i = 0; i < m.prmLength; ++i)
            data += QStringLiteral("<Data>%1</Data>").arg(m.prmBytes[size_t(i)]);
        s.modSelPrm += QStringLiteral("<Module><Len_Data_Prm>%1</Len_Data_Prm><Data_Prm>%2</Data_Prm></Module>")
                           .arg(m.prmLength)
                           .arg(data);
    }
    return s;
}

// 126 slaves around the master at 125.
const QList<int> &slaveAddresses()
{
    static const QList<int> addresses = [] {
        QList<int> list;
        for (int id = 0; id <= 126; ++id)
            if (id != 125)
                list << id;
        return list;
    }();
    return addresses;
}

QString slave(int id, const SlaveModules &modules)
{
    QString prm;
    for (int i = 0; i < modules.userPrmBytes; ++i)
        prm += QStringLiteral("<Prm>%1</Prm>").arg(i & 0xFF);
    return QStringLiteral(
               "<Device><ID>%1</ID><Name_GSD>si02806a.gse</Name_GSD><Model_N>m</Model_N><Vendor_N>v</Vendor_N>"
               "<Index_N>4660</Index_N><Prm_Data_Len>237</Prm_Data_Len><Prm_Data>%2</Prm_Data>"
               "<Prm_Data_Modify>%2</Prm_Data_Modify><Num_Inp>244</Num_Inp><Num_Out>244</Num_Out>"
               "<Mod_Sel>%3</Mod_Sel><Mod_Sel_Prm>%4</Mod_Sel_Prm>"
               "<Min_Slave_Intervall>6</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev>"
               "</Device>")
        .arg(id)
        .arg(prm, modules.modSel, modules.modSelPrm);
}

class MaximalProject {
public:
    MaximalProject()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("GSD_File"));
        QFile::copy(kGsdFixture, path("GSD_File/si02806a.gse"));
        const SlaveModules modules = slaveModules();
        QString network = QStringLiteral("<NETWORK_PROFIBUS>");
        for (int id : slaveAddresses())
            network += slave(id, modules);
        write(path("Net_Profi.xml"), network + QStringLiteral("</NETWORK_PROFIBUS>"));
        QString rows;
        for (int i = 0; i < 2047; ++i)
            rows += QStringLiteral(
                        "<row Data_Type=\"Analog Value\" Eng_Unit=\"62\" ID_PROFIBUS=\"%1\" Position=\"%2\" Bit=\"0\" "
                        "Length=\"2\" Swap=\"N\" Mnemonic=\"Description number %3 of the map\"/>")
                        .arg(slaveAddresses()[i % 126])
                        .arg(i % 240)
                        .arg(i, 5, 10, QChar(u'0'));
        write(path("BACnet_SetAccess.xml"),
              QStringLiteral("<BACnet_SetAccess><BACnet_in_Read>%1</BACnet_in_Read><BACnet_in_Write/></BACnet_SetAccess>")
                  .arg(rows));
        QString bdt = QStringLiteral("<BACnet_BDT>");
        for (int i = 0; i < 10; ++i)
            bdt += QStringLiteral(
                       "<row Enable=\"Y\" IP_Address=\"10.0.0.%1\" SubNet_Mask=\"255.255.255.0\" Port=\"47808\"/>")
                       .arg(i);
        write(path("BACnet_BDT.xml"), bdt + QStringLiteral("</BACnet_BDT>"));
        gw::CommParameters parameters(gw::Variant::lookup(7));
        const QList<std::pair<const char *, const char *>> edits{
            {"Profi_ID", "125"}, {"Profi_Baud", "7"}, {"Eth_IP1", "1"},    {"Eth_IP2", "2"},
            {"Eth_IP3", "3"},    {"Eth_IP4", "4"},    {"Eth_GAT1", "1"},   {"Eth_GAT2", "2"},
            {"Eth_GAT3", "3"},   {"Eth_GAT4", "1"},   {"Eth_EN_GAT", "1"}, {"BACnet_EN_BBMD", "1"}};
        for (const auto &[name, value] : edits)
            parameters.setValue(QLatin1String(name), QLatin1String(value));
        gw::saveCommParameters(path("pargen.xml"), parameters, gw::SecretStore(path("secret.key")));
        context.useProjectFolder(m_dir.path());
    }

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
    gw::AppContext context{gw::Variant::lookup(7), m_dir.path()};
};

MaximalProject &project()
{
    static MaximalProject p;
    return p;
}

gw::CompileResult compile(benchmark::State &state)
{
    gw::CompileResult r = gw::compileProject(project().context);
    if (!r.ok)
        state.SkipWithError(r.message.toStdString().c_str());
    return r;
}

// The floor: every file the compiler reads, read through once. The XML
// files through QXmlStreamReader, the GSD file read, decoded and split into
// lines as the GSD benchmark's floor does.
qsizetype readThrough()
{
    qsizetype tokens = 0;
    for (const char *name : {"pargen.xml", "Net_Profi.xml", "BACnet_SetAccess.xml", "BACnet_BDT.xml"}) {
        QFile f(project().path(name));
        f.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(f.readAll());
        while (!reader.atEnd())
            tokens += reader.readNext() == QXmlStreamReader::StartElement;
    }
    QFile gsd(project().path("GSD_File/si02806a.gse"));
    gsd.open(QIODevice::ReadOnly);
    tokens += gw::decodeTextFile(gsd.readAll()).split(u'\n').size();
    return tokens;
}

void CompileMaximalProject(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compile(state).files);
}
BENCHMARK(CompileMaximalProject)->Unit(benchmark::kMillisecond);

void ReadTheSameFilesThrough(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readThrough());
}
BENCHMARK(ReadTheSameFilesThrough)->Unit(benchmark::kMillisecond);

// Both as interleaved pairs; "ratio" is the median of compile time over
// read-through time (goal: at most 1.2), "compile_ms" the compile alone.
void CompileOverReadThrough(benchmark::State &state)
{
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(compile(state).files); },
                   [] { benchmark::DoNotOptimize(readThrough()); });
    state.counters["read_ms"] = timing.medianFloorMs();
    state.counters["compile_ms"] = timing.medianWorkMs();
    state.counters["ratio"] = timing.medianRatio();
}
BENCHMARK(CompileOverReadThrough)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(kGsdFixture)) {
        fprintf(stderr, "compile_bench: %s is missing (the shared fixtures are not beside the project)\n",
                qPrintable(kGsdFixture));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
