// The acquisition window on a full acquisition (65535 measures at 350 Hz, axes
// X, Y, Z), panel 3 docked in the main panel as the window opens it:
// - the redraw R6tAcqTracer, filter on and off, the call alone and painted;
// - a cursor move (SetGraphCursorIndex on one graph, then the graph callback's
//   commit) and the user's own click and arrow key on a graph, painted; a
//   cursor move must not replot the curves;
// - a zoom (a manual X range on one graph, then the callback's zoom event),
//   painted;
// - processor time of the window's poll loop, idle, as percent of one core.
// "Painted" means the drawing the window system has pending done, and a
// round trip to the display so that the server has taken it.
// Budgets: redraw with the filter on under 100 ms; a cursor move or a zoom
// under 16 ms; the idle loop under 5 % of one core.
// Run: xvfb-run -a -s "-screen 0 1280x1024x24" bench_acq_fenetre
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include "banc.h"
#include "interface/R6tAccueil.h"
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/graph_probe.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

namespace {

constexpr int kMesures = 65535;
constexpr int kFrequence = 350;
// The record arrays the graphs ACQ_GRAPHES show, same order.
constexpr int kTableaux[4] = {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE};

constexpr double kBudgetTraceMs = 100.0;
constexpr double kBudgetInteractionMs = 16.0;
constexpr double kBudgetRepos = 5.0;

// ---- the acquisition --------------------------------------------------------------

// Gravity on a unit tilted slowly about two axes, with a shake now and then
// and sensor noise; the modulus from the three axes.
void remplirAcquisition() {
    std::memset(&R6tMesuresG, 0, sizeof R6tMesuresG);
    R6tBlocAcq &a = R6tMesuresG.acq;
    std::memcpy(a.channels, "XYZ--", 6);
    a.count = kMesures;
    a.frequency = kFrequence;
    a.nAxes = 3;
    for (int k = 0; k < 3; ++k)
        a.axisIndex[k] = k;
    a.duration = double(kMesures) / kFrequence;
    unsigned graine = 12345;
    auto bruit = [&graine] {
        graine = graine * 1103515245u + 12345u;
        return ((graine >> 16) & 0x7FFF) / 32768.0 - 0.5;
    };
    const double pi = std::acos(-1.0);
    for (int i = 0; i < kMesures; ++i) {
        const double t = double(i) / kFrequence;
        const double tangage = 0.6 * std::sin(2 * pi * 0.02 * t);
        const double roulis = 0.4 * std::sin(2 * pi * 0.013 * t + 1.0);
        const double secousse = (i % 7000) < 350 ? 0.3 * std::sin(2 * pi * 8.0 * t) : 0.0;
        const double x = std::sin(tangage) + secousse + 0.04 * bruit();
        const double y = std::cos(tangage) * std::sin(roulis) + 0.04 * bruit();
        const double z = std::cos(tangage) * std::cos(roulis) + 0.5 * secousse + 0.04 * bruit();
        R6tMesuresG.val[R6T_SLOT_X][i] = x;
        R6tMesuresG.val[R6T_SLOT_Y][i] = y;
        R6tMesuresG.val[R6T_SLOT_Z][i] = z;
        R6tMesuresG.val[R6T_SLOT_MODULE][i] = std::sqrt(x * x + y * y + z * z);
        R6tMesuresG.val[R6T_SLOT_TEMPS][i] = t;
    }
    R6tFiltreDefaut(&R6tMesuresG.filtre, kFrequence);
    R6tMesuresG.filtre.on = 1;   // order 2, fs 350, fc 5
    R6tAcqTitres(1);
}

// ---- the window, opened as R6tAcqGere opens it, without its loop ----------------

struct Fenetre {
    int principal = 0;
    int acq = 0;

    bool ouvrirPrincipal() {
        if (principal <= 0) {
            principal = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
            if (principal <= 0)
                return false;
            DisplayPanel(principal);
            ProcessDrawEvents();
        }
        return true;
    }
    bool ouvrir() {
        if (acq > 0)
            return true;
        if (!ouvrirPrincipal())
            return false;
        SetPanelAttribute(principal, ATTR_DIMMED, 1);
        acq = LoadPanel(principal, R6T_FICHIER_UIR, R6T_PANNEAU_ACQ);
        if (acq <= 0)
            return false;
        SetPanelPos(acq, 0, 0);
        int h = 740, w = 1000;
        GetPanelAttribute(principal, ATTR_HEIGHT, &h);
        GetPanelAttribute(principal, ATTR_WIDTH, &w);
        SetPanelSize(acq, h, w);
        AddPanelToSplitter(principal, IHM_SEP_VERTICAL, VAL_DOCK_RIGHT_EDGE, acq, 0, 0);
        AddPanelToSplitter(principal, IHM_SEP_HORIZONTAL, VAL_DOCK_BOTTOM_EDGE, acq, 0, 0);
        R6tAcqHauteurG = 740;
        R6tAcqLargeurG = 1000;
        FAcqGereTaille(acq);
        SetCtrlAttribute(acq, ACQ_COMMENTAIRE, ATTR_DIMMED, 1);
        R6tAcqTracer(acq, R6tAcqAutoEchelleG);
        DisplayPanel(acq);
        ProcessDrawEvents();
        return true;
    }
    void fermer() {
        if (acq > 0) {
            DiscardPanel(acq);
            SetPanelAttribute(principal, ATTR_DIMMED, 0);
            ProcessDrawEvents();
        }
        acq = 0;
    }
};

Fenetre &fenetre() {
    static Fenetre f;
    return f;
}

// The pending drawing done, then a round trip to the display: the grab
// returns once the server has handled every request sent before it.
void peindre() {
    ProcessDrawEvents();
    benchmark::DoNotOptimize(ScriptedUser::ScreenPixel(0, 0));
}

long long replotsCourbes(int panel) {
    long long n = 0;
    for (int g : ACQ_GRAPHES)
        n += r6tui::probe::graphReplots(panel, g);
    return n;
}

int lireIndex(int panel) {
    int v = -1;
    GetCtrlVal(panel, ACQ_INDEX, &v);
    return v;
}

// The four cursors at `index` and readout 35 showing index + 1.
bool curseursA(int panel, int index) {
    for (int g : ACQ_GRAPHES) {
        int trace = 0, i = -1;
        if (GetGraphCursorIndex(panel, g, 1, &trace, &i) < 0 || i != index)
            return false;
    }
    return lireIndex(panel) == index + 1;
}

// Opens the window on a full acquisition with the filter as asked, drawn and painted.
Fenetre *pret(benchmark::State &state, bool filtre) {
    Fenetre &f = fenetre();
    if (!f.ouvrir()) {
        state.SkipWithError("panel 3 of FR6t_FR.uir not loaded");
        return nullptr;
    }
    R6tMesuresG.filtre.on = filtre ? 1 : 0;
    R6tAcqTracer(f.acq, R6tAcqAutoEchelleG);
    peindre();
    if (R6tAcqTracesG[R6T_SLOT_X] <= 0 || R6tAcqTracesG[R6T_SLOT_MODULE] <= 0) {
        state.SkipWithError("the redraw left no plot");
        return nullptr;
    }
    return &f;
}

// ---- 1. the redraw -------------------------------------------------------------------

void AcqRedraw(benchmark::State &state, bool filtre, bool peint) {
    Fenetre *f = pret(state, filtre);
    if (!f)
        return;
    const long long r0 = replotsCourbes(f->acq);
    for (auto _ : state) {
        R6tAcqTracer(f->acq, R6tAcqAutoEchelleG);
        if (peint) {
            peindre();
        } else {
            state.PauseTiming();
            peindre();
            state.ResumeTiming();
        }
    }
    // The work measured is the real one: filtered (or raw) arrays shown, every graph drawn again.
    const bool filtrees = std::memcmp(R6tAcqAffichageG[R6T_SLOT_X], R6tMesuresG.val[R6T_SLOT_X],
                                      sizeof R6tAcqAffichageG[R6T_SLOT_X]) != 0;
    if (filtrees != filtre)
        return state.SkipWithError(filtre ? "the display arrays are not filtered" : "the display arrays are not raw");
    const double replots = double(replotsCourbes(f->acq) - r0) / double(state.iterations());
    if (replots < 4)
        return state.SkipWithError("a redraw did not replot the four graphs");
    state.counters["graph_replots_per_redraw"] = replots;
    state.counters["budget_ms"] = filtre ? kBudgetTraceMs : 0.0;
    state.SetLabel(filtre ? "budget < 100 ms" : "no budget of its own (filter off)");
}
BENCHMARK_CAPTURE(AcqRedraw, filter_on_call, true, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqRedraw, filter_on_painted, true, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqRedraw, filter_off_call, false, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqRedraw, filter_off_painted, false, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// ---- 2. a cursor move -----------------------------------------------------------------

// Program side: one graph's cursor set, the callback's commit, then painted
// (or not). The graph moved turns through the four.
void AcqCursorMove(benchmark::State &state, bool peint) {
    Fenetre *f = pret(state, true);
    if (!f)
        return;
    const long long r0 = replotsCourbes(f->acq);
    int index = kMesures / 2, k = 0;
    for (auto _ : state) {
        index = (index + 7919) % kMesures;
        k = (k + 1) % 4;
        SetGraphCursorIndex(f->acq, ACQ_GRAPHES[k], 1, R6tAcqTracesG[kTableaux[k]], index);
        FR6tAcqCb(f->acq, ACQ_GRAPHES[k], EVENT_COMMIT, nullptr, 0, 0);
        if (peint) {
            peindre();
        } else {
            state.PauseTiming();
            peindre();
            state.ResumeTiming();
        }
    }
    const long long replots = replotsCourbes(f->acq) - r0;
    state.counters["curve_replots_per_move"] = double(replots) / double(state.iterations());
    state.counters["budget_ms"] = kBudgetInteractionMs;
    state.SetLabel("budget < 16 ms");
    if (!curseursA(f->acq, index))
        return state.SkipWithError("the four cursors and readout 35 do not follow the moved cursor");
    if (replots != 0)
        return state.SkipWithError("a cursor move replotted the curves");
}
BENCHMARK_CAPTURE(AcqCursorMove, call, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqCursorMove, painted, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The user's side: a click in graph X's plot area, or the right arrow key on
// the focused graph, played as window-system input; the commit it raises
// delivered by the poll to FR6tAcqCb; then painted. A pass with the action
// pending does not wait: the commit is waited for 30 s, not for a count of passes.
bool jusquAuCommit(int panel, int graphe) {
    const double limite = Timer() + 30.0;
    while (Timer() < limite) {
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel && c == graphe)
            return true;
    }
    return false;
}

void AcqCursorMoveByUser(benchmark::State &state, bool touche) {
    Fenetre *f = pret(state, true);
    if (!f)
        return;
    ScriptedUser::Reset();
    // Graph X lies at (350, 114), 640 x 142: a click in its middle band, left half.
    const int gx = 350, gy = 114;
    if (touche) {
        ScriptedUser::ClickAt(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, gx + 200, gy + 60);
        if (!jusquAuCommit(f->acq, ACQ_GRAPHE_X)) {
            ScriptedUser::Reset();
            return state.SkipWithError("the click on graph X raised no commit");
        }
        peindre();
    }
    const long long r0 = replotsCourbes(f->acq);
    int pas = 0;
    for (auto _ : state) {
        if (touche)
            ScriptedUser::Key(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ScriptedUser::KEY_RIGHT);
        else
            ScriptedUser::ClickAt(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, gx + 100 + (pas * 37) % 400, gy + 60);
        ++pas;
        if (!jusquAuCommit(f->acq, ACQ_GRAPHE_X)) {
            ScriptedUser::Reset();
            return state.SkipWithError("the user's input raised no commit on graph X");
        }
        peindre();
    }
    ScriptedUser::Reset();
    const long long replots = replotsCourbes(f->acq) - r0;
    int trace = 0, index = -1;
    GetGraphCursorIndex(f->acq, ACQ_GRAPHE_X, 1, &trace, &index);
    state.counters["curve_replots_per_move"] = double(replots) / double(state.iterations());
    state.counters["budget_ms"] = kBudgetInteractionMs;
    state.SetLabel("budget < 16 ms");
    if (!curseursA(f->acq, index))
        return state.SkipWithError("the four cursors and readout 35 do not follow the moved cursor");
    if (replots != 0)
        return state.SkipWithError("a cursor move replotted the curves");
}
BENCHMARK_CAPTURE(AcqCursorMoveByUser, click, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqCursorMoveByUser, arrow_key, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// ---- 3. a zoom ----------------------------------------------------------------------------

// A manual X range on one graph, the callback's zoom event copying it to the
// four, then painted (or not). Narrow: about 10 s of the 187 s shown; wide:
// nearly the whole acquisition (the most points to draw).
void AcqZoom(benchmark::State &state, bool etroit, bool peint) {
    Fenetre *f = pret(state, true);
    if (!f)
        return;
    const double fin = double(kMesures - 1) / kFrequence;
    const long long r0 = replotsCourbes(f->acq);
    double lo = 0, hi = 0;
    int pas = 0, k = 0;
    for (auto _ : state) {
        const double decale = 0.01 * (pas++ % 50);
        lo = etroit ? 80.0 + decale : 0.5 + decale;
        hi = etroit ? lo + 10.0 : fin - 0.5 - decale;
        k = (k + 1) % 4;
        SetAxisScalingMode(f->acq, ACQ_GRAPHES[k], VAL_XAXIS, VAL_MANUAL, lo, hi);
        FR6tAcqCb(f->acq, ACQ_GRAPHES[k], EVENT_ZOOM, nullptr, 0, 0);
        if (peint) {
            peindre();
        } else {
            state.PauseTiming();
            peindre();
            state.ResumeTiming();
        }
    }
    const long long replots = replotsCourbes(f->acq) - r0;
    state.counters["graph_replots_per_zoom"] = double(replots) / double(state.iterations());
    state.counters["budget_ms"] = kBudgetInteractionMs;
    state.SetLabel("budget < 16 ms");
    for (int g : ACQ_GRAPHES) {
        int mode = -1;
        double a = 0, b = 0;
        if (GetAxisScalingMode(f->acq, g, VAL_XAXIS, &mode, &a, &b) < 0 || mode != VAL_MANUAL || a != lo || b != hi)
            return state.SkipWithError("the zoom did not reach the four graphs");
    }
}
BENCHMARK_CAPTURE(AcqZoom, narrow_call, true, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqZoom, narrow_painted, true, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqZoom, wide_call, false, false)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(AcqZoom, wide_painted, false, true)
    ->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// ---- 4. the idle loop ---------------------------------------------------------------------

double secondes(const timespec &t) { return t.tv_sec + t.tv_nsec * 1e-9; }
timespec maintenant(clockid_t horloge) {
    timespec t{};
    clock_gettime(horloge, &t);
    return t;
}

using banc::puis;

// The measured stretch ends on an alarm, so that no scripted action is
// pending meanwhile (a pending action makes the poll skip its wait).
timespec g_finCpu, g_finMur;
void finAlarme(int) {
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &g_finCpu);
    clock_gettime(CLOCK_MONOTONIC, &g_finMur);
    R6tQuitG = 1;
}
void alarmeDans(double s) {
    signal(SIGALRM, finAlarme);
    itimerval v{};
    v.it_value.tv_sec = long(s);
    v.it_value.tv_usec = long((s - long(s)) * 1e6);
    setitimer(ITIMER_REAL, &v, nullptr);
}

double mediane(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// R6tAcqGere run whole over the main panel on a full acquisition, filter on;
// its loop idle for 3 s, the mouse still.
void AcqWindowIdleLoop(benchmark::State &state) {
    Fenetre &f = fenetre();
    f.fermer();   // the window's own instance of panel 3 only
    if (!f.ouvrirPrincipal())
        return state.SkipWithError("main panel not loaded");
    R6tMesuresG.filtre.on = 1;
    std::vector<double> parts;
    for (auto _ : state) {
        R6tQuitG = 0;
        ScriptedUser::Reset();
        banc::Banc::instance().vider();
        double c0 = 0, w0 = 0;
        bool affichee = false;
        // Let the open sequence's drawing settle, then measure.
        ScriptedUser::Pause(50);
        puis([&] {
            const int acq = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ);
            affichee = acq > 0 && R6tAcqTracesG[R6T_SLOT_X] > 0 && lireIndex(acq) == kMesures / 2 + 1;
            c0 = secondes(maintenant(CLOCK_PROCESS_CPUTIME_ID));
            w0 = secondes(maintenant(CLOCK_MONOTONIC));
            alarmeDans(3.0);
        });
        R6tAcqGere(f.principal);
        R6tQuitG = 0;
        const double c1 = secondes(g_finCpu), w1 = secondes(g_finMur);
        if (!affichee || w0 <= 0 || w1 <= w0)
            return state.SkipWithError("the window did not show the acquisition, or the loop was not measured");
        parts.push_back(100.0 * (c1 - c0) / (w1 - w0));
        state.SetIterationTime(w1 - w0);
    }
    ScriptedUser::Reset();
    state.counters["cpu_percent_of_a_core"] = mediane(parts);
    state.counters["budget_percent"] = kBudgetRepos;
    state.SetLabel("budget < 5 % of one core");
}
BENCHMARK(AcqWindowIdleLoop)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The close button ends the window's loop: opened, then button 61 clicked.
void AcqWindowOpenAndClose(benchmark::State &state) {
    Fenetre &f = fenetre();
    f.fermer();
    if (!f.ouvrirPrincipal())
        return state.SkipWithError("main panel not loaded");
    R6tMesuresG.filtre.on = 1;
    for (auto _ : state) {
        R6tQuitG = 0;
        ScriptedUser::Reset();
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_FERMER);
        R6tAcqGere(f.principal);
        if (ScriptedUser::Pending() != 0 || R6tQuitG != 0)
            return state.SkipWithError("the close button did not end the window's loop");
    }
    ScriptedUser::Reset();
    state.SetLabel("open, full redraw, first poll, close");
}
BENCHMARK(AcqWindowOpenAndClose)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    banc::Banc &b = banc::Banc::instance();
    if (!b.ouvrir("r6t-bench-acq"))
        return 1;
    ScriptedUser::SetTimeout(60);

    R6tConfigDefaut(&R6tG);
    remplirAcquisition();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    fenetre().fermer();
    if (fenetre().principal > 0)
        DiscardPanel(fenetre().principal);
    b.fermer();
    CloseRunTime();
    return 0;
}
