// The compiler of the largest variant-7 projects against reading their files
// through, and the commands that read the same files (check, report) against
// the compiler. The projects come from bench_project: the maximal one (every
// slave with as many modules as its GSD file allows, 2047 BACnet objects)
// and the one whose BACnet lists are all full.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

#include "app/text_codec.h"
#include "bench_project.h"
#include "compiler/compile_project.h"
#include "paired_timing.h"
#include "report/project_report.h"
#include "update/project_checks.h"

namespace {

using gw::bench::BacnetObjects;
using gw::bench::GeneratedProject;

GeneratedProject &project(BacnetObjects objects)
{
    if (objects == BacnetObjects::GatewayCapacity) {
        static GeneratedProject maximal(objects);
        return maximal;
    }
    static GeneratedProject full(objects);
    return full;
}

GeneratedProject &maximal() { return project(BacnetObjects::GatewayCapacity); }

qsizetype compile(GeneratedProject &p, benchmark::State &state)
{
    const gw::CompileResult r = gw::compileProject(p.context());
    if (!r.ok && &p == &maximal())
        state.SkipWithError(r.message.toStdString().c_str());
    return r.files.size() + r.message.size();
}

qsizetype check(GeneratedProject &p) { return gw::checkProject(p.context(), true).failures.size(); }

qsizetype report(GeneratedProject &p, benchmark::State &state)
{
    const gw::FileResult r = gw::report::writeReport(p.context(), p.path("report.html"),
                                                     QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    if (!r)
        state.SkipWithError(r.message.toStdString().c_str());
    return 1;
}

// The floor: every file the compiler reads, read through once. The XML
// files through QXmlStreamReader, the GSD file read, decoded and split into
// lines as the GSD benchmark's floor does.
qsizetype readThrough(GeneratedProject &p)
{
    qsizetype tokens = 0;
    for (const char *name : {"pargen.xml", "Net_Profi.xml", "Profi_Opt.xml", "BACnet_SetAccess.xml", "BACnet_BDT.xml"}) {
        QFile f(p.path(name));
        f.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(f.readAll());
        while (!reader.atEnd())
            tokens += reader.readNext() == QXmlStreamReader::StartElement;
    }
    QFile gsd(p.path("GSD_File/si02806a.gse"));
    gsd.open(QIODevice::ReadOnly);
    tokens += gw::decodeTextFile(gsd.readAll()).split(u'\n').size();
    return tokens;
}

void counters(benchmark::State &state, const gw::bench::PairedTiming &timing, const char *work, const char *floor)
{
    state.counters[work] = timing.medianWorkMs();
    state.counters[floor] = timing.medianFloorMs();
    state.counters["ratio"] = timing.medianRatio();
    state.counters["cpu_ratio"] = timing.medianCpuRatio();
}

// "ratio": the median of compile time over read-through time (goal: at
// most 1.2); "cpu_ratio" the same by processor time.
void CompileOverReadThrough(benchmark::State &state)
{
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(compile(maximal(), state)); },
                   [] { benchmark::DoNotOptimize(readThrough(maximal())); });
    counters(state, timing, "compile_ms", "read_ms");
    state.counters["modules_per_slave"] = maximal().modulesPerSlave();
}
BENCHMARK(CompileOverReadThrough)->Unit(benchmark::kMillisecond);

// gwconfig check against the compiler it runs last.
void CheckOverCompile(benchmark::State &state)
{
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(check(maximal())); },
                   [&] { benchmark::DoNotOptimize(compile(maximal(), state)); });
    counters(state, timing, "check_ms", "compile_ms");
}
BENCHMARK(CheckOverCompile)->Unit(benchmark::kMillisecond);

// The same on the project whose BACnet lists are all full: both refuse it.
void FullListsCheckOverCompile(benchmark::State &state)
{
    GeneratedProject &full = project(BacnetObjects::FullLists);
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(check(full)); },
                   [&] { benchmark::DoNotOptimize(compile(full, state)); });
    counters(state, timing, "check_ms", "compile_ms");
}
BENCHMARK(FullListsCheckOverCompile)->Unit(benchmark::kMillisecond);

// The report, written to its file, against the compilation it includes.
void ReportOverCompile(benchmark::State &state)
{
    gw::bench::PairedTiming timing;
    for (auto _ : state)
        timing.run([&] { benchmark::DoNotOptimize(report(maximal(), state)); },
                   [&] { benchmark::DoNotOptimize(compile(maximal(), state)); });
    counters(state, timing, "report_ms", "compile_ms");
}
BENCHMARK(ReportOverCompile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(gw::bench::largeGsdFixture())) {
        fprintf(stderr, "compile_bench: %s is missing (the shared fixtures are not beside the project)\n",
                qPrintable(gw::bench::largeGsdFixture()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
