#pragma once
// Ratios of two pieces of work timed in the same run. The machine is shared, so each side is timed in this
// thread's CPU seconds (wall time would also count other programs' turns on the core), and each ratio goes
// into its benchmark as a counter.
#include <time.h>

#include <utility>

namespace benchratio {

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds `work()` takes.
template <class Work>
double CpuSecondsOf(Work&& work) {
    const double start = ThreadCpuSeconds();
    std::forward<Work>(work)();
    return ThreadCpuSeconds() - start;
}

}  // namespace benchratio
