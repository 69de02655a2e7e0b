// Main of a test program of the program modules: the application is created
// once, through the run-time start-up, on a virtual display of the program's
// own, and the panel files are found in the current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "common/virtual_display.h"
#include "platform/util/util.h"

namespace testmain {

class Environment : public ::testing::Environment {
public:
    Environment(const char *name, void (*afterStart)()) : afterStart_(afterStart) {
        std::snprintf(arg0_, sizeof arg0_, "%s", name);
    }
    void SetUp() override {
        char *argv[] = {arg0_, nullptr};
        // Without the application no test can run: fail, rather than skip them all.
        testdisplay::start();
        if (InitRunTime(1, argv) != 1) {
            std::fprintf(stderr, "no window system: run the tests under xvfb-run -a\n");
            testdisplay::stop();
            std::exit(1);
        }
        const std::string built = std::string(R6T_BIN_DIR) + "/FKorGen.uir";
        const char *dir = access(built.c_str(), R_OK) == 0 ? R6T_BIN_DIR : R6T_PANEL_DIR;
        ASSERT_EQ(chdir(dir), 0) << dir;
        if (afterStart_)
            afterStart_();
    }
    void TearDown() override {
        CloseRunTime();
        testdisplay::stop();
    }

private:
    char arg0_[64];
    void (*afterStart_)();
};

// Runs the tests of the program `name`; afterStart runs once the run-time is up.
inline int run(int argc, char **argv, const char *name, void (*afterStart)() = nullptr) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Environment(name, afterStart));
    return RUN_ALL_TESTS();
}

}  // namespace testmain
