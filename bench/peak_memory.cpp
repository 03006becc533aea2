// Peak memory of a program against that of a floor program, run as
// interleaved pairs: the largest resident set each process reached (the
// kernel's maxrss of the ended child), the median over the pairs, and their
// ratio; also the processor time each used (user + system), and the median
// of the per-pair ratios of it.
//
//   peak_memory PAIRS COMMAND... -- FLOOR_COMMAND...
//
// Both commands run with their output thrown away; exit codes 0 and 1 both
// count as a run (check exits 1 on a project that fails its checks), any
// other end stops the measurement.

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "command_pair.h"

namespace {

using gw::bench::Command;

struct Run {
    double peakMiB = 0;
    double cpuMs = 0;
};

double ms(const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

bool runQuietly(const Command &command, Run &run)
{
    const pid_t pid = gw::bench::spawnQuietly(command);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return false;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return true;
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

int main(int argc, char **argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 0;
    Command work, floor;
    if (!gw::bench::splitCommands(argc, argv, 2, work, floor) || pairs < 1) {
        std::fprintf(stderr, "usage: peak_memory PAIRS COMMAND... -- FLOOR_COMMAND...\n");
        return 2;
    }
    std::vector<double> workPeak, floorPeak, workCpu, floorCpu, cpuRatios;
    for (int i = 0; i < pairs; ++i) {
        Run w, f;
        if (!runQuietly(work, w) || !runQuietly(floor, f)) {
            std::fprintf(stderr, "peak_memory: %s or %s failed\n", work[0], floor[0]);
            return 1;
        }
        workPeak.push_back(w.peakMiB);
        floorPeak.push_back(f.peakMiB);
        workCpu.push_back(w.cpuMs);
        floorCpu.push_back(f.cpuMs);
        cpuRatios.push_back(w.cpuMs / std::max(f.cpuMs, 1e-3));
    }
    const double wp = median(workPeak), fp = median(floorPeak);
    std::printf("work_mib=%.1f floor_mib=%.1f mib_ratio=%.2f work_cpu_ms=%.1f floor_cpu_ms=%.1f cpu_ratio=%.2f\n", wp,
                fp, wp / fp, median(workCpu), median(floorCpu), median(cpuRatios));
    return 0;
}
