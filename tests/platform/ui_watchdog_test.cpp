// The scripted user's watchdog: a script that cannot go on fails the test
// process loudly, naming the action; and an idle poll loop stays cheap.
#include "ui_test_support.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

using namespace uitest;

namespace {

class UiWatchdog : public UiTest {};

// Polls for five seconds, ten times the watchdog's time, however fast the
// passes go (one with an action pending does not wait); a watchdog that never
// fires ends the child normally, which fails the death test.
void pollForLong() {
    testwait::during(std::chrono::seconds(5), [] { GetUserEvent(0, nullptr, nullptr); });
    std::exit(0);
}

TEST_F(UiWatchdog, ActionThatCannotBePlayedFailsTheProcessNamingIt) {
    EXPECT_DEATH(
        {
            ScriptedUser::SetTimeout(0.5);
            ScriptedUser::Click(kFile, 2, 2);   // panel 2 is never displayed
            pollForLong();
        },
        "timed out after 0.5 s waiting to play Click\\(\"ui_test.uir\", 2, 2\\): panel 2 of "
        "ui_test.uir is not displayed");
}

TEST_F(UiWatchdog, DimmedTargetIsNamedAsTheObstacle) {
    EXPECT_DEATH(
        {
            const int p = load(0, 1);
            DisplayPanel(p);
            SetCtrlAttribute(p, 3, ATTR_DIMMED, 1);
            ScriptedUser::SetTimeout(0.5);
            ScriptedUser::Click(kFile, 1, 3);
            pollForLong();
        },
        "waiting to play Click\\(\"ui_test.uir\", 1, 3\\): the control is dimmed");
}

TEST_F(UiWatchdog, LoopThatNeverEndsAfterTheScriptFailsTheProcess) {
    EXPECT_DEATH(
        {
            const int p = load(0, 1);
            DisplayPanel(p);
            ScriptedUser::Click(kFile, 1, 3);
            pollUntil([] { return ScriptedUser::Pending() == 0; });
            ScriptedUser::SetTimeout(0.5);
            pollForLong();   // a loop whose end never comes
        },
        "kept polling for more than 0.5 s after the last scripted action, "
        "Click\\(\"ui_test.uir\", 1, 3\\), was played");
}

// Once the panel the script acted on is gone, later polling is not that
// panel's loop and does not fail the process.
TEST_F(UiWatchdog, PollingAfterThePanelIsGoneIsNoEndlessLoop) {
    const int p = LoadPanel(0, kFile, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    ScriptedUser::Click(kFile, 1, 3);
    ASSERT_EQ(pollCommit().control, 3);
    ASSERT_EQ(DiscardPanel(p), 0);
    ScriptedUser::SetTimeout(0.2);
    const auto start = std::chrono::steady_clock::now();
    int events = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600))
        events += GetUserEvent(0, nullptr, nullptr) != EVENT_NONE;
    EXPECT_EQ(events, 0);   // and the process is still alive
}

TEST_F(UiWatchdog, UnansweredMessagePopupFailsTheProcess) {
    EXPECT_DEATH(
        {
            const int p = load(0, 1);
            DisplayPanel(p);
            ScriptedUser::Click(kFile, 1, 3);
            pollUntil([] { return ScriptedUser::Pending() == 0; });
            ScriptedUser::SetTimeout(0.5);
            MessagePopup("Titre", "Nobody answers");
            std::exit(0);
        },
        "a message popup opened with no AnswerMessagePopup\\(\\) left in the script: title \"Titre\"");
}

TEST_F(UiWatchdog, ZeroTimeoutLetsTheScriptWait) {
    ScriptedUser::SetTimeout(0);
    ScriptedUser::Click(kFile, 2, 2);
    pollQuiet(std::chrono::seconds(1));   // twice the time the watchdogs above fire at
    EXPECT_EQ(ScriptedUser::Pending(), 1);
    // Resetting drops the action.
    ScriptedUser::Reset();
    EXPECT_EQ(ScriptedUser::Pending(), 0);
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

long voluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// An idle loop polling without end (as every window of the programs does)
// costs little of a core: when nothing is pending, each pass waits for the
// window system (about a millisecond) instead of spinning. A pass that waits
// puts the thread to sleep, which the system counts as a voluntary switch;
// a spinning loop makes almost none, however loaded the machine. The share
// of a core it costs is the benchmark's (bench_ui_idle), printed here only.
TEST_F(UiWatchdog, IdlePollLoopWaitsInsteadOfSpinning) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    pollPasses(50);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    const long switchesStart = voluntarySwitches();
    const long passes = 500;
    for (long i = 0; i < passes; ++i)
        GetUserEvent(0, nullptr, nullptr);
    const long sleeps = voluntarySwitches() - switchesStart;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double share = (processCpuSeconds() - cpuStart) / wall;
    std::printf("idle poll loop: %ld passes in %.2f s, %ld waits, %.1f %% of one core\n", passes, wall, sleeps,
                share * 100);
    EXPECT_GE(sleeps, passes / 2) << "the idle passes do not wait";
}

}  // namespace
