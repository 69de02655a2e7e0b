// Shared pieces of the OpenGL tests (the control, the drawing kit, the
// three-dimensional view): the test panels, the callback that records what a
// refresh drew, and frame read-back helpers.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ogltest {

// The test panels' file, in a scratch directory of the test program's own,
// made at the first call (the callbacks registered) and removed at the end.
// Panel 2: a child panel (0x3366CC); panel 4: pictures 8 (callback) and 9,
// button 10.
constexpr const char *FICHIER = "ogl_test.uir";
const char *uir();
const std::string &dossier();
enum { PANNEAU_ENFANT = 2, PANNEAU_CTRL = 4 };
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

// Registers the callbacks of the test panels.
void enregistrer();

// The scratch directory is the current directory for the object's life.
class DansDossier {
public:
    DansDossier();
    ~DansDossier();
    DansDossier(const DansDossier &) = delete;
    DansDossier &operator=(const DansDossier &) = delete;

private:
    std::string avant_;
};

enum Teinte { AUTRE, JAUNE, VERT, BLEU, GRIS };
Teinte teinte(int rgb);

}  // namespace ogltest
