// The acquisition window over the real main panel: opening, the states of its
// controls, its splitter layout and docking, its commands, the quit flag.
#include "fenetre.h"

#include <sys/stat.h>

#include <vector>

namespace {

using namespace acq;

constexpr int SEP_X = 4, SEP_Y = 3, SEP_Z = 2, SEP_BAS = 5, SEP_DROITE = 66;

int haut(int panel, int control) { return attribut(panel, control, ATTR_TOP); }
int gauche(int panel, int control) { return attribut(panel, control, ATTR_LEFT); }
int hauteur(int panel, int control) { return attribut(panel, control, ATTR_HEIGHT); }
int grise(int panel, int control) { return attribut(panel, control, ATTR_DIMMED); }

struct Tops {
    int x, y, z, bas;
};
Tops tops(int panel) { return {haut(panel, SEP_X), haut(panel, SEP_Y), haut(panel, SEP_Z), haut(panel, SEP_BAS)}; }

// ---- opening ------------------------------------------------------------------------

using Fenetre = acq::Fenetre;

TEST_F(Fenetre, OpeningWithNoAcquisition) {
    R6tG.connected = 0;
    // Multiplied readouts keep what they show when there is nothing to show.
    puis([] {
        const int p = fenetre();
        ASSERT_GT(p, 0);
        EXPECT_EQ(attributPanneau(FR6tG, ATTR_DIMMED), 1) << "main panel dimmed while the window is up";
        EXPECT_EQ(attributPanneau(p, ATTR_TOP), 0);
        EXPECT_EQ(attributPanneau(p, ATTR_LEFT), 0);
        EXPECT_EQ(attributPanneau(p, ATTR_HEIGHT), 740);
        EXPECT_EQ(attributPanneau(p, ATTR_WIDTH), 1000);
        EXPECT_EQ(lireTexte(p, 52), "Interface R-6T");
        EXPECT_EQ(lireTexte(p, 51), "Accéléromètre 3 Axes");
        EXPECT_EQ(lireTexte(p, 64), "Curseur : cliquer sur le Graphe + flêches clavier.");
        EXPECT_EQ(lireTexte(p, 33), "ACQUISITION");
        EXPECT_EQ(lireTexte(p, 31), "Charger une acquisition enregistrée ...");
        // Data controls dimmed; load, display settings and close never.
        for (int c : {9, 6, 11, 39, 20, 17, 38, 19, 15, 14, 16, 12, 28, 23, 22, 21, 27, 26, 25, 24, 13, 35, 34, 32,
                      49, 47, 45, 44, 30, 37, 36, 41, 18, 8})
            EXPECT_EQ(grise(p, c), 1) << "control " << c;
        for (int c : {7, 10, 61})
            EXPECT_EQ(grise(p, c), 0) << "control " << c;
        // Only the first seven hover-listed buttons have their label hidden.
        for (int c : {8, 10, 9, 6, 7, 11, 61})
            EXPECT_EQ(attribut(p, c, ATTR_LABEL_VISIBLE), 0) << "label of " << c;
        EXPECT_EQ(lireInt(p, 13), 0);
        EXPECT_EQ(lireInt(p, VAL_INDEX), 0);
        EXPECT_EQ(lireDouble(p, VAL_TEMPS), 0.0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(lireDouble(p, VAL_G[k]), 0.0);
        const Tops t = tops(p);
        EXPECT_EQ(t.x, 258);
        EXPECT_EQ(t.y, 408);
        EXPECT_EQ(t.z, 558);
        EXPECT_EQ(t.bas, 708);
        for (int s : {SEP_X, SEP_Y, SEP_Z})
            EXPECT_EQ(attribut(p, s, ATTR_FRAME_COLOR), VAL_TRANSPARENT);
    });
    cliquer(FERMER);
    ouvrir();
}

TEST_F(Fenetre, StartButtonFollowsTheConnection) {
    for (int connecte : {0, 1}) {
        R6tG.connected = uint8_t(connecte);
        puis([connecte] { EXPECT_EQ(grise(fenetre(), 8), connecte ? 0 : 1); });
        cliquer(FERMER);
        ouvrir();
    }
    R6tG.connected = 0;
}

// Reopened, the window shows the last acquisition again with the idle titles,
// the autoscale choice last made and the comment button dimmed.
TEST_F(Fenetre, ReopeningShowsTheLastAcquisition) {
    remplir(201);
    std::snprintf(R6tMesuresG.titre1, sizeof R6tMesuresG.titre1, "ACQUISITION du 01/02/2026");
    R6tAcqAutoEchelleG = 1;
    for (int fois = 0; fois < 2; ++fois) {
        puis([] {
            const int p = fenetre();
            EXPECT_EQ(lireTexte(p, 33), "ACQUISITION");
            EXPECT_EQ(lireInt(p, 20), 1) << "autoscale switch";
            EXPECT_EQ(grise(p, 18), 1);
            EXPECT_EQ(lireInt(p, VAL_INDEX), 101);
            const Lecture l = lire(p);
            EXPECT_DOUBLE_EQ(l.temps, 1.0);
            for (int k = 0; k < 4; ++k) {
                EXPECT_DOUBLE_EQ(l.g[k], R6tMesuresG.val[SLOTS[k]][100]) << k;
                EXPECT_DOUBLE_EQ(l.m[k], R6tG.aff.factor * R6tMesuresG.val[SLOTS[k]][100]) << k;
                EXPECT_EQ(curseur(p, GRAPHES[k]), 100) << "graph " << GRAPHES[k];
                EXPECT_EQ(grise(p, GRAPHES[k]), 0);
            }
        });
        cliquer(FERMER);
        ouvrir();
    }
    EXPECT_EQ(R6tAcqAutoEchelleG, 1);
}

// ---- the splitters ---------------------------------------------------------------------

// The window's resize handling on a panel of its own, through its size.
class Taille : public Fenetre {
protected:
    void SetUp() override {
        Fenetre::SetUp();
        panel_ = LoadPanel(FR6tG, UIR, PANNEAU);
        ASSERT_GT(panel_, 0);
        R6tAcqHauteurG = 740;
        R6tAcqLargeurG = 1000;
    }
    void TearDown() override {
        DiscardPanel(panel_);
        Fenetre::TearDown();
    }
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
    taille(800, 1000);
    EXPECT_EQ(R6tAcqHauteurG, 800);
    taille(700, 900);
    EXPECT_EQ(gauche(panel_, SEP_DROITE), 894);
    EXPECT_EQ(R6tAcqHauteurG, 800) << "a height below 740 is not followed";
    EXPECT_EQ(haut(panel_, SEP_BAS), 768);
    // The next height of at least 740 moves by the difference from 800.
    taille(760, 1100);
    EXPECT_EQ(gauche(panel_, SEP_DROITE), 1094);
    const Tops t = tops(panel_);
    EXPECT_EQ(t.x, 258 + 5);
    EXPECT_EQ(t.y, 408 + 10);
    EXPECT_EQ(t.z, 558 + 15);
    EXPECT_EQ(t.bas, 728);
}

TEST_F(Taille, ResetPutsTheSplittersBackWhateverTheUserDid) {
    taille(900, 1000);
    OperateSplitter(panel_, SEP_X, -60);
    OperateSplitter(panel_, SEP_Z, 30);
    int autoEchelle = 1;
    R6tAcqReplacerSeparateurs(panel_, &autoEchelle);
    EXPECT_EQ(autoEchelle, 0);
    const Tops t = tops(panel_);
    EXPECT_EQ(t.x, 258 + 40);
    EXPECT_EQ(t.y, 408 + 80);
    EXPECT_EQ(t.z, 558 + 120);
    EXPECT_EQ(t.bas, 868) << "splitter 5 is not moved";
}

TEST_F(Taille, PrintMaskHidesExactlyTheFifteenControls) {
    const std::vector<int> masque = {65, 18, 64, 53, 40, 42, 8, 10, 9, 6, 7, 11, 61, 20, 17};
    EcranPrint(panel_, 0);
    for (int c : masque)
        EXPECT_EQ(attribut(panel_, c, ATTR_VISIBLE), 0) << c;
    for (int c : {19, 15, 14, 16, 12, 28, 23, 22, 21, 27, 26, 25, 24, 35, 34, 13, 33, 31, 52, 51})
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
    ScriptedUser::Resize(UIR, 1, 1000, 1200);
    ScriptedUser::Pause(5);
    puis([] {
        const int p = fenetre();
        EXPECT_EQ(attributPanneau(p, ATTR_HEIGHT), 1000);
        EXPECT_EQ(attributPanneau(p, ATTR_WIDTH), 1200);
        EXPECT_EQ(gauche(p, SEP_DROITE), 1194);
        const Tops t = tops(p);
        EXPECT_EQ(t.x, 298 + 25);
        EXPECT_EQ(t.y, 488 + 50);
        EXPECT_EQ(t.z, 678 + 75);
        EXPECT_EQ(t.bas, 968);
        EXPECT_EQ(hauteur(p, 12) + haut(p, 12), t.bas - 2);
    });
    cliquer(FERMER);
    ouvrir();
}

}  // namespace
