// The selector kind: a row of exclusive choices valued by their items.
#include "ui_test_support.h"

#include <cstdlib>

using namespace uitest;

namespace {

constexpr const char *kSel = "ui_selector.uir";

class UiSelector : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1, kSel);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
    }
    int value() {
        int v = -1;
        EXPECT_EQ(GetCtrlVal(p, 6, &v), 0);
        return v;
    }
    int p = 0;
};

TEST_F(UiSelector, ItemsValuesAndRefusals) {
    int n = 0;
    ASSERT_EQ(GetNumListItems(p, 6, &n), 0);
    EXPECT_EQ(n, 4);
    char label[16];
    int v = 0;
    ASSERT_EQ(GetLabelFromIndex(p, 6, 3, label), 0);
    EXPECT_STREQ(label, "Z");
    ASSERT_EQ(GetValueFromIndex(p, 6, 3, &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(value(), 0) << "the first choice is taken at load";
    EXPECT_EQ(SetCtrlVal(p, 6, 7), 0);
    EXPECT_EQ(value(), 7);
    EXPECT_EQ(SetCtrlVal(p, 6, 3), UIE_BadValue) << "no item has that value";
    EXPECT_EQ(value(), 7);
    EXPECT_EQ(GetLabelFromIndex(p, 6, 4, label), UIE_BadIndex);
    pollQuiet();
    EXPECT_TRUE(calls().empty()) << "a program's choice raises no event";
}

TEST_F(UiSelector, UserChoiceCommitsItsValue) {
    ASSERT_EQ(DisplayPanel(p), 0);
    ScriptedUser::ClickAt(kSel, 1, 10 + 10, 20 + 12);      // the first choice's mark
    ScriptedUser::Key(kSel, 1, ScriptedUser::KEY_RIGHT);   // the next choice
    ScriptedUser::Key(kSel, 1, ScriptedUser::KEY_RIGHT);
    std::vector<Polled> commits;
    ASSERT_TRUE(pollUntil([&] { return ScriptedUser::Pending() == 0 && commits.size() >= 3; }, &commits));
    EXPECT_EQ(value(), 2);
    for (const Polled &c : commits)
        EXPECT_EQ(c.control, 6);
    EXPECT_EQ(calls().size(), commits.size()) << "each choice reaches the callback too";
}

// White labels and white marks on a black panel: the labels show, and the
// chosen mark's dot stands out from its white fill.
TEST_F(UiSelector, WhiteOnWhiteStillShowsTheChoice) {
    ASSERT_EQ(DisplayPanel(p), 0);
    pollPasses(5);
    int white = 0;
    for (int y = 20; y < 44; ++y)
        for (int x = 10; x < 270; ++x) {
            const int c = ScriptedUser::PrintedPixel(p, x, y);
            white += c == 0xFFFFFF;
        }
    EXPECT_GT(white, 100) << "labels and marks drawn";
    // The first mark chosen, then not: its dot shows against the white fill.
    const std::vector<int> chosen = ScriptedUser::PrintedPixels(p, 10, 20, 20, 24);
    ASSERT_EQ(SetCtrlVal(p, 6, 7), 0);
    pollPasses(5);
    const std::vector<int> notChosen = ScriptedUser::PrintedPixels(p, 10, 20, 20, 24);
    ASSERT_EQ(chosen.size(), notChosen.size());
    int differ = 0;
    for (size_t i = 0; i < chosen.size(); ++i)
        differ += std::abs((chosen[i] & 0xFF) - (notChosen[i] & 0xFF)) > 0x80;
    EXPECT_GT(differ, 3) << "the chosen mark shows a dot that stands out from its fill";
}

}  // namespace
