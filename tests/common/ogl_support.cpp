// The test panels, the recording callback and frame read-back.
#include "common/ogl_support.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace ogltest {

namespace {

// The panel and control numbers must match the header's enums, and the callback name must match
// the one enregistrer() registers.
const char PANNEAUX[] = R"json({ "panels": [
  { "number": 2, "title": "", "width": 200, "height": 120, "background": "#3366CC",
    "controls": [
      { "id": 2, "kind": "button", "label": "__OK", "left": 60, "top": 80, "width": 80, "height": 26 } ] },
  { "number": 4, "title": "Controle", "width": 400, "height": 300, "background": "#D4D0C8", "left": 100, "top": 100,
    "controls": [
      { "id": 8, "kind": "picture", "left": 20, "top": 20, "width": 300, "height": 200, "callback": "OglEssaiRappel" },
      { "id": 9, "kind": "picture", "left": 20, "top": 230, "width": 100, "height": 50 },
      { "id": 10, "kind": "button", "label": "Bouton", "left": 200, "top": 240, "width": 80, "height": 26 } ] } ] }
)json";

// Records each event with the matrix mode in force and whether a context answers glGetString. On a
// refresh it runs the test's action while that context is current. It always returns 0.
int essaiRappel(int panel, int control, int event, void *, int, int) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    appels().push_back({panel, control, event, mode, glGetString(GL_VERSION) != nullptr});
    if (event == EVENT_OGL_REFRESH && action())
        action()();
    return 0;
}

// The scratch directory, removed with the program.
struct Dossier {
    // mkdtemp fills in the XXXXXX in place with a fresh directory name. On failure the program
    // aborts, since no test could load its panels.
    Dossier() {
        char tmpl[] = "/tmp/r6t-ogl-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            std::fprintf(stderr, "ogl tests: cannot make a scratch directory\n");
            std::abort();
        }
        chemin = tmpl;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anyone reads it.
        std::ofstream(chemin + "/" + FICHIER, std::ios::binary) << PANNEAUX;
        fichier = chemin + "/" + FICHIER;
    }
    ~Dossier() {
        std::error_code ec;
        // The error_code overload keeps this destructor, run at program exit, from throwing.
        std::filesystem::remove_all(chemin, ec);
    }
    std::string chemin, fichier;
};

// The function-local static is made at the first call and destroyed at exit, which removes the
// directory.
Dossier &leDossier() {
    static Dossier d;
    return d;
}

}  // namespace

void enregistrer() { RegisterCtrlCallback("OglEssaiRappel", essaiRappel); }

const std::string &dossier() { return leDossier().chemin; }

const char *uir() {
    // The callback is registered before the path is handed out, so loading the file finds
    // OglEssaiRappel.
    enregistrer();
    return leDossier().fichier.c_str();
}

DansDossier::DansDossier() {
    char buf[4096];
    // If getcwd fails, avant_ stays empty and the destructor does not try to go back.
    avant_ = getcwd(buf, sizeof buf) ? buf : "";
    if (chdir(dossier().c_str()) != 0)
        ADD_FAILURE() << "cannot enter " << dossier();
}

DansDossier::~DansDossier() {
    if (!avant_.empty() && chdir(avant_.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << avant_;
}

std::vector<Appel> &appels() {
    static std::vector<Appel> a;
    return a;
}
std::function<void()> &action() {
    static std::function<void()> f;
    return f;
}

int compterListes() {
    int n = 0;
    // Each name is probed with glIsList, so lists named above 8192 are not counted.
    for (GLuint i = 1; i <= 8192; ++i)
        n += glIsList(i) ? 1 : 0;
    return n;
}

Trame lireTrame() {
    Trame t;
    // glFinish makes sure the read sees all drawing issued before it.
    glFinish();
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, t.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection);
    t.largeur = t.viewport[2];
    t.hauteur = t.viewport[3];
    std::vector<uint8_t> rgba(size_t(t.largeur) * t.hauteur * 4);
    // Alignment 1 packs rows without padding, matching the buffer size of width × height × 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.largeur, t.hauteur, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    t.pixels.resize(size_t(t.largeur) * t.hauteur);
    for (size_t i = 0; i < t.pixels.size(); ++i)
        t.pixels[i] = uint32_t(rgba[4 * i]) << 16 | uint32_t(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
    t.listes = compterListes();
    return t;
}

int Trame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= largeur || y >= hauteur)
        return -1;
    return int(pixels[size_t(y) * largeur + x]);
}

int Trame::pixelDe(double x, double y, double z) const {
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return -1;
    // gluProject gives window coordinates with the origin at bottom-left, the same order as
    // pixels. floor maps 12.7 to pixel 12.
    return pixel(int(std::floor(wx)), int(std::floor(wy)));
}

// Colours with every channel under 40 are AUTRE. A small spread counts as grey: (120, 110, 105)
// has spread 15 against 120 / 6 = 20, so GRIS. Yellow needs red and green close to each other and
// both over three times blue.
Teinte teinte(int rgb) {
    if (rgb < 0)
        return AUTRE;
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi < 40)
        return AUTRE;
    if (hi - lo < hi / 6)
        return GRIS;
    if (r > 40 && g > 40 && b * 3 < std::min(r, g) && std::abs(r - g) * 4 < std::max(r, g))
        return JAUNE;
    if (g > 40 && r * 3 < g && b * 3 < g)
        return VERT;
    if (b > 40 && r * 3 < b && g * 3 < b)
        return BLEU;
    return AUTRE;
}

}  // namespace ogltest
