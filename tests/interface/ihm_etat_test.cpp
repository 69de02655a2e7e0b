// The main window's rules on a loaded main panel: the state refresh per
// state, the value display, the battery level, the resize and the evening
// out of the chart strips, the strip charts' settings.
#include "ihm.h"

#include <cmath>
#include <limits>

#include "platform/ui/ui_probe.h"

namespace {

using namespace ihm;

class FenetrePrincipale : public Programme {
protected:
    void SetUp() override {
        Programme::SetUp();
        // R6tG is reset to its defaults before the panel loads, so each test starts from the same
        // connection flags, range and display colours.
        R6tConfigDefaut(&R6tG);
        FR6tG = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
        // A handle of zero or less is a load error code, and GetUIErrorString puts its text in the
        // failure message. The ASSERT ends SetUp, so the test body does not run on an unloaded
        // panel.
        ASSERT_GT(FR6tG, 0) << GetUIErrorString(FR6tG);
        DisplayPanel(FR6tG);
        // This runs after DisplayPanel and before any resize a test makes. The resize tests
        // measure their moves from the height of 740 seen in ResizeBelow740MovesOnlyTheWidth.
        R6tIhmLireTaille(FR6tG);
    }
    void TearDown() override {
        // Each test discards the panel it loaded, and -1 marks that no main panel is held.
        DiscardPanel(FR6tG);
        FR6tG = -1;
        Programme::TearDown();
    }
    // Splitter helpers: horizontal splitters are compared by their top, and the vertical one by
    // its left edge.
    static int haut(int splitter) { return attribut(FR6tG, splitter, ATTR_TOP); }
    static int gauche(int splitter) { return attribut(FR6tG, splitter, ATTR_LEFT); }
    // The main panel's callback is called with EVENT_PANEL_SIZE right after the size is set, so
    // the program's resize handling has run before the test reads any position.
    static void redimensionner(int h, int w) {
        SetPanelSize(FR6tG, h, w);
        FR6tGere(FR6tG, EVENT_PANEL_SIZE, nullptr, 0, 0);
    }
    // This returns only the y values of trace 1 of the given strip chart. The probe's other
    // output, k, is dropped.
    static std::vector<double> points(int chart) {
        std::vector<double> k, v;
        r6tui::probe::stripChartData(FR6tG, chart, 1, &k, &v);
        return v;
    }
};

// ---- state refresh ---------------------------------------------------------

struct CasEtat {
    // nom names the generated test and is what PrintTo prints. connecte and mesure become
    // R6tG.connected and R6tG.measuring.
    const char *nom;
    int connecte, mesure;
};

// Failure messages name the case, for example "Measuring", instead of dumping the struct bytes.
void PrintTo(const CasEtat &c, std::ostream *os) { *os << c.nom; }

class MajEtat : public FenetrePrincipale, public ::testing::WithParamInterface<CasEtat> {};

TEST_P(MajEtat, ShowsTheState) {
    const CasEtat c = GetParam();
    R6tG.connected = uint8_t(c.connecte);
    R6tG.measuring = uint8_t(c.mesure);
    // Four bytes copies "4.2" with its terminating NUL, and the panel shows it as "V4.2" when
    // connected.
    std::memcpy(R6tG.version, "4.2", 4);
    // With the 6G range, the range ring is expected at value 2 (see the check after the refresh).
    R6tG.calibre = R6T_CALIBRE_6G;
    // The X slot colour and the plot background are set to values that cannot be mistaken for
    // defaults, so the colour checks below prove they were applied.
    R6tG.aff.colour[R6T_SLOT_X] = 0x112233;
    R6tG.aff.plotBg = 0x010203;
    // The first argument is the connection flag. The other two are 1 in every case here.
    R6tIhmMajEtat(R6tG.connected, 1, 1);

    // actif follows the connection alone, and valeurs needs both flags. Connected gives actif 1
    // and valeurs 0, and Measuring gives 1 and 1.
    const int actif = c.connecte, valeurs = c.connecte && c.mesure;
    EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), actif);
    EXPECT_EQ(valeurInt(FR6tG, IHM_VOYANT_CONNEXION), actif);
    EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_MESURE), c.mesure);
    EXPECT_EQ(valeurInt(FR6tG, IHM_VOYANT_MESURE), c.mesure);
    // The measure switch, its LED and its label are hidden, not dimmed, while disconnected.
    for (int id : {IHM_INTER_MESURE, IHM_VOYANT_MESURE, IHM_LIBELLE_MESURES})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_VISIBLE), actif) << id;
    // The calibration button is dimmed when disconnected or measuring. That gives 1 for
    // NotConnected, 0 for Connected and 1 for Measuring.
    EXPECT_EQ(attribut(FR6tG, IHM_BP_ETALON, ATTR_DIMMED), !actif || c.mesure);
    // The acquisition button stays available in all three states, even disconnected.
    EXPECT_EQ(attribut(FR6tG, IHM_BP_ACQUISITION, ATTR_DIMMED), 0);
    for (int id :
         {IHM_BP_EFFACER, IHM_BP_AFFICHAGE, IHM_RING_CALIBRE, IHM_LIBELLE_CALIBRE, IHM_CADRE_VALEURS, IHM_FILET_MODULE,
          IHM_LIBELLE_INCLINAISON, IHM_LIBELLE_BATTERIE, IHM_LIBELLE_ACCELERATION, IHM_LIBELLE_MODULE, IHM_LABEL_AXE_X,
          IHM_LABEL_AXE_Y, IHM_LABEL_AXE_Z, IHM_LABEL_ANGLE_X, IHM_LABEL_ANGLE_Y, IHM_LABEL_ANGLE_Z})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), !actif) << id;
    // The numeric displays stay dimmed unless the unit is connected and measuring, so Connected
    // alone still dims them.
    for (int id :
         {IHM_VALG_X, IHM_VALG_Y, IHM_VALG_Z, IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z, IHM_NUM_MODULE, IHM_NUM_BATTERIE})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), !valeurs) << id;
    // The charts follow the connection only. They are undimmed in Connected even with no
    // measurement running.
    for (int id : {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), !actif) << id;
    // The strip separators draw no frame in any state.
    for (int id : {IHM_SEP_XY, IHM_SEP_YZ, IHM_SEP_ZM})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_FRAME_COLOR), VAL_TRANSPARENT) << id;
    EXPECT_EQ(valeurTexte(FR6tG, IHM_TXT_VERSION), actif ? "V4.2" : "");
    // The range ring is checked only when connected, because a disconnected refresh leaves its
    // value alone (DisconnectedKeepsTheLastRange).
    if (actif) {
        EXPECT_EQ(valeurInt(FR6tG, IHM_RING_CALIBRE), 2);
    }
    EXPECT_EQ(valeurTexte(FR6tG, IHM_TXT_TITRE), "Interface R-6T");
    EXPECT_EQ(valeurTexte(FR6tG, IHM_TXT_SOUS_TITRE), "Acc\xE9l\xE9rom\xE8tre 3 Axes");
    EXPECT_EQ(valeurTexte(FR6tG, IHM_LABEL_ANGLE_X), "\xDFX :");
    EXPECT_EQ(valeurTexte(FR6tG, IHM_LABEL_ANGLE_Y), "\xDFY :");
    EXPECT_EQ(valeurTexte(FR6tG, IHM_LABEL_ANGLE_Z), "\xDFZ :");
    // Acceleration displays show 2 decimals and angle displays show 1.
    EXPECT_EQ(attribut(FR6tG, IHM_VALG_X, ATTR_PRECISION), 2);
    EXPECT_EQ(attribut(FR6tG, IHM_VALA_X, ATTR_PRECISION), 1);
    // One slot colour serves both the g display and the angle display of the X axis.
    EXPECT_EQ(attribut(FR6tG, IHM_VALG_X, ATTR_TEXT_COLOR), 0x112233);
    EXPECT_EQ(attribut(FR6tG, IHM_VALA_X, ATTR_TEXT_COLOR), 0x112233);
    // The battery numeric takes the plot background as its text background.
    EXPECT_EQ(attribut(FR6tG, IHM_NUM_BATTERIE, ATTR_TEXT_BGCOLOR), 0x010203);
}

// The lambda builds names such as Etats/MajEtat.ShowsTheState/Connected from nom.
INSTANTIATE_TEST_SUITE_P(Etats, MajEtat,
                         ::testing::Values(CasEtat{"NotConnected", 0, 0}, CasEtat{"Connected", 1, 0},
                                           CasEtat{"Measuring", 1, 1}),
                         [](const ::testing::TestParamInfo<CasEtat> &i) { return std::string(i.param.nom); });

// A first refresh while connected on 6G sets the ring to 2. A second, disconnected refresh with
// the range changed to 1.5G leaves the ring at 2 but clears the version text.
TEST_F(FenetrePrincipale, DisconnectedKeepsTheLastRange) {
    R6tG.connected = 1;
    R6tG.calibre = R6T_CALIBRE_6G;
    R6tIhmMajEtat(1, 0, 0);
    R6tG.connected = 0;
    R6tG.calibre = R6T_CALIBRE_1G5;
    R6tIhmMajEtat(0, 0, 0);
    EXPECT_EQ(valeurInt(FR6tG, IHM_RING_CALIBRE), 2);
    EXPECT_EQ(valeurTexte(FR6tG, IHM_TXT_VERSION), "");
}

// With the unit connected and not measuring, each listed control starts undimmed, so greying to 1
// and back to 0 shows both directions.
TEST_F(FenetrePrincipale, GreyingAroundTheDisplaySettings) {
    R6tG.connected = 1;
    R6tIhmMajEtat(1, 0, 0);
    const int grises[] = {IHM_LIBELLE_LIAISON, IHM_LIBELLE_DUREE, IHM_LIBELLE_VERSION, IHM_LIBELLE_MS,
                          IHM_CADRE_BOUTONS, IHM_CADRE_LIAISON, IHM_INTER_CONNEXION, IHM_VOYANT_CONNEXION,
                          IHM_TXT_VERSION, IHM_LIBELLE_MESURES, IHM_INTER_MESURE, IHM_VOYANT_MESURE, IHM_BP_ETALON,
                          IHM_BP_ACQUISITION, IHM_BP_AFFICHAGE, IHM_BP_EFFACER, IHM_BP_NOTICE, IHM_BP_QUITTER};
    // The value displays and charts are not greyed, so the charts keep running (see the check
    // below).
    R6tIhmGriser(1);
    for (int id : grises)
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), 1) << id;
    // The value displays and charts are not greyed: the charts keep running.
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_DIMMED), 0);
    // Every listed control returns to 0, including the calibration button, which the connected,
    // not measuring state leaves undimmed.
    R6tIhmGriser(0);
    for (int id : grises)
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), 0) << id;
}

// ---- value display ---------------------------------------------------------

TEST_F(FenetrePrincipale, ValuesWrittenOnlyOnChange) {
    // At start every display is written once, zeros included.
    for (int id :
         {IHM_VALG_X, IHM_VALG_Y, IHM_VALG_Z, IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z, IHM_NUM_MODULE, IHM_NUM_BATTERIE})
        SetCtrlVal(FR6tG, id, 9.5);
    // The level is set to 3 so that the first pass visibly writes 0 over it.
    SetCtrlVal(FR6tG, IHM_NIVEAU_BATTERIE, 3);
    // R6tValG holds zeros at this point. The first pass writes every display anyway, turning each
    // 9.5 into 0.0.
    R6tIhmAfficherValeurs();
    for (int id :
         {IHM_VALG_X, IHM_VALG_Y, IHM_VALG_Z, IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z, IHM_NUM_MODULE, IHM_NUM_BATTERIE})
        EXPECT_EQ(valeurReel(FR6tG, id), 0.0) << id;
    EXPECT_EQ(valeurInt(FR6tG, IHM_NIVEAU_BATTERIE), 0);

    // Unchanged values are not written again.
    for (int id :
         {IHM_VALG_X, IHM_VALG_Y, IHM_VALG_Z, IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z, IHM_NUM_MODULE, IHM_NUM_BATTERIE})
        SetCtrlVal(FR6tG, id, 9.5);
    // Nothing changed since the last pass, so the 9.5 written by hand survives. The comparison is
    // against the last value written, not against what the control shows.
    R6tIhmAfficherValeurs();
    for (int id :
         {IHM_VALG_X, IHM_VALG_Y, IHM_VALG_Z, IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z, IHM_NUM_MODULE, IHM_NUM_BATTERIE})
        EXPECT_EQ(valeurReel(FR6tG, id), 9.5) << id;

    // Each value as a double of its float.
    R6tValG[R6T_SLOT_X] = 0.5f;
    // X, Y and Z equal 0.5f, which is exact in float. The module and battery are compared as
    // double(float) because the display receives the widened float.
    R6tValG[R6T_SLOT_Y] = 0.5f;
    R6tValG[R6T_SLOT_Z] = 0.5f;
    R6tValG[R6T_SLOT_MODULE] = 1.1456f;
    R6tValG[R6T_SLOT_BATTERIE] = 3.97f;
    R6tIhmAfficherValeurs();
    EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_X), 0.5);
    EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_MODULE), double(1.1456f));
    EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_BATTERIE), double(3.97f));
    // a45 is atan(0.5 / sqrt(0.5)) in degrees, about 35.26. The denominator sqrt(0.5) is sqrt(0.25
    // + 0.25), the two other axes at 0.5.
    const double a45 = std::atan(0.5 / std::sqrt(0.5)) * 180.0 / M_PI;
    for (int id : {IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z})
        EXPECT_NEAR(valeurReel(FR6tG, id), a45, 1e-9) << id;

    // X changes alone: the Y and Z angles keep what they were computed from.
    R6tValG[R6T_SLOT_X] = 1.0f;
    // Only X changed, so only the X angle is recomputed: atan(1 / sqrt(0.5)), about 54.74 degrees.
    R6tIhmAfficherValeurs();
    EXPECT_NEAR(valeurReel(FR6tG, IHM_VALA_X), std::atan(1.0 / std::sqrt(0.5)) * 180.0 / M_PI, 1e-9);
    // From the current values the Y angle would be atan(0.5 / sqrt(1.25)), about 24.09, yet the
    // display keeps a45.
    EXPECT_NEAR(valeurReel(FR6tG, IHM_VALA_Y), a45, 1e-9);
    EXPECT_NEAR(valeurReel(FR6tG, IHM_VALA_Z), a45, 1e-9);
    // Computing the Y angle now gives a different value from the one displayed. This confirms the
    // display kept its earlier result.
    EXPECT_NE(R6tCalculAngle(1), a45);
}

TEST_F(FenetrePrincipale, NanIsWrittenOnEveryPass) {
    // The numerics refuse a NaN and keep their number; the battery level shows
    // that the NaN was taken again on each pass.
    R6tIhmAfficherValeurs();
    R6tValG[R6T_SLOT_BATTERIE] = std::numeric_limits<float>::quiet_NaN();
    for (int pass = 0; pass < 2; ++pass) {
        // The level is forced back to 3 before each pass. Seeing 0 again on the second pass shows
        // the NaN was treated as a change both times.
        SetCtrlVal(FR6tG, IHM_NIVEAU_BATTERIE, 3);
        R6tIhmAfficherValeurs();
        EXPECT_EQ(valeurInt(FR6tG, IHM_NIVEAU_BATTERIE), 0) << "pass " << pass << ": a NaN is level 0";
    }
    // A number after the NaN counts as a change.
    R6tValG[R6T_SLOT_BATTERIE] = 0.0f;
    // The 9.5 is overwritten by 0.0, so a number following a NaN is not taken as unchanged.
    SetCtrlVal(FR6tG, IHM_NUM_BATTERIE, 9.5);
    R6tIhmAfficherValeurs();
    EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_BATTERIE), 0.0);
}

struct CasBatterie {
    float volts;
    int niveau;
};

void PrintTo(const CasBatterie &c, std::ostream *os) { *os << c.volts << " V"; }

class Batterie : public FenetrePrincipale, public ::testing::WithParamInterface<CasBatterie> {};

// The level function is checked alone, then through the display pass with the unit connected and
// measuring, where level 0 must show the warning.
TEST_P(Batterie, LevelAndWarning) {
    const CasBatterie c = GetParam();
    EXPECT_EQ(R6tIhmNiveauBatterie(c.volts), c.niveau);
    R6tG.connected = 1;
    R6tG.measuring = 1;
    R6tValG[R6T_SLOT_BATTERIE] = c.volts;
    R6tIhmAfficherValeurs();
    EXPECT_EQ(valeurInt(FR6tG, IHM_NIVEAU_BATTERIE), c.niveau);
    EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), c.niveau == 0);
}

// Levels are 0 up to 3.6 V, 1 up to 3.8 V, 2 up to 4.0 V and 3 above. Each boundary is tested at
// its value and 0.01 V above.
INSTANTIATE_TEST_SUITE_P(Niveaux, Batterie,
                         ::testing::Values(CasBatterie{3.5f, 0}, CasBatterie{3.6f, 0}, CasBatterie{3.61f, 1},
                                           CasBatterie{3.8f, 1}, CasBatterie{3.81f, 2}, CasBatterie{4.0f, 2},
                                           CasBatterie{4.01f, 3}),
                         [](const ::testing::TestParamInfo<CasBatterie> &i) {
                             // Rounding keeps the names exact: 3.61f * 100 is slightly under 361,
                             // so truncation would give V360 instead of V361.
                             return "V" + std::to_string(int(std::lround(i.param.volts * 100)));
                         });

TEST_F(FenetrePrincipale, LowBatteryWarningChangesOnlyWithTheVoltage) {
    // Not measuring: a low voltage does not warn.
    R6tG.connected = 1;
    // The voltage is at level 0, but the warning stays hidden while not measuring.
    R6tValG[R6T_SLOT_BATTERIE] = 3.5f;
    R6tIhmAfficherValeurs();
    EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 0);
    // Measuring, the same voltage: not written again, still no warning.
    R6tG.measuring = 1;
    // The voltage is unchanged, so nothing is rewritten and the warning stays hidden although
    // measuring is now 1. The warning moves only when a new voltage is written.
    R6tIhmAfficherValeurs();
    EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 0);
    // 3.4 V is a change while measuring, so the warning appears.
    R6tValG[R6T_SLOT_BATTERIE] = 3.4f;
    R6tIhmAfficherValeurs();
    EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 1);
    // The measurement stops: the warning keeps its last visibility.
    R6tG.measuring = 0;
    // The warning keeps its last visibility because the voltage did not change.
    R6tIhmAfficherValeurs();
    EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 1);
}

// ---- resize and evening out ----------------------------------------------------

TEST_F(FenetrePrincipale, DesignedSplitterTops) {
    // The designed tops are 150 pixels apart. They are the base from which every resize below is
    // measured.
    EXPECT_EQ(haut(IHM_SEP_XY), 258);
    EXPECT_EQ(haut(IHM_SEP_YZ), 408);
    EXPECT_EQ(haut(IHM_SEP_ZM), 558);
    // The X chart ends at or above the first splitter.
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_TOP) + attribut(FR6tG, IHM_VISU_X, ATTR_HEIGHT) <= 258, true);
}

TEST_F(FenetrePrincipale, ResizeTo1000) {
    const int h65 = haut(IHM_SEP_HORIZONTAL), g2 = gauche(IHM_SEP_VERTICAL);
    // ecart is the gap from the bottom of the module chart to the horizontal splitter. The resize
    // must keep this gap.
    const int ecart =
        h65 - (attribut(FR6tG, IHM_VISU_MODULE, ATTR_TOP) + attribut(FR6tG, IHM_VISU_MODULE, ATTR_HEIGHT));
    // From 740 to 1000 the height grows by 260. The horizontal splitter moves 260, and the strip
    // splitters move 260/4 = 65, 260/2 = 130 and 3*260/4 = 195.
    redimensionner(1000, 1000);
    EXPECT_EQ(haut(IHM_SEP_HORIZONTAL), h65 + 260);
    EXPECT_EQ(haut(IHM_SEP_XY), 258 + 65);
    EXPECT_EQ(haut(IHM_SEP_YZ), 408 + 130);
    EXPECT_EQ(haut(IHM_SEP_ZM), 558 + 195);
    // The width is unchanged, so the vertical splitter does not move.
    EXPECT_EQ(gauche(IHM_SEP_VERTICAL), g2);
    // The strips follow: the modulus chart ends on splitter 65.
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_MODULE, ATTR_TOP) + attribut(FR6tG, IHM_VISU_MODULE, ATTR_HEIGHT),
              haut(IHM_SEP_HORIZONTAL) - ecart);
    // Back down to 750: moves by -250 / 4, -250 / 2, -750 / 4, truncated toward zero.
    redimensionner(750, 1000);
    // The net move of the horizontal splitter is +260 - 250 = +10. The strip moves are -62.5, -125
    // and -187.5, truncated to -62, -125 and -187.
    EXPECT_EQ(haut(IHM_SEP_HORIZONTAL), h65 + 10);
    EXPECT_EQ(haut(IHM_SEP_XY), 323 - 62);
    EXPECT_EQ(haut(IHM_SEP_YZ), 538 - 125);
    EXPECT_EQ(haut(IHM_SEP_ZM), 753 - 187);
}

TEST_F(FenetrePrincipale, LargeResizesAreMadeInFull) {
    // Each strip gains or loses more than a chart's height: no move is cut short.
    const int h65 = haut(IHM_SEP_HORIZONTAL);
    // From 740 to 1400 the height grows by 660. The strips move by 165, 330 and 495, each larger
    // than a chart's height.
    redimensionner(1400, 1000);
    EXPECT_EQ(haut(IHM_SEP_HORIZONTAL), h65 + 660);
    EXPECT_EQ(haut(IHM_SEP_XY), 258 + 165);
    EXPECT_EQ(haut(IHM_SEP_YZ), 408 + 330);
    EXPECT_EQ(haut(IHM_SEP_ZM), 558 + 495);
    // The way back moves by -660 with the same quarter split. Since 660 divides by 4, every
    // splitter returns exactly to its designed top.
    redimensionner(740, 1000);
    EXPECT_EQ(haut(IHM_SEP_HORIZONTAL), h65);
    EXPECT_EQ(haut(IHM_SEP_XY), 258);
    EXPECT_EQ(haut(IHM_SEP_YZ), 408);
    EXPECT_EQ(haut(IHM_SEP_ZM), 558);
}

TEST_F(FenetrePrincipale, ResizeBelow740MovesOnlyTheWidth) {
    const int h65 = haut(IHM_SEP_HORIZONTAL), g2 = gauche(IHM_SEP_VERTICAL);
    // A height of 700 is below 740, so only the width acts. It grows by 100 and the vertical
    // splitter follows.
    redimensionner(700, 1100);
    EXPECT_EQ(gauche(IHM_SEP_VERTICAL), g2 + 100);
    EXPECT_EQ(haut(IHM_SEP_HORIZONTAL), h65);
    EXPECT_EQ(haut(IHM_SEP_XY), 258);
    EXPECT_EQ(haut(IHM_SEP_YZ), 408);
    EXPECT_EQ(haut(IHM_SEP_ZM), 558);
    // The height kept is 740: the next resize moves by the difference from it.
    redimensionner(1000, 1100);
    // The width stays 1100, so the vertical splitter keeps its earlier +100.
    EXPECT_EQ(gauche(IHM_SEP_VERTICAL), g2 + 100);
    EXPECT_EQ(haut(IHM_SEP_HORIZONTAL), h65 + 260);
    EXPECT_EQ(haut(IHM_SEP_XY), 323);
    EXPECT_EQ(haut(IHM_SEP_YZ), 538);
    EXPECT_EQ(haut(IHM_SEP_ZM), 753);
}

struct CasRepartir {
    int hauteur;
    int tops[3];
};

void PrintTo(const CasRepartir &c, std::ostream *os) { *os << "height " << c.hauteur; }

class Repartir : public FenetrePrincipale, public ::testing::WithParamInterface<CasRepartir> {};

// The expected tops fit XY = 258 + (h - 740)/4 with strips 150 + (h - 740)/4 apart. At 700 that
// gives 248, 388 and 528, which differ from the designed tops the resize itself left in place at
// that height.
TEST_P(Repartir, EvensOutTheStrips) {
    const CasRepartir c = GetParam();
    redimensionner(c.hauteur, 1000);
    // Strips moved by the user.
    OperateSplitter(FR6tG, IHM_SEP_ZM, -100);
    OperateSplitter(FR6tG, IHM_SEP_YZ, -90);
    OperateSplitter(FR6tG, IHM_SEP_XY, 120);
    // Evening out follows the panel height, not the user's moves, which are all undone.
    R6tIhmRepartirGraphes(FR6tG);
    EXPECT_EQ(haut(IHM_SEP_XY), c.tops[0]);
    EXPECT_EQ(haut(IHM_SEP_YZ), c.tops[1]);
    EXPECT_EQ(haut(IHM_SEP_ZM), c.tops[2]);
}

INSTANTIATE_TEST_SUITE_P(Hauteurs, Repartir,
                         ::testing::Values(CasRepartir{700, {248, 388, 528}}, CasRepartir{740, {258, 408, 558}},
                                           CasRepartir{1000, {323, 538, 753}}),
                         [](const ::testing::TestParamInfo<CasRepartir> &i) {
                             // Height 1000 gives the test name H1000.
                             return "H" + std::to_string(i.param.hauteur);
                         });

// ---- strip charts ----------------------------------------------------------------

TEST_F(FenetrePrincipale, ChartSettingsSentOnlyOnChange) {
    R6tG.connected = 1;
    // The argument 0 does not clear the charts, unlike the 1 used in OnePointPerChartThenCleared.
    R6tVisuInit(0);
    for (int id : {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_POINTS_PER_SCREEN), 200) << id;
    int mode = -1;
    double lo = 0, hi = 0;
    // The default Y range is manual, from -2 to 2.
    GetAxisScalingMode(FR6tG, IHM_VISU_Y, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(mode, VAL_MANUAL);
    EXPECT_EQ(lo, -2.0);
    EXPECT_EQ(hi, 2.0);
    GetAxisScalingMode(FR6tG, IHM_VISU_MODULE, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    // The module chart runs from 0 to sqrt(3) * 2 = 3.46410, which replaces the panel file's 3.5
    // (see FirstRangeOfTenIsNotSent).
    EXPECT_NEAR(hi, 3.46410, 1e-5);

    // Unchanged block: points per screen and ranges are not sent again, the
    // other settings are.
    SetCtrlAttribute(FR6tG, IHM_VISU_X, ATTR_POINTS_PER_SCREEN, 50);
    SetAxisScalingMode(FR6tG, IHM_VISU_X, VAL_LEFT_YAXIS, VAL_MANUAL, -5.0, 5.0);
    SetCtrlAttribute(FR6tG, IHM_VISU_X, ATTR_PLOT_BGCOLOR, 0x123456);
    SetTraceAttribute(FR6tG, IHM_VISU_X, 1, ATTR_TRACE_COLOR, 0x654321);
    R6tVisuInit(0);
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_POINTS_PER_SCREEN), 50);
    GetAxisScalingMode(FR6tG, IHM_VISU_X, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, -5.0);
    EXPECT_EQ(hi, 5.0);
    // The background and trace colour set by hand are replaced by R6tG's, so these settings are
    // sent on every init.
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_PLOT_BGCOLOR), R6tG.aff.plotBg);
    int couleur = -1;
    GetTraceAttribute(FR6tG, IHM_VISU_X, 1, ATTR_TRACE_COLOR, &couleur);
    EXPECT_EQ(couleur, R6tG.aff.colour[R6T_SLOT_X]);

    // A changed range is sent; the modulus chart gets sqrt(3) x yMax.
    R6tG.aff.yMin = -7.0;
    R6tG.aff.yMax = 7.0;
    R6tVisuInit(0);
    GetAxisScalingMode(FR6tG, IHM_VISU_X, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, -7.0);
    EXPECT_EQ(hi, 7.0);
    GetAxisScalingMode(FR6tG, IHM_VISU_MODULE, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_NEAR(hi, 12.12436, 1e-5);
    // A negative maximum still gives the modulus a positive range.
    R6tG.aff.yMin = -9.0;
    R6tG.aff.yMax = -2.0;
    R6tVisuInit(0);
    GetAxisScalingMode(FR6tG, IHM_VISU_MODULE, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_NEAR(hi, 3.46410, 1e-5);
}

TEST_F(FenetrePrincipale, FirstRangeOfTenIsNotSent) {
    // A first range of ±10 leaves both charts as the panel file set them. The axis charts stay at
    // ±2 and the module keeps 3.5, not the 3.46410 sent for the default range.
    R6tG.aff.yMin = -10.0;
    R6tG.aff.yMax = 10.0;
    R6tVisuInit(0);
    int mode = -1;
    double lo = 0, hi = 0;
    GetAxisScalingMode(FR6tG, IHM_VISU_X, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(lo, -2.0) << "the panel file's range stays";
    EXPECT_EQ(hi, 2.0);
    GetAxisScalingMode(FR6tG, IHM_VISU_MODULE, VAL_LEFT_YAXIS, &mode, &lo, &hi);
    EXPECT_EQ(hi, 3.5);
}

TEST_F(FenetrePrincipale, ChartLooksPerSlotAndDimming) {
    // The module slot's colour, line style and plot style go to trace 1 of the module chart, and
    // the Y slot's line style goes to the Y chart.
    R6tG.aff.colour[R6T_SLOT_MODULE] = 0xABCDEF;
    R6tG.aff.lineStyle[R6T_SLOT_MODULE] = 3;
    R6tG.aff.plotStyle[R6T_SLOT_MODULE] = 5;
    R6tG.aff.lineStyle[R6T_SLOT_Y] = 2;
    R6tG.aff.scrollMode = 0;
    R6tG.aff.grid = 0x0A0B0C;
    R6tVisuInit(0);
    int v = -1;
    GetTraceAttribute(FR6tG, IHM_VISU_MODULE, 1, ATTR_TRACE_COLOR, &v);
    EXPECT_EQ(v, 0xABCDEF);
    GetTraceAttribute(FR6tG, IHM_VISU_MODULE, 1, ATTR_LINE_STYLE, &v);
    EXPECT_EQ(v, 3);
    GetTraceAttribute(FR6tG, IHM_VISU_MODULE, 1, ATTR_PLOT_STYLE, &v);
    EXPECT_EQ(v, 5);
    GetTraceAttribute(FR6tG, IHM_VISU_Y, 1, ATTR_LINE_STYLE, &v);
    EXPECT_EQ(v, 2);
    // Scroll mode and grid colour apply to all four charts alike, and every chart gets -1 for
    // attribute 1098.
    for (int id : {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE}) {
        EXPECT_EQ(attribut(FR6tG, id, ATTR_SCROLL_MODE), 0) << id;
        EXPECT_EQ(attribut(FR6tG, id, ATTR_GRID_COLOR), 0x0A0B0C) << id;
        EXPECT_EQ(attribut(FR6tG, id, ATTR_STRIP_ATTR_1098), -1) << id;
        // R6tG.connected is still the default 0 here, and the charts come out dimmed.
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), 1) << "not connected: " << id;
    }
    // Connecting and running init again undims all four charts.
    R6tG.connected = 1;
    R6tVisuInit(0);
    for (int id : {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE})
        EXPECT_EQ(attribut(FR6tG, id, ATTR_DIMMED), 0) << id;
}

TEST_F(FenetrePrincipale, OnePointPerChartThenCleared) {
    R6tG.connected = 1;
    // The argument 1 empties the charts before the points are traced.
    R6tVisuInit(1);
    R6tValG[R6T_SLOT_X] = 0.5f;
    R6tValG[R6T_SLOT_Y] = -0.25f;
    R6tValG[R6T_SLOT_Z] = 1.0f;
    R6tValG[R6T_SLOT_BATTERIE] = 3.9f;
    R6tValG[R6T_SLOT_MODULE] = 1.1456f;
    // One trace adds one point to each of the four charts. The battery value set above is not
    // plotted.
    R6tVisuTracer();
    const std::vector<double> attendu[4] = {{0.5}, {-0.25}, {1.0}, {double(1.1456f)}};
    const int ids[4] = {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(points(ids[k]), attendu[k]) << ids[k];
    // A second trace appends rather than replaces, so chart 58 then holds 2 points.
    R6tVisuTracer();
    EXPECT_EQ(points(58).size(), 2u);
    // Cleared last, after the settings.
    R6tVisuInit(1);
    for (int id : ids)
        EXPECT_TRUE(points(id).empty()) << id;
}

}  // namespace
