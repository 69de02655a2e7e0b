// Test program of the support library: the application is created through
// the run-time start-up; panel files are loaded from a scratch directory that
// holds copies of the real ones beside the tests' own.
#include "platform/ui/scripted_user.h"
#include "platform/util/util.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_dir;
std::string g_probedDir;

void copyFile(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        ASSERT_NE(InitRunTime(argc_, argv_), 0) << "no window system (run under xvfb-run -a)";
        char tmpl[] = "/tmp/r6t-support-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        g_dir = tmpl;
        for (const char *f : {"FKorGen.uir", "FenGen.uir"})
            copyFile(std::string(R6T_PANEL_DIR) + "/" + f, g_dir + "/" + f);
        supporttest::writeTestPanels(g_dir);
        g_probedDir = g_dir + "/sonde";
        ASSERT_EQ(mkdir(g_probedDir.c_str(), 0755), 0);
        supporttest::copyWithProbe(std::string(R6T_PANEL_DIR) + "/FenGen.uir",
                                   g_probedDir + "/FenGen.uir");
        supporttest::writeTestPanels(g_probedDir);
        ASSERT_EQ(chdir(g_dir.c_str()), 0);
        // A scripted action that cannot be played fails the run instead of hanging it.
        ScriptedUser::SetTimeout(60.0);
    }
    void TearDown() override {
        ScriptedUser::Reset();
        CloseRunTime();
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
