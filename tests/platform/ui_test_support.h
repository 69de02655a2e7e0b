// Shared fixture of the user-interface tests: the test panel files, callback
// records and poll loops. A poll that waits for something ends as soon as it
// holds and is bounded by a generous wall-clock deadline (common/deadline.h),
// never by a count of polls: a pass with a scripted action pending does not
// wait, so a count of passes may end at once on a fast machine.
#pragma once

#include "common/deadline.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace uitest {

// Directory of this file's panels.
inline std::string panelDir() {
    std::string f = __FILE__;
    return f.substr(0, f.rfind('/')) + "/panels";
}

constexpr const char *kFile = "ui_test.uir";

struct Call {
    int panel, control, event;
};

// Calls seen by the test callbacks, in order.
inline std::vector<Call> &calls() {
    static std::vector<Call> c;
    return c;
}
// Run by the control callback when set (a nested loop, for instance).
inline std::function<void(int, int)> &onCtrlCallback() {
    static std::function<void(int, int)> f;
    return f;
}

inline int ctrlCb(int panel, int control, int event, void *, int, int) {
    calls().push_back({panel, control, event});
    if (onCtrlCallback())
        onCtrlCallback()(panel, control);
    return 0;
}
inline int panelCb(int panel, int event, void *, int, int) {
    calls().push_back({panel, 0, event});
    return 0;
}

struct Polled {
    int event = EVENT_NONE, panel = 0, control = 0;
};

inline Polled pollOnce() {
    Polled r;
    r.event = GetUserEvent(0, &r.panel, &r.control);
    return r;
}

// Polls until a commit arrives (a failure of the test when none comes).
inline Polled pollCommit(testwait::Clock::duration limit = testwait::kDeadline) {
    Polled r;
    const ::testing::AssertionResult got =
        testwait::until([&] { return r.event == EVENT_COMMIT; }, [&] { r = pollOnce(); }, "a commit", limit);
    if (!got) {
        ADD_FAILURE() << got.message();
        return Polled{};
    }
    return r;
}

// Polls until cond() holds; the commits taken meanwhile go to *commits when
// given. Checked with ASSERT_TRUE, a failure names the condition.
inline ::testing::AssertionResult pollUntil(const std::function<bool()> &cond, std::vector<Polled> *commits = nullptr,
                                            testwait::Clock::duration limit = testwait::kDeadline) {
    return testwait::until(
        cond,
        [commits] {
            const Polled r = pollOnce();
            if (r.event == EVENT_COMMIT && commits)
                commits->push_back(r);
        },
        "the condition", limit);
}

// Polls for `quiet` of wall-clock time, and 30 passes at least, keeping the
// commits: what must not happen (a commit, a callback) has had the time to.
constexpr std::chrono::milliseconds kQuiet{300};
inline std::vector<Polled> pollQuiet(testwait::Clock::duration quiet = kQuiet) {
    std::vector<Polled> commits;
    testwait::during(
        quiet,
        [&] {
            const Polled r = pollOnce();
            if (r.event == EVENT_COMMIT)
                commits.push_back(r);
        },
        30);
    return commits;
}

// Polls exactly n passes, keeping the commits: a drain of what the program
// has queued itself, never a wait for what takes time to come.
inline std::vector<Polled> pollPasses(int n) {
    std::vector<Polled> commits;
    for (int i = 0; i < n; ++i) {
        const Polled r = pollOnce();
        if (r.event == EVENT_COMMIT)
            commits.push_back(r);
    }
    return commits;
}

// Every test runs in the panel directory with a fresh script; the panels it
// loads through load() are discarded afterwards.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[4096];
        oldCwd_ = getcwd(buf, sizeof buf) ? buf : "";
        ASSERT_EQ(chdir(panelDir().c_str()), 0);
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        RegisterCtrlCallback("UiTestCtrlCb", ctrlCb);
        RegisterPanelCallback("UiTestPanelCb", panelCb);
        calls().clear();
        onCtrlCallback() = nullptr;
        // Leftovers of earlier tests.
        pollPasses(3);
    }
    void TearDown() override {
        for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
            DiscardPanel(*it);
        SetMouseCursor(VAL_DEFAULT_CURSOR);
        SetWaitCursor(0);
        ScriptedUser::Reset();
        onCtrlCallback() = nullptr;
        if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << oldCwd_;
    }
    int load(int parent, int number, const char *file = kFile) {
        const int h = LoadPanel(parent, file, number);
        if (h > 0)
            loaded_.push_back(h);
        return h;
    }
    std::vector<int> loaded_;
    std::string oldCwd_;
};

}  // namespace uitest
