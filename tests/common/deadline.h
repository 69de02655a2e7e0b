// Waits of the tests. A wait ends as soon as what it awaits holds, and is
// bounded by a generous wall-clock deadline, never by a count of passes,
// polls or tries: how long a pass takes is the machine's business (a pass
// that has nothing to wait for ends at once on a fast idle machine, and may
// take long in the sanitizer build on a loaded one). A check that something
// does NOT happen looks for a fixed wall-clock time instead.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace testwait {

using Clock = std::chrono::steady_clock;

// Far beyond what the slowest build on a busy machine needs: only something
// that never comes is waited for that long.
constexpr std::chrono::seconds kDeadline{30};

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs step() until done() holds or `limit` has passed (done() is asked once
// more then). The failure says what was awaited, how long and how many steps.
template <class Done, class Step>
::testing::AssertionResult until(Done &&done, Step &&step, const std::string &what,
                                 Clock::duration limit = kDeadline) {
    const Clock::time_point start = Clock::now();
    long steps = 0;
    while (!done()) {
        if (Clock::now() - start >= limit) {
            if (done())
                break;
            return ::testing::AssertionFailure()
                   << "waited " << seconds(Clock::now() - start) << " s (" << steps << " passes) for " << what;
        }
        step();
        ++steps;
    }
    return ::testing::AssertionSuccess();
}

// As until(), sleeping `tick` between the looks: for what another process,
// another thread or the file system brings.
template <class Done>
::testing::AssertionResult sleepUntil(Done &&done, const std::string &what, Clock::duration limit = kDeadline,
                                      Clock::duration tick = std::chrono::milliseconds(10)) {
    return until(done, [tick] { std::this_thread::sleep_for(tick); }, what, limit);
}

// Runs step() for at least `span` of wall-clock time and at least minSteps
// times: the window in which something that must not happen would show.
template <class Step>
void during(Clock::duration span, Step &&step, long minSteps = 1) {
    const Clock::time_point start = Clock::now();
    for (long n = 0; n < minSteps || Clock::now() - start < span; ++n)
        step();
}

}  // namespace testwait
