// Cost of an idle poll loop: a displayed panel polled with GetUserEvent(0)
// pass after pass, as every window of the programs does. Budget: under 5 %
// of one core. Run under a display: xvfb-run -a bench_ui_idle
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void IdlePollLoop(benchmark::State &state) {
    const int panel = NewPanel(0, "idle", 100, 100, 300, 400);
    DisplayPanel(panel);
    double cpu = 0, wall = 0, passes = 0;
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds();
        while (std::chrono::steady_clock::now() - w0 < std::chrono::seconds(1)) {
            int p = 0, c = 0;
            benchmark::DoNotOptimize(GetUserEvent(0, &p, &c));
            passes += 1;
        }
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    DiscardPanel(panel);
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
    state.counters["passes_per_s"] = passes / wall;
}
BENCHMARK(IdlePollLoop)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseRunTime();
    return 0;
}
