// Shared pieces of the support library's tests.
#include "support_test.h"

#include "common/deadline.h"
#include "common/runtime_main.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support/GenPanneaux.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace supporttest {

// The panel file name writeTestPanels writes into each directory it is given.
const char *const TEST_UIR = "SupportTest.uir";

namespace {

// The action sondeCb runs on each commit. It is replaced and cleared only through setProbe and
// shared by every control that names the callback "SupportSonde".
std::function<void()> g_probe;
// The number of commits sondeCb has seen since the last setProbe, whether or not an action was
// set.
int g_probeRuns = 0;

// Reacts only to EVENT_COMMIT. It counts the commit before running the action, so an action that
// reads probeRuns already sees its own run. It always returns 0.
int sondeCb(int, int, int event, void *, int, int) {
    if (event == EVENT_COMMIT) {
        ++g_probeRuns;
        if (g_probe)
            g_probe();
    }
    return 0;
}

}  // namespace

const std::string &panelDir() { return testmain::scratchDir(); }
const std::string &probedFenGenDir() {
    // Built once, on the first call, from panelDir(); later calls return the same string.
    static const std::string d = panelDir() + "/sonde";
    return d;
}

void prepare() {
    writeTestPanels(panelDir());
    // mkdir fails when the directory already exists, so a second prepare() in the same scratch
    // directory ends the run.
    if (mkdir(probedFenGenDir().c_str(), 0755) != 0)
        testmain::fatal("cannot make the probed panel directory");
    // The probed copy goes in first, then the test panels are written beside it, so both panel
    // files load from the same directory.
    copyWithProbe(std::string(R6T_PANEL_DIR) + "/" FENGEN_FICHIER, probedFenGenDir() + "/" FENGEN_FICHIER);
    writeTestPanels(probedFenGenDir());
}

void copyWithProbe(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::string kind = "\"kind\": \"button\"";
    const std::string probed = kind + ", \"callback\": \"SupportSonde\"";
    // Each match is replaced in place. The next search starts past the text just written, so the
    // "kind" text kept at the front of the replacement is never matched again. With a 16-character
    // match at 100 and a 44-character replacement, the search resumes at 144. Only the exact
    // spacing "kind": "button" is matched.
    for (size_t at = text.find(kind); at != std::string::npos; at = text.find(kind, at + probed.size()))
        text.replace(at, kind.size(), probed);
    std::ofstream(to, std::ios::binary) << text;
}

void writeTestPanels(const std::string &dir) {
    // Registered under the name the panel files use, before any of them is loaded.
    RegisterCtrlCallback("SupportSonde", sondeCb);
    // On panel 1, buttons 10 and 11 overlap, as do 14 (dimmed) and 15. Button 13 is an indicator,
    // 16 is hidden and 18 is a decoration, not a button.
    std::ofstream(dir + "/" + TEST_UIR) << R"({ "panels": [
  { "number": 1, "title": "Survol", "width": 420, "height": 300,
    "controls": [
      { "id": 10, "kind": "button", "label": "Alpha", "labelPosition": "bottom", "caption": "A",
        "left": 20, "top": 20, "width": 100, "height": 40 },
      { "id": 11, "kind": "button", "label": "Beta", "labelPosition": "bottom", "caption": "B",
        "left": 60, "top": 40, "width": 100, "height": 40 },
      { "id": 12, "kind": "button", "label": "Gamma", "labelPosition": "bottom", "caption": "C",
        "left": 200, "top": 20, "width": 80, "height": 30 },
      { "id": 13, "kind": "button", "label": "Delta", "labelPosition": "bottom", "caption": "D",
        "mode": "indicator", "left": 300, "top": 20, "width": 80, "height": 30 },
      { "id": 14, "kind": "button", "label": "Epsilon", "labelPosition": "bottom", "caption": "E",
        "dimmed": true, "left": 20, "top": 150, "width": 80, "height": 30 },
      { "id": 15, "kind": "button", "label": "Zeta", "labelPosition": "bottom", "caption": "Z",
        "left": 40, "top": 160, "width": 80, "height": 30 },
      { "id": 16, "kind": "button", "label": "Eta", "labelPosition": "bottom", "caption": "H",
        "visible": false, "left": 200, "top": 150, "width": 80, "height": 30 },
      { "id": 17, "kind": "button", "label": "Theta", "labelPosition": "bottom", "caption": "T",
        "left": 300, "top": 200, "width": 60, "height": 30 },
      { "id": 18, "kind": "decoration", "shape": "box",
        "left": 200, "top": 240, "width": 60, "height": 40 } ] },
  { "number": 2, "title": "Sonde", "width": 200, "height": 80,
    "controls": [
      { "id": 2, "kind": "button", "label": "Sonde", "callback": "SupportSonde",
        "left": 50, "top": 20, "width": 100, "height": 30 } ] },
  { "number": 3, "title": "Parent", "width": 640, "height": 420,
    "controls": [
      { "id": 2, "kind": "button", "label": "Parent",
        "left": 20, "top": 380, "width": 100, "height": 30 } ] } ] }
)";
}

int playAll(int extraPolls) {
    int commits = 0;
    // Counts each poll that returns EVENT_COMMIT; other events are taken and dropped.
    const auto poll = [&] {
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) == EVENT_COMMIT)
            ++commits;
    };
    // The poll lambda is handed to testwait::until together with the condition, so commits taken
    // while the queue empties are counted too.
    EXPECT_TRUE(testwait::until([] { return ScriptedUser::Pending() == 0; }, poll, "the scripted actions played"));
    // The extra polls pick up events that follow the last scripted action.
    for (int extra = 0; extra < extraPolls; ++extra)
        poll();
    return commits;
}

void setProbe(std::function<void()> action) {
    g_probe = std::move(action);
    // Resets the count, so probeRuns() counts from this call on.
    g_probeRuns = 0;
}

int probeRuns() { return g_probeRuns; }

void discardAll() {
    // Handles are handed out upwards: a new panel's handle bounds the others.
    const int newest = NewPanel(0, "", 0, 0, 10, 10);
    for (int h = 1; h <= newest; ++h)
        DiscardPanel(h);
}

}  // namespace supporttest
