// Start after a program that was stopped short: its configuration file
// holds the connected and measuring flags set, but no port is open.
#include "ihm.h"

namespace {

using namespace ihm;

class DemarrageApresArret : public Programme {
protected:
    PortsEssai ports_;
};

void etatNonConnecte() {
    ASSERT_GT(FR6tG, 0);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), 0) << "shown connected";
    EXPECT_EQ(valeurInt(FR6tG, IHM_VOYANT_CONNEXION), 0);
    EXPECT_EQ(attribut(FR6tG, IHM_INTER_MESURE, ATTR_VISIBLE), 0);
    EXPECT_EQ(attribut(FR6tG, IHM_VOYANT_MESURE, ATTR_VISIBLE), 0);
    EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_MESURE), 0) << "shown measuring";
    EXPECT_EQ(valeurInt(FR6tG, IHM_VOYANT_MESURE), 0);
    EXPECT_EQ(attribut(FR6tG, IHM_BP_AFFICHAGE, ATTR_DIMMED), 1);
    EXPECT_EQ(attribut(FR6tG, IHM_VALG_X, ATTR_DIMMED), 1);
    EXPECT_EQ(valeurTexte(FR6tG, IHM_TXT_VERSION), "");
}

TEST_F(DemarrageApresArret, FlagsLeftInTheFileShowNotConnectedAndRaiseNoError) {
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    cfg.connected = 1;
    cfg.measuring = 1;
    std::memcpy(cfg.version, "4.2", 4);
    ecrireConfig(cfg);

    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([] { etatNonConnecte(); });
    // Some passes of the main loop: a measurement read from a port that is
    // not open would raise the communication error here.
    ScriptedUser::Pause(50);
    puis([] {
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR), 0) << "an error box is up";
        EXPECT_EQ(R6tErreur(), R6T_ERR_AUCUNE);
        etatNonConnecte();
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    R6tConfig lu;
    ASSERT_TRUE(configLue(&lu));
    EXPECT_EQ(lu.connected, 0);
    EXPECT_EQ(lu.measuring, 0);
}

}  // namespace
