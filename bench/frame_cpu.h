#pragma once

#include <ctime>

#include <benchmark/benchmark.h>

namespace sc {

// The CPU a benchmark's frames cost, read around its loop: the main thread's own (what
// Google Benchmark's CPU column shows) and the whole process's, every thread of it (the
// software GL driver rasterises on threads of its own), each per frame.
class FrameCpu {
  public:
    FrameCpu() : thread_(Now(CLOCK_THREAD_CPUTIME_ID)), process_(Now(CLOCK_PROCESS_CPUTIME_ID)) {}

    // Adds "main_cpu_us" and "process_cpu_us", the time since construction per iteration.
    void Report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        if (frames <= 0.0) return;
        state.counters["main_cpu_us"] = (Now(CLOCK_THREAD_CPUTIME_ID) - thread_) * 1e6 / frames;
        state.counters["process_cpu_us"] =
            (Now(CLOCK_PROCESS_CPUTIME_ID) - process_) * 1e6 / frames;
    }

  private:
    static double Now(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    double thread_;
    double process_;
};

}  // namespace sc
