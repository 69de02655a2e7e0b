// Test program of the platform layer. The application is created once through
// the run-time start-up; the program also serves as the child process of the
// start-up tests (--runtime-probe MODE), which need a process of their own.
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <cstring>

int runtimeProbe(const char *mode, int argc, char **argv);

namespace {

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        ASSERT_EQ(InitRunTime(argc_, argv_), 1) << "no window system: run the tests under xvfb-run -a";
    }
    void TearDown() override { CloseRunTime(); }

private:
    int argc_;
    char **argv_;
};

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--runtime-probe") == 0)
        return runtimeProbe(argv[2], argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run this program instead of forking a process that holds
    // the window-system connection.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new RunTimeEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
