// Close (11) and resize (12) of a top-level panel reach its callback, dimmed
// or not, from the scripted user and from the X server itself (xdotool: a
// resize without window manager, a splitter dragged with the real pointer).
#include "ui_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace uitest;

namespace {

constexpr const char *kCharts = "ui_charts.uir";

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

int eventsOf(int panel, int event) {
    int n = 0;
    for (const Call &c : calls())
        n += c.panel == panel && c.event == event;
    return n;
}

class UiPanelEvents : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1, kCharts);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
        // A title of this process's own, for xdotool to find the window by.
        title = "charts-" + std::to_string(getpid());
        ASSERT_EQ(SetPanelAttribute(p, ATTR_TITLE, title.c_str()), 0);
        ASSERT_EQ(DisplayPanel(p), 0);
        pollPasses(5);
    }
    int attr(int a) {
        int v = 0;
        GetPanelAttribute(p, a, &v);
        return v;
    }
    int p = 0;
    std::string title;
};

TEST_F(UiPanelEvents, DimmedPanelHearsCloseAndResize) {
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ScriptedUser::Close(kCharts, 1);
    ASSERT_TRUE(pollUntil([&] { return eventsOf(p, EVENT_CLOSE) == 1; }));
    ScriptedUser::Resize(kCharts, 1, 540, 660);
    ASSERT_TRUE(pollUntil([&] { return eventsOf(p, EVENT_PANEL_SIZE) == 1; }));
    EXPECT_EQ(attr(ATTR_HEIGHT), 540);
    EXPECT_EQ(attr(ATTR_WIDTH), 660);
    // Nothing closed, nothing more raised.
    pollQuiet();
    EXPECT_EQ(calls().size(), 2u);
    EXPECT_EQ(ScriptedUser::FindPanel(kCharts, 1), p);
}

TEST_F(UiPanelEvents, ResizeByTheXServerRaisesEventTwelve) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    for (int dimmed = 0; dimmed <= 1; ++dimmed) {
        ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, dimmed), 0);
        calls().clear();
        const int width = 640 + 20 * dimmed, height = 520 + 10 * dimmed;
        const std::string cmd = "xdotool search --name '^" + title + "$' windowsize %@ " + std::to_string(width) +
                                " " + std::to_string(height) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        ASSERT_TRUE(pollUntil([&] { return eventsOf(p, EVENT_PANEL_SIZE) >= 1; })) << "dimmed " << dimmed;
        pollQuiet();
        EXPECT_EQ(eventsOf(p, EVENT_PANEL_SIZE), 1) << "dimmed " << dimmed;
        EXPECT_EQ(attr(ATTR_WIDTH), width);
        EXPECT_EQ(attr(ATTR_HEIGHT), height);
    }
}

// The same drag as the scripted user's (splitter 68 down by 40), with the
// real pointer: the same result.
TEST_F(UiPanelEvents, SplitterDraggedWithTheRealPointer) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const int x = attr(ATTR_LEFT) + 200, y = attr(ATTR_TOP) + 122;
    char cmd[256];
    std::snprintf(cmd, sizeof cmd,
                  "xdotool mousemove %d %d sleep 0.05 mousedown 1 sleep 0.05 mousemove %d %d sleep 0.05 "
                  "mousemove %d %d sleep 0.05 mouseup 1 >/dev/null 2>&1",
                  x, y, x, y + 20, x, y + 40);
    ASSERT_EQ(std::system(cmd), 0) << cmd;
    int top = 0;
    ASSERT_TRUE(pollUntil([&] {
        GetCtrlAttribute(p, 68, ATTR_TOP, &top);
        return top == 160;
    })) << "top " << top;
    int h58 = 0, top57 = 0, h57 = 0;
    GetCtrlAttribute(p, 58, ATTR_HEIGHT, &h58);
    GetCtrlAttribute(p, 57, ATTR_TOP, &top57);
    GetCtrlAttribute(p, 57, ATTR_HEIGHT, &h57);
    EXPECT_EQ(h58, 140);
    EXPECT_EQ(top57, 165);
    EXPECT_EQ(h57, 60);
    pollQuiet();
    EXPECT_TRUE(calls().empty()) << "a drag raises no event";
}

}  // namespace
