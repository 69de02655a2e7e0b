// Directories, time, date and launched programs of the run-time utilities.
#include "common/deadline.h"
#include "platform/util/util.h"
#include "platform/util/util_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns the current directory, or an empty string when getcwd fails (for example, a path longer
// than the 4096-byte buffer). An empty result then fails the comparison it feeds instead of
// building a string from an unset buffer.
std::string cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// True when stat succeeds on the path, whatever kind of file it is. The tests use it to see
// whether a script has created its marker file.
bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A scratch directory, removed with what it holds; the current directory is
// restored on leaving.
class UtilDir : public ::testing::Test {
protected:
    // mkdtemp replaces the six X with a unique suffix and creates the directory, so parallel runs
    // get separate directories. The directory in force before the test is saved so that a test may
    // chdir into the scratch directory.
    void SetUp() override {
        char tmpl[] = "/tmp/r6t-util-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        oldCwd_ = cwd();
    }
    // Goes back to the saved directory before removing the scratch one, since a test may be
    // standing inside it. The removal runs through the shell with the path in single quotes, and
    // either failure is reported without aborting.
    void TearDown() override {
        if (chdir(oldCwd_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << oldCwd_;
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << dir_;
    }
    // Creates or truncates the file, then sets its mode: 0755 gives a runnable script, 0644 a
    // plain file that a launch must refuse. The ofstream is a temporary, so it is closed at the
    // end of its statement and the content is on disk before chmod.
    std::string write(const std::string &name, const std::string &content, mode_t mode) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << content;
        chmod(path.c_str(), mode);
        return path;
    }
    // A program that runs until the flag file appears.
    std::string waiter(const std::string &flag) {
        // The script checks for the flag every 20 ms, so it keeps running until the test writes
        // the flag and ends shortly after.
        return write("waiter.sh",
                     "#!/bin/sh\nwhile [ ! -e '" + flag + "' ]; do sleep 0.02; done\n", 0755);
    }
    // Polls until the program is reported ended or an error; a generous
    // bound only stops a broken implementation from hanging the test.
    static int waitEnd(int handle) {
        // ExecutableHasTerminated answers 0 while the program runs. The loop leaves on 1 (ended),
        // on a negative error, or at the sixty-second deadline, and returns the last answer, which
        // is still 0 after a timeout, so the caller's check fails.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int r = 0;
        while ((r = ExecutableHasTerminated(handle)) == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return r;
    }
    std::string dir_;
    std::string oldCwd_;
};

}  // namespace

// The expected directory is the path of /proc/self/exe cut at its last slash: "/a/b/test_util"
// gives "/a/b".
TEST(UtilProjectDir, IsTheExecutablesDirectoryWithoutSeparator) {
    char exe[4096];
    // readlink writes no terminator, so one byte of the buffer is held back for the one written
    // next.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    std::string expected(exe);
    expected.erase(expected.find_last_of('/'));

    char dir[260];
    ASSERT_EQ(GetProjectDir(dir), 0);
    EXPECT_EQ(std::string(dir), expected);
    // No trailing separator: the character just before the terminator must not be a slash.
    EXPECT_NE(dir[std::strlen(dir) - 1], '/');
}

TEST(UtilProjectDir, BoundedByTheBufferSize) {
    char full[4096];
    ASSERT_EQ(GetProjectDir(full, sizeof full), 0);
    // need counts the terminator: a 20-character path gives need = 21.
    const int need = static_cast<int>(std::strlen(full)) + 1;

    std::string exact(need + 8, 'x');
    // A buffer of exactly need bytes succeeds, and the byte at index need keeps its 'x'.
    EXPECT_EQ(GetProjectDir(&exact[0], need), 0);
    EXPECT_STREQ(exact.c_str(), full);
    EXPECT_EQ(exact[need], 'x');   // nothing written past the size

    std::string shortBuf(need + 8, 'x');
    // One byte short fails and leaves an empty string at index 0, but writes nothing further, so
    // index need - 1 is still 'x'.
    EXPECT_LT(GetProjectDir(&shortBuf[0], need - 1), 0);
    EXPECT_EQ(shortBuf[0], '\0');
    EXPECT_EQ(shortBuf[need - 1], 'x');

    char one[1] = {'x'};
    // Sizes of zero or below fail without touching the buffer; a null buffer fails too.
    EXPECT_LT(GetProjectDir(one, 0), 0);
    EXPECT_EQ(one[0], 'x');
    EXPECT_LT(GetProjectDir(one, -5), 0);
    EXPECT_LT(GetProjectDir(nullptr, 260), 0);
}

TEST_F(UtilDir, SetDirChangesTheCurrentDirectory) {
    // realpath resolves any symbolic link in the /tmp path, so the comparison with getcwd, which
    // returns the resolved path, holds.
    ASSERT_EQ(SetDir(dir_.c_str()), 0);
    char real[4096];
    ASSERT_NE(realpath(dir_.c_str(), real), nullptr);
    EXPECT_EQ(cwd(), std::string(real));

    std::string before = cwd();
    // A missing directory, an empty string and a null pointer each give a negative result and
    // leave the current directory where it was.
    EXPECT_LT(SetDir((dir_ + "/missing").c_str()), 0);
    EXPECT_LT(SetDir(""), 0);
    EXPECT_LT(SetDir(nullptr), 0);
    EXPECT_EQ(cwd(), before);
}

TEST(UtilTime, TimerIsSteadyAndDelayBlocksAtLeastItsTime) {
    double t0 = Timer();
    double prev = t0;
    // Timer must never go backwards over 1000 consecutive reads. Delay must last at least its
    // argument, measured once with Timer and once with steady_clock.
    for (int i = 0; i < 1000; ++i) {
        double t = Timer();
        ASSERT_GE(t, prev);
        prev = t;
    }
    Delay(0.2);
    EXPECT_GE(Timer() - t0, 0.2);
    auto s0 = std::chrono::steady_clock::now();
    Delay(0.05);
    EXPECT_GE(std::chrono::steady_clock::now() - s0, std::chrono::milliseconds(50));
}

// The journal keeps each pause as it was asked, in order, whatever its
// value, only while recording; Delay sleeps as before meanwhile.
TEST(UtilProbe, JournalKeepsEachPauseAsAsked) {
    namespace probe = r6tutil::probe;
    // A pause made before the start; the next line checks that it is not in the journal.
    Delay(0.01);
    probe::startJournal();
    EXPECT_TRUE(probe::journal().empty()) << "nothing before the start";
    const double t0 = Timer();
    Delay(0.2);
    EXPECT_GE(Timer() - t0, 0.2);
    Delay(0.05);
    // Zero, negative and repeating values are kept exactly as given. journalText prints each in
    // its shortest form, so 1/3 appears with sixteen 3s. journalBytes stays empty because only
    // pauses were recorded.
    Delay(0.0);
    Delay(-1.0);
    Delay(1.0 / 3.0);
    const std::vector<probe::Event> j = probe::journal();
    const double asked[] = {0.2, 0.05, 0.0, -1.0, 1.0 / 3.0};
    ASSERT_EQ(j.size(), 5u);
    for (size_t i = 0; i < j.size(); ++i) {
        EXPECT_EQ(j[i].kind, probe::Event::Pause) << i;
        EXPECT_EQ(j[i].seconds, asked[i]) << i;
    }
    EXPECT_EQ(probe::journalText(), "(0.2)(0.05)(0)(-1)(0.3333333333333333)");
    EXPECT_EQ(probe::journalBytes(), "");
    // clearJournal empties the journal but recording goes on, so the next pause is its only entry.
    // After stopJournal, a pause leaves the journal empty.
    probe::clearJournal();
    Delay(0.001);
    EXPECT_EQ(probe::journalText(), "(0.001)");
    probe::stopJournal();
    Delay(0.001);
    EXPECT_TRUE(probe::journal().empty());
    probe::startJournal();
    EXPECT_TRUE(probe::journal().empty()) << "a new start begins empty";
    probe::stopJournal();
}

// The hook runs at each recorded pause, on the caller's thread, once the
// pause is in the journal and before it is slept; stopping forgets it.
TEST(UtilProbe, HookRunsAtEachPauseBeforeItIsSlept) {
    namespace probe = r6tutil::probe;
    std::vector<std::string> seen;
    std::vector<double> startedAt;
    const std::thread::id caller = std::this_thread::get_id();
    probe::startJournal();
    // Each call stores the journal text at that moment with the pause, which std::to_string prints
    // with six decimals. "(0.2)@0.200000" thus shows that the pause is journaled before the hook
    // runs.
    probe::onPause([&](double s) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        seen.push_back(probe::journalText() + "@" + std::to_string(s));
        startedAt.push_back(Timer());
    });
    const double t0 = Timer();
    Delay(0.2);
    const double t1 = Timer();
    Delay(0.05);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "(0.2)@0.200000");
    EXPECT_EQ(seen[1], "(0.2)(0.05)@0.050000");
    // startedAt[0] falls before t1, so the hook ran before Delay returned; at least 0.2 s passes
    // between the hook and t1, so the whole pause was slept after it.
    EXPECT_LT(startedAt[0] - t0, t1 - t0) << "before the sleep";
    EXPECT_GE(t1 - startedAt[0], 0.2) << "the whole pause still slept after the hook";
    probe::stopJournal();
    // After a stop and a new start, a pause no longer reaches the hook, so seen keeps its two
    // entries.
    probe::startJournal();
    Delay(0.001);
    EXPECT_EQ(seen.size(), 2u) << "the hook is forgotten";
    probe::stopJournal();
}

TEST(UtilTime, DateAndTimeAreLocal) {
    // A zone fourteen hours east of UTC makes local and UTC differ in the hour.
    const char *oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "ABC-14", 1);
    tzset();
    // The date and the time are read between two time() calls. If the second changed, midnight or
    // the minute may have turned between GetSystemDate and GetSystemTime, so they are read again,
    // up to three attempts. gmtime of the instant plus 14 h equals local time in this zone.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t before = std::time(nullptr);
        int month = 0, day = 0, year = 0, h = -1, m = -1, s = -1;
        ASSERT_EQ(GetSystemDate(&month, &day, &year), 0);
        ASSERT_EQ(GetSystemTime(&h, &m, &s), 0);
        std::time_t after = std::time(nullptr);
        if (before != after)
            continue;   // a second went by between the calls: read again
        std::time_t shifted = before + 14 * 3600;
        std::tm utc;
        gmtime_r(&shifted, &utc);
        EXPECT_EQ(year, utc.tm_year + 1900);
        EXPECT_EQ(month, utc.tm_mon + 1);
        EXPECT_EQ(day, utc.tm_mday);
        EXPECT_EQ(h, utc.tm_hour);
        EXPECT_EQ(m, utc.tm_min);
        EXPECT_EQ(s, utc.tm_sec);
        break;
    }
    // Restores TZ as found, either to its old value or unset, and tzset rereads it so later tests
    // get the original zone.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(UtilTruncate, IntegralPartTowardZero) {
    // Truncation goes toward zero: -2.7 gives -2.0, not -3.0. 1e15 + 0.5 is exactly representable
    // (doubles there are spaced by 0.125), so the case really drops a fraction.
    struct Case { double x, expected; } cases[] = {
        {2.7, 2.0}, {-2.7, -2.0}, {0.5, 0.0}, {-0.5, 0.0}, {3.0, 3.0},
        {-1.0, -1.0}, {1e15 + 0.5, 1e15}, {-123456.999, -123456.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TruncateRealNumber(c.x), c.expected) << c.x;
}

TEST_F(UtilDir, LaunchedProgramIsTrackedUntilItEnds) {
    std::string flag = dir_ + "/flag";
    std::string prog = waiter(flag);
    int handle = -1;
    ASSERT_EQ(LaunchExecutableEx(prog.c_str(), 1, &handle), 0);
    ASSERT_GT(handle, 0);
    // The handle answers 0 while the script waits and 1 once it has ended, and keeps answering 1.
    // After retirement the handle is unknown, so both calls answer negative.
    EXPECT_EQ(ExecutableHasTerminated(handle), 0);   // waits for the flag
    EXPECT_EQ(ExecutableHasTerminated(handle), 0);
    std::ofstream(flag) << "go";
    EXPECT_EQ(waitEnd(handle), 1);
    EXPECT_EQ(ExecutableHasTerminated(handle), 1);   // the end is kept
    EXPECT_EQ(RetireExecutableHandle(handle), 0);
    EXPECT_LT(ExecutableHasTerminated(handle), 0);
    EXPECT_LT(RetireExecutableHandle(handle), 0);
}

TEST_F(UtilDir, ProgramEndedBeforeTheFirstTestGivesOne) {
    std::string done = dir_ + "/done";
    std::string prog = write("quick.sh", "#!/bin/sh\n: > '" + done + "'\n", 0755);
    int handle = -1;
    ASSERT_EQ(LaunchExecutableEx(prog.c_str(), 1, &handle), 0);
    // Let it end with no call on its handle, then the first call sees the end.
    ASSERT_TRUE(testwait::sleepUntil([&] { return exists(done); }, "the program's file " + done));
    EXPECT_EQ(waitEnd(handle), 1);
    EXPECT_EQ(ExecutableHasTerminated(handle), 1);
    RetireExecutableHandle(handle);
}

TEST_F(UtilDir, TwoProgramsHaveTheirOwnHandles) {
    std::string flag = dir_ + "/flag";
    std::string prog = waiter(flag);
    std::string quick = write("quick.sh", "#!/bin/sh\nexit 3\n", 0755);
    int a = -1, b = -1;
    ASSERT_EQ(LaunchExecutableEx(prog.c_str(), 1, &a), 0);
    ASSERT_EQ(LaunchExecutableEx(quick.c_str(), 1, &b), 0);
    // Each launch gets its own handle. The quick script's exit status 3 still counts as ended,
    // while the waiter stays running until its flag appears.
    EXPECT_NE(a, b);
    EXPECT_EQ(waitEnd(b), 1);   // an exit code other than 0 is still an end
    EXPECT_EQ(ExecutableHasTerminated(a), 0);
    std::ofstream(flag) << "go";
    EXPECT_EQ(waitEnd(a), 1);
    RetireExecutableHandle(a);
    RetireExecutableHandle(b);
}

TEST_F(UtilDir, FailedLaunchLeavesTheHandleUntouched) {
    mkdir((dir_ + "/folder").c_str(), 0755);
    std::string plain = write("plain.sh", "#!/bin/sh\nexit 0\n", 0644);
    std::string badInterp = write("bad.sh", "#!/nonexistent/interpreter\n", 0755);
    struct Case { std::string path; const char *what; } cases[] = {
        {dir_ + "/missing", "missing file"},
        {dir_ + "/folder", "directory"},
        {plain, "not executable"},
        {badInterp, "interpreter missing"},
        {"", "empty path"},
    };
    // Each failing launch returns a negative value and leaves the handle at -1. The script with a
    // missing interpreter is an executable regular file, so only the exec itself fails, and the
    // launch call must still report it.
    for (const Case &c : cases) {
        int handle = -1;
        EXPECT_LT(LaunchExecutableEx(c.path.c_str(), 1, &handle), 0) << c.what;
        EXPECT_EQ(handle, -1) << c.what;
    }
    int handle = -1;
    EXPECT_LT(LaunchExecutableEx(nullptr, 1, &handle), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_LT(LaunchExecutableEx(plain.c_str(), 1, nullptr), 0);
}

TEST_F(UtilDir, PathIsRunAsItIsWithNoShellNorSearch) {
    // Shell syntax in the name is part of the name: a shell would create
    // "injected" in the current directory.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::string marker = dir_ + "/injected";
    std::string ran = dir_ + "/ran";
    std::string name = "a b;touch injected";
    std::string prog = write("x", "#!/bin/sh\n: > '" + ran + "'\n", 0755);
    // The name holds a space and a semicolon. Run through a shell with dir_ as the current
    // directory, it would split at ';' and create "injected". The "ran" file proves that the
    // script itself was run under that name.
    std::string odd = dir_ + "/" + name;
    ASSERT_EQ(rename(prog.c_str(), odd.c_str()), 0);
    int handle = -1;
    ASSERT_EQ(LaunchExecutableEx(odd.c_str(), 1, &handle), 0);
    EXPECT_EQ(waitEnd(handle), 1);
    EXPECT_TRUE(exists(ran));
    EXPECT_FALSE(exists(marker));
    RetireExecutableHandle(handle);

    // A bare name is a file of the current directory, not a command of PATH.
    handle = -1;
    // "sh" can be found through PATH but is not in dir_, so the refusal shows that a bare name is
    // resolved against the current directory, where local.sh then runs.
    EXPECT_LT(LaunchExecutableEx("sh", 1, &handle), 0);
    EXPECT_EQ(handle, -1);
    write("local.sh", "#!/bin/sh\nexit 0\n", 0755);
    EXPECT_EQ(LaunchExecutableEx("local.sh", 1, &handle), 0);
    EXPECT_EQ(waitEnd(handle), 1);
    RetireExecutableHandle(handle);
}

TEST_F(UtilDir, RetiringARunningProgramLetsItGoOn) {
    std::string flag = dir_ + "/flag";
    std::string after = dir_ + "/after";
    std::string prog = write("waiter.sh",
                             "#!/bin/sh\nwhile [ ! -e '" + flag + "' ]; do sleep 0.02; done\n: > '" +
                                 after + "'\n",
                             0755);
    int handle = -1;
    ASSERT_EQ(LaunchExecutableEx(prog.c_str(), 1, &handle), 0);
    // Retiring makes the handle unknown at once but does not stop the program: once the flag
    // appears, the script still creates its "after" file.
    EXPECT_EQ(RetireExecutableHandle(handle), 0);
    EXPECT_LT(ExecutableHasTerminated(handle), 0);
    std::ofstream(flag) << "go";
    EXPECT_TRUE(testwait::sleepUntil([&] { return exists(after); }, "the retired program's file " + after));
}

TEST(UtilHandles, UnknownHandlesAreErrors) {
    // None of these values came from a launch, so each must answer negative, 0 included.
    for (int h : {-1, 0, 1 << 30})
        EXPECT_LT(ExecutableHasTerminated(h), 0) << h;
    EXPECT_LT(RetireExecutableHandle(-1), 0);
    EXPECT_LT(RetireExecutableHandle(1 << 30), 0);
}
