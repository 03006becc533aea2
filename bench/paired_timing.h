#pragma once

// Times two pieces of work run as interleaved pairs (the work, then its
// floor, again and again) so that both see the same cache, clock and load;
// the figure is the median of the per-pair ratios, which a burst of load
// on the machine does not move.

#include <algorithm>
#include <chrono>
#include <vector>

namespace gw::bench {

class PairedTiming {
public:
    using Clock = std::chrono::steady_clock;

    // Times one pair: `work` first, then `floor`.
    template <typename Work, typename Floor> void run(Work &&work, Floor &&floor)
    {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        floor();
        const auto t2 = Clock::now();
        m_work.push_back(milliseconds(t1 - t0));
        m_floor.push_back(milliseconds(t2 - t1));
        m_ratios.push_back(m_work.back() / m_floor.back());
    }

    double medianRatio() const { return median(m_ratios); }
    double medianWorkMs() const { return median(m_work); }
    double medianFloorMs() const { return median(m_floor); }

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
};

} // namespace gw::bench
