// The installer button: a real child process started relative to the current
// directory, the button dimmed until it ends.
#include "cdmenu_test.h"

#include "common/deadline.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <signal.h>
#include <sys/wait.h>

using namespace cdmenutest;

namespace {

class MenuInstallerButton : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        clearViewer();
    }
    void TearDown() override {
        R6tMenuCDFermer(&etat_);
        releaseInstallers();
        ScriptedUser::Reset();
    }
    void open() {
        R6tMenuCDFermer(&etat_);
        ASSERT_EQ(R6tMenuCDOuvrir(&etat_, cdDir().c_str()), 0);
    }
    int dimmed() {
        int v = -1;
        GetCtrlAttribute(etat_.panel, MENUCD_BP_INSTALLER, ATTR_DIMMED, &v);
        return v;
    }
    // A click in the middle of the button as the user makes it, dimmed or not.
    void clickInstallerArea() {
        const Rect r = rectOf(etat_.panel, MENUCD_BP_INSTALLER);
        ScriptedUser::ClickAt(MENUCD_FICHIER, MENUCD_PANNEAU, r.left + r.width / 2, r.top + r.height / 2);
        passes(etat_, 3);
    }
    void run(int n) {
        for (int i = 0; i < n; ++i)
            R6tMenuCDPasse(&etat_);
    }
    R6tMenuCDEtat etat_;
};


bool stillRunning(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    std::getline(in, all);
    const size_t close = all.rfind(')');
    return in && close != std::string::npos && all.size() > close + 2 && all[close + 2] != 'Z';
}

}  // namespace

TEST_F(MenuInstallerButton, DimmedWhileItRunsAndUndimmedOnTheFirstPassAfterItEnds) {
    writeInstaller(Installer::Waits);
    open();
    ASSERT_EQ(dimmed(), 0);
    clickInstallerArea();
    EXPECT_EQ(dimmed(), 1);
    ASSERT_TRUE(waitForMarker("started"));
    ASSERT_EQ(installerStarts().size(), 1u);
    const int pid = installerStarts()[0];

    // Hovering the dimmed button: the default cursor and no decoration.
    const Rect r = rectOf(etat_.panel, MENUCD_BP_INSTALLER);
    ScriptedUser::MoveTo(MENUCD_FICHIER, MENUCD_PANNEAU, r.left + 20, r.top + 20);
    passes(etat_, 2);
    EXPECT_EQ(ScriptedUser::CurrentCursor(), VAL_DEFAULT_CURSOR);
    for (int d : {MENUCD_DECO_INSTALLER_POINT, MENUCD_DECO_INSTALLER_GAUCHE, MENUCD_DECO_INSTALLER_DROITE}) {
        int v = -1;
        GetCtrlAttribute(etat_.panel, d, ATTR_VISIBLE, &v);
        EXPECT_EQ(v, 0) << d;
    }

    // A second press meanwhile does nothing: nothing more starts in half a
    // second of passes.
    clickInstallerArea();
    testwait::during(std::chrono::milliseconds(500), [&] { R6tMenuCDPasse(&etat_); }, 200);
    EXPECT_EQ(dimmed(), 1);
    EXPECT_EQ(installerStarts().size(), 1u);
    EXPECT_TRUE(stillRunning(pid));

    writeFile(marker("release"), "");
    ASSERT_TRUE(waitUntilEnded(pid));
    run(1);
    EXPECT_EQ(dimmed(), 0);
    EXPECT_EQ(etat_.hInstall, -1);
    // Retired: the menu has reaped it.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);

    // Usable again: a new installer starts.
    writeInstaller(Installer::Waits);
    ScriptedUser::Click(MENUCD_FICHIER, MENUCD_PANNEAU, MENUCD_BP_INSTALLER);
    passes(etat_, 3);
    EXPECT_EQ(dimmed(), 1);
    ASSERT_TRUE(waitForMarker("started"));
    EXPECT_EQ(installerStarts().size(), 1u);
    EXPECT_NE(installerStarts()[0], pid);
}

TEST_F(MenuInstallerButton, ALaunchThatFailsLeavesItDimmed) {
    struct Case {
        const char *what;
        Installer kind;
    } cases[] = {
        {"no installer", Installer::Missing},
        {"installer not executable", Installer::NotExecutable},
        {"installer whose interpreter is missing", Installer::BadInterpreter},
    };
    for (const Case &c : cases) {
        writeInstaller(c.kind);
        open();
        clickInstallerArea();
        EXPECT_EQ(dimmed(), 1) << c.what;
        EXPECT_EQ(etat_.hInstall, -1) << c.what;
        run(200);
        EXPECT_EQ(dimmed(), 1) << c.what;
        // A working installer now changes nothing: the button takes no press.
        writeInstaller(Installer::Waits);
        clickInstallerArea();
        run(50);
        EXPECT_EQ(dimmed(), 1) << c.what;
        EXPECT_TRUE(installerStarts().empty()) << c.what;
    }
}

TEST_F(MenuInstallerButton, IsFoundRelativeToTheCurrentDirectory) {
    // The CD folder has no installer; the current directory has one.
    writeInstaller(Installer::Waits);
    ASSERT_FALSE(exists(cdDir() + "/" + MENUCD_INSTALLEUR));
    open();
    clickInstallerArea();
    ASSERT_TRUE(waitForMarker("started"));
    EXPECT_NE(etat_.hInstall, -1);
}

TEST_F(MenuInstallerButton, QuittingWhileItRunsLeavesItRunning) {
    writeInstaller(Installer::Waits);
    ScriptedUser::Click(MENUCD_FICHIER, MENUCD_PANNEAU, MENUCD_BP_INSTALLER);
    ScriptedUser::Click(MENUCD_FICHIER, MENUCD_PANNEAU, MENUCD_BP_QUITTER);
    ASSERT_EQ(R6tMenuCDMenu(cdDir().c_str()), 0);
    ASSERT_TRUE(waitForMarker("started"));
    ASSERT_EQ(installerStarts().size(), 1u);
    const int pid = installerStarts()[0];
    EXPECT_TRUE(stillRunning(pid));
    EXPECT_FALSE(exists(marker("ended")));
    // It goes on to its end after the menu has closed.
    writeFile(marker("release"), "");
    EXPECT_TRUE(waitForMarker("ended"));
}
