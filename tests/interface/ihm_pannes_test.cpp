// A unit that fails while the window measures: it stops answering, or it
// hangs up the line. The pending error shows in the error box, the window
// stays usable and the user can disconnect and connect again. A unit that
// stops answering may come back, so each failed reading shows the box
// again; a line that is gone stops the measurement: one box.
#include "ihm.h"

namespace {

using namespace ihm;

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
        ecrireConfigConnexion(R6T_CALIBRE_1G5);
    }
    PortsEssai ports_;
};

struct Boite {
    std::string entete, message;
    int deconnecter = -1;
};

Boite lireBoite() {
    Boite b;
    const int p = ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR);
    EXPECT_GT(p, 0) << "error box";
    if (p > 0) {
        b.entete = valeurTexte(p, KOR_ERREUR_ENTETE);
        b.message = valeurTexte(p, KOR_ERREUR_MESSAGE);
        b.deconnecter = attribut(p, KOR_ERREUR_BP2, ATTR_VISIBLE);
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

    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] { ASSERT_EQ(R6tG.connected, 1) << "connected at start"; });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    ScriptedUser::MoveOver(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);   // waits for the error box
    puis([&] {
        Boite b = lireBoite();
        EXPECT_EQ(b.entete, "DEFAUT DE COMMUNICATION AVEC R-6T");
        EXPECT_FALSE(b.message.empty());
        EXPECT_EQ(b.deconnecter, 1) << "the box offers to disconnect";
        EXPECT_EQ(R6tG.connected, 1);
    });
    ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
    if (c.perdue) {
        // Confirmed only: the measurement has stopped and no box follows,
        // however many passes the window makes; the user disconnects with
        // the switch.
        ScriptedUser::Pause(300);
        puis([&] {
            EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR), 0) << "a second box for the same loss";
            EXPECT_EQ(R6tG.measuring, 0);
            EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_MESURE), 0) << "the measure switch shows the stop";
            EXPECT_EQ(R6tG.connected, 1);
            EXPECT_EQ(R6tErreur(), 0);
        });
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_CONNEXION);
    } else {
        // Confirmed only: the next reading fails again and the box comes back.
        ScriptedUser::MoveOver(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP2);
        puis([&] { EXPECT_EQ(lireBoite().deconnecter, 1); });
        ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP2);
    }
    puis([&] {
        EXPECT_EQ(R6tG.connected, 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR), 0);
        EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), 0);
        EXPECT_EQ(attribut(FR6tG, IHM_INTER_MESURE, ATTR_VISIBLE), 0);
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
        // A working unit on the same port.
        ASSERT_TRUE(saine.start());
        ports_.brancher(PORT_UNITE, saine.slavePath());
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_CONNEXION);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_CONNECTER);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), 1);
        EXPECT_EQ(R6tErreur(), 0);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    ScriptedUser::Pause(20);
    puis([&] {
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(saine.measuring());
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_X), double(R6tValG[R6T_SLOT_X]));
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
