// Test program of the support library: the application is created through
// the run-time start-up; panel files are loaded from a scratch directory that
// holds copies of the real ones beside the tests' own. The program runs on a
// virtual display of its own.
#include "common/virtual_display.h"
#include "platform/ui/scripted_user.h"
#include "platform/util/util.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_dir;
std::string g_probedDir;

[[noreturn]] void fatal(const char *what) {
    std::fprintf(stderr, "support tests: %s\n", what);
    testdisplay::stop();
    std::_Exit(1);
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
        testdisplay::start();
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
        testdisplay::stop();
        if (!g_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(g_dir, ec);
            if (ec)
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
