// Cost of the CD menu left idle: its loop (hover, installer check, one poll)
// pass after pass with the pointer resting outside the buttons, and resting
// on one (the hand and its decorations written every pass). Budget: under 5 %
// of one core. Run under a display from the build's bin directory, which
// holds the panel file: cd build/bin && xvfb-run -a ./bench_cdmenu_idle
#include "cdmenu/R6tMenuCDMenu.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Panel coordinates: an empty corner, and the middle of the manual button.
void menuIdle(benchmark::State &state, int x, int y) {
    R6tMenuCDEtat etat;
    if (R6tMenuCDOuvrir(&etat, "/nonexistent") != 0) {
        state.SkipWithError("the panel file is not in the current directory");
        return;
    }
    ScriptedUser::MoveTo(MENUCD_FICHIER, MENUCD_PANNEAU, x, y);
    for (int i = 0; i < 50 || ScriptedUser::Pending(); ++i)
        R6tMenuCDPasse(&etat);
    double cpu = 0, wall = 0, passes = 0;
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds();
        while (std::chrono::steady_clock::now() - w0 < std::chrono::seconds(1)) {
            R6tMenuCDPasse(&etat);
            passes += 1;
        }
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    const int cursor = ScriptedUser::CurrentCursor();
    R6tMenuCDFermer(&etat);
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
    state.counters["passes_per_s"] = passes / wall;
    state.counters["hand_cursor"] = cursor == VAL_POINTING_FINGER_CURSOR ? 1 : 0;
}

void PointerOutsideTheButtons(benchmark::State &state) { menuIdle(state, 8, 392); }
void PointerOnTheManualButton(benchmark::State &state) { menuIdle(state, 300, 186); }
BENCHMARK(PointerOutsideTheButtons)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PointerOnTheManualButton)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    // The panel file lies beside the benchmark in the build's bin directory.
    char dir[MENUCD_TAILLE_CHEMIN];
    if (GetProjectDir(dir) == 0 && chdir(dir) != 0)
        std::fprintf(stderr, "cannot enter %s\n", dir);
    ScriptedUser::SetTimeout(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseRunTime();
    return 0;
}
