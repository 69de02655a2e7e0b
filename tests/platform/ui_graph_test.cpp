// Graphs: plot handles, cursor 1 by program, click and arrow keys, zoom
// rectangle and zoom out, refusals, non-finite data, dimming and printing.
#include "ui_test_support.h"

#include "common/pdf_strokes.h"
#include "common/stderr_capture.h"
#include "platform/ui/graph_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

using namespace uitest;

namespace {

constexpr const char *kGraphFile = "ui_graph.uir";
// Panel 1: graph 2 at (10, 20) 600 x 200, black plot area, yellow cursor,
// autoscale, zoom off; graph 3 at (10, 250) 600 x 200, white plot area, manual
// X 0..10 and Y -2..2, zoom on with zoom style X only; button 4; red box 5
// at (560, 470).
constexpr int kGraph = 2, kZoomGraph = 3, kButton = 4, kRedBox = 5;
constexpr int kGraphTop = 20, kZoomTop = 250, kGraphLeft = 10, kGraphHeight = 200;
// The yellow cursor as graph 2 draws it: a dashed line, lighter than yellow on the black plot area.
constexpr int kCursorShade = 0xFFFF73;

struct Series {
    std::vector<double> x, y;
};

// Points at x = 0, 1, ..., n - 1 with y = sin.
Series ramp(int n) {
    Series s;
    for (int i = 0; i < n; ++i) {
        s.x.push_back(i);
        s.y.push_back(std::sin(i * 0.7));
    }
    return s;
}

int plot(int panel, int graph, const Series &s, int colour = 0x00FF00, int plotStyle = 5) {
    return PlotXY(panel, graph, s.x.data(), s.y.data(), static_cast<int>(s.x.size()), VAL_DOUBLE, VAL_DOUBLE,
                  plotStyle, 24, 0, 1, colour);
}

struct Cursor {
    int result = 0, plot = -1, index = -1;
};
Cursor cursorOf(int panel, int graph) {
    Cursor c;
    c.result = GetGraphCursorIndex(panel, graph, 1, &c.plot, &c.index);
    return c;
}

struct Range {
    int mode = -1;
    double lo = NAN, hi = NAN;
};
Range rangeOf(int panel, int graph, int axis) {
    Range r;
    EXPECT_EQ(GetAxisScalingMode(panel, graph, axis, &r.mode, &r.lo, &r.hi), 0);
    return r;
}

class UiGraph : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1, kGraphFile);
        ASSERT_GT(p, 0);
    }
    int show() {
        EXPECT_EQ(DisplayPanel(p), 0);
        pollPasses(5);
        return p;
    }
    // Plot area of a graph, from the printed image: the first and last pixel
    // of the plot background on a row near the top of the plot area.
    struct Area {
        int left = -1, right = -1;
        // Panel x of data x for an axis range lo..hi (QCustomPlot's mapping).
        int at(double x, double lo, double hi) const {
            return static_cast<int>(std::lround(left + (x - lo) / (hi - lo) * (right - left + 1)));
        }
    };
    Area areaOf(int top, int background) {
        Area a;
        const int y = top + 25;
        const std::vector<int> row = ScriptedUser::PrintedPixels(p, kGraphLeft, y, 600, 1);
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            if (row[i] != background)
                continue;
            if (a.left < 0)
                a.left = kGraphLeft + i;
            a.right = kGraphLeft + i;
        }
        return a;
    }
    // Calls of the test callback for a control, by event.
    static int callsOf(int control, int event) {
        int n = 0;
        for (const Call &c : calls())
            if (c.control == control && c.event == event)
                ++n;
        return n;
    }
    int p = 0;
};

// ---- plot handles --------------------------------------------------------------------------

// Graphs stacked with the same Y axis width have their plot areas one above
// the other whatever their tick labels; sized to their labels they do not.
TEST_F(UiGraph, SameYAxisWidthLinesUpStackedGraphs) {
    for (int panel : {4, 5}) {
        DiscardPanel(p);
        p = load(0, panel, kGraphFile);
        ASSERT_GT(p, 0);
        show();
        const Area big = areaOf(kGraphTop, 0x000000), small = areaOf(kZoomTop, 0x000000);
        ASSERT_GT(big.left, kGraphLeft) << panel;
        ASSERT_GT(small.left, kGraphLeft) << panel;
        if (panel == 4) {
            EXPECT_EQ(big.left, small.left);
            EXPECT_EQ(big.left, kGraphLeft + 70);
            EXPECT_EQ(big.right, small.right);
        } else {
            EXPECT_GT(big.left, small.left) << "the wider labels take more room";
        }
    }
    EXPECT_LT(LoadPanel(0, kGraphFile, 6), 0) << "a negative width is refused";
}

TEST_F(UiGraph, PlotHandlesArePositiveNeverReusedAndDeleted) {
    const Series s = ramp(10);
    const int a = plot(p, kGraph, s), b = plot(p, kGraph, s);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_EQ(DeleteGraphPlot(p, kGraph, b, 1), 0);
    EXPECT_EQ(DeleteGraphPlot(p, kGraph, b, 1), UIE_BadValue);    // gone
    const int c = plot(p, kGraph, s);
    EXPECT_GT(c, b);                                             // not reused
    EXPECT_EQ(SetGraphCursorIndex(p, kGraph, 1, a, 3), 0);
    EXPECT_EQ(DeleteGraphPlot(p, kGraph, VAL_ALL_PLOTS, 1), 0);
    for (int h : {a, c})
        EXPECT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 0), UIE_BadValue);
    // Handles belong to their graph.
    const int other = plot(p, kZoomGraph, s);
    EXPECT_GT(other, 0);
    EXPECT_EQ(DeleteGraphPlot(p, kGraph, other + 100, 1), UIE_BadValue);
    EXPECT_EQ(DeleteGraphPlot(p, kGraph, 0, 1), UIE_BadValue);
    EXPECT_EQ(DeleteGraphPlot(p, kGraph, VAL_ALL_PLOTS, 1), 0);   // nothing left: fine
}

TEST_F(UiGraph, BadCallsAreRefusedAndChangeNothing) {
    const Series s = ramp(10);
    const int h = plot(p, kGraph, s);
    ASSERT_GT(h, 0);
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 4), 0);
    const double *x = s.x.data(), *y = s.y.data();
    struct Case {
        const char *name;
        int result, expected;
    } cases[] = {
        {"null x", PlotXY(p, kGraph, nullptr, y, 10, 4, 4, 0, 24, 0, 1, 0), UIE_BadValue},
        {"null y", PlotXY(p, kGraph, x, nullptr, 10, 4, 4, 0, 24, 0, 1, 0), UIE_BadValue},
        {"count 0", PlotXY(p, kGraph, x, y, 0, 4, 4, 0, 24, 0, 1, 0), UIE_BadValue},
        {"count -5", PlotXY(p, kGraph, x, y, -5, 4, 4, 0, 24, 0, 1, 0), UIE_BadValue},
        {"x type 3", PlotXY(p, kGraph, x, y, 10, 3, 4, 0, 24, 0, 1, 0), UIE_BadValue},
        {"y type 1", PlotXY(p, kGraph, x, y, 10, 4, 1, 0, 24, 0, 1, 0), UIE_BadValue},
        {"point frequency 0", PlotXY(p, kGraph, x, y, 10, 4, 4, 0, 24, 0, 0, 0), UIE_BadValue},
        {"plot on a button", PlotXY(p, kButton, x, y, 10, 4, 4, 0, 24, 0, 1, 0), UIE_BadControl},
        {"plot on no control", PlotXY(p, 99, x, y, 10, 4, 4, 0, 24, 0, 1, 0), UIE_BadControl},
        {"plot on no panel", PlotXY(9999, kGraph, x, y, 10, 4, 4, 0, 24, 0, 1, 0), UIE_BadHandle},
        {"delete on a button", DeleteGraphPlot(p, kButton, -1, 1), UIE_BadControl},
        {"cursor 2", SetGraphCursorIndex(p, kGraph, 2, h, 1), UIE_BadValue},
        {"cursor 0", SetGraphCursorIndex(p, kGraph, 0, h, 1), UIE_BadValue},
        {"unknown plot", SetGraphCursorIndex(p, kGraph, 1, h + 7, 1), UIE_BadValue},
        {"index -1", SetGraphCursorIndex(p, kGraph, 1, h, -1), UIE_BadIndex},
        {"index count", SetGraphCursorIndex(p, kGraph, 1, h, 10), UIE_BadIndex},
        {"index huge", SetGraphCursorIndex(p, kGraph, 1, h, 1 << 30), UIE_BadIndex},
        {"cursor on a button", SetGraphCursorIndex(p, kButton, 1, h, 1), UIE_BadControl},
        {"colour of cursor 2", SetCursorAttribute(p, kGraph, 2, ATTR_CURSOR_COLOR, 0), UIE_BadValue},
        {"other cursor attribute", SetCursorAttribute(p, kGraph, 1, ATTR_TRACE_COLOR, 0), UIE_BadAttribute},
        {"zoom style 7", SetCtrlAttribute(p, kGraph, ATTR_ZOOM_STYLE, 7), UIE_BadValue},
        {"zero-width X range", SetAxisScalingMode(p, kGraph, VAL_XAXIS, VAL_MANUAL, 2.0, 2.0), UIE_BadValue},
        {"reversed Y range", SetAxisScalingMode(p, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, 1.0, -1.0), UIE_BadValue},
        {"NaN range", SetAxisScalingMode(p, kGraph, VAL_XAXIS, VAL_MANUAL, NAN, 1.0), UIE_BadValue},
        {"axis 2", SetAxisScalingMode(p, kGraph, 2, VAL_MANUAL, 0.0, 1.0), UIE_BadValue},
        {"scaling of a button", SetAxisScalingMode(p, kButton, 0, VAL_MANUAL, 0.0, 1.0), UIE_BadControl},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    const Cursor c = cursorOf(p, kGraph);
    EXPECT_EQ(c.plot, h);
    EXPECT_EQ(c.index, 4);   // the refused calls left it
    int style = -1;
    EXPECT_EQ(GetCtrlAttribute(p, kGraph, ATTR_ZOOM_STYLE, &style), 0);
    EXPECT_EQ(style, VAL_ZOOM_TO_RECT);
}

TEST_F(UiGraph, PanelFileRangesAndCursorModeAreChecked) {
    EXPECT_EQ(LoadPanel(0, kGraphFile, 2), UIE_FileFormat);   // xMin == xMax
    EXPECT_EQ(LoadPanel(0, kGraphFile, 3), UIE_FileFormat);   // unknown cursorMode
    const Range x = rangeOf(p, kZoomGraph, VAL_XAXIS), y = rangeOf(p, kZoomGraph, VAL_LEFT_YAXIS);
    EXPECT_EQ(x.mode, VAL_MANUAL);
    EXPECT_EQ(x.lo, 0.0);
    EXPECT_EQ(x.hi, 10.0);
    EXPECT_EQ(y.lo, -2.0);
    EXPECT_EQ(y.hi, 2.0);
    EXPECT_EQ(rangeOf(p, kGraph, VAL_XAXIS).mode, VAL_AUTOSCALE);
    int zoom = -1, style = -1;
    EXPECT_EQ(GetCtrlAttribute(p, kZoomGraph, ATTR_ENABLE_ZOOM_AND_PAN, &zoom), 0);
    EXPECT_EQ(GetCtrlAttribute(p, kZoomGraph, ATTR_ZOOM_STYLE, &style), 0);
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(style, VAL_ZOOM_X_ONLY);
}

// ---- cursor by program ----------------------------------------------------------------------

TEST_F(UiGraph, ProgramCallsMoveTheCursorAndScaleWithoutEvents) {
    show();
    Cursor none = cursorOf(p, kGraph);
    EXPECT_LT(none.result, 0);             // no plot yet: a failed read...
    EXPECT_EQ(none.plot, 0);               // ...gives 0 and 0
    EXPECT_EQ(none.index, 0);
    const int h = plot(p, kGraph, ramp(201));
    Cursor c = cursorOf(p, kGraph);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.plot, h);                  // a new plot takes the free cursor at 0
    EXPECT_EQ(c.index, 0);
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 100), 0);
    ASSERT_EQ(SetCursorAttribute(p, kGraph, 1, ATTR_CURSOR_COLOR, 0x0064D2), 0);
    int colour = 0;
    EXPECT_EQ(GetCursorAttribute(p, kGraph, 1, ATTR_CURSOR_COLOR, &colour), 0);
    EXPECT_EQ(colour, 0x0064D2);
    ASSERT_EQ(SetAxisScalingMode(p, kGraph, VAL_XAXIS, VAL_MANUAL, 20.0, 80.0), 0);
    ASSERT_EQ(SetAxisScalingMode(p, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, -3.0, 3.0), 0);
    ASSERT_EQ(SetCtrlAttribute(p, kGraph, ATTR_GRID_COLOR, 0x808080), 0);
    ASSERT_EQ(SetCtrlAttribute(p, kGraph, ATTR_PLOT_BGCOLOR, 0x101010), 0);
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_TRUE(calls().empty());
    c = cursorOf(p, kGraph);
    EXPECT_EQ(c.index, 100);
    const Range x = rangeOf(p, kGraph, VAL_XAXIS);
    EXPECT_EQ(x.mode, VAL_MANUAL);
    EXPECT_EQ(x.lo, 20.0);
    EXPECT_EQ(x.hi, 80.0);
    // Autoscale spans the data again.
    ASSERT_EQ(SetAxisScalingMode(p, kGraph, VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0), 0);
    const Range back = rangeOf(p, kGraph, VAL_XAXIS);
    EXPECT_EQ(back.mode, VAL_AUTOSCALE);
    EXPECT_EQ(back.lo, 0.0);
    EXPECT_EQ(back.hi, 200.0);
    // The cursor's plot deleted: it goes to the plot left, at an index it holds.
    const int small = plot(p, kGraph, ramp(5));
    ASSERT_EQ(DeleteGraphPlot(p, kGraph, h, 1), 0);
    c = cursorOf(p, kGraph);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.plot, small);
    EXPECT_EQ(c.index, 4);
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(UiGraph, CursorMovesOnTheScreenAtOnce) {
    show();
    const int h = plot(p, kGraph, ramp(11));   // X autoscale: 0..10
    pollPasses(5);
    const Area a = areaOf(kGraphTop, 0x000000);
    ASSERT_GT(a.right - a.left, 300);
    int left = 0, top = 0;
    GetPanelAttribute(p, ATTR_LEFT, &left);
    GetPanelAttribute(p, ATTR_TOP, &top);
    // The cursor on the screen within a pixel of data x, on rows near the top
    // (a dash of it at least).
    const auto cursorAt = [&](double x) {
        const int c = a.at(x, 0, 10);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = 0; dy < 10; ++dy)
                if (ScriptedUser::ScreenPixel(left + c + dx, top + kGraphTop + 25 + dy) == kCursorShade)
                    return true;
        return false;
    };
    const long long drawn = r6tui::probe::graphReplots(p, kGraph);
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 3), 0);
    ProcessDrawEvents();
    EXPECT_TRUE(cursorAt(3.0));
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 7), 0);
    ProcessDrawEvents();
    EXPECT_TRUE(cursorAt(7.0));
    EXPECT_FALSE(cursorAt(3.0));
    // The user's moves too: the curves are not drawn again.
    ScriptedUser::ClickAt(kGraphFile, 1, a.at(2.0, 0, 10), kGraphTop + 100);
    ScriptedUser::Key(kGraphFile, 1, ScriptedUser::KEY_RIGHT);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollQuiet();
    EXPECT_EQ(cursorOf(p, kGraph).index, 3);
    EXPECT_TRUE(cursorAt(3.0));
    EXPECT_EQ(r6tui::probe::graphReplots(p, kGraph), drawn);
    // A zoom draws the curves once at the new range, not once per pointer move.
    ASSERT_EQ(SetCtrlAttribute(p, kGraph, ATTR_ENABLE_ZOOM_AND_PAN, 1), 0);
    ScriptedUser::Drag(kGraphFile, 1, a.at(2.0, 0, 10), kGraphTop + 40, a.at(8.0, 0, 10), kGraphTop + 120, 1,
                       ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kGraph, EVENT_ZOOM) == 1; }));
    pollQuiet();
    EXPECT_EQ(r6tui::probe::graphReplots(p, kGraph), drawn + 1);
}

TEST_F(UiGraph, OnePointAndConstantDataGetAUsableRange) {
    const double one = 1.5;
    ASSERT_GT(PlotXY(p, kGraph, &one, &one, 1, 4, 4, 0, 24, 0, 1, 0xFF0000), 0);
    Range x = rangeOf(p, kGraph, VAL_XAXIS), y = rangeOf(p, kGraph, VAL_LEFT_YAXIS);
    EXPECT_LT(x.lo, 1.5);
    EXPECT_GT(x.hi, 1.5);
    EXPECT_LT(y.lo, 1.5);
    EXPECT_GT(y.hi, 1.5);
    EXPECT_EQ(cursorOf(p, kGraph).index, 0);
}

// ---- cursor by the user ----------------------------------------------------------------------

TEST_F(UiGraph, ClickSnapsTheCursorToTheNearestPointAndCommits) {
    show();
    // Eleven points 0..10 on manual X 0..10 (graph 3 spans that range).
    const int h = plot(p, kZoomGraph, ramp(11), 0x0000FF);
    ASSERT_EQ(SetCtrlAttribute(p, kZoomGraph, ATTR_ENABLE_ZOOM_AND_PAN, 0), 0);
    pollPasses(5);
    const Area a = areaOf(kZoomTop, 0xFFFFFF);
    ASSERT_GT(a.right - a.left, 300) << "plot area not found";
    struct Case {
        double x;
        int index;
    } cases[] = {{3.3, 3}, {3.7, 4}, {0.1, 0}, {9.8, 10}, {6.0, 6}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.x);
        calls().clear();
        ScriptedUser::ClickAt(kGraphFile, 1, a.at(k.x, 0, 10), kZoomTop + 100);
        const Polled r = pollCommit();
        EXPECT_EQ(r.panel, p);
        EXPECT_EQ(r.control, kZoomGraph);
        EXPECT_EQ(callsOf(kZoomGraph, EVENT_COMMIT), 1);
        const Cursor c = cursorOf(p, kZoomGraph);
        EXPECT_EQ(c.plot, h);
        EXPECT_EQ(c.index, k.index);
    }
    // Outside the plot area, left of it: the first point.
    ScriptedUser::ClickAt(kGraphFile, 1, kGraphLeft + 2, kZoomTop + 100);
    EXPECT_EQ(pollCommit().control, kZoomGraph);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 0);
}

TEST_F(UiGraph, ArrowKeysStepTheCursorPointByPoint) {
    show();
    plot(p, kZoomGraph, ramp(11));
    pollPasses(5);
    const Area a = areaOf(kZoomTop, 0xFFFFFF);
    ScriptedUser::ClickAt(kGraphFile, 1, a.at(8.0, 0, 10), kZoomTop + 100);
    ASSERT_EQ(pollCommit().control, kZoomGraph);
    ASSERT_EQ(cursorOf(p, kZoomGraph).index, 8);
    calls().clear();
    for (int i = 0; i < 4; ++i)
        ScriptedUser::Key(kGraphFile, 1, ScriptedUser::KEY_RIGHT);
    const std::vector<Polled> commits = [] {
        std::vector<Polled> got;
        EXPECT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }, &got));
        for (const Polled &r : pollQuiet())
            got.push_back(r);
        return got;
    }();
    // 8 -> 9 -> 10, then the last point holds: two moves, two commits.
    EXPECT_EQ(commits.size(), 2u);
    EXPECT_EQ(callsOf(kZoomGraph, EVENT_COMMIT), 2);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 10);
    ScriptedUser::Key(kGraphFile, 1, ScriptedUser::KEY_LEFT);
    ASSERT_EQ(pollCommit().control, kZoomGraph);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 9);
}

// ---- zoom --------------------------------------------------------------------------------------

TEST_F(UiGraph, CtrlDragZoomsAndCtrlRightClickZoomsOut) {
    show();
    plot(p, kZoomGraph, ramp(21));   // x 0..20, shown on the file's manual 0..10
    pollPasses(5);
    const Area a = areaOf(kZoomTop, 0xFFFFFF);
    ASSERT_GT(a.right - a.left, 300);
    const int y0 = kZoomTop + 40, y1 = kZoomTop + 140;
    ScriptedUser::Drag(kGraphFile, 1, a.at(2.0, 0, 10), y0, a.at(6.0, 0, 10), y1, 1, ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kZoomGraph, EVENT_ZOOM) == 1; }));
    Range x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_EQ(x.mode, VAL_MANUAL);
    EXPECT_NEAR(x.lo, 2.0, 0.05);
    EXPECT_NEAR(x.hi, 6.0, 0.05);
    Range y = rangeOf(p, kZoomGraph, VAL_LEFT_YAXIS);   // zoom style X only
    EXPECT_EQ(y.lo, -2.0);
    EXPECT_EQ(y.hi, 2.0);
    EXPECT_EQ(callsOf(kZoomGraph, EVENT_COMMIT), 0);   // the zoom placed no cursor

    // A second zoom inside the first, then back step by step.
    const Area b = areaOf(kZoomTop, 0xFFFFFF);
    ScriptedUser::Drag(kGraphFile, 1, b.at(3.0, 2.0, 6.0), y0, b.at(4.0, 2.0, 6.0), y0, 1,
                       ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kZoomGraph, EVENT_ZOOM) == 2; }));
    x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_NEAR(x.lo, 3.0, 0.05);
    EXPECT_NEAR(x.hi, 4.0, 0.05);
    const int mid = (a.left + a.right) / 2;
    ScriptedUser::Drag(kGraphFile, 1, mid, y0, mid, y0, 2, ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kZoomGraph, EVENT_ZOOM) == 3; }));
    x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_NEAR(x.lo, 2.0, 0.05);
    EXPECT_NEAR(x.hi, 6.0, 0.05);
    ScriptedUser::Drag(kGraphFile, 1, mid, y0, mid, y0, 2, ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kZoomGraph, EVENT_ZOOM) == 4; }));
    x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_EQ(x.lo, 0.0);
    EXPECT_EQ(x.hi, 10.0);
    // No zoom left: the whole data.
    ScriptedUser::Drag(kGraphFile, 1, mid, y0, mid, y0, 2, ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kZoomGraph, EVENT_ZOOM) == 5; }));
    x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_EQ(x.lo, 0.0);
    EXPECT_EQ(x.hi, 20.0);
    // Already whole: nothing changes, nothing is raised.
    ScriptedUser::Drag(kGraphFile, 1, mid, y0, mid, y0, 2, ScriptedUser::MOD_CTRL);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollQuiet();
    EXPECT_EQ(callsOf(kZoomGraph, EVENT_ZOOM), 5);
    EXPECT_EQ(callsOf(kZoomGraph, EVENT_COMMIT), 0);
    // Zoom events go to the callback only, never to the poll.
    for (const Call &c : calls())
        EXPECT_NE(c.event, EVENT_COMMIT);
}

TEST_F(UiGraph, ZeroWidthZoomIsIgnoredAndAPlainClickStillMovesTheCursor) {
    show();
    plot(p, kZoomGraph, ramp(11));
    pollPasses(5);
    const Area a = areaOf(kZoomTop, 0xFFFFFF);
    const int x5 = a.at(5.0, 0, 10);
    // Ctrl + click, and a drag of one pixel: no zoom, no cursor move.
    ScriptedUser::Drag(kGraphFile, 1, x5, kZoomTop + 50, x5, kZoomTop + 150, 1, ScriptedUser::MOD_CTRL);
    ScriptedUser::Drag(kGraphFile, 1, x5, kZoomTop + 50, x5 + 1, kZoomTop + 150, 1, ScriptedUser::MOD_CTRL);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollQuiet();
    EXPECT_TRUE(calls().empty());
    const Range x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_EQ(x.lo, 0.0);
    EXPECT_EQ(x.hi, 10.0);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 0);
    // Zoom on, a plain click: the cursor.
    ScriptedUser::ClickAt(kGraphFile, 1, a.at(7.0, 0, 10), kZoomTop + 100);
    EXPECT_EQ(pollCommit().control, kZoomGraph);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 7);
    // Zoom off: Ctrl + drag is a click at its start, not a zoom.
    ASSERT_EQ(SetCtrlAttribute(p, kZoomGraph, ATTR_ENABLE_ZOOM_AND_PAN, 0), 0);
    calls().clear();
    ScriptedUser::Drag(kGraphFile, 1, a.at(2.0, 0, 10), kZoomTop + 50, a.at(6.0, 0, 10), kZoomTop + 150, 1,
                       ScriptedUser::MOD_CTRL);
    EXPECT_EQ(pollCommit().control, kZoomGraph);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 2);
    pollQuiet();
    EXPECT_EQ(callsOf(kZoomGraph, EVENT_ZOOM), 0);
    EXPECT_EQ(rangeOf(p, kZoomGraph, VAL_XAXIS).hi, 10.0);
}

TEST_F(UiGraph, RectangleZoomStyleZoomsBothAxes) {
    show();
    plot(p, kGraph, ramp(11));   // autoscale: X 0..10
    ASSERT_EQ(SetAxisScalingMode(p, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, -1.0, 1.0), 0);
    ASSERT_EQ(SetCtrlAttribute(p, kGraph, ATTR_ENABLE_ZOOM_AND_PAN, 1), 0);
    ASSERT_EQ(SetCtrlAttribute(p, kGraph, ATTR_ZOOM_STYLE, VAL_ZOOM_TO_RECT), 0);
    pollPasses(5);
    const Area a = areaOf(kGraphTop, 0x000000);
    ASSERT_GT(a.right - a.left, 300);
    // The plot area's rows: find its top and bottom on a column without curve.
    ScriptedUser::Drag(kGraphFile, 1, a.at(1.0, 0, 10), kGraphTop + 60, a.at(9.0, 0, 10), kGraphTop + 120, 1,
                       ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kGraph, EVENT_ZOOM) == 1; }));
    const Range x = rangeOf(p, kGraph, VAL_XAXIS), y = rangeOf(p, kGraph, VAL_LEFT_YAXIS);
    EXPECT_EQ(x.mode, VAL_MANUAL);
    EXPECT_NEAR(x.lo, 1.0, 0.05);
    EXPECT_NEAR(x.hi, 9.0, 0.05);
    EXPECT_EQ(y.mode, VAL_MANUAL);
    EXPECT_GT(y.lo, -1.0);
    EXPECT_LT(y.hi, 1.0);
    EXPECT_LT(y.lo, y.hi);
    // Zoom out restores both.
    ScriptedUser::Drag(kGraphFile, 1, a.at(5.0, 1, 9), kGraphTop + 90, a.at(5.0, 1, 9), kGraphTop + 90, 2,
                       ScriptedUser::MOD_CTRL);
    EXPECT_TRUE(pollUntil([] { return callsOf(kGraph, EVENT_ZOOM) == 2; }));
    const Range y2 = rangeOf(p, kGraph, VAL_LEFT_YAXIS);
    EXPECT_EQ(y2.lo, -1.0);
    EXPECT_EQ(y2.hi, 1.0);
    EXPECT_EQ(rangeOf(p, kGraph, VAL_XAXIS).hi, 10.0);
}

// ---- bad data, dimming ------------------------------------------------------------------------

TEST_F(UiGraph, NonFiniteValuesLeaveRangesAndCursorUsable) {
    show();
    const double inf = std::numeric_limits<double>::infinity();
    Series s = ramp(11);
    s.y[2] = NAN;
    s.y[3] = inf;
    s.y[4] = -inf;
    s.x[6] = NAN;
    const int h = plot(p, kGraph, s, 0x00FF00);
    ASSERT_GT(h, 0);
    const Range x = rangeOf(p, kGraph, VAL_XAXIS), y = rangeOf(p, kGraph, VAL_LEFT_YAXIS);
    EXPECT_EQ(x.lo, 0.0);
    EXPECT_EQ(x.hi, 10.0);
    EXPECT_TRUE(std::isfinite(y.lo) && std::isfinite(y.hi) && y.lo < y.hi);
    for (int i : {2, 3, 4, 6}) {
        EXPECT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, i), 0);
        EXPECT_EQ(cursorOf(p, kGraph).index, i);
        pollPasses(2);
        EXPECT_NE(ScriptedUser::PrintedPixel(p, 300, kGraphTop + 100), -1);
    }
    // Every value not finite: no range to take, the graph still answers.
    const std::vector<double> bad = {NAN, inf, -inf};
    const int h2 = PlotXY(p, kGraph, bad.data(), bad.data(), 3, 4, 4, 0, 24, 0, 1, 0xFF0000);
    ASSERT_GT(h2, 0);
    EXPECT_EQ(SetGraphCursorIndex(p, kGraph, 1, h2, 2), 0);
    EXPECT_TRUE(std::isfinite(rangeOf(p, kGraph, VAL_XAXIS).lo));
    // A click snaps to a point of finite x; the key steps by index.
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 5), 0);
    pollPasses(5);
    const Area a = areaOf(kGraphTop, 0x000000);
    ScriptedUser::ClickAt(kGraphFile, 1, a.at(6.0, 0, 10), kGraphTop + 100);
    ASSERT_EQ(pollCommit().control, kGraph);
    const int at = cursorOf(p, kGraph).index;
    EXPECT_TRUE(at == 5 || at == 7) << at;   // 6 has no x
    ScriptedUser::Key(kGraphFile, 1, ScriptedUser::KEY_LEFT);
    ASSERT_EQ(pollCommit().control, kGraph);
    EXPECT_EQ(cursorOf(p, kGraph).index, at - 1);
}

TEST_F(UiGraph, DimmedGraphTakesNoInput) {
    show();
    plot(p, kZoomGraph, ramp(11));
    pollPasses(5);
    const Area a = areaOf(kZoomTop, 0xFFFFFF);
    ASSERT_EQ(SetCtrlAttribute(p, kZoomGraph, ATTR_DIMMED, 1), 0);
    ScriptedUser::ClickAt(kGraphFile, 1, a.at(7.0, 0, 10), kZoomTop + 100);
    ScriptedUser::Key(kGraphFile, 1, ScriptedUser::KEY_RIGHT);
    ScriptedUser::Drag(kGraphFile, 1, a.at(2.0, 0, 10), kZoomTop + 50, a.at(6.0, 0, 10), kZoomTop + 150, 1,
                       ScriptedUser::MOD_CTRL);
    ScriptedUser::Drag(kGraphFile, 1, a.at(2.0, 0, 10), kZoomTop + 50, a.at(2.0, 0, 10), kZoomTop + 50, 2,
                       ScriptedUser::MOD_CTRL);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 0);
    EXPECT_EQ(rangeOf(p, kZoomGraph, VAL_XAXIS).hi, 10.0);
    // The program still drives it.
    EXPECT_EQ(SetGraphCursorIndex(p, kZoomGraph, 1, cursorOf(p, kZoomGraph).plot, 3), 0);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 3);
    // Undimmed, it answers again.
    ASSERT_EQ(SetCtrlAttribute(p, kZoomGraph, ATTR_DIMMED, 0), 0);
    ScriptedUser::ClickAt(kGraphFile, 1, a.at(7.0, 0, 10), kZoomTop + 100);
    EXPECT_EQ(pollCommit().control, kZoomGraph);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 7);
}

TEST_F(UiGraph, GraphCollapsedTo20PixelsStaysUsable) {
    show();
    const int h = plot(p, kZoomGraph, ramp(11));
    ASSERT_EQ(SetCtrlAttribute(p, kZoomGraph, ATTR_HEIGHT, 20), 0);
    int height = 0;
    EXPECT_EQ(GetCtrlAttribute(p, kZoomGraph, ATTR_HEIGHT, &height), 0);
    EXPECT_EQ(height, 20);
    pollPasses(5);
    EXPECT_NE(ScriptedUser::PrintedPixel(p, 300, kZoomTop + 10), -1);
    // A click and a Ctrl + drag on the strip: a cursor within the plot, no broken range.
    ScriptedUser::ClickAt(kGraphFile, 1, 300, kZoomTop + 10);
    EXPECT_EQ(pollCommit().control, kZoomGraph);
    const Cursor c = cursorOf(p, kZoomGraph);
    EXPECT_EQ(c.plot, h);
    EXPECT_GE(c.index, 0);
    EXPECT_LE(c.index, 10);
    ScriptedUser::Drag(kGraphFile, 1, 100, kZoomTop + 2, 400, kZoomTop + 18, 1, ScriptedUser::MOD_CTRL);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollPasses(5);
    const Range x = rangeOf(p, kZoomGraph, VAL_XAXIS), y = rangeOf(p, kZoomGraph, VAL_LEFT_YAXIS);
    EXPECT_TRUE(std::isfinite(x.lo) && std::isfinite(x.hi) && x.lo < x.hi);
    EXPECT_EQ(y.lo, -2.0);   // zoom style X only
    ASSERT_EQ(SetCtrlAttribute(p, kZoomGraph, ATTR_HEIGHT, 200), 0);
    EXPECT_EQ(SetGraphCursorIndex(p, kZoomGraph, 1, h, 10), 0);
}

struct LowGraph {
    const char *what;
    int panel;   // of ui_graph.uir; graph 2 at (10, 20) 600 x 200 on both
    bool ownRoom;
};

// Text is drawn whole or not at all: a graph too low for its tick labels and
// axis names draws its plot area alone, within its height, and takes its text
// back when it grows again; squeezed to nothing, it takes replots, paints and
// prints without a word on the standard error.
TEST_F(UiGraph, GraphTooLowForItsTextDrawsNoneAndOneSqueezedToNothingWarnsNothing) {
    const LowGraph cases[] = {
        {"axis names of the plot's own (\"t (s)\", \"g\")", 1, false},
        {"Y name \"big\" in a fixed room", 4, true},
    };
    char tmpl[] = "/tmp/r6t-graph-low-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string pdf = std::string(tmpl) + "/low.pdf";
    for (const LowGraph &c : cases) {
        SCOPED_TRACE(c.what);
        const int panel = c.panel == 1 ? p : load(0, c.panel, kGraphFile);
        ASSERT_GT(panel, 0);
        ASSERT_EQ(DisplayPanel(panel), 0);
        const int h = plot(panel, kGraph, ramp(11));
        ASSERT_GT(h, 0);
        const auto layout = [panel] {
            r6tui::probe::YAxisLayout l;
            EXPECT_EQ(r6tui::probe::yAxisLayout(panel, kGraph, &l), 0);
            return l;
        };
        const auto hasText = [&](const char *when) {
            SCOPED_TRACE(when);
            const r6tui::probe::YAxisLayout l = layout();
            EXPECT_TRUE(l.xTickLabels);
            EXPECT_TRUE(l.yTickLabels);
            if (c.ownRoom) {
                EXPECT_GT(l.nameBox[3], 0) << "the Y name";
            }
        };
        testerr::StderrCapture errors;
        ASSERT_TRUE(errors.active());
        hasText("at 200 pixels");

        // Squeezed to nothing, then replotted, painted, rendered and printed.
        ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_HEIGHT, 0), 0);
        EXPECT_EQ(SetAxisScalingMode(panel, kGraph, VAL_LEFT_YAXIS, VAL_MANUAL, -1.5, 1.5), 0);
        EXPECT_GT(plot(panel, kGraph, ramp(7), 0x0000FF), 0);
        EXPECT_EQ(SetGraphCursorIndex(panel, kGraph, 1, h, 3), 0);
        ProcessDrawEvents();
        EXPECT_NE(ScriptedUser::PrintedPixel(panel, 300, 20), -1);
        EXPECT_EQ(PrintPanel(panel, pdf.c_str(), 1, 1, 0), 0);
        std::remove(pdf.c_str());

        // 20 pixels high: no tick label, no name, the plot area within.
        ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_HEIGHT, 20), 0);
        ProcessDrawEvents();
        const r6tui::probe::YAxisLayout l = layout();
        EXPECT_FALSE(l.xTickLabels);
        EXPECT_FALSE(l.yTickLabels);
        EXPECT_EQ(l.nameBox[2] * l.nameBox[3], 0) << "the Y name";
        EXPECT_GE(l.plotArea[1], 0);
        EXPECT_GT(l.plotArea[3], 0);
        EXPECT_LE(l.plotArea[1] + l.plotArea[3], 20) << "the plot area within the graph";
        // Beside the plot area and its axis lines the panel shows, in one colour.
        const std::vector<int> image = ScriptedUser::PrintedPixels(panel, kGraphLeft, kGraphTop, 600, 20);
        ASSERT_EQ(image.size(), 600u * 20u);
        std::vector<int> colours;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 600; ++x) {
                const bool inArea = x >= l.plotArea[0] - 1 && x <= l.plotArea[0] + l.plotArea[2] &&
                                    y >= l.plotArea[1] - 1 && y <= l.plotArea[1] + l.plotArea[3];
                const int colour = image[static_cast<size_t>(y) * 600 + x];
                if (!inArea && std::find(colours.begin(), colours.end(), colour) == colours.end())
                    colours.push_back(colour);
            }
        EXPECT_EQ(colours.size(), 1u) << "something drawn beside the plot area";

        ASSERT_EQ(SetCtrlAttribute(panel, kGraph, ATTR_HEIGHT, 200), 0);
        hasText("back at 200 pixels");
        EXPECT_EQ(errors.stop(), "") << "written on the standard error";
    }
    rmdir(tmpl);
}

// ---- printing --------------------------------------------------------------------------------

// A PPM (P6) image read back from pdftoppm.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    int at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
    // Yellow-ish pixels: a thin yellow line smoothed by the renderer.
    int yellowish() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int c = at(x, y), r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
                n += r > 150 && g > 150 && b < std::min(r, g) - 60;
            }
        return n;
    }
    // Pixels close to a colour (the renderer smooths edges).
    int count(int colour, int tolerance = 24) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int c = at(x, y);
                if (std::abs(((c >> 16) & 255) - ((colour >> 16) & 255)) <= tolerance &&
                    std::abs(((c >> 8) & 255) - ((colour >> 8) & 255)) <= tolerance &&
                    std::abs((c & 255) - (colour & 255)) <= tolerance)
                    ++n;
            }
        return n;
    }
};

bool readPpm(const std::string &path, Image *img) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img->width >> img->height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || img->width <= 0 || img->height <= 0)
        return false;
    img->rgb.resize(static_cast<size_t>(img->width) * img->height * 3);
    in.read(reinterpret_cast<char *>(img->rgb.data()), static_cast<std::streamsize>(img->rgb.size()));
    return static_cast<bool>(in);
}

TEST_F(UiGraph, PanelImageShowsCurvesAndCursorAtOnce) {
    show();
    const int h = plot(p, kGraph, ramp(11), 0x00FF00);
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 5), 0);
    // No event processed since the plot: the image still holds it.
    const std::vector<int> area = ScriptedUser::PrintedPixels(p, kGraphLeft, kGraphTop, 600, kGraphHeight);
    int green = 0, yellow = 0, black = 0;
    for (int c : area) {
        green += c == 0x00FF00;
        yellow += c == kCursorShade;
        black += c == 0x000000;
    }
    EXPECT_GT(black, 50000);    // the plot area
    EXPECT_GT(green, 300);      // the fat curve
    EXPECT_GT(yellow, 150);     // the cursor's two lines
    // The cursor hidden with a transparent colour.
    ASSERT_EQ(SetCursorAttribute(p, kGraph, 1, ATTR_CURSOR_COLOR, VAL_TRANSPARENT), 0);
    int after = 0;
    for (int c : ScriptedUser::PrintedPixels(p, kGraphLeft, kGraphTop, 600, kGraphHeight))
        after += c == kCursorShade;
    EXPECT_EQ(after, 0);
}

TEST_F(UiGraph, PrintToPdfThroughTheDialogShowsGraphsWithoutHiddenControls) {
    show();
    const int h = plot(p, kGraph, ramp(11), 0x00FF00);
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, h, 5), 0);
    plot(p, kZoomGraph, ramp(11), 0x0000FF);
    char tmpl[] = "/tmp/r6t-graph-print-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // Printed to a file given by name, or to the one chosen in the print dialog.
    const auto render = [&](const char *name, bool dialog, Image *img) {
        const std::string pdf = dir + "/" + name + ".pdf";
        if (dialog) {
            ScriptedUser::ChooseFile(pdf.c_str());
            EXPECT_EQ(PrintPanel(p, "", 1, 1, 1), 0);
        } else {
            EXPECT_EQ(PrintPanel(p, pdf.c_str(), 1, 1, 0), 0);
        }
        // The graphs are drawn onto the page, not pasted as screen images,
        // and the page is not one large image: none as wide as a graph.
        const std::string list = dir + "/" + name + ".images";
        ASSERT_EQ(std::system(("pdfimages -list " + pdf + " > " + list).c_str()), 0);
        std::ifstream images(list);
        std::string line;
        int wide = 0, rows = 0;
        while (std::getline(images, line)) {
            int page = 0, num = 0, width = 0;
            char type[32] = "";
            if (std::sscanf(line.c_str(), "%d %d %31s %d", &page, &num, type, &width) == 4 && ++rows && width >= 500)
                ++wide;
        }
        std::remove(list.c_str());
        EXPECT_EQ(wide, 0) << name << ": a graph printed as a screen image";
        const std::string cmd = "pdftoppm -r 60 -singlefile " + pdf + " " + dir + "/" + name;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_TRUE(readPpm(dir + "/" + name + ".ppm", img));
        std::remove(pdf.c_str());
        std::remove((dir + "/" + name + ".ppm").c_str());
    };
    Image shown, masked;
    render("shown", false, &shown);
    EXPECT_GT(shown.count(0xFF0000), 20);   // the red box is printed while visible
    // The red box and the button hidden.
    ASSERT_EQ(SetCtrlAttribute(p, kRedBox, ATTR_VISIBLE, 0), 0);
    ASSERT_EQ(SetCtrlAttribute(p, kButton, ATTR_VISIBLE, 0), 0);
    render("masked", true, &masked);
    rmdir(dir.c_str());
    EXPECT_EQ(masked.count(0xFF0000), 0);
    for (const Image *img : {&shown, &masked}) {
        EXPECT_GT(img->count(0x000000, 8), 2000);   // the black plot area of graph 2
        EXPECT_GT(img->count(0x00FF00, 60), 20);    // its green curve
        EXPECT_GT(img->yellowish(), 100);           // its yellow cursor
        EXPECT_GT(img->count(0x0000FF, 60), 10);    // graph 3's blue curve
    }
    // The shown controls return after printing.
    int visible = 0;
    ASSERT_EQ(GetCtrlAttribute(p, kGraph, ATTR_VISIBLE, &visible), 0);
    EXPECT_EQ(visible, 1);
}

// On paper and in a PDF file a curve is stroked at least as wide as the grid,
// a fat one wider; none is the device's thinnest line. Graph 2's grid is
// #404040; the curves are green (thin) and blue (fat).
TEST_F(UiGraph, PrintedCurvesAreAtLeastAsWideAsTheGridAndFatOnesWider) {
    show();
    constexpr int kGrid = 0x404040, kThin = 0x00FF00, kFat = 0x0000FF;
    constexpr int kThinLine = 0, kFatLine = 5;   // plot styles
    ASSERT_GT(plot(p, kGraph, ramp(11), kThin, kThinLine), 0);
    Series down = ramp(11);
    for (double &y : down.y)
        y = -y;
    ASSERT_GT(plot(p, kGraph, down, kFat, kFatLine), 0);
    char tmpl[] = "/tmp/r6t-graph-widths-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "through the print dialog" : "to a file by name");
        const std::string pdf = dir + (dialog ? "/dialog.pdf" : "/named.pdf");
        if (dialog) {
            ScriptedUser::ChooseFile(pdf.c_str());
            ASSERT_EQ(PrintPanel(p, "", 1, 1, 1), 0);
        } else {
            ASSERT_EQ(PrintPanel(p, pdf.c_str(), 1, 1, 0), 0);
        }
        std::vector<pdftest::Stroke> strokes;
        std::string error;
        ASSERT_TRUE(pdftest::pageStrokes(pdf, &strokes, &error)) << error;
        std::remove(pdf.c_str());
        const std::vector<double> grid = pdftest::widthsOf(strokes, kGrid);
        ASSERT_FALSE(grid.empty()) << "the grid's lines";
        const double g = *std::max_element(grid.begin(), grid.end());
        EXPECT_GT(*std::min_element(grid.begin(), grid.end()), 0.0) << "a grid line drawn as the thinnest line";
        const std::vector<double> thin = pdftest::widthsOf(strokes, kThin), fat = pdftest::widthsOf(strokes, kFat);
        ASSERT_FALSE(thin.empty()) << "the thin curve";
        ASSERT_FALSE(fat.empty()) << "the fat curve";
        for (double w : thin)
            EXPECT_GE(w, g) << "thin curve against the grid's " << g;
        for (double w : fat)
            EXPECT_GT(w, *std::max_element(thin.begin(), thin.end())) << "fat curve against the thin one";
        // Every line of the graph keeps a width: the axes and ticks in black too.
        for (double w : pdftest::widthsOf(strokes, 0x000000))
            EXPECT_GT(w, 0.0) << "a black line drawn as the thinnest line";
    }
    rmdir(dir.c_str());
}

// ---- a real pointer through the X server ----------------------------------------------------

TEST_F(UiGraph, RealPointerClickMovesTheCursorAndCtrlDragZooms) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    ASSERT_EQ(SetPanelPos(p, 60, 40), 0);
    show();
    plot(p, kZoomGraph, ramp(11));
    pollPasses(5);
    const Area a = areaOf(kZoomTop, 0xFFFFFF);
    int left = 0, top = 0;
    ASSERT_EQ(GetPanelAttribute(p, ATTR_LEFT, &left), 0);
    ASSERT_EQ(GetPanelAttribute(p, ATTR_TOP, &top), 0);
    // On the screen: the panel around the plot area, the white plot area in it.
    EXPECT_EQ(ScriptedUser::ScreenPixel(left + kGraphLeft + 3, top + kZoomTop + 3), 0xD4D0C8);
    EXPECT_EQ(ScriptedUser::ScreenPixel(left + a.at(5.5, 0, 10), top + kZoomTop + 25), 0xFFFFFF);
    const auto xdo = [](const std::string &args) {
        const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    const int sy = top + kZoomTop + 100;
    ASSERT_EQ(xdo("mousemove " + std::to_string(left + a.at(4.0, 0, 10)) + " " + std::to_string(sy) + " click 1"),
              0);
    const Polled r = pollCommit();
    EXPECT_EQ(r.control, kZoomGraph);
    EXPECT_EQ(cursorOf(p, kZoomGraph).index, 4);
    calls().clear();
    const std::string x0 = std::to_string(left + a.at(2.0, 0, 10)), x1 = std::to_string(left + a.at(6.0, 0, 10));
    ASSERT_EQ(xdo("mousemove " + x0 + " " + std::to_string(sy - 40) + " keydown ctrl mousedown 1 mousemove " +
                  std::to_string(left + a.at(4.0, 0, 10)) + " " + std::to_string(sy) + " mousemove " + x1 + " " +
                  std::to_string(sy + 40) + " mouseup 1 keyup ctrl"),
              0);
    EXPECT_TRUE(pollUntil([] { return callsOf(kZoomGraph, EVENT_ZOOM) == 1; }));
    const Range x = rangeOf(p, kZoomGraph, VAL_XAXIS);
    EXPECT_NEAR(x.lo, 2.0, 0.05);
    EXPECT_NEAR(x.hi, 6.0, 0.05);
    EXPECT_EQ(callsOf(kZoomGraph, EVENT_COMMIT), 0);
}

}  // namespace
