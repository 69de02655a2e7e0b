// Three-dimensional view of the main window.
//
// PLACEHOLDER: the view itself is not built yet; it comes with a later piece
// of work. Until then showing or hiding it does nothing.
#include "interface/R6tOgl.h"

void R6t3dVisible(int panel, int visible) {
    (void)panel;
    (void)visible;
}
