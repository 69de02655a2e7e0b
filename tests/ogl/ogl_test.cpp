// Frame read-back and the recording callbacks' state.
#include "ogl_test.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace ogltest {

// Each accessor returns a function-local static, so every caller shares one object that is built
// on first use and kept for the whole run.
std::vector<Appel> &appels() {
    static std::vector<Appel> a;
    return a;
}
std::function<void()> &action() {
    static std::function<void()> f;
    return f;
}
Trame &derniereTrame() {
    static Trame t;
    return t;
}
int &rafraichissements() {
    static int n = 0;
    return n;
}

// Only the names 1 to 8192 are probed, so a display list with a higher name is never counted.
int compterListes() {
    int n = 0;
    for (GLuint i = 1; i <= 8192; ++i)
        n += glIsList(i) ? 1 : 0;
    return n;
}

Trame lireTrame() {
    Trame t;
    // glFinish makes the drawing complete before the matrices and pixels are read.
    glFinish();
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, t.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection);
    t.largeur = t.viewport[2];
    t.hauteur = t.viewport[3];
    std::vector<uint8_t> rgba(size_t(t.largeur) * t.hauteur * 4);
    // A pack alignment of 1 stores the rows without padding, which matches the buffer size of
    // width × height × 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.largeur, t.hauteur, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    t.pixels.resize(size_t(t.largeur) * t.hauteur);
    // The bytes R, G, B are packed as 0xRRGGBB and alpha is dropped; for example, 255, 128, 0
    // gives 0xFF8000.
    for (size_t i = 0; i < t.pixels.size(); ++i)
        t.pixels[i] = uint32_t(rgba[4 * i]) << 16 | uint32_t(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2];
    t.listes = compterListes();
    return t;
}

int Trame::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= largeur || y >= hauteur)
        return -1;
    // Rows are stored bottom first, so (x, y) sits at index y × largeur + x.
    return int(pixels[size_t(y) * largeur + x]);
}

int Trame::pixelDe(double x, double y, double z) const {
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return -1;
    // floor picks the pixel that holds the projected window point; a failed projection gives -1.
    return pixel(int(std::floor(wx)), int(std::floor(wy)));
}

Teinte teinte(int rgb) {
    if (rgb < 0)
        return AUTRE;
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi < 40)
        return AUTRE;
    // For example, 0x808078 has hi 128 and lo 120, and 8 < 21, so it is GRIS. For 0xFFD000, the
    // JAUNE test gets b×3 = 0 < 208 and |255−208|×4 = 188 < 255.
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
