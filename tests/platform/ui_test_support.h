// Shared fixture of the user-interface tests: the test panel files, callback
// records and bounded poll loops (bounded by a count of polls, never by time).
#pragma once

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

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

// Polls until a commit arrives or maxPolls passes have run.
inline Polled pollCommit(int maxPolls = 20000) {
    Polled r;
    for (int i = 0; i < maxPolls; ++i) {
        r.event = GetUserEvent(0, &r.panel, &r.control);
        if (r.event == EVENT_COMMIT)
            return r;
    }
    return Polled{};
}

// Polls until cond() holds or maxPolls passes ran; the commits taken meanwhile
// go to *commits when given.
inline bool pollUntil(const std::function<bool()> &cond, int maxPolls = 20000,
                      std::vector<Polled> *commits = nullptr) {
    for (int i = 0; i < maxPolls; ++i) {
        if (cond())
            return true;
        Polled r;
        r.event = GetUserEvent(0, &r.panel, &r.control);
        if (r.event == EVENT_COMMIT && commits)
            commits->push_back(r);
    }
    return cond();
}

// Polls exactly n passes, keeping the commits.
inline std::vector<Polled> pollPasses(int n) {
    std::vector<Polled> commits;
    for (int i = 0; i < n; ++i) {
        Polled r;
        r.event = GetUserEvent(0, &r.panel, &r.control);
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
