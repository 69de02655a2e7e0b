// Three-dimensional view of the main window: control 7 of the main panel
// turned into the OpenGL control, with its view selector (control 6).
#pragma once

#include "support/OglOutils.h"

#include <cstddef>
#include <cstdint>

// Settings record, the image of the file "R6tV4-0.3dogl" (1024 bytes).
struct R6t3dParam {
    uint8_t reserve[64];       // 0: neither filled by the defaults nor used
    OglParamLum lum[4];        // 64, 256, 448, 640: lights 1 to 4
    OglParamVue vue;           // 832: the view
};
constexpr size_t R6T_3D_PARAM_TAILLE = 1024;
extern const char R6T_FICHIER_3D[];   // "R6tV4-0.3dogl"

// File image of the record, field by field.
void R6t3dParamVersOctets(const R6t3dParam *param, uint8_t out[R6T_3D_PARAM_TAILLE]);
void R6t3dParamDepuisOctets(R6t3dParam *param, const uint8_t in[R6T_3D_PARAM_TAILLE]);

// Registers the view's callbacks (FR6tBpVue3d, FR6tGestion3d) by name; the
// program calls it before it loads the main panel.
void R6t3dEnregistrer(void);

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

// Callbacks bound by the panel file: the view selector (control 6) and the
// OpenGL control's refresh (control 7).
int FR6tBpVue3d(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int FR6tGestion3d(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// The settings record in use (tests).
const R6t3dParam *R6t3dParametres(void);
