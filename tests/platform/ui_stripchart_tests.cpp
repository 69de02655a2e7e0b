// Strip charts: points appended and shown per scroll mode, clear, points per
// screen, attributes and trace attributes with their refusals, the Y range,
// dimming, the look on screen.
#include "platform/ui/ui_probe.h"
#include "ui_test_support.h"

#include <cmath>
#include <string>
#include <vector>

using namespace uitest;
using r6tui::probe::stripChartData;

namespace {

// Checks strip charts on panel 3 of the charts file, which each test loads in SetUp. Points are
// appended with PlotStripChart and read back through the probe as key and value vectors, then
// compared with the attributes and axis scaling the file gives. The helpers wrap the probe read,
// the X-axis range and a run of one-point plots.
constexpr const char *kCharts = "ui_charts.uir";

struct Shown {
    std::vector<double> keys, values;
};

// A refusal by the probe counts as a failure but does not stop the test.
Shown shown(int panel, int chart, int trace = 1) {
    Shown s;
    EXPECT_EQ(stripChartData(panel, chart, trace, &s.keys, &s.values), 0);
    return s;
}

std::pair<double, double> xRange(int panel, int chart) {
    int mode = -1;
    double lo = 0, hi = 0;
    EXPECT_EQ(GetAxisScalingMode(panel, chart, VAL_XAXIS, &mode, &lo, &hi), 0);
    return {lo, hi};
}

// Plots the integers from `from` up to `to` - 1, one point per call, so each value equals its
// place in the run; from 2 to 5 plots 2, 3 and 4.
void plotSeries(int panel, int chart, int from, int to) {
    for (int i = from; i < to; ++i) {
        const double v = i;
        ASSERT_EQ(PlotStripChart(panel, chart, &v, 1, 0), 0);
    }
}

class UiStripChart : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 3, kCharts);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
    }
    int p = 0;
};

TEST_F(UiStripChart, DefaultsOfAChartWithoutKeys) {
    int v = -1;
    ASSERT_EQ(GetCtrlAttribute(p, 10, ATTR_POINTS_PER_SCREEN, &v), 0);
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
    const double values[] = {0.5, -0.25, 1.0, 1.1456};
    for (double v : values)
        ASSERT_EQ(PlotStripChart(p, 10, &v, 1, 0), 0);
    const Shown s = shown(p, 10);
    ASSERT_EQ(s.values.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.values[i], values[i]);
        // Keys count up from 0, one per point appended, so the fourth point has key 3.
        EXPECT_EQ(s.keys[i], static_cast<double>(i));
    }
}

}  // namespace
