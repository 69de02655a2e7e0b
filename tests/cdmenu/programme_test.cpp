// The built program R6tMenuCD, run as a process on the test's display and
// used through the window system with xdotool, as a person would.
#include "cdmenu_test.h"

#include "common/deadline.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <cstring>

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace cdmenutest;

namespace {

std::string readAll(const std::string &path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts argv[0] (searched in PATH when it holds no '/') in dir, its output
// into the file out; the pid, or -1.
pid_t start(const std::vector<std::string> &args, const std::string &dir, const std::string &out) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The exit status of pid once it has ended (at most ms), else -1000 after
// killing it.
int waitExit(pid_t pid, int ms) {
    int status = 0;
    if (testwait::sleepUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, "the end of the program",
                             std::chrono::milliseconds(ms)))
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1000;
}

// Runs a command to its end; its output.
std::string command(const std::vector<std::string> &args) {
    const std::string out = scratch() + "/command.out";
    const pid_t pid = start(args, scratch(), out);
    if (pid < 0 || waitExit(pid, 30000) == -1000)
        return std::string();
    return readAll(out);
}

bool haveXdotool() { return command({"xdotool", "version"}).find("xdotool") != std::string::npos; }

// A CD folder: the program, its panel file, the teacher folder with the
// manual and the installer (the one that waits).
void makeCd(const std::string &dir, bool withPanelFile = true) {
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(R6T_BIN_DIR) + "/R6tMenuCD", dir + "/R6tMenuCD",
                               std::filesystem::copy_options::overwrite_existing);
    if (withPanelFile)
        std::filesystem::copy_file(runDir() + "/" + MENUCD_FICHIER, dir + "/" + MENUCD_FICHIER,
                                   std::filesystem::copy_options::overwrite_existing);
    writeFile(dir + MENUCD_MANUEL, "%PDF-1.4\n%%EOF\n");
    writeInstaller(Installer::Waits, dir);
}

class MenuProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        clearViewer();
        // The panel file's own positions.
        const int p = LoadPanel(0, MENUCD_FICHIER, MENUCD_PANNEAU);
        ASSERT_GT(p, 0);
        for (int id : {int(MENUCD_BP_INSTALLER), int(MENUCD_BP_MANUEL), int(MENUCD_BP_PROFESSEUR),
                       int(MENUCD_BP_QUITTER), int(MENUCD_DECO_MANUEL_POINT)})
            rects_[id] = rectOf(p, id);
        DiscardPanel(p);
    }
    void TearDown() override {
        if (pid_ > 0)
            waitExit(pid_, 0);
        releaseInstallers();
    }
    // Starts the program in its folder and finds its window (at most 30 s).
    void launch(const std::string &dir) {
        pid_ = start({dir + "/R6tMenuCD"}, dir, scratch() + "/menu.out");
        ASSERT_GT(pid_, 0);
        std::string id;
        ASSERT_TRUE(testwait::sleepUntil(
            [&] {
                std::istringstream found(command({"xdotool", "search", "--name", "^R-6T - Menu du CD$"}));
                found >> id;
                return !id.empty();
            },
            "the menu's window", testwait::kDeadline, std::chrono::milliseconds(100)))
            << readAll(scratch() + "/menu.out");
        std::istringstream geometry(command({"xdotool", "getwindowgeometry", "--shell", id}));
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("X=", 0) == 0)
                x_ = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0)
                y_ = std::atoi(line.c_str() + 2);
        }
    }
    // Screen position of the middle of the control.
    std::pair<int, int> middle(int id) {
        const Rect &r = rects_[id];
        return {x_ + r.left + r.width / 2, y_ + r.top + r.height / 2};
    }
    // As a hand on the mouse: the pointer comes to rest on the control, then
    // the button is pressed and released.
    void moveTo(int id) {
        const auto at = middle(id);
        command({"xdotool", "mousemove", std::to_string(at.first - 5), std::to_string(at.second - 3)});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        command({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    void click(int id) {
        moveTo(id);
        command({"xdotool", "click", "1"});
    }
    std::map<int, Rect> rects_;
    pid_t pid_ = -1;
    int x_ = 0, y_ = 0;
};

}  // namespace

TEST_F(MenuProgram, RealClicksOpenTheManualStartTheInstallerAndQuitLeavingItRunning) {
    const std::string cd = scratch() + "/CD reel";
    makeCd(cd);
    launch(cd);

    // Hovering the manual button shows its decorations (the dot).
    moveTo(MENUCD_BP_MANUEL);
    const auto dot = middle(MENUCD_DECO_MANUEL_POINT);
    int pixel = -1;
    EXPECT_TRUE(testwait::sleepUntil(
        [&] { return (pixel = ScriptedUser::ScreenPixel(dot.first, dot.second)) == 0xE07A1F; },
        "the manual button's dot on the screen"))
        << "pixel " << std::hex << pixel;

    click(MENUCD_BP_MANUEL);
    EXPECT_EQ(viewerCalls(1), std::vector<std::string>({cd + "/Professeur/R-6T_Manuel.pdf"}));
    click(MENUCD_BP_INSTALLER);
    ASSERT_TRUE(waitForMarker("started"));
    click(MENUCD_BP_QUITTER);
    EXPECT_EQ(waitExit(pid_, 30000), 0) << readAll(scratch() + "/menu.out");
    pid_ = -1;
    EXPECT_FALSE(exists(marker("ended")));
    writeFile(marker("release"), "");
    EXPECT_TRUE(waitForMarker("ended"));
}

TEST_F(MenuProgram, AProgramDirectoryTooLongForItsBuffersOpensNothing) {
    std::string cd = scratch() + "/CD long";
    while (cd.size() < 300)
        cd += "/" + std::string(60, 'r');
    makeCd(cd);
    launch(cd);
    click(MENUCD_BP_PROFESSEUR);
    click(MENUCD_BP_MANUEL);
    // The installer still starts: the presses before it were taken.
    click(MENUCD_BP_INSTALLER);
    ASSERT_TRUE(waitForMarker("started"));
    EXPECT_TRUE(viewerCallsSettled().empty());
    click(MENUCD_BP_QUITTER);
    EXPECT_EQ(waitExit(pid_, 30000), 0) << readAll(scratch() + "/menu.out");
    pid_ = -1;
}

namespace {

// Panel files the menu cannot load: none, a file cut short, a file without
// panel 1, a value JSON does not allow (the platform's text has an accent).
// Each case writes its file into dir (or none); what the load says, in the
// box (Latin-1) and on stderr (in a UTF-8 locale).
struct PanelFileCase {
    const char *name;
    const char *content;   // nullptr: no file
    const char *said;      // in the load's error text
    const char *saidLocal;
};
const PanelFileCase PANEL_FILE_CASES[] = {
    {"missing", nullptr, "panel file not found: ", "panel file not found: "},
    {"cut short", "{ \"panels\": [ { \"number\": 1, \"title\": ", "malformed JSON", "malformed JSON"},
    {"without panel 1", "{ \"panels\": [ { \"number\": 2, \"width\": 100, \"height\": 100, \"controls\": [] } ] }\n",
     "the file has no panel 1", "the file has no panel 1"},
    {"with a value not allowed", "{ \"panels\": [ { \"number\": 1, \"title\": tout } ] }\n",
     "la valeur n'est pas autorisée", "la valeur n'est pas autoris\xc3\xa9" "e"},
};

bool utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

void writePanelFile(const PanelFileCase &c, const std::string &dir) {
    std::filesystem::remove(dir + "/" + MENUCD_FICHIER);
    if (c.content != nullptr)
        writeFile(dir + "/" + MENUCD_FICHIER, c.content);
}

}  // namespace

// In the test's own process: the message box says what failed, and the menu
// ends with 1 once the box is answered.
TEST(MenuPanelFile, ThatCannotBeLoadedIsReportedInABox) {
    for (const PanelFileCase &c : PANEL_FILE_CASES) {
        SCOPED_TRACE(c.name);
        ScriptedUser::Reset();
        const std::string dir = scratch() + "/panneau " + c.name;
        std::filesystem::create_directories(dir);
        writePanelFile(c, dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ScriptedUser::AnswerMessagePopup();
        const int r = R6tMenuCDMenu(cdDir().c_str());
        ASSERT_EQ(chdir(runDir().c_str()), 0);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(ScriptedUser::Pending(), 0) << "the box was shown and answered";
        EXPECT_EQ(ScriptedUser::MessagePopupCount(), 1);
        EXPECT_EQ(ScriptedUser::LastMessagePopupTitle(), MENUCD_TITRE);
        const std::string text = ScriptedUser::LastMessagePopupText();
        EXPECT_NE(text.find("Le menu du CD ne peut être chargé"), std::string::npos) << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_NE(text.find(MENUCD_FICHIER), std::string::npos) << text;
        EXPECT_EQ(ScriptedUser::FindPanel(MENUCD_FICHIER, MENUCD_PANNEAU), 0);
    }
    ScriptedUser::Reset();
}

// The built program started from a CD folder whose panel file cannot be
// loaded: a box on the screen, the program waiting for it, and ending with 1
// once the user presses Return in it; the message is on stderr too.
TEST(MenuProgramAlone, APanelFileThatCannotBeLoadedShowsABoxAndEndsOnceItIsAnswered) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    for (const PanelFileCase &c : PANEL_FILE_CASES) {
        SCOPED_TRACE(c.name);
        const std::string cd = scratch() + "/CD " + c.name;
        makeCd(cd, false);
        writePanelFile(c, cd);
        const std::string out = scratch() + "/alone.out";
        const pid_t pid = start({cd + "/R6tMenuCD"}, cd, out);
        ASSERT_GT(pid, 0);
        std::string box;
        const ::testing::AssertionResult shown = testwait::sleepUntil(
            [&] {
                std::istringstream found(
                    command({"xdotool", "search", "--onlyvisible", "--name", std::string("^") + MENUCD_TITRE + "$"}));
                found >> box;
                return !box.empty();
            },
            "the message box on the screen", testwait::kDeadline, std::chrono::milliseconds(50));
        int status = 0;
        if (!shown) {
            ADD_FAILURE() << shown.message() << ": " << readAll(out);
            waitExit(pid, 0);
            continue;
        }
        // Up and waiting for its answer.
        EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended with the box up";
        command({"xdotool", "windowfocus", "--sync", box});
        command({"xdotool", "key", "Return"});
        EXPECT_EQ(waitExit(pid, 10000), 1);
        const std::string said = readAll(out);
        if (utf8Locale()) {
            EXPECT_NE(said.find(c.saidLocal), std::string::npos) << said;
        }
        EXPECT_NE(said.find("LoadPanel(\"FR6tMenuCD.uir\", 1): "), std::string::npos) << said;
        EXPECT_NE(said.find("R6tMenuCD: panel 1 of \"FR6tMenuCD.uir\" cannot be loaded"), std::string::npos)
            << said;
    }
}
