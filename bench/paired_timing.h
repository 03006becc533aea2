#pragma once

// Times two pieces of work run as interleaved pairs (the work, then its
// floor, again and again) so that both see the same cache, clock and load;
// the figure is the median of the per-pair ratios, which a burst of load
// on the machine does not move. Each pair is timed twice: by the time that
// passed and by the processor time of this process, which other programs
// on a busy machine do not inflate.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace gw::bench {

class PairedTiming {
public:
    using Clock = std::chrono::steady_clock;

    // Times one pair: `work` first, then `floor`.
    template <typename Work, typename Floor> void run(Work &&work, Floor &&floor)
    {
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        work();
        const auto t1 = Clock::now();
        const double c1 = cpuMs();
        floor();
        const auto t2 = Clock::now();
        const double c2 = cpuMs();
        m_work.push_back(milliseconds(t1 - t0));
        m_floor.push_back(milliseconds(t2 - t1));
        m_ratios.push_back(m_work.back() / m_floor.back());
        m_workCpu.push_back(c1 - c0);
        m_floorCpu.push_back(c2 - c1);
        m_cpuRatios.push_back(m_workCpu.back() / std::max(m_floorCpu.back(), 1e-6));
    }

    double medianRatio() const { return median(m_ratios); }
    double medianWorkMs() const { return median(m_work); }
    double medianFloorMs() const { return median(m_floor); }
    // The same by processor time.
    double medianCpuRatio() const { return median(m_cpuRatios); }
    double medianWorkCpuMs() const { return median(m_workCpu); }
    double medianFloorCpuMs() const { return median(m_floorCpu); }

    // Processor time of this process (all its threads), in milliseconds.
    static double cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

private:
    static double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }
    static double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    std::vector<double> m_work, m_floor, m_ratios;
    std::vector<double> m_workCpu, m_floorCpu, m_cpuRatios;
};

} // namespace gw::bench
