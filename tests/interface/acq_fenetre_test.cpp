// The acquisition window over the real main panel: opening, the states of its
// controls, its splitter layout and docking, its commands, the quit flag.
#include "acq_fenetre.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

using namespace acq;

// Thin readers of one attribute of a control; grise gives 1 for a dimmed control and 0 for an
// active one, which is how every test here checks the states.
int haut(int panel, int control) { return attribut(panel, control, ATTR_TOP); }
int gauche(int panel, int control) { return attribut(panel, control, ATTR_LEFT); }
int hauteur(int panel, int control) { return attribut(panel, control, ATTR_HEIGHT); }
int grise(int panel, int control) { return attribut(panel, control, ATTR_DIMMED); }

// Tops of the three splitters between the graphs and of the bottom splitter ACQ_SEP_BAS, in
// pixels, so that one case can compare all four at once.
struct Tops {
    int x, y, z, bas;
};
Tops tops(int panel) {
    return {haut(panel, ACQ_SEP_X), haut(panel, ACQ_SEP_Y), haut(panel, ACQ_SEP_Z), haut(panel, ACQ_SEP_BAS)};
}

// ---- opening ------------------------------------------------------------------------

using Fenetre = acq::Fenetre;

TEST_F(Fenetre, OpeningWithNoAcquisition) {
    // With no unit connected, ACQ_LANCER is expected dimmed along with the data controls.
    R6tG.connected = 0;
    // Multiplied readouts keep what they show when there is nothing to show.
    puis([] {
        // The reading runs inside the window's loop, so the panel is up; ASSERT_GT only ends this
        // lambda, not the window.
        const int p = fenetre();
        ASSERT_GT(p, 0);
        EXPECT_EQ(attributPanneau(FR6tG, ATTR_DIMMED), 1) << "main panel dimmed while the window is up";
        EXPECT_EQ(attributPanneau(p, ATTR_TOP), 0);
        EXPECT_EQ(attributPanneau(p, ATTR_LEFT), 0);
        // 740 by 1000 is the designed size, the same reference that the Taille fixture sets in
        // R6tAcqHauteurG and R6tAcqLargeurG.
        EXPECT_EQ(attributPanneau(p, ATTR_HEIGHT), 740);
        EXPECT_EQ(attributPanneau(p, ATTR_WIDTH), 1000);
        EXPECT_EQ(valeurTexte(p, ACQ_TXT_TITRE), "Interface R-6T");
        EXPECT_EQ(valeurTexte(p, ACQ_TXT_SOUS_TITRE), "Accéléromètre 3 Axes");
        EXPECT_EQ(valeurTexte(p, ACQ_AIDE), "Curseur : cliquer sur le Graphe + flêches clavier.");
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_1), "ACQUISITION");
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_2), "Charger une acquisition enregistrée ...");
        // Data controls dimmed; load, display settings and close never.
        for (int c : {ACQ_FILTRE, ACQ_SAUVER, ACQ_IMPRIMER, ACQ_LIBELLE_FILTRE, ACQ_AUTO_ECHELLE, ACQ_ZOOM,
                      ACQ_LIBELLE_SOURIS, ACQ_FILTRE_ON, ACQ_GRAPHE_X, ACQ_GRAPHE_Y, ACQ_GRAPHE_Z, ACQ_GRAPHE_MODULE,
                      ACQ_VAL_G_X, ACQ_VAL_G_Y, ACQ_VAL_G_Z, ACQ_VAL_G_MODULE, ACQ_VAL_M_X, ACQ_VAL_M_Y, ACQ_VAL_M_Z,
                      ACQ_VAL_M_MODULE, ACQ_RESERVE, ACQ_INDEX, ACQ_TEMPS, ACQ_LIBELLE_CURSEUR,
                      ACQ_LABEL_Z, ACQ_LABEL_Y, ACQ_LABEL_X, ACQ_LIBELLE_UNITES, ACQ_CADRE_CURSEUR, ACQ_LIBELLE_TEMPS,
                      ACQ_LIBELLE_INDEX, ACQ_LABEL_MODULE, ACQ_COMMENTAIRE, ACQ_LANCER})
            EXPECT_EQ(grise(p, c), 1) << "control " << c;
        for (int c : {ACQ_CHARGER, ACQ_AFFICHAGE, ACQ_FERMER})
            EXPECT_EQ(grise(p, c), 0) << "control " << c;
        // Only the first seven hover-listed buttons have their label hidden.
        for (int c : {ACQ_LANCER, ACQ_AFFICHAGE, ACQ_FILTRE, ACQ_SAUVER, ACQ_CHARGER, ACQ_IMPRIMER, ACQ_FERMER})
            EXPECT_EQ(attribut(p, c, ATTR_LABEL_VISIBLE), 0) << "label of " << c;
        EXPECT_EQ(valeurInt(p, ACQ_RESERVE), 0);
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 0);
        EXPECT_EQ(valeurReel(p, ACQ_TEMPS), 0.0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(valeurReel(p, VAL_G[k]), 0.0);
        // At the designed height the splitters are 150 pixels apart, with the bottom one 32 pixels
        // above the panel's 740.
        const Tops t = tops(p);
        EXPECT_EQ(t.x, 258);
        EXPECT_EQ(t.y, 408);
        EXPECT_EQ(t.z, 558);
        EXPECT_EQ(t.bas, 708);
        for (int s : {ACQ_SEP_X, ACQ_SEP_Y, ACQ_SEP_Z})
            EXPECT_EQ(attribut(p, s, ATTR_FRAME_COLOR), VAL_TRANSPARENT);
    });
    // The close click is queued after the reading, because ouvrir blocks in R6tAcqGere until the
    // queued actions close the window.
    cliquer(ACQ_FERMER);
    ouvrir();
}

TEST_F(Fenetre, StartButtonFollowsTheConnection) {
    // Each pass opens a fresh window, because the start button's state is read from R6tG.connected
    // when the window opens.
    for (int connecte : {0, 1}) {
        R6tG.connected = uint8_t(connecte);
        puis([connecte] { EXPECT_EQ(grise(fenetre(), ACQ_LANCER), connecte ? 0 : 1); });
        cliquer(ACQ_FERMER);
        ouvrir();
    }
    // Leaves the unit marked disconnected once the loop is done.
    R6tG.connected = 0;
}

// Reopened, the window shows the last acquisition again with the idle titles,
// the autoscale choice last made and the comment button dimmed.
TEST_F(Fenetre, ReopeningShowsTheLastAcquisition) {
    // 201 measures at 100 Hz put the cursor in the middle, at measure 201/2 = 100, shown as index
    // 101 with a time of 100/100 = 1.0 s.
    remplir(201);
    // A dated title in memory; opening rewrites the idle title, so line one still reads
    // "ACQUISITION".
    std::snprintf(R6tMesuresG.titre1, sizeof R6tMesuresG.titre1, "ACQUISITION du 01/02/2026");
    // The autoscale choice is set before the first opening and is expected on the switch at both
    // openings and in the global afterwards.
    R6tAcqAutoEchelleG = 1;
    for (int fois = 0; fois < 2; ++fois) {
        puis([] {
            const int p = fenetre();
            EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_1), "ACQUISITION");
            EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 1) << "autoscale switch";
            EXPECT_EQ(grise(p, ACQ_COMMENTAIRE), 1);
            EXPECT_EQ(valeurInt(p, ACQ_INDEX), 101);
            const Lecture l = lire(p);
            EXPECT_DOUBLE_EQ(l.temps, 1.0);
            for (int k = 0; k < 4; ++k) {
                EXPECT_DOUBLE_EQ(l.g[k], R6tMesuresG.val[SLOTS[k]][100]) << k;
                // Each multiplied readout is R6tG.aff.factor times the g value at the cursor.
                EXPECT_DOUBLE_EQ(l.m[k], R6tG.aff.factor * R6tMesuresG.val[SLOTS[k]][100]) << k;
                EXPECT_EQ(curseur(p, ACQ_GRAPHES[k]), 100) << "graph " << ACQ_GRAPHES[k];
                EXPECT_EQ(grise(p, ACQ_GRAPHES[k]), 0);
            }
        });
        cliquer(ACQ_FERMER);
        ouvrir();
    }
    EXPECT_EQ(R6tAcqAutoEchelleG, 1);
}

// ---- the splitters ---------------------------------------------------------------------

// The window's resize handling on a panel of its own, through its size.
class Taille : public Fenetre {
protected:
    // Loads the acquisition panel as a child of the main panel without running its loop, so the
    // resize handler FAcqGereTaille is called directly.
    void SetUp() override {
        Fenetre::SetUp();
        panel_ = LoadPanel(FR6tG, R6T_FICHIER_UIR, R6T_PANNEAU_ACQ);
        ASSERT_GT(panel_, 0);
        // The reference size that the handler measures height changes against, set to the designed
        // 740 by 1000.
        R6tAcqHauteurG = 740;
        R6tAcqLargeurG = 1000;
    }
    void TearDown() override {
        DiscardPanel(panel_);
        Fenetre::TearDown();
    }
    // Sets the size and then calls the handler, as a resize event would.
    void taille(int h, int w) {
        SetPanelSize(panel_, h, w);
        FAcqGereTaille(panel_);
    }
    int panel_ = 0;
};

struct CasTaille {
    int hauteur;
    Tops attendu;
};

// A height change Δ is split over the four graphs: splitter k moves by k·Δ/4, truncated. For
// example 740 to 800 gives Δ = 60 and moves of 15, 30, 45 and 60 (273, 438, 603, 768).
TEST_F(Taille, HeightChangesShareOutOverTheFourGraphs) {
    const CasTaille cas[] = {
        {743, {258, 409, 560, 711}},
        {740, {258, 408, 558, 708}},
        {800, {273, 438, 603, 768}},
        {797, {273, 437, 601, 765}},   // -3: moves of 0, -1, -2, -3, truncated toward zero
        {1140, {358, 608, 858, 1108}},
        {740, {258, 408, 558, 708}},   // and back from a large height
    };
    for (const CasTaille &c : cas) {
        taille(c.hauteur, 1000);
        const Tops t = tops(panel_);
        EXPECT_EQ(t.x, c.attendu.x) << c.hauteur;
        EXPECT_EQ(t.y, c.attendu.y) << c.hauteur;
        EXPECT_EQ(t.z, c.attendu.z) << c.hauteur;
        EXPECT_EQ(t.bas, c.attendu.bas) << c.hauteur;
    }
}

TEST_F(Taille, BelowTheDesignedHeightOnlyTheWidthIsFollowed) {
    // 800 becomes the stored height, and the later cases are measured from it.
    taille(800, 1000);
    EXPECT_EQ(R6tAcqHauteurG, 800);
    taille(700, 900);
    // The right splitter follows the width at width − 6 (900 gives 894), even when the height is
    // not followed.
    EXPECT_EQ(gauche(panel_, ACQ_SEP_DROITE), 894);
    EXPECT_EQ(R6tAcqHauteurG, 800) << "a height below 740 is not followed";
    // The bottom splitter stays where 800 put it.
    EXPECT_EQ(haut(panel_, ACQ_SEP_BAS), 768);
    // The next height of at least 740 moves by the difference from 800.
    taille(760, 1100);
    EXPECT_EQ(gauche(panel_, ACQ_SEP_DROITE), 1094);
    const Tops t = tops(panel_);
    // From 800 down to 760 gives Δ = −40, so 273 − 10 = 263, which is also 258 plus a quarter of
    // the 20 pixels above 740.
    EXPECT_EQ(t.x, 258 + 5);
    EXPECT_EQ(t.y, 408 + 10);
    EXPECT_EQ(t.z, 558 + 15);
    EXPECT_EQ(t.bas, 728);
}

TEST_F(Taille, ResetPutsTheSplittersBackWhateverTheUserDid) {
    // At 900 the splitters stand 40, 80, 120 and 160 below their places at 740, before the hand
    // moves.
    taille(900, 1000);
    OperateSplitter(panel_, ACQ_SEP_X, -60);
    OperateSplitter(panel_, ACQ_SEP_Z, 30);
    int autoEchelle = 1;
    // The reset puts the three graph splitters back where the current height places them, ignoring
    // the hand moves, and clears the autoscale flag passed by pointer.
    R6tAcqReplacerSeparateurs(panel_, &autoEchelle);
    EXPECT_EQ(autoEchelle, 0);
    const Tops t = tops(panel_);
    EXPECT_EQ(t.x, 258 + 40);
    EXPECT_EQ(t.y, 408 + 80);
    EXPECT_EQ(t.z, 558 + 120);
    EXPECT_EQ(t.bas, 868) << "splitter 5 is not moved";
}

TEST_F(Taille, PrintMaskHidesExactlyTheFifteenControls) {
    const std::vector<int> masque = {ACQ_FILET_TITRE, ACQ_COMMENTAIRE, ACQ_AIDE, ACQ_CADRE_BOUTONS, ACQ_CADRE_GRAPHES,
                                     ACQ_LIBELLE_GRAPHES, ACQ_LANCER, ACQ_AFFICHAGE, ACQ_FILTRE, ACQ_SAUVER,
                                     ACQ_CHARGER, ACQ_IMPRIMER, ACQ_FERMER, ACQ_AUTO_ECHELLE, ACQ_ZOOM};
    // EcranPrint with 0 hides the 15 listed controls and leaves the data and titles visible; with
    // 1 it shows the 15 again.
    EcranPrint(panel_, 0);
    for (int c : masque)
        EXPECT_EQ(attribut(panel_, c, ATTR_VISIBLE), 0) << c;
    for (int c : {ACQ_FILTRE_ON, ACQ_GRAPHE_X, ACQ_GRAPHE_Y, ACQ_GRAPHE_Z, ACQ_GRAPHE_MODULE, ACQ_VAL_G_X, ACQ_VAL_G_Y,
                  ACQ_VAL_G_Z, ACQ_VAL_G_MODULE, ACQ_VAL_M_X, ACQ_VAL_M_Y, ACQ_VAL_M_Z, ACQ_VAL_M_MODULE, ACQ_INDEX,
                  ACQ_TEMPS, ACQ_RESERVE, ACQ_TITRE_LIGNE_1, ACQ_TITRE_LIGNE_2, ACQ_TXT_TITRE, ACQ_TXT_SOUS_TITRE})
        EXPECT_EQ(attribut(panel_, c, ATTR_VISIBLE), 1) << c;
    EcranPrint(panel_, 1);
    for (int c : masque)
        EXPECT_EQ(attribut(panel_, c, ATTR_VISIBLE), 1) << c;
}

// The window follows the main window's size through its docking: taller
// than 740 at opening, then resized by the user while it is up.
TEST_F(Fenetre, DockedWindowFollowsTheMainWindow) {
    // Opened over a main window of 900 pixels: the four graphs share out
    // the 160 extra pixels.
    SetPanelSize(FR6tG, 900, 1000);
    // Rereads the main panel's size so that the window opens at 900 instead of 740: 160 extra
    // pixels, 40 per graph.
    R6tIhmLireTaille(FR6tG);
    puis([] {
        const int p = fenetre();
        EXPECT_EQ(attributPanneau(p, ATTR_HEIGHT), 900);
        const Tops t = tops(p);
        EXPECT_EQ(t.x, 298);
        EXPECT_EQ(t.y, 488);
        EXPECT_EQ(t.z, 678);
        EXPECT_EQ(t.bas, 868);
    });
    // A resize of the main window while the window is up; the docked window follows it to 1000 by
    // 1200.
    ScriptedUser::Resize(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, 1000, 1200);
    // Lets the resize be handled before the next reading is taken.
    ScriptedUser::Pause(5);
    puis([] {
        const int p = fenetre();
        EXPECT_EQ(attributPanneau(p, ATTR_HEIGHT), 1000);
        EXPECT_EQ(attributPanneau(p, ATTR_WIDTH), 1200);
        EXPECT_EQ(gauche(p, ACQ_SEP_DROITE), 1194);
        const Tops t = tops(p);
        // 1000 − 900 = 100 more pixels, so moves of 25, 50, 75 and 100.
        EXPECT_EQ(t.x, 298 + 25);
        EXPECT_EQ(t.y, 488 + 50);
        EXPECT_EQ(t.z, 678 + 75);
        EXPECT_EQ(t.bas, 968);
        // The module graph ends 2 pixels above the bottom splitter.
        EXPECT_EQ(hauteur(p, ACQ_GRAPHE_MODULE) + haut(p, ACQ_GRAPHE_MODULE), t.bas - 2);
    });
    cliquer(ACQ_FERMER);
    ouvrir();
}

}  // namespace

// ---- commands ----------------------------------------------------------------------------

namespace {

using acq::Fenetre;

// Uses stat; it fills the size only when asked and the file exists.
bool existe(const std::string &chemin, long long *taille = nullptr) {
    struct stat st {};
    if (stat(chemin.c_str(), &st) != 0)
        return false;
    if (taille)
        *taille = st.st_size;
    return true;
}

// The same header, arrays, comment and filter (the window's opening writes
// the idle titles).
bool memesDonnees(const R6tMesures &a, const R6tMesures &b) {
    // Bytewise compares of the header, the value arrays, the comment and the filter; the titles
    // are left out.
    return std::memcmp(&a.acq, &b.acq, sizeof a.acq) == 0 && std::memcmp(a.val, b.val, sizeof a.val) == 0 &&
           std::memcmp(a.comment, b.comment, sizeof a.comment) == 0 &&
           std::memcmp(&a.filtre, &b.filtre, sizeof a.filtre) == 0;
}

// The splitters of the window moved by hand, the autoscale on, so that a
// command's reset shows.
void deranger() {
    const int p = fenetre();
    OperateSplitter(p, ACQ_SEP_X, -40);
    OperateSplitter(p, ACQ_SEP_Z, 25);
    // Both the switch and the global are set, because a command's reset is checked through both.
    SetCtrlVal(p, ACQ_AUTO_ECHELLE, 1);
    R6tAcqAutoEchelleG = 1;
}

// Only the three graph splitters are checked; the bottom one depends on the height.
void separateursEnPlace(int p) {
    EXPECT_EQ(haut(p, ACQ_SEP_X), 258);
    EXPECT_EQ(haut(p, ACQ_SEP_Y), 408);
    EXPECT_EQ(haut(p, ACQ_SEP_Z), 558);
}

class Commandes : public Fenetre {
protected:
    // A simulated unit, connected, its range calibrated; the settings dialog
    // shows these choices.
    void uniteCalibree(const char *canaux, int nombre, int frequence) {
        // Starts and connects the simulated unit, then reads its calibration; copying calibre into
        // calibratedCalibre keeps the start from being refused as out of calibration.
        demarrerUnite();
        connecterUnite();
        R6tComLireEtalon(1);
        ASSERT_EQ(R6tErreur(), 0);
        R6tG.calibratedCalibre = R6tG.calibre;
        aides::choisirAcquisition(canaux, nombre, frequence);
        effacer();
    }
    aides::DossierTemp dossier_;
};

struct CasRun {
    // Name given to the test instance and printed by PrintTo.
    const char *nom;
    const char *canaux;
    // Control of the graph expected collapsed when its axis is not acquired.
    int graphe_reduit;   // 0: none
};

// gtest uses this to print the parameter in messages instead of its bytes.
void PrintTo(const CasRun &c, std::ostream *os) { *os << c.nom; }

class Lancement : public Commandes, public ::testing::WithParamInterface<CasRun> {};

TEST_P(Lancement, RunFromTheWindowShowsItsMeasures) {
    const CasRun c = GetParam();
    // 200 measures at 100 Hz put the cursor at 200/2 = 100, shown as index 101.
    uniteCalibree(c.canaux, 200, 100);
    // The filter is switched on before the run so that the run's switching it off shows.
    R6tMesuresG.filtre.on = 1;
    puis(deranger);
    cliquer(ACQ_LANCER);
    // Confirms the acquisition settings dialog that the start button opens.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_OK);
    // Waits until the run and its dialogs release the window, because a run polls the queue too
    // and a plain reading could be taken during it.
    quandLibre([c] {
        const int p = fenetre();
        EXPECT_EQ(R6tMesuresG.acq.count, 200);
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 101);
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_1).rfind("ACQUISITION du ", 0), 0u)
            << valeurTexte(p, ACQ_TITRE_LIGNE_1);
        EXPECT_NE(valeurTexte(p, ACQ_TITRE_LIGNE_2).find("200 mesures"), std::string::npos)
            << valeurTexte(p, ACQ_TITRE_LIGNE_2);
        EXPECT_EQ(grise(p, ACQ_COMMENTAIRE), 1);
        EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 0) << "a run switches the autoscale off";
        EXPECT_EQ(R6tAcqAutoEchelleG, 0);
        EXPECT_EQ(valeurInt(p, ACQ_FILTRE_ON), 0) << "a run starts with the filter off";
        const Lecture l = lire(p);
        // The time shown is relative to the first measure, not the unit's clock.
        EXPECT_DOUBLE_EQ(l.temps, R6tMesuresG.val[R6T_SLOT_TEMPS][100] - R6tMesuresG.val[R6T_SLOT_TEMPS][0]);
        EXPECT_DOUBLE_EQ(l.g[3], R6tMesuresG.val[R6T_SLOT_MODULE][100]);
        if (c.graphe_reduit == 0) {
            separateursEnPlace(p);
        } else {
            // The graph of the axis not acquired is collapsed after the reset.
            EXPECT_EQ(hauteur(p, c.graphe_reduit), 20);
            EXPECT_EQ(grise(p, c.graphe_reduit), 1);
            EXPECT_EQ(haut(p, ACQ_SEP_X), 258);
            // Collapsing the unacquired graph from 142 to 20 pixels frees 122, which the module
            // graph takes.
            EXPECT_EQ(hauteur(p, ACQ_GRAPHE_MODULE), 142 + 122);
        }
        cliquer(ACQ_FERMER);
    });
    ouvrir();
    EXPECT_EQ(R6tErreur(), 0);
}

// Names each instance from CasRun::nom.
INSTANTIATE_TEST_SUITE_P(Fenetre, Lancement,
                         ::testing::Values(CasRun{"ThreeAxes", "XYZ--", 0}, CasRun{"XAndZ", "X-Z--", 14}),
                         [](const ::testing::TestParamInfo<CasRun> &i) { return std::string(i.param.nom); });

// A range changed since its calibration, or a cancelled settings dialog:
// nothing starts and the window shows what it showed.
TEST_F(Commandes, RefusedOrCancelledStartChangesNothing) {
    // With false, the stored calibration range is made to differ from the range (1 and 2 swapped),
    // so the start is refused with a warning; with true, the settings dialog is cancelled.
    for (bool calibre : {false, true}) {
        uniteCalibree("XYZ--", 200, 100);
        if (!calibre)
            R6tG.calibratedCalibre = R6tG.calibre == 1 ? 2 : 1;
        // 50 measures put the cursor at 25, shown as index 26; the same index after the refusal
        // shows nothing was redrawn.
        remplir(50);
        // Snapshot taken before the window runs, compared once it has closed.
        const auto avant = std::make_unique<R6tMesures>(R6tMesuresG);
        cliquer(ACQ_LANCER);
        if (calibre) {
            ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_ANNULER);
        } else {
            puis([] { EXPECT_GT(ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP), 0) << "calibration warning"; });
            ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
        }
        puis([] {
            EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV), 0);
            EXPECT_EQ(valeurInt(fenetre(), ACQ_INDEX), 26);
        });
        cliquer(ACQ_FERMER);
        ouvrir();
        EXPECT_TRUE(memesDonnees(*avant, R6tMesuresG)) << (calibre ? "cancelled" : "refused");
        // Neither the probe's journal nor the simulated unit saw any byte, so nothing reached the
        // unit.
        EXPECT_EQ(r6tutil::probe::journalBytes(), "") << "the unit was sent something";
        EXPECT_EQ(aides::texte(unite_->received()), "");
        // Closes the port and marks the unit disconnected so that the next pass connects afresh.
        CloseCom(aides::PORT_ESSAI);
        R6tG.connected = 0;
    }
}

// Save with a comment, then load the file back into a window showing
// another acquisition: the same graphs, titles and comment.
TEST_F(Commandes, SaveThenLoadThroughTheFilePopups) {
    // 300 measures at 200 Hz put the cursor at 150, shown as index 151.
    remplir(300, "XYZ--", 200);
    // The title is written inside the loop, after the opening has written the idle titles that
    // would overwrite it.
    puis([] { std::snprintf(R6tMesuresG.titre1, sizeof R6tMesuresG.titre1, "ACQUISITION du 03/04/2026 à 10:11:12"); });
    const std::string chemin = dossier_.fichier("essai.r6tcq");
    cliquer(ACQ_SAUVER);
    // Answers the save popup with a path; the comment dialog follows the save.
    ScriptedUser::ChooseFile(chemin.c_str());
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, "Chute libre, 100 % réussie");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    // Copied before the window runs, so it holds the 300 measures that the save writes.
    const auto sauve_avant = std::make_unique<R6tMesures>(R6tMesuresG);
    Lecture affiche;
    // Captured by reference; affiche outlives the window because ouvrir runs within this scope.
    puis([&affiche] {
        affiche = lire(fenetre());
        EXPECT_EQ(grise(fenetre(), ACQ_COMMENTAIRE), 1) << "saving leaves the comment button as it was";
        // Another acquisition in memory, shown.
        remplir(40, "X----", 100);
        R6tAcqTracer(fenetre(), 0);
        deranger();
    });
    cliquer(ACQ_CHARGER);
    ScriptedUser::ChooseFile(chemin.c_str());
    puis([] {
        EXPECT_EQ(valeurTexte(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), COMMENTAIRE_TEXTE),
                  "Chute libre, 100 % réussie");
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    puis([&affiche, avant = sauve_avant.get()] {
        const int p = fenetre();
        const Lecture l = lire(p);
        // 300/2 + 1.
        EXPECT_EQ(l.index, 151);
        EXPECT_EQ(l.index, affiche.index);
        EXPECT_DOUBLE_EQ(l.temps, affiche.temps);
        for (int k = 0; k < 4; ++k) {
            EXPECT_DOUBLE_EQ(l.g[k], affiche.g[k]) << k;
            EXPECT_DOUBLE_EQ(l.m[k], affiche.m[k]) << k;
        }
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_1), "ACQUISITION du 03/04/2026 à 10:11:12")
            << "the titles are the file's";
        // A loaded file with a comment makes the comment button active, whereas the save left it
        // dimmed.
        EXPECT_EQ(grise(p, ACQ_COMMENTAIRE), 0);
        EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 0);
        separateursEnPlace(p);
        EXPECT_EQ(std::memcmp(avant->val, R6tMesuresG.val, sizeof avant->val), 0);
    });
    // The comment button shows it again.
    cliquer(ACQ_COMMENTAIRE);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    cliquer(ACQ_FERMER);
    ouvrir();
    long long taille = 0;
    ASSERT_TRUE(existe(chemin, &taille));
    // The file takes exactly R6T_MESURES_SIZE bytes, and a .txt file of the same name is written
    // beside it.
    EXPECT_EQ(taille, (long long)R6T_MESURES_SIZE);
    EXPECT_TRUE(existe(dossier_.fichier("essai.txt")));
    EXPECT_STREQ(R6tMesuresG.comment, "Chute libre, 100 % réussie");
}

// A damaged file and cancelled file popups leave the window as it was.
TEST_F(Commandes, RefusedLoadAndCancelledPopupsChangeNothing) {
    remplir(120);
    const std::string abime = dossier_.fichier("abime.r6tcq");
    // A text file that is not an acquisition, for the load to refuse.
    aides::ecrireTexte(abime, "pas une acquisition");
    // A comment that the refused load must leave in place.
    std::snprintf(R6tMesuresG.comment, sizeof R6tMesuresG.comment, "gardé");
    const auto avant = std::make_unique<R6tMesures>(R6tMesuresG);
    Lecture l0;
    puis([&l0] {
        l0 = lire(fenetre());
        // Moves splitter Y from 408 to 438; 438 read later shows that no reset ran.
        OperateSplitter(fenetre(), ACQ_SEP_Y, 30);
    });
    cliquer(ACQ_CHARGER);
    ScriptedUser::ChooseFile(abime.c_str());
    puis([] { EXPECT_GT(ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR), 0) << "error box"; });
    // Dismisses the error box of the refused load.
    ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
    cliquer(ACQ_CHARGER);
    // An empty path answers the popup as cancelled, for the load here and for the save below.
    ScriptedUser::ChooseFile("");
    cliquer(ACQ_SAUVER);
    ScriptedUser::ChooseFile("");
    puis([&l0] {
        const int p = fenetre();
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), 0) << "no comment dialog";
        EXPECT_EQ(haut(p, ACQ_SEP_Y), 438) << "splitters left alone";
        EXPECT_EQ(grise(p, ACQ_COMMENTAIRE), 1);
        EXPECT_EQ(attributPanneau(p, ATTR_DIMMED), 0);
        const Lecture l = lire(p);
        EXPECT_EQ(l.index, l0.index);
        EXPECT_DOUBLE_EQ(l.g[0], l0.g[0]);
    });
    cliquer(ACQ_FERMER);
    ouvrir();
    EXPECT_TRUE(memesDonnees(*avant, R6tMesuresG));
    // The refused load writes no .txt file.
    EXPECT_FALSE(existe(dossier_.fichier("abime.txt")));
}

// The display settings open over the window at (114, 142) without the
// strip-chart settings; after them the splitters are reset and the graphs
// take the new range.
TEST_F(Commandes, DisplaySettingsWithoutStripCharts) {
    remplir(100);
    puis(deranger);
    cliquer(ACQ_AFFICHAGE);
    puis([] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_AFF);
        ASSERT_GT(d, 0);
        EXPECT_EQ(attributPanneau(d, ATTR_TOP), 114);
        EXPECT_EQ(attributPanneau(d, ATTR_LEFT), 142);
        // The strip-chart settings are dimmed when the dialog is opened over this window.
        EXPECT_EQ(grise(d, AFF_POINTS), 1);
        EXPECT_EQ(grise(d, AFF_DEFILEMENT), 1);
        EXPECT_EQ(attributPanneau(fenetre(), ATTR_DIMMED), 1);
        // Set inside the dialog's loop, before the queued OK click reads it.
        SetCtrlVal(d, AFF_YMAX, 3.0);   // Y max
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_OK);
    puis([] {
        const int p = fenetre();
        EXPECT_EQ(attributPanneau(p, ATTR_DIMMED), 0);
        separateursEnPlace(p);
        EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 0);
        int mode = -1;
        double lo = 0, hi = 0;
        // After OK the graphs take the manual range with the new maximum.
        GetAxisScalingMode(p, ACQ_GRAPHE_X, VAL_LEFT_YAXIS, &mode, &lo, &hi);
        EXPECT_EQ(mode, VAL_MANUAL);
        EXPECT_DOUBLE_EQ(hi, 3.0);
    });
    cliquer(ACQ_FERMER);
    ouvrir();
    // The new maximum is kept in R6tG.aff once the window is closed.
    EXPECT_DOUBLE_EQ(R6tG.aff.yMax, 3.0);
}

// The quit flag set while the window is up (the main window's close box)
// ends it at the next test; a pending error is shown and the window stays.
TEST_F(Commandes, QuitFlagEndsTheWindowAndErrorsAreShownInIt) {
    remplir(10);
    // An error formed while the window is up; the window shows it in an error box instead of
    // closing.
    puis([] { R6tFormerErreur(R6T_ERR_IHM, "ESSAI :", "Erreur en attente"); });
    puis([] {
        const int boite = ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR);
        EXPECT_GT(boite, 0) << "error box";
        // The box is still the same panel when looked up a second time.
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR), boite);
    });
    ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
    puis([] {
        // Showing the error clears it, and the window stays up afterwards.
        EXPECT_EQ(R6tErreur(), 0) << "the error was not shown";
        EXPECT_GT(fenetre(), 0) << "the window closed on an error";
    });
    // Closing the main panel sets R6tQuitG, which ends the window's loop so that ouvrir returns.
    ScriptedUser::Close(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
    ouvrir();
    EXPECT_EQ(R6tQuitG, 1);
}

}  // namespace
