// The view selector of the main window under the real pointer: connected to
// the simulated unit, a click through the window system (xdotool) on its last
// choice, "Z", chooses it and the view turns to the Z axis.
#include "ihm.h"

#include "common/deadline.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/panel_probe.h"

#include <cstdlib>
#include <string>

namespace {

using namespace ihm;

bool xdotoolPresent() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

int valeurSelecteur() {
    int v = -1;
    GetCtrlVal(FR6tG, IHM_VUE_SELECTEUR, &v);
    return v;
}

class SelecteurVue : public Programme {
protected:
    void SetUp() override {
        Programme::SetUp();
        ASSERT_TRUE(unite_.start());
        ports_.brancher(PORT_UNITE, unite_.slavePath());
        R6tConfig cfg{};
        R6tConfigDefaut(&cfg);
        cfg.port = PORT_UNITE;
        cfg.autoConnect = 1;
        ecrireConfig(cfg);
    }
    // Polls of the main loop until the selector shows Z (the click comes
    // through the X server: at most 30 s after it was sent), then the checks
    // and the quit.
    void attendreZ() {
        puis([this] {
            if (valeurSelecteur() != 3 && testwait::Clock::now() < limiteZ_) {
                ScriptedUser::Pause(10);
                attendreZ();
                return;
            }
            EXPECT_EQ(valeurSelecteur(), 3) << "the click reached the choice Z (waited "
                                            << testwait::seconds(testwait::kDeadline) << " s)";
            double angle1 = -1, angle2 = -1;
            OGLGetCtrlAttribute(FR6tG, IHM_VUE_3D, OGLATTR_VIEW_ANGLE_1, &angle1);
            OGLGetCtrlAttribute(FR6tG, IHM_VUE_3D, OGLATTR_VIEW_ANGLE_2, &angle2);
            EXPECT_EQ(angle1, 0.0);
            EXPECT_EQ(angle2, -90.0);
            quitter();
        });
    }
    PortsEssai ports_;
    r6tsim::Unit unite_;
    testwait::Clock::time_point limiteZ_;
};

TEST_F(SelecteurVue, RealClickOnZChoosesIt) {
    if (!xdotoolPresent())
        GTEST_SKIP() << "xdotool is not installed";
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] {
        ASSERT_EQ(R6tG.connected, 1) << "connected at start";
        ASSERT_EQ(attribut(FR6tG, IHM_VUE_SELECTEUR, ATTR_VISIBLE), 1);
        ASSERT_EQ(valeurSelecteur(), 0);
        std::vector<std::pair<int, int>> points;
        ASSERT_EQ(r6tui::probe::clickPoints(FR6tG, IHM_VUE_SELECTEUR, &points), 0);
        ASSERT_EQ(points.size(), 5u) << "four choices and the centre";
        int left = 0, top = 0;
        GetPanelAttribute(FR6tG, ATTR_LEFT, &left);
        GetPanelAttribute(FR6tG, ATTR_TOP, &top);
        const std::string cmd = "xdotool mousemove " + std::to_string(left + points[3].first) + " " +
                                std::to_string(top + points[3].second) + " click 1 >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        limiteZ_ = testwait::Clock::now() + testwait::kDeadline;
    });
    attendreZ();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
}

}  // namespace
