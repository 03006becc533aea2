// Compiling a maximal variant-7 project against only parsing its XML files:
// 126 slaves with 244-byte parameter strings, 2047 BACnet objects with
// 32-character descriptions and a full broadcast distribution table.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "app/app_context.h"
#include "compiler/compile_project.h"

namespace {

void write(const QString &path, const QString &text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

QString slave(int id)
{
    QString prm;
    for (int i = 0; i < 237; ++i)
        prm += QStringLiteral("<Prm>%1</Prm>").arg(i & 0xFF);
    return QStringLiteral("<Device><ID>%1</ID><Name_GSD>none.gsd</Name_GSD><Model_N>m</Model_N><Vendor_N>v</Vendor_N>"
                          "<Index_N>4660</Index_N><Prm_Data_Len>237</Prm_Data_Len><Prm_Data>%2</Prm_Data>"
                          "<Prm_Data_Modify>%2</Prm_Data_Modify><Num_Inp>244</Num_Inp><Num_Out>244</Num_Out><Mod_Sel/>"
                          "<Min_Slave_Intervall>6</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev>"
                          "</Device>")
        .arg(id)
        .arg(prm);
}

class MaximalProject {
public:
    MaximalProject()
    {
        QString network = QStringLiteral("<NETWORK_PROFIBUS>");
        for (int id = 1; id <= 126; ++id)
            network += slave(id);
        write(path("Net_Profi.xml"), network + QStringLiteral("</NETWORK_PROFIBUS>"));
        QString rows;
        for (int i = 0; i < 2047; ++i)
            rows += QStringLiteral("<row Data_Type=\"Analog Value\" Eng_Unit=\"62\" ID_PROFIBUS=\"%1\" Position=\"%2\" Bit=\"0\" "
                                   "Length=\"2\" Swap=\"N\" Mnemonic=\"Description number %3 of the map\"/>")
                        .arg(1 + i % 126)
                        .arg(i % 240)
                        .arg(i, 5, 10, QChar(u'0'));
        write(path("BACnet_SetAccess.xml"),
              QStringLiteral("<BACnet_SetAccess><BACnet_in_Read>%1</BACnet_in_Read><BACnet_in_Write/></BACnet_SetAccess>").arg(rows));
        QString bdt = QStringLiteral("<BACnet_BDT>");
        for (int i = 0; i < 10; ++i)
            bdt += QStringLiteral("<row Enable=\"Y\" IP_Address=\"10.0.0.%1\" SubNet_Mask=\"255.255.255.0\" Port=\"47808\"/>").arg(i);
        write(path("BACnet_BDT.xml"), bdt + QStringLiteral("</BACnet_BDT>"));
        write(path("pargen.xml"),
              QStringLiteral("<Par_Gen><Profi_ID>0</Profi_ID><Profi_Baud>7</Profi_Baud><Eth_IP1>1</Eth_IP1><Eth_IP2>2</Eth_IP2>"
                             "<Eth_IP3>3</Eth_IP3><Eth_IP4>4</Eth_IP4><Eth_SM1>255</Eth_SM1><Eth_SM2>255</Eth_SM2>"
                             "<Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4><Eth_GAT1>1</Eth_GAT1><Eth_GAT2>2</Eth_GAT2>"
                             "<Eth_GAT3>3</Eth_GAT3><Eth_GAT4>1</Eth_GAT4><Eth_EN_GAT>1</Eth_EN_GAT>"
                             "<BACnet_EN_BBMD>1</BACnet_EN_BBMD></Par_Gen>"));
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

qsizetype parseWithDom()
{
    qsizetype nodes = 0;
    for (const char *name : {"pargen.xml", "Net_Profi.xml", "BACnet_SetAccess.xml", "BACnet_BDT.xml"}) {
        QFile f(project().path(name));
        f.open(QIODevice::ReadOnly);
        QDomDocument doc;
        doc.setContent(f.readAll());
        nodes += doc.documentElement().childNodes().size();
    }
    return nodes;
}

void CompileMaximalProject(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(compile(state).files);
}
BENCHMARK(CompileMaximalProject)->Unit(benchmark::kMillisecond);

void ParseTheSameXml(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseWithDom());
}
BENCHMARK(ParseTheSameXml)->Unit(benchmark::kMillisecond);

// Both in one run, interleaved so that both see the same cache and clock
// conditions; the counter "ratio" is compile time over parse time (goal:
// at most 2), "compile_ms" the compile alone (goal: well under 100).
void CompileOverParse(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration parsing{}, compiling{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(parseWithDom());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(compile(state).files);
        const auto t2 = Clock::now();
        parsing += t1 - t0;
        compiling += t2 - t1;
    }
    const double iterations = double(state.iterations());
    state.counters["parse_ms"] = std::chrono::duration<double, std::milli>(parsing).count() / iterations;
    state.counters["compile_ms"] = std::chrono::duration<double, std::milli>(compiling).count() / iterations;
    state.counters["ratio"] = double(compiling.count()) / double(parsing.count());
}
BENCHMARK(CompileOverParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
