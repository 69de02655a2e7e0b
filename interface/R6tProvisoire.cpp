// PLACEHOLDERS of the windows not built yet. Each one does nothing; it is
// replaced by the real one when its window is built.
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"

// PLACEHOLDER: calibration menu. The wizard never runs.
char R6tMenuEtalon(int parent) {
    (void)parent;
    return 0;
}

// PLACEHOLDER: range check before a measurement. Answers "no change".
char R6tCalibreModif(int panel) {
    (void)panel;
    return 0;
}

// PLACEHOLDER: display settings dialog. Shows nothing, changes nothing.
void R6tParamAff(int parent, int top, int left, int liveCharts, R6tConfig *cfg) {
    (void)parent;
    (void)top;
    (void)left;
    (void)liveCharts;
    (void)cfg;
}

// PLACEHOLDER: acquisition window. Shows nothing, returns at once.
void R6tAcqGere(int panel) { (void)panel; }
