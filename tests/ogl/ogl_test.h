// Shared pieces of the OpenGL tests: the test panels, the callbacks that
// record what a refresh drew, and frame read-back helpers.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ogltest {

constexpr const char *UIR = "ogl_test.uir";
// Panel 1: the view (picture 7 of 1000 x 740, selector 6, controls 3 and 5);
// panel 2: a child panel (0x3366CC); panel 4: pictures 8 (callback) and 9,
// button 10.
enum { PANNEAU_VUE = 1, PANNEAU_ENFANT = 2, PANNEAU_CTRL = 4 };
enum { CTRL_DESSIN = 8, CTRL_SANS_RAPPEL = 9, CTRL_BOUTON = 10 };
constexpr int COULEUR_ENFANT = 0x3366CC;

// A frame as the refresh left it.
struct Trame {
    int largeur = 0, hauteur = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB, bottom row first
    GLdouble modelview[16] = {}, projection[16] = {};
    GLint viewport[4] = {};
    int listes = 0;                 // display lists of the context
    float mesure[3] = {};           // R6tValG[0..2] when it was drawn
    bool enMesure = false;          // the measuring flag then
    // Colour at the window position of the point (x, y, z) of the frame's
    // modelview; -1 outside.
    int pixelDe(double x, double y, double z) const;
    int pixel(int x, int y) const;
};

// Reads the current frame (context current).
Trame lireTrame();
// Display lists that exist among the names 1 to 8192.
int compterListes();

// Panel 4's picture 8 callback: records each call and runs the action
// while the context is current.
struct Appel {
    int panel, control, event;
    int matrixMode;
    bool contexte;
};
std::vector<Appel> &appels();
std::function<void()> &action();

// Panel 1's picture 7 callback: runs the view's refresh, then reads the frame.
int essaiGestion3d(int panel, int control, int event, void *data, int d1, int d2);
Trame &derniereTrame();
int &rafraichissements();

// Scratch directory of the test program (the current directory).
const std::string &dossier();
// Path of the test program, for child processes.
const std::string &programme();

enum Teinte { AUTRE, JAUNE, VERT, BLEU, GRIS };
Teinte teinte(int rgb);

}  // namespace ogltest
