// Test program of the CD menu. It runs on a virtual display of its own, in a
// scratch tree: the current directory holds the panel file and the installer,
// a CD folder beside it the teacher folder and the manual. The desktop's
// default viewer is a script of the test, chosen through the XDG settings of
// a home of the test's own.
#include "cdmenu_test.h"
#include "common/virtual_display.h"
#include "platform/ui/scripted_user.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_scratch, g_run, g_cd;

[[noreturn]] void fatal(const char *what) {
    std::fprintf(stderr, "cdmenu tests: %s\n", what);
    testdisplay::stop();
    std::_Exit(1);
}

void copyFile(const std::string &from, const std::string &to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        fatal("a panel file is missing");
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

// The viewer records each document it is given, one per line.
void installViewer() {
    using cdmenutest::writeFile;
    const std::string handler = g_scratch + "/viewer/handler.sh";
    writeFile(handler, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + g_scratch +
                           "/viewer/opened'; done\n");
    chmod(handler.c_str(), 0755);
    writeFile(g_scratch + "/xdg/data/applications/r6t-test-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=R6t test viewer\nExec=" + handler +
                  " %f\nMimeType=application/pdf;inode/directory;\n");
    writeFile(g_scratch + "/xdg/config/mimeapps.list",
              "[Default Applications]\napplication/pdf=r6t-test-viewer.desktop\n"
              "inode/directory=r6t-test-viewer.desktop\n");
    std::filesystem::create_directories(g_scratch + "/home");
    std::filesystem::create_directories(g_scratch + "/xdg/runtime");
    chmod((g_scratch + "/xdg/runtime").c_str(), 0700);
    setenv("HOME", (g_scratch + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_scratch + "/xdg/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_scratch + "/xdg/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (g_scratch + "/xdg/data").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (g_scratch + "/xdg/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_scratch + "/xdg/runtime").c_str(), 1);
    // No desktop of the machine's: the opener goes by the XDG settings alone.
    for (const char *v : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                          "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
                          "BROWSER", "DE"})
        unsetenv(v);
}

class RunTimeEnvironment : public ::testing::Environment {
public:
    RunTimeEnvironment(int argc, char **argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        char tmpl[] = "/tmp/r6t-cdmenu-XXXXXX";
        if (mkdtemp(tmpl) == nullptr)
            fatal("cannot make a scratch directory");
        g_scratch = tmpl;
        g_run = g_scratch + "/run";
        g_cd = g_scratch + "/CD R-6T";
        installViewer();
        testdisplay::start();
        if (InitRunTime(argc_, argv_) == 0)
            fatal("no window system (run the tests under xvfb-run -a)");
        std::filesystem::create_directories(g_run);
        copyFile(std::string(R6T_PANEL_DIR) + "/" + MENUCD_FICHIER, g_run + "/" + MENUCD_FICHIER);
        cdmenutest::writeFile(g_cd + MENUCD_MANUEL, "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        if (chdir(g_run.c_str()) != 0)
            fatal("cannot enter the scratch directory");
        ScriptedUser::SetTimeout(60.0);
    }
    void TearDown() override {
        ScriptedUser::Reset();
        CloseRunTime();
        testdisplay::stop();
        std::error_code ec;
        std::filesystem::remove_all(g_scratch, ec);
        if (ec)
            std::fprintf(stderr, "cannot remove %s\n", g_scratch.c_str());
    }

private:
    int argc_;
    char **argv_;
};

}  // namespace

namespace cdmenutest {
const std::string &scratch() { return g_scratch; }
const std::string &runDir() { return g_run; }
const std::string &cdDir() { return g_cd; }
}  // namespace cdmenutest

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RunTimeEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
