// The main window of R6t, run whole under a display with the scripted user:
// CPU share of the main loop idle and not connected, and while measuring at
// 20 Hz against the simulated unit (run as a process of its own, so that its
// work is not counted); the loop pass time shown in control 49; the time from
// the start of the program body to the main window polling, the start button
// pressed at once. Budgets: idle under 5 %, measuring under 15 % of one core,
// start to main window under 1 s. Run: xvfb-run -a bench_fenetre
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "banc.h"
#include "interface/R6tAccueil.h"
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui_probe.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

using banc::puis;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

size_t points(int chart) {
    std::vector<double> k, v;
    r6tui::probe::stripChartData(FR6tG, chart, 1, &k, &v);
    return v.size();
}

void etatNeuf() {
    R6tConfig vide{};
    R6tG = vide;
    for (float &v : R6tValG)
        v = 0.0f;
    R6tQuitG = 0;
    R6tDeplanter();
    R6tIhmEtatInitial();
    R6tVisuEtatInitial();
    unlink(R6T_FICHIER_CONFIG);
}

// The end of a measured stretch comes from an alarm, so that no scripted
// action is pending meanwhile (a pending action makes the poll skip its wait).
timespec g_finCpu, g_finMur;
void finAlarme(int) {
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &g_finCpu);
    clock_gettime(CLOCK_MONOTONIC, &g_finMur);
    R6tQuitG = 1;
}
double secondes(const timespec &t) { return t.tv_sec + t.tv_nsec * 1e-9; }
double murSecondes() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return secondes(t);
}
void alarmeDans(double s) {
    signal(SIGALRM, finAlarme);
    itimerval v{};
    v.it_value.tv_sec = long(s);
    v.it_value.tv_usec = long((s - long(s)) * 1e6);
    setitimer(ITIMER_REAL, &v, nullptr);
}

int lancer() {
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    return R6tDerouler(&top, &left);
}

double mediane(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void MainWindowIdleNotConnected(benchmark::State &state) {
    std::vector<double> parts;
    for (auto _ : state) {
        etatNeuf();
        double c0 = 0, w0 = 0;
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
        puis([&] {
            c0 = cpuSeconds();
            w0 = murSecondes();
            alarmeDans(2.0);
        });
        lancer();
        const double c1 = secondes(g_finCpu), w1 = secondes(g_finMur);
        parts.push_back(100.0 * (c1 - c0) / (w1 - w0));
        state.SetIterationTime(w1 - w0);
    }
    state.counters["cpu_percent_of_a_core"] = mediane(parts);
}
BENCHMARK(MainWindowIdleNotConnected)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The simulated unit as a process of its own on COM1.
struct UniteProcessus {
    pid_t pid = -1;
    std::string chemin;
    bool demarrer() {
        int tube[2];
        if (pipe(tube) != 0)
            return false;
        pid = fork();
        if (pid == 0) {
            dup2(tube[1], 1);
            close(tube[0]);
            execl((banc::Banc::instance().binaire() + "/r6t-sim").c_str(), "r6t-sim", (char *)nullptr);
            _exit(127);
        }
        close(tube[1]);
        char buf[256] = "";
        ssize_t n = read(tube[0], buf, sizeof buf - 1);
        close(tube[0]);
        if (n <= 0)
            return false;
        buf[n] = '\0';
        chemin = buf;
        while (!chemin.empty() && (chemin.back() == '\n' || chemin.back() == '\r'))
            chemin.pop_back();
        return !chemin.empty();
    }
    ~UniteProcessus() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

void MainWindowMeasuring20Hz(benchmark::State &state) {
    UniteProcessus unite;
    if (!unite.demarrer()) {
        state.SkipWithError("r6t-sim did not start");
        return;
    }
    setenv("R6T_COM1", unite.chemin.c_str(), 1);
    std::vector<double> parts, duree49;
    for (auto _ : state) {
        etatNeuf();
        R6tConfigDefaut(&R6tG);
        R6tG.port = 1;
        R6tG.autoConnect = 1;
        R6tG.calibratedCalibre = R6tG.calibre;   // calibrated: measuring starts at once
        R6tSauver(R6T_FICHIER_CONFIG, &R6tG);
        double c0 = 0, w0 = 0;
        bool mesurait = false;
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
        for (int k = 0; k < 10; ++k) {
            ScriptedUser::Pause(5);
            puis([&] {
                int v = 0;
                GetCtrlVal(FR6tG, IHM_NUM_DUREE, &v);
                duree49.push_back(v);
            });
        }
        puis([&] {
            c0 = cpuSeconds();
            w0 = murSecondes();
            mesurait = R6tG.measuring != 0 && points(IHM_VISU_X) > 0;
            alarmeDans(4.0);
        });
        lancer();
        const double c1 = secondes(g_finCpu), w1 = secondes(g_finMur);
        if (w1 <= w0 || !mesurait) {
            state.SkipWithError("no measurement");
            return;
        }
        parts.push_back(100.0 * (c1 - c0) / (w1 - w0));
        state.SetIterationTime(w1 - w0);
    }
    state.counters["cpu_percent_of_a_core"] = mediane(parts);
    state.counters["control49_ms"] = mediane(duree49);
}
BENCHMARK(MainWindowMeasuring20Hz)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void StartToMainWindow(benchmark::State &state) {
    std::vector<double> t;
    for (auto _ : state) {
        etatNeuf();
        double w0 = 0, w1 = 0;
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
        puis([&] { w1 = murSecondes(); });
        ScriptedUser::Close(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
        w0 = murSecondes();
        lancer();
        t.push_back(w1 - w0);
        state.SetIterationTime(w1 - w0);
    }
    state.counters["start_to_main_window_ms"] = 1000.0 * mediane(t);
}
BENCHMARK(StartToMainWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    banc::Banc &b = banc::Banc::instance();
    if (!b.ouvrir("r6t-bench"))
        return 1;
    ScriptedUser::SetTimeout(60);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    b.fermer();
    CloseRunTime();
    return 0;
}
