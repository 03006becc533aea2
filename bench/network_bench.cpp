// Loading and saving a large PROFIBUS network (126 slaves of 30 modules each,
// with BACnet rules) against the floor of the same files: a QXmlStreamReader
// read-through for the load (which includes the texts of the editor's tree),
// the very bytes the save writes, written through QSaveFile into the same
// files, for the save.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "app/language_table.h"
#include "paired_timing.h"
#include "profibus/network.h"
#include "profibus/network_editor.h"

namespace {

// The same variant for saving and loading, so that the load reads the files under the rules they
// were written with.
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
            module.config = {0xC1, 0x81, 0x82};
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

// The network in memory and the same network saved to a temporary folder: the save benchmarks
// start from the first, the load and read-through benchmarks from the second.
struct BenchProject {
    BenchProject()
    {
        files.network = dir.filePath(QStringLiteral("Net_Profi.xml"));
        files.masterOptions = dir.filePath(QStringLiteral("Profi_Opt.xml"));
        files.bacnetAccess = dir.filePath(QStringLiteral("BACnet_SetAccess.xml"));
        for (int id = 0; id < 126; ++id)
            network.slaves.push_back(benchSlave(id));
        // Writes the files the other benchmarks read, so it has to follow the file names and the
        // slaves set above.
        network.save(files, kVariant);
    }
    QTemporaryDir dir;
    gw::ProjectFiles files;
    gw::ProfibusNetwork network;
    gw::LanguageTable texts;
};

// One project for all benchmarks, built on first use. Saving it again during a benchmark writes
// the same network, so the order of the benchmarks does not change what a load finds.
BenchProject &project()
{
    static BenchProject p;
    return p;
}

// What the editor does when shown: load, then the texts of every tree node.
qsizetype loadIntoEditor(const BenchProject &p)
{
    // A new network for each call, so that the one in the shared project stays as it is for the
    // save benchmarks.
    gw::ProfibusNetwork network;
    network.clear();
    network.load(p.files, kVariant);
    // The sum has no meaning of its own; it gives the caller a result that depends on every text,
    // so that building them cannot be optimised away.
    qsizetype nodes = 0;
    for (const gw::Slave &d : network.slaves) {
        nodes += gw::slaveNodeText(d, kVariant, p.texts).size();
        nodes += gw::slavePropertyTexts(d, p.texts).size();
    }
    return nodes;
}

// The files the network's load reads and its save writes.
QStringList networkFiles(const BenchProject &p)
{
    // The order matters: savedTokens() and writeThrough() match tokens to paths by their index in
    // this list.
    return {p.files.network, p.files.masterOptions, p.files.bacnetAccess};
}

qsizetype readThrough(const BenchProject &p)
{
    qsizetype elements = 0;
    for (const QString &path : networkFiles(p)) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(file.readAll());
        // Stops at the end of the document or at the first parse error, as atEnd() is true for
        // both.
        while (!reader.atEnd())
            elements += reader.readNext() == QXmlStreamReader::StartElement;
    }
    return elements;
}

// The bytes of the saved files, so that the save floor writes exactly what
// the save writes, file by file through QSaveFile, without building them.
std::vector<QByteArray> savedBytes(const BenchProject &p)
{
    std::vector<QByteArray> files;
    for (const QString &path : networkFiles(p)) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.push_back(file.readAll());
    }
    return files;
}

bool writeThrough(const BenchProject &p, const std::vector<QByteArray> &files)
{
    bool ok = true;
    const QStringList paths = networkFiles(p);
    for (size_t f = 0; f < files.size(); ++f) {
        QSaveFile out(paths[qsizetype(f)]);
        ok = out.open(QIODevice::WriteOnly) && out.write(files[f]) == files[f].size() && out.commit() && ok;
    }
    return ok;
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

void BM_NetworkReadThrough(benchmark::State &state)
{
    const BenchProject &p = project();
    for (auto _ : state)
        benchmark::DoNotOptimize(readThrough(p));
}
BENCHMARK(BM_NetworkReadThrough)->Unit(benchmark::kMillisecond);

// Load and read-through as interleaved pairs; "ratio" is the median of
// load time over read-through time.
void BM_NetworkLoadOverReadThrough(benchmark::State &state)
{
    const BenchProject &p = project();
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(loadIntoEditor(p)); },
                   [&] { benchmark::DoNotOptimize(readThrough(p)); });
    state.counters["read_ms"] = timing.medianFloorMs();
    state.counters["load_ms"] = timing.medianWorkMs();
    state.counters["ratio"] = timing.medianRatio();
}
BENCHMARK(BM_NetworkLoadOverReadThrough)->Unit(benchmark::kMillisecond);

// Save and write-through as interleaved pairs; "ratio" is the median of
// save time over the time of writing the same bytes. The save writes the
// files again after each floor, so both always replace files of one size.
void BM_NetworkSaveOverWriteThrough(benchmark::State &state)
{
    BenchProject &p = project();
    const std::vector<QByteArray> bytes = savedBytes(p);
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(p.network.save(p.files, kVariant).ok); },
                   [&] { benchmark::DoNotOptimize(writeThrough(p, bytes)); });
    state.counters["write_ms"] = timing.medianFloorMs();
    state.counters["save_ms"] = timing.medianWorkMs();
    state.counters["ratio"] = timing.medianRatio();
}
BENCHMARK(BM_NetworkSaveOverWriteThrough)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
