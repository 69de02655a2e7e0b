// Events: commits from user actions only, callbacks before the poll returns,
// nested loops, one FIFO for all panels, shortcuts, close and resize to the
// panel callback.
#include "ui_test_support.h"

#include <cstdio>

#include <unistd.h>

using namespace uitest;

namespace {

class UiEvents : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
        ASSERT_EQ(DisplayPanel(p), 0);
    }
    int p = 0;
};

TEST_F(UiEvents, ClickRaisesOneCommitDeliveredToItsCallbackFirst) {
    ScriptedUser::Click(kFile, 1, 2);
    const Polled r = pollCommit();
    EXPECT_EQ(r.event, EVENT_COMMIT);
    EXPECT_EQ(r.panel, p);
    EXPECT_EQ(r.control, 2);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].panel, p);
    EXPECT_EQ(calls()[0].control, 2);
    EXPECT_EQ(calls()[0].event, EVENT_COMMIT);
    // One click, one commit.
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(UiEvents, CallbackRunsBeforeTheCommitIsReturned) {
    // The callback sees the commit while the poll has not returned yet.
    bool returned = false, callbackSawReturned = true;
    onCtrlCallback() = [&](int, int) { callbackSawReturned = returned; };
    ScriptedUser::Click(kFile, 1, 2);
    const Polled r = pollCommit();
    returned = true;
    EXPECT_EQ(r.control, 2);
    EXPECT_FALSE(callbackSawReturned);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(UiEvents, UserActionsOfEachKindCommitOnce) {
    struct Case {
        const char *name;
        std::function<void()> act;
        int control;
        int value;   // value read after the commit, -1 none
    } cases[] = {
        {"button", [] { ScriptedUser::Click(kFile, 1, 3); }, 3, -1},
        {"toggle", [] { ScriptedUser::Click(kFile, 1, 4); }, 4, 0},
        {"checkbox", [] { ScriptedUser::Click(kFile, 1, 5); }, 5, 1},
        {"ring by keyboard",
         [this] {
             SetActiveCtrl(p, 9);
             ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_DOWN);
         },
         9, 7},
        {"numeric arrow",
         [this] {
             SetActiveCtrl(p, 7);
             ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_UP);
         },
         7, 6},
        {"colour through the picker", [] { ScriptedUser::ChooseColour(kFile, 1, 12, 0xA0B0C0); }, 12, 0xA0B0C0},
    };
    for (const Case &c : cases) {
        c.act();
        const Polled r = pollCommit();
        EXPECT_EQ(r.event, EVENT_COMMIT) << c.name;
        EXPECT_EQ(r.control, c.control) << c.name;
        if (c.value >= 0) {
            int v = -1;
            EXPECT_EQ(GetCtrlVal(p, c.control, &v), 0) << c.name;
            EXPECT_EQ(v, c.value) << c.name;
        }
        EXPECT_TRUE(pollQuiet().empty()) << c.name << ": more than one commit";
    }
}

TEST_F(UiEvents, CommitsOfSeveralPanelsComeOneByOneInOrder) {
    const int other = load(0, 2);
    ASSERT_EQ(DisplayPanel(other), 0);
    ScriptedUser::Click(kFile, 1, 3);
    ScriptedUser::Click(kFile, 2, 2);
    ScriptedUser::Click(kFile, 1, 2);
    std::vector<Polled> commits;
    ASSERT_TRUE(pollUntil([&] { return commits.size() == 3; }, &commits));
    EXPECT_EQ(commits[0].panel, p);
    EXPECT_EQ(commits[0].control, 3);
    EXPECT_EQ(commits[1].panel, other);
    EXPECT_EQ(commits[1].control, 2);
    EXPECT_EQ(commits[2].panel, p);
    EXPECT_EQ(commits[2].control, 2);
}

// A callback may run a whole poll loop of its own (a modal box) and the
// outer loop goes on afterwards.
TEST_F(UiEvents, CallbackRunsANestedPollLoop) {
    int nestedPanel = 0;
    Polled nested;
    onCtrlCallback() = [&](int panel, int) {
        SetPanelAttribute(panel, ATTR_DIMMED, 1);
        nestedPanel = LoadPanel(panel, kFile, 2);
        DisplayPanel(nestedPanel);
        nested = pollCommit();
        DiscardPanel(nestedPanel);
        SetPanelAttribute(panel, ATTR_DIMMED, 0);
    };
    ScriptedUser::Click(kFile, 1, 2);
    ScriptedUser::Click(kFile, 2, 2);
    ScriptedUser::Click(kFile, 1, 3);
    const Polled outer = pollCommit();
    EXPECT_EQ(outer.panel, p);
    EXPECT_EQ(outer.control, 2);
    EXPECT_EQ(nested.panel, nestedPanel);
    EXPECT_EQ(nested.control, 2);
    onCtrlCallback() = nullptr;
    const Polled after = pollCommit();
    EXPECT_EQ(after.panel, p);
    EXPECT_EQ(after.control, 3);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(UiEvents, ShortcutKeyPressesItsButtonOnTheActivePanel) {
    ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_ESCAPE);
    Polled r = pollCommit();
    EXPECT_EQ(r.event, EVENT_COMMIT);
    EXPECT_EQ(r.control, 17);
    // Dimmed, the button takes no key.
    ASSERT_EQ(SetCtrlAttribute(p, 17, ATTR_DIMMED, 1), 0);
    ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_ESCAPE);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    EXPECT_TRUE(pollQuiet().empty());
    ASSERT_EQ(SetCtrlAttribute(p, 17, ATTR_DIMMED, 0), 0);
    // Another panel active: the key is not this panel's.
    const int other = load(0, 2);
    ASSERT_EQ(DisplayPanel(other), 0);
    ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_ESCAPE);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    EXPECT_TRUE(pollQuiet().empty());
}

TEST_F(UiEvents, MnemonicPressesTheButton) {
    // "__OK" is Alt+O.
    ScriptedUser::Key(kFile, 1, 'O', ScriptedUser::MOD_ALT);
    const Polled r = pollCommit();
    EXPECT_EQ(r.event, EVENT_COMMIT);
    EXPECT_EQ(r.control, 2);
}

TEST_F(UiEvents, HiddenAndDimmedControlsTakeNoClick) {
    int left = 0, top = 0;
    GetCtrlAttribute(p, 3, ATTR_LEFT, &left);
    GetCtrlAttribute(p, 3, ATTR_TOP, &top);
    for (int attribute : {ATTR_VISIBLE, ATTR_DIMMED}) {
        ASSERT_EQ(SetCtrlAttribute(p, 3, attribute, attribute == ATTR_VISIBLE ? 0 : 1), 0);
        ScriptedUser::ClickAt(kFile, 1, left + 10, top + 10);
        ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
        EXPECT_TRUE(pollQuiet().empty()) << attribute;
        ASSERT_EQ(SetCtrlAttribute(p, 3, attribute, attribute == ATTR_VISIBLE ? 1 : 0), 0);
    }
    // The same click on the control as it is now commits.
    ScriptedUser::ClickAt(kFile, 1, left + 10, top + 10);
    const Polled r = pollCommit();
    EXPECT_EQ(r.control, 3);
    // A scripted click on a dimmed control waits until the control takes input.
    ASSERT_EQ(SetCtrlAttribute(p, 3, ATTR_DIMMED, 1), 0);
    ScriptedUser::Click(kFile, 1, 3);
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_EQ(ScriptedUser::Pending(), 1);
    ASSERT_EQ(SetCtrlAttribute(p, 3, ATTR_DIMMED, 0), 0);
    EXPECT_EQ(pollCommit().control, 3);
}

TEST_F(UiEvents, IndicatorTakesNoInput) {
    ASSERT_EQ(SetCtrlAttribute(p, 4, ATTR_CTRL_MODE, VAL_INDICATOR), 0);
    int left = 0, top = 0;
    GetCtrlAttribute(p, 4, ATTR_LEFT, &left);
    GetCtrlAttribute(p, 4, ATTR_TOP, &top);
    ScriptedUser::ClickAt(kFile, 1, left + 5, top + 5);
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    EXPECT_TRUE(pollQuiet().empty());
    int v = -1;
    GetCtrlVal(p, 4, &v);
    EXPECT_EQ(v, 1);   // unchanged
}

TEST_F(UiEvents, CloseRequestGoesToThePanelCallbackAndClosesNothing) {
    const int q = load(0, 3);
    ASSERT_EQ(DisplayPanel(q), 0);
    ScriptedUser::Close(kFile, 3);
    ASSERT_TRUE(pollUntil([] { return !calls().empty(); }));
    EXPECT_TRUE(pollQuiet().empty()) << "a close is no commit";
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].panel, q);
    EXPECT_EQ(calls()[0].event, EVENT_CLOSE);
    // Still there and shown: a click on it is played.
    ScriptedUser::Click(kFile, 3, 2);
    EXPECT_EQ(pollCommit().panel, q);
    // A panel without callback: the close does nothing at all.
    ScriptedUser::Close(kFile, 1);
    ScriptedUser::Click(kFile, 1, 3);
    EXPECT_EQ(pollCommit().panel, p);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(UiEvents, UserResizeRaisesEventTwelveProgramResizeNone) {
    const int q = load(0, 3);
    ASSERT_EQ(DisplayPanel(q), 0);
    ASSERT_EQ(SetPanelSize(q, 250, 350), 0);
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_TRUE(calls().empty());
    int h = 0, w = 0;
    GetPanelAttribute(q, ATTR_HEIGHT, &h);
    GetPanelAttribute(q, ATTR_WIDTH, &w);
    EXPECT_EQ(h, 250);
    EXPECT_EQ(w, 350);
    ScriptedUser::Resize(kFile, 3, 280, 390);
    ASSERT_TRUE(pollUntil([] { return !calls().empty(); }));
    EXPECT_EQ(calls()[0].panel, q);
    EXPECT_EQ(calls()[0].event, EVENT_PANEL_SIZE);
    GetPanelAttribute(q, ATTR_HEIGHT, &h);
    GetPanelAttribute(q, ATTR_WIDTH, &w);
    EXPECT_EQ(h, 280);
    EXPECT_EQ(w, 390);
    pollQuiet();
    EXPECT_EQ(calls().size(), 1u);
}

// Drawing takes no input and runs no callback: the action waits for the poll.
TEST_F(UiEvents, ProcessDrawEventsTakesNoInput) {
    ScriptedUser::Click(kFile, 1, 2);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ProcessDrawEvents(), 0);
    EXPECT_EQ(ScriptedUser::Pending(), 1);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(pollCommit().control, 2);
    EXPECT_EQ(calls().size(), 1u);
}

// Keys the user presses while the program blocks (serial work, pauses) are
// kept for the next poll: drawing takes none of them, none is lost.
TEST_F(UiEvents, KeysPressedWhileTheProgramBlocksWaitForTheNextPoll) {
    ASSERT_EQ(ResetTextBox(p, 11, ""), 0);
    ASSERT_EQ(SetActiveCtrl(p, 11), 0);
    pollPasses(5);
    ASSERT_EQ(ScriptedUser::SendKeyNow(kFile, 1, 'A'), 0);
    ASSERT_EQ(ScriptedUser::SendKeyNow(kFile, 1, ScriptedUser::KEY_ESCAPE), 0);
    // Blocking work that only draws.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(ProcessDrawEvents(), 0);
        usleep(2000);
    }
    char text[8] = "?";
    ASSERT_EQ(GetCtrlVal(p, 11, text), 0);
    EXPECT_STREQ(text, "") << "drawing took the typed key";
    EXPECT_TRUE(calls().empty());
    // The next poll takes them: the letter is typed, Escape presses button 17.
    const Polled r = pollCommit();
    EXPECT_EQ(r.control, 17);
    ASSERT_EQ(GetCtrlVal(p, 11, text), 0);
    EXPECT_STREQ(text, "a");
}

}  // namespace
