// A whole acquisition at the unit's highest output frequency: the run of
// 65535 measures at 350 Hz on the X axis against the simulated unit in real
// time (about 187 s), with its wait panel. Reports the frames lost (counters
// out of sequence) and the processor time the program's thread takes per
// frame.
// Run under a display: xvfb-run -a bench_acquisition_run
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <unistd.h>

#include "interface/R6tCom.h"
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "platform/serial/serial.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "tools/r6tsim/r6tsim.h"

namespace {

constexpr int PORT = 11;

// Processor time of the program's thread (the simulated unit and the port's
// own thread run beside it).
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void BM_Acquisition350Hz(benchmark::State &state) {
    r6tsim::Options o;
    o.mode = 3;
    o.channels = "X----";
    o.frequency = 350;
    r6tsim::Unit unite(o);
    if (!unite.start()) {
        state.SkipWithError("no simulated unit");
        return;
    }
    setenv(("R6T_COM" + std::to_string(PORT)).c_str(), unite.slavePath().c_str(), 1);
    R6tConfig vide{};
    R6tG = vide;
    R6tConfigDefaut(&R6tG);
    R6tG.port = PORT;
    if (R6tComOuvrirPort() != 0) {
        state.SkipWithError("the unit did not answer");
        return;
    }
    R6tComLireEtalon(1);
    R6tBlocAcq &a = R6tG.acq;
    std::memcpy(a.channels, "X----", 6);
    a.nAxes = 1;
    a.axisIndex[0] = 0;
    a.count = R6T_MESURES_MAX;
    a.frequency = 350;
    a.duration = 1.0 / 350 * a.count;
    const int panel = NewPanel(0, "Acquisition", 60, 60, 420, 640);
    DisplayPanel(panel);

    long perdues = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        R6tAcqLancer(panel);
        cpu = cpuSeconds() - c0;
        const int n = R6tMesuresG.acq.count;
        perdues = R6T_MESURES_MAX - n;
        for (int i = 0; i < n; ++i)
            if (R6tMesuresG.val[R6T_SLOT_TEMPS][i] != i * (1.0 / 350))
                ++perdues;
    }
    state.counters["frames_lost"] = double(perdues);
    state.counters["cpu_us_per_frame"] = cpu / R6T_MESURES_MAX * 1e6;
    state.counters["cpu_fraction"] = cpu / (R6T_MESURES_MAX / 350.0);
    if (perdues != 0 || R6tErreur() != 0)
        state.SkipWithError("frames were lost");
    DiscardPanel(panel);
    CloseCom(PORT);
    unite.stop();
}
BENCHMARK(BM_Acquisition350Hz)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    // The panel files lie beside the programs.
    char dir[260];
    if (GetProjectDir(dir) == 0)
        SetDir(dir);
    R6tDynEnregistrer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseRunTime();
    return 0;
}
