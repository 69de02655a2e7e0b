// Graphs of the acquisition window: the redraw from R6tMesuresG through the
// display arrays, the control states, the collapse of graphs of axes not
// acquired, the scaling, the readouts at the cursor and the graph callback
// that keeps the four graphs' cursors and X ranges together.
#include <cstring>

#include "interface/R6tDyn.h"
#include "interface/R6tPanneaux.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/ui.h"

// Draws the acquisition held in R6tMesuresG on the four graphs of panel 3: X, Y, Z and the module.
// R6tAcqTracer sets control states and scales, then copies each plotted slot into
// R6tAcqAffichageG, filtered when the filter is on. It rebases time on the first sample, plots,
// and puts the cursor on the middle sample. Plot handles are kept by slot so that FR6tAcqCb can
// move every graph's cursor to the index picked on one and copy a zoomed X range to all. Readouts
// always come from the display arrays, so they show filtered values when filtering is on.
int R6tAcqTracesG[R6T_MESURES_TABLEAUX];

namespace {

// Panel 3, index 0 X, 1 Y, 2 Z.
const int ACQ_GRAPHE[3] = {ACQ_GRAPHE_X, ACQ_GRAPHE_Y, ACQ_GRAPHE_Z};
// Each array is indexed by axis in the same order as ACQ_GRAPHE.
const int ACQ_VAL_G[3] = {ACQ_VAL_G_X, ACQ_VAL_G_Y, ACQ_VAL_G_Z};
const int ACQ_VAL_M[3] = {ACQ_VAL_M_X, ACQ_VAL_M_Y, ACQ_VAL_M_Z};
const int ACQ_SEPARATEUR[3] = {ACQ_SEP_X, ACQ_SEP_Y, ACQ_SEP_Z};
// Slot of the record plotted on each of ACQ_GRAPHES.
const int ACQ_TRACE[4] = {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE};

// Dimmed while the acquisition is empty: the commands that need measures and
// the switches with their texts, then the other texts of the readouts.
const int ACQ_GRISES_VIDE[8] = {ACQ_FILTRE,       ACQ_SAUVER, ACQ_IMPRIMER,       ACQ_LIBELLE_FILTRE,
                                ACQ_AUTO_ECHELLE, ACQ_ZOOM,   ACQ_LIBELLE_SOURIS, ACQ_FILTRE_ON};
const int ACQ_AUTRES_VIDE[9] = {ACQ_LIBELLE_CURSEUR, ACQ_LABEL_Z,       ACQ_LABEL_Y,       ACQ_LABEL_X,
                                ACQ_LIBELLE_UNITES,  ACQ_CADRE_CURSEUR, ACQ_LIBELLE_TEMPS, ACQ_LIBELLE_INDEX,
                                ACQ_LABEL_MODULE};

// This is the colour of cursor 1 on every graph.
constexpr int COULEUR_CURSEUR = 0x0064D2;
// This is the height that the graph of an axis that was not acquired shrinks to.
constexpr int HAUTEUR_REDUITE = 20;
constexpr int STYLE_POINT = 24;
// An axis counts as acquired when the channel letter at its index matches here; only indices 0 to
// 2 are used.
const char CANAUX_AXES[] = "XYZBR";

int nombreMesures() { return R6tNombreMesures(&R6tMesuresG); }

bool axeAcquis(int axe) { return R6tMesuresG.acq.channels[axe] == CANAUX_AXES[axe]; }

void apparence(int panel, int control, char grise, int couleur) {
    SetCtrlAttribute(panel, control, ATTR_DIMMED, grise);
    SetCtrlAttribute(panel, control, ATTR_TEXT_BGCOLOR, R6tG.aff.plotBg);
    SetCtrlAttribute(panel, control, ATTR_TEXT_COLOR, couleur);
}

void apparenceGraphe(int panel, int graphe, char grise) {
    SetCtrlAttribute(panel, graphe, ATTR_DIMMED, grise);
    SetCtrlAttribute(panel, graphe, ATTR_PLOT_BGCOLOR, R6tG.aff.plotBg);
    SetCtrlAttribute(panel, graphe, ATTR_GRID_COLOR, R6tG.aff.grid);
    SetCursorAttribute(panel, graphe, 1, ATTR_CURSOR_COLOR, COULEUR_CURSEUR);
}

// A title line of the record, cut at its field when the record carries no
// terminator.
void afficherTitre(int panel, int control, const char (&titre)[R6T_TITRE_SIZE]) {
    // The buffer is one byte longer than the field, so a title filling all R6T_TITRE_SIZE bytes
    // still gets a terminator.
    char t[R6T_TITRE_SIZE + 1];
    std::memcpy(t, titre, R6T_TITRE_SIZE);
    t[R6T_TITRE_SIZE] = '\0';
    SetCtrlVal(panel, control, t);
}

// Plots the slot against rebased time, both taken from the display arrays, with the slot's plot
// style, line style and colour. Returns the plot handle.
int tracer(int panel, int graphe, int slot, int n) {
    const R6tBlocAff &aff = R6tG.aff;
    return PlotXY(panel, graphe, R6tAcqAffichageG[R6T_SLOT_TEMPS], R6tAcqAffichageG[slot], n, VAL_DOUBLE,
                  VAL_DOUBLE, aff.plotStyle[slot], STYLE_POINT, aff.lineStyle[slot], 1, aff.colour[slot]);
}

}  // namespace

void R6tAcqTracer(int panel, int autoEchelle) {
    const int n = nombreMesures();
    // The middle sample is the start cursor: 7 measures put it at index 3. With none, the readouts
    // are zeroed through index -1.
    const int milieu = n / 2;
    // Old plots are deleted before the scales change and the new plots go in.
    R6tAcqEtatControles(panel, 1);
    R6tAcqEchelles(panel, autoEchelle);
    if (n > 0) {
        // This fills the display arrays of the four plotted slots. Time is rebased here
        // separately: times 2.0, 2.5 and 3.0 show as 0.0, 0.5 and 1.0.
        R6tAcqFiltrer(panel);
        const double *temps = R6tMesuresG.val[R6T_SLOT_TEMPS];
        double *affiche = R6tAcqAffichageG[R6T_SLOT_TEMPS];
        const double t0 = temps[0];
        for (int i = 0; i < n; ++i)
            affiche[i] = temps[i] - t0;
        for (int k = 0; k < 4; ++k) {
            const int slot = ACQ_TRACE[k];
            R6tAcqTracesG[slot] = tracer(panel, ACQ_GRAPHES[k], slot, n);
            SetGraphCursorIndex(panel, ACQ_GRAPHES[k], 1, R6tAcqTracesG[slot], milieu);
        }
        R6tAcqAfficherCurseur(panel, milieu);
    } else {
        R6tAcqAfficherCurseur(panel, -1);
    }
    // Titles are written even for an empty acquisition.
    afficherTitre(panel, ACQ_TITRE_LIGNE_1, R6tMesuresG.titre1);
    afficherTitre(panel, ACQ_TITRE_LIGNE_2, R6tMesuresG.titre2);
}

void R6tAcqEtatControles(int panel, char effacerTraces) {
    const int n = nombreMesures();
    const char vide = n < 1 ? 1 : 0;
    const R6tBlocAff &aff = R6tG.aff;
    for (int s : ACQ_SEPARATEUR)
        SetCtrlAttribute(panel, s, ATTR_FRAME_COLOR, VAL_TRANSPARENT);
    if (effacerTraces)
        for (int g : ACQ_GRAPHES)
            DeleteGraphPlot(panel, g, VAL_ALL_PLOTS, 1);
    // Launch depends only on the connection, not on having measures.
    SetCtrlAttribute(panel, ACQ_LANCER, ATTR_DIMMED, R6tG.connected ? 0 : 1);
    for (int c : ACQ_GRISES_VIDE)
        SetCtrlAttribute(panel, c, ATTR_DIMMED, vide);
    for (int axe = 0; axe < 3; ++axe) {
        // The shrink runs before the dimming. It does nothing for an acquired axis or an empty
        // record.
        R6tAcqReduireGraphe(panel, axe);
        // A graph is live only when its axis was acquired and there are measures.
        const char grise = axeAcquis(axe) && n > 0 ? 0 : 1;
        apparenceGraphe(panel, ACQ_GRAPHE[axe], grise);
        apparence(panel, ACQ_VAL_G[axe], grise, aff.colour[axe]);
        apparence(panel, ACQ_VAL_M[axe], grise, aff.colour[axe]);
    }
    apparenceGraphe(panel, ACQ_GRAPHE_MODULE, vide);
    apparence(panel, ACQ_VAL_G_MODULE, vide, aff.colour[R6T_SLOT_MODULE]);
    apparence(panel, ACQ_VAL_M_MODULE, vide, aff.colour[R6T_SLOT_MODULE]);
    for (int c : ACQ_AUTRES_VIDE)
        SetCtrlAttribute(panel, c, ATTR_DIMMED, vide);
    SetCtrlAttribute(panel, ACQ_RESERVE, ATTR_DIMMED, vide);
    apparence(panel, ACQ_INDEX, vide, aff.colour[R6T_SLOT_TEMPS]);
    apparence(panel, ACQ_TEMPS, vide, aff.colour[R6T_SLOT_TEMPS]);
}

void R6tAcqReduireGraphe(int panel, int axe) {
    // An out-of-range axis, an acquired one or an empty record changes nothing.
    if (axe < 0 || axe > 2 || axeAcquis(axe) || nombreMesures() < 1)
        return;
    int hauteur = HAUTEUR_REDUITE;
    GetCtrlAttribute(panel, ACQ_GRAPHE[axe], ATTR_HEIGHT, &hauteur);
    // n is how much the graph must lose to reach 20. Each splitter from the graph's own down moves
    // up by n. Example: Y at 150 high gives n = 130, so splitters Y and Z each rise 130.
    const int n = hauteur - HAUTEUR_REDUITE;
    switch (axe) {
    case 0:
        OperateSplitter(panel, ACQ_SEP_X, -n);
        OperateSplitter(panel, ACQ_SEP_Y, -n);
        OperateSplitter(panel, ACQ_SEP_Z, -n);
        break;
    case 1:
        OperateSplitter(panel, ACQ_SEP_Y, -n);
        ProcessDrawEvents();
        OperateSplitter(panel, ACQ_SEP_Z, -n);
        break;
    default:
        OperateSplitter(panel, ACQ_SEP_Z, -n);
        break;
    }
}

void R6tAcqEchelles(int panel, int autoEchelle) {
    const R6tBlocAff &aff = R6tG.aff;
    SetCtrlVal(panel, ACQ_AUTO_ECHELLE, autoEchelle);
    for (int g : ACQ_GRAPHE) {
        // autoEchelle is passed as the Y scaling mode, with the configured yMin and yMax as the
        // range. The X axis always autoscales.
        SetAxisScalingMode(panel, g, VAL_LEFT_YAXIS, autoEchelle, aff.yMin, aff.yMax);
        SetAxisScalingMode(panel, g, VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0);
    }
    const double ymax = aff.yMax;
    // The module graph's range runs from 0 to R6tCalculModule of yMax on all three axes.
    SetAxisScalingMode(panel, ACQ_GRAPHE_MODULE, VAL_LEFT_YAXIS, autoEchelle, 0.0,
                       R6tCalculModule(float(ymax), float(ymax), float(ymax)));
    SetAxisScalingMode(panel, ACQ_GRAPHE_MODULE, VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0);
}

void R6tAcqFiltrer(int panel) {
    const R6tFiltre &f = R6tMesuresG.filtre;
    SetCtrlVal(panel, ACQ_FILTRE_ON, f.on);
    const int n = nombreMesures();
    for (int slot : ACQ_TRACE) {
        // The full slot array is copied, not just the first n samples.
        std::memcpy(R6tAcqAffichageG[slot], R6tMesuresG.val[slot], sizeof R6tAcqAffichageG[slot]);
        // A refused design leaves the raw copy shown.
        if (f.on)
            (void)Bw_LPF(R6tMesuresG.val[slot], n, f.fs, f.fc, f.order, R6tAcqAffichageG[slot]);
    }
}

void R6tAcqAfficherCurseur(int panel, int index) {
    // The index is clamped to the last entry of the arrays. A negative index zeroes the index,
    // time and G readouts instead.
    if (index >= R6T_MESURES_MAX)
        index = R6T_MESURES_MAX - 1;
    if (index < 0) {
        SetCtrlVal(panel, ACQ_RESERVE, 0);
        SetCtrlVal(panel, ACQ_INDEX, 0);
        SetCtrlVal(panel, ACQ_TEMPS, 0.0);
        for (int c : ACQ_VAL_G)
            SetCtrlVal(panel, c, 0.0);
        SetCtrlVal(panel, ACQ_VAL_G_MODULE, 0.0);
        return;
    }
    const double facteur = R6tG.aff.factor;
    SetCtrlVal(panel, ACQ_RESERVE, int(R6tMesuresG.acq.reserved8));
    // The index is shown one-based, so index 0 displays as 1.
    SetCtrlVal(panel, ACQ_INDEX, index + 1);
    SetCtrlVal(panel, ACQ_TEMPS, R6tAcqAffichageG[R6T_SLOT_TEMPS][index]);
    for (int axe = 0; axe < 3; ++axe) {
        const double v = R6tAcqAffichageG[axe][index];
        SetCtrlVal(panel, ACQ_VAL_G[axe], v);
        // Each M readout is the G value times the configured factor.
        SetCtrlVal(panel, ACQ_VAL_M[axe], facteur * v);
    }
    const double m = R6tAcqAffichageG[R6T_SLOT_MODULE][index];
    SetCtrlVal(panel, ACQ_VAL_G_MODULE, m);
    SetCtrlVal(panel, ACQ_VAL_M_MODULE, facteur * m);
}

int FR6tAcqCb(int panel, int control, int event, void *, int, int) {
    if (event != EVENT_COMMIT && event != EVENT_ZOOM)
        return 0;
    // A zoom on any graph sets the same manual X range on all four. Then the cursor sync below
    // runs, as for a commit.
    if (event == EVENT_ZOOM) {
        int mode = 0;
        double lo = 0.0, hi = 0.0;
        if (GetAxisScalingMode(panel, control, VAL_XAXIS, &mode, &lo, &hi) >= 0)
            for (int g : ACQ_GRAPHES)
                SetAxisScalingMode(panel, g, VAL_XAXIS, VAL_MANUAL, lo, hi);
    }
    int trace = 0, index = 0;
    // A cursor that cannot be read, or stands outside the measures, moves nothing.
    if (GetGraphCursorIndex(panel, control, 1, &trace, &index) < 0 || index < 0 || index >= nombreMesures())
        return 0;
    // Every graph's cursor goes to the same index on its own plot, found by slot in R6tAcqTracesG.
    for (int k = 0; k < 4; ++k)
        SetGraphCursorIndex(panel, ACQ_GRAPHES[k], 1, R6tAcqTracesG[ACQ_TRACE[k]], index);
    R6tAcqAfficherCurseur(panel, index);
    return 0;
}
