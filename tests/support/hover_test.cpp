// Hover highlighting of panel buttons, on a real panel with a real pointer.
#include "support/GenUtil.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <vector>

using namespace supporttest;

namespace {

// Panel 1 of the test file: buttons 10 (20,20 100x40) and 11 (60,40 100x40)
// overlap; 12 (200,20 80x30); 13 an indicator; 14 dimmed over 15; 16 hidden;
// 17 (300,200 60x30); 18 a decoration no list holds.
// A write is seen as a change of the cursor or of a label: before a call that
// must write nothing, the cursor and labels are set against what a write
// would give.
enum Fn { BP, V1, V2, MULTI };
const int HAND = VAL_POINTING_FINGER_CURSOR;
const int ARROW = VAL_DEFAULT_CURSOR;

class Hover : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        GenActiverSurvol(1);
        panel_ = LoadPanel(0, TEST_UIR, PANEL_SURVOL);
        ASSERT_GT(panel_, 0) << GetUIErrorString(panel_);
        ASSERT_EQ(DisplayPanel(panel_), 0);
        ASSERT_EQ(GetActivePanel(), panel_);
    }
    void TearDown() override {
        GenActiverSurvol(1);
        discardAll();
        ScriptedUser::Reset();
    }
    // Moves the pointer to (x, y) of the control of the newest instance of
    // the panel (its middle by default), through panel coordinates so that
    // hidden and dimmed controls are reached too.
    void moveOver(int control, int x = -1, int y = -1, int panel = 0) {
        if (panel == 0)
            panel = panel_;
        int left = 0, top = 0, w = 0, h = 0;
        GetCtrlAttribute(panel, control, ATTR_LEFT, &left);
        GetCtrlAttribute(panel, control, ATTR_TOP, &top);
        GetCtrlAttribute(panel, control, ATTR_WIDTH, &w);
        GetCtrlAttribute(panel, control, ATTR_HEIGHT, &h);
        if (x == -1 && y == -1) {
            x = w / 2;
            y = h / 2;
        }
        ScriptedUser::MoveTo(TEST_UIR, PANEL_SURVOL, left + x, top + y);
        playAll();
    }
    void call(Fn fn, const std::vector<int> &ids, int nLabelled, int force = 0, int panel = 0) {
        if (panel == 0)
            panel = panel_;
        const int n = static_cast<int>(ids.size());
        switch (fn) {
        case BP: GenSurvolBp(panel, n, nLabelled, ids.data()); break;
        case V1: GenSurvolBpV1(panel, n, nLabelled, ids.data(), force); break;
        case V2: GenSurvolBpV2(panel, n, nLabelled, ids.data(), force); break;
        case MULTI: GenSurvolBpMultiFen(panel, n, nLabelled, ids.data()); break;
        }
    }
    // Brings the function's state to 0 (nothing hovered), the cursor to the arrow.
    void rest(Fn fn, const std::vector<int> &ids) {
        moveOver(18);
        call(fn, ids, 0);
        SetMouseCursor(ARROW);
    }
    int label(int control, int panel = 0) {
        int v = -1;
        GetCtrlAttribute(panel ? panel : panel_, control, ATTR_LABEL_VISIBLE, &v);
        return v;
    }
    void setLabels(const std::vector<int> &ids, int visible) {
        for (int id : ids)
            SetCtrlAttribute(panel_, id, ATTR_LABEL_VISIBLE, visible);
    }
    int cursor() { return ScriptedUser::CurrentCursor(); }
    int panel_ = 0;
};

}  // namespace

TEST_F(Hover, EdgesOfTheControlAreInside) {
    // Control 12 is 80 x 30.
    struct Case { int x, y; bool inside; } cases[] = {
        {0, 0, true}, {80, 30, true}, {80, 0, true}, {0, 30, true}, {40, 15, true},
        {81, 15, false}, {-1, 15, false}, {40, 31, false}, {40, -1, false},
    };
    for (const Case &c : cases) {
        rest(BP, {12});
        moveOver(12, c.x, c.y);
        int x = -100, y = -100;
        GetRelativeMouseState(panel_, 12, &x, &y, nullptr, nullptr, nullptr);
        ASSERT_EQ(x, c.x);
        ASSERT_EQ(y, c.y);
        // Outside, the state stays 0: no write, even of the arrow.
        SetMouseCursor(c.inside ? ARROW : HAND);
        setLabels({12}, 0);
        call(BP, {12}, 1);
        EXPECT_EQ(cursor(), HAND) << "(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(label(12), c.inside ? 1 : 0) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST_F(Hover, EarlierEntryWinsWhereControlsOverlap) {
    rest(BP, {10, 11});
    moveOver(10, 80, 30);   // also (20, 10) in control 11
    setLabels({10, 11}, 0);
    call(BP, {10, 11}, 2);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(10), 1);
    EXPECT_EQ(label(11), 0);

    rest(BP, {11, 10});
    moveOver(10, 80, 30);
    setLabels({10, 11}, 0);
    call(BP, {11, 10}, 2);
    EXPECT_EQ(label(11), 1);
    EXPECT_EQ(label(10), 0);
}

TEST_F(Hover, DimmedAndHiddenControlsArePassedOver) {
    // 14 (dimmed) lies over 15 at this point.
    rest(BP, {14, 15});
    moveOver(14, 30, 15);
    call(BP, {14, 15}, 2);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(15), 1);
    EXPECT_EQ(label(14), 0);

    // With 15 dimmed too nothing is hovered.
    SetCtrlAttribute(panel_, 15, ATTR_DIMMED, 1);
    call(BP, {14, 15}, 2);
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(15), 0);

    // Hidden control 16 under the pointer: never, not even with force.
    for (Fn fn : {BP, V1, V2}) {
        rest(fn, {16});
        moveOver(16);
        SetMouseCursor(HAND);
        setLabels({16}, 0);
        call(fn, {16}, 1, 1);
        EXPECT_EQ(cursor(), HAND) << fn;
        EXPECT_EQ(label(16), 0) << fn;
    }
}

TEST_F(Hover, ForceMakesDimmedAndIndicatorControlsEligible) {
    struct Case { Fn fn; int control; int force; bool hovered; } cases[] = {
        {V1, 14, 0, false}, {V1, 14, 1, true}, {V2, 14, 0, false}, {V2, 14, 1, true},
        {BP, 14, 0, false},
        {V2, 13, 0, false}, {V2, 13, 1, true}, {V1, 13, 0, false}, {V1, 13, 1, true},
        {BP, 13, 0, true}, {MULTI, 13, 0, true}, {MULTI, 14, 0, false},
        {V2, 12, 0, true},
    };
    for (const Case &c : cases) {
        rest(c.fn, {c.control});
        moveOver(c.control, 10, 10);
        SetMouseCursor(c.hovered ? ARROW : HAND);
        setLabels({c.control}, 0);
        call(c.fn, {c.control}, 1, c.force);
        EXPECT_EQ(cursor(), HAND)
            << "function " << c.fn << " control " << c.control << " force " << c.force;
        EXPECT_EQ(label(c.control), c.hovered ? 1 : 0)
            << "function " << c.fn << " control " << c.control << " force " << c.force;
    }
}

TEST_F(Hover, WritesOnlyWhenTheHoveredPositionChanges) {
    const std::vector<int> ids = {10, 12, 17};
    rest(BP, ids);
    moveOver(10);
    call(BP, ids, 2);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(10), 1);
    EXPECT_EQ(label(12), 0);

    // Still on 10: nothing is written.
    SetMouseCursor(ARROW);
    setLabels({12}, 1);
    moveOver(10, 5, 5);
    call(BP, ids, 2);
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(12), 1);
    setLabels({12}, 0);

    // Straight from 10 to 12: the hand again, 10's label off, 12's on.
    moveOver(12);
    call(BP, ids, 2);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(10), 0);
    EXPECT_EQ(label(12), 1);

    // 17 lies past the labelled entries: its label is shown when hovered...
    setLabels({17}, 0);
    moveOver(17);
    call(BP, ids, 2);
    EXPECT_EQ(label(17), 1);
    EXPECT_EQ(label(12), 0);

    // ...and kept when the pointer leaves every control.
    setLabels({10, 12}, 1);
    moveOver(18);
    call(BP, ids, 2);
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(10), 0);
    EXPECT_EQ(label(12), 0);
    EXPECT_EQ(label(17), 1);
}

TEST_F(Hover, LabelledCountBeyondTheListTouchesOnlyTheList) {
    rest(BP, {10});
    setLabels({11, 12}, 1);
    moveOver(10);
    call(BP, {10}, 5);
    EXPECT_EQ(label(10), 1);
    moveOver(18);
    call(BP, {10}, 5);
    EXPECT_EQ(label(10), 0);
    EXPECT_EQ(label(11), 1);
    EXPECT_EQ(label(12), 1);
}

TEST_F(Hover, EmptyListGivesNothingHovered) {
    rest(BP, {12});
    moveOver(12);
    call(BP, {12}, 0);
    ASSERT_EQ(cursor(), HAND);
    call(BP, {}, 0);   // the state was 1: the default cursor is set
    EXPECT_EQ(cursor(), ARROW);
    SetMouseCursor(HAND);
    call(BP, {}, 0);   // now 0: nothing is written
    EXPECT_EQ(cursor(), HAND);
}

TEST_F(Hover, GlobalSwitchFreezesAndResumes) {
    rest(BP, {12});
    setLabels({12}, 0);
    rest(MULTI, {12});
    GenActiverSurvol(0);
    moveOver(12);
    call(BP, {12}, 1);
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(12), 0);
    call(MULTI, {12}, 1);
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(12), 0);

    // On again: the kept state was 0, so the first call writes.
    GenActiverSurvol(1);
    call(BP, {12}, 1);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(12), 1);
}

TEST_F(Hover, OnlyTheActivePanelIsHoveredExceptByMultiFen) {
    rest(BP, {12});
    rest(MULTI, {12});
    moveOver(12);
    const int other = LoadPanel(0, TEST_UIR, PANEL_SONDE);
    ASSERT_GT(other, 0);
    ASSERT_EQ(DisplayPanel(other), 0);
    ASSERT_EQ(GetActivePanel(), other);
    playAll();

    setLabels({12}, 0);
    call(BP, {12}, 1);
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(12), 0);

    call(MULTI, {12}, 1);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(12), 1);

    // The guarded function kept its state 0 meanwhile: back on the panel,
    // its first call writes.
    SetActivePanel(panel_);
    SetMouseCursor(ARROW);
    call(BP, {12}, 1);
    EXPECT_EQ(cursor(), HAND);
}

TEST_F(Hover, EachFunctionKeepsItsStateAcrossPanels) {
    rest(BP, {12});
    rest(V1, {12});
    moveOver(12);
    call(BP, {12}, 0);   // GenSurvolBp: position 1
    ASSERT_EQ(cursor(), HAND);

    // A second instance of the panel, active, its pointer on 10: position 1
    // of its own list, equal to the inherited state, so nothing is written.
    const int second = LoadPanel(0, TEST_UIR, PANEL_SURVOL);
    ASSERT_GT(second, 0);
    ASSERT_EQ(DisplayPanel(second), 0);
    moveOver(10, -1, -1, second);   // played on the newest instance
    SetMouseCursor(ARROW);
    SetCtrlAttribute(second, 10, ATTR_LABEL_VISIBLE, 0);
    GenSurvolBp(second, 1, 1, std::vector<int>{10}.data());
    EXPECT_EQ(cursor(), ARROW);
    EXPECT_EQ(label(10, second), 0);

    // GenSurvolBpV1 has its own state (0): the same call writes.
    const int ten[] = {10};
    GenSurvolBpV1(second, 1, 1, ten, 0);
    EXPECT_EQ(cursor(), HAND);
    EXPECT_EQ(label(10, second), 1);
}

TEST_F(Hover, EffaceLabelHidesTheGivenCountInOrder) {
    setLabels({10, 11, 12, 17}, 1);
    const int ids[] = {10, 11, 12, 17};
    GenEffaceLabel(panel_, 3, ids);
    EXPECT_EQ(label(10), 0);
    EXPECT_EQ(label(11), 0);
    EXPECT_EQ(label(12), 0);
    EXPECT_EQ(label(17), 1);
    GenEffaceLabel(panel_, 0, ids);
    EXPECT_EQ(label(17), 1);
}
