// A real click that reaches the program while it blocks, and that a drawing
// flush then reads and holds back, is delivered at the next polls without any
// further input from the X server.
#include "ui_test_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/util/util.h"

#include <unistd.h>

using namespace uitest;

namespace {

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

class UiHeldInput : public UiTest {};

TEST_F(UiHeldInput, ClickHeldBackByAFlushIsDeliveredAtTheNextPolls) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const int p = load(0, 1);
    ASSERT_GT(p, 0) << GetUIErrorString(p);
    ASSERT_EQ(DisplayPanel(p), 0);
    pollPasses(20);
    int left = 0, top = 0;
    GetPanelAttribute(p, ATTR_LEFT, &left);
    GetPanelAttribute(p, ATTR_TOP, &top);
    // Button 3 at (100, 10), 80 x 26: the pointer over it, seen by the program.
    char cmd[128];
    std::snprintf(cmd, sizeof cmd, "xdotool mousemove %d %d >/dev/null 2>&1", left + 140, top + 23);
    ASSERT_EQ(std::system(cmd), 0);
    usleep(200000);
    pollPasses(50);
    for (int round = 0; round < 3; ++round) {
        // The click arrives while the program does not poll...
        ASSERT_EQ(std::system("xdotool click 1 >/dev/null 2>&1"), 0);
        usleep(300000);
        // ...then a flush takes it from the X connection but keeps it for later.
        ProcessDrawEvents();
        // No other X event comes; polling for long (a guard of 30 s) does not
        // deliver a click that waits for one.
        bool committed = false;
        const double t0 = Timer();
        while (!committed && Timer() - t0 < 30.0) {
            int panel = 0, control = 0;
            committed = GetUserEvent(0, &panel, &control) == EVENT_COMMIT && panel == p && control == 3;
        }
        EXPECT_TRUE(committed) << "round " << round << ": the click waits for another X event";
    }
}

}  // namespace
