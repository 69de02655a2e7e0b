// Test program of the support library: the application is created through
// the run-time start-up; panel files are loaded from a scratch directory that
// holds copies of the real ones beside the tests' own.
//
// The hover tests read the real pointer, which every GUI test moves: so that
// test programs run side by side on one display cannot disturb each other,
// this program starts a virtual display of its own when Xvfb is at hand.
#include "platform/ui/scripted_user.h"
#include "platform/util/util.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

std::string g_dir;
std::string g_probedDir;
pid_t g_xvfb = -1;

// Starts "Xvfb -displayfd" and points DISPLAY at it; keeps the inherited
// display when that fails.
void startOwnDisplay() {
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    g_xvfb = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

void stopOwnDisplay();

[[noreturn]] void fatal(const char *what) {
    std::fprintf(stderr, "support tests: %s\n", what);
    stopOwnDisplay();
    std::_Exit(1);
}

void stopOwnDisplay() {
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = -1;
    }
}

void copyFile(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    // A failed set-up ends the program with an error: a failing environment
    // would otherwise only mark every test skipped.
    void SetUp() override {
        startOwnDisplay();
        if (InitRunTime(argc_, argv_) == 0)
            fatal("no window system (run the tests under xvfb-run -a)");
        char tmpl[] = "/tmp/r6t-support-XXXXXX";
        if (mkdtemp(tmpl) == nullptr)
            fatal("cannot make a scratch directory");
        g_dir = tmpl;
        for (const char *f : {"FKorGen.uir", "FenGen.uir"})
            copyFile(std::string(R6T_PANEL_DIR) + "/" + f, g_dir + "/" + f);
        supporttest::writeTestPanels(g_dir);
        g_probedDir = g_dir + "/sonde";
        if (mkdir(g_probedDir.c_str(), 0755) != 0)
            fatal("cannot make the probed panel directory");
        supporttest::copyWithProbe(std::string(R6T_PANEL_DIR) + "/FenGen.uir",
                                   g_probedDir + "/FenGen.uir");
        supporttest::writeTestPanels(g_probedDir);
        if (chdir(g_dir.c_str()) != 0)
            fatal("cannot enter the scratch directory");
        // A scripted action that cannot be played fails the run instead of hanging it.
        ScriptedUser::SetTimeout(60.0);
    }
    void TearDown() override {
        ScriptedUser::Reset();
        CloseRunTime();
        stopOwnDisplay();
        if (!g_dir.empty()) {
            std::string cmd = "rm -rf '" + g_dir + "'";
            if (std::system(cmd.c_str()) != 0)
                std::fprintf(stderr, "cannot remove %s\n", g_dir.c_str());
        }
    }

private:
    int argc_;
    char **argv_;
};

}  // namespace

namespace supporttest {
const std::string &panelDir() { return g_dir; }
const std::string &probedFenGenDir() { return g_probedDir; }
}

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RunTimeEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
