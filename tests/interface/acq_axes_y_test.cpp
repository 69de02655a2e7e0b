// The Y axes of the plots stacked in the real windows: the four live strip
// charts of the main panel and the four graphs of the acquisition window have
// their plot areas one above the other whatever their Y ranges, and the axis
// name stays whole inside the control, in the same place, with the tick
// labels beside it.
#include "acq_fenetre.h"

#include <map>
#include <vector>

#include "platform/ui/graph_probe.h"

namespace {

using namespace acq;

const int BANDES[4] = {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE};

struct Axe {
    r6tui::probe::YAxisLayout l;
    int largeur = 0, hauteur = 0;
    std::vector<int> nom;   // the pixels of the name's box, as printed
};

Axe axe(int panel, int control) {
    Axe a;
    EXPECT_EQ(r6tui::probe::yAxisLayout(panel, control, &a.l), 0) << "control " << control;
    a.largeur = attribut(panel, control, ATTR_WIDTH);
    a.hauteur = attribut(panel, control, ATTR_HEIGHT);
    const int *b = a.l.nameBox;
    a.nom = ScriptedUser::PrintedPixels(panel, attribut(panel, control, ATTR_LEFT) + b[0],
                                        attribut(panel, control, ATTR_TOP) + b[1], b[2], b[3]);
    return a;
}

// Four plots stacked: one left edge of the plot area; each name whole inside
// its control and drawn, the tick labels fitting beside it.
void verifierPile(const std::map<int, Axe> &pile, const char *quand) {
    SCOPED_TRACE(quand);
    const int gauche = pile.begin()->second.l.plotArea[0];
    EXPECT_GT(gauche, 0);
    for (const auto &[control, a] : pile) {
        SCOPED_TRACE(testing::Message() << "control " << control);
        EXPECT_EQ(a.l.plotArea[0], gauche) << "left edge of the plot area";
        const int *b = a.l.nameBox;
        EXPECT_GT(b[2], 0) << "the axis name";
        EXPECT_GT(b[3], 0) << "the axis name";
        EXPECT_GE(b[0], 0);
        EXPECT_GE(b[1], 0);
        EXPECT_LE(b[0] + b[2], a.largeur);
        EXPECT_LE(b[1] + b[3], a.hauteur);
        EXPECT_LT(b[0] + b[2], a.l.plotArea[0]) << "the name left of the plot area";
        EXPECT_LE(a.l.widestLabel, a.l.labelRoom) << "tick labels in the room beside the name";
        std::map<int, int> couleurs;
        for (int c : a.nom)
            ++couleurs[c];
        EXPECT_GE(couleurs.size(), 2u) << "the name's box holds the name";
    }
}

// The names as the first case drew them stay pixel for pixel: no tick label
// moves or covers them.
void verifierNomsInchanges(const std::map<int, Axe> &pile, const std::map<int, Axe> &avant, const char *quand) {
    for (const auto &[control, a] : pile) {
        const Axe &b = avant.at(control);
        EXPECT_EQ(std::vector<int>(a.l.nameBox, a.l.nameBox + 4), std::vector<int>(b.l.nameBox, b.l.nameBox + 4))
            << quand << ", control " << control;
        EXPECT_TRUE(a.nom == b.nom) << quand << ": name of control " << control << " drawn otherwise";
    }
}

struct Plage {
    double yMin, yMax;
    const char *nom;
};

using AxesY = acq::Fenetre;

TEST_F(AxesY, LiveStripChartsLineUpAndKeepTheirNamesWhateverTheRange) {
    const Plage plages[] = {
        {-2.0, 2.0, "-2 to 2"},
        {-16.0, 16.0, "-16 to 16 (modulus to 27.7)"},
        {-0.000125, 0.000125, "-0.000125 to 0.000125"},
        {-10000.0, 10000.0, "-10000 to 10000"},
        {-0.5, 2.0, "-0.5 to 2"},
    };
    std::map<int, Axe> premiere;
    for (const Plage &c : plages) {
        R6tG.aff.yMin = c.yMin;
        R6tG.aff.yMax = c.yMax;
        R6tVisuInit(0);
        int panel = 0, control = 0;
        for (int i = 0; i < 5; ++i)
            GetUserEvent(0, &panel, &control);
        double lo = 0, hi = 0;
        int mode = -1;
        ASSERT_EQ(GetAxisScalingMode(FR6tG, IHM_VISU_X, VAL_LEFT_YAXIS, &mode, &lo, &hi), 0);
        ASSERT_EQ(hi, c.yMax) << "the range reached the chart";
        std::map<int, Axe> pile;
        for (int b : BANDES)
            pile[b] = axe(FR6tG, b);
        verifierPile(pile, c.nom);
        if (premiere.empty())
            premiere = pile;
        else
            verifierNomsInchanges(pile, premiere, c.nom);
    }
}

struct CasGraphe {
    const char *nom;
    double yMin, yMax;   // display block range
    int autoEchelle;
    double facteur;      // on the acquired values
    double zoomMin, zoomMax;   // a Y range set on every graph afterwards, when not equal
};

TEST_F(AxesY, AcquisitionGraphsLineUpAndKeepTheirNamesWhateverTheRange) {
    const CasGraphe cas[] = {
        {"manual -2 to 2", -2.0, 2.0, 0, 1.0, 0, 0},
        {"manual -16 to 16", -16.0, 16.0, 0, 1.0, 0, 0},
        {"autoscale on values near 0.0001", -2.0, 2.0, 1, 0.0002, 0, 0},
        {"autoscale on values near 10000", -2.0, 2.0, 1, 10000.0, 0, 0},
        {"zoomed to -0.000125..0.000125", -2.0, 2.0, 0, 1.0, -0.000125, 0.000125},
        {"zoomed to 0.9995..1.0005", -2.0, 2.0, 0, 1.0, 0.9995, 1.0005},
    };
    std::map<int, Axe> premiere;
    for (const CasGraphe &c : cas) {
        remplir(201);
        for (int k : SLOTS)
            for (int i = 0; i < 201; ++i)
                R6tMesuresG.val[k][i] *= c.facteur;
        R6tG.aff.yMin = c.yMin;
        R6tG.aff.yMax = c.yMax;
        R6tAcqAutoEchelleG = c.autoEchelle;
        std::map<int, Axe> pile;
        puis([&pile, &c] {
            const int p = fenetre();
            ASSERT_GT(p, 0);
            EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), c.autoEchelle);
            if (c.zoomMin != c.zoomMax) {
                for (int g : ACQ_GRAPHES)
                    EXPECT_EQ(SetAxisScalingMode(p, g, VAL_LEFT_YAXIS, VAL_MANUAL, c.zoomMin, c.zoomMax), 0);
            }
            for (int g : ACQ_GRAPHES)
                pile[g] = axe(p, g);
            R6tQuitG = 1;   // closes the window without moving the pointer over its buttons
        });
        ouvrir();
        R6tQuitG = 0;
        ASSERT_EQ(pile.size(), 4u);
        verifierPile(pile, c.nom);
        if (premiere.empty())
            premiere = pile;
        else
            verifierNomsInchanges(pile, premiere, c.nom);
    }
}

}  // namespace
