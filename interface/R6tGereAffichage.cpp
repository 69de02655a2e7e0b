// Display settings dialog (the display block of the configuration record,
// applied at once to the live strip charts) and the device-parameters view.
#include "interface/R6tGere.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "interface/R6tCom.h"
#include "interface/R6tControles.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "support/GenUtil.h"

const int AFF_COL[3] = {AFF_COL_X, AFF_COL_Y, AFF_COL_Z};
const int AFF_STYLE[3] = {AFF_STYLE_X, AFF_STYLE_Y, AFF_STYLE_Z};
const int AFF_FAT[3] = {AFF_FAT_X, AFF_FAT_Y, AFF_FAT_Z};

namespace {

// Hover lists: the display settings' buttons, labelled while hovered, and
// the device parameters' range and close button.
const int LISTE_AFF[2] = {AFF_DEFAUT, AFF_OK};
const int LISTE_PARAM[2] = {PARAM_CALIBRE, PARAM_FERMER};

constexpr int STYLE_GRAS = 5;   // plot style of a fat line

// What the charts and the panel can take; the same limits as panel 5's
// controls. A block outside them (a damaged file) is shown within them, and
// the next read of the panel stores what is shown.
constexpr int POINTS_MIN = 10;
constexpr int POINTS_MAX = 10000;
constexpr int DEFILEMENT_MAX = 2;    // 0 sweep, 1 continuous, 2 block
constexpr int DEFILEMENT_DEFAUT = 1;
constexpr int STYLE_TRAIT_MAX = 4;   // 0 solid to 4 dash-dot-dot
constexpr double Y_BORNE = 100.0;    // g
constexpr double FACTEUR_MAX = 1000.0;
constexpr double FACTEUR_DEFAUT = 9.80665;

bool sansErreur() { return R6tErreur() == R6T_ERR_AUCUNE; }

int borne(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A NaN or an infinity takes the fallback; a finite value is kept within
// the limits.
double borne(double v, double lo, double hi, double siNonFini) {
    if (!std::isfinite(v))
        return siNonFini;
    return v < lo ? lo : v > hi ? hi : v;
}

R6tBlocAff blocAffichable(const R6tBlocAff *b) {
    R6tBlocAff r = *b;
    r.pointsPerScreen = borne(r.pointsPerScreen, POINTS_MIN, POINTS_MAX);
    if (r.scrollMode < 0 || r.scrollMode > DEFILEMENT_MAX)
        r.scrollMode = DEFILEMENT_DEFAUT;
    for (int s : {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE})
        if (r.lineStyle[s] < 0 || r.lineStyle[s] > STYLE_TRAIT_MAX)
            r.lineStyle[s] = 0;
    // A bound that is not a number falls back on the sensor range's.
    const double pleineEchelle = std::floor(double(R6tEchelleCalibre(R6tG.calibre)) + 1.0);
    r.yMin = borne(r.yMin, -Y_BORNE, Y_BORNE, -pleineEchelle);
    r.yMax = borne(r.yMax, -Y_BORNE, Y_BORNE, pleineEchelle);
    r.factor = borne(r.factor, 0.0, FACTEUR_MAX, FACTEUR_DEFAUT);
    return r;
}

}  // namespace

void R6tAffEcrirePanneau(int panel, int liveCharts, const R6tBlocAff *block) {
    const R6tBlocAff b = blocAffichable(block);
    const int grise = liveCharts == 0 ? 1 : 0;
    SetCtrlVal(panel, AFF_POINTS, b.pointsPerScreen);
    SetCtrlAttribute(panel, AFF_POINTS, ATTR_DIMMED, grise);
    SetCtrlVal(panel, AFF_DEFILEMENT, b.scrollMode);
    SetCtrlAttribute(panel, AFF_DEFILEMENT, ATTR_DIMMED, grise);
    SetCtrlVal(panel, AFF_FOND, b.plotBg);
    SetCtrlVal(panel, AFF_GRILLE, b.grid);
    for (int i = 0; i < 3; ++i) {
        SetCtrlVal(panel, AFF_COL[i], b.colour[i]);
        SetCtrlVal(panel, AFF_STYLE[i], b.lineStyle[i]);
        SetCtrlVal(panel, AFF_FAT[i], b.plotStyle[i] == STYLE_GRAS ? 1 : 0);
    }
    SetCtrlVal(panel, AFF_COL_MODULE, b.colour[R6T_SLOT_MODULE]);
    SetCtrlVal(panel, AFF_STYLE_MODULE, b.lineStyle[R6T_SLOT_MODULE]);
    SetCtrlVal(panel, AFF_FAT_MODULE, b.plotStyle[R6T_SLOT_MODULE] == STYLE_GRAS ? 1 : 0);
    if (liveCharts != 0) {
        SetCtrlAttribute(panel, AFF_COL_BATTERIE, ATTR_LABEL_TEXT, "Batterie :");
        SetCtrlVal(panel, AFF_COL_BATTERIE, b.colour[R6T_SLOT_BATTERIE]);
    } else {
        SetCtrlAttribute(panel, AFF_COL_BATTERIE, ATTR_LABEL_TEXT, "Index (Tps) :");
        SetCtrlVal(panel, AFF_COL_BATTERIE, b.colour[R6T_SLOT_TEMPS]);
    }
    SetCtrlVal(panel, AFF_YMIN, b.yMin);
    SetCtrlVal(panel, AFF_YMAX, b.yMax);
    SetCtrlVal(panel, AFF_FACTEUR, b.factor);
}

void R6tAffLirePanneau(int panel, R6tBlocAff *block) {
    block->pointsPerScreen = R6tLireInt(panel, AFF_POINTS);
    block->scrollMode = R6tLireInt(panel, AFF_DEFILEMENT);
    block->plotBg = R6tLireInt(panel, AFF_FOND);
    block->grid = R6tLireInt(panel, AFF_GRILLE);
    for (int i = 0; i < 3; ++i) {
        block->colour[i] = R6tLireInt(panel, AFF_COL[i]);
        block->lineStyle[i] = R6tLireInt(panel, AFF_STYLE[i]);
        block->plotStyle[i] = R6tLireInt(panel, AFF_FAT[i]) != 0 ? STYLE_GRAS : 0;
    }
    block->colour[R6T_SLOT_MODULE] = R6tLireInt(panel, AFF_COL_MODULE);
    block->lineStyle[R6T_SLOT_MODULE] = R6tLireInt(panel, AFF_STYLE_MODULE);
    block->plotStyle[R6T_SLOT_MODULE] = R6tLireInt(panel, AFF_FAT_MODULE) != 0 ? STYLE_GRAS : 0;
    const int batterie = R6tLireInt(panel, AFF_COL_BATTERIE);
    block->colour[R6T_SLOT_BATTERIE] = batterie;
    block->colour[R6T_SLOT_TEMPS] = batterie;
    block->yMin = R6tLireDouble(panel, AFF_YMIN);
    block->yMax = R6tLireDouble(panel, AFF_YMAX);
    block->factor = R6tLireDouble(panel, AFF_FACTEUR);
}

void R6tParamAff(int parent, int top, int left, int liveCharts, R6tConfig *cfg) {
    const int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_AFF);
    if (panel <= 0) {
        // Without its panel the loop below would never end.
        R6tGerePanneauIllisible(panel);
        return;
    }
    SetPanelPos(panel, top, left);
    R6tAffEcrirePanneau(panel, liveCharts, &cfg->aff);
    GenEffaceLabel(panel, int(std::size(LISTE_AFF)), LISTE_AFF);
    DisplayPanel(panel);

    bool ok = false;
    while (R6tQuitG == 0 && !ok && sansErreur()) {
        GenSurvolBp(panel, int(std::size(LISTE_AFF)), int(std::size(LISTE_AFF)), LISTE_AFF);
        if (liveCharts != 0 && R6tG.measuring) {
            if (R6tComMesureVisu(1) && sansErreur())
                R6tVisuTracer();
        }
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) != EVENT_COMMIT || p != panel)
            continue;
        if (c == AFF_DEFAUT) {
            R6tInitEchelle(cfg);
            R6tAffDefaut(&cfg->aff);
            R6tAffEcrirePanneau(panel, liveCharts, &cfg->aff);
            R6tVisuInit(0);
        } else if (c == AFF_OK) {
            R6tAffLirePanneau(panel, &cfg->aff);
            ok = true;
        }
    }
    DiscardPanel(panel);
}

// Edit callbacks of panel 5: the whole panel into the display block of R6tG,
// then the strip charts re-applied (and cleared for the last two).
int FR6tModifAff(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    R6tAffLirePanneau(panel, &R6tG.aff);
    R6tVisuInit(0);
    return 0;
}

int FR6tModifVisu(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    R6tAffLirePanneau(panel, &R6tG.aff);
    R6tVisuInit(1);
    return 0;
}

int FR6tModifEch(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    R6tAffLirePanneau(panel, &R6tG.aff);
    R6tVisuInit(1);
    return 0;
}

void R6tParamEcrirePanneau(int panel) {
    char canaux[sizeof R6tG.channels + 1];
    std::memcpy(canaux, R6tG.channels, sizeof R6tG.channels);
    canaux[sizeof R6tG.channels] = '\0';
    SetCtrlVal(panel, PARAM_CALIBRE, R6tG.calibre);
    SetCtrlVal(panel, PARAM_CANAUX, canaux);
    SetCtrlVal(panel, PARAM_MODE, R6tG.mode);
    SetCtrlVal(panel, PARAM_FREQUENCE, R6tG.frequency);
}

void R6tAfficherParam(int parent) {
    R6tComLireMenu(parent);
    SetPanelAttribute(parent, ATTR_DIMMED, 1);
    const int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_PARAM);
    if (panel <= 0) {
        // Without its panel the loop below would never end.
        R6tGerePanneauIllisible(panel);
        SetPanelAttribute(parent, ATTR_DIMMED, 0);
        return;
    }
    R6tParamEcrirePanneau(panel);
    DisplayPanel(panel);
    bool ferme = false;
    while (R6tQuitG == 0 && !ferme && sansErreur()) {
        GenSurvolBp(panel, int(std::size(LISTE_PARAM)), 0, LISTE_PARAM);
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel && c == PARAM_FERMER)
            ferme = true;
    }
    DiscardPanel(panel);
    SetPanelAttribute(parent, ATTR_DIMMED, 0);
}

void R6tGereEnregistrer(void) {
    RegisterCtrlCallback("FR6tModifAff", FR6tModifAff);
    RegisterCtrlCallback("FR6tModifVisu", FR6tModifVisu);
    RegisterCtrlCallback("FR6tModifEch", FR6tModifEch);
}
