// OpenGL tools: the view and light parameter blocks of an OpenGL control,
// and the drawing primitives of the three-dimensional views.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- parameter blocks ---------------------------------------------------------------
// Both blocks are 192 bytes in the files: sixteen int32 slots, then sixteen
// doubles, little-endian. The comment of each slot gives its offset and the
// OpenGL-control attribute it carries; reserved slots are kept as they are.
constexpr size_t OGL_PARAM_TAILLE = 192;

struct OglParamVue {
    int32_t a10031;          // 0
    int32_t a10030;          // 4
    int32_t a10035;          // 8
    int32_t couleurFond;     // 12, 10045: background 0xRRGGBB
    int32_t a10047;          // 16
    int32_t a10046;          // 20
    int32_t a10048;          // 24
    int32_t a10051;          // 28
    int32_t couleurVue;      // 32, 10050
    int32_t reserve36[7];    // 36 to 63
    double angle1;           // 64, 10033: first view angle, degrees
    double angle2;           // 72, 10032: second view angle, degrees
    double distance;         // 80, 10034
    double distanceAxes;     // 88, distance of the fixed axis views (never sent here)
    double centreX;          // 96, 10036
    double centreY;          // 104, 10037
    double centreZ;          // 112, 10038
    double reserve120[9];    // 120 to 191
};

struct OglParamLum {
    int32_t a10053;          // 0
    int32_t a10058;          // 4
    int32_t a10062;          // 8
    int32_t a10064;          // 12
    int32_t couleur;         // 16, 10054: light colour 0xRRGGBB
    int32_t reserve20[11];   // 20 to 63
    double angle1;           // 64, 10056: first light angle, degrees
    double angle2;           // 72, 10055: second light angle, degrees
    double a10057;           // 80
    double a10063;           // 88
    double a10060;           // 96
    double a10059;           // 104
    double a10061;           // 112
    double reserve120[9];    // 120 to 191
};

// File images of the blocks, field by field at their offsets.
void OglParamVueVersOctets(const OglParamVue *vue, uint8_t out[OGL_PARAM_TAILLE]);
void OglParamVueDepuisOctets(OglParamVue *vue, const uint8_t in[OGL_PARAM_TAILLE]);
void OglParamLumVersOctets(const OglParamLum *lum, uint8_t out[OGL_PARAM_TAILLE]);
void OglParamLumDepuisOctets(OglParamLum *lum, const uint8_t in[OGL_PARAM_TAILLE]);

// Defaults of the carried slots; reserved slots (and a light's two angles)
// are left as they are.
void OglParamDefautVue(OglParamVue *vue);
void OglParamDefautLum(OglParamLum *lum);
// Sends the block to the OpenGL control `ctrl` of the panel (10005 := 0 with
// the view; 10052 := the light number, 1-based, before a light).
void OglInitFenVue(int panel, int ctrl, const OglParamVue *vue);
void OglInitFenLum(int panel, int ctrl, const OglParamLum *lum, int numero);
// Reads the block back from the control.
void OglRecupFenVue(int panel, int ctrl, OglParamVue *vue);
void OglRecupFenLum(int panel, int ctrl, OglParamLum *lum, int numero);

// ---- drawing primitives -------------------------------------------------------------
// Drawn in the current colour with the drawing context current; lengths in
// scene units, angles in degrees.

// Dashed X, Y and Z axes from debut to fin, each with its arrowhead and label
// at fin; an axis with an empty label, or the hidden one (1 X, 2 Y, 3 Z), is
// not drawn. The modelview matrix is the same on return.
void OglDesinAxesXYZ(float largeur, float debut, float fin, const char *labelX, const char *labelY,
                     const char *labelZ, char axeCache);
// The dashes of one axis (1 X, 2 Y, 3 Z).
void OglDesinAxe(char axe, float largeur, float debut, float fin);
// A dimension line along x with its arrow and label at one end (-1 start, 1
// far end), offset along y.
void OglDessinCote(char bout, double longueur, double decalage, const char *label);
// An angle arc with its arrow and a theta label.
void OglDessinTeta(double angle, double rayon, char numero, const char *label);
// A cone along z; capped and not reversed leaves the matrix moved by the height.
void OglDessinCone(double rayon1, double rayon2, double hauteur, char inverse, char bouche, int tranches,
                   int piles);
// A hollow tube along z; leaves the matrix moved to its far end (0, 0, longueur).
void OglDessinTube(double rayonInt, double rayonExt, double longueur, int tranches, int piles);
void OglDessinSphere(double rayon, int tranches, int piles);
// The box [0, dx] x [0, dy] x [0, dz], in the current normal.
void OglBox(double dx, double dy, double dz);
