// Three-dimensional view of the main window.
#pragma once

// Reads the view settings and turns control 7 of the panel into the view.
void R6t3dOuvrir(int panel);
// Shows the view's controls for the state; apply re-applies view and lights.
void R6t3dInit(char active, char apply);
// Shows (1) or hides (0) the view; acts only when given the main panel.
void R6t3dVisible(int panel, int visible);
// Redraws the view.
void R6t3dDessiner(void);
// Discards the view.
void R6t3dFermer(void);
