// Test program of the calibration and the display settings: the application is created once,
// through the run-time start-up, on a virtual display of the program's own,
// and the panel files are found in the current directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "common/virtual_display.h"
#include "platform/util/util.h"

namespace {

bool fichierExiste(const std::string &path) { return access(path.c_str(), R_OK) == 0; }

class Environnement : public ::testing::Environment {
public:
    void SetUp() override {
        static char arg0[] = "test_reglages";
        static char *argv[] = {arg0, nullptr};
        // Without the application no test can run: fail, rather than skip them all.
        testdisplay::start();
        if (InitRunTime(1, argv) != 1) {
            std::fprintf(stderr, "no window system: run the tests under xvfb-run -a\n");
            testdisplay::stop();
            std::exit(1);
        }
        const char *dir = fichierExiste(std::string(R6T_BIN_DIR) + "/FKorGen.uir") ? R6T_BIN_DIR
                                                                                     : R6T_PANEL_DIR;
        ASSERT_EQ(chdir(dir), 0) << dir;
    }
    void TearDown() override {
        CloseRunTime();
        testdisplay::stop();
    }
};

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Environnement);
    return RUN_ALL_TESTS();
}
