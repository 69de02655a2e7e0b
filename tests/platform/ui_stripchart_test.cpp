// Strip charts: points appended and shown per scroll mode, clear, points per
// screen, attributes and trace attributes with their refusals, the Y range,
// dimming, the look on screen.
#include "platform/ui/ui_probe.h"
#include "ui_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace uitest;
using r6tui::probe::stripChartData;

namespace {

// Panel 3 of this file holds the strip charts: 10 with one trace and no keys set, 11 with two
// traces, 12 for on-screen checks, plus a button 13 and a splitter 14.
constexpr const char *kCharts = "ui_charts.uir";

// The keys and values of one trace as the probe reports them: keys are X positions, and a NaN
// value is a gap.
struct Shown {
    std::vector<double> keys, values;
};

Shown shown(int panel, int chart, int trace = 1) {
    Shown s;
    // EXPECT rather than ASSERT, so after a failure the helper still returns an empty Shown that
    // the caller can compare.
    EXPECT_EQ(stripChartData(panel, chart, trace, &s.keys, &s.values), 0);
    return s;
}

std::pair<double, double> xRange(int panel, int chart) {
    int mode = -1;
    double lo = 0, hi = 0;
    // The scaling mode is read and dropped; only the X range is returned.
    EXPECT_EQ(GetAxisScalingMode(panel, chart, VAL_XAXIS, &mode, &lo, &hi), 0);
    return {lo, hi};
}

void plotSeries(int panel, int chart, int from, int to) {
    // Plots from, from+1, ... to-1 one point per call, so each point's value equals its running
    // number.
    for (int i = from; i < to; ++i) {
        const double v = i;
        ASSERT_EQ(PlotStripChart(panel, chart, &v, 1, 0), 0);
    }
}

class UiStripChart : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Each test gets a fresh panel 3, so points and attributes never carry over.
        p = load(0, 3, kCharts);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
    }
    int p = 0;
};

TEST_F(UiStripChart, DefaultsOfAChartWithoutKeys) {
    int v = -1;
    ASSERT_EQ(GetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, &v), 0);
    // With no keys in the file, chart 10 uses the defaults: 200 points per screen, scroll mode 1,
    // a manual Y axis from -10 to 10, and no points.
    EXPECT_EQ(v, 200);
    ASSERT_EQ(GetCtrlAttribute(p, 10, ATTR_SCROLL_MODE, &v), 0);
    EXPECT_EQ(v, 1);
    int mode = -1;
    double lo = 0, hi = 0;
    ASSERT_EQ(GetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, &mode, &lo, &hi), 0);
    EXPECT_EQ(mode, VAL_MANUAL);
    EXPECT_EQ(lo, -10.0);
    EXPECT_EQ(hi, 10.0);
    EXPECT_TRUE(shown(p, 10).keys.empty());
}

TEST_F(UiStripChart, OnePointPerCallInOrder) {
    // 1.1456 has no exact binary form; the exact EXPECT_EQ shows it is stored and read back bit
    // for bit.
    const double values[] = {0.5, -0.25, 1.0, 1.1456};
    for (double v : values)
        ASSERT_EQ(PlotStripChart(p, 10, &v, 1, 0), 0);
    const Shown s = shown(p, 10);
    ASSERT_EQ(s.values.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.values[i], values[i]);
        // Keys are the 0-based running numbers of the points.
        EXPECT_EQ(s.keys[i], static_cast<double>(i));
    }
}

// Points 0, 1, 2... plotted on a chart of 10 points per screen in each
// scroll mode: the points shown, their X positions and the X range.
TEST_F(UiStripChart, ScrollModesShowTheirWindow) {
    // NaN marks an expected gap; it is checked with isnan because NaN never compares equal to
    // itself.
    const double nan = std::nan("");
    struct Case {
        const char *what;
        int mode, points;
        std::vector<double> keys, values;
        double xLo, xHi;
    } cases[] = {
        {"continuous, filling", 1, 7, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, 0, 9},
        {"continuous, full", 1, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 9},
        {"continuous, scrolled", 1, 25, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         {15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, 15, 24},
        {"block, first screen full", 2, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 9},
        {"block, one point on the next screen", 2, 11, {10}, {10}, 10, 19},
        {"block, third screen", 2, 25, {20, 21, 22, 23, 24}, {20, 21, 22, 23, 24}, 20, 29},
        {"sweep, first pass", 0, 7, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, 0, 9},
        // Newest point 24 at column 4; column 5 (the oldest) is the gap.
        {"sweep, drawn over", 0, 25, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {20, 21, 22, 23, 24, nan, 16, 17, 18, 19}, 0, 9},
    };
    // Each case clears the chart and sets 10 points per screen before choosing the mode.
    for (const Case &c : cases) {
        ASSERT_EQ(ClearStripChart(p, 10), 0);
        ASSERT_EQ(SetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, 10), 0);
        ASSERT_EQ(SetCtrlAttribute(p, 10, ATTR_SCROLL_MODE, c.mode), 0);
        // With 25 points, continuous mode shows the last 10 (keys 15 to 24); block mode is on its
        // third screen (range 20 to 29, showing 20 to 24). Sweep mode puts point k in column k %
        // 10, so 20 to 24 fill columns 0 to 4, column 5 is the gap, and 16 to 19 fill columns 6 to
        // 9.
        plotSeries(p, 10, 0, c.points);
        const Shown s = shown(p, 10);
        EXPECT_EQ(s.keys, c.keys) << c.what;
        ASSERT_EQ(s.values.size(), c.values.size()) << c.what;
        for (size_t i = 0; i < s.values.size(); ++i) {
            if (std::isnan(c.values[i])) {
                EXPECT_TRUE(std::isnan(s.values[i])) << c.what << " column " << i;
            } else {
                EXPECT_EQ(s.values[i], c.values[i]) << c.what << " point " << i;
            }
        }
        const auto x = xRange(p, 10);
        EXPECT_EQ(x.first, c.xLo) << c.what;
        EXPECT_EQ(x.second, c.xHi) << c.what;
        double markerX = -1;
        // Only sweep mode has a marker, at the newest column, (points - 1) % 10; for 25 points
        // that is 24 % 10 = 4.
        const int marker = r6tui::probe::stripChartMarker(p, 10, &markerX);
        EXPECT_EQ(marker, c.mode == 0 ? 1 : 0) << c.what;
        if (marker == 1) {
            EXPECT_EQ(markerX, (c.points - 1) % 10) << c.what << ": the marker stands at the newest point";
        }
    }
}

TEST_F(UiStripChart, ModeChangeKeepsThePoints) {
    ASSERT_EQ(SetCtrlAttribute(p, 11, ATTR_POINTS_PER_SCREEN, 10), 0);
    std::vector<double> two;
    for (int i = 0; i < 25; ++i) {
        two.push_back(i);
        two.push_back(-i);
    }
    // Chart 11 has two traces, so 25 points take 50 values, pairs (i, -i), with no skip.
    ASSERT_EQ(PlotStripChart(p, 11, two.data(), 25, 0), 0);
    // Block mode over the kept points shows the third screen, 20 to 24. Back in continuous mode,
    // trace 1 shows the last 10 values, 15 to 24.
    ASSERT_EQ(SetCtrlAttribute(p, 11, ATTR_SCROLL_MODE, 2), 0);
    EXPECT_EQ(shown(p, 11).keys, (std::vector<double>{20, 21, 22, 23, 24}));
    ASSERT_EQ(SetCtrlAttribute(p, 11, ATTR_SCROLL_MODE, 1), 0);
    EXPECT_EQ(shown(p, 11).values, (std::vector<double>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST_F(UiStripChart, ClearEmptiesAndRestartsFromTheLeft) {
    // After 300 points and a clear, keys restart at 0 and the X range again starts at 0.
    plotSeries(p, 10, 0, 300);
    ASSERT_EQ(ClearStripChart(p, 10), 0);
    EXPECT_TRUE(shown(p, 10).keys.empty());
    plotSeries(p, 10, 7, 9);
    const Shown s = shown(p, 10);
    EXPECT_EQ(s.keys, (std::vector<double>{0, 1}));
    EXPECT_EQ(s.values, (std::vector<double>{7, 8}));
    EXPECT_EQ(xRange(p, 10).first, 0.0);
}

TEST_F(UiStripChart, PointsPerScreenChangeKeepsTheNewestPoints) {
    // Continuous mode, the default, with 10 points per screen and 25 points plotted.
    ASSERT_EQ(SetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, 10), 0);
    plotSeries(p, 10, 0, 25);
    // Shrinking to 5 per screen keeps 20 to 24 and drops 15 to 19 for good.
    ASSERT_EQ(SetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, 5), 0);
    Shown s = shown(p, 10);
    EXPECT_EQ(s.values, (std::vector<double>{20, 21, 22, 23, 24}));
    // A larger screen: the points dropped before are a gap at the left.
    ASSERT_EQ(SetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, 8), 0);
    // The 8-wide window ends at the newest key, 24, so it starts at 17; keys 17 to 19 are gaps
    // because those points were dropped.
    s = shown(p, 10);
    ASSERT_EQ(s.values.size(), 8u);
    EXPECT_EQ(s.keys.front(), 17.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isnan(s.values[i])) << i;
    EXPECT_EQ(std::vector<double>(s.values.begin() + 3, s.values.end()), (std::vector<double>{20, 21, 22, 23, 24}));
    // Points 25 to 27 slide the window to keys 20 to 27.
    plotSeries(p, 10, 25, 28);
    s = shown(p, 10);
    EXPECT_EQ(s.keys.front(), 20.0);
    EXPECT_EQ(s.values.back(), 27.0);
}

TEST_F(UiStripChart, SeveralTracesTakeOneValueEachPerPointAndSkip) {
    // Chart 11: two traces. Values point by point, trace by trace, then skip values.
    const double values[] = {1, -1, 99, 2, -2, 99, 3, -3, 99};
    // Count 3 and skip 1 on two traces: each point takes one value per trace, then skips one, so
    // (1, -1), skip 99, (2, -2), skip 99, (3, -3).
    ASSERT_EQ(PlotStripChart(p, 11, values, 3, 1), 0);
    EXPECT_EQ(shown(p, 11, 1).values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(shown(p, 11, 2).values, (std::vector<double>{-1, -2, -3}));
    // Chart 10 has one trace: count points of one value, skipping between them.
    const double strided[] = {5, 0, 0, 6, 0, 0, 7};
    // One trace, skip 2: 5, skip two, 6, skip two, 7. The array holds only 7 values, with no skip
    // after the last point.
    ASSERT_EQ(PlotStripChart(p, 10, strided, 3, 2), 0);
    EXPECT_EQ(shown(p, 10).values, (std::vector<double>{5, 6, 7}));
}

TEST_F(UiStripChart, ValuesThatAreNotFiniteLeaveAGap) {
    // NaN, +infinity and -infinity each become a gap, while the finite 1 and 2 stay.
    const double values[] = {1, std::nan(""), HUGE_VAL, -HUGE_VAL, 2};
    ASSERT_EQ(PlotStripChart(p, 10, values, 5, 0), 0);
    const Shown s = shown(p, 10);
    ASSERT_EQ(s.values.size(), 5u);
    EXPECT_EQ(s.values[0], 1.0);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(std::isnan(s.values[i])) << i;
    EXPECT_EQ(s.values[4], 2.0);
    // The Y autoscale ignores them.
    ASSERT_EQ(SetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0), 0);
    // Autoscale uses only the finite values, so the Y range is 1 to 2.
    int mode = -1;
    double lo = 0, hi = 0;
    ASSERT_EQ(GetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, &mode, &lo, &hi), 0);
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 2.0);
}

TEST_F(UiStripChart, AttributesRoundTrip) {
    struct Case {
        int attribute, value;
    } cases[] = {
        {ATTR_POINTS_PER_SCREEN, 1},    {ATTR_POINTS_PER_SCREEN, 10000}, {ATTR_POINTS_PER_SCREEN, 1000},
        {ATTR_SCROLL_MODE, 0},          {ATTR_SCROLL_MODE, 2},           {ATTR_SCROLL_MODE, 1},
        {ATTR_GRID_COLOR, 0x123456},    {ATTR_GRID_COLOR, VAL_TRANSPARENT},
        {ATTR_PLOT_BGCOLOR, 0x000000},  {ATTR_PLOT_BGCOLOR, 0xFFFFFF},
        {ATTR_STRIP_ATTR_1098, -1},     {ATTR_STRIP_ATTR_1098, 7},
        {ATTR_DIMMED, 1},               {ATTR_DIMMED, 0},
    };
    // Each value is set and read back unchanged. 1 and 10000 are the accepted bounds for points
    // per screen, and the last case of each attribute leaves chart 10 at an ordinary value for the
    // next.
    for (const Case &c : cases) {
        EXPECT_EQ(SetCtrlAttribute(p, 10, c.attribute, c.value), 0) << c.attribute << " := " << c.value;
        int v = -12345;
        EXPECT_EQ(GetCtrlAttribute(p, 10, c.attribute, &v), 0) << c.attribute;
        EXPECT_EQ(v, c.value) << c.attribute;
    }
    struct TraceCase {
        int attribute, value;
    } traceCases[] = {
        {ATTR_TRACE_COLOR, 0x00FF00}, {ATTR_TRACE_COLOR, VAL_TRANSPARENT}, {ATTR_PLOT_STYLE, 5},
        {ATTR_PLOT_STYLE, 0},         {ATTR_LINE_STYLE, 4},                {ATTR_LINE_STYLE, 0},
    };
    for (const TraceCase &c : traceCases) {
        // Trace attributes go to trace 2 of chart 11 only.
        EXPECT_EQ(SetTraceAttribute(p, 11, 2, c.attribute, c.value), 0) << c.attribute << " := " << c.value;
        int v = -12345;
        EXPECT_EQ(GetTraceAttribute(p, 11, 2, c.attribute, &v), 0) << c.attribute;
        EXPECT_EQ(v, c.value) << c.attribute;
    }
    // Trace 1 kept its own look.
    int colour = 0;
    ASSERT_EQ(GetTraceAttribute(p, 11, 1, ATTR_TRACE_COLOR, &colour), 0);
    // Trace 1 keeps its red.
    EXPECT_EQ(colour, 0xFF0000);
}

// Values the layer cannot honour are refused and change nothing.
TEST_F(UiStripChart, ImpossibleValuesAreRefusedAndTheOldOnesKept) {
    struct Case {
        const char *what;
        int attribute, value;
    } cases[] = {
        {"no points per screen", ATTR_POINTS_PER_SCREEN, 0},
        {"negative points per screen", ATTR_POINTS_PER_SCREEN, -200},
        {"too many points per screen", ATTR_POINTS_PER_SCREEN, 10001},
        {"negative scroll mode", ATTR_SCROLL_MODE, -1},
        {"unknown scroll mode", ATTR_SCROLL_MODE, 3},
        {"grid colour out of range", ATTR_GRID_COLOR, 0x2000000},
        {"negative background", ATTR_PLOT_BGCOLOR, -2},
    };
    for (const Case &c : cases) {
        // Each refused set must leave the attribute as it read before.
        int before = 0, after = 0;
        GetCtrlAttribute(p, 10, c.attribute, &before);
        EXPECT_EQ(SetCtrlAttribute(p, 10, c.attribute, c.value), UIE_BadValue) << c.what;
        GetCtrlAttribute(p, 10, c.attribute, &after);
        EXPECT_EQ(after, before) << c.what;
    }
    // Text passed for an integer attribute is refused.
    EXPECT_EQ(SetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, "200"), UIE_BadValue) << "a text";
    struct TraceCase {
        const char *what;
        int trace, attribute, value, expected;
    } traceCases[] = {
        {"line style -1", 1, ATTR_LINE_STYLE, -1, UIE_BadValue},
        {"line style 5", 1, ATTR_LINE_STYLE, 5, UIE_BadValue},
        {"colour out of range", 1, ATTR_TRACE_COLOR, 0x1FFFFFF, UIE_BadValue},
        {"negative colour", 1, ATTR_TRACE_COLOR, -1, UIE_BadValue},
        {"trace 0", 0, ATTR_TRACE_COLOR, 0, UIE_BadIndex},
        {"trace 2 of a one-trace chart", 2, ATTR_TRACE_COLOR, 0, UIE_BadIndex},
        {"trace -1", -1, ATTR_LINE_STYLE, 0, UIE_BadIndex},
        {"not a trace attribute", 1, ATTR_CURSOR_COLOR, 0, UIE_BadAttribute},
        {"not a trace attribute either", 1, ATTR_POINTS_PER_SCREEN, 10, UIE_BadAttribute},
    };
    for (const TraceCase &c : traceCases) {
        // Trace cases run on chart 10, which has a single trace, so trace 2 is out of range.
        EXPECT_EQ(SetTraceAttribute(p, 10, c.trace, c.attribute, c.value), c.expected) << c.what;
        int v = 0;
        // For bad indexes and attributes the getter fails with the same code; a bad value concerns
        // only the setter.
        if (c.expected == UIE_BadIndex || c.expected == UIE_BadAttribute) {
            EXPECT_EQ(GetTraceAttribute(p, 10, c.trace, c.attribute, &v), c.expected) << c.what;
        }
    }
    // After every refusal, trace 1 still has line style 0 and red.
    int style = -1, colour = -1;
    GetTraceAttribute(p, 10, 1, ATTR_LINE_STYLE, &style);
    GetTraceAttribute(p, 10, 1, ATTR_TRACE_COLOR, &colour);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(colour, 0xFF0000);
    // A null output pointer is refused.
    EXPECT_EQ(GetTraceAttribute(p, 10, 1, ATTR_LINE_STYLE, nullptr), UIE_BadValue);
}

TEST_F(UiStripChart, LeftYRangeManualAutoAndRefused) {
    int mode = -1;
    double lo = 0, hi = 0;
    ASSERT_EQ(SetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, VAL_MANUAL, -2.0, 2.0), 0);
    GetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_MANUAL);
    EXPECT_EQ(lo, -2.0);
    EXPECT_EQ(hi, 2.0);
    // Refused: the range stays.
    const double nan = std::nan("");
    // Refused ranges: equal bounds, reversed bounds, a NaN bound and an infinite bound.
    const double refused[][2] = {{1.0, 1.0}, {3.0, 1.0}, {nan, 1.0}, {0.0, HUGE_VAL}};
    for (const auto &r : refused) {
        EXPECT_EQ(SetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, VAL_MANUAL, r[0], r[1]), UIE_BadValue)
            << r[0] << " to " << r[1];
        GetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, &mode, &lo, &hi);
        EXPECT_EQ(lo, -2.0);
        EXPECT_EQ(hi, 2.0);
    }
    // Mode 7 and axis 2 are unknown.
    EXPECT_EQ(SetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, 7, 0.0, 1.0), UIE_BadValue) << "unknown mode";
    EXPECT_EQ(SetAxisScalingMode(p, 10, 2, VAL_MANUAL, 0.0, 1.0), UIE_BadValue) << "unknown axis";
    // The X axis follows the points: manual X is refused.
    EXPECT_EQ(SetAxisScalingMode(p, 10, VAL_XAXIS, VAL_MANUAL, 0.0, 1.0), UIE_BadValue);
    // Autoscale is the only X mode accepted.
    EXPECT_EQ(SetAxisScalingMode(p, 10, VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0), 0);
    GetAxisScalingMode(p, 10, VAL_XAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_AUTOSCALE);
    // Autoscale follows the points shown.
    ASSERT_EQ(SetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 5.0, 1.0), 0);
    // Autoscale ignores the 5.0 and 1.0 passed and follows the points shown: 3, 4 and 5 give the
    // range 3 to 5.
    plotSeries(p, 10, 3, 6);
    GetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_AUTOSCALE);
    EXPECT_EQ(lo, 3.0);
    EXPECT_EQ(hi, 5.0);
    // Back to manual.
    ASSERT_EQ(SetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, VAL_MANUAL, 0.0, 3.4641016), 0);
    GetAxisScalingMode(p, 10, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_MANUAL);
    // EXPECT_DOUBLE_EQ allows 4 units in the last place.
    EXPECT_DOUBLE_EQ(hi, 3.4641016);
}

TEST_F(UiStripChart, BadPanelControlOrKindIsRefused) {
    const double v = 1.0;
    struct Case {
        const char *what;
        int panel, control, expected;
    } cases[] = {
        {"bad panel", 99999, 10, UIE_BadHandle},
        {"no such control", p, 99, UIE_BadControl},
        {"a button", p, 13, UIE_BadControl},
        {"a splitter", p, 14, UIE_BadControl},
    };
    // For each bad target, all five chart functions return the same error code.
    for (const Case &c : cases) {
        EXPECT_EQ(PlotStripChart(c.panel, c.control, &v, 1, 0), c.expected) << c.what;
        EXPECT_EQ(ClearStripChart(c.panel, c.control), c.expected) << c.what;
        EXPECT_EQ(SetTraceAttribute(c.panel, c.control, 1, ATTR_TRACE_COLOR, 0), c.expected) << c.what;
        int out = 0;
        EXPECT_EQ(GetTraceAttribute(c.panel, c.control, 1, ATTR_TRACE_COLOR, &out), c.expected) << c.what;
        EXPECT_EQ(SetAxisScalingMode(c.panel, c.control, VAL_LEFT_YAXIS, VAL_MANUAL, 0, 1), c.expected) << c.what;
    }
    // A strip-chart attribute on button 13 is refused as a bad attribute.
    EXPECT_EQ(SetCtrlAttribute(p, 13, ATTR_POINTS_PER_SCREEN, 100), UIE_BadAttribute) << "a button's 1171";
    // A null value pointer, a count of 0 or below, and a negative skip are refused, and the chart
    // stays empty.
    EXPECT_EQ(PlotStripChart(p, 10, nullptr, 1, 0), UIE_BadValue);
    EXPECT_EQ(PlotStripChart(p, 10, &v, 0, 0), UIE_BadValue);
    EXPECT_EQ(PlotStripChart(p, 10, &v, -1, 0), UIE_BadValue);
    EXPECT_EQ(PlotStripChart(p, 10, &v, 1, -1), UIE_BadValue);
    EXPECT_TRUE(shown(p, 10).keys.empty());
    int value = 0;
    // A negative return code means the call failed.
    EXPECT_LT(GetCtrlVal(p, 10, &value), 0) << "a strip chart has no value";
}

TEST_F(UiStripChart, DimmedChartStillTakesPoints) {
    // Neither the chart's own dimming nor the panel's stops it taking points. The chart's own
    // dimmed flag stays 1 under panel dimming.
    ASSERT_EQ(SetCtrlAttribute(p, 10, ATTR_DIMMED, 1), 0);
    plotSeries(p, 10, 0, 3);
    EXPECT_EQ(shown(p, 10).values.size(), 3u);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    plotSeries(p, 10, 3, 5);
    EXPECT_EQ(shown(p, 10).values.size(), 5u);
    int own = -1;
    GetCtrlAttribute(p, 10, ATTR_DIMMED, &own);
    EXPECT_EQ(own, 1);
}

// ---- on screen -------------------------------------------------------------------------

class UiStripChartShown : public UiStripChart {
protected:
    void SetUp() override {
        UiStripChart::SetUp();
        // Displays the panel so its pixels can be read.
        ASSERT_EQ(DisplayPanel(p), 0);
    }
    // Chart 12 (black plot area, red fat line, Y -1 to 1): the line of zeros
    // lies across the middle of the plot area.
    void plotZeros() {
        // Twenty zeros; processing draw events makes sure they are drawn before any pixel is read.
        const std::vector<double> zeros(20, 0.0);
        ASSERT_EQ(PlotStripChart(p, 12, zeros.data(), 20, 0), 0);
        ASSERT_EQ(ProcessDrawEvents(), 0);
    }
    // Rows of column x of chart 12 (panel 10, 150, 490 x 180) of the colour.
    std::vector<int> rowsOf(int x, int colour) {
        // Scans column x from row 150 to 329 and returns the absolute row numbers of pixels
        // exactly matching the colour.
        std::vector<int> rows;
        const std::vector<int> px = ScriptedUser::PrintedPixels(p, x, 150, 1, 180);
        for (size_t y = 0; y < px.size(); ++y)
            if (px[y] == colour)
                rows.push_back(150 + static_cast<int>(y));
        return rows;
    }
    // Rows of column x holding red, however shaded.
    int reddishRows(int x) {
        // Counts pure-red pixels of any shade: green and blue are 0 and red is at least 0x40, so
        // shaded edges count too.
        int n = 0;
        for (int c : ScriptedUser::PrintedPixels(p, x, 150, 1, 180))
            n += c > 0 && (c & 0xFFFF) == 0 && (c >> 16) >= 0x40;
        return n;
    }
    int countInRow(int y, int colour) {
        // Counts pixels matching the colour in columns 100 to 399 of row y.
        int n = 0;
        for (int c : ScriptedUser::PrintedPixels(p, 100, y, 300, 1))
            n += c == colour;
        return n;
    }
};

TEST_F(UiStripChartShown, TraceColourAndPlotStyleOnScreen) {
    plotZeros();
    std::vector<int> red = rowsOf(250, 0xFF0000);
    ASSERT_FALSE(red.empty()) << "no red line in chart 12";
    // A fat line covers three rows (its edges may be shaded), a thin one one.
    EXPECT_GE(reddishRows(250), 3) << "plot style 5: a fat line";
    // The middle red row of the line; 20 rows above it lies the black plot background.
    const int lineRow = red[red.size() / 2];
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 250, lineRow - 20), 0x000000) << "the plot background";
    // Plot style 0 draws a thin line: exactly one exact-red row and no shaded red.
    ASSERT_EQ(SetTraceAttribute(p, 12, 1, ATTR_PLOT_STYLE, 0), 0);
    ProcessDrawEvents();
    EXPECT_EQ(rowsOf(250, 0xFF0000).size(), 1u) << "plot style 0: a thin line";
    EXPECT_EQ(reddishRows(250), 1) << "plot style 0: a thin line";
    // Cyan replaces red entirely.
    ASSERT_EQ(SetTraceAttribute(p, 12, 1, ATTR_TRACE_COLOR, 0x00FFFF), 0);
    ProcessDrawEvents();
    EXPECT_TRUE(rowsOf(250, 0xFF0000).empty());
    EXPECT_EQ(rowsOf(250, 0x00FFFF).size(), 1u);
    // The plot background turns blue.
    ASSERT_EQ(SetCtrlAttribute(p, 12, ATTR_PLOT_BGCOLOR, 0x0000FF), 0);
    ProcessDrawEvents();
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 250, lineRow - 20), 0x0000FF);
}

TEST_F(UiStripChartShown, LineStylesBreakTheLine) {
    ASSERT_EQ(SetTraceAttribute(p, 12, 1, ATTR_PLOT_STYLE, 0), 0);
    plotZeros();
    const std::vector<int> red = rowsOf(250, 0xFF0000);
    // A thin line is one row.
    ASSERT_EQ(red.size(), 1u);
    const int row = red[0];
    const int solid = countInRow(row, 0xFF0000);
    // A solid line covers all 300 columns.
    EXPECT_EQ(solid, 300) << "solid";
    for (int style = 1; style <= 4; ++style) {
        ASSERT_EQ(SetTraceAttribute(p, 12, 1, ATTR_LINE_STYLE, style), 0);
        ProcessDrawEvents();
        // A broken line may be drawn a row off the solid one.
        int n = 0;
        // Each dashed style is checked over rows row-1 to row+1. The best row must have between 30
        // and 270 red pixels: drawn, but with gaps.
        for (int y = row - 1; y <= row + 1; ++y)
            n = std::max(n, countInRow(y, 0xFF0000));
        EXPECT_GT(n, 30) << "style " << style;
        EXPECT_LT(n, 270) << "style " << style << ": the line has gaps";
    }
}

TEST_F(UiStripChartShown, DimmedChartIsGreyed) {
    plotZeros();
    // at(1) throws unless there are at least two red rows; it takes the second row of the fat
    // line.
    const int row = rowsOf(250, 0xFF0000).at(1);
    const int bg = ScriptedUser::PrintedPixel(p, 250, row - 20);
    EXPECT_EQ(bg, 0x000000);
    ASSERT_EQ(SetCtrlAttribute(p, 12, ATTR_DIMMED, 1), 0);
    ProcessDrawEvents();
    const int dimBg = ScriptedUser::PrintedPixel(p, 250, row - 20);
    const int dimLine = ScriptedUser::PrintedPixel(p, 250, row);
    // Grey means all three channels are equal.
    auto grey = [](int c) { return ((c >> 16) & 0xFF) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF); };
    // The dimmed background is grey, not black, and the dimmed line is a different grey.
    EXPECT_TRUE(grey(dimBg) && dimBg != 0x000000) << std::hex << dimBg;
    EXPECT_TRUE(grey(dimLine) && dimLine != dimBg) << std::hex << dimLine;
    // The panel's dimming greys it the same way and the chart's own value shows after.
    ASSERT_EQ(SetCtrlAttribute(p, 12, ATTR_DIMMED, 0), 0);
    // Dimming the panel instead greys the background the same way.
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ProcessDrawEvents();
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 250, row - 20), dimBg);
    // Undimming restores the black background and the red line.
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 0), 0);
    ProcessDrawEvents();
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 250, row - 20), 0x000000);
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 250, row), 0xFF0000);
}

// Appending draws nothing by itself: the repaint waits for the window system
// and draws every point appended meanwhile at once.
TEST_F(UiStripChartShown, RepaintsAreCoalesced) {
    ProcessDrawEvents();
    // The probe counts replots. 500 appends leave the count unchanged, and one round of draw
    // events adds only 1 or 2.
    const long long before = r6tui::probe::stripChartReplots(p, 12);
    const double v = 0.5;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(PlotStripChart(p, 12, &v, 1, 0), 0);
    EXPECT_EQ(r6tui::probe::stripChartReplots(p, 12), before) << "drawn inside PlotStripChart";
    ProcessDrawEvents();
    const long long after = r6tui::probe::stripChartReplots(p, 12);
    EXPECT_GE(after - before, 1);
    EXPECT_LE(after - before, 2);
}

TEST_F(UiStripChartShown, HiddenChartIsDrawnWhenShown) {
    // While hidden the chart is not drawn, even though plotZeros processes draw events. Showing it
    // draws the line.
    ASSERT_EQ(SetCtrlAttribute(p, 12, ATTR_VISIBLE, 0), 0);
    ProcessDrawEvents();
    const long long before = r6tui::probe::stripChartReplots(p, 12);
    plotZeros();
    EXPECT_EQ(r6tui::probe::stripChartReplots(p, 12), before) << "a hidden chart is not drawn";
    ASSERT_EQ(SetCtrlAttribute(p, 12, ATTR_VISIBLE, 1), 0);
    ProcessDrawEvents();
    EXPECT_FALSE(rowsOf(250, 0xFF0000).empty());
}

// A panel file's bad strip-chart keys fail its load.
TEST_F(UiStripChart, BadKeysFailTheLoad) {
    // Each control is invalid for one key alone: points per screen of 0 or 10001, scroll mode 3, 0
    // traces, Y min above Y max, line style 5, a colour given as text.
    const char *bad[] = {
        R"({"id": 5, "kind": "stripchart", "pointsPerScreen": 0})",
        R"({"id": 5, "kind": "stripchart", "pointsPerScreen": 10001})",
        R"({"id": 5, "kind": "stripchart", "scrollMode": 3})",
        R"({"id": 5, "kind": "stripchart", "traces": 0})",
        R"({"id": 5, "kind": "stripchart", "yMin": 2, "yMax": 1})",
        R"({"id": 5, "kind": "stripchart", "lineStyle": 5})",
        R"({"id": 5, "kind": "stripchart", "traceColor": "red"})",
    };
    // The process id in the path keeps concurrent runs apart.
    const std::string path = "/tmp/ui_stripchart_bad_" + std::to_string(getpid()) + ".uir";
    for (const char *control : bad) {
        {
            // The stream closes at the end of its block, so the file is complete before LoadPanel
            // reads it.
            std::ofstream f(path);
            f << R"({"panels": [{"number": 1, "controls": [)" << control << "]}]}";
        }
        // Each file must fail with UIE_FileFormat; a panel that loads anyway is discarded.
        const int h = LoadPanel(0, path.c_str(), 1);
        EXPECT_EQ(h, UIE_FileFormat) << control;
        if (h > 0)
            DiscardPanel(h);
    }
    std::remove(path.c_str());
}

}  // namespace
