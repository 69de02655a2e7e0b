// Desktop mask, screen-size test and printing of the active panel.
#include "support/GenUtil.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace supporttest;

namespace {

class GenScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        // Height is filled first, then width. SetUp fails unless the call returns 0 and both are
        // positive.
        ASSERT_EQ(GetScreenSize(&screenH_, &screenW_), 0);
        ASSERT_GT(screenH_, 0);
        ASSERT_GT(screenW_, 0);
    }
    void TearDown() override {
        // Runs before the scripted user is reset, so each test starts from the same state.
        discardAll();
        ScriptedUser::Reset();
    }
    int screenH_ = 0, screenW_ = 0;
};

}  // namespace

TEST_F(GenScreen, MaskCoversTheScreenAndNeverLessThan800By600) {
    const int panel = GenMasquerBureau(0x102030);
    ASSERT_GT(panel, 0);
    int h = 0, w = 0, top = -1, left = -1, colour = 0, titleBar = -1;
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    GetPanelAttribute(panel, ATTR_WIDTH, &w);
    GetPanelAttribute(panel, ATTR_TOP, &top);
    GetPanelAttribute(panel, ATTR_LEFT, &left);
    GetPanelAttribute(panel, ATTR_BACKCOLOR, &colour);
    GetPanelAttribute(panel, ATTR_TITLEBAR_VISIBLE, &titleBar);
    // A screen under 800 × 600 in either dimension expects an 800 × 600 mask; otherwise the mask
    // matches the screen.
    const bool small = screenH_ < 600 || screenW_ < 800;
    EXPECT_EQ(h, small ? 600 : screenH_);
    EXPECT_EQ(w, small ? 800 : screenW_);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(colour, 0x102030);
    EXPECT_EQ(titleBar, 0);
    EXPECT_EQ(GetActivePanel(), panel);   // displayed
    char title[64] = "x";
    GetPanelAttribute(panel, ATTR_TITLE, title);
    EXPECT_STREQ(title, "");
}

TEST_F(GenScreen, ScreenSmallerThanThePanel) {
    // dh and dw are added to the screen size. A 1 is expected when either dimension exceeds the
    // screen; a 0 when both are equal or smaller.
    struct Case { int dh, dw, smaller; } cases[] = {
        {0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {-1, -1, 0}, {-1, 1, 1}, {1, -1, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GenTailleEcranInferieurTaillePanel(screenH_ + c.dh, screenW_ + c.dw), c.smaller)
            << c.dh << ", " << c.dw;
}

TEST_F(GenScreen, PrintsTheActivePanelThroughTheDialog) {
    const int panel = LoadPanel(0, TEST_UIR, PANEL_PARENT);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);
    ASSERT_EQ(GetActivePanel(), panel);
    const std::string pdf = panelDir() + "/impression.pdf";
    // Removed first so that a "%PDF" header can only come from this print.
    std::remove(pdf.c_str());
    // The print dialog is answered with this path, and Pending() being 0 afterwards shows the
    // dialog took it.
    ScriptedUser::ChooseFile(pdf.c_str());
    SetWaitCursor(0);
    GenPrintPanel(1);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
    std::ifstream in(pdf, std::ios::binary);
    char head[5] = "";
    in.read(head, 4);
    EXPECT_EQ(std::string(head, 4), "%PDF");
    std::remove(pdf.c_str());
}
