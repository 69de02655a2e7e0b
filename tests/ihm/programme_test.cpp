// The real program end to end under the virtual display: start panel, main
// window, connection dialog, port search, connection, live measurement,
// disconnection, quit and the configuration file, against the simulated unit
// on a pseudo-terminal.
#include "ihm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/ui_probe.h"

namespace {

using namespace ihm;

constexpr int PORT_UNITE = 5;
constexpr int PORT_OCCUPE = 9;

std::vector<double> points(int chart) {
    std::vector<double> k, v;
    r6tui::probe::stripChartData(FR6tG, chart, 1, &k, &v);
    return v;
}

// The state the main panel shows, as the window's table gives it.
void etatAffiche(bool connecte, bool mesure) {
    SCOPED_TRACE(std::string("state ") + (connecte ? (mesure ? "measuring" : "connected") : "not connected"));
    ASSERT_GT(FR6tG, 0);
    EXPECT_EQ(valeur(FR6tG, 9), connecte);
    EXPECT_EQ(valeur(FR6tG, 52), connecte);
    EXPECT_EQ(entier(FR6tG, 8, ATTR_VISIBLE), connecte);
    EXPECT_EQ(entier(FR6tG, 51, ATTR_VISIBLE), connecte);
    EXPECT_EQ(valeur(FR6tG, 8), mesure);
    EXPECT_EQ(valeur(FR6tG, 51), mesure);
    EXPECT_EQ(entier(FR6tG, 10, ATTR_DIMMED), !connecte || mesure);
    EXPECT_EQ(entier(FR6tG, 13, ATTR_DIMMED), !connecte);
    EXPECT_EQ(entier(FR6tG, 23, ATTR_DIMMED), !(connecte && mesure));
    EXPECT_EQ(entier(FR6tG, 58, ATTR_DIMMED), !connecte);
    EXPECT_EQ(texte(FR6tG, 53), connecte ? "V4.2" : "");
}

// The displays show the last line the unit sent.
void valeursDeLaLigne() {
    float x = 0, y = 0, z = 0, b = 0;
    ASSERT_EQ(std::sscanf(BufS, "X=%fY=%fZ=%fB=%f", &x, &y, &z, &b), 4) << BufS;
    EXPECT_EQ(R6tValG[0], x);
    EXPECT_EQ(R6tValG[1], y);
    EXPECT_EQ(R6tValG[2], z);
    EXPECT_EQ(R6tValG[3], b);
    EXPECT_EQ(reel(FR6tG, 23), double(x));
    EXPECT_EQ(reel(FR6tG, 19), double(y));
    EXPECT_EQ(reel(FR6tG, 18), double(z));
    EXPECT_EQ(reel(FR6tG, 17), double(R6tValG[5]));
    EXPECT_NEAR(R6tValG[5], std::sqrt(double(x) * x + double(y) * y + double(z) * z), 1e-6);
    EXPECT_EQ(reel(FR6tG, 15), double(b));
    EXPECT_EQ(valeur(FR6tG, 70), R6tIhmNiveauBatterie(b));
    EXPECT_EQ(entier(FR6tG, 69, ATTR_VISIBLE), R6tIhmNiveauBatterie(b) == 0);
    // An angle is computed when its own axis changes (the others may have
    // moved since): a tilt of the sign of its axis (exact values: valeurs_test).
    for (int i = 0; i < 3; ++i) {
        const double a = reel(FR6tG, IHM_VALA[i]);
        EXPECT_LE(std::fabs(a), 90.0) << "axis " << i;
        if (R6tValG[i] != 0.0f) {
            EXPECT_EQ(a > 0, R6tValG[i] > 0) << "axis " << i;
        }
    }
    const int ids[4] = {58, 57, 56, 55};
    const float v[4] = {x, y, z, R6tValG[5]};
    for (int k = 0; k < 4; ++k) {
        std::vector<double> p = points(ids[k]);
        ASSERT_FALSE(p.empty()) << ids[k];
        EXPECT_EQ(p.back(), double(v[k])) << ids[k];
    }
}

class Deroule : public Programme {
protected:
    void SetUp() override {
        Programme::SetUp();
        ASSERT_TRUE(unite_.start());
        ports_.brancher(PORT_UNITE, unite_.slavePath());
        // A port that exists but is taken: the search must leave it out.
        ASSERT_TRUE(occupant_.start());
        ports_.brancher(PORT_OCCUPE, occupant_.slavePath());
        ASSERT_EQ(OpenCom(PORT_OCCUPE, ""), 0);
    }
    void TearDown() override {
        CloseCom(PORT_OCCUPE);
        Programme::TearDown();
    }
    PortsEssai ports_;
    r6tsim::Unit unite_;
    r6tsim::Unit occupant_;
};

TEST_F(Deroule, FirstStartToQuitThenConnectAtStart) {
    R6tValG[0] = 0.25f;   // shown once at window start, though not connected
    size_t pointsAvant = 0;
    int duree49 = -1;

    ScriptedUser::Click(UIR, 2, 3);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(UIR, 2), 0) << "start panel discarded";
        etatAffiche(false, false);
        EXPECT_EQ(reel(FR6tG, 23), 0.25);
        for (int id : {10, 12, 13, 11, 14, 64})
            EXPECT_EQ(entier(FR6tG, id, ATTR_LABEL_VISIBLE), 0) << id;
        EXPECT_EQ(entier(FR6tG, 12, ATTR_DIMMED), 0);
        char titre[64] = "";
        GetPanelAttribute(FR6tG, ATTR_TITLE, titre);
        EXPECT_STREQ(titre, "Interface R-6T");
        // The configuration file was created before the window opened.
        R6tConfig cfg;
        ASSERT_TRUE(configLue(&cfg));
        EXPECT_EQ(cfg.nPorts, 20);
        EXPECT_EQ(cfg.port, 1);
    });
    ScriptedUser::Click(UIR, 1, 9);
    puis([&] {
        const int d = ScriptedUser::FindPanel(UIR, 6);
        ASSERT_GT(d, 0);
        std::vector<std::string> attendu;
        for (int p = 1; p <= 20; ++p)
            attendu.push_back("COM" + std::to_string(p));
        EXPECT_EQ(elements(d, 6), attendu);
        EXPECT_EQ(valeur(d, 6), 1);
        EXPECT_EQ(valeur(d, 5), 0);
        int grise = 0;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 1);
    });
    ScriptedUser::Click(UIR, 6, 4);
    puis([&] {
        const int d = ScriptedUser::FindPanel(UIR, 6);
        EXPECT_EQ(elements(d, 6), std::vector<std::string>{"COM5"});
        EXPECT_EQ(valeur(d, 6), PORT_UNITE);
        EXPECT_EQ(R6tG.nPorts, 1);
        EXPECT_EQ(R6tG.ports[0], PORT_UNITE);
    });
    ScriptedUser::Click(UIR, 6, 5);
    ScriptedUser::Click(UIR, 6, 2);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(UIR, 6), 0);
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(R6tG.port, PORT_UNITE);
        EXPECT_EQ(R6tG.autoConnect, 1);
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
        etatAffiche(true, false);
        EXPECT_EQ(valeur(FR6tG, 16), 1);
    });
    // A new configuration: the first measure asks for a calibration and
    // leaves the measure switch off.
    ScriptedUser::Click(UIR, 1, 8);
    puis([&] {
        const int p = ScriptedUser::FindPanel(KOR, 3);
        ASSERT_GT(p, 0) << "calibration warning";
        EXPECT_EQ(texte(p, 8), "ETALONNER R-6T");
    });
    ScriptedUser::Click(KOR, 3, 3);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(KOR, 3), 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_FALSE(unite_.measuring());
        EXPECT_EQ(valeur(FR6tG, 8), 0);
    });
    // A wizard run from the calibration button: its seven steps validated.
    ScriptedUser::Click(UIR, 1, 10);
    ScriptedUser::Click(UIR, 13, 2);
    for (int etape = 1; etape <= 7; ++etape) {
        ScriptedUser::Pause(3);
        ScriptedUser::Click(UIR, 8, 2);
    }
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(UIR, 8), 0);
        EXPECT_EQ(ScriptedUser::FindPanel(KOR, 3), 0) << "no warning after the calibration";
        EXPECT_EQ(R6tG.calibratedCalibre, R6tG.calibre);
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
        etatAffiche(true, false);
    });
    // Now the measurement starts.
    ScriptedUser::Click(UIR, 1, 8);
    ScriptedUser::Pause(30);
    puis([&] {
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(unite_.measuring());
        EXPECT_EQ(unite_.frequency(), 20);
        etatAffiche(true, true);
        valeursDeLaLigne();
        pointsAvant = points(58).size();
        duree49 = valeur(FR6tG, 49);
    });
    ScriptedUser::Pause(20);
    puis([&] {
        valeursDeLaLigne();
        for (int id : {58, 57, 56, 55})
            EXPECT_GT(points(id).size(), pointsAvant) << "the charts scroll: " << id;
        // The pass that reads a line waits for it: its time shows in ms.
        const int d = valeur(FR6tG, 49);
        EXPECT_GE(std::min(d, duree49), 0);
        EXPECT_LE(std::max(d, duree49), 1100);
        EXPECT_GT(std::max(d, duree49), 0);
    });
    ScriptedUser::Click(UIR, 1, 9);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_FALSE(unite_.measuring());
        etatAffiche(false, false);
    });
    ScriptedUser::Click(UIR, 1, 64);
    ScriptedUser::Click(KOR, 3, 2);
    puis([&] {
        EXPECT_EQ(R6tQuitG, 0);
        EXPECT_GT(ScriptedUser::FindPanel(UIR, 1), 0);
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(UIR, 1), 0);

    R6tConfig cfg;
    ASSERT_TRUE(configLue(&cfg));
    EXPECT_EQ(cfg.connected, 0);
    EXPECT_EQ(cfg.measuring, 0);
    EXPECT_EQ(cfg.port, PORT_UNITE);
    EXPECT_EQ(cfg.autoConnect, 1);
    EXPECT_EQ(cfg.nPorts, 1);
    EXPECT_EQ(cfg.ports[0], PORT_UNITE);

    // Second start: the program connects by itself.
    etatNeuf();
    ScriptedUser::Click(UIR, 2, 3);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(R6tG.port, PORT_UNITE);
        etatAffiche(true, false);
    });
    ScriptedUser::Close(UIR, 1);
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(R6tQuitG, 1);
    ASSERT_TRUE(configLue(&cfg));
    EXPECT_EQ(cfg.connected, 0);
    EXPECT_EQ(cfg.autoConnect, 1);
}

}  // namespace
