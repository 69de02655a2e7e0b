// What the screen shows: a displayed panel is painted before DisplayPanel
// returns, ProcessDrawEvents shows changes at once, a top-level panel opened
// over another stays above it.
#include "ui_test_support.h"

using namespace uitest;

namespace {

class UiDisplay : public UiTest {
protected:
    // Screen colour at (x, y) of the panel's client area, read with no event
    // processed in between.
    static int onScreen(int panel, int x, int y) {
        int left = 0, top = 0;
        GetPanelAttribute(panel, ATTR_LEFT, &left);
        GetPanelAttribute(panel, ATTR_TOP, &top);
        return ScriptedUser::ScreenPixel(left + x, top + y);
    }
};

TEST_F(UiDisplay, DisplayedPanelIsOnTheScreenWhenDisplayPanelReturns) {
    const int p = load(0, 1);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_BACKCOLOR, 0x00AA55), 0);
    ASSERT_EQ(SetPanelPos(p, 40, 30), 0);
    ASSERT_EQ(DisplayPanel(p), 0);
    EXPECT_EQ(onScreen(p, 4, 4), 0x00AA55);
    EXPECT_EQ(onScreen(p, 30, 220), 0xFF0000);   // decoration 14
}

TEST_F(UiDisplay, ChildPanelIsOnTheScreenWhenDisplayPanelReturns) {
    const int p = load(0, 1);
    const int child = load(p, 2);
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(SetPanelAttribute(child, ATTR_BACKCOLOR, 0x3366CC), 0);
    ASSERT_EQ(SetPanelPos(child, 150, 0), 0);   // over decoration 14
    ASSERT_EQ(DisplayPanel(child), 0);
    // In the parent's coordinates the child's client area starts at (0, 150).
    EXPECT_EQ(onScreen(p, 30, 220), 0x3366CC);
}

// A label that appears after a child panel was shown stays below the child.
TEST_F(UiDisplay, LabelMadeLaterStaysBelowAChildPanel) {
    const int p = load(0, 1);
    const int child = load(p, 2);
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(SetPanelAttribute(child, ATTR_BACKCOLOR, 0x3366CC), 0);
    ASSERT_EQ(SetPanelPos(child, 150, 0), 0);   // client area (0, 150) to (160, 240)
    ASSERT_EQ(DisplayPanel(child), 0);
    // Decoration 14 at (10, 200) has no label yet; its label goes above it,
    // left of the child's button (40, 180).
    ASSERT_EQ(SetCtrlAttribute(p, 14, ATTR_LABEL_TEXT, "WWWWWWWW"), 0);
    const std::vector<int> area = ScriptedUser::PrintedPixels(p, 10, 182, 28, 16);
    for (size_t i = 0; i < area.size(); ++i)
        ASSERT_EQ(area[i], 0x3366CC) << "label drawn over the child panel at pixel " << i;
    // Without the child the label shows.
    ASSERT_EQ(HidePanel(child), 0);
    const std::vector<int> shown = ScriptedUser::PrintedPixels(p, 10, 182, 28, 16);
    EXPECT_NE(shown, std::vector<int>(shown.size(), 0xD4D0C8));
}

TEST_F(UiDisplay, ProcessDrawEventsShowsAChangeAtOnce) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(onScreen(p, 30, 220), 0xFF0000);
    ASSERT_EQ(SetCtrlAttribute(p, 14, ATTR_CMD_BUTTON_COLOR, 0x00FF00), 0);
    ASSERT_EQ(ProcessDrawEvents(), 0);
    EXPECT_EQ(onScreen(p, 30, 220), 0x00FF00);
    // Hiding a control shows at once too.
    ASSERT_EQ(SetCtrlAttribute(p, 18, ATTR_VISIBLE, 0), 0);
    ASSERT_EQ(ProcessDrawEvents(), 0);
    EXPECT_NE(onScreen(p, 360, 220), 0x0000FF);
}

TEST_F(UiDisplay, TopLevelPanelOpenedOverAnotherStaysAboveIt) {
    const int main = load(0, 1);
    ASSERT_EQ(DisplayPanel(main), 0);
    const int box = load(0, 2);   // a top-level box, parent 0
    ASSERT_EQ(DisplayPanel(box), 0);
    EXPECT_EQ(ScriptedUser::OwnerPanel(box), main);
    EXPECT_EQ(ScriptedUser::OwnerPanel(main), 0);
    // Opened from a child panel of the main window: above that window.
    const int dialog = load(main, 2);
    ASSERT_EQ(DisplayPanel(dialog), 0);
    const int box2 = load(0, 2);
    ASSERT_EQ(DisplayPanel(box2), 0);
    EXPECT_EQ(ScriptedUser::OwnerPanel(box2), main);
}

}  // namespace
