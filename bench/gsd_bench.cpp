// Decoding GSD files against the floor of reading them: the cost of
// decoding shows as the ratio between decoding a file and only reading it,
// decoding its text and splitting it into lines.
#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/text_codec.h"
#include "paired_timing.h"
#include "profibus/gsd_file.h"

namespace {

// The 53 vendor files of the real corpus; the inputs kept with the expected
// outputs of other parsers are no part of it.
QStringList corpus()
{
    static const QStringList files = [] {
        QStringList list;
        const QRegularExpression gsdName(QStringLiteral("\\.gs[a-z]$"), QRegularExpression::CaseInsensitiveOption);
        const QString root = QStringLiteral(GW_SHARED_FIXTURES "/gsd");
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (gsdName.match(path).hasMatch() && !path.startsWith(root + QStringLiteral("/expected/")))
                list << path;
        }
        list.sort();
        return list;
    }();
    return files;
}

// The floor: the file read, its text decoded and split into one string per
// line at CR LF, LF or CR.
QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

qsizetype readAndSplit(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return splitLines(gw::decodeTextFile(file.readAll())).size();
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

// The whole corpus decoded, then read and split, as interleaved pairs;
// "ratio" is the median of decode time over read-and-split time.
void BM_CorpusDecodeOverReadAndSplit(benchmark::State &state)
{
    const QStringList files = corpus();
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run(
            [&] {
            for (const QString &f : files)
                benchmark::DoNotOptimize(decode(f));
            },
            [&] {
            for (const QString &f : files)
                benchmark::DoNotOptimize(readAndSplit(f));
        });
    state.counters["files"] = double(files.size());
    state.counters["split_ms"] = timing.medianFloorMs();
    state.counters["decode_ms"] = timing.medianWorkMs();
    state.counters["ratio"] = timing.medianRatio();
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
        text += "ExtUserPrmData = " + QByteArray::number(n) + " \"Parameter " + QByteArray::number(n)
                + "\"\n"
                  "BitArea(2-5) 3 0-15 ; default three\nPrm_Text_Ref = "
                + QByteArray::number(n)
                + "\n"
                  "Changeable = 1\nVisible = 1\nEndExtUserPrmData\n";
        text += "Module = \"Module " + QByteArray::number(n)
                + "\" 0x13,0x23,\\\n   0xC1,0x81,0x82\n"
                  "Ext_Module_Prm_Data_Len = 4\nExt_User_Prm_Data_Const(0) = 0x00,0x00,0x00,0x00\n"
                  "Ext_User_Prm_Data_Ref(1) = "
                + QByteArray::number(n) + "\nEndModule\n";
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
