// Cost of the live strip charts: one PlotStripChart point (the ring write and
// the repaint request) at 200 and 1000 points per screen, the repaint of one
// full chart, and a live-display pass (one point on each of four charts, then
// the drawing it causes). Run under a display: xvfb-run -a bench_stripchart
#include "platform/ui/ui.h"
#include "platform/ui/ui_probe.h"
#include "platform/util/util.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

std::string panelFile() {
    static const std::string path = "/tmp/bench_stripchart_" + std::to_string(getpid()) + ".uir";
    std::ofstream f(path);
    f << R"({"panels": [{"number": 1, "width": 1000, "height": 740, "controls": [)";
    for (int i = 0; i < 4; ++i) {
        f << (i ? "," : "") << R"({"id": )" << 55 + i << R"(, "kind": "stripchart", "left": 10, "top": )"
          << 10 + 150 * i << R"(, "width": 780, "height": 140, "yMin": -2, "yMax": 2,
              "plotBackground": "#000000", "gridColor": "#404040", "traceColor": "#FFFF00"})";
    }
    f << "]}]}";
    return path;
}

struct Charts {
    int panel = 0;
    explicit Charts(int pps) {
        panel = LoadPanel(0, panelFile().c_str(), 1);
        for (int id = 55; id <= 58; ++id)
            SetCtrlAttribute(panel, id, ATTR_POINTS_PER_SCREEN, pps);
        DisplayPanel(panel);
        // A full screen of points on every chart.
        for (int i = 0; i < pps; ++i)
            for (int id = 55; id <= 58; ++id) {
                const double v = std::sin(i * 0.05);
                PlotStripChart(panel, id, &v, 1, 0);
            }
        ProcessDrawEvents();
    }
    ~Charts() { DiscardPanel(panel); }
};

void PlotStripChartPoint(benchmark::State &state) {
    Charts charts(static_cast<int>(state.range(0)));
    double v = 0;
    for (auto _ : state) {
        v += 0.01;
        benchmark::DoNotOptimize(PlotStripChart(charts.panel, 58, &v, 1, 0));
    }
    ProcessDrawEvents();
}
BENCHMARK(PlotStripChartPoint)->Arg(200)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);

// Drawing one full chart and painting it on the screen.
void RepaintChart(benchmark::State &state) {
    Charts charts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(r6tui::probe::stripChartRedraw(charts.panel, 58));
}
BENCHMARK(RepaintChart)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What one text measurement costs the main window: a point on each chart,
// then the drawing the next poll does.
void LivePassFourCharts(benchmark::State &state) {
    Charts charts(static_cast<int>(state.range(0)));
    double v = 0;
    for (auto _ : state) {
        v += 0.01;
        for (int id = 58; id >= 55; --id)
            PlotStripChart(charts.panel, id, &v, 1, 0);
        ProcessDrawEvents();
    }
}
BENCHMARK(LivePassFourCharts)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
    std::remove(panelFile().c_str());
    return 0;
}
