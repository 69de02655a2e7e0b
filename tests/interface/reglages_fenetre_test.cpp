// The display settings dialog opened by the main window's button in the real
// program, while the simulated unit measures: the window greyed around it,
// the strip charts scrolling behind it, an edit shown at once.
#include "ihm.h"

#include "platform/ui/ui_probe.h"

namespace {

using namespace ihm;

// Controls of the main panel that must all be dimmed while the display dialog is up; after OK only
// a subset is checked as undimmed, since the measuring state dims some of them again.
const int GRISES[] = {IHM_LIBELLE_LIAISON, IHM_LIBELLE_DUREE, IHM_LIBELLE_VERSION, IHM_LIBELLE_MS, IHM_CADRE_BOUTONS,
                      IHM_CADRE_LIAISON, IHM_INTER_CONNEXION, IHM_VOYANT_CONNEXION, IHM_TXT_VERSION,
                      IHM_LIBELLE_MESURES, IHM_INTER_MESURE, IHM_VOYANT_MESURE, IHM_BP_ETALON, IHM_BP_ACQUISITION,
                      IHM_BP_AFFICHAGE, IHM_BP_EFFACER, IHM_BP_NOTICE, IHM_BP_QUITTER};

// Reads the data of trace 1 of the chart through the probe and returns how many values it holds;
// the keys are read but not used.
size_t nbPoints(int chart) {
    std::vector<double> k, v;
    r6tui::probe::stripChartData(FR6tG, chart, 1, &k, &v);
    return v.size();
}

class DialogueAffichage : public Programme {
protected:
    // The simulated unit must start before its slave path is wired to the unit's port, and the
    // connection settings are written last.
    void SetUp() override {
        Programme::SetUp();
        R6tEnregistrerRappels();
        ASSERT_TRUE(unite_.start());
        ports_.brancher(PORT_UNITE, unite_.slavePath());
        ecrireConfigConnexion(R6T_CALIBRE_1G5);
    }
    PortsEssai ports_;
    r6tsim::Unit unite_;
};

TEST_F(DialogueAffichage, DisplaySettingsOverTheScrollingCharts) {
    size_t avant = 0;
    // Each scripted action is queued, and each puis block checks the state once the actions queued
    // before it have played.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    // Lets the measurement run before the dialog opens, so the charts already hold points.
    ScriptedUser::Pause(10);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_AFFICHAGE);
    puis([&] {
        ASSERT_EQ(R6tG.measuring, 1);
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_AFF);
        ASSERT_GT(d, 0);
        int top = -1, left = -1;
        GetPanelAttribute(d, ATTR_TOP, &top);
        GetPanelAttribute(d, ATTR_LEFT, &left);
        EXPECT_EQ(top, 114);
        EXPECT_EQ(left, 12);
        for (int id : GRISES)
            EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), 1) << id;
        EXPECT_EQ(attribut(d, AFF_POINTS, ATTR_DIMMED), 0);
        // Counts the X chart's points now, so that after the next pause each chart must show at
        // least 20 more: with 35 here, at least 55.
        avant = nbPoints(IHM_VISU_X);
    });
    ScriptedUser::Pause(20);
    puis([&] {
        for (int g : {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE})
            EXPECT_GE(nbPoints(g), avant + 20) << "chart " << g << " scrolls behind the dialog";
    });
    // The colour reaches the X trace while the dialog is still open, before OK.
    ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_COL_X, 0xFF00FF);
    puis([&] {
        int c = -1;
        GetTraceAttribute(FR6tG, IHM_VISU_X, 1, ATTR_TRACE_COLOR, &c);
        EXPECT_EQ(c, 0xFF00FF);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_OK);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_AFF), 0);
        EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_X], 0xFF00FF);
        // Ungreyed, then dimmed again as the state says (measuring).
        for (int id :
             {IHM_LIBELLE_LIAISON, IHM_LIBELLE_DUREE, IHM_INTER_CONNEXION, IHM_VOYANT_CONNEXION, IHM_TXT_VERSION,
              IHM_INTER_MESURE, IHM_BP_ACQUISITION, IHM_BP_AFFICHAGE, IHM_BP_EFFACER, IHM_BP_NOTICE, IHM_BP_QUITTER})
            EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), 0) << id;
        // Unlike the others, the calibration button stays dimmed because a measurement is still
        // running.
        EXPECT_EQ(attribut(FR6tG, IHM_BP_ETALON, ATTR_DIMMED), 1);
        // The value displays take the new colour.
        EXPECT_EQ(attribut(FR6tG, IHM_VALG[0], ATTR_TEXT_COLOR), 0xFF00FF);
        EXPECT_EQ(R6tG.measuring, 1);
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    // The run is played out to its end and must return 0 once quitter has been queued.
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    // The edited block reaches the configuration file.
    R6tConfig cfg;
    // The colour must reach the configuration file on disk, not only R6tG.
    ASSERT_TRUE(configLue(&cfg));
    EXPECT_EQ(cfg.aff.colour[R6T_SLOT_X], 0xFF00FF);
}

}  // namespace
