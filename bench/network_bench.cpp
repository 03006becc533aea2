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

gw::Slave benchSlave(int id)
{
    gw::Slave d;
    d.address = id;
    d.modbusAddress = id;
    d.gsdFileName = QStringLiteral("SLAVE%1.GSD").arg(id);
    d.modelName = QStringLiteral("\"Bench slave %1\"").arg(id);
    d.vendorName = QStringLiteral("\"Bench\"");
    d.identNumber = 0x1234;
    d.prmDataLength = 30;
    for (int i = 0; i < 30; ++i) {
        d.prmData << i;
        d.modifiedPrmData << 255 - i;
    }
    for (int m = 0; m < 30; ++m) {
        gw::SelectedModule module;
        module.moduleReference = m % 3 == 0 ? gw::kManualModuleReference : m + 1;
        if (module.isManual()) {
            module.name = QStringLiteral("Hand %1").arg(m);
            module.configLength = 3;
            module.config[0] = 0xC1;
            module.config[1] = 0x81;
            module.config[2] = 0x82;
        }
        d.selectedModules << module;
        gw::ModuleParameters prm;
        prm.length = 4;
        prm.bytes[1] = std::uint8_t(m);
        d.moduleParameters << prm;
    }
    d.inputLength = 60;
    d.outputLength = 60;
    for (int r = 0; r < 4; ++r) {
        gw::BacnetObjectRule rule;
        rule.objectType = QStringLiteral("0");
        rule.position = QString::number(r * 2 + 1);
        rule.length = QStringLiteral("2");
        rule.mnemonic = QStringLiteral("AI_%1_%2").arg(id).arg(r);
        d.bacnetReadRules << rule;
        d.bacnetWriteRules << rule;
    }
    return d;
}

struct BenchProject {
    BenchProject()
    {
        files.network = dir.filePath(QStringLiteral("Net_Profi.xml"));
        files.masterOptions = dir.filePath(QStringLiteral("Profi_Opt.xml"));
        files.bacnetAccess = dir.filePath(QStringLiteral("BACnet_SetAccess.xml"));
        for (int id = 0; id < 126; ++id)
            network.slaves.push_back(benchSlave(id));
        network.save(files, kVariant);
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
    network.load(p.files, kVariant);
    qsizetype nodes = 0;
    for (const gw::Slave &d : network.slaves) {
        nodes += gw::slaveNodeText(d, kVariant, p.texts).size();
        nodes += gw::slavePropertyTexts(d, p.texts).size();
    }
    return nodes;
}

qsizetype plainParse(const BenchProject &p)
{
    QFile file(p.files.network);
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
        benchmark::DoNotOptimize(p.network.save(p.files, kVariant).ok);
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
