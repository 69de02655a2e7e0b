// The cursors of the acquisition window in the colour the program gives them,
// over the traces in the display settings' default colours: each cursor lies
// beneath its graph's curve, so that a flat curve the horizontal line runs
// along and the curve the vertical line crosses keep their colour, and the
// cursor shows beside the curve in a colour of no trace; on the screen and in
// the image that printing draws.
#include "acq_fenetre.h"

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/graph_probe.h"

namespace {

using namespace acq;

// The default trace colours of X, Y, Z and the modulus, and the grid's.
const int TRACES[4] = {0xFFFF00, 0x00FF00, 0x0000FF, 0xFFFFFF};
constexpr int FOND = 0x000000, GRILLE = 0x505050;

bool couleurDeTrace(int c) {
    for (int t : TRACES)
        if (c == t)
            return true;
    return false;
}

// Colour of pixel (x, y) of a graph control.
using Pixel = std::function<int(int x, int y)>;

// A graph whose curve is flat at `valeur` over its Y range lo..hi, drawn fat
// in `trace`, with its cursor on the middle measure.
void verifierGraphe(const Pixel &at, const r6tui::probe::YAxisLayout &l, int trace, double valeur, double lo,
                    double hi, const char *quoi) {
    SCOPED_TRACE(quoi);
    const int gauche = l.plotArea[0], haut = l.plotArea[1], largeur = l.plotArea[2], hauteur = l.plotArea[3];
    ASSERT_GT(largeur, 300);
    ASSERT_GT(hauteur, 80);
    const int yCourbe = static_cast<int>(std::lround(haut + (hi - valeur) / (hi - lo) * hauteur));
    // The curve's rows: those of its colour in a column away from the cursor.
    std::vector<int> lignes;
    for (int r = yCourbe - 4; r <= yCourbe + 4; ++r)
        if (at(gauche + largeur / 4, r) == trace)
            lignes.push_back(r);
    ASSERT_GE(lignes.size(), 2u) << "rows of the fat curve, uncovered, near row " << yCourbe;
    // Along them, across the plot area and the vertical cursor line, the curve
    // keeps its colour: the horizontal cursor line runs under it. (The Y
    // axis's tick marks reach a few pixels into the plot area, over it.)
    for (int r : lignes)
        for (int c = gauche + 8; c < gauche + largeur - 2; ++c)
            if (at(c, r) != trace) {
                ADD_FAILURE() << "row " << r << ", column " << c << ": " << std::hex << at(c, r) << " over the curve";
                break;
            }
    // The vertical cursor line: the one column near the middle showing
    // something other than the plot area and the grid above the curve.
    const int milieu = gauche + largeur / 2;
    std::vector<int> colonnes;
    for (int c = milieu - 2; c <= milieu + 2; ++c)
        for (int r = haut + 4; r < haut + 14; ++r)
            if (at(c, r) != FOND && at(c, r) != GRILLE) {
                colonnes.push_back(c);
                break;
            }
    ASSERT_EQ(colonnes.size(), 1u) << "one thin vertical cursor line near column " << milieu;
    int curseur = 0, vues = 0;
    for (int r = haut; r < haut + hauteur; ++r) {
        if (r >= lignes.front() - 3 && r <= lignes.back() + 3)
            continue;   // the curve and its smoothed edges
        ++vues;
        const int c = at(colonnes[0], r);
        if (c == FOND || c == GRILLE)
            continue;
        ++curseur;
        EXPECT_FALSE(couleurDeTrace(c)) << "row " << r << ": cursor pixel " << std::hex << c;
    }
    EXPECT_GT(curseur, vues / 3) << "the vertical cursor line shows";
}

class Curseurs : public acq::Fenetre {
protected:
    // 201 measures at 100 Hz with Z and the modulus flat at 1 g, their curves fat.
    void SetUp() override {
        Fenetre::SetUp();
        remplir(201);
        for (int i = 0; i < 201; ++i) {
            R6tMesuresG.val[R6T_SLOT_Z][i] = 1.0;
            R6tMesuresG.val[R6T_SLOT_MODULE][i] = 1.0;
        }
        R6tG.aff.yMin = -2.0;
        R6tG.aff.yMax = 2.0;
        R6tG.aff.plotStyle[R6T_SLOT_Z] = 5;
        R6tG.aff.plotStyle[R6T_SLOT_MODULE] = 5;
        R6tAcqAutoEchelleG = 0;
    }
    // The Z graph and the modulus graph, checked through `pixels` (a pixel
    // source for a graph of the window).
    static void verifier(const std::function<Pixel(int panel, int graphe)> &pixels) {
        const int p = fenetre();
        ASSERT_GT(p, 0);
        ASSERT_EQ(curseur(p, ACQ_GRAPHE_Z), 100);
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(R6tG.aff.colour[SLOTS[k]], TRACES[k]) << "the default trace colours";
        r6tui::probe::YAxisLayout z, m;
        ASSERT_EQ(r6tui::probe::yAxisLayout(p, ACQ_GRAPHE_Z, &z), 0);
        ASSERT_EQ(r6tui::probe::yAxisLayout(p, ACQ_GRAPHE_MODULE, &m), 0);
        verifierGraphe(pixels(p, ACQ_GRAPHE_Z), z, 0x0000FF, 1.0, -2.0, 2.0, "Z graph");
        verifierGraphe(pixels(p, ACQ_GRAPHE_MODULE), m, 0xFFFFFF, 1.0, 0.0, 3.4641016151377544, "modulus graph");
    }
};

TEST_F(Curseurs, OnTheScreenTheCursorsLieUnderTheCurves) {
    puis([] {
        ProcessDrawEvents();
        int gauche = 0, haut = 0;
        ASSERT_EQ(GetPanelAttribute(FR6tG, ATTR_LEFT, &gauche), 0);
        ASSERT_EQ(GetPanelAttribute(FR6tG, ATTR_TOP, &haut), 0);
        verifier([gauche, haut](int p, int g) -> Pixel {
            const int x0 = gauche + attributPanneau(p, ATTR_LEFT) + attribut(p, g, ATTR_LEFT);
            const int y0 = haut + attributPanneau(p, ATTR_TOP) + attribut(p, g, ATTR_TOP);
            return [x0, y0](int x, int y) { return ScriptedUser::ScreenPixel(x0 + x, y0 + y); };
        });
        R6tQuitG = 1;   // closes the window without moving the pointer over its buttons
    });
    ouvrir();
}

TEST_F(Curseurs, InThePrintedImageTheCursorsLieUnderTheCurves) {
    puis([] {
        verifier([](int p, int g) -> Pixel {
            const int x0 = attribut(p, g, ATTR_LEFT), y0 = attribut(p, g, ATTR_TOP);
            const int w = attribut(p, g, ATTR_WIDTH), h = attribut(p, g, ATTR_HEIGHT);
            auto image = std::make_shared<std::vector<int>>(ScriptedUser::PrintedPixels(p, x0, y0, w, h));
            return [image, w, h](int x, int y) {
                return x >= 0 && x < w && y >= 0 && y < h ? (*image)[static_cast<size_t>(y) * w + x] : -1;
            };
        });
        R6tQuitG = 1;   // closes the window without moving the pointer over its buttons
    });
    ouvrir();
}

}  // namespace
