// Start-up cost of a program against a trivial program of the same kind:
// runs the two commands as interleaved pairs and prints the median time of
// each and the median of the per-pair ratios, for the time that passed and
// for the processor time the processes used, which the load of a busy
// machine does not inflate (counted as perf does, by the kernel's task clock
// inherited by the child; the ratio of the totals over all pairs).
//
//   process_pairs PAIRS COMMAND... -- FLOOR_COMMAND...
//
// Both commands run with their output thrown away; a command that fails
// stops the measurement.

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "command_pair.h"
#include "paired_timing.h"

namespace {

using gw::bench::Command;

// Processor time of this process and of its children that have ended, in
// milliseconds; a child's time is added when it ends.
class TaskClock {
public:
    TaskClock()
    {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_SOFTWARE;
        attr.config = PERF_COUNT_SW_TASK_CLOCK;
        attr.inherit = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~TaskClock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool works() const { return m_fd >= 0; }
    double ms() const
    {
        std::uint64_t ns = 0;
        return m_fd >= 0 && read(m_fd, &ns, sizeof ns) == sizeof ns ? double(ns) / 1e6 : 0.0;
    }

private:
    int m_fd = -1;
};

// Runs the command with its output thrown away; `cpu` receives the
// processor time it used.
bool runQuietly(const Command &command, const TaskClock &clock, double &cpu)
{
    const double before = clock.ms();
    const pid_t pid = gw::bench::spawnQuietly(command);
    int status = 0;
    const bool ok = pid >= 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cpu = clock.ms() - before;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: process_pairs PAIRS COMMAND... -- FLOOR_COMMAND...\n");
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    Command work, floor;
    if (!gw::bench::splitCommands(argc, argv, 2, work, floor) || pairs < 1) {
        std::fprintf(stderr, "process_pairs: give a number of pairs and two commands\n");
        return 2;
    }
    const TaskClock clock;
    double workCpu = 0, floorCpu = 0;
    if (!runQuietly(work, clock, workCpu)
        || !runQuietly(floor, clock, floorCpu)) { // warm the page cache, and see that both run
        std::fprintf(stderr, "process_pairs: %s or %s failed\n", work[0], floor[0]);
        return 1;
    }
    gw::bench::PairedTiming timing;
    double workCpuTotal = 0, floorCpuTotal = 0;
    bool ok = true;
    for (int i = 0; i < pairs && ok; ++i) {
        timing.run([&] { ok = runQuietly(work, clock, workCpu) && ok; },
                   [&] { ok = runQuietly(floor, clock, floorCpu) && ok; });
        workCpuTotal += workCpu;
        floorCpuTotal += floorCpu;
    }
    if (!ok) {
        std::fprintf(stderr, "process_pairs: a run failed\n");
        return 1;
    }
    std::printf("work_ms=%.2f floor_ms=%.2f ratio=%.2f", timing.medianWorkMs(), timing.medianFloorMs(),
                timing.medianRatio());
    if (clock.works())
        std::printf(" cpu_ratio=%.2f", workCpuTotal / floorCpuTotal);
    std::printf("\n");
    return 0;
}
