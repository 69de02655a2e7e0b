// Test program of the OpenGL control, the drawing kit and the view: the
// application is created through the run-time start-up on a virtual display
// of the program's own; panel files are read from a scratch directory.
// With --sans-gl the program is the child of the test of a display without
// OpenGL.
#include "common/virtual_display.h"
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tOgl.h"
#include "ogl_test.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

std::string g_dir;
std::string g_programme;

[[noreturn]] void fatal(const char *what) {
    std::fprintf(stderr, "ogl tests: %s\n", what);
    testdisplay::stop();
    std::_Exit(1);
}

// The test panels.
const char PANNEAUX[] = R"json({ "panels": [
  { "number": 1, "title": "Vue 3D", "width": 1000, "height": 800, "background": "#404040", "left": 0, "top": 0,
    "controls": [
      { "id": 5, "kind": "decoration", "shape": "recessed", "left": 700, "top": 744, "width": 290, "height": 50,
        "background": "#000000" },
      { "id": 7, "kind": "picture", "left": 0, "top": 0, "width": 1000, "height": 740, "callback": "OglEssaiGestion3d" },
      { "id": 6, "kind": "ring", "left": 10, "top": 750, "width": 140, "height": 24, "callback": "FR6tBpVue3d",
        "value": 0, "items": [ { "label": "Vue libre", "value": 0 }, { "label": "Vue axe X", "value": 1 },
                               { "label": "Vue axe Y", "value": 2 }, { "label": "Vue axe Z", "value": 3 } ] },
      { "id": 3, "kind": "text", "left": 300, "top": 752, "width": 160, "height": 20, "value": "Vue 3D" } ] },
  { "number": 2, "title": "", "width": 200, "height": 120, "background": "#3366CC",
    "controls": [
      { "id": 2, "kind": "button", "label": "__OK", "left": 60, "top": 80, "width": 80, "height": 26 } ] },
  { "number": 4, "title": "Controle", "width": 400, "height": 300, "background": "#D4D0C8", "left": 100, "top": 100,
    "controls": [
      { "id": 8, "kind": "picture", "left": 20, "top": 20, "width": 300, "height": 200, "callback": "OglEssaiRappel" },
      { "id": 9, "kind": "picture", "left": 20, "top": 230, "width": 100, "height": 50 },
      { "id": 10, "kind": "button", "label": "Bouton", "left": 200, "top": 240, "width": 80, "height": 26 } ] } ] }
)json";

int essaiRappel(int panel, int control, int event, void *, int, int) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    ogltest::appels().push_back({panel, control, event, mode, glGetString(GL_VERSION) != nullptr});
    if (event == EVENT_OGL_REFRESH && ogltest::action())
        ogltest::action()();
    return 0;
}

}  // namespace

namespace ogltest {
int essaiGestion3d(int panel, int control, int event, void *data, int d1, int d2) {
    FR6tGestion3d(panel, control, event, data, d1, d2);
    if (event == EVENT_OGL_REFRESH) {
        ++rafraichissements();
        derniereTrame() = lireTrame();
        for (int i = 0; i < 3; ++i)
            derniereTrame().mesure[i] = R6tValG[i];
        derniereTrame().enMesure = R6tG.measuring == 1;
    }
    return 0;
}
}  // namespace ogltest

namespace {

void enregistrer() {
    R6t3dEnregistrer();
    RegisterCtrlCallback("OglEssaiRappel", essaiRappel);
    RegisterCtrlCallback("OglEssaiGestion3d", ogltest::essaiGestion3d);
}

// Child of the test without OpenGL: converts, sets and reads, refreshes,
// and reports on stdout.
int sansGl(int argc, char **argv) {
    if (InitRunTime(argc, argv) == 0)
        return 2;
    enregistrer();
    if (chdir(argv[2]) != 0)
        return 3;
    const int p = LoadPanel(0, ogltest::UIR, ogltest::PANNEAU_CTRL);
    if (p <= 0)
        return 4;
    const int id = OGLConvertCtrl(p, ogltest::CTRL_DESSIN);
    const int id2 = OGLConvertCtrl(p, ogltest::CTRL_SANS_RAPPEL);
    DisplayPanel(p);
    OGLSetCtrlAttribute(p, id, OGLATTR_VIEW_DISTANCE, 4.5);
    double d = 0.0;
    OGLGetCtrlAttribute(p, id, OGLATTR_VIEW_DISTANCE, &d);
    const int rc = OGLRefreshGraph(p, id);
    for (int i = 0; i < 20; ++i) {
        int pp = 0, cc = 0;
        GetUserEvent(0, &pp, &cc);
    }
    std::printf("id=%d id2=%d distance=%.1f refresh=%d calls=%zu available=%d\n", id, id2, d, rc,
                ogltest::appels().size(), OGLAvailable());
    OGLDiscardCtrl(p, id);
    DiscardPanel(p);
    CloseRunTime();
    return 0;
}

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        testdisplay::start();
        if (InitRunTime(argc_, argv_) == 0)
            fatal("no window system (run the tests under xvfb-run -a)");
        char tmpl[] = "/tmp/r6t-ogl-XXXXXX";
        if (mkdtemp(tmpl) == nullptr)
            fatal("cannot make a scratch directory");
        g_dir = tmpl;
        std::ofstream out(g_dir + "/" + ogltest::UIR, std::ios::binary);
        out << PANNEAUX;
        out.close();
        if (chdir(g_dir.c_str()) != 0)
            fatal("cannot enter the scratch directory");
        enregistrer();
        ScriptedUser::SetTimeout(60.0);
    }
    void TearDown() override {
        ScriptedUser::Reset();
        CloseRunTime();
        testdisplay::stop();
        std::error_code ec;
        if (!g_dir.empty())
            std::filesystem::remove_all(g_dir, ec);
    }

private:
    int argc_;
    char **argv_;
};

}  // namespace

namespace ogltest {
const std::string &dossier() { return g_dir; }
const std::string &programme() { return g_programme; }
}  // namespace ogltest

int main(int argc, char **argv) {
    g_programme = std::filesystem::canonical("/proc/self/exe").string();
    if (argc >= 3 && std::strcmp(argv[1], "--sans-gl") == 0)
        return sansGl(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RunTimeEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
