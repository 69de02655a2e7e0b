/*
 * Runs a test program either as one of its registered child modes, picked by argv[1], or as its
 * gtest suite under one global environment. The environment's SetUp makes the optional scratch
 * directory and XDG home, calls beforeStart, starts the virtual display and the run-time, copies
 * the panel files, enters the directory and calls afterStart. TearDown undoes this in reverse
 * order. g_scratch and g_program are shared with the accessors and with fatal.
 */
#include "common/runtime_main.h"

#include "common/virtual_display.h"
#include "platform/ui/scripted_user.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace testmain {

namespace {

std::string g_scratch;
std::string g_program;

struct Mode {
    const char *option;
    int (*run)(int, char **);
};
// A function-local static, so ChildMode objects built during static initialisation in any
// translation unit find the vector already constructed.
std::vector<Mode> &modes() {
    static std::vector<Mode> m;
    return m;
}

void makeDir(const std::string &dir, mode_t mode = 0755) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        fatal("cannot make " + dir);
    // create_directories applies the umask, so chmod sets the exact mode afterwards; the runtime
    // folder gets 0700, as the XDG base directory rules require.
    chmod(dir.c_str(), mode);
}

void setXdgHome(const std::string &root) {
    makeDir(root + "/home");
    makeDir(root + "/xdg/config");
    makeDir(root + "/xdg/data");
    makeDir(root + "/xdg/runtime", 0700);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/xdg/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/xdg/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root + "/xdg/data").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root + "/xdg/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/xdg/runtime").c_str(), 1);
    // Cleared so that no desktop variable of the machine reaches the application.
    for (const char *v : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                          "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                          "BROWSER", "DE"})
        unsetenv(v);
}

}  // namespace

class Environment : public ::testing::Environment {
public:
    explicit Environment(const Program &p) : p_(p) {
        // InitRunTime takes a char** argv, so the name is copied into a writable buffer, truncated
        // to 63 characters.
        std::snprintf(arg0_, sizeof arg0_, "%s", p.name_);
    }
    void SetUp() override {
        if (p_.scratch_) {
            // mkdtemp replaces the six X's in place, which works because data() is writable since
            // C++17.
            std::string tmpl = std::string("/tmp/r6t-") + p_.name_ + "-XXXXXX";
            if (mkdtemp(tmpl.data()) == nullptr)
                fatal("cannot make a scratch directory");
            g_scratch = tmpl;
            if (p_.xdgHome_)
                setXdgHome(g_scratch);
        }
        if (p_.beforeStart_)
            p_.beforeStart_();
        testdisplay::start();
        char *argv[] = {arg0_, nullptr};
        // Any result other than 1 is treated as a missing window system.
        if (InitRunTime(1, argv) != 1)
            fatal("no window system: run the tests under xvfb-run -a");
        for (const std::string &f : p_.copies_)
            if (!copyPanelFile(f, g_scratch))
                fatal("the panel file " + f + " is missing");
        const std::string dir = p_.scratch_ ? g_scratch : panelDir();
        if (chdir(dir.c_str()) != 0)
            fatal("cannot enter " + dir);
        ScriptedUser::SetTimeout(60.0);
        if (p_.afterStart_)
            p_.afterStart_();
    }
    void TearDown() override {
        // Shutdown runs in reverse start order: the scripted user, then the run-time, then the
        // display it used.
        ScriptedUser::Reset();
        CloseRunTime();
        testdisplay::stop();
        if (!g_scratch.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(g_scratch, ec);
            if (ec)
                std::fprintf(stderr, "cannot remove %s\n", g_scratch.c_str());
        }
    }

private:
    Program p_;
    char arg0_[64];
};

ChildMode::ChildMode(const char *option, int (*mode)(int, char **)) { modes().push_back({option, mode}); }

int run(int argc, char **argv, const Program &p) {
    g_program = std::filesystem::canonical("/proc/self/exe").string();
    // Checked before InitGoogleTest, so a child option is never parsed as a gtest flag; a child
    // needs the option plus at least one argument.
    if (argc >= 3)
        for (const Mode &m : modes())
            if (std::strcmp(argv[1], m.option) == 0)
                return m.run(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new Environment(p));
    return RUN_ALL_TESTS();
}

const std::string &scratchDir() { return g_scratch; }
const std::string &programPath() { return g_program; }

std::string panelDir() {
    const std::string built = std::string(R6T_BIN_DIR) + "/FKorGen.uir";
    // Uses the build directory only when its FKorGen.uir is readable.
    return access(built.c_str(), R_OK) == 0 ? R6T_BIN_DIR : R6T_PANEL_DIR;
}

bool copyPanelFile(const std::string &name, const std::string &dir) {
    std::ifstream in(std::string(R6T_PANEL_DIR) + "/" + name, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << in.rdbuf();
    return bool(out);
}

void fatal(const std::string &what) {
    std::fprintf(stderr, "%s: %s\n", g_program.c_str(), what.c_str());
    testdisplay::stop();
    // Stopping the display first matters because _Exit runs no atexit handlers or static
    // destructors.
    std::_Exit(1);
}

}  // namespace testmain
