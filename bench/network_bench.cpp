// Loading and saving a large PROFIBUS network (126 slaves of 30 modules each,
// with BACnet rules) against the floor of parsing the same Net_Profi.xml with
// QDomDocument alone. Loading includes the texts of the editor's tree.
#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

#include "app/language_table.h"
#include "profibus/network.h"
#include "profibus/network_editor.h"

namespace {

const gw::Variant kVariant = gw::Variant::lookup(7);

gw::Device benchSlave(int id)
{
    gw::Device d;
    d.ID = id;
    d.ID_Modbus = id;
    d.Nome_GDS = QStringLiteral("SLAVE%1.GSD").arg(id);
    d.Model_N = QStringLiteral("\"Bench slave %1\"").arg(id);
    d.Vendor_N = QStringLiteral("\"Bench\"");
    d.Index_N = 0x1234;
    d.Prm_Data_Len = 30;
    for (int i = 0; i < 30; ++i) {
        d.Prm_Data << i;
        d.Prm_Data_Modify << 255 - i;
    }
    for (int m = 0; m < 30; ++m) {
        gw::TModulo module;
        module.Riferimanto = m % 3 == 0 ? gw::kManualModuleReference : m + 1;
        if (module.isManual()) {
            module.Desc_Mod = QStringLiteral("Hand %1").arg(m);
            module.Len_Conf_Mod = 3;
            module.Data_Conf_Mod[0] = 0xC1;
            module.Data_Conf_Mod[1] = 0x81;
            module.Data_Conf_Mod[2] = 0x82;
        }
        d.Mod_Sel << module;
        gw::Modulo_Prm_Data prm;
        prm.Len_User_Prm_Data = 4;
        prm.User_Prm_Data[1] = std::uint8_t(m);
        d.Prm_Data_Module << prm;
    }
    d.Num_Inp = 60;
    d.Num_Out = 60;
    for (int r = 0; r < 4; ++r) {
        gw::TBACnet_Rule rule;
        rule.DataType = QStringLiteral("0");
        rule.Position = QString::number(r * 2 + 1);
        rule.Length = QStringLiteral("2");
        rule.Mnemonic = QStringLiteral("AI_%1_%2").arg(id).arg(r);
        d.BACnet_Object_Read_List << rule;
        d.BACnet_Object_Write_List << rule;
    }
    return d;
}

struct BenchProject {
    BenchProject()
    {
        files.File_Net_Profi = dir.filePath(QStringLiteral("Net_Profi.xml"));
        files.File_Profi_Opt = dir.filePath(QStringLiteral("Profi_Opt.xml"));
        files.File_BACnet_SetAccess = dir.filePath(QStringLiteral("BACnet_SetAccess.xml"));
        for (int id = 0; id < 126; ++id)
            network.Devices.push_back(benchSlave(id));
        network.Salva_XML(files, kVariant);
    }
    QTemporaryDir dir;
    gw::ProjectFiles files;
    gw::ProfibusNetwork network;
    gw::LanguageTable texts;
};

BenchProject &project()
{
    static BenchProject p;
    return p;
}

// What the editor does when shown: load, then the texts of every tree node.
qsizetype loadIntoEditor(const BenchProject &p)
{
    gw::ProfibusNetwork network;
    network.clear();
    network.Carica_XML(p.files, kVariant);
    qsizetype nodes = 0;
    for (const gw::Device &d : network.Devices) {
        nodes += gw::slaveNodeText(d, kVariant, p.texts).size();
        nodes += gw::slavePropertyTexts(d, p.texts).size();
    }
    return nodes;
}

qsizetype plainParse(const BenchProject &p)
{
    QFile file(p.files.File_Net_Profi);
    file.open(QIODevice::ReadOnly);
    QDomDocument doc;
    doc.setContent(file.readAll());
    return doc.documentElement().childNodes().size();
}

void BM_NetworkLoad(benchmark::State &state)
{
    const BenchProject &p = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(loadIntoEditor(p));
}
BENCHMARK(BM_NetworkLoad)->Unit(benchmark::kMillisecond);

void BM_NetworkSave(benchmark::State &state)
{
    BenchProject &p = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.network.Salva_XML(p.files, kVariant).ok);
}
BENCHMARK(BM_NetworkSave)->Unit(benchmark::kMillisecond);

void BM_NetProfiPlainParse(benchmark::State &state)
{
    const BenchProject &p = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainParse(p));
}
BENCHMARK(BM_NetProfiPlainParse)->Unit(benchmark::kMillisecond);

// Load and plain parse interleaved; "ratio" is load time over parse time.
void BM_NetworkLoadOverPlainParse(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const BenchProject &p = project();
    Clock::duration parse{}, load{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(plainParse(p));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(loadIntoEditor(p));
        const auto t2 = Clock::now();
        parse += t1 - t0;
        load += t2 - t1;
    }
    const double iterations = double(state.iterations());
    state.counters["parse_ms"] = std::chrono::duration<double, std::milli>(parse).count() / iterations;
    state.counters["load_ms"] = std::chrono::duration<double, std::milli>(load).count() / iterations;
    state.counters["ratio"] = double(load.count()) / double(parse.count());
}
BENCHMARK(BM_NetworkLoadOverPlainParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
