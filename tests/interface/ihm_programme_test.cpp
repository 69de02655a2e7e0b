// The real program end to end under the virtual display: start panel, main
// window, connection dialog, port search, connection, live measurement, the
// acquisition window (run, save, load), disconnection, quit and the
// configuration file, against the simulated unit on a pseudo-terminal.
#include "ihm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "interface/R6tDyn.h"
#include "platform/ui/ui_probe.h"

namespace {

using namespace ihm;

// This port is opened by the fixture itself, so it exists but is taken when the program searches.
constexpr int PORT_OCCUPE = 9;

// This returns only the y values of trace 1 of a main-panel strip chart.
std::vector<double> points(int chart) {
    std::vector<double> k, v;
    r6tui::probe::stripChartData(FR6tG, chart, 1, &k, &v);
    return v;
}

// The state the main panel shows, as the window's table gives it.
void etatAffiche(bool connecte, bool mesure) {
    // Failure messages carry the expected state, so a wrong control can be tied to the step that
    // checked it.
    SCOPED_TRACE(std::string("state ") + (connecte ? (mesure ? "measuring" : "connected") : "not connected"));
    // Without a main panel the control reads below would be meaningless, so the check stops here.
    ASSERT_GT(FR6tG, 0);
    EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), connecte);
    EXPECT_EQ(valeurInt(FR6tG, IHM_VOYANT_CONNEXION), connecte);
    // The measure switch and its LED are hidden, not merely dimmed, when disconnected.
    EXPECT_EQ(attribut(FR6tG, IHM_INTER_MESURE, ATTR_VISIBLE), connecte);
    EXPECT_EQ(attribut(FR6tG, IHM_VOYANT_MESURE, ATTR_VISIBLE), connecte);
    EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_MESURE), mesure);
    EXPECT_EQ(valeurInt(FR6tG, IHM_VOYANT_MESURE), mesure);
    // The calibration button is usable only while connected and not measuring.
    EXPECT_EQ(attribut(FR6tG, IHM_BP_ETALON, ATTR_DIMMED), !connecte || mesure);
    EXPECT_EQ(attribut(FR6tG, IHM_BP_AFFICHAGE, ATTR_DIMMED), !connecte);
    // The g displays are undimmed only while measuring, and the charts whenever connected.
    EXPECT_EQ(attribut(FR6tG, IHM_VALG_X, ATTR_DIMMED), !(connecte && mesure));
    EXPECT_EQ(attribut(FR6tG, IHM_VISU_X, ATTR_DIMMED), !connecte);
    EXPECT_EQ(valeurTexte(FR6tG, IHM_TXT_VERSION), connecte ? "V4.2" : "");
}

// The displays show the last line the unit sent.
void valeursDeLaLigne() {
    float x = 0, y = 0, z = 0, b = 0;
    // BufS must parse as four floats in the X=Y=Z=B= layout, and the failure message shows the
    // line.
    ASSERT_EQ(std::sscanf(BufS, "X=%fY=%fZ=%fB=%f", &x, &y, &z, &b), 4) << BufS;
    // The floats are compared exactly: the values kept are the ones parsed from the line, with no
    // rounding step.
    EXPECT_EQ(R6tValG[R6T_SLOT_X], x);
    EXPECT_EQ(R6tValG[R6T_SLOT_Y], y);
    EXPECT_EQ(R6tValG[R6T_SLOT_Z], z);
    EXPECT_EQ(R6tValG[R6T_SLOT_BATTERIE], b);
    EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_X), double(x));
    EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_Y), double(y));
    EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_Z), double(z));
    EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_MODULE), double(R6tValG[R6T_SLOT_MODULE]));
    // The module is checked against sqrt(x² + y² + z²) in double, within 1e-6 to allow for its
    // float storage.
    EXPECT_NEAR(R6tValG[R6T_SLOT_MODULE], std::sqrt(double(x) * x + double(y) * y + double(z) * z), 1e-6);
    EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_BATTERIE), double(b));
    EXPECT_EQ(valeurInt(FR6tG, IHM_NIVEAU_BATTERIE), R6tIhmNiveauBatterie(b));
    // Measuring is on here, so the warning shows exactly when the level is 0.
    EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), R6tIhmNiveauBatterie(b) == 0);
    // An angle is computed when its own axis changes (the others may have
    // moved since): a tilt of the sign of its axis (exact values: valeurs_test).
    for (int i = 0; i < 3; ++i) {
        const double a = valeurReel(FR6tG, IHM_VALA[i]);
        EXPECT_LE(std::fabs(a), 90.0) << "axis " << i;
        // A zero axis is skipped because it has no sign to compare.
        if (R6tValG[i] != 0.0f) {
            EXPECT_EQ(a > 0, R6tValG[i] > 0) << "axis " << i;
        }
    }
    // The last point of each chart must be this line's value: the X, Y and Z charts take the axes,
    // and the fourth takes the module.
    const int ids[4] = {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE};
    const float v[4] = {x, y, z, R6tValG[R6T_SLOT_MODULE]};
    for (int k = 0; k < 4; ++k) {
        std::vector<double> p = points(ids[k]);
        ASSERT_FALSE(p.empty()) << ids[k];
        EXPECT_EQ(p.back(), double(v[k])) << ids[k];
    }
}


// ---- the acquisition window ------------------------------------------------------

const int VAL_G[4] = {ACQ_VAL_G_X, ACQ_VAL_G_Y, ACQ_VAL_G_Z, ACQ_VAL_G_MODULE};
// These arrays are index-aligned with VAL_G and ACQ_GRAPHES, with index 3 as the module.
const int VAL_M[4] = {ACQ_VAL_M_X, ACQ_VAL_M_Y, ACQ_VAL_M_Z, ACQ_VAL_M_MODULE};
const int SLOTS[4] = {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE};

// This returns 0 when the acquisition panel is not open, which the tests compare against.
int acquisition() { return ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ); }

// The result is -1 if the attribute could not be read, which fails both the 0 and 1 checks.
int panneauGrise(int panel) {
    int g = -1;
    GetPanelAttribute(panel, ATTR_DIMMED, &g);
    return g;
}

// Printed pixels of the graph that belong to a curve of the colour: a thin
// stroke on the black plot area, of that colour at least 40 % lit (a smoothed
// line lights two rows in part). The cursor's lines, which cover a flat
// curve, are hidden meanwhile.
int pixelsDeCouleur(int panel, int graphe, int couleur) {
    // The cursor colour is saved and made transparent for the capture, then restored, so the
    // cursor lines are not counted or left hidden.
    int curseur = 0;
    GetCursorAttribute(panel, graphe, 1, ATTR_CURSOR_COLOR, &curseur);
    SetCursorAttribute(panel, graphe, 1, ATTR_CURSOR_COLOR, VAL_TRANSPARENT);
    const int w = attribut(panel, graphe, ATTR_WIDTH), h = attribut(panel, graphe, ATTR_HEIGHT);
    const std::vector<int> px =
        ScriptedUser::PrintedPixels(panel, attribut(panel, graphe, ATTR_LEFT), attribut(panel, graphe, ATTR_TOP), w, h);
    SetCursorAttribute(panel, graphe, 1, ATTR_CURSOR_COLOR, curseur);
    // -1 marks a capture of the wrong size, so a failed capture differs from a graph with no
    // curve. It fails both the > 300 and == 0 checks.
    if (int(px.size()) != w * h)
        return -1;
    // The colour is taken as 0xRRGGBB and split into its red, green and blue parts.
    const double c[3] = {double((couleur >> 16) & 255), double((couleur >> 8) & 255), double(couleur & 255)};
    const double norme = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // A pixel counts as black when it is non-negative and each of its components is below 24.
    const auto noir = [](int v) { return v >= 0 && ((v >> 16) & 255) < 24 && ((v >> 8) & 255) < 24 && (v & 255) < 24; };
    int n = 0;
    // Rows start at 3 and stop 3 before the end, so the rows 3 above and 3 below always exist.
    for (int y = 3; y < h - 3; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = px[size_t(y) * w + x];
            // A pixel counts only with black 3 rows above and below. This keeps thin strokes on
            // the dark plot area and drops filled regions and negative pixels.
            if (v < 0 || !noir(px[size_t(y - 3) * w + x]) || !noir(px[size_t(y + 3) * w + x]))
                continue;
            const double q[3] = {double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)};
            // a is how strongly the pixel is lit in the colour's direction. For red (255,0,0), a
            // pixel of (128,0,0) gives a ≈ 0.50.
            const double a = (q[0] * c[0] + q[1] * c[1] + q[2] * c[2]) / (norme * norme);
            double ecart = 0.0;
            for (int i = 0; i < 3; ++i)
                ecart += (q[i] - a * c[i]) * (q[i] - a * c[i]);
            // The pixel counts if it is at least 40 % lit and within 15 % of the norm of the
            // scaled colour. (128,0,0) counts against red, while (128,128,0) is 128 off, above
            // 38.25, and does not.
            n += a >= 0.4 && std::sqrt(ecart) <= 0.15 * norme;
        }
    return n;
}

// What the window shows of an acquisition of n measures: the four graphs
// drawn with their cursors on the middle measure, the readouts there.
void acquisitionAffichee(int p, int n) {
    SCOPED_TRACE("acquisition of " + std::to_string(n) + " measures shown");
    ASSERT_GT(p, 0);
    ASSERT_EQ(R6tMesuresG.acq.count, n);
    // The cursor sits on the middle measure: n = 200 gives index 100, shown as 101 because the
    // readout counts from 1.
    const int i = n / 2;
    for (int k = 0; k < 4; ++k) {
        const int g = ACQ_GRAPHES[k];
        EXPECT_EQ(attribut(p, g, ATTR_DIMMED), 0) << g;
        int plot = -1, index = -1;
        // A zero return means the cursor is on a plot. That plot must be the handle stored for the
        // slot in R6tAcqTracesG.
        EXPECT_EQ(GetGraphCursorIndex(p, g, 1, &plot, &index), 0) << g;
        EXPECT_EQ(plot, R6tAcqTracesG[SLOTS[k]]) << g;
        EXPECT_EQ(index, i) << g;
        EXPECT_GT(pixelsDeCouleur(p, g, R6tG.aff.colour[SLOTS[k]]), 300) << "curve of graph " << g;
    }
    EXPECT_EQ(valeurInt(p, ACQ_INDEX), i + 1);
    const double *t = R6tMesuresG.val[R6T_SLOT_TEMPS];
    // The time readout is relative to the first measure's time stamp.
    EXPECT_DOUBLE_EQ(valeurReel(p, ACQ_TEMPS), t[i] - t[0]);
    for (int k = 0; k < 4; ++k) {
        const double v = R6tMesuresG.val[SLOTS[k]][i];
        EXPECT_DOUBLE_EQ(valeurReel(p, VAL_G[k]), v) << VAL_G[k];
        // The second set of readouts shows each g value multiplied by R6tG.aff.factor.
        EXPECT_DOUBLE_EQ(valeurReel(p, VAL_M[k]), R6tG.aff.factor * v) << VAL_M[k];
    }
    // Save, print, zoom, filter and auto-scale all become usable once an acquisition is shown.
    for (int c : {ACQ_SAUVER, ACQ_IMPRIMER, ACQ_ZOOM, ACQ_FILTRE_ON, ACQ_AUTO_ECHELLE})
        EXPECT_EQ(attribut(p, c, ATTR_DIMMED), 0) << c;
}

// The title lines of a run just made.
void titresDuneAcquisition(int p) {
    const int n = R6tMesuresG.acq.count;
    ASSERT_GT(n, 0);
    const std::string t1 = valeurTexte(p, ACQ_TITRE_LIGNE_1);
    // Only the prefix and the byte length are checked against a sample of the same format, since
    // the actual time stamp varies.
    EXPECT_EQ(t1.rfind("ACQUISITION du ", 0), 0u) << t1;
    EXPECT_EQ(t1.size(), std::strlen("ACQUISITION du 01/02/2026 à 10:11:12")) << t1;
    char t2[128];
    std::snprintf(t2, sizeof t2, "Durée : %6.3f s, %d mesures (période : %d Hz).",
                  R6tMesuresG.val[R6T_SLOT_TEMPS][n - 1] - R6tMesuresG.val[R6T_SLOT_TEMPS][0], n,
                  R6tMesuresG.acq.frequency);
    EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_2), t2);
}

long tailleFichier(const std::string &chemin) {
    struct stat st;
    // The result is -1 when the file cannot be stat'ed, which no expected size matches.
    return stat(chemin.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// A simulated unit is placed on PORT_UNITE, and a second one on PORT_OCCUPE is held open by the
// test, so the port search sees one free unit and one taken port.
class Deroule : public Programme {
protected:
    void SetUp() override {
        Programme::SetUp();
        ASSERT_TRUE(unite_.start());
        ports_.brancher(PORT_UNITE, unite_.slavePath());
        // A port that exists but is taken: the search must leave it out.
        ASSERT_TRUE(occupant_.start());
        ports_.brancher(PORT_OCCUPE, occupant_.slavePath());
        // OpenCom returns 0 on success, and the port stays open until TearDown.
        ASSERT_EQ(OpenCom(PORT_OCCUPE, ""), 0);
    }
    void TearDown() override {
        // The taken port is closed before the base teardown runs.
        CloseCom(PORT_OCCUPE);
        Programme::TearDown();
    }
    // Queues, over the live measurement: the acquisition window opened, a
    // run of 200 measures at 100 Hz, its save with a comment, a run of 50,
    // the first one loaded back, the window closed.
    void allerRetourAcquisition();

    PortsEssai ports_;
    r6tsim::Unit unite_;
    r6tsim::Unit occupant_;

    // Seen after the first run, compared after the load.
    struct Vu {
        int index = -1;
        double lectures[9] = {};
        std::string titre1, titre2;
    } vu_;
    // This holds the path of the saved run, which the later load reads back.
    std::string fichierAcq_;
};

// The comment is typed in the save dialog and expected unchanged in memory, in the text export and
// after the load.
const char COMMENTAIRE_ESSAI[] = "Plan incliné, essai n°1";

void Deroule::allerRetourAcquisition() {
    // The text export is expected beside the saved file, under essai.txt in the same folder.
    fichierAcq_ = dossier_.fichier("essai.r6tcq");
    const std::string texteAcq = dossier_.fichier("essai.txt");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_ACQUISITION);
    puis([this] {
        const int p = acquisition();
        ASSERT_GT(p, 0) << "acquisition window";
        // While the acquisition window is open, the main panel is greyed and only the acquisition
        // panel takes input.
        EXPECT_EQ(panneauGrise(FR6tG), 1);
        EXPECT_EQ(panneauGrise(p), 0);
        // The live measurement stopped for the window.
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(arretee(unite_));
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_1), "ACQUISITION");
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_2), "Lancer ou charger une acquisition enregistrée ...");
        EXPECT_EQ(attribut(p, ACQ_LANCER, ATTR_DIMMED), 0) << "start: the unit is connected";
        EXPECT_EQ(attribut(p, ACQ_COMMENTAIRE, ATTR_DIMMED), 1);
        for (int k = 0; k < 4; ++k) {
            const int g = ACQ_GRAPHES[k];
            EXPECT_EQ(attribut(p, g, ATTR_DIMMED), 1) << g;
            // No pixel of the slot colour shows before a run, so the counter reads nothing from an
            // empty graph.
            EXPECT_EQ(pixelsDeCouleur(p, g, R6tG.aff.colour[SLOTS[k]]), 0) << "no curve yet in " << g;
        }
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), 0);
    });
    // A run of 200 measures at 100 Hz from the settings dialog.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_LANCER);
    // The newline commits each typed value. 200 measures at 100 Hz is expected to show a duration
    // of 2.0.
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_FREQUENCE, "100\n");
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_NOMBRE, "200\n");
    puis([] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV);
        ASSERT_GT(d, 0) << "settings dialog";
        EXPECT_EQ(panneauGrise(acquisition()), 1);
        EXPECT_EQ(valeurInt(d, ENV_FREQUENCE), 100);
        EXPECT_EQ(valeurInt(d, ENV_NOMBRE), 200);
        EXPECT_DOUBLE_EQ(valeurReel(d, ENV_DUREE), 2.0);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_OK);
    // The save button takes input once the run is over and the window redrawn.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_SAUVER);
    ScriptedUser::ChooseFile(fichierAcq_.c_str());
    // The comment dialog appears only after the file was chosen, which is the order these steps
    // are queued in.
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, COMMENTAIRE_ESSAI);
    puis([] {
        const int c = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE);
        ASSERT_GT(c, 0) << "comment dialog, after the file was chosen";
        EXPECT_EQ(valeurTexte(c, COMMENTAIRE_ENTETE), "Saisir commentaire ci-dessous :");
        // When saving, the comment text is editable (hot). After a load it is an indicator.
        EXPECT_EQ(attribut(c, COMMENTAIRE_TEXTE, ATTR_CTRL_MODE), VAL_HOT);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    puis([this, texteAcq] {
        const int p = acquisition();
        ASSERT_GT(p, 0);
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), 0);
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE), 0) << "wait panel of the run";
        EXPECT_EQ(panneauGrise(p), 0);
        EXPECT_EQ(panneauGrise(FR6tG), 1);
        EXPECT_EQ(R6tErreur(), 0);
        // The unit measured in binary with the run's axes and frequency.
        EXPECT_EQ(unite_.mode(), 3);
        EXPECT_EQ(unite_.channels(), "XYZ--");
        EXPECT_EQ(unite_.frequency(), 100);
        EXPECT_TRUE(arretee(unite_));
        EXPECT_EQ(R6tMesuresG.acq.frequency, 100);
        EXPECT_STREQ(R6tMesuresG.acq.channels, "XYZ--");
        acquisitionAffichee(p, 200);
        titresDuneAcquisition(p);
        EXPECT_EQ(attribut(p, ACQ_COMMENTAIRE, ATTR_DIMMED), 1) << "after a run";
        EXPECT_STREQ(R6tMesuresG.comment, COMMENTAIRE_ESSAI);
        // The saved file has the fixed size R6T_MESURES_SIZE, whatever the run's count.
        EXPECT_EQ(tailleFichier(fichierAcq_), long(R6T_MESURES_SIZE));
        const std::vector<uint8_t> t = aides::lireFichier(texteAcq);
        const std::string txt(t.begin(), t.end());
        // The export starts with its file line, with CRLF line ends.
        EXPECT_EQ(txt.rfind("FICHIER :\t" + texteAcq + "\r\n", 0), 0u) << txt.substr(0, 80);
        EXPECT_NE(txt.find(std::string("COMMENTAIRE :\r\n") + COMMENTAIRE_ESSAI + "\r\n"), std::string::npos);
        // Measures are numbered from 0 in fields of width 10, so 200 measures end at 199.
        EXPECT_NE(txt.find("\r\n       199\t"), std::string::npos) << "last measure";
        EXPECT_EQ(txt.find("\r\n       200\t"), std::string::npos);
        // The cursor readouts and titles are kept so the load of this file can be compared value
        // by value.
        vu_.index = valeurInt(p, ACQ_INDEX);
        vu_.lectures[0] = valeurReel(p, ACQ_TEMPS);
        for (int k = 0; k < 4; ++k) {
            vu_.lectures[1 + k] = valeurReel(p, VAL_G[k]);
            vu_.lectures[5 + k] = valeurReel(p, VAL_M[k]);
        }
        vu_.titre1 = valeurTexte(p, ACQ_TITRE_LIGNE_1);
        vu_.titre2 = valeurTexte(p, ACQ_TITRE_LIGNE_2);
    });
    // Another run, of 50 measures, before the first one is loaded back.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_LANCER);
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_NOMBRE, "50\n");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_OK);
    // A load cancelled in its file popup changes nothing.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_CHARGER);
    // An empty choice cancels the file popup.
    ScriptedUser::ChooseFile("");
    puis([] {
        const int p = acquisition();
        EXPECT_EQ(panneauGrise(p), 0);
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), 0);
        // The 50-measure run is still shown after the cancelled load.
        acquisitionAffichee(p, 50);
        titresDuneAcquisition(p);
        EXPECT_EQ(attribut(p, ACQ_COMMENTAIRE, ATTR_DIMMED), 1);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_CHARGER);
    ScriptedUser::ChooseFile(fichierAcq_.c_str());
    puis([] {
        const int c = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE);
        ASSERT_GT(c, 0) << "the loaded comment shown";
        EXPECT_EQ(valeurTexte(c, COMMENTAIRE_ENTETE), "Commentaire :");
        EXPECT_EQ(valeurTexte(c, COMMENTAIRE_TEXTE), COMMENTAIRE_ESSAI);
        EXPECT_EQ(attribut(c, COMMENTAIRE_TEXTE, ATTR_CTRL_MODE), VAL_INDICATOR);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    puis([this] {
        const int p = acquisition();
        ASSERT_GT(p, 0);
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), 0);
        EXPECT_EQ(panneauGrise(p), 0);
        // After the load, every readout and title equals the one seen after the first run,
        // compared exactly, and the comment comes back.
        acquisitionAffichee(p, 200);
        EXPECT_EQ(valeurInt(p, ACQ_INDEX), vu_.index);
        EXPECT_EQ(valeurReel(p, ACQ_TEMPS), vu_.lectures[0]);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(valeurReel(p, VAL_G[k]), vu_.lectures[1 + k]) << VAL_G[k];
            EXPECT_EQ(valeurReel(p, VAL_M[k]), vu_.lectures[5 + k]) << VAL_M[k];
        }
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_1), vu_.titre1);
        EXPECT_EQ(valeurTexte(p, ACQ_TITRE_LIGNE_2), vu_.titre2);
        // The comment button is usable after a load, but dimmed after a run.
        EXPECT_EQ(attribut(p, ACQ_COMMENTAIRE, ATTR_DIMMED), 0) << "after a load";
        EXPECT_STREQ(R6tMesuresG.comment, COMMENTAIRE_ESSAI);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_FERMER);
    puis([this] {
        EXPECT_EQ(acquisition(), 0) << "acquisition window discarded";
        EXPECT_EQ(panneauGrise(FR6tG), 0);
        // The live measurement again, with the unit set back where the
        // acquisition changed it.
        EXPECT_EQ(R6tG.measuring, 1);
        // Closing the window restarts the live measurement and sets the unit back to mode 1,
        // channels XYZB- and 20 Hz.
        EXPECT_TRUE(unite_.measuring());
        EXPECT_EQ(unite_.mode(), 1);
        EXPECT_EQ(unite_.channels(), "XYZB-");
        EXPECT_EQ(unite_.frequency(), 20);
        EXPECT_EQ(R6tG.mode, 1);
        EXPECT_EQ(R6tG.frequency, 20);
        etatAffiche(true, true);
    });
    ScriptedUser::Pause(20);
    // After a pause the displays match the latest line again.
    puis([] { valeursDeLaLigne(); });
}

TEST_F(Deroule, FirstStartToQuitThenConnectAtStart) {
    R6tValG[R6T_SLOT_X] = 0.25f;   // shown once at window start, though not connected
    size_t pointsAvant = 0;
    int duree49 = -1;
    double avantMesure = 0.0;

    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL), 0) << "start panel discarded";
        etatAffiche(false, false);
        // The value set before start is shown although the unit is not connected.
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_X), 0.25);
        // The six buttons show no label.
        for (int id :
             {IHM_BP_ETALON, IHM_BP_ACQUISITION, IHM_BP_AFFICHAGE, IHM_BP_EFFACER, IHM_BP_NOTICE, IHM_BP_QUITTER})
            EXPECT_EQ(attribut(FR6tG, id, ATTR_LABEL_VISIBLE), 0) << id;
        EXPECT_EQ(attribut(FR6tG, IHM_BP_ACQUISITION, ATTR_DIMMED), 0);
        char titre[64] = "";
        GetPanelAttribute(FR6tG, ATTR_TITLE, titre);
        EXPECT_STREQ(titre, "Interface R-6T");
        // The configuration file was created before the window opened.
        R6tConfig cfg;
        // The first start writes a configuration with 20 ports and port 1 before the window opens.
        ASSERT_TRUE(configLue(&cfg));
        EXPECT_EQ(cfg.nPorts, 20);
        EXPECT_EQ(cfg.port, 1);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_CONNEXION);
    puis([&] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION);
        ASSERT_GT(d, 0);
        // The port list holds COM1 to COM20, one entry per configured port.
        std::vector<std::string> attendu;
        for (int p = 1; p <= 20; ++p)
            attendu.push_back("COM" + std::to_string(p));
        EXPECT_EQ(elements(d, CONNEXION_PORT), attendu);
        EXPECT_EQ(valeurInt(d, CONNEXION_PORT), 1);
        // Connect-at-start is off in a new configuration.
        EXPECT_EQ(valeurInt(d, CONNEXION_DEMARRAGE), 0);
        int grise = 0;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 1);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_RECHERCHER);
    puis([&] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION);
        // The search keeps only the free unit: the taken port 9 is left out, and R6tG's port list
        // shrinks to one entry.
        EXPECT_EQ(elements(d, CONNEXION_PORT), std::vector<std::string>{"COM5"});
        EXPECT_EQ(valeurInt(d, CONNEXION_PORT), PORT_UNITE);
        EXPECT_EQ(R6tG.nPorts, 1);
        EXPECT_EQ(R6tG.ports[0], PORT_UNITE);
    });
    // Ticking connect-at-start before connecting sets autoConnect, which is saved at exit.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_DEMARRAGE);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_CONNECTER);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), 0);
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(R6tG.port, PORT_UNITE);
        EXPECT_EQ(R6tG.autoConnect, 1);
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
        etatAffiche(true, false);
        // The range ring shows 1 here, not the 2 seen for 6G.
        EXPECT_EQ(valeurInt(FR6tG, IHM_RING_CALIBRE), 1);
    });
    // A new configuration: the first measure asks for a calibration and
    // leaves the measure switch off.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    // The new configuration has no calibrated range, so the warning popup appears. After OK the
    // measurement stays off and the unit is stopped.
    puis([&] {
        const int p = ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP);
        ASSERT_GT(p, 0) << "calibration warning";
        EXPECT_EQ(valeurTexte(p, KOR_POPUP_TITRE), "ETALONNER R-6T");
    });
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP), 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(arretee(unite_));
        EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_MESURE), 0);
    });
    // A wizard run from the calibration button: its seven steps validated.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_ETALON);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_LANCER);
    // Each of the seven wizard steps gets a short pause before its validation.
    for (int etape = 1; etape <= 7; ++etape) {
        ScriptedUser::Pause(3);
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT, ASSISTANT_VALIDER);
    }
    puis([&] {
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT), 0);
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP), 0) << "no warning after the calibration";
        // The calibrated range now equals the current one, which is why no warning follows.
        EXPECT_EQ(R6tG.calibratedCalibre, R6tG.calibre);
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
        etatAffiche(true, false);
        // avantMesure bounds the pass durations checked after the measurement starts.
        avantMesure = Timer();
    });
    // Now the measurement starts.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    ScriptedUser::Pause(30);
    puis([&] {
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(unite_.measuring());
        EXPECT_EQ(unite_.frequency(), 20);
        etatAffiche(true, true);
        valeursDeLaLigne();
        // The point count and the first duration are kept for comparison after a further pause.
        pointsAvant = points(58).size();
        duree49 = valeurInt(FR6tG, IHM_NUM_DUREE);
    });
    ScriptedUser::Pause(20);
    puis([&] {
        valeursDeLaLigne();
        // Each chart grows after the pause, which shows the charts keep receiving points.
        for (int id : {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE})
            EXPECT_GT(points(id).size(), pointsAvant) << "the charts scroll: " << id;
        // The pass that reads a line waits for it: its time shows in ms, and
        // no pass lasts longer than the measurement has run.
        const int d = valeurInt(FR6tG, IHM_NUM_DUREE);
        // Neither duration is negative, at least one is positive, and neither exceeds the
        // milliseconds since avantMesure.
        EXPECT_GE(std::min(d, duree49), 0);
        EXPECT_LE(std::max(d, duree49), (Timer() - avantMesure) * 1000.0);
        EXPECT_GT(std::max(d, duree49), 0);
    });
    // The acquisition round trip ends with the live measurement running, and the disconnect below
    // stops it.
    allerRetourAcquisition();
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_CONNEXION);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(arretee(unite_));
        etatAffiche(false, false);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_QUITTER);
    // Answering No to the quit popup leaves R6tQuitG at 0 and the main panel open.
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_NON);
    puis([&] {
        EXPECT_EQ(R6tQuitG, 0);
        EXPECT_GT(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL), 0);
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    // After the queued quit, the loop returns 0 and the main panel is gone.
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL), 0);

    // The saved configuration records the found port and connect-at-start, with the one-port list
    // from the search and connected/measuring at 0.
    R6tConfig cfg;
    ASSERT_TRUE(configLue(&cfg));
    EXPECT_EQ(cfg.connected, 0);
    EXPECT_EQ(cfg.measuring, 0);
    EXPECT_EQ(cfg.port, PORT_UNITE);
    EXPECT_EQ(cfg.autoConnect, 1);
    EXPECT_EQ(cfg.nPorts, 1);
    EXPECT_EQ(cfg.ports[0], PORT_UNITE);

    // Second start: the program connects by itself.
    etatNeuf();
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(R6tG.port, PORT_UNITE);
        etatAffiche(true, false);
    });
    // Closing the main panel ends the loop with R6tQuitG at 1. The saved connected flag is still 0
    // although the unit was connected.
    ScriptedUser::Close(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(R6tQuitG, 1);
    ASSERT_TRUE(configLue(&cfg));
    EXPECT_EQ(cfg.connected, 0);
    EXPECT_EQ(cfg.autoConnect, 1);
}

// The window started with the live measurement off leaves it off; started
// with it on, a quit asked for inside the window (the main window's close
// box) ends the program without starting it again.
TEST_F(Deroule, LiveMeasurementAfterTheAcquisitionWindow) {
    // The configuration is already calibrated and set to connect, so the start needs neither the
    // dialog nor the calibration warning.
    R6tConfig cfg{};
    R6tConfigDefaut(&cfg);
    cfg.autoConnect = 1;
    cfg.port = PORT_UNITE;
    cfg.nPorts = 1;
    cfg.ports[0] = PORT_UNITE;
    cfg.calibratedCalibre = cfg.calibre;
    ecrireConfig(cfg);

    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([this] {
        ASSERT_EQ(R6tG.connected, 1);
        etatAffiche(true, false);
        // The unit's received text is emptied so that later checks see only what was sent after
        // this point.
        unite_.clearReceived();
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_ACQUISITION);
    puis([] {
        ASSERT_GT(acquisition(), 0);
        EXPECT_EQ(panneauGrise(FR6tG), 1);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, ACQ_FERMER);
    puis([this] {
        EXPECT_EQ(acquisition(), 0);
        EXPECT_EQ(panneauGrise(FR6tG), 0);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(arretee(unite_));
        // The live measurement was off before the window opened, so closing the window sends
        // nothing to the unit.
        EXPECT_EQ(unite_.receivedText(), "") << "the unit was not asked to measure";
        etatAffiche(true, false);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    puis([this] {
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(unite_.measuring());
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_ACQUISITION);
    puis([this] {
        ASSERT_GT(acquisition(), 0);
        EXPECT_EQ(panneauGrise(FR6tG), 1);
        // Opening the window while measuring stops the measurement.
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(arretee(unite_));
        unite_.clearReceived();
    });
    // The main panel is closed while the acquisition window is still open.
    ScriptedUser::Close(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    // The loop returns 0 with R6tQuitG at 1, both panels discarded and the unit disconnected and
    // stopped.
    EXPECT_EQ(R6tQuitG, 1);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ), 0);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_TRUE(arretee(unite_));
    // Not started again between the window and the disconnection.
    EXPECT_EQ(unite_.receivedText(), "");
}

}  // namespace
