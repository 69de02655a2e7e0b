// Three-dimensional view of the main window.
#pragma once

// Shows (1) or hides (0) the view; acts only when given the main panel.
void R6t3dVisible(int panel, int visible);
