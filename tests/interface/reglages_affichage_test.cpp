// The display settings dialog over the real main panel and its strip charts,
// and the device-parameters view, driven through the panels by the scripted
// user; the live charts against the simulated unit.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/ui_probe.h"
#include "reglages_affichage.h"
#include "support/KorGenPanneaux.h"

namespace {

using aides::attribut;
using aides::attributPanneau;
using aides::libelle;
using aides::valeurReel;
using aides::valeurInt;
using aides::valeurTexte;
using aides::sonde;
using reglages::GRAPHES;
using reglages::dialogue;


// Returns only the values of trace 1 on one of the main panel's strip charts; the keys are
// dropped. Its size is the number of points the chart holds, which the tests use to tell whether
// an edit cleared the chart.
std::vector<double> points(int chart) {
    std::vector<double> k, v;
    r6tui::probe::stripChartData(FR6tG, chart, 1, &k, &v);
    return v;
}

// Gives the lower bound of the chart's left Y axis; the scaling mode is read but ignored.
double ymin(int chart) {
    int mode = -1;
    double lo = 0, hi = 0;
    GetAxisScalingMode(FR6tG, chart, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    return lo;
}
// Same read as ymin, keeping the upper bound instead.
double ymax(int chart) {
    int mode = -1;
    double lo = 0, hi = 0;
    GetAxisScalingMode(FR6tG, chart, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    return hi;
}
// Reads one attribute of trace 1 of a main-panel chart; -1 stays if nothing is written into it.
int trace(int chart, int attribute) {
    int v = -1;
    GetTraceAttribute(FR6tG, chart, 1, attribute, &v);
    return v;
}

// Adds to the live main panel a way to put points on the charts and a way to close the display
// dialog with OK.
class Affichage : public reglages::PanneauEnDirect {
protected:
    // Three points on each chart.
    static void tracer() {
        // Three passes give X the values 0, 0.1 and 0.2, so the newest X point is 0.2, which the
        // out-of-range test checks. The other slots stay constant.
        for (int i = 0; i < 3; ++i) {
            R6tValG[R6T_SLOT_X] = 0.1f * float(i);
            R6tValG[R6T_SLOT_Y] = -0.2f;
            R6tValG[R6T_SLOT_Z] = 1.0f;
            R6tValG[R6T_SLOT_MODULE] = 1.5f;
            R6tVisuTracer();
        }
    }
    // Queues a click on the dialog's OK; like every scripted action it only acts once R6tParamAff
    // runs the dialog.
    static void fermer() { ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_OK); }
};

// Each case queues a probe before its edit and another after it. The flag efface tells whether
// that edit must empty the charts or leave their points in place.
TEST_F(Affichage, EachEditAppliesTheWholePanelToTheCharts) {
    struct Cas {
        const char *nom;
        std::function<void()> editer;
        bool efface;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"points per screen", [] { ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_POINTS, "150\n"); }, true,
         [] {
             EXPECT_EQ(R6tG.aff.pointsPerScreen, 150);
             for (int g : GRAPHES)
                 EXPECT_EQ(attribut(FR6tG, g, ATTR_POINTS_PER_SCREEN), 150) << g;
         }},
        {"scroll mode", [] { ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_DEFILEMENT, "P"); }, true,
         [] {
             EXPECT_EQ(R6tG.aff.scrollMode, 2);
             for (int g : GRAPHES)
                 EXPECT_EQ(attribut(FR6tG, g, ATTR_SCROLL_MODE), 2) << g;
         }},
        {"background", [] { ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_FOND, 0x102030); }, false,
         [] {
             EXPECT_EQ(R6tG.aff.plotBg, 0x102030);
             for (int g : GRAPHES)
                 EXPECT_EQ(attribut(FR6tG, g, ATTR_PLOT_BGCOLOR), 0x102030) << g;
         }},
        {"grid", [] { ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_GRILLE, 0x203040); }, false,
         [] {
             EXPECT_EQ(R6tG.aff.grid, 0x203040);
             EXPECT_EQ(attribut(FR6tG, IHM_VISU_MODULE, ATTR_GRID_COLOR), 0x203040);
         }},
        {"Y colour", [] { ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_COL_Y, 0xFF8000); }, false,
         [] {
             EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_Y], 0xFF8000);
             EXPECT_EQ(trace(IHM_VISU_Y, ATTR_TRACE_COLOR), 0xFF8000);
         }},
        {"X line style", [] { ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_STYLE_X, "Ti"); }, false,
         [] {
             EXPECT_EQ(R6tG.aff.lineStyle[R6T_SLOT_X], 1);
             EXPECT_EQ(trace(IHM_VISU_X, ATTR_LINE_STYLE), 1);
         }},
        {"Z fat line", [] { ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_FAT_Z); }, false,
         [] {
             EXPECT_EQ(R6tG.aff.plotStyle[R6T_SLOT_Z], 5);
             EXPECT_EQ(trace(IHM_VISU_Z, ATTR_PLOT_STYLE), 5);
         }},
        {"modulus colour and fat line", [] {
             ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_COL_MODULE, 0x00FFFF);
             ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_FAT_MODULE);
         },
         false,
         [] {
             EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_MODULE], 0x00FFFF);
             EXPECT_EQ(R6tG.aff.plotStyle[R6T_SLOT_MODULE], 5);
             EXPECT_EQ(trace(IHM_VISU_MODULE, ATTR_TRACE_COLOR), 0x00FFFF);
             EXPECT_EQ(trace(IHM_VISU_MODULE, ATTR_PLOT_STYLE), 5);
         }},
        {"battery colour",
         [] { ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_COL_BATTERIE, 0xABCDEF); }, false,
         [] {
             // One colour control feeds both the battery slot and the time slot.
             EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_BATTERIE], 0xABCDEF);
             EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_TEMPS], 0xABCDEF);
         }},
        {"Y maximum", [] { ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_YMAX, "3\n"); }, true,
         [] {
             EXPECT_EQ(R6tG.aff.yMax, 3.0);
             // The X minimum is still -2 here because the Y minimum case comes later in the table.
             EXPECT_EQ(ymin(IHM_VISU_X), -2.0);
             EXPECT_EQ(ymax(IHM_VISU_X), 3.0);
             // The modulus chart's top is sqrt(3·yMax²): 3·3² = 27, so sqrt(27) ≈ 5.196.
             EXPECT_NEAR(ymax(IHM_VISU_MODULE), std::sqrt(27.0), 1e-9);
         }},
        {"Y minimum", [] { ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_YMIN, "-1.5\n"); }, true,
         [] {
             EXPECT_EQ(R6tG.aff.yMin, -1.5);
             EXPECT_EQ(ymin(IHM_VISU_Y), -1.5);
             // The maximum of 3 set by the previous case is kept.
             EXPECT_EQ(ymax(IHM_VISU_Y), 3.0);
         }},
        {"factor", [] { ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_FACTEUR, "9.81\n"); }, false,
         [] { EXPECT_EQ(R6tG.aff.factor, 9.81); }},
    };
    // Point counts of the X chart, read just before and just after one edit.
    struct Vu {
        size_t avant = 0, apres = 0;
    };
    // One record per case. The vector is never resized after this, so the pointers captured below
    // stay valid until the dialog has run.
    std::vector<Vu> vus(sizeof cas / sizeof cas[0]);
    size_t i = 0;
    for (const Cas &c : cas) {
        Vu *v = &vus[i++];
        // Plots three points before the edit, so a clearing edit shows as a drop to zero rather
        // than staying at zero.
        sonde().puis([v] {
            tracer();
            v->avant = points(IHM_VISU_X).size();
        });
        c.editer();
        // c is captured by reference; cas lives until the end of the test, and the probe runs
        // inside R6tParamAff below.
        sonde().puis([v, &c] {
            SCOPED_TRACE(c.nom);
            v->apres = points(IHM_VISU_X).size();
            c.verifier();
        });
    }
    fermer();
    // All the queued edits and probes run here, while the dialog is up, so the counts are only
    // checked afterwards. 114 and 12 are the dialog's top and left, as the next test shows.
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    for (size_t k = 0; k < vus.size(); ++k) {
        SCOPED_TRACE(cas[k].nom);
        // Each before-probe has just plotted three points.
        EXPECT_GE(vus[k].avant, 3u);
        if (cas[k].efface)
            EXPECT_EQ(vus[k].apres, 0u) << "cleared";
        else
            EXPECT_EQ(vus[k].apres, vus[k].avant) << "not cleared";
    }
    // OK read the panel once more: everything edited is kept.
    EXPECT_EQ(R6tG.aff.pointsPerScreen, 150);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_BATTERIE], 0xABCDEF);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_TEMPS], 0xABCDEF);
    EXPECT_EQ(R6tG.aff.yMin, -1.5);
    EXPECT_EQ(R6tG.aff.factor, 9.81);
    // After OK the dialog panel is gone.
    EXPECT_EQ(dialogue(), 0);
}

// The block is filled in directly, then a probe reads what the dialog shows when it opens. Closing
// with OK then shows how each shown value is read back.
TEST_F(Affichage, ShowsTheBlockAtItsPlace) {
    R6tG.aff.pointsPerScreen = 321;
    R6tG.aff.scrollMode = 0;
    R6tG.aff.colour[R6T_SLOT_BATTERIE] = 0x123456;
    R6tG.aff.colour[R6T_SLOT_TEMPS] = 0x654321;
    R6tG.aff.lineStyle[R6T_SLOT_Z] = 4;
    R6tG.aff.plotStyle[R6T_SLOT_X] = 5;
    R6tG.aff.plotStyle[R6T_SLOT_Y] = 3;   // neither thin (0) nor fat (5)
    R6tG.aff.yMin = -1.25;
    R6tG.aff.factor = 10.0;
    // These slots have no control in the dialog; the checks at the end show that OK leaves them as
    // they were.
    R6tG.aff.colour[4] = 0x111111;   // slots the dialog never touches
    R6tG.aff.lineStyle[R6T_SLOT_BATTERIE] = 2;
    R6tG.aff.plotStyle[R6T_SLOT_TEMPS] = 5;
    // The -1 starts make a probe that never ran fail every check.
    int top = -1, left = -1, x = -1, y = -1, fatY = -1, dim6 = -1, dim7 = -1, style = -1, labels[2] = {-1, -1};
    std::string lib9;
    sonde().puis([&] {
        const int d = dialogue();
        top = attributPanneau(d, ATTR_TOP);
        left = attributPanneau(d, ATTR_LEFT);
        x = valeurInt(d, AFF_POINTS);
        y = valeurInt(d, AFF_DEFILEMENT);
        fatY = valeurInt(d, AFF_FAT_Y);
        dim6 = attribut(d, AFF_POINTS, ATTR_DIMMED);
        dim7 = attribut(d, AFF_DEFILEMENT, ATTR_DIMMED);
        style = valeurInt(d, AFF_STYLE_Z);
        lib9 = libelle(d, AFF_COL_BATTERIE);
        labels[0] = attribut(d, AFF_DEFAUT, ATTR_LABEL_VISIBLE);
        labels[1] = attribut(d, AFF_OK, ATTR_LABEL_VISIBLE);
        // Plot style 5 is shown as a checked fat-line box.
        EXPECT_EQ(valeurInt(d, AFF_FAT_X), 1);
        EXPECT_EQ(valeurInt(d, AFF_COL_BATTERIE), 0x123456);
        EXPECT_EQ(valeurReel(d, AFF_YMIN), -1.25);
        EXPECT_EQ(valeurReel(d, AFF_FACTEUR), 10.0);
    });
    fermer();
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    EXPECT_EQ(top, 114);
    EXPECT_EQ(left, 12);
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(fatY, 0) << "plot style 3 is shown as not fat";
    EXPECT_EQ(dim6, 0);
    EXPECT_EQ(dim7, 0);
    EXPECT_EQ(style, 4);
    EXPECT_EQ(lib9, "Batterie :");
    EXPECT_EQ(labels[0], 0) << "hover labels hidden at opening";
    EXPECT_EQ(labels[1], 0);
    // Read back by OK: 3 becomes 0, the battery colour goes to both slots.
    EXPECT_EQ(R6tG.aff.plotStyle[R6T_SLOT_Y], 0);
    EXPECT_EQ(R6tG.aff.plotStyle[R6T_SLOT_X], 5);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_BATTERIE], 0x123456);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_TEMPS], 0x123456);
    EXPECT_EQ(R6tG.aff.colour[4], 0x111111);
    EXPECT_EQ(R6tG.aff.lineStyle[R6T_SLOT_BATTERIE], 2);
    EXPECT_EQ(R6tG.aff.plotStyle[R6T_SLOT_TEMPS], 5);
}

// Opened with 0 as its last argument, the dialog dims the points and scroll controls. Its battery
// field is relabelled and shows the time slot's colour, which OK then writes to both slots.
TEST_F(Affichage, FromTheAcquisitionWindowTheLiveSettingsAreDimmed) {
    R6tG.aff.colour[R6T_SLOT_BATTERIE] = 0x123456;
    R6tG.aff.colour[R6T_SLOT_TEMPS] = 0x654321;
    int dim6 = -1, dim7 = -1, couleur = -1;
    std::string lib9;
    size_t avant = 0, apres = 0;
    sonde().puis([&] {
        const int d = dialogue();
        dim6 = attribut(d, AFF_POINTS, ATTR_DIMMED);
        dim7 = attribut(d, AFF_DEFILEMENT, ATTR_DIMMED);
        lib9 = libelle(d, AFF_COL_BATTERIE);
        couleur = valeurInt(d, AFF_COL_BATTERIE);
        tracer();
        avant = points(IHM_VISU_X).size();
    });
    // An edit still re-applies the main window's charts.
    ScriptedUser::ChooseColour(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_COL_X, 0x808000);
    sonde().puis([&] { apres = points(IHM_VISU_X).size(); });
    fermer();
    R6tParamAff(FR6tG, 114, 142, 0, &R6tG);
    EXPECT_EQ(dim6, 1);
    EXPECT_EQ(dim7, 1);
    EXPECT_EQ(lib9, "Index (Tps) :");
    EXPECT_EQ(couleur, 0x654321);
    EXPECT_EQ(trace(IHM_VISU_X, ATTR_TRACE_COLOR), 0x808000);
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_BATTERIE], 0x654321);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_TEMPS], 0x654321);
}

// At 6 g the defaults give a range of ±7 and 200 points per screen. The modulus top is 7·sqrt(3) ≈
// 12.12436.
TEST_F(Affichage, DefaultsWithTheSixGRange) {
    R6tG.calibre = R6T_CALIBRE_6G;
    R6tG.aff.pointsPerScreen = 500;
    R6tG.aff.colour[R6T_SLOT_X] = 0x010101;
    R6tG.aff.yMin = -1.0;
    R6tG.aff.yMax = 1.0;
    // The charts take the stale settings first, so the defaults must replace them.
    R6tVisuInit(0);
    size_t avant = 0, apres = 0;
    int pps = -1;
    double ymini = 0, ymaxi = 0;
    sonde().puis([&] {
        tracer();
        avant = points(IHM_VISU_X).size();
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_DEFAUT);
    sonde().puis([&] {
        apres = points(IHM_VISU_X).size();
        const int d = dialogue();
        pps = valeurInt(d, AFF_POINTS);
        ymini = valeurReel(d, AFF_YMIN);
        ymaxi = valeurReel(d, AFF_YMAX);
    });
    fermer();
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    EXPECT_EQ(R6tG.aff.yMin, -7.0);
    EXPECT_EQ(R6tG.aff.yMax, 7.0);
    EXPECT_EQ(R6tG.aff.pointsPerScreen, 200);
    EXPECT_EQ(R6tG.aff.colour[R6T_SLOT_X], 0xFFFF00);
    EXPECT_EQ(pps, 200);
    EXPECT_EQ(ymini, -7.0);
    EXPECT_EQ(ymaxi, 7.0);
    // Unlike a points-per-screen edit, the defaults button keeps the plotted points.
    EXPECT_EQ(apres, avant) << "re-applied without clearing";
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_POINTS_PER_SCREEN), 200);
    EXPECT_EQ(ymin(IHM_VISU_X), -7.0);
    EXPECT_EQ(ymax(IHM_VISU_X), 7.0);
    EXPECT_NEAR(ymax(IHM_VISU_MODULE), 12.12436, 1e-5);
    EXPECT_EQ(trace(IHM_VISU_X, ATTR_TRACE_COLOR), 0xFFFF00);
}

// With an error already pending, the dialog never opens, the block is untouched and the error
// stays.
TEST_F(Affichage, PendingErrorAtEntryEndsAtOnce) {
    R6tFormerErreur(R6T_ERR_IHM, "titre", "message");
    R6tG.aff.pointsPerScreen = 333;
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    EXPECT_EQ(dialogue(), 0);
    EXPECT_EQ(R6tG.aff.pointsPerScreen, 333);
    EXPECT_EQ(R6tErreur(), R6T_ERR_IHM);
}

// No OK is queued: the quit flag set by the probe ends the dialog. The scroll edit is stored as it
// happens, but the factor typed into the control is never read back.
TEST_F(Affichage, QuitFlagEndsWithoutReading) {
    R6tG.aff.factor = 5.0;
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_DEFILEMENT, "B");   // an edit: written at once
    sonde().puis([] {
        SetCtrlVal(dialogue(), AFF_FACTEUR, 7.0);   // shown, never read
        R6tQuitG = 1;
    });
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    EXPECT_EQ(dialogue(), 0);
    EXPECT_EQ(R6tG.aff.scrollMode, 0);
    EXPECT_EQ(R6tG.aff.factor, 5.0);
}

// A damaged configuration file: the block is shown within the controls'
// limits, and the first edit stores and applies what is shown.
TEST_F(Affichage, OutOfRangeBlockIsShownAndAppliedWithinLimits) {
    // Each case gives a stored block and, in the fields ending in Vu, what the dialog shows and
    // what the first edit stores back.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        const char *nom;
        int calibre, pps, scroll, style;
        double yMin, yMax, factor;
        int ppsVu, scrollVu, styleVu;
        // Across the three cases the points per screen end up between 10 and 10000, Y between -100
        // and 100, and the factor at 1000 at most. A NaN or infinite range falls back to ±7 at 6 g
        // and ±2 at 1.5 g, and a NaN or infinite factor to 9.80665.
        double yMinVu, yMaxVu, factorVu;
    } cas[] = {
        {"zero points, NaN range", R6T_CALIBRE_6G, 0, 7, 9, nan, nan, nan, 10, 1, 0, -7.0, 7.0, 9.80665},
        {"huge, infinite", R6T_CALIBRE_1G5, 100000000, -1, -3, -inf, inf, inf, 10000, 1, 0, -2.0, 2.0, 9.80665},
        {"too far", R6T_CALIBRE_1G5, -5, 3, 5, -1e9, 1e9, 1e9, 10, 1, 0, -100.0, 100.0, 1000.0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Resetting before each case keeps one case's values from leaking into the next.
        R6tVisuEtatInitial();
        R6tG.calibre = c.calibre;
        R6tG.aff.pointsPerScreen = c.pps;
        R6tG.aff.scrollMode = c.scroll;
        R6tG.aff.lineStyle[R6T_SLOT_MODULE] = c.style;
        R6tG.aff.yMin = c.yMin;
        R6tG.aff.yMax = c.yMax;
        R6tG.aff.factor = c.factor;
        int pps = -1, scroll = -1, style = -1;
        double lo = 0, hi = 0, f = 0;
        sonde().puis([&] {
            const int d = dialogue();
            pps = valeurInt(d, AFF_POINTS);
            scroll = valeurInt(d, AFF_DEFILEMENT);
            style = valeurInt(d, AFF_STYLE_MODULE);
            lo = valeurReel(d, AFF_YMIN);
            hi = valeurReel(d, AFF_YMAX);
            f = valeurReel(d, AFF_FACTEUR);
        });
        // Any edit stores and applies the whole panel, so the shown values reach R6tG and the
        // charts.
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_FAT_X);   // an edit: the whole panel applied
        // Plotting after the edit makes sure the charts still take points with the new settings.
        sonde().puis([] { tracer(); });
        fermer();
        R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
        EXPECT_EQ(pps, c.ppsVu);
        EXPECT_EQ(scroll, c.scrollVu);
        EXPECT_EQ(style, c.styleVu);
        EXPECT_EQ(lo, c.yMinVu);
        EXPECT_EQ(hi, c.yMaxVu);
        EXPECT_EQ(f, c.factorVu);
        EXPECT_EQ(R6tG.aff.pointsPerScreen, c.ppsVu);
        EXPECT_EQ(R6tG.aff.scrollMode, c.scrollVu);
        EXPECT_EQ(R6tG.aff.lineStyle[R6T_SLOT_MODULE], c.styleVu);
        EXPECT_EQ(R6tG.aff.yMin, c.yMinVu);
        EXPECT_EQ(R6tG.aff.yMax, c.yMaxVu);
        EXPECT_EQ(R6tG.aff.factor, c.factorVu);
        // The charts took the settings and show the points plotted after.
        EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_POINTS_PER_SCREEN), c.ppsVu);
        EXPECT_EQ(ymin(IHM_VISU_X), c.yMinVu);
        EXPECT_EQ(ymax(IHM_VISU_X), c.yMaxVu);
        std::vector<double> p = points(IHM_VISU_X);
        ASSERT_FALSE(p.empty());
        // 0.2 is the X value of tracer's third pass.
        EXPECT_NEAR(p.back(), 0.2, 1e-6);
    }
}

// With the unit measuring, the charts keep taking points while the dialog is up when it is opened
// with 1 as its last argument.
TEST_F(Affichage, LiveChartsScrollBehindTheDialog) {
    demarrerUnite();
    connecterUnite();
    R6tComEcrireParam(0, 1, "XYZB-", 20);
    R6tComGoTo('1');
    // The rest of the test needs the measure running; otherwise no points would arrive.
    ASSERT_EQ(R6tG.measuring, 1);
    size_t n1 = 0, n2 = 0;
    std::vector<size_t> tous;
    sonde().puis([&] { n1 = points(IHM_VISU_X).size(); });
    ScriptedUser::Pause(20);
    sonde().puis([&] {
        n2 = points(IHM_VISU_X).size();
        for (int g : GRAPHES)
            tous.push_back(points(g).size());
        // The newest point of each chart is the last line read.
        EXPECT_EQ(points(IHM_VISU_X).back(), double(R6tValG[R6T_SLOT_X]));
        EXPECT_EQ(points(IHM_VISU_Y).back(), double(R6tValG[R6T_SLOT_Y]));
        EXPECT_EQ(points(IHM_VISU_Z).back(), double(R6tValG[R6T_SLOT_Z]));
        EXPECT_EQ(points(IHM_VISU_MODULE).back(), double(R6tValG[R6T_SLOT_MODULE]));
    });
    fermer();
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    EXPECT_EQ(R6tErreur(), 0);
    // One point per pass: the pause's twenty passes and the probe's own.
    EXPECT_GE(n2 - n1, 20u);
    EXPECT_LE(n2 - n1, 22u);
    // Every chart grows at the same rate as X.
    for (size_t t : tous)
        EXPECT_EQ(t, n2);

    // Opened from the acquisition window, nothing is read.
    sonde().puis([&] { n1 = points(IHM_VISU_X).size(); });
    ScriptedUser::Pause(20);
    sonde().puis([&] { n2 = points(IHM_VISU_X).size(); });
    fermer();
    R6tParamAff(FR6tG, 114, 142, 0, &R6tG);
    // With 0 as the last argument, no line is read during the pause, so the count does not move.
    EXPECT_EQ(n2, n1);
    // Stops the unit's measure before the fixture tears down.
    R6tComQuitterMesure();
}

// Without a connection the device view shows the stored record. The main panel is dimmed while the
// view is up and no wait box is open.
TEST_F(Affichage, DeviceViewWithoutAUnitShowsTheRecord) {
    R6tG.connected = 0;
    R6tG.calibre = R6T_CALIBRE_6G;
    R6tG.mode = R6T_MODE_BIN;
    R6tG.frequency = 190;
    // The channel field is filled with no terminating zero, so the shown text must be limited to
    // the field's eight bytes.
    std::memcpy(R6tG.channels, "XY---XYZ", 8);   // no zero within the field
    int v[3] = {-1, -1, -1}, grise = -1, attente = -1;
    std::string canaux;
    sonde().puis([&] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM);
        v[0] = valeurInt(d, PARAM_CALIBRE);
        v[1] = valeurInt(d, PARAM_MODE);
        v[2] = valeurInt(d, PARAM_FREQUENCE);
        canaux = valeurTexte(d, PARAM_CANAUX);
        grise = attributPanneau(FR6tG, ATTR_DIMMED);
        attente = ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM, PARAM_FERMER);
    R6tAfficherParam(FR6tG);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 3);
    EXPECT_EQ(v[2], 190);
    EXPECT_EQ(canaux, "XY---XYZ");
    EXPECT_EQ(grise, 1);
    EXPECT_EQ(attente, 0);
    EXPECT_EQ(attributPanneau(FR6tG, ATTR_DIMMED), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM), 0);
}

// Connected, the view sends "M" and shows the unit's values from its menu, not the stale ones in
// R6tG.
TEST_F(Affichage, DeviceViewReadsTheUnitsMenu) {
    r6tsim::Options o;
    o.calibre = 2;
    o.mode = 2;
    o.frequency = 250;
    o.channels = "X-Z-R";
    demarrerUnite(o);
    connecterUnite();
    R6tG.calibre = R6T_CALIBRE_1G5;
    R6tG.mode = R6T_MODE_GRA;
    R6tG.frequency = 20;
    int v[3] = {-1, -1, -1};
    std::string canaux;
    sonde().puis([&] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM);
        v[0] = valeurInt(d, PARAM_CALIBRE);
        v[1] = valeurInt(d, PARAM_MODE);
        v[2] = valeurInt(d, PARAM_FREQUENCE);
        canaux = valeurTexte(d, PARAM_CANAUX);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM, PARAM_FERMER);
    R6tAfficherParam(FR6tG);
    EXPECT_EQ(aides::recu(*unite_), "M");
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 250);
    EXPECT_EQ(canaux, "X-Z-R");
    EXPECT_EQ(attributPanneau(FR6tG, ATTR_DIMMED), 0);
}

}  // namespace
