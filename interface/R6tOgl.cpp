// Three-dimensional view of the main window.
//
// PLACEHOLDER: the view itself is not built yet; it comes with a later piece
// of work. Until then every call does nothing.
#include "interface/R6tOgl.h"

void R6t3dOuvrir(int panel) { (void)panel; }

void R6t3dInit(char active, char apply) {
    (void)active;
    (void)apply;
}

void R6t3dVisible(int panel, int visible) {
    (void)panel;
    (void)visible;
}

void R6t3dDessiner(void) {}

void R6t3dFermer(void) {}
