// Test program of the platform layer. The application is created once through
// the run-time start-up, on a virtual display of the program's own.
// The program also serves as the child process of the start-up tests
// (--runtime-probe MODE), which need a process of their own.
#include "common/virtual_display.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

int runtimeProbe(const char *mode, int argc, char **argv);

namespace {

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        testdisplay::start();
        if (InitRunTime(argc_, argv_) != 1) {
            // Without the application no test can run: fail the program
            // rather than report every test skipped.
            std::fprintf(stderr, "no window system: run the tests under xvfb-run -a\n");
            testdisplay::stop();
            std::_Exit(1);
        }
    }
    void TearDown() override {
        CloseRunTime();
        testdisplay::stop();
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
