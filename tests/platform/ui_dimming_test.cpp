// Dimming: a panel's flag greys its own controls only, separate from the
// controls' own flag; a dimmed panel keeps its close box and resizing.
#include "ui_test_support.h"

using namespace uitest;

namespace {

class UiDimming : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 3);   // resizable, with a panel callback; button 2
        ASSERT_GT(p, 0);
        ASSERT_EQ(DisplayPanel(p), 0);
    }
    // Whether a real click on the middle of the control commits it.
    bool clickCommits(int panelNumber, int panel, int control) {
        int left = 0, top = 0, w = 0, h = 0;
        GetCtrlAttribute(panel, control, ATTR_LEFT, &left);
        GetCtrlAttribute(panel, control, ATTR_TOP, &top);
        GetCtrlAttribute(panel, control, ATTR_WIDTH, &w);
        GetCtrlAttribute(panel, control, ATTR_HEIGHT, &h);
        ScriptedUser::ClickAt(kFile, panelNumber, left + w / 2, top + h / 2);
        std::vector<Polled> commits;
        EXPECT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }, &commits));
        for (const Polled &c : pollQuiet())
            commits.push_back(c);
        for (const Polled &c : commits)
            if (c.panel == panel && c.control == control)
                return true;
        return false;
    }
    int p = 0;
};

TEST_F(UiDimming, DimmedPanelGreysItsOwnControlsNotItsChildren) {
    const int before = load(p, 2);   // child loaded before the dimming
    ASSERT_EQ(DisplayPanel(before), 0);
    ASSERT_EQ(SetPanelPos(before, 60, 150), 0);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    const int after = load(p, 2);    // and one loaded after
    ASSERT_EQ(DisplayPanel(after), 0);
    ASSERT_EQ(SetPanelPos(after, 100, 10), 0);

    EXPECT_FALSE(clickCommits(3, p, 2));
    // The newest displayed instance of panel 2 is `after`; each child works.
    EXPECT_TRUE(clickCommits(2, after, 2));
    ASSERT_EQ(HidePanel(after), 0);
    EXPECT_TRUE(clickCommits(2, before, 2));
    // The control's own flag reads as it was set.
    int dimmed = -1;
    ASSERT_EQ(GetCtrlAttribute(p, 2, ATTR_DIMMED, &dimmed), 0);
    EXPECT_EQ(dimmed, 0);
    ASSERT_EQ(GetPanelAttribute(p, ATTR_DIMMED, &dimmed), 0);
    EXPECT_EQ(dimmed, 1);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 0), 0);
    EXPECT_TRUE(clickCommits(3, p, 2));
}

TEST_F(UiDimming, DimmedPanelLooksGreyed) {
    int left = 0, top = 0, w = 0, h = 0;
    GetCtrlAttribute(p, 2, ATTR_LEFT, &left);
    GetCtrlAttribute(p, 2, ATTR_TOP, &top);
    GetCtrlAttribute(p, 2, ATTR_WIDTH, &w);
    GetCtrlAttribute(p, 2, ATTR_HEIGHT, &h);
    const auto normal = ScriptedUser::PrintedPixels(p, left, top, w, h);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    const auto greyed = ScriptedUser::PrintedPixels(p, left, top, w, h);
    EXPECT_NE(normal, greyed);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 0), 0);
    EXPECT_EQ(ScriptedUser::PrintedPixels(p, left, top, w, h), normal);
}

TEST_F(UiDimming, PanelFlagIsAFlagNotACounter) {
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 0), 0);   // one undim after two dims
    int dimmed = -1;
    ASSERT_EQ(GetPanelAttribute(p, ATTR_DIMMED, &dimmed), 0);
    EXPECT_EQ(dimmed, 0);
    EXPECT_TRUE(clickCommits(3, p, 2));
}

TEST_F(UiDimming, ControlFlagSetWhileThePanelIsDimmedShowsAfterwards) {
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ASSERT_EQ(SetCtrlAttribute(p, 2, ATTR_DIMMED, 1), 0);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 0), 0);
    EXPECT_FALSE(clickCommits(3, p, 2)) << "the control's own dimming was lost";
    ASSERT_EQ(SetCtrlAttribute(p, 2, ATTR_DIMMED, 0), 0);
    EXPECT_TRUE(clickCommits(3, p, 2));
    // And an undim of the control while the panel is dimmed keeps it greyed.
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ASSERT_EQ(SetCtrlAttribute(p, 2, ATTR_DIMMED, 0), 0);
    EXPECT_FALSE(clickCommits(3, p, 2));
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 0), 0);
}

TEST_F(UiDimming, DimmedPanelStillClosesAndResizes) {
    ASSERT_EQ(SetPanelAttribute(p, ATTR_DIMMED, 1), 0);
    ScriptedUser::Close(kFile, 3);
    ScriptedUser::Resize(kFile, 3, 260, 380);
    ASSERT_TRUE(pollUntil([] { return calls().size() >= 2; }));
    EXPECT_EQ(calls()[0].event, EVENT_CLOSE);
    EXPECT_EQ(calls()[0].panel, p);
    EXPECT_EQ(calls()[1].event, EVENT_PANEL_SIZE);
    int h = 0;
    GetPanelAttribute(p, ATTR_HEIGHT, &h);
    EXPECT_EQ(h, 260);
}

}  // namespace
