// Rings and numerics in indicator mode look like what they are, values shown
// only: no drop-down arrow, no spin arrows, the field in the panel's colour
// instead of the white of a field that can be edited; the look follows the
// mode set at run time; and real clicks and wheel turns (xdotool) change
// nothing.
#include "ui_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace uitest;

namespace {

constexpr const char *kIndicators = "ui_indicator.uir";
constexpr int kPanelColour = 0xD4D0C8;
enum { RING_SHOWN = 1, RING_HOT = 2, INT_SHOWN = 3, REAL_HOT = 4, REAL_SHOWN = 5, INT_RIGHT = 6 };

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

int channelGap(int a, int b) {
    int gap = 0;
    for (int shift : {16, 8, 0})
        gap = std::max(gap, std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)));
    return gap;
}

// A field as drawn: the colour filling it, and the marks (pixels that stand
// out from that fill) in the band along its right end, where arrows go.
struct Look {
    int fill = -1;
    int marks = -1;
};

class UiIndicator : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1, kIndicators);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
        ASSERT_EQ(DisplayPanel(p), 0);
        pollPasses(5);
    }
    int attr(int id, int a) {
        int v = -1;
        GetCtrlAttribute(p, id, a, &v);
        return v;
    }
    Look look(int id) {
        const int w = attr(id, ATTR_WIDTH), h = attr(id, ATTR_HEIGHT);
        const std::vector<int> px = ScriptedUser::PrintedPixels(p, attr(id, ATTR_LEFT), attr(id, ATTR_TOP), w, h);
        Look l;
        if (static_cast<int>(px.size()) != w * h)
            return l;
        std::map<int, int> seen;
        for (int y = 4; y < h - 4; ++y)
            for (int x = 4; x < w - 4; ++x)
                ++seen[px[size_t(y) * w + x]];
        l.fill = std::max_element(seen.begin(), seen.end(), [](auto &a, auto &b) {
                     return a.second < b.second;
                 })->first;
        l.marks = 0;
        for (int y = 5; y < h - 5; ++y)
            for (int x = w - 22; x < w - 4; ++x)
                l.marks += channelGap(px[size_t(y) * w + x], l.fill) > 48;
        return l;
    }
    int p = 0;
};

TEST_F(UiIndicator, NoArrowsAndThePanelColourFollowingTheMode) {
    // What the check sees on fields that take input: the arrows, the white.
    const Look hotRing = look(RING_HOT), hotReal = look(REAL_HOT);
    EXPECT_GT(hotRing.marks, 5) << "drop-down arrow of a ring that takes input";
    EXPECT_GT(hotReal.marks, 5) << "spin arrows of a numeric that takes input";
    EXPECT_EQ(hotReal.fill, 0xFFFFFF);
    for (int id : {RING_SHOWN, INT_SHOWN, REAL_SHOWN}) {
        const Look l = look(id);
        EXPECT_EQ(l.marks, 0) << "control " << id;
        EXPECT_EQ(l.fill, kPanelColour) << "control " << id;
    }
    // The mode set at run time brings the arrows back and takes them away.
    for (int id : {RING_SHOWN, INT_SHOWN}) {
        ASSERT_EQ(SetCtrlAttribute(p, id, ATTR_CTRL_MODE, VAL_HOT), 0);
        const Look hot = look(id);
        EXPECT_GT(hot.marks, 5) << "control " << id << " made operable";
        EXPECT_NE(hot.fill, kPanelColour) << "control " << id << " made operable";
        ASSERT_EQ(SetCtrlAttribute(p, id, ATTR_CTRL_MODE, VAL_INDICATOR), 0);
        const Look shown = look(id);
        EXPECT_EQ(shown.marks, 0) << "control " << id << " back to an indicator";
        EXPECT_EQ(shown.fill, kPanelColour) << "control " << id << " back to an indicator";
        // A text background of its own fills the field (the main window's
        // value displays take the plot background).
        ASSERT_EQ(SetCtrlAttribute(p, id, ATTR_TEXT_BGCOLOR, 0x203040), 0);
        const Look filled = look(id);
        EXPECT_EQ(filled.fill, 0x203040) << "control " << id;
        EXPECT_EQ(filled.marks, 0) << "control " << id;
    }
}

// An int numeric keeps the file's alignment: its digits at the left by
// default, at the right end with "align": "right".
TEST_F(UiIndicator, IntNumericTakesTheFileAlignment) {
    auto digitsMiddle = [&](int id) {
        const int w = attr(id, ATTR_WIDTH), h = attr(id, ATTR_HEIGHT);
        const std::vector<int> px = ScriptedUser::PrintedPixels(p, attr(id, ATTR_LEFT), attr(id, ATTR_TOP), w, h);
        long sum = 0, n = 0;
        for (int y = 4; y < h - 4 && px.size() == size_t(w) * h; ++y)
            for (int x = 4; x < w - 4; ++x)
                if (channelGap(px[size_t(y) * w + x], 0x000000) < 80) {
                    sum += x;
                    ++n;
                }
        return n > 0 ? double(sum) / n / w : -1.0;
    };
    const double left = digitsMiddle(INT_SHOWN), right = digitsMiddle(INT_RIGHT);
    EXPECT_GT(left, 0.0);
    EXPECT_LT(left, 0.3);
    EXPECT_GT(right, 0.7);
}

// Clicks on the indicators (where their arrows would be too) and wheel turns
// over them, then a wheel turn over the operable ring and a click on the
// operable numeric's up arrow: once those two have committed, everything
// before them has been handled, and the indicators kept their values.
TEST_F(UiIndicator, RealClicksAndWheelTurnsLeaveIndicatorsAlone) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    int left = 0, top = 0;
    GetPanelAttribute(p, ATTR_LEFT, &left);
    GetPanelAttribute(p, ATTR_TOP, &top);
    // The screen point dx, dy into the control (negative dx: from its right end).
    auto at = [&](int id, int dx, int dy) {
        const int x = left + attr(id, ATTR_LEFT) + (dx < 0 ? attr(id, ATTR_WIDTH) + dx : dx);
        return std::to_string(x) + " " + std::to_string(top + attr(id, ATTR_TOP) + dy);
    };
    auto mid = [&](int id) { return at(id, attr(id, ATTR_WIDTH) / 2, attr(id, ATTR_HEIGHT) / 2); };
    std::string cmd = "xdotool";
    for (int id : {RING_SHOWN, INT_SHOWN, REAL_SHOWN}) {
        cmd += " mousemove " + mid(id) + " click 1 click 4 click 5";
        cmd += " mousemove " + at(id, -8, 7) + " click 1";
        cmd += " mousemove " + at(id, -8, attr(id, ATTR_HEIGHT) - 7) + " click 1";
    }
    cmd += " mousemove " + mid(RING_HOT) + " click 5";
    cmd += " mousemove " + at(REAL_HOT, -8, 7) + " click 1";
    cmd += " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto committed = [](int id) {
        return std::any_of(calls().begin(), calls().end(), [id](const Call &c) {
            return c.control == id && c.event == EVENT_COMMIT;
        });
    };
    ASSERT_TRUE(pollUntil([&] { return committed(RING_HOT) && committed(REAL_HOT); }))
        << "the operable ring and numeric took the wheel turn and the click";
    pollQuiet();
    int ring = -1, hotRing = -1, count = -1;
    double real = -1, hotReal = -1;
    GetCtrlVal(p, RING_SHOWN, &ring);
    GetCtrlVal(p, RING_HOT, &hotRing);
    GetCtrlVal(p, INT_SHOWN, &count);
    GetCtrlVal(p, REAL_SHOWN, &real);
    GetCtrlVal(p, REAL_HOT, &hotReal);
    EXPECT_EQ(hotRing, 2);
    EXPECT_EQ(hotReal, 6.0);
    EXPECT_EQ(ring, 1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(real, 5.0);
    for (int id : {RING_SHOWN, INT_SHOWN, REAL_SHOWN})
        EXPECT_FALSE(committed(id)) << "control " << id;
}

}  // namespace
