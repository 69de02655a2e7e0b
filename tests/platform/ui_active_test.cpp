// The active panel, focus, the pointer relative to a control, cursors.
#include "ui_test_support.h"

using namespace uitest;

namespace {

class UiActive : public UiTest {};

TEST_F(UiActive, DisplayActivatesAndLeavingFallsBackToTheLastShown) {
    EXPECT_LE(GetActivePanel(), 0);
    const int main = load(0, 1);
    const int dialog = load(main, 2);
    const int box = load(0, 2);   // top level, like an error box with no parent
    EXPECT_LE(GetActivePanel(), 0) << "loading activates nothing";
    ASSERT_EQ(DisplayPanel(main), 0);
    EXPECT_EQ(GetActivePanel(), main);
    ASSERT_EQ(DisplayPanel(dialog), 0);
    EXPECT_EQ(GetActivePanel(), dialog);
    ASSERT_EQ(DisplayPanel(box), 0);
    EXPECT_EQ(GetActivePanel(), box);
    // Discarding the active panel: the most recently active one still shown.
    ASSERT_EQ(DiscardPanel(box), 0);
    EXPECT_EQ(GetActivePanel(), dialog);
    // Hiding: the same rule.
    ASSERT_EQ(HidePanel(dialog), 0);
    EXPECT_EQ(GetActivePanel(), main);
    // A panel that is not active leaves the active one alone when it goes.
    const int other = load(0, 2);
    ASSERT_EQ(DisplayPanel(other), 0);
    ASSERT_EQ(SetActivePanel(main), 0);
    ASSERT_EQ(DiscardPanel(other), 0);
    EXPECT_EQ(GetActivePanel(), main);
    // A hidden panel in the history is passed over.
    ASSERT_EQ(DisplayPanel(dialog), 0);
    ASSERT_EQ(HidePanel(main), 0);   // hides the dialog with it
    EXPECT_LE(GetActivePanel(), 0);
    ASSERT_EQ(DisplayPanel(main), 0);
    EXPECT_EQ(GetActivePanel(), main);
    ASSERT_EQ(DiscardPanel(main), 0);   // and its dialog
    EXPECT_LE(GetActivePanel(), 0);
}

TEST_F(UiActive, SetActivePanelMakesAShownPanelActive) {
    const int a = load(0, 2);
    const int b = load(0, 2);
    ASSERT_EQ(DisplayPanel(a), 0);
    ASSERT_EQ(DisplayPanel(b), 0);
    ASSERT_EQ(SetActivePanel(a), 0);
    EXPECT_EQ(GetActivePanel(), a);
    ASSERT_EQ(DiscardPanel(a), 0);
    EXPECT_EQ(GetActivePanel(), b);
}

TEST_F(UiActive, SetActiveCtrlGivesTheKeyboardFocus) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(SetActiveCtrl(p, 7), 0);
    ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_UP);   // to the focused numeric
    EXPECT_EQ(pollCommit().control, 7);
    ASSERT_EQ(SetActiveCtrl(p, 4), 0);
    ScriptedUser::Key(kFile, 1, ' ');                     // space presses the focused toggle
    EXPECT_EQ(pollCommit().control, 4);
}

// The pointer position relative to the control's body: (0, 0) at its top
// left, the bounds included, values outside when the pointer is outside.
TEST_F(UiActive, RelativeMouseStateAtTheEdges) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    int w = 0, h = 0;
    GetCtrlAttribute(p, 3, ATTR_WIDTH, &w);
    GetCtrlAttribute(p, 3, ATTR_HEIGHT, &h);
    const struct {
        int x, y;
    } points[] = {{0, 0}, {w, h}, {w - 1, 0}, {-1, 5}, {w + 1, h + 1}, {w / 2, h / 2}, {-40, -7}};
    for (const auto &pt : points) {
        ScriptedUser::MoveOver(kFile, 1, 3, pt.x, pt.y);
        ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
        // Read at once: no further event processing needed.
        int x = -999, y = -999;
        ASSERT_EQ(GetRelativeMouseState(p, 3, &x, &y, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(x, pt.x);
        EXPECT_EQ(y, pt.y);
        int left = -1, right = -1, mods = -1;
        ASSERT_EQ(GetRelativeMouseState(p, 3, nullptr, nullptr, &left, &right, &mods), 0);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 0);
        EXPECT_EQ(mods, 0);
    }
    // Relative to another control, and to a hidden one (its kept geometry).
    ScriptedUser::MoveOver(kFile, 1, 2, 5, 6);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    int l2 = 0, t2 = 0, l3 = 0, t3 = 0, x = 0, y = 0;
    GetCtrlAttribute(p, 2, ATTR_LEFT, &l2);
    GetCtrlAttribute(p, 2, ATTR_TOP, &t2);
    GetCtrlAttribute(p, 3, ATTR_LEFT, &l3);
    GetCtrlAttribute(p, 3, ATTR_TOP, &t3);
    ASSERT_EQ(SetCtrlAttribute(p, 3, ATTR_VISIBLE, 0), 0);
    ASSERT_EQ(GetRelativeMouseState(p, 3, &x, &y, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(x, l2 + 5 - l3);
    EXPECT_EQ(y, t2 + 6 - t3);
}

TEST_F(UiActive, CursorsAreApplicationWideAndTheWaitCursorIsAFlag) {
    EXPECT_EQ(SetMouseCursor(VAL_POINTING_FINGER_CURSOR), 0);
    EXPECT_EQ(ScriptedUser::CurrentCursor(), VAL_POINTING_FINGER_CURSOR);
    EXPECT_EQ(SetWaitCursor(1), 0);
    EXPECT_EQ(SetWaitCursor(1), 0);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 1);
    EXPECT_EQ(SetWaitCursor(0), 0);   // one off after two ons
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
    EXPECT_EQ(ScriptedUser::CurrentCursor(), VAL_POINTING_FINGER_CURSOR);
    EXPECT_EQ(SetMouseCursor(VAL_DEFAULT_CURSOR), 0);
    EXPECT_EQ(ScriptedUser::CurrentCursor(), VAL_DEFAULT_CURSOR);
    EXPECT_EQ(SetMouseCursor(3), UIE_BadValue);
    EXPECT_EQ(ScriptedUser::CurrentCursor(), VAL_DEFAULT_CURSOR);
}

TEST_F(UiActive, ScreenSize) {
    int h = 0, w = 0;
    ASSERT_EQ(GetScreenSize(&h, &w), 0);
    EXPECT_GT(h, 100);
    EXPECT_GT(w, 100);
}

}  // namespace
