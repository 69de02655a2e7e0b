// CPU share of the main window while the unit measures at 20 Hz, with the
// three-dimensional view on and, for comparison, hidden: the real program
// against the simulated unit, started and driven by the scripted user.
// Budget: under 15 % of one core. The process's CPU time counts every thread
// (the software renderer's included), not the X server's.
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bench_ogl_fenetre
#include "banc.h"
#include "interface/R6tAccueil.h"
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tIhm.h"
#include "interface/R6tOgl.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/KorGenPanneaux.h"
#include "tools/r6tsim/r6tsim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int PORT = 5;

double cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}
double horloge() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using banc::puis;

int g_refreshs = 0;
int compteGestion3d(int panel, int control, int event, void *d, int e1, int e2) {
    if (event == EVENT_OGL_REFRESH)
        ++g_refreshs;
    return FR6tGestion3d(panel, control, event, d, e1, e2);
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void MainWindowMeasuring20Hz(benchmark::State &state) {
    std::vector<double> avec, sans, refreshs;
    for (auto _ : state) {
        r6tsim::Unit unite;
        if (!unite.start()) {
            state.SkipWithError("no simulated unit");
            return;
        }
        setenv(("R6T_COM" + std::to_string(PORT)).c_str(), unite.slavePath().c_str(), 1);
        R6tConfig cfg{};
        R6tConfigDefaut(&cfg);
        cfg.port = PORT;
        cfg.autoConnect = 1;
        cfg.calibratedCalibre = cfg.calibre;   // calibrated: measuring starts at once
        R6tSauver(R6T_FICHIER_CONFIG, &cfg);

        // A window of measurement: three stretches of polls, each timed.
        auto fenetre = [&](std::vector<double> *parts, bool compter) {
            for (int k = 0; k < 3; ++k) {
                auto debut = std::make_shared<std::array<double, 3>>();
                puis([debut] { *debut = {cpu(), horloge(), double(g_refreshs)}; });
                ScriptedUser::Pause(60);
                puis([debut, parts, compter, &refreshs] {
                    const double w = horloge() - (*debut)[1];
                    parts->push_back(100.0 * (cpu() - (*debut)[0]) / w);
                    if (compter)
                        refreshs.push_back((g_refreshs - (*debut)[2]) / w);
                });
            }
        };
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);   // start
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);   // measure
        ScriptedUser::Pause(40);
        fenetre(&avec, true);
        puis([] { R6t3dVisible(FR6tG, 0); });
        fenetre(&sans, false);
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_QUITTER);
        ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OUI);
        int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
        R6tDerouler(&top, &left);
    }
    state.counters["cpu_percent_view_on"] = mediane(avec);
    state.counters["cpu_percent_view_hidden"] = mediane(sans);
    state.counters["view_refreshes_per_s"] = mediane(refreshs);
}
BENCHMARK(MainWindowMeasuring20Hz)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    banc::Banc &b = banc::Banc::instance();
    if (!b.ouvrir("r6t-bench-fenetre", 1100))
        return 1;
    RegisterCtrlCallback("FR6tGestion3d", compteGestion3d);
    ScriptedUser::SetTimeout(120);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    b.fermer();
    CloseRunTime();
    return 0;
}
