// Run-time start-up: the window system probe, the numeric locale, a second
// start-up. Each case runs this test program again as a child process
// (--runtime-probe MODE) with the environment it needs, since the start-up can
// be seen only once per process.
#include "common/runtime_main.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets runProbe copy the test's own environment into the child's.
extern char **environ;

// ---- the child side ------------------------------------------------------------------
namespace {

// Reads the mode from argv[2], so argv must hold the program, the flag and the mode. Each mode
// prints key=value lines for the parent to parse; an unknown mode prints no such line and exits
// with 2.
int runtimeProbe(int argc, char **argv) {
    const std::string m = argv[2];
    if (m == "init") {
        std::printf("init=%d\n", InitRunTime(argc, argv));
        return 0;
    }
    if (m == "locale") {
        // Takes the locale from the environment before the start-up, so any numeric locale seen
        // afterwards is the start-up's doing; setlocale returns null when the named locale is not
        // installed, printed as "(none)".
        const char *before = std::setlocale(LC_ALL, "");
        std::printf("environment-locale=%s\n", before ? before : "(none)");
        std::printf("init=%d\n", InitRunTime(argc, argv));
        std::printf("numeric=%s\n", std::setlocale(LC_NUMERIC, nullptr));
        char buf[64];
        // With '.' as decimal point this prints "1.50" and scans n=1 with 0.250; under a comma
        // locale the printed text has a comma and %lf stops at the '.', leaving a different value.
        std::snprintf(buf, sizeof buf, "%.2f", 1.5);
        std::printf("printed=%s\n", buf);
        double x = 0;
        const int n = std::sscanf("X=0.25Y", "X=%lfY", &x);
        std::printf("scanned=%d %.3f\n", n, x);
        return 0;
    }
    if (m == "twice") {
        // Both start-ups are taken before any panel exists, so the panel made next belongs to the
        // running application and can be tried again after the close and after the third start-up.
        const int a = InitRunTime(argc, argv);
        const int b = InitRunTime(argc, argv);
        const int panel = NewPanel(0, "", 10, 10, 50, 50);
        DisplayPanel(panel);
        CloseRunTime();
        std::printf("after-close=%d\n", DisplayPanel(panel));
        const int c = InitRunTime(argc, argv);
        std::printf("first=%d second=%d again=%d\n", a, b, c);
        std::printf("old-panel=%d\n", DisplayPanel(panel));
        CloseRunTime();
        return 0;
    }
    std::printf("unknown mode\n");
    return 2;
}

const testmain::ChildMode probeMode("--runtime-probe", runtimeProbe);

}  // namespace

// ---- the parent side ------------------------------------------------------------------
namespace {

// exitCode stays -1 when the spawn fails or the child ends by a signal; a key printed twice keeps
// its last value.
struct ChildResult {
    int exitCode = -1;
    bool signalled = false;
    std::string out;
    std::map<std::string, std::string> values;   // key=value lines
};

// Runs this program with --runtime-probe mode; env holds changes ("" removes).
ChildResult runProbe(const char *mode, const std::map<std::string, std::string> &env) {
    // Keeps each parent variable whose name env does not mention, then adds env's entries with a
    // value; {"DISPLAY", ""} thus leaves DISPLAY out altogether.
    std::vector<std::string> vars;
    for (char **e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        if (!env.count(key))
            vars.push_back(kv);
    }
    for (const auto &kv : env)
        if (!kv.second.empty())
            vars.push_back(kv.first + "=" + kv.second);
    std::vector<char *> envp;
    // envp points into the strings of vars, which must not change until the spawn has copied them.
    for (auto &v : vars)
        envp.push_back(&v[0]);
    envp.push_back(nullptr);

    char self[4096];
    // readlink does not end the path with '\0', so one byte is kept for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ChildResult r;
    if (n <= 0)
        return r;
    self[n] = '\0';
    std::string a0 = self, a1 = "--runtime-probe", a2 = mode;
    char *argv[] = {&a0[0], &a1[0], &a2[0], nullptr};

    int fds[2];
    if (pipe(fds) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe; the parent closes its write end next, so the
    // read loop sees end of file once the child exits.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return r;
    }
    char buf[512];
    ssize_t got;
    // Reads everything before waitpid, so a child that fills the pipe is never left blocked while
    // the parent waits for it.
    while ((got = read(fds[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.signalled = WIFSIGNALED(status);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    // Splits at each newline, a last line without one included; the key ends at the first '=', so
    // "scanned=1 0.250" gives key "scanned" and value "1 0.250".
    while (start < r.out.size()) {
        size_t end = r.out.find('\n', start);
        if (end == std::string::npos)
            end = r.out.size();
        const std::string line = r.out.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            r.values[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return r;
}

struct NoDisplayCase {
    const char *name;
    std::map<std::string, std::string> env;
};
void PrintTo(const NoDisplayCase &c, std::ostream *os) { *os << c.name; }

class RunTimeNoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// Without a window system the start-up reports 0 and the process goes on to
// end normally (the application object would have aborted it).
TEST_P(RunTimeNoDisplay, StartUpReportsZeroAndTheProcessGoesOn) {
    // The child must end by exit with 0, not by a signal, and report 0 from its start-up.
    ChildResult r = runProbe("init", GetParam().env);
    EXPECT_FALSE(r.signalled) << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.values["init"], "0") << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunTimeNoDisplay,
    ::testing::Values(NoDisplayCase{"NoDisplayVariable", {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}},
                      NoDisplayCase{"DisplayWithNoServer",
                                    {{"DISPLAY", ":4711"}, {"QT_QPA_PLATFORM", ""}}},
                      NoDisplayCase{"ExplicitX11PluginWithNoServer",
                                    {{"DISPLAY", ":4711"}, {"QT_QPA_PLATFORM", "xcb"}}}),
    [](const ::testing::TestParamInfo<NoDisplayCase> &i) { return std::string(i.param.name); });

TEST(RunTime, StartsWithTheDisplayOfTheTests) {
    ChildResult r = runProbe("init", {});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.values["init"], "1") << r.out;
}

// Under a French desktop locale, the numbers of the program still use '.'.
TEST(RunTime, NumericLocaleStaysCUnderAFrenchEnvironment) {
    // LC_NUMERIC is removed so that LC_ALL alone names the French locale.
    ChildResult r =
        runProbe("locale", {{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "fr_FR.UTF-8"}, {"LC_NUMERIC", ""}});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The French locale must exist, else this test proves nothing.
    ASSERT_NE(r.values["environment-locale"], "(none)") << "fr_FR.UTF-8 is not installed (scripts/setup.sh)";
    // setlocale may return a name spelt otherwise than asked, so only "fr_FR" is looked for.
    ASSERT_NE(r.values["environment-locale"].find("fr_FR"), std::string::npos) << r.out;
    EXPECT_EQ(r.values["init"], "1");
    EXPECT_EQ(r.values["numeric"], "C");
    EXPECT_EQ(r.values["printed"], "1.50");
    EXPECT_EQ(r.values["scanned"], "1 0.250");
}

TEST(RunTime, SecondStartUpReusesTheApplicationAndCloseAllowsAnother) {
    ChildResult r = runProbe("twice", {});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Searched in the raw output because the line holds three '=': its parsed value under "first"
    // is "1 second=1 again=1".
    EXPECT_NE(r.out.find("first=1 second=1 again=1"), std::string::npos) << r.out;
    // The close discarded the panels: calls after it, and after the new
    // start-up, find no such panel.
    EXPECT_EQ(r.values["after-close"], std::to_string(UIE_NotInitialized));
    // The handle from before the close is not valid in the new application either.
    EXPECT_EQ(r.values["old-panel"], std::to_string(UIE_BadHandle));
}

}  // namespace
