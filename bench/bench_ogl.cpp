// One refresh of the three-dimensional view at 1000 x 740: the frame prepared
// from the attributes, the scene drawn (rods while measuring, the housing
// otherwise) and put on the screen. Target: under 5 ms on the software
// renderer. Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bench_ogl
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tOgl.h"
#include "interface/R6tPanneaux.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

const char PANNEAU[] = R"json({ "panels": [
  { "number": 1, "title": "Vue 3D", "width": 1000, "height": 740, "left": 0, "top": 0,
    "controls": [
      { "id": 5, "kind": "decoration", "left": 700, "top": 744, "width": 290, "height": 30 },
      { "id": 7, "kind": "picture", "left": 12, "top": 118, "width": 324, "height": 262, "callback": "FR6tGestion3d" },
      { "id": 6, "kind": "ring", "left": 10, "top": 750, "width": 140, "height": 24, "callback": "FR6tBpVue3d",
        "value": 0, "items": [ { "label": "Vue libre", "value": 0 }, { "label": "Vue axe Z", "value": 3 } ] },
      { "id": 3, "kind": "text", "left": 300, "top": 752, "width": 160, "height": 20, "value": "Vue 3D" } ] } ] })json";

int g_panel = 0;

// Arguments: measuring (rods) or not (housing); the view the size of the
// main window's (324 x 262 in a 1000 x 740 window) or the whole 1000 x 740.
void Refresh(benchmark::State &state) {
    R6tG.measuring = static_cast<uint8_t>(state.range(0));
    const bool entiere = state.range(1) != 0;
    SetCtrlAttribute(g_panel, IHM_VUE_3D, ATTR_LEFT, entiere ? 0 : 12);
    SetCtrlAttribute(g_panel, IHM_VUE_3D, ATTR_TOP, entiere ? 0 : 118);
    SetCtrlAttribute(g_panel, IHM_VUE_3D, ATTR_WIDTH, entiere ? 1000 : 324);
    SetCtrlAttribute(g_panel, IHM_VUE_3D, ATTR_HEIGHT, entiere ? 740 : 262);
    for (int i = 0; i < 5; ++i) {
        int p, c;
        GetUserEvent(0, &p, &c);
    }
    R6tValG[R6T_SLOT_X] = 1.0f;
    R6tValG[R6T_SLOT_Y] = -0.5f;
    R6tValG[R6T_SLOT_Z] = 0.25f;
    for (auto _ : state)
        R6t3dDessiner();
}
BENCHMARK(Refresh)->ArgsProduct({{1, 0}, {0, 1}})->ArgNames({"measuring", "whole"})->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv) {
    if (InitRunTime(argc, argv) != 1) {
        std::fprintf(stderr, "no window system: run under xvfb-run -a\n");
        return 1;
    }
    if (OGLAvailable() != 1) {
        std::fprintf(stderr, "no OpenGL on this display\n");
        return 1;
    }
    char dir[] = "/tmp/r6t-bench-ogl-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        return 1;
    std::ofstream(std::string(dir) + "/bench.uir") << PANNEAU;
    R6t3dEnregistrer();
    R6tConfigDefaut(&R6tG);
    R6tG.calibre = 1;
    R6tInitEchelle(&R6tG);
    g_panel = LoadPanel(0, "bench.uir", 1);
    R6t3dOuvrir(g_panel);
    R6t3dInit(1, 1);
    DisplayPanel(g_panel);
    for (int i = 0; i < 20; ++i) {
        int p, c;
        GetUserEvent(0, &p, &c);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    R6t3dFermer();
    DiscardPanel(g_panel);
    CloseRunTime();
    unlink((std::string(dir) + "/bench.uir").c_str());
    rmdir(dir);
    return 0;
}
