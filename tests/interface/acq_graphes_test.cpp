// The graphs of the acquisition window driven by the scripted user: cursors
// linked by a click or the arrow keys, zoom, Y scaling, the filtered display
// arrays, graphs of axes not acquired, and damaged or extreme acquisitions.
#include "acq_fenetre.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "common/stderr_capture.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/graph_probe.h"

namespace {

using namespace acq;
using ScriptedUser::KEY_LEFT;
using ScriptedUser::KEY_RIGHT;

constexpr int AUTRE_EVENEMENT = 2;   // a control event other than commit and zoom
const char AIDE_CURSEUR[] = "Curseur : cliquer sur le Graphe + flêches clavier.";
const char AIDE_ZOOM[] = "Zoom rectangle : <Ctrl> + Bp Gauche Souris, Zoom - : <Ctrl> + Bp Droit Souris.";

int grise(int panel, int control) { return attribut(panel, control, ATTR_DIMMED); }

struct Echelle {
    int mode = -1;
    double lo = NAN, hi = NAN;
};
Echelle echelle(int panel, int graphe, int axe) {
    Echelle e;
    EXPECT_EQ(GetAxisScalingMode(panel, graphe, axe, &e.mode, &e.lo, &e.hi), 0) << "graph " << graphe;
    return e;
}

// Plot area of a graph on the panel, found in the printed image: the longest
// run of pixels that are not the panel's colour on a row, then on a column,
// through the middle of the graph.
struct Zone {
    int gauche = -1, droite = -1, haut = -1, bas = -1;
    // Panel x of the time t for the X range lo..hi, as the graph maps it.
    int x(double t, double lo, double hi) const {
        const int px = gauche + int(std::lround((t - lo) / (hi - lo) * (droite - gauche + 1)));
        return std::clamp(px, gauche, droite);
    }
    int milieuY() const { return (haut + bas) / 2; }
    // Width of one pixel in X units.
    double pixel(double lo, double hi) const { return (hi - lo) / (droite - gauche + 1); }
};

// First and one past the last index of the longest run of pixels unlike `fond`.
std::pair<int, int> plusLongueSuite(const std::vector<int> &px, int fond) {
    int debut = 0, meilleur = 0, deb = -1;
    for (int i = 0; i <= int(px.size()); ++i) {
        const bool dedans = i < int(px.size()) && px[i] != fond && px[i] >= 0;
        if (dedans && deb < 0)
            deb = i;
        if (!dedans && deb >= 0) {
            if (i - deb > meilleur) {
                meilleur = i - deb;
                debut = deb;
            }
            deb = -1;
        }
    }
    return {debut, debut + meilleur};
}

Zone zone(int panel, int graphe) {
    const int l = attribut(panel, graphe, ATTR_LEFT), t = attribut(panel, graphe, ATTR_TOP);
    const int w = attribut(panel, graphe, ATTR_WIDTH), h = attribut(panel, graphe, ATTR_HEIGHT);
    // Left of the graphs lies the panel itself.
    const int fond = ScriptedUser::PrintedPixel(panel, l - 5, t + h / 2);
    Zone z;
    const auto ligne = plusLongueSuite(ScriptedUser::PrintedPixels(panel, l, t + h / 2, w, 1), fond);
    z.gauche = l + ligne.first;
    z.droite = l + ligne.second - 1;
    const auto colonne = plusLongueSuite(ScriptedUser::PrintedPixels(panel, z.gauche + 3, t, 1, h), fond);
    z.haut = t + colonne.first;
    z.bas = t + colonne.second - 1;
    EXPECT_GT(z.droite - z.gauche, w / 2) << "plot area of graph " << graphe;
    EXPECT_GT(z.bas - z.haut, h / 3) << "plot area of graph " << graphe;
    return z;
}

// Cursors of the four graphs all at index i, and the readouts those of
// measure i of the display arrays.
void verifierCurseurs(int panel, int i, const char *quand) {
    SCOPED_TRACE(quand);
    for (int g : ACQ_GRAPHES)
        EXPECT_EQ(curseur(panel, g), i) << "cursor of graph " << g;
    const Lecture l = lire(panel);
    EXPECT_EQ(l.index, i + 1);
    ASSERT_GE(i, 0);
    const double temps = R6tAcqAffichageG[R6T_SLOT_TEMPS][i];
    EXPECT_DOUBLE_EQ(temps, R6tMesuresG.val[R6T_SLOT_TEMPS][i] - R6tMesuresG.val[R6T_SLOT_TEMPS][0])
        << "time since the first measure";
    EXPECT_DOUBLE_EQ(l.temps, temps);
    for (int k = 0; k < 4; ++k) {
        const double v = R6tAcqAffichageG[SLOTS[k]][i];
        EXPECT_DOUBLE_EQ(l.g[k], v) << "readout " << VAL_G[k];
        EXPECT_DOUBLE_EQ(l.m[k], R6tG.aff.factor * v) << "readout " << VAL_M[k];
    }
}

// Cursors of the four graphs at one index within 0..n - 1 and readout 35
// showing it; nothing asked of values that may not be numbers.
void verifierDansLaPlage(int panel, int n, const char *quand) {
    SCOPED_TRACE(quand);
    const int i = curseur(panel, ACQ_GRAPHES[0]);
    EXPECT_GE(i, 0);
    EXPECT_LT(i, n);
    for (int g : ACQ_GRAPHES)
        EXPECT_EQ(curseur(panel, g), i) << "cursor of graph " << g;
    EXPECT_EQ(valeurInt(panel, ACQ_INDEX), i + 1);
    if (i < 0 || i >= n)
        return;
    for (int k = 0; k < 4; ++k) {
        const double v = R6tAcqAffichageG[SLOTS[k]][i];
        if (std::isfinite(v)) {
            EXPECT_DOUBLE_EQ(valeurReel(panel, VAL_G[k]), v) << "readout " << VAL_G[k];
        }
    }
}

struct Replots {
    long long n[4] = {0, 0, 0, 0};
    bool operator==(const Replots &o) const { return std::equal(n, n + 4, o.n); }
};
Replots replots(int panel) {
    Replots r;
    for (int k = 0; k < 4; ++k)
        r.n[k] = r6tui::probe::graphReplots(panel, ACQ_GRAPHES[k]);
    return r;
}

// Plot handles of the last redraw still those the graphs' cursors stand on.
using Traces = std::array<int, R6T_MESURES_TABLEAUX>;
void verifierTraces(int panel, const Traces &traces) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(R6tAcqTracesG[SLOTS[k]], traces[SLOTS[k]]) << "graph " << ACQ_GRAPHES[k] << " plotted again";
        int plot = 0, index = 0;
        EXPECT_EQ(GetGraphCursorIndex(panel, ACQ_GRAPHES[k], 1, &plot, &index), 0);
        EXPECT_EQ(plot, traces[SLOTS[k]]) << "graph " << ACQ_GRAPHES[k];
    }
}

void clicSur(int x, int y) { ScriptedUser::ClickAt(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, x, y); }
void touche(int key) { ScriptedUser::Key(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, key); }

class Graphes : public acq::Fenetre {
protected:
    using Etape = std::function<void(int panel)>;

    // Runs the window through the steps, one per pass of a reading: the user
    // actions a step queues are played before the next step runs; the window
    // is closed after the last step.
    void derouler(std::vector<Etape> etapes) {
        suivante(std::make_shared<const std::vector<Etape>>(std::move(etapes)), 0);
        ouvrir();
    }

private:
    static void suivante(std::shared_ptr<const std::vector<Etape>> etapes, size_t i) {
        puis([etapes, i] {
            const int p = fenetre();
            EXPECT_GT(p, 0) << "acquisition window";
            if (p > 0) {
                SCOPED_TRACE(testing::Message() << "step " << i + 1);
                (*etapes)[i](p);
            }
            if (i + 1 < etapes->size())
                suivante(etapes, i + 1);
            else
                cliquer(ACQ_FERMER);
        });
    }
};

// ---- the cursors -----------------------------------------------------------------------

struct CasCurseur {
    int graphe;
    double temps;            // time clicked at
    int apresClic;           // index the cursor snaps to
    std::vector<int> touches;
    std::vector<int> apres;  // index after each key
};

// 101 measures at 100 Hz: one point every 5.7 pixels, so that the click
// lands on the point of the time clicked at.
TEST_F(Graphes, ClickAndArrowKeysMoveTheFourCursorsTogether) {
    const CasCurseur cas[] = {
        {ACQ_GRAPHE_X, 0.30, 30, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_LEFT}, {31, 32, 33, 32}},
        {ACQ_GRAPHE_Y, 0.75, 75, {KEY_LEFT, KEY_LEFT}, {74, 73}},
        {ACQ_GRAPHE_Z, 0.0, 0, {KEY_LEFT, KEY_RIGHT, KEY_LEFT, KEY_LEFT}, {0, 1, 0, 0}},
        {ACQ_GRAPHE_MODULE, 1.0, 100, {KEY_RIGHT, KEY_LEFT, KEY_RIGHT, KEY_RIGHT}, {100, 99, 100, 100}},
    };
    for (const CasCurseur &c : cas) {
        SCOPED_TRACE(testing::Message() << "graph " << c.graphe << " at " << c.temps << " s");
        remplir(101);
        R6tMesuresG.acq.reserved8 = 7;
        auto avant = std::make_shared<Replots>();
        auto stable = std::make_shared<bool>(false);
        std::vector<Etape> etapes;
        etapes.push_back([avant](int p) {
            verifierCurseurs(p, 50, "at opening");
            EXPECT_EQ(valeurInt(p, ACQ_RESERVE), 7);
            *avant = replots(p);
        });
        etapes.push_back([&c, avant, stable](int p) {
            // The curves are not drawn while nothing happens: only then can
            // the count tell a cursor move that draws them again.
            *stable = replots(p) == *avant;
            const Echelle x = echelle(p, c.graphe, VAL_XAXIS);
            const Zone z = zone(p, c.graphe);
            clicSur(z.x(c.temps, x.lo, x.hi), z.milieuY());
        });
        etapes.push_back([&c](int p) {
            verifierCurseurs(p, c.apresClic, "after the click");
            for (int k : c.touches)
                touche(k);
        });
        etapes.push_back([&c, avant, stable](int p) {
            // The keys went to the graph clicked; the last key's index is
            // where every cursor stands.
            verifierCurseurs(p, c.apres.back(), "after the keys");
            if (*stable) {
                EXPECT_TRUE(replots(p) == *avant) << "the curves were drawn again by a cursor move";
            }
        });
        derouler(etapes);
    }
}

// Each key is followed by the readouts of the index it gave: within
// 0..count - 1 at both ends.
TEST_F(Graphes, ArrowKeysStopAtBothEnds) {
    remplir(5);
    std::vector<Etape> etapes;
    etapes.push_back([](int p) {
        verifierCurseurs(p, 2, "at opening");
        const Echelle x = echelle(p, ACQ_GRAPHE_X, VAL_XAXIS);
        const Zone z = zone(p, ACQ_GRAPHE_X);
        clicSur(z.x(0.01, x.lo, x.hi), z.milieuY());
    });
    const struct {
        int touche, index;
    } pas[] = {{KEY_LEFT, 0}, {KEY_LEFT, 0}, {KEY_RIGHT, 1}, {KEY_RIGHT, 2}, {KEY_RIGHT, 3},
               {KEY_RIGHT, 4}, {KEY_RIGHT, 4}, {KEY_LEFT, 3}};
    int attendu = 1;   // the click
    for (const auto &s : pas) {
        etapes.push_back([attendu, s](int p) {
            verifierCurseurs(p, attendu, "before the key");
            touche(s.touche);
        });
        attendu = s.index;
    }
    etapes.push_back([attendu](int p) { verifierCurseurs(p, attendu, "after the last key"); });
    derouler(etapes);
}

// ---- zoom ---------------------------------------------------------------------------------

TEST_F(Graphes, ZoomOneGraphAndTheFourFollow) {
    remplir(101);
    R6tAcqAutoEchelleG = 1;
    auto traces = std::make_shared<Traces>();
    auto zones = std::make_shared<std::array<Zone, 2>>();   // graphs 14 and 12
    std::vector<Etape> etapes;
    etapes.push_back([](int p) {
        for (int g : ACQ_GRAPHES)
            EXPECT_EQ(attribut(p, g, ATTR_ENABLE_ZOOM_AND_PAN), 0) << g;
        EXPECT_EQ(valeurTexte(p, ACQ_AIDE), AIDE_CURSEUR);
        cliquer(ACQ_ZOOM);
    });
    etapes.push_back([traces, zones](int p) {
        for (int g : ACQ_GRAPHES) {
            EXPECT_EQ(attribut(p, g, ATTR_ENABLE_ZOOM_AND_PAN), 1) << g;
            EXPECT_EQ(attribut(p, g, ATTR_ZOOM_STYLE), VAL_ZOOM_TO_RECT) << g;
            EXPECT_EQ(echelle(p, g, VAL_LEFT_YAXIS).mode, VAL_AUTOSCALE) << "zoom on keeps the autoscale of " << g;
        }
        EXPECT_EQ(valeurTexte(p, ACQ_AIDE), AIDE_ZOOM);
        EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 1);
        EXPECT_EQ(R6tAcqAutoEchelleG, 1);
        verifierCurseurs(p, 50, "after zoom on");
        std::copy(R6tAcqTracesG, R6tAcqTracesG + R6T_MESURES_TABLEAUX, traces->begin());
        // Graph 14's cursor moved by the program alone: the zoom brings the
        // three others to it.
        ASSERT_EQ(SetGraphCursorIndex(p, ACQ_GRAPHE_Y, 1, R6tAcqTracesG[R6T_SLOT_Y], 20), 0);
        (*zones)[0] = zone(p, ACQ_GRAPHE_Y);
        (*zones)[1] = zone(p, ACQ_GRAPHE_MODULE);
        const Zone &z = (*zones)[0];
        const Echelle x = echelle(p, ACQ_GRAPHE_Y, VAL_XAXIS);
        EXPECT_DOUBLE_EQ(x.lo, 0.0);
        EXPECT_DOUBLE_EQ(x.hi, 1.0);
        ScriptedUser::Drag(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, z.x(0.40, 0, 1), z.haut + 5, z.x(0.70, 0, 1), z.bas - 5, 1,
                           ScriptedUser::MOD_CTRL);
    });
    etapes.push_back([traces, zones](int p) {
        const Echelle x = echelle(p, ACQ_GRAPHE_Y, VAL_XAXIS);
        const double tol = 2 * (*zones)[0].pixel(0, 1);
        EXPECT_EQ(x.mode, VAL_MANUAL);
        EXPECT_NEAR(x.lo, 0.40, tol);
        EXPECT_NEAR(x.hi, 0.70, tol);
        for (int g : ACQ_GRAPHES) {
            const Echelle e = echelle(p, g, VAL_XAXIS);
            EXPECT_EQ(e.mode, VAL_MANUAL) << g;
            EXPECT_DOUBLE_EQ(e.lo, x.lo) << g;
            EXPECT_DOUBLE_EQ(e.hi, x.hi) << g;
        }
        verifierCurseurs(p, 20, "after the zoom rectangle");
        verifierTraces(p, *traces);
        // Ctrl + right click: back to the range before.
        const Zone &z = (*zones)[0];
        ScriptedUser::Drag(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, z.x(0.5, x.lo, x.hi), z.milieuY(), z.x(0.5, x.lo, x.hi),
                           z.milieuY(), 2, ScriptedUser::MOD_CTRL);
    });
    etapes.push_back([traces, zones](int p) {
        for (int g : ACQ_GRAPHES) {
            const Echelle e = echelle(p, g, VAL_XAXIS);
            EXPECT_DOUBLE_EQ(e.lo, 0.0) << g;
            EXPECT_DOUBLE_EQ(e.hi, 1.0) << g;
        }
        verifierCurseurs(p, 20, "after the zoom out");
        verifierTraces(p, *traces);
        // Now a rectangle on the modulus graph.
        const Zone &z = (*zones)[1];
        ScriptedUser::Drag(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, z.x(0.10, 0, 1), z.milieuY() - 20, z.x(0.30, 0, 1),
                           z.milieuY() + 20, 1, ScriptedUser::MOD_CTRL);
    });
    etapes.push_back([traces, zones](int p) {
        const Echelle x = echelle(p, ACQ_GRAPHE_MODULE, VAL_XAXIS);
        const double tol = 2 * (*zones)[1].pixel(0, 1);
        EXPECT_NEAR(x.lo, 0.10, tol);
        EXPECT_NEAR(x.hi, 0.30, tol);
        for (int g : ACQ_GRAPHES) {
            const Echelle e = echelle(p, g, VAL_XAXIS);
            EXPECT_EQ(e.mode, VAL_MANUAL) << g;
            EXPECT_DOUBLE_EQ(e.lo, x.lo) << g;
            EXPECT_DOUBLE_EQ(e.hi, x.hi) << g;
        }
        verifierCurseurs(p, 20, "after the zoom of the modulus graph");
        verifierTraces(p, *traces);
        cliquer(ACQ_ZOOM);
    });
    etapes.push_back([](int p) {
        for (int g : ACQ_GRAPHES) {
            EXPECT_EQ(attribut(p, g, ATTR_ENABLE_ZOOM_AND_PAN), 0) << g;
            EXPECT_EQ(attribut(p, g, ATTR_ZOOM_STYLE), VAL_ZOOM_TO_RECT) << "zoom style left as it was on " << g;
            const Echelle x = echelle(p, g, VAL_XAXIS);
            EXPECT_EQ(x.mode, VAL_AUTOSCALE) << g;
            EXPECT_DOUBLE_EQ(x.lo, 0.0) << g;
            EXPECT_DOUBLE_EQ(x.hi, 1.0) << g;
            EXPECT_EQ(echelle(p, g, VAL_LEFT_YAXIS).mode, VAL_MANUAL) << "zoom off, autoscale off on " << g;
        }
        EXPECT_EQ(valeurTexte(p, ACQ_AIDE), AIDE_CURSEUR);
        EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 0);
        EXPECT_EQ(R6tAcqAutoEchelleG, 0);
        verifierCurseurs(p, 50, "after zoom off");
    });
    derouler(etapes);
}

// ---- Y scaling -------------------------------------------------------------------------------

struct CasEchelle {
    double yMin, yMax, moduleMax;
};

TEST_F(Graphes, ManualYRangesComeFromTheDisplayBlockAndAutoscaleFollowsTheData) {
    const CasEchelle cas[] = {
        {-2.0, 2.0, 3.4641016151377544},
        {-7.0, 7.0, 12.12435565298214},
        {-0.5, 2.0, 3.4641016151377544},
    };
    for (const CasEchelle &c : cas) {
        SCOPED_TRACE(testing::Message() << "Ymin " << c.yMin << ", Ymax " << c.yMax);
        remplir(101);
        R6tG.aff.yMin = c.yMin;
        R6tG.aff.yMax = c.yMax;
        R6tAcqAutoEchelleG = 0;
        const auto manuel = [c](int p) {
            EXPECT_EQ(valeurInt(p, ACQ_AUTO_ECHELLE), 0);
            for (int k = 0; k < 3; ++k) {
                const Echelle y = echelle(p, ACQ_GRAPHES[k], VAL_LEFT_YAXIS);
                EXPECT_EQ(y.mode, VAL_MANUAL) << ACQ_GRAPHES[k];
                EXPECT_DOUBLE_EQ(y.lo, c.yMin) << ACQ_GRAPHES[k];
                EXPECT_DOUBLE_EQ(y.hi, c.yMax) << ACQ_GRAPHES[k];
            }
            const Echelle m = echelle(p, ACQ_GRAPHE_MODULE, VAL_LEFT_YAXIS);
            EXPECT_EQ(m.mode, VAL_MANUAL);
            EXPECT_EQ(m.lo, 0.0);
            EXPECT_DOUBLE_EQ(m.hi, c.moduleMax);
        };
        std::vector<Etape> etapes;
        etapes.push_back([manuel](int p) {
            manuel(p);
            cliquer(ACQ_AUTO_ECHELLE);
        });
        etapes.push_back([](int p) {
            EXPECT_EQ(R6tAcqAutoEchelleG, 1);
            for (int k = 0; k < 4; ++k) {
                const Echelle y = echelle(p, ACQ_GRAPHES[k], VAL_LEFT_YAXIS);
                EXPECT_EQ(y.mode, VAL_AUTOSCALE) << ACQ_GRAPHES[k];
                const double *v = R6tAcqAffichageG[SLOTS[k]];
                EXPECT_DOUBLE_EQ(y.lo, *std::min_element(v, v + 101)) << ACQ_GRAPHES[k];
                EXPECT_DOUBLE_EQ(y.hi, *std::max_element(v, v + 101)) << ACQ_GRAPHES[k];
            }
            cliquer(ACQ_AUTO_ECHELLE);
        });
        etapes.push_back([manuel](int p) {
            EXPECT_EQ(R6tAcqAutoEchelleG, 0);
            manuel(p);
        });
        derouler(etapes);
    }
}

// ---- filter ------------------------------------------------------------------------------------

// Columns of the text export's measure lines (CR LF ended): index, time, then raw and
// shown values of X, Y, Z and the modulus.
std::vector<std::vector<double>> lignesExportees(const std::string &chemin) {
    std::ifstream f(chemin);
    std::string ligne;
    std::vector<std::vector<double>> r;
    int entete = -1;
    while (std::getline(f, ligne)) {
        if (!ligne.empty() && ligne.back() == '\r')
            ligne.pop_back();
        if (ligne == "MESURES :") {
            entete = 2;
            continue;
        }
        if (entete < 0)
            continue;
        if (entete > 0) {
            --entete;
            continue;
        }
        std::istringstream in(ligne);
        std::vector<double> colonnes;
        double v;
        while (in >> v)
            colonnes.push_back(v);
        if (!colonnes.empty())
            r.push_back(colonnes);
    }
    return r;
}

TEST_F(Graphes, FilterSwitchShowsTheLowPassOfTheRawArrays) {
    constexpr int N = 301, F = 100;
    remplir(N, "XYZ--", F);
    ASSERT_EQ(R6tMesuresG.filtre.on, 0);
    ASSERT_EQ(R6tMesuresG.filtre.order, 2);
    ASSERT_EQ(R6tMesuresG.filtre.fs, double(F));
    ASSERT_EQ(R6tMesuresG.filtre.fc, 5.0);
    // The raw arrays and their filtered versions, from the filter itself.
    static double brut[4][R6T_MESURES_MAX], filtre[4][R6T_MESURES_MAX];
    for (int k = 0; k < 4; ++k) {
        std::copy(R6tMesuresG.val[SLOTS[k]], R6tMesuresG.val[SLOTS[k]] + R6T_MESURES_MAX, brut[k]);
        std::copy(brut[k], brut[k] + R6T_MESURES_MAX, filtre[k]);
        ASSERT_EQ(Bw_LPF(brut[k], N, F, 5.0, 2, filtre[k]), 0);
        double ecart = 0;
        for (int i = 0; i < N; ++i)
            ecart = std::max(ecart, std::fabs(filtre[k][i] - brut[k][i]));
        ASSERT_GT(ecart, 0.1) << "the test signal's ripple is taken out by the filter";
    }
    const auto affiche = [](const double (&attendu)[4][R6T_MESURES_MAX], const char *quoi) {
        SCOPED_TRACE(quoi);
        for (int k = 0; k < 4; ++k) {
            int differents = 0;
            for (int i = 0; i < R6T_MESURES_MAX; ++i)
                if (R6tAcqAffichageG[SLOTS[k]][i] != attendu[k][i])
                    ++differents;
            EXPECT_EQ(differents, 0) << "display array " << SLOTS[k];
            EXPECT_TRUE(std::equal(brut[k], brut[k] + R6T_MESURES_MAX, R6tMesuresG.val[SLOTS[k]]))
                << "record array " << SLOTS[k] << " changed";
        }
    };
    aides::DossierTemp dossier;
    const std::string texte = dossier.fichier("filtre.txt");
    std::vector<Etape> etapes;
    etapes.push_back([&](int p) {
        EXPECT_EQ(valeurInt(p, ACQ_FILTRE_ON), 0);
        affiche(brut, "filter off at opening");
        cliquer(ACQ_FILTRE_ON);
    });
    etapes.push_back([&](int p) {
        EXPECT_EQ(R6tMesuresG.filtre.on, 1);
        EXPECT_EQ(valeurInt(p, ACQ_FILTRE_ON), 1);
        affiche(filtre, "filter on");
        verifierCurseurs(p, N / 2, "filter on");
        EXPECT_DOUBLE_EQ(lire(p).g[0], filtre[0][N / 2]);
        // The export's shown columns hold the filtered values, its raw
        // columns the record's.
        R6tAcqExporterTexte(texte.c_str(), &R6tMesuresG);
        EXPECT_EQ(R6tErreur(), 0);
        const auto lignes = lignesExportees(texte);
        ASSERT_EQ(lignes.size(), size_t(N));
        for (int i = 0; i < N; ++i) {
            ASSERT_EQ(lignes[i].size(), 10u) << "line " << i;
            EXPECT_EQ(lignes[i][0], i);
            EXPECT_NEAR(lignes[i][1], double(i) / F, 5e-5) << "time, line " << i;
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(lignes[i][2 + 2 * k], brut[k][i], 5.01e-4) << "raw " << k << ", line " << i;
                EXPECT_NEAR(lignes[i][3 + 2 * k], filtre[k][i], 5.01e-4) << "filtered " << k << ", line " << i;
            }
        }
        // A cursor moved with the filter on reads the filtered values (a
        // point every 1.9 pixels: the click lands within a point of 2 s).
        const Echelle x = echelle(p, ACQ_GRAPHE_Z, VAL_XAXIS);
        const Zone z = zone(p, ACQ_GRAPHE_Z);
        clicSur(z.x(2.0, x.lo, x.hi), z.milieuY());
    });
    auto clic = std::make_shared<int>(-1);
    etapes.push_back([&, clic](int p) {
        *clic = curseur(p, ACQ_GRAPHE_Z);
        EXPECT_NEAR(*clic, 200, 1);
        verifierCurseurs(p, *clic, "filter on, cursor placed");
        EXPECT_DOUBLE_EQ(lire(p).g[2], filtre[2][*clic]);
        touche(KEY_LEFT);
    });
    etapes.push_back([&, clic](int p) {
        verifierCurseurs(p, *clic - 1, "filter on, cursor moved");
        EXPECT_DOUBLE_EQ(lire(p).g[2], filtre[2][*clic - 1]);
        cliquer(ACQ_FILTRE_ON);
    });
    etapes.push_back([&](int p) {
        EXPECT_EQ(R6tMesuresG.filtre.on, 0);
        EXPECT_EQ(valeurInt(p, ACQ_FILTRE_ON), 0);
        affiche(brut, "filter off again");
        verifierCurseurs(p, N / 2, "filter off again");
        EXPECT_DOUBLE_EQ(lire(p).g[1], brut[1][N / 2]);
    });
    derouler(etapes);
}

// ---- graphs of axes not acquired ----------------------------------------------------------------

struct Place {
    int top, height;
};
struct CasAxes {
    const char *canaux;
    std::vector<int> reduits;   // graphs collapsed
    Place graphes[4];           // X, Y, Z, modulus
    int separateurs[3];         // tops of 4, 3, 2
};

TEST_F(Graphes, GraphsOfAxesNotAcquiredCollapseAndTheModulusTakesTheRoom) {
    const CasAxes cas[] = {
        {"XYZ--", {}, {{114, 142}, {264, 142}, {414, 142}, {564, 142}}, {258, 408, 558}},
        {"X-Z--", {ACQ_GRAPHE_Y}, {{114, 142}, {264, 20}, {292, 142}, {442, 264}}, {258, 286, 436}},
        {"-YZ--", {ACQ_GRAPHE_X}, {{114, 20}, {142, 142}, {292, 142}, {442, 264}}, {136, 286, 436}},
        {"XY---", {ACQ_GRAPHE_Z}, {{114, 142}, {264, 142}, {414, 20}, {442, 264}}, {258, 408, 436}},
        {"--Z--", {ACQ_GRAPHE_X, ACQ_GRAPHE_Y}, {{114, 20}, {142, 20}, {170, 142}, {320, 386}}, {136, 164, 314}},
    };
    for (const CasAxes &c : cas) {
        SCOPED_TRACE(c.canaux);
        remplir(101, c.canaux);
        const auto verifier = [&c](int p, const char *quand) {
            SCOPED_TRACE(quand);
            for (int k = 0; k < 4; ++k) {
                const int g = ACQ_GRAPHES[k];
                EXPECT_EQ(attribut(p, g, ATTR_TOP), c.graphes[k].top) << "top of " << g;
                EXPECT_EQ(attribut(p, g, ATTR_HEIGHT), c.graphes[k].height) << "height of " << g;
                const int reduit = std::count(c.reduits.begin(), c.reduits.end(), g) ? 1 : 0;
                EXPECT_EQ(grise(p, g), reduit) << "graph " << g;
                EXPECT_EQ(grise(p, VAL_G[k]), reduit) << "readout " << VAL_G[k];
                EXPECT_EQ(grise(p, VAL_M[k]), reduit) << "readout " << VAL_M[k];
            }
            const int seps[3] = {ACQ_SEP_X, ACQ_SEP_Y, ACQ_SEP_Z};
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(attribut(p, seps[s], ATTR_TOP), c.separateurs[s]) << "splitter " << seps[s];
            // A collapsed graph still carries its plot and its cursor.
            verifierCurseurs(p, 50, quand);
        };
        std::vector<Etape> etapes;
        etapes.push_back([verifier](int p) {
            verifier(p, "at opening");
            cliquer(ACQ_AUTO_ECHELLE);
        });
        etapes.push_back([verifier](int p) {
            verifier(p, "after a second redraw");
            cliquer(ACQ_AUTO_ECHELLE);
        });
        etapes.push_back([verifier](int p) { verifier(p, "after a third redraw"); });
        derouler(etapes);
    }
}

// The colours of a graph's pixels outside its plot area and the axis lines
// along it, as `pixel` gives them (x, y of the panel): one colour where the
// graph draws no text.
std::map<int, int> couleursHorsZone(int panel, int graphe, const r6tui::probe::YAxisLayout &l,
                                    const std::function<int(int x, int y)> &pixel) {
    const int gauche = attribut(panel, graphe, ATTR_LEFT), haut = attribut(panel, graphe, ATTR_TOP);
    const int w = attribut(panel, graphe, ATTR_WIDTH), h = attribut(panel, graphe, ATTR_HEIGHT);
    const int x0 = l.plotArea[0] - 1, y0 = l.plotArea[1] - 1;
    const int x1 = l.plotArea[0] + l.plotArea[2], y1 = l.plotArea[1] + l.plotArea[3];
    std::map<int, int> couleurs;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < x0 || x > x1 || y < y0 || y > y1)
                ++couleurs[pixel(gauche + x, haut + y)];
    return couleurs;
}

// Runs f inside the window's loop once a load has undimmed the comment
// button; the scripted user's time-out bounds the wait (its file choice stays
// pending until the popup opens).
void quandCharge(std::function<void(int)> f) {
    sonde().puis([f] {
        const int p = fenetre();
        if (p > 0 && attribut(p, ACQ_COMMENTAIRE, ATTR_DIMMED) != 0)
            quandCharge(f);
        else
            f(p);
    });
}

struct CasReduits {
    const char *canaux;
    std::vector<int> reduits;   // graphs collapsed
};

// A one-axis acquisition opened, loaded with a click through the X server
// (the splitters put back, then the graphs collapsed again) and printed: each collapsed graph draws nothing it
// has no room for (no tick label, no axis name, its plot area within it), in
// the panel image and on the screen through the X server, while the acquired
// graphs keep theirs; and the session writes nothing on the standard error.
TEST_F(Graphes, CollapsedGraphsDrawNoTextAndTheSessionWritesNothingOnStderr) {
    const CasReduits cas[] = {
        {"X----", {ACQ_GRAPHE_Y, ACQ_GRAPHE_Z}},
        {"--Z--", {ACQ_GRAPHE_X, ACQ_GRAPHE_Y}},
    };
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    for (const CasReduits &c : cas) {
        SCOPED_TRACE(c.canaux);
        remplir(101, c.canaux);
        aides::DossierTemp dossier;
        const std::string chemin = dossier.fichier("un_axe.r6tcq"), pdf = dossier.fichier("un_axe.pdf");
        static uint8_t image[R6T_MESURES_SIZE];
        R6tMesuresVersOctets(&R6tMesuresG, image);
        ASSERT_TRUE(aides::ecrireFichier(chemin, std::vector<uint8_t>(image, image + sizeof image)));
        const auto verifier = [&c](int p, const char *quand, bool ecran) {
            SCOPED_TRACE(quand);
            ProcessDrawEvents();
            for (int g : ACQ_GRAPHES) {
                SCOPED_TRACE(testing::Message() << "graph " << g);
                const bool reduit = std::count(c.reduits.begin(), c.reduits.end(), g) > 0;
                r6tui::probe::YAxisLayout l;
                ASSERT_EQ(r6tui::probe::yAxisLayout(p, g, &l), 0);
                const int h = attribut(p, g, ATTR_HEIGHT);
                const int w = attribut(p, g, ATTR_WIDTH);
                const int gauche = attribut(p, g, ATTR_LEFT), haut = attribut(p, g, ATTR_TOP);
                const std::vector<int> imprime = ScriptedUser::PrintedPixels(p, gauche, haut, w, h);
                ASSERT_EQ(imprime.size(), size_t(w) * h);
                const auto couleurs = couleursHorsZone(p, g, l, [&](int x, int y) {
                    return imprime[size_t(y - haut) * w + (x - gauche)];
                });
                if (!reduit) {
                    EXPECT_TRUE(l.xTickLabels && l.yTickLabels) << "an acquired graph's tick labels";
                    EXPECT_GT(l.nameBox[3], 0) << "an acquired graph's axis name";
                    EXPECT_GT(couleurs.size(), 1u) << "the text of an acquired graph";
                    continue;
                }
                EXPECT_EQ(h, 20);
                EXPECT_FALSE(l.xTickLabels) << "tick labels of the X axis";
                EXPECT_FALSE(l.yTickLabels) << "tick labels of the Y axis";
                EXPECT_EQ(l.nameBox[2] * l.nameBox[3], 0) << "the axis name";
                EXPECT_GE(l.plotArea[1], 0);
                EXPECT_GT(l.plotArea[3], 0);
                EXPECT_LE(l.plotArea[1] + l.plotArea[3], h) << "the plot area within the graph";
                EXPECT_EQ(couleurs.size(), 1u) << "drawn beside the plot area in the panel image";
                if (ecran && g == c.reduits.front()) {   // one graph: each pixel is a round trip
                    int x0 = 0, y0 = 0;
                    GetPanelAttribute(FR6tG, ATTR_LEFT, &x0);
                    GetPanelAttribute(FR6tG, ATTR_TOP, &y0);
                    const auto vus = couleursHorsZone(p, g, l, [&](int x, int y) {
                        return ScriptedUser::ScreenPixel(x0 + x, y0 + y);
                    });
                    EXPECT_EQ(vus.size(), 1u) << "drawn beside the plot area on the screen";
                    EXPECT_EQ(vus.begin()->first, couleurs.begin()->first) << "the screen as the panel image";
                }
            }
        };
        testerr::StderrCapture erreurs;
        ASSERT_TRUE(erreurs.active());
        puis([verifier, chemin, pdf] {
            const int p = fenetre();
            ASSERT_GT(p, 0);
            verifier(p, "at opening", false);
            EXPECT_EQ(attribut(p, ACQ_COMMENTAIRE, ATTR_DIMMED), 1);
            // The load button clicked through the X server where the panel
            // file puts it; the file popup answered by the scripted user.
            ScriptedUser::ChooseFile(chemin.c_str());
            const int x = attributPanneau(FR6tG, ATTR_LEFT) + attribut(p, ACQ_CHARGER, ATTR_LEFT) +
                          attribut(p, ACQ_CHARGER, ATTR_WIDTH) / 2;
            const int y = attributPanneau(FR6tG, ATTR_TOP) + attribut(p, ACQ_CHARGER, ATTR_TOP) +
                          attribut(p, ACQ_CHARGER, ATTR_HEIGHT) / 2;
            const std::string cmd = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                    " click 1 >/dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
            // The click reaches the loop in its own time; the comment button,
            // undimmed by a load, tells it was taken.
            quandCharge([verifier, pdf](int p) {
                verifier(p, "after the load", true);
                cliquer(ACQ_IMPRIMER);
                ScriptedUser::ChooseFile(pdf.c_str());
                puis([verifier, pdf] {
                    std::ifstream page(pdf, std::ios::binary);
                    EXPECT_TRUE(page.good()) << "the page";
                    verifier(fenetre(), "after the print", false);
                    cliquer(ACQ_FERMER);
                });
            });
        });
        ouvrir();
        EXPECT_EQ(erreurs.stop(), "") << "written on the standard error";
    }
}

// ---- extreme and damaged acquisitions --------------------------------------------------------------

struct CasNombre {
    int count;          // in the record
    int n;              // measures shown
    int milieu;
};

// Whatever the count, the window opens with the cursors on the middle measure
// and a click and the arrow keys keep them within the measures.
TEST_F(Graphes, CountsFromOneToBeyondTheArraysKeepTheCursorWithinTheMeasures) {
    const CasNombre cas[] = {
        {1, 1, 0},
        {2, 2, 1},
        {201, 201, 100},
        {R6T_MESURES_MAX, R6T_MESURES_MAX, R6T_MESURES_MAX / 2},
        {70000, R6T_MESURES_MAX, R6T_MESURES_MAX / 2},   // a damaged file's count
    };
    for (const CasNombre &c : cas) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        remplir(c.count);
        R6tMesuresG.filtre.on = 1;   // the filter runs over the measures only
        std::vector<Etape> etapes;
        etapes.push_back([c](int p) {
            verifierCurseurs(p, c.milieu, "at opening");
            EXPECT_NEAR(valeurReel(p, ACQ_TEMPS), double(c.milieu) / 100, 1e-9);
            for (int g : ACQ_GRAPHES)
                EXPECT_EQ(grise(p, g), 0);
            const Echelle x = echelle(p, ACQ_GRAPHE_X, VAL_XAXIS);
            EXPECT_LT(x.lo, x.hi);
            const Zone z = zone(p, ACQ_GRAPHE_X);
            // Right of the plot area's end: the last measure.
            clicSur(z.droite + 5, z.milieuY());
            touche(KEY_RIGHT);
        });
        etapes.push_back([c](int p) {
            verifierCurseurs(p, c.n - 1, "last measure, then Right");
            const Zone z = zone(p, ACQ_GRAPHE_Y);
            clicSur(z.gauche - 5, z.milieuY());
            touche(KEY_LEFT);
        });
        etapes.push_back([c](int p) {
            verifierCurseurs(p, 0, "first measure, then Left");
            EXPECT_EQ(valeurReel(p, ACQ_TEMPS), 0.0);
            touche(KEY_RIGHT);
        });
        etapes.push_back([c](int p) {
            verifierCurseurs(p, std::min(1, c.n - 1), "Right from the first");
            // The export writes the measures the arrays hold, no more.
            aides::DossierTemp dossier;
            const std::string texte = dossier.fichier("mesures.txt");
            R6tAcqExporterTexte(texte.c_str(), &R6tMesuresG);
            const auto lignes = lignesExportees(texte);
            ASSERT_EQ(lignes.size(), size_t(c.n));
            EXPECT_NEAR(lignes.back()[3], R6tAcqAffichageG[R6T_SLOT_X][c.n - 1], 5.01e-4);
        });
        derouler(etapes);
    }
}

// An empty acquisition loaded over one on show: every plot removed, the
// readouts cleared but for the multiplied ones, the graphs dimmed.
TEST_F(Graphes, EmptyAcquisitionRemovesEveryPlotAndClearsTheReadouts) {
    remplir(101);
    aides::DossierTemp dossier;
    const std::string chemin = dossier.fichier("vide.r6tcq");
    static R6tMesures vide;
    std::memset(&vide, 0, sizeof vide);
    std::memcpy(vide.acq.channels, "XYZ--", 5);
    vide.acq.frequency = 100;
    R6tFiltreDefaut(&vide.filtre, 100);
    static uint8_t image[R6T_MESURES_SIZE];
    R6tMesuresVersOctets(&vide, image);
    ASSERT_TRUE(aides::ecrireFichier(chemin, std::vector<uint8_t>(image, image + sizeof image)));
    auto multiplies = std::make_shared<std::array<double, 4>>();
    std::vector<Etape> etapes;
    etapes.push_back([chemin, multiplies](int p) {
        verifierCurseurs(p, 50, "before the load");
        for (int k = 0; k < 4; ++k)
            (*multiplies)[k] = valeurReel(p, VAL_M[k]);
        ASSERT_NE((*multiplies)[0], 0.0);
        cliquer(7);
        ScriptedUser::ChooseFile(chemin.c_str());
    });
    etapes.push_back([multiplies](int p) {
        EXPECT_EQ(R6tMesuresG.acq.count, 0);
        for (int g : ACQ_GRAPHES) {
            int plot = -1, index = -1;
            EXPECT_LT(GetGraphCursorIndex(p, g, 1, &plot, &index), 0) << "graph " << g << " keeps a plot";
            EXPECT_EQ(index, 0);
            EXPECT_EQ(grise(p, g), 1);
        }
        for (int c : {ACQ_AUTO_ECHELLE, ACQ_ZOOM, ACQ_FILTRE_ON, ACQ_FILTRE, ACQ_SAUVER, ACQ_IMPRIMER})
            EXPECT_EQ(grise(p, c), 1) << c;
        EXPECT_EQ(valeurInt(p, ACQ_RESERVE), 0);
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 0);
        EXPECT_EQ(valeurReel(p, ACQ_TEMPS), 0.0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(valeurReel(p, VAL_G[k]), 0.0) << VAL_G[k];
            EXPECT_EQ(valeurReel(p, VAL_M[k]), (*multiplies)[k]) << "multiplied readout " << VAL_M[k];
        }
        // A dimmed graph takes no click and no key.
        const int l = attribut(p, ACQ_GRAPHE_X, ATTR_LEFT), t = attribut(p, ACQ_GRAPHE_X, ATTR_TOP);
        clicSur(l + 300, t + 70);
        touche(KEY_RIGHT);
    });
    etapes.push_back([](int p) {
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 0);
        for (int g : ACQ_GRAPHES)
            EXPECT_EQ(curseur(p, g), -1);
    });
    derouler(etapes);
}

// A record whose count lies below 0 as the window finds it (not through a
// file): treated as empty, nothing read before the arrays.
TEST_F(Graphes, NegativeCountInTheRecordShowsAnEmptyAcquisition) {
    remplir(101);
    R6tMesuresG.acq.count = -5;
    std::vector<Etape> etapes;
    etapes.push_back([](int p) {
        for (int g : ACQ_GRAPHES) {
            EXPECT_EQ(curseur(p, g), -1) << "graph " << g << " carries a plot";
            EXPECT_EQ(grise(p, g), 1);
        }
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 0);
        EXPECT_EQ(valeurReel(p, ACQ_TEMPS), 0.0);
        EXPECT_EQ(grise(p, ACQ_AUTO_ECHELLE), 1);
        // The display arrays' export writes no measure line.
        aides::DossierTemp dossier;
        const std::string texte = dossier.fichier("vide.txt");
        R6tAcqExporterTexte(texte.c_str(), &R6tMesuresG);
        EXPECT_TRUE(lignesExportees(texte).empty());
    });
    derouler(etapes);
}

struct CasPlat {
    const char *nom;
    double valeur;
    bool tempsEgaux;
};

TEST_F(Graphes, FlatCurvesGetAUsableAutoscaleRange) {
    const CasPlat cas[] = {
        {"all values 0", 0.0, false},
        {"all values 0.5", 0.5, false},
        {"all values -3, all times equal", -3.0, true},
    };
    for (const CasPlat &c : cas) {
        SCOPED_TRACE(c.nom);
        remplir(51);
        for (int i = 0; i < 51; ++i) {
            for (int s : SLOTS)
                R6tMesuresG.val[s][i] = c.valeur;
            if (c.tempsEgaux)
                R6tMesuresG.val[R6T_SLOT_TEMPS][i] = 4.0;
        }
        R6tAcqAutoEchelleG = 1;
        std::vector<Etape> etapes;
        etapes.push_back([c](int p) {
            for (int g : ACQ_GRAPHES) {
                for (int axe : {VAL_XAXIS, VAL_LEFT_YAXIS}) {
                    const Echelle e = echelle(p, g, axe);
                    EXPECT_EQ(e.mode, VAL_AUTOSCALE);
                    EXPECT_TRUE(std::isfinite(e.lo) && std::isfinite(e.hi) && e.lo < e.hi)
                        << "graph " << g << " axis " << axe << ": " << e.lo << " .. " << e.hi;
                }
                const Echelle y = echelle(p, g, VAL_LEFT_YAXIS);
                EXPECT_LT(y.lo, c.valeur);
                EXPECT_GT(y.hi, c.valeur);
            }
            verifierCurseurs(p, 25, "at opening");
            EXPECT_EQ(valeurReel(p, VAL_G[0]), c.valeur);
            const Echelle x = echelle(p, ACQ_GRAPHE_X, VAL_XAXIS);
            const Zone z = zone(p, ACQ_GRAPHE_X);
            clicSur(z.x(x.lo + 0.2 * (x.hi - x.lo), x.lo, x.hi), z.milieuY());
            touche(KEY_RIGHT);
        });
        etapes.push_back([c](int p) {
            // All times equal: every point is as near as any other.
            verifierDansLaPlage(p, 51, "after a click and Right");
            if (!c.tempsEgaux)
                verifierCurseurs(p, 11, "after a click and Right");
        });
        derouler(etapes);
    }
}

struct CasAbime {
    const char *nom;
    std::function<void(R6tMesures &)> abimer;
};

// Values and times that are not numbers or infinite: the window stays
// usable and the cursors within the measures.
TEST_F(Graphes, NonFiniteValuesAndTimesKeepTheCursorWithinTheMeasures) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const CasAbime cas[] = {
        {"values", [=](R6tMesures &m) {
             for (int i = 10; i < 20; ++i)
                 m.val[R6T_SLOT_X][i] = nan;
             m.val[R6T_SLOT_Y][50] = inf;
             m.val[R6T_SLOT_Z][0] = -inf;
             m.val[R6T_SLOT_MODULE][51] = -inf;
             m.val[R6T_SLOT_MODULE][100] = nan;
         }},
        {"times inside", [=](R6tMesures &m) {
             for (int i = 30; i < 40; ++i)
                 m.val[R6T_SLOT_TEMPS][i] = nan;
             m.val[R6T_SLOT_TEMPS][60] = inf;
             m.val[R6T_SLOT_TEMPS][100] = -inf;
         }},
        {"first time not a number", [=](R6tMesures &m) { m.val[R6T_SLOT_TEMPS][0] = nan; }},
        {"first time infinite", [=](R6tMesures &m) { m.val[R6T_SLOT_TEMPS][0] = inf; }},
        {"everything", [=](R6tMesures &m) {
             for (int s : {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE, R6T_SLOT_TEMPS})
                 for (int i = 0; i < 101; ++i)
                     m.val[s][i] = i % 2 ? nan : inf;
         }},
    };
    for (const CasAbime &c : cas) {
        for (int filtre : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.nom << (filtre ? ", filter on" : ", filter off"));
            remplir(101);
            c.abimer(R6tMesuresG);
            R6tMesuresG.filtre.on = filtre;
            R6tAcqAutoEchelleG = 1;
            std::vector<Etape> etapes;
            etapes.push_back([](int p) {
                verifierDansLaPlage(p, 101, "at opening");
                for (int g : ACQ_GRAPHES)
                    for (int axe : {VAL_XAXIS, VAL_LEFT_YAXIS}) {
                        const Echelle e = echelle(p, g, axe);
                        EXPECT_TRUE(std::isfinite(e.lo) && std::isfinite(e.hi) && e.lo < e.hi)
                            << "graph " << g << " axis " << axe << ": " << e.lo << " .. " << e.hi;
                    }
                const Zone z = zone(p, ACQ_GRAPHE_X);
                clicSur((z.gauche + z.droite) / 2, z.milieuY());
                touche(KEY_RIGHT);
            });
            etapes.push_back([](int p) {
                verifierDansLaPlage(p, 101, "after a click and Right");
                const Zone z = zone(p, ACQ_GRAPHE_MODULE);
                clicSur(z.droite, z.milieuY());
                touche(KEY_RIGHT);
                touche(KEY_RIGHT);
            });
            etapes.push_back([](int p) {
                verifierDansLaPlage(p, 101, "after a click at the end and Right");
                touche(KEY_LEFT);
            });
            etapes.push_back([](int p) {
                verifierDansLaPlage(p, 101, "after Left");
                cliquer(ACQ_AUTO_ECHELLE);
            });
            etapes.push_back([](int p) { verifierDansLaPlage(p, 101, "after a redraw"); });
            derouler(etapes);
        }
    }
}

// Cursor indexes and zoom ranges the graphs refuse leave the callback's
// readouts within the measures and the ranges valid.
TEST_F(Graphes, RefusedCursorIndexesAndZeroWidthZoomsLeaveTheGraphsValid) {
    remplir(101);
    std::vector<Etape> etapes;
    etapes.push_back([](int p) {
        const int plot = R6tAcqTracesG[R6T_SLOT_X];
        for (int index : {101, -1, 1 << 30}) {
            EXPECT_LT(SetGraphCursorIndex(p, ACQ_GRAPHE_X, 1, plot, index), 0) << index;
            EXPECT_EQ(FR6tAcqCb(p, ACQ_GRAPHE_X, EVENT_COMMIT, nullptr, 0, 0), 0);
            verifierCurseurs(p, 50, "after a refused index");
        }
        // A plot handle the graph does not hold.
        EXPECT_LT(SetGraphCursorIndex(p, ACQ_GRAPHE_X, 1, plot + 1000, 3), 0);
        FR6tAcqCb(p, ACQ_GRAPHE_X, EVENT_COMMIT, nullptr, 0, 0);
        verifierCurseurs(p, 50, "after an unknown plot");
        // The callback on a control that has no cursor changes nothing.
        FR6tAcqCb(p, ACQ_INDEX, EVENT_COMMIT, nullptr, 0, 0);
        FR6tAcqCb(p, ACQ_INDEX, EVENT_ZOOM, nullptr, 0, 0);
        verifierCurseurs(p, 50, "after the callback on a readout");
        // A valid index set by the program is taken up by the callback.
        ASSERT_EQ(SetGraphCursorIndex(p, ACQ_GRAPHE_Z, 1, R6tAcqTracesG[R6T_SLOT_Z], 7), 0);
        FR6tAcqCb(p, ACQ_GRAPHE_Z, EVENT_COMMIT, nullptr, 0, 0);
        verifierCurseurs(p, 7, "after a commit");
        // Other events are left alone.
        ASSERT_EQ(SetGraphCursorIndex(p, ACQ_GRAPHE_MODULE, 1, R6tAcqTracesG[R6T_SLOT_MODULE], 9), 0);
        EXPECT_EQ(FR6tAcqCb(p, ACQ_GRAPHE_MODULE, AUTRE_EVENEMENT, nullptr, 0, 0), 0);
        EXPECT_EQ(curseur(p, ACQ_GRAPHE_X), 7);
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 8);

        // A zoom to a zero-width range is refused; the callback then copies
        // the range the graph keeps.
        const Echelle avant = echelle(p, ACQ_GRAPHE_X, VAL_XAXIS);
        for (double t : {0.5, 0.0, 1.0}) {
            EXPECT_LT(SetAxisScalingMode(p, ACQ_GRAPHE_X, VAL_XAXIS, VAL_MANUAL, t, t), 0) << t;
            EXPECT_LT(SetAxisScalingMode(p, ACQ_GRAPHE_X, VAL_XAXIS, VAL_MANUAL, t, t - 0.1), 0) << t;
            EXPECT_EQ(FR6tAcqCb(p, ACQ_GRAPHE_X, EVENT_ZOOM, nullptr, 0, 0), 0);
            for (int g : ACQ_GRAPHES) {
                const Echelle e = echelle(p, g, VAL_XAXIS);
                EXPECT_TRUE(std::isfinite(e.lo) && std::isfinite(e.hi) && e.lo < e.hi) << g;
                EXPECT_DOUBLE_EQ(e.lo, avant.lo) << g;
                EXPECT_DOUBLE_EQ(e.hi, avant.hi) << g;
            }
        }
        verifierCurseurs(p, 7, "after the zooms");   // graph 15's index, taken up after each zoom
        // A narrow valid zoom is copied as it is.
        ASSERT_EQ(SetAxisScalingMode(p, ACQ_GRAPHE_Y, VAL_XAXIS, VAL_MANUAL, 0.25, 0.2500001), 0);
        FR6tAcqCb(p, ACQ_GRAPHE_Y, EVENT_ZOOM, nullptr, 0, 0);
        for (int g : ACQ_GRAPHES) {
            const Echelle e = echelle(p, g, VAL_XAXIS);
            EXPECT_EQ(e.mode, VAL_MANUAL);
            EXPECT_DOUBLE_EQ(e.lo, 0.25) << g;
            EXPECT_DOUBLE_EQ(e.hi, 0.2500001) << g;
        }
        verifierCurseurs(p, 7, "after the narrow zoom");
    });
    derouler(etapes);
}

}  // namespace
