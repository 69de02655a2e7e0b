// The menu's commands: the documents in the default viewer, the keyboard
// focus after each press, program directories too long for the buffers.
#include "cdmenu_test.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace cdmenutest;

namespace {

// Each test starts with no scripted actions, an empty viewer record and a waiting installer in the
// run directory.
class MenuCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        clearViewer();
        writeInstaller(Installer::Waits);
    }
    void TearDown() override {
        R6tMenuCDFermer(&etat_);
        // The menu is closed before the installers are released, and reaped if no one else reaped
        // them.
        releaseInstallers();
        ScriptedUser::Reset();
    }
    void open(const char *repProg) {
        // Closing first lets a test reopen the menu in a loop over cases.
        R6tMenuCDFermer(&etat_);
        ASSERT_EQ(R6tMenuCDOuvrir(&etat_, repProg), 0);
    }
    void press(int button) {
        ScriptedUser::Click(MENUCD_FICHIER, MENUCD_PANNEAU, button);
        // The click is queued, then played by the passes with 3 more.
        passes(etat_, 3);
    }
    R6tMenuCDEtat etat_;
};

// A directory whose path has exactly n characters, made of segments of c.
std::string dirOfLength(size_t n, char c) {
    std::string p = scratch() + "/long-" + c;
    while (p.size() < n) {
        const size_t left = n - p.size();
        // Each name stays at most 200 characters; if 202 are left, a 201 segment would leave 1,
        // which can only be a bare "/", so 150 is used and 52 remain for the next round.
        const size_t seg = left <= 201 ? left : (left - 201 >= 2 ? 201 : 150);
        p += "/" + std::string(seg - 1, c);
    }
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace

TEST_F(MenuCommands, TeacherFolderAndManualOpenInTheDefaultViewer) {
    open(cdDir().c_str());
    const std::string folder = cdDir() + "/Professeur";
    const std::string manual = cdDir() + "/Professeur/R-6T_Manuel.pdf";

    press(MENUCD_BP_PROFESSEUR);
    EXPECT_EQ(viewerCalls(1), std::vector<std::string>({folder}));
    press(MENUCD_BP_MANUEL);
    EXPECT_EQ(viewerCalls(2), std::vector<std::string>({folder, manual}));
    // A second press opens it again: the menu keeps nothing about documents.
    press(MENUCD_BP_MANUEL);
    EXPECT_EQ(viewerCalls(3), std::vector<std::string>({folder, manual, manual}));
    EXPECT_EQ(viewerCallsSettled().size(), 3u);
    EXPECT_FALSE(etat_.quitter);
}

TEST_F(MenuCommands, FocusIsBackOnTheQuitButtonAfterEveryPress) {
    // 0: no press, the focus at start. Space presses the focused button.
    struct Case {
        int button;
        size_t documents, installers;
    } cases[] = {{0, 0, 0}, {MENUCD_BP_PROFESSEUR, 1, 0}, {MENUCD_BP_MANUEL, 1, 0}, {MENUCD_BP_INSTALLER, 0, 1}};
    for (const Case &c : cases) {
        clearViewer();
        releaseInstallers();
        writeInstaller(Installer::Waits);
        open(cdDir().c_str());
        if (c.button != 0)
            press(c.button);
        ASSERT_FALSE(etat_.quitter) << c.button;
        ScriptedUser::Key(MENUCD_FICHIER, MENUCD_PANNEAU, ' ');
        passes(etat_, 3);
        EXPECT_TRUE(etat_.quitter) << "space after pressing " << c.button;
        EXPECT_EQ(viewerCallsSettled().size(), c.documents) << c.button;
        EXPECT_EQ(installerStarts().size(), c.installers) << c.button;
    }
}

TEST_F(MenuCommands, PathsThatDoNotFitTheBuffersOpenNothing) {
    // With a 232-character directory the manual is 259 characters and fits; with 233 it is 260 and
    // only the folder (244) opens.
    const size_t folderTail = std::string(MENUCD_DOSSIER_PROF).size();   // 11
    const size_t manualTail = std::string(MENUCD_MANUEL).size();          // 27
    // Length of the program directory, and what opens. Beside each document,
    // the path a cut at 259 characters would give exists as well.
    struct Case {
        size_t length;
        bool folder, manual;
    } cases[] = {
        {259 - manualTail, true, true},  {260 - manualTail, true, false}, {259 - folderTail, true, false},
        {260 - folderTail, false, false}, {259, false, false},             {260, false, false},
        {320, false, false},
    };
    char fill = 'a';
    for (const Case &c : cases) {
        const std::string dir = dirOfLength(c.length, fill++);
        ASSERT_EQ(dir.size(), c.length);
        const std::string folder = dir + MENUCD_DOSSIER_PROF, manual = dir + MENUCD_MANUEL;
        writeFile(manual, "%PDF-1.4\n%%EOF\n");
        for (const std::string &whole : {folder, manual})
            if (whole.size() > 259 && !exists(whole.substr(0, 259)))
                std::filesystem::create_directories(whole.substr(0, 259));
        clearViewer();
        open(dir.c_str());
        press(MENUCD_BP_PROFESSEUR);
        press(MENUCD_BP_MANUEL);
        std::vector<std::string> expected;
        if (c.folder)
            expected.push_back(folder);
        if (c.manual)
            expected.push_back(manual);
        std::vector<std::string> got = viewerCallsSettled();
        // Openers run side by side, so the order is not fixed; the folder is a prefix of the
        // manual, so sorted it comes first, as in expected.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "program directory of " << c.length << " characters";
    }
}

TEST_F(MenuCommands, UnknownProgramDirectoryOpensNothing) {
    // The cast gives the list a single element type, const char*.
    for (const char *dir : {static_cast<const char *>(nullptr), ""}) {
        clearViewer();
        open(dir);
        press(MENUCD_BP_PROFESSEUR);
        press(MENUCD_BP_MANUEL);
        EXPECT_TRUE(viewerCallsSettled().empty()) << (dir ? "empty" : "null");
        EXPECT_FALSE(etat_.quitter);
    }
}
