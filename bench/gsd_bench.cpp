// Decoding GSD files against the floor of reading them: the cost of the four
// decoding passes shows as the ratio between decoding a file and only
// reading and splitting it into lines.
#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>

#include "app/text_codec.h"
#include "profibus/gsd_file.h"

namespace {

QStringList corpus()
{
    static const QStringList files = [] {
        QStringList list;
        const QRegularExpression gsdName(QStringLiteral("\\.gs[a-z]$"), QRegularExpression::CaseInsensitiveOption);
        QDirIterator it(QStringLiteral(GW_SHARED_FIXTURES "/gsd"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (gsdName.match(path).hasMatch())
                list << path;
        }
        list.sort();
        return list;
    }();
    return files;
}

qsizetype readAndSplit(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return gw::GsdFile::splitLines(gw::decodeTextFile(file.readAll())).size();
}

qsizetype decode(const QString &path)
{
    gw::GsdFile gsd;
    gsd.parse(path);
    return qsizetype(gsd.modules.size()) + gsd.fileLines.size();
}

void BM_CorpusReadAndSplit(benchmark::State &state)
{
    const QStringList files = corpus();
    for (auto _ : state)
        for (const QString &f : files)
            benchmark::DoNotOptimize(readAndSplit(f));
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_CorpusReadAndSplit)->Unit(benchmark::kMillisecond);

void BM_CorpusDecode(benchmark::State &state)
{
    const QStringList files = corpus();
    for (auto _ : state)
        for (const QString &f : files)
            benchmark::DoNotOptimize(decode(f));
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_CorpusDecode)->Unit(benchmark::kMillisecond);

// Both in one run, interleaved so that both see the same cache and clock
// conditions; the counter "ratio" is decode time over read-and-split time.
void BM_CorpusDecodeOverReadAndSplit(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const QStringList files = corpus();
    Clock::duration split{}, full{};
    for (auto _ : state) {
        for (const QString &f : files) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(readAndSplit(f));
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(decode(f));
            const auto t2 = Clock::now();
            split += t1 - t0;
            full += t2 - t1;
        }
    }
    const double iterations = double(state.iterations());
    state.counters["split_ms"] = std::chrono::duration<double, std::milli>(split).count() / iterations;
    state.counters["decode_ms"] = std::chrono::duration<double, std::milli>(full).count() / iterations;
    state.counters["ratio"] = double(full.count()) / double(split.count());
}
BENCHMARK(BM_CorpusDecodeOverReadAndSplit)->Unit(benchmark::kMillisecond);

// A modular station of 10 000 lines: modules with parameter references,
// parameter definitions with texts, continuation lines and comments.
QByteArray generatedGsd(int lines)
{
    QByteArray text = "#Profibus_DP\nGSD_Revision = 5\nVendor_Name = \"Bench\"\nModel_Name = \"Generated\"\n"
                      "Ident_Number = 0x1234\nMax_Module = 64\nMax_User_Prm_Data_Len = 237\n"
                      "Ext_User_Prm_Data_Const(0) = 0x00,0x01,0x02,0x03,\\\n  0x04,0x05,0x06,0x07\n";
    int count = 8;
    int n = 0;
    while (count < lines) {
        ++n;
        text += "; ---- block " + QByteArray::number(n) + " ----\n";
        text += "PrmText = " + QByteArray::number(n) + "\nText(0) = \"Off\"\nText(1) = \"On ; really\"\nEndPrmText\n";
        text += "ExtUserPrmData = " + QByteArray::number(n) + " \"Parameter " + QByteArray::number(n) + "\"\n"
                "BitArea(2-5) 3 0-15 ; default three\nPrm_Text_Ref = " + QByteArray::number(n) + "\n"
                "Changeable = 1\nVisible = 1\nEndExtUserPrmData\n";
        text += "Module = \"Module " + QByteArray::number(n) + "\" 0x13,0x23,\\\n   0xC1,0x81,0x82\n"
                "Ext_Module_Prm_Data_Len = 4\nExt_User_Prm_Data_Const(0) = 0x00,0x00,0x00,0x00\n"
                "Ext_User_Prm_Data_Ref(1) = " + QByteArray::number(n) + "\nEndModule\n";
        count += 17;
    }
    return text;
}

void BM_Generated10000Lines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.gsd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedGsd(10000)) < 0) {
        state.SkipWithError("cannot write the generated file");
        return;
    }
    file.close();
    qsizetype lines = 0;
    for (auto _ : state) {
        gw::GsdFile gsd;
        gsd.parse(path);
        lines = gsd.fileLines.size();
        benchmark::DoNotOptimize(gsd.modules.size());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_Generated10000Lines)->Unit(benchmark::kMillisecond);

void BM_Generated10000LinesReadAndSplit(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.gsd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedGsd(10000)) < 0) {
        state.SkipWithError("cannot write the generated file");
        return;
    }
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndSplit(path));
}
BENCHMARK(BM_Generated10000LinesReadAndSplit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
