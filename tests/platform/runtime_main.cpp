// Test program of the platform layer. The application is created once through
// the run-time start-up, on a virtual display of the program's own when Xvfb
// is at hand (tests running side by side must not move each other's pointer).
// The program also serves as the child process of the start-up tests
// (--runtime-probe MODE), which need a process of their own.
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int runtimeProbe(const char *mode, int argc, char **argv);

namespace {

pid_t g_server = -1;
constexpr const char *kOwnDisplay = "R6T_PLATFORM_TEST_DISPLAY";

// Starts "Xvfb -displayfd" and points DISPLAY at it. Processes started by
// this one (death tests, probes) inherit it. Keeps the inherited display when
// Xvfb is missing.
void startOwnDisplay() {
    if (std::getenv(kOwnDisplay))
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    if (rc == 0) {
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
    }
    close(fds[0]);
    if (rc != 0)
        return;
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    g_server = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv(kOwnDisplay, number.c_str(), 1);
}

void stopOwnDisplay() {
    if (g_server > 0) {
        kill(g_server, SIGTERM);
        waitpid(g_server, nullptr, 0);
        g_server = -1;
    }
}

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        startOwnDisplay();
        if (InitRunTime(argc_, argv_) != 1) {
            // Without the application no test can run: fail the program
            // rather than report every test skipped.
            std::fprintf(stderr, "no window system: run the tests under xvfb-run -a\n");
            stopOwnDisplay();
            std::_Exit(1);
        }
    }
    void TearDown() override {
        CloseRunTime();
        stopOwnDisplay();
    }

private:
    int argc_;
    char **argv_;
};

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--runtime-probe") == 0)
        return runtimeProbe(argv[2], argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests run this program again instead of forking a process that
    // holds the window-system connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new RunTimeEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
