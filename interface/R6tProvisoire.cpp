// PLACEHOLDERS of the windows not built yet. Each one does nothing; it is
// replaced by the real one when its window is built.
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"

// PLACEHOLDER: acquisition window. Shows nothing, returns at once.
void R6tAcqGere(int panel) { (void)panel; }

// PLACEHOLDER: view selector of the three-dimensional view. Does nothing.
int FR6tBpVue3d(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2) {
    (void)panel;
    (void)control;
    (void)event;
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    return 0;
}
