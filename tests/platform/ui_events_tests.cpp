// Events: commits from user actions only, callbacks before the poll returns,
// nested loops, close and resize to the panel callback.
#include "ui_test_support.h"

using namespace uitest;

namespace {

class UiEvents : public UiTest {};

TEST_F(UiEvents, ClickRaisesOneCommitDeliveredToItsCallbackFirst) {
    const int p = load(0, 1);
    ASSERT_GT(p, 0) << GetUIErrorString(p);
    ASSERT_EQ(DisplayPanel(p), 0);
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
    EXPECT_TRUE(pollPasses(20).empty());
    EXPECT_EQ(calls().size(), 1u);
}

}  // namespace
