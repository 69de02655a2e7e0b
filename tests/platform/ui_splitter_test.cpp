// Splitters: moves with the attached controls (moved or stretched, labels
// following), limits, the top read back, the frame colour, the user's drag,
// docked panels following with event 12 at the next poll, bad input.
#include "platform/ui/ui_probe.h"
#include "ui_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace uitest;

namespace {

// Panel 1 of this file holds the splitters and the controls attached to them; every control number
// in the splitter and docking tests refers to it.
constexpr const char *kCharts = "ui_charts.uir";

// A control's position and size as read back through the attribute getters, so a test can compare
// them before and after a move.
struct Geometry {
    int left = 0, top = 0, width = 0, height = 0;
};

// Reads the four geometry attributes one at a time and ignores their return codes, so a bad panel
// or control leaves the matching fields at 0 instead of failing here.
Geometry geometryOf(int panel, int control) {
    Geometry g;
    GetCtrlAttribute(panel, control, ATTR_LEFT, &g.left);
    GetCtrlAttribute(panel, control, ATTR_TOP, &g.top);
    GetCtrlAttribute(panel, control, ATTR_WIDTH, &g.width);
    GetCtrlAttribute(panel, control, ATTR_HEIGHT, &g.height);
    return g;
}

// Formats a geometry as "(left, top, width x height)" for failure messages; 96 bytes holds four
// ints with room to spare, and snprintf truncates rather than overruns.
std::string str(const Geometry &g) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d x %d)", g.left, g.top, g.width, g.height);
    return buf;
}

class UiSplitter : public UiTest {
protected:
    // Each test gets a freshly loaded panel 1, so splitter moves made in one test never carry over
    // into the next.
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1, kCharts);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
    }
    int p = 0;
};

// Each case moves one splitter and checks one attached control.
TEST_F(UiSplitter, MovesOrStretchesWhatIsAttached) {
    // Each case names the splitter, the move (positive is down or right), the control watched, and
    // the expected change of that control's left, top, width and height.
    struct Case {
        const char *what;
        int splitter, delta, control;
        int dLeft, dTop, dWidth, dHeight;
    } cases[] = {
        {"above, size: bottom edge follows", 68, 30, 58, 0, 0, 0, 30},
        {"below, size: top edge follows", 68, 30, 57, 0, 30, 0, -30},
        {"above, size, upwards", 67, -40, 57, 0, 0, 0, -40},
        {"below, size, upwards", 67, -40, 56, 0, -40, 0, 40},
        {"below, move", 65, 25, 7, 0, 25, 0, 0},
        {"below, size, a text box", 65, 25, 8, 0, 25, 0, -25},
        {"vertical, left, size: right edge follows", 2, -60, 57, 0, 0, -60, 0},
        {"vertical, right, move", 2, -60, 23, -60, 0, 0, 0},
        {"vertical, right, size: left edge follows", 2, 30, 30, 30, 0, -30, 0},
        {"not attached: stays", 68, 30, 9, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // A fresh panel for every case, since moves on one panel add up. In the first case
        // splitter 68 moves down 30, so chart 58 above it grows 30 in height while its top stays.
        const int h = load(0, 1, kCharts);
        ASSERT_GT(h, 0);
        const Geometry before = geometryOf(h, c.control);
        ASSERT_EQ(OperateSplitter(h, c.splitter, c.delta), 0) << c.what;
        const Geometry after = geometryOf(h, c.control);
        EXPECT_EQ(after.left - before.left, c.dLeft) << c.what << " " << str(before) << " -> " << str(after);
        EXPECT_EQ(after.top - before.top, c.dTop) << c.what << " " << str(before) << " -> " << str(after);
        EXPECT_EQ(after.width - before.width, c.dWidth) << c.what << " " << str(before) << " -> " << str(after);
        EXPECT_EQ(after.height - before.height, c.dHeight) << c.what << " " << str(before) << " -> " << str(after);
    }
}

TEST_F(UiSplitter, TopReadBackAfterEachMoveAndMovesAddUp) {
    int top = 0, left = 0;
    // Splitter 68 starts at 120; moving it +15 gives 135 and then -7 gives 128, so moves are
    // relative and add up.
    ASSERT_EQ(GetCtrlAttribute(p, 68, ATTR_TOP, &top), 0);
    EXPECT_EQ(top, 120);
    ASSERT_EQ(OperateSplitter(p, 68, 15), 0);
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 135);
    ASSERT_EQ(OperateSplitter(p, 68, -7), 0);
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 128);
    // The edges stay together: chart 58 ends where the splitter begins.
    const Geometry chart = geometryOf(p, 58), below = geometryOf(p, 57);
    // Chart 58's bottom edge meets the splitter's top at 128, and chart 57 begins at 133, so the
    // horizontal bar is 5 high.
    EXPECT_EQ(chart.top + chart.height, 128);
    EXPECT_EQ(below.top, 133);
    // A vertical splitter reads back its left.
    ASSERT_EQ(OperateSplitter(p, 2, 11), 0);
    GetCtrlAttribute(p, 2, ATTR_LEFT, &left);
    // Splitter 2 starts at 420, and 420 + 11 = 431.
    EXPECT_EQ(left, 431);
    // The bar is drawn where the attribute says.
    ASSERT_EQ(SetCtrlAttribute(p, 68, ATTR_FRAME_COLOR, 0x00FF00), 0);
    ASSERT_EQ(DisplayPanel(p), 0);
    // Rows 128 and 132 are the first and last rows of the 5-high bar at its new top. Row 121 lay
    // inside the bar only at its load position of 120.
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 200, 128), 0x00FF00);
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 200, 132), 0x00FF00);
    EXPECT_NE(ScriptedUser::PrintedPixel(p, 200, 121), 0x00FF00) << "drawn at its old place";
}

TEST_F(UiSplitter, SettingTheTopMovesLikeOperateSplitter) {
    // Setting ATTR_TOP moves splitter 67 from 225 to 245, that is 20 down, so chart 57 grows from
    // 100 to 120 and chart 56 starts 4 rows lower, at 249.
    ASSERT_EQ(SetCtrlAttribute(p, 67, ATTR_TOP, 245), 0);
    int top = 0;
    GetCtrlAttribute(p, 67, ATTR_TOP, &top);
    EXPECT_EQ(top, 245);
    EXPECT_EQ(geometryOf(p, 57).height, 120);
    EXPECT_EQ(geometryOf(p, 56).top, 249);
}

// A move that would shrink an attached control below nothing stops at the
// limit; the splitter and the edges stay together.
TEST_F(UiSplitter, MoveStopsWhereAnAttachedControlWouldVanish) {
    // Chart 57 is 100 high below splitter 68.
    ASSERT_EQ(OperateSplitter(p, 68, 500), 0);
    // The +500 asked for is cut to +100, chart 57's height: 120 + 100 = 220. Chart 57 is left 0
    // high at 225, just under the bar, and chart 58 grows from 100 to 200.
    int top = 0;
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 220);
    EXPECT_EQ(geometryOf(p, 57).height, 0);
    EXPECT_EQ(geometryOf(p, 57).top, 225);
    EXPECT_EQ(geometryOf(p, 58).height, 200);
    // Upwards chart 58 (200 high) is the limit.
    ASSERT_EQ(OperateSplitter(p, 68, -1000), 0);
    // Going up, chart 58's 200 rows are the limit: 220 - 200 = 20. Chart 58 collapses to 0 and
    // chart 57 takes the 200.
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(geometryOf(p, 58).height, 0);
    EXPECT_EQ(geometryOf(p, 57).height, 200);
}

// Whatever the moves, no control gets a negative size and the stretched
// edges stay against their splitters.
TEST_F(UiSplitter, RandomMovesKeepSizesAndEdges) {
    // A fixed-seed linear congruential generator makes the 400 moves the same on every run, so a
    // failing move index can be reproduced. Unsigned arithmetic wraps modulo 2^32; the high bits
    // taken modulo 401, minus 200, give moves from -200 to 200.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % 401) - 200;
    };
    // Moves cycle through the four splitters in turn, 100 moves each.
    const int splitters[] = {68, 67, 65, 2};
    for (int i = 0; i < 400; ++i) {
        const int s = splitters[i % 4];
        ASSERT_EQ(OperateSplitter(p, s, next()), 0);
        for (int id : {58, 57, 56, 7, 8, 23, 30}) {
            const Geometry g = geometryOf(p, id);
            ASSERT_GE(g.width, 0) << "control " << id << " after move " << i;
            ASSERT_GE(g.height, 0) << "control " << id << " after move " << i;
        }
        const Geometry s68 = geometryOf(p, 68), s67 = geometryOf(p, 67), s65 = geometryOf(p, 65),
                       s2 = geometryOf(p, 2);
        const Geometry c58 = geometryOf(p, 58), c57 = geometryOf(p, 57), c56 = geometryOf(p, 56),
                       t30 = geometryOf(p, 30);
        // These checks hold the chain together. Chart 58 ends at 68's top, chart 57 fills from
        // 68's bottom to 67's top, and chart 56 runs from 67's bottom to 11 rows above 65. Each
        // chart ends 10 columns left of splitter 2. Text box 30's right edge stays at 590 because
        // only its left edge follows splitter 2.
        ASSERT_EQ(c58.top + c58.height, s68.top) << "move " << i;
        ASSERT_EQ(c57.top, s68.top + s68.height) << "move " << i;
        ASSERT_EQ(c57.top + c57.height, s67.top) << "move " << i;
        ASSERT_EQ(c56.top, s67.top + s67.height) << "move " << i;
        ASSERT_EQ(c56.top + c56.height + 11, s65.top) << "move " << i;
        for (const Geometry &c : {c58, c57, c56})
            ASSERT_EQ(c.left + c.width + 10, s2.left) << "move " << i;
        ASSERT_EQ(t30.left + t30.width, 590) << "the right edge stays, move " << i;
    }
}

TEST_F(UiSplitter, TheLabelFollowsTheControl) {
    ASSERT_EQ(DisplayPanel(p), 0);
    // Numeric 23 carries its label "X" above it; the label area moves with it.
    ASSERT_EQ(OperateSplitter(p, 2, -100), 0);
    // Moving splitter 2 from 420 to 320 takes numeric 23 from 440 to 340. Processing draw events
    // repaints the panel before its pixels are read.
    ProcessDrawEvents();
    Geometry g = geometryOf(p, 23);
    EXPECT_EQ(g.left, 340);
    // Find dark label pixels above the moved numeric and none at the old place.
    auto darkIn = [&](int x0, int y0, int w, int h) {
        int dark = 0;
        for (int c : ScriptedUser::PrintedPixels(p, x0, y0, w, h))
            dark += c >= 0 && ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
        return dark;
    };
    // Rows 10 to 28 above the numeric hold its label: it must show at the new column 340 and be
    // gone from the old column 440.
    EXPECT_GT(darkIn(340, 10, 20, 19), 0) << "label not at its new place";
    EXPECT_EQ(darkIn(440, 10, 20, 19), 0) << "label left behind";
}

TEST_F(UiSplitter, FrameColourAndTransparency) {
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(SetCtrlAttribute(p, 68, ATTR_FRAME_COLOR, 0x00FF00), 0);
    ProcessDrawEvents();
    // Row 122 lies inside splitter 68's bar, which runs from rows 120 to 124.
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 200, 122), 0x00FF00);
    int v = 0;
    GetCtrlAttribute(p, 68, ATTR_FRAME_COLOR, &v);
    EXPECT_EQ(v, 0x00FF00);
    ASSERT_EQ(SetCtrlAttribute(p, 68, ATTR_FRAME_COLOR, VAL_TRANSPARENT), 0);
    ProcessDrawEvents();
    // The colour at (590, 490) serves as the plain panel background to compare against.
    const int panelColour = ScriptedUser::PrintedPixel(p, 590, 490);
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 200, 122), panelColour) << "a transparent splitter draws nothing";
    GetCtrlAttribute(p, 68, ATTR_FRAME_COLOR, &v);
    EXPECT_EQ(v, VAL_TRANSPARENT);
    // Still dragged: see the drag test; still moved by the program.
    ASSERT_EQ(OperateSplitter(p, 68, 10), 0);
    // Chart 58 grows from 100 to 110, so a transparent splitter still moves what is attached.
    EXPECT_EQ(geometryOf(p, 58).height, 110);
}

TEST_F(UiSplitter, UserDragMovesItWithWhatIsAttached) {
    // Made transparent so the drag shows that an undrawn splitter can still be grabbed.
    ASSERT_EQ(SetCtrlAttribute(p, 68, ATTR_FRAME_COLOR, VAL_TRANSPARENT), 0);
    ASSERT_EQ(DisplayPanel(p), 0);
    // Grab splitter 68 (top 120, 5 high) and drag it down by 40.
    ScriptedUser::Drag(kCharts, 1, 200, 122, 200, 162);
    // Waits until all scripted input has been consumed; pollQuiet then drains whatever that input
    // caused.
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollQuiet();
    int top = 0;
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    // The drag from row 122 to 162 is +40: the top goes to 160 and chart 58 from 100 to 140, while
    // chart 57 starts at 165 and shrinks from 100 to 60.
    EXPECT_EQ(top, 160);
    EXPECT_EQ(geometryOf(p, 58).height, 140);
    EXPECT_EQ(geometryOf(p, 57).top, 165);
    EXPECT_EQ(geometryOf(p, 57).height, 60);
    // A drag is no commit and raises no event.
    EXPECT_TRUE(calls().empty());
    // Vertical splitter 2 (left 420) dragged left by 50.
    ScriptedUser::Drag(kCharts, 1, 422, 200, 372, 200);
    // Grabbed at column 422, inside the bar at 420, and moved 50 left to 370. Numeric 23 moves
    // from 440 to 390, and chart 58 narrows from 400 to 350.
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollPasses(5);
    int left = 0;
    GetCtrlAttribute(p, 2, ATTR_LEFT, &left);
    EXPECT_EQ(left, 370);
    EXPECT_EQ(geometryOf(p, 23).left, 390);
    EXPECT_EQ(geometryOf(p, 58).width, 350);
}

TEST_F(UiSplitter, DragStopsAtTheLimitAndAtThePanelEdge) {
    ASSERT_EQ(DisplayPanel(p), 0);
    // Far past chart 57's height: stops where it would vanish.
    ScriptedUser::Drag(kCharts, 1, 200, 122, 200, 480);
    // The drag asks for about +358, but chart 57's 100 rows stop splitter 68 at 220, as
    // OperateSplitter does.
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollPasses(5);
    int top = 0;
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 220);
    // Dragged to the top edge, splitter 65 stops where chart 56 (229 to 329) vanishes.
    ScriptedUser::Drag(kCharts, 1, 500, 342, 500, 2);
    // Splitter 65 sits at 340 (chart 56 ends at 329, then the 11-row gap) and is grabbed at 342.
    // It stops where chart 56 is 0 high: 229 + 0 + 11 = 240.
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollPasses(5);
    GetCtrlAttribute(p, 65, ATTR_TOP, &top);
    EXPECT_EQ(top, 240) << "chart 56 shrinks to nothing, the 11 pixels between stay";
    EXPECT_EQ(geometryOf(p, 56).height, 0);
    // Downwards the panel's edge (500) stops it before text box 8 vanishes.
    ScriptedUser::Drag(kCharts, 1, 500, 242, 500, 520);
    // Grabbed at 242 because splitter 65 now sits at 240.
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollPasses(5);
    GetCtrlAttribute(p, 65, ATTR_TOP, &top);
    EXPECT_EQ(top, 400) << "text box 8 (60 high) is the limit";
}

TEST_F(UiSplitter, DimmedSplitterIsNotDragged) {
    ASSERT_EQ(DisplayPanel(p), 0);
    // Dimming the whole panel stops the user from dragging the splitter.
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ScriptedUser::Drag(kCharts, 1, 200, 122, 200, 162);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollQuiet();
    int top = 0;
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 120);
    // The program still moves it.
    ASSERT_EQ(OperateSplitter(p, 68, 5), 0);
    // The program's own move still works: 120 + 5 = 125.
    GetCtrlAttribute(p, 68, ATTR_TOP, &top);
    EXPECT_EQ(top, 125);
}

// ---- docking ---------------------------------------------------------------------

class UiDock : public UiSplitter {
protected:
    void SetUp() override {
        UiSplitter::SetUp();
        // The child is loaded inside p, placed at 0,0 and sized 500 high by 600 wide (as size()
        // reads back), and both panels are displayed before any docking.
        child = load(p, 2, kCharts);
        ASSERT_GT(child, 0);
        ASSERT_EQ(SetPanelPos(child, 0, 0), 0);
        ASSERT_EQ(SetPanelSize(child, 500, 600), 0);
        ASSERT_EQ(DisplayPanel(p), 0);
        ASSERT_EQ(DisplayPanel(child), 0);
    }
    int size(int attr) {
        // Returns 0 when the attribute read fails.
        int v = 0;
        GetPanelAttribute(child, attr, &v);
        return v;
    }
    int sizeEvents() {
        // Counts the EVENT_PANEL_SIZE calls logged for the child; the file's comments call this
        // event 12.
        int n = 0;
        for (const Call &c : calls())
            n += c.panel == child && c.event == EVENT_PANEL_SIZE;
        return n;
    }
    int child = 0;
};

TEST_F(UiDock, DockedPanelFollowsByTheMovesAndHearsAtTheNextPoll) {
    // The child is docked to splitter 2's right edge, which changes its width, and to splitter
    // 65's bottom edge, which changes its height.
    ASSERT_EQ(AddPanelToSplitter(p, 2, VAL_DOCK_RIGHT_EDGE, child, 0, 0), 0);
    ASSERT_EQ(AddPanelToSplitter(p, 65, VAL_DOCK_BOTTOM_EDGE, child, 0, 0), 0);
    EXPECT_EQ(r6tui::probe::splitterDockCount(p, 2), 1);
    // Docking moves nothing and raises nothing.
    EXPECT_EQ(size(ATTR_WIDTH), 600);
    EXPECT_EQ(size(ATTR_HEIGHT), 500);
    pollQuiet();
    EXPECT_EQ(sizeEvents(), 0);

    // Splitter 2 moves 40 right, widening the child from 600 to 640; its height stays.
    ASSERT_EQ(OperateSplitter(p, 2, 40), 0);
    EXPECT_EQ(size(ATTR_WIDTH), 640);
    EXPECT_EQ(size(ATTR_HEIGHT), 500);
    EXPECT_EQ(sizeEvents(), 0) << "event 12 inside OperateSplitter";
    // Splitter 65 moves 30 up, shortening the child from 500 to 470.
    ASSERT_EQ(OperateSplitter(p, 65, -30), 0);
    EXPECT_EQ(size(ATTR_HEIGHT), 470);
    EXPECT_EQ(sizeEvents(), 0);
    int pn = 0, ctl = 0;
    // GetUserEvent delivers the deferred size event to the callback but returns EVENT_NONE. A
    // single event covers both moves made before this poll.
    EXPECT_EQ(GetUserEvent(0, &pn, &ctl), EVENT_NONE) << "event 12 is no commit";
    EXPECT_EQ(sizeEvents(), 1) << "one event for the moves made before the poll";
    pollQuiet();
    EXPECT_EQ(sizeEvents(), 1);
    // The position never changes.
    int top = -1, left = -1;
    // Docking changes only the size: the child's position reads 0,0 throughout.
    GetPanelAttribute(child, ATTR_TOP, &top);
    GetPanelAttribute(child, ATTR_LEFT, &left);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
}

TEST_F(UiDock, SetPanelSizeAndDockingRaiseNoEvent) {
    ASSERT_EQ(AddPanelToSplitter(p, 2, VAL_DOCK_RIGHT_EDGE, child, 0, 0), 0);
    ASSERT_EQ(SetPanelSize(child, 300, 300), 0);
    // A second docking of the same panel on the same edge is not recorded again, so +10 widens 300
    // to 310, not 320.
    ASSERT_EQ(AddPanelToSplitter(p, 2, VAL_DOCK_RIGHT_EDGE, child, 0, 0), 0);   // twice: docked once
    pollQuiet();
    EXPECT_EQ(sizeEvents(), 0);
    ASSERT_EQ(OperateSplitter(p, 2, 10), 0);
    EXPECT_EQ(size(ATTR_WIDTH), 310) << "docked twice would widen by 20";
}

TEST_F(UiDock, EventTwelveOfTheDockedPanelNestsInTheMainPanelsResize) {
    // As the main window does: its resize callback moves the splitters, and
    // the docked panel hears of its new size in the same poll.
    ASSERT_EQ(AddPanelToSplitter(p, 2, VAL_DOCK_RIGHT_EDGE, child, 0, 0), 0);
    // The lambda has no captures, so it can serve as a plain function pointer; it reads the panel
    // handle from this static instead.
    static int mainPanel = 0;
    mainPanel = p;
    // Logs each call as the standard callback does and, on the main panel's resize, moves splitter
    // 2 right by 25.
    RegisterPanelCallback("UiTestPanelCb", [](int panel, int event, void *, int, int) -> int {
        calls().push_back({panel, 0, event});
        if (panel == mainPanel && event == EVENT_PANEL_SIZE)
            OperateSplitter(panel, 2, 25);
        return 0;
    });
    // Bound at load: load a fresh pair.
    const int main2 = load(0, 1, kCharts);
    // Callbacks are bound when a panel loads, so a new pair is loaded after registering: main2 at
    // the top level and child2 inside it.
    const int child2 = load(main2, 2, kCharts);
    mainPanel = main2;
    ASSERT_EQ(SetPanelSize(child2, 500, 600), 0);
    ASSERT_EQ(AddPanelToSplitter(main2, 2, VAL_DOCK_RIGHT_EDGE, child2, 0, 0), 0);
    ASSERT_EQ(DisplayPanel(main2), 0);
    ASSERT_EQ(DisplayPanel(child2), 0);
    // A user resize of the main window runs the callback, which moves splitter 2, and child2's
    // width becomes 600 + 25 = 625 within the same poll.
    ScriptedUser::Resize(kCharts, 1, 520, 640);
    // Waits for any call logged for child2, which is the size event nested inside the main panel's
    // resize.
    ASSERT_TRUE(pollUntil([&] {
        for (const Call &c : calls())
            if (c.panel == child2)
                return true;
        return false;
    }));
    int w = 0;
    GetPanelAttribute(child2, ATTR_WIDTH, &w);
    EXPECT_EQ(w, 625);
    // Puts the standard callback back for the tests that follow.
    RegisterPanelCallback("UiTestPanelCb", panelCb);
}

TEST_F(UiDock, DiscardedPanelLeavesTheSplitters) {
    ASSERT_EQ(AddPanelToSplitter(p, 2, VAL_DOCK_RIGHT_EDGE, child, 0, 0), 0);
    // Leaves a size event pending for the child when it is discarded.
    ASSERT_EQ(OperateSplitter(p, 2, 10), 0);   // an event 12 pending
    ASSERT_EQ(DiscardPanel(child), 0);
    // Discarding removes the docking record, so the next move resizes nothing and the pending
    // event is dropped.
    EXPECT_EQ(r6tui::probe::splitterDockCount(p, 2), 0);
    ASSERT_EQ(OperateSplitter(p, 2, 10), 0);
    pollQuiet();
    EXPECT_EQ(sizeEvents(), 0) << "no event for a discarded panel";
    // A new panel is not docked by its predecessor's record.
    const int again = load(p, 2, kCharts);
    // A panel loaded into p after the discard must not take over the old docking: moving splitter
    // 2 leaves its width unchanged.
    ASSERT_GT(again, 0);
    int w0 = 0, w1 = 0;
    GetPanelAttribute(again, ATTR_WIDTH, &w0);
    ASSERT_EQ(OperateSplitter(p, 2, 10), 0);
    GetPanelAttribute(again, ATTR_WIDTH, &w1);
    EXPECT_EQ(w1, w0);
}

TEST_F(UiDock, RefusedDockings) {
    // Loaded at the top level, so docking it into p is refused as not being p's child.
    const int top = load(0, 2, kCharts);   // not a child of p
    struct Case {
        const char *what;
        // r1 and r2 are the two trailing arguments, which must be 0.
        int panel, splitter, edge, child, r1, r2, expected;
    } cases[] = {
        {"bottom edge on a vertical splitter", p, 2, VAL_DOCK_BOTTOM_EDGE, child, 0, 0, UIE_BadValue},
        {"right edge on a horizontal splitter", p, 65, VAL_DOCK_RIGHT_EDGE, child, 0, 0, UIE_BadValue},
        {"unknown edge code", p, 65, (int)0x8000000D, child, 0, 0, UIE_BadValue},
        {"not a child of the panel", p, 65, VAL_DOCK_BOTTOM_EDGE, top, 0, 0, UIE_BadHandle},
        {"no such child", p, 65, VAL_DOCK_BOTTOM_EDGE, 99999, 0, 0, UIE_BadHandle},
        {"the panel itself", p, 65, VAL_DOCK_BOTTOM_EDGE, p, 0, 0, UIE_BadHandle},
        {"not a splitter", p, 58, VAL_DOCK_BOTTOM_EDGE, child, 0, 0, UIE_BadControl},
        {"no such control", p, 99, VAL_DOCK_BOTTOM_EDGE, child, 0, 0, UIE_BadControl},
        {"bad panel", 99999, 65, VAL_DOCK_BOTTOM_EDGE, child, 0, 0, UIE_BadHandle},
        {"reserved arguments", p, 65, VAL_DOCK_BOTTOM_EDGE, child, 1, 0, UIE_BadValue},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddPanelToSplitter(c.panel, c.splitter, c.edge, c.child, c.r1, c.r2), c.expected) << c.what;
    // No refused call may leave a docking record on either splitter.
    EXPECT_EQ(r6tui::probe::splitterDockCount(p, 2), 0);
    EXPECT_EQ(r6tui::probe::splitterDockCount(p, 65), 0);
}

// ---- bad input -----------------------------------------------------------------------

TEST_F(UiSplitter, BadCallsDoNothing) {
    // Chart 58's geometry before the refused calls; none of them may change it.
    const Geometry chart = geometryOf(p, 58);
    EXPECT_EQ(OperateSplitter(99999, 68, 10), UIE_BadHandle);
    EXPECT_EQ(OperateSplitter(p, 99, 10), UIE_BadControl);
    // Chart 58 and text box 7 are controls, but not splitters.
    EXPECT_EQ(OperateSplitter(p, 58, 10), UIE_BadControl) << "a strip chart is no splitter";
    EXPECT_EQ(OperateSplitter(p, 7, 10), UIE_BadControl);
    const Geometry after = geometryOf(p, 58);
    EXPECT_EQ(after.height, chart.height);
    EXPECT_EQ(after.top, chart.top);
    // Huge moves are limited, never overflow.
    EXPECT_EQ(OperateSplitter(p, 65, 2147483647), 0);
    int top = 0;
    // INT_MAX is cut to the same limit a drag meets, 400, with no overflow in the arithmetic.
    GetCtrlAttribute(p, 65, ATTR_TOP, &top);
    EXPECT_EQ(top, 400) << "text box 8 below is 60 high";
    // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit an int; the move stops
    // at 240.
    EXPECT_EQ(OperateSplitter(p, 65, -2147483647 - 1), 0);
    GetCtrlAttribute(p, 65, ATTR_TOP, &top);
    EXPECT_EQ(top, 240) << "chart 56 above ends at 329";
}

// Panel files with a bad splitter fail to load with a message naming it.
TEST_F(UiSplitter, BadSplitterKeysFailTheLoad) {
    struct Case {
        const char *what, *control, *inMessage;
    } cases[] = {
        {"orientation", R"({"id": 5, "kind": "splitter", "orientation": "diagonal"})", "orientation"},
        {"side of the other orientation", R"({"id": 5, "kind": "splitter", "attach": [{"id": 6, "side": "left"}]})",
         "side"},
        {"mode", R"({"id": 5, "kind": "splitter", "attach": [{"id": 6, "side": "above", "mode": "grow"}]})", "mode"},
        {"unknown control", R"({"id": 5, "kind": "splitter", "attach": [{"id": 77, "side": "below"}]})",
         "attached control 77"},
        {"itself", R"({"id": 5, "kind": "splitter", "attach": [{"id": 5, "side": "below"}]})", "itself"},
        {"twice", R"({"id": 5, "kind": "splitter", "attach": [{"id": 6, "side": "below"}, {"id": 6, "side": "above"}]})",
         "twice"},
        {"attach not an array", R"({"id": 5, "kind": "splitter", "attach": 6})", "attach"},
    };
    // The process id in the name keeps concurrent runs apart; the same file is overwritten for
    // each case.
    const std::string path = "/tmp/ui_splitter_bad_" + std::to_string(getpid()) + ".uir";
    for (const Case &c : cases) {
        {
            // The inner block closes the stream, flushing the file before LoadPanel reads it.
            std::ofstream f(path);
            // Each bad splitter sits beside a valid button 6, so only the splitter's own key can
            // make the load fail.
            f << R"({"panels": [{"number": 1, "controls": [)" << c.control
              << R"(, {"id": 6, "kind": "button", "top": 50}]}]})";
        }
        // A failed load returns a negative error code, and GetUIErrorString on that code gives the
        // message checked for the offending key.
        const int h = LoadPanel(0, path.c_str(), 1);
        EXPECT_EQ(h, UIE_FileFormat) << c.what;
        // If the load wrongly succeeds, the panel is discarded so it does not outlive the case.
        if (h > 0)
            DiscardPanel(h);
        EXPECT_NE(std::string(GetUIErrorString(h)).find(c.inMessage), std::string::npos)
            << c.what << ": " << GetUIErrorString(h);
    }
    // Removes the temporary file once all cases have run.
    std::remove(path.c_str());
}

}  // namespace
