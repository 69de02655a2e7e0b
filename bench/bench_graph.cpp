// Graphs of a full acquisition: four graphs of 65535 points each, as the
// acquisition window draws them. Budgets: a redraw (plots deleted, plotted
// again and painted) under 100 ms; a cursor move or a zoom of the four
// graphs, painted, under 16 ms. Run under a display: xvfb-run -a bench_graph
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPoints = 65535;

// The acquisition window's shape: its four graphs ACQ_GRAPHES, with their ids,
// stacked in a 1000 x 740 panel.
const char *kPanelFile = R"({ "panels": [
  { "number": 1, "title": "bench", "width": 1000, "height": 740, "controls": [
    { "id": 15, "kind": "graph", "left": 10, "top": 10, "width": 880, "height": 170, "cursorColor": 25810 },
    { "id": 14, "kind": "graph", "left": 10, "top": 190, "width": 880, "height": 170, "cursorColor": 25810 },
    { "id": 16, "kind": "graph", "left": 10, "top": 370, "width": 880, "height": 170, "cursorColor": 25810 },
    { "id": 12, "kind": "graph", "left": 10, "top": 550, "width": 880, "height": 170, "cursorColor": 25810 } ] } ] })";

struct Fixture {
    int panel = 0;
    std::vector<double> t, v[4];
    int plots[4] = {0, 0, 0, 0};

    Fixture() {
        char dir[] = "/tmp/r6t-bench-graph-XXXXXX";
        if (!mkdtemp(dir))
            return;
        const std::string path = std::string(dir) + "/graphs.uir";
        std::ofstream(path) << kPanelFile;
        panel = LoadPanel(0, path.c_str(), 1);
        std::remove(path.c_str());
        rmdir(dir);
        if (panel <= 0)
            return;
        DisplayPanel(panel);
        // 350 Hz, gravity with tilting and noise.
        t.resize(kPoints);
        for (auto &a : v)
            a.resize(kPoints);
        unsigned seed = 12345;
        for (int i = 0; i < kPoints; ++i) {
            t[i] = i / 350.0;
            for (int k = 0; k < 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                const double noise = ((seed >> 16) & 0x7FFF) / 32768.0 - 0.5;
                v[k][i] = std::sin(t[i] * (0.3 + 0.2 * k)) + 0.05 * noise;
            }
            v[3][i] = std::sqrt(v[0][i] * v[0][i] + v[1][i] * v[1][i] + v[2][i] * v[2][i]);
        }
    }
    ~Fixture() {
        if (panel > 0)
            DiscardPanel(panel);
    }
    void redraw() {
        for (int g = 0; g < 4; ++g) {
            DeleteGraphPlot(panel, ACQ_GRAPHES[g], VAL_ALL_PLOTS, 1);
            plots[g] = PlotXY(panel, ACQ_GRAPHES[g], t.data(), v[g].data(), kPoints, VAL_DOUBLE, VAL_DOUBLE,
                              g == 3 ? 5 : 0, 24, 0, 1, 0x00AA00 + g);
            SetGraphCursorIndex(panel, ACQ_GRAPHES[g], 1, plots[g], kPoints / 2);
            SetAxisScalingMode(panel, ACQ_GRAPHES[g], VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0);
        }
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

// Plots of the four graphs replaced, without painting.
void PlotXY4x65535(benchmark::State &state) {
    Fixture &f = fixture();
    if (f.panel <= 0)
        return state.SkipWithError("panel not loaded");
    for (auto _ : state)
        f.redraw();
    ProcessDrawEvents();
}
BENCHMARK(PlotXY4x65535)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same, painted on the screen: the whole redraw the user waits for.
void PlotXY4x65535Painted(benchmark::State &state) {
    Fixture &f = fixture();
    if (f.panel <= 0)
        return state.SkipWithError("panel not loaded");
    for (auto _ : state) {
        f.redraw();
        ProcessDrawEvents();
    }
}
BENCHMARK(PlotXY4x65535Painted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Cursor 1 of the four full graphs moved to a new index, painted.
void CursorMove4Graphs(benchmark::State &state) {
    Fixture &f = fixture();
    if (f.panel <= 0)
        return state.SkipWithError("panel not loaded");
    f.redraw();
    ProcessDrawEvents();
    int index = 0;
    for (auto _ : state) {
        index = (index + 7919) % kPoints;
        for (int g = 0; g < 4; ++g)
            SetGraphCursorIndex(f.panel, ACQ_GRAPHES[g], 1, f.plots[g], index);
        ProcessDrawEvents();
    }
}
BENCHMARK(CursorMove4Graphs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A zoom of the four full graphs to a new X range, painted.
void Zoom4Graphs(benchmark::State &state) {
    Fixture &f = fixture();
    if (f.panel <= 0)
        return state.SkipWithError("panel not loaded");
    f.redraw();
    ProcessDrawEvents();
    const double end = f.t.back();
    int step = 0;
    for (auto _ : state) {
        // Alternately a narrow window and nearly the whole acquisition.
        const double lo = (step % 2) ? end * 0.4 : 1.0;
        const double hi = (step % 2) ? end * 0.45 : end - 1.0;
        ++step;
        for (int g = 0; g < 4; ++g)
            SetAxisScalingMode(f.panel, ACQ_GRAPHES[g], VAL_XAXIS, VAL_MANUAL, lo, hi);
        ProcessDrawEvents();
    }
}
BENCHMARK(Zoom4Graphs)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
