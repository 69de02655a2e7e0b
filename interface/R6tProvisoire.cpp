// PLACEHOLDERS of the windows not built yet. Each one does nothing; it is
// replaced by the real one when its window is built.
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"


// PLACEHOLDER: filter dialog. Changes nothing.
void R6tFiltreDialogue(int parent, int top, int left, R6tFiltre *filtre) {
    (void)parent;
    (void)top;
    (void)left;
    (void)filtre;
}
