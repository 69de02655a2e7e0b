// A unit that fails while the window measures: it stops answering, or it
// hangs up the line. The pending error shows in the error box, the window
// stays usable and the user can disconnect and connect again. A unit that
// stops answering may come back, so each failed reading shows the box
// again; a line that is gone stops the measurement: one box.
#include "ihm.h"

namespace {

using namespace ihm;

constexpr int PORT_UNITE = 5;

struct CasPanne {
    const char *nom;
    int lignes;          // lines sent before it falls silent (-1: never)
    int raccroche;       // lines sent before it hangs up (-1: never)
    bool perdue;         // the port is lost: the measurement stops
};

void PrintTo(const CasPanne &c, std::ostream *os) { *os << c.nom; }

class Panne : public Programme, public ::testing::WithParamInterface<CasPanne> {
protected:
    void SetUp() override {
        Programme::SetUp();
        R6tConfig cfg{};
        R6tConfigDefaut(&cfg);
        cfg.port = PORT_UNITE;
        cfg.autoConnect = 1;
        cfg.calibratedCalibre = 1;   // the unit's range is calibrated: measuring is allowed
        ecrireConfig(cfg);
    }
    PortsEssai ports_;
};

struct Boite {
    std::string entete, message;
    int deconnecter = -1;
};

Boite lireBoite() {
    Boite b;
    const int p = ScriptedUser::FindPanel(KOR, 1);
    EXPECT_GT(p, 0) << "error box";
    if (p > 0) {
        b.entete = valeurTexte(p, 6);
        b.message = valeurTexte(p, 7);
        b.deconnecter = attribut(p, 2, ATTR_VISIBLE);
    }
    return b;
}

TEST_P(Panne, ErrorBoxThenDisconnectAndReconnect) {
    const CasPanne c = GetParam();
    r6tsim::Options o;
    o.stopAfterLines = c.lignes;
    o.hangUpAfterLines = c.raccroche;
    r6tsim::Unit defaillante(o);
    ASSERT_TRUE(defaillante.start());
    ports_.brancher(PORT_UNITE, defaillante.slavePath());
    r6tsim::Unit saine;

    ScriptedUser::Click(UIR, 2, 3);
    puis([&] { ASSERT_EQ(R6tG.connected, 1) << "connected at start"; });
    ScriptedUser::Click(UIR, 1, 8);
    ScriptedUser::MoveOver(KOR, 1, 3);   // waits for the error box
    puis([&] {
        Boite b = lireBoite();
        EXPECT_EQ(b.entete, "DEFAUT DE COMMUNICATION AVEC R-6T");
        EXPECT_FALSE(b.message.empty());
        EXPECT_EQ(b.deconnecter, 1) << "the box offers to disconnect";
        EXPECT_EQ(R6tG.connected, 1);
    });
    ScriptedUser::Click(KOR, 1, 3);
    if (c.perdue) {
        // Confirmed only: the measurement has stopped and no box follows,
        // however many passes the window makes; the user disconnects with
        // the switch.
        ScriptedUser::Pause(300);
        puis([&] {
            EXPECT_EQ(ScriptedUser::FindPanel(KOR, 1), 0) << "a second box for the same loss";
            EXPECT_EQ(R6tG.measuring, 0);
            EXPECT_EQ(valeurInt(FR6tG, 8), 0) << "the measure switch shows the stop";
            EXPECT_EQ(R6tG.connected, 1);
            EXPECT_EQ(R6tErreur(), 0);
        });
        ScriptedUser::Click(UIR, 1, 9);
    } else {
        // Confirmed only: the next reading fails again and the box comes back.
        ScriptedUser::MoveOver(KOR, 1, 2);
        puis([&] { EXPECT_EQ(lireBoite().deconnecter, 1); });
        ScriptedUser::Click(KOR, 1, 2);
    }
    puis([&] {
        EXPECT_EQ(R6tG.connected, 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_EQ(ScriptedUser::FindPanel(KOR, 1), 0);
        EXPECT_EQ(valeurInt(FR6tG, 9), 0);
        EXPECT_EQ(attribut(FR6tG, 8, ATTR_VISIBLE), 0);
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
        // A working unit on the same port.
        ASSERT_TRUE(saine.start());
        ports_.brancher(PORT_UNITE, saine.slavePath());
    });
    ScriptedUser::Click(UIR, 1, 9);
    ScriptedUser::Click(UIR, 6, 2);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(valeurInt(FR6tG, 9), 1);
        EXPECT_EQ(R6tErreur(), 0);
    });
    ScriptedUser::Click(UIR, 1, 8);
    ScriptedUser::Pause(20);
    puis([&] {
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(saine.measuring());
        EXPECT_EQ(valeurReel(FR6tG, 23), double(R6tValG[0]));
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_TRUE(arretee(saine)) << "stopped at exit";
    R6tConfig cfg;
    ASSERT_TRUE(configLue(&cfg));
    EXPECT_EQ(cfg.connected, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Panne,
                         ::testing::Values(CasPanne{"StopsAnswering", 120, -1, false},
                                           CasPanne{"HangsUp", -1, 120, true}),
                         [](const ::testing::TestParamInfo<CasPanne> &i) { return std::string(i.param.nom); });

}  // namespace
