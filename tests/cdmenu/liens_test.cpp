// What the built program R6tMenuCD links: the platform without its graphs,
// strip charts and printing, so neither QCustomPlot nor Qt PrintSupport, and
// a panel file of its own that asks for a graph or a strip chart fails to load.
#include "cdmenu_test.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace cdmenutest;

namespace {

const std::string kProgram = std::string(R6T_BIN_DIR) + "/R6tMenuCD";

std::string readAll(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Output of the shell command.
std::string outputOf(const std::string &cmd) {
    std::string out;
    if (FILE *f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

}  // namespace

TEST(MenuLinks, NeitherQCustomPlotNorPrintSupport) {
    const std::string libs = outputOf("ldd '" + kProgram + "' 2>&1");
    // The libraries it does use are listed: ldd read the program.
    ASSERT_NE(libs.find("libQt5Widgets.so"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("libQCustomPlot"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("libQt5PrintSupport"), std::string::npos) << libs;
}

// The same panel file loads in the whole platform (this test program links
// it); the menu program, started in its folder, reports the kind as unknown
// on stderr before its box comes up.
TEST(MenuLinks, APanelFileAskingForAGraphOrAStripChartNamesAnUnknownKind) {
    for (const char *kind : {"graph", "stripchart"}) {
        SCOPED_TRACE(kind);
        const std::string dir = scratch() + "/liens " + kind;
        writeFile(dir + "/" + MENUCD_FICHIER,
                  std::string("{ \"panels\": [ { \"number\": 1, \"title\": \"Liens\", \"width\": 300, \"height\": 200,\n"
                              "  \"controls\": [ { \"id\": 1, \"kind\": \"") +
                      kind + "\", \"left\": 10, \"top\": 10, \"width\": 200, \"height\": 150 } ] } ] }\n");
        const int panel = LoadPanel(0, (dir + "/" + MENUCD_FICHIER).c_str(), 1);
        ASSERT_GT(panel, 0) << GetUIErrorString(panel);
        DiscardPanel(panel);

        const std::string out = dir + "/menu.out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char *argv[] = {const_cast<char *>(kProgram.c_str()), nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0);
        // The program waits in its box: the message is read as soon as it is
        // there (at most ~30 s), then the program is ended.
        std::string said;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        bool ended = false;
        while (said.find("The menu ends.") == std::string::npos && !ended &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = waitpid(pid, &status, WNOHANG) == pid;
            said = readAll(out);
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_NE(said.find("R6tMenuCD: panel 1 of \"FR6tMenuCD.uir\" cannot be loaded"), std::string::npos)
            << said;
        EXPECT_NE(said.find(std::string("unknown kind \"") + kind + "\""), std::string::npos) << said;
    }
}
