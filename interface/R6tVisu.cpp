// Live strip charts of the main panel: X, Y, Z and the modulus, one point per
// text measurement.
#include <cmath>

#include "interface/R6tGere.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"

// Feeds four strip charts on panel FR6tG: the three charts of CB_VISU for X, Y and Z, and the
// modulus chart. R6tVisuInit applies the display block R6tG.aff and sends points per screen and Y
// scaling again only when they differ from the values cached below. R6tVisuEtatInitial resets that
// cache. R6tVisuTracer appends one point per chart from R6tValG, and R6tVisuEffacer clears all
// four charts of the panel it is given.
const int CB_VISU[3] = {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z};

namespace {

// Only trace 1 of each chart gets the colour and styles.
constexpr int TRACE = 1;

// Points per screen and Y range last sent: they are sent again only when the
// display block differs.
int dernierPointsEcran = 0;
double dernierYMin = -10.0;
double dernierYMax = 10.0;

// A NaN on either side counts as a difference.
bool differe(double a, double b) { return !(a == b); }

}  // namespace

// After this reset, a display block with 0 points per screen or the range -10 to 10 is not sent by
// the next R6tVisuInit.
void R6tVisuEtatInitial(void) {
    dernierPointsEcran = 0;
    dernierYMin = -10.0;
    dernierYMax = 10.0;
}

void R6tVisuInit(char clear) {
    const R6tBlocAff &aff = R6tG.aff;
    // While not connected, all four charts are dimmed.
    const int live = R6tG.connected != 0 ? 1 : 0;
    const int graphes[4] = {CB_VISU[0], CB_VISU[1], CB_VISU[2], IHM_VISU_MODULE};
    const int slots[4] = {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE};

    if (aff.pointsPerScreen != dernierPointsEcran) {
        for (int g : graphes)
            SetCtrlAttribute(FR6tG, g, ATTR_POINTS_PER_SCREEN, aff.pointsPerScreen);
        dernierPointsEcran = aff.pointsPerScreen;
    }

    if (differe(aff.yMin, dernierYMin) || differe(aff.yMax, dernierYMax)) {
        for (int i = 0; i < 3; ++i)
            SetAxisScalingMode(FR6tG, CB_VISU[i], VAL_LEFT_YAXIS, VAL_MANUAL, aff.yMin, aff.yMax);
        const float yMax = float(aff.yMax);
        // The modulus axis starts at 0 and ends at R6tCalculModule(yMax, yMax, yMax); yMin plays
        // no part in it.
        SetAxisScalingMode(FR6tG, IHM_VISU_MODULE, VAL_LEFT_YAXIS, VAL_MANUAL, 0.0,
                           R6tCalculModule(yMax, yMax, yMax));
        dernierYMin = aff.yMin;
        dernierYMax = aff.yMax;
    }

    for (int k = 0; k < 4; ++k) {
        const int g = graphes[k];
        const int s = slots[k];
        SetCtrlAttribute(FR6tG, g, ATTR_DIMMED, live ? 0 : 1);
        SetCtrlAttribute(FR6tG, g, ATTR_SCROLL_MODE, aff.scrollMode);
        SetCtrlAttribute(FR6tG, g, ATTR_PLOT_BGCOLOR, aff.plotBg);
        SetCtrlAttribute(FR6tG, g, ATTR_GRID_COLOR, aff.grid);
        SetCtrlAttribute(FR6tG, g, ATTR_STRIP_ATTR_1098, -1);
        SetTraceAttribute(FR6tG, g, TRACE, ATTR_TRACE_COLOR, aff.colour[s]);
        SetTraceAttribute(FR6tG, g, TRACE, ATTR_PLOT_STYLE, aff.plotStyle[s]);
        SetTraceAttribute(FR6tG, g, TRACE, ATTR_LINE_STYLE, aff.lineStyle[s]);
    }

    if (clear)
        R6tVisuEffacer(FR6tG);
}

void R6tVisuTracer(void) {
    for (int i = 0; i < 3; ++i) {
        const double v = R6tValG[i];
        PlotStripChart(FR6tG, CB_VISU[i], &v, 1, 0);
    }
    // The modulus is read from its own slot, not computed from the three components here.
    const double m = R6tValG[R6T_SLOT_MODULE];
    PlotStripChart(FR6tG, IHM_VISU_MODULE, &m, 1, 0);
}

void R6tVisuEffacer(int panel) {
    for (int i = 0; i < 3; ++i)
        ClearStripChart(panel, CB_VISU[i]);
    ClearStripChart(panel, IHM_VISU_MODULE);
}
