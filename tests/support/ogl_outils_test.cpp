// The drawing kit and its font, read back through OpenGL's feedback mode,
// its matrices and the pixels it draws.
#include "common/ogl_support.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/ui.h"
#include "support/OglFont.h"
#include "support/OglOutils.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ogltest;

namespace {

// What a drawing gave in feedback mode, in the object coordinates of an
// orthographic box of -5 to 5 on each axis.
struct Retour {
    struct Segment {
        std::array<double, 3> a, b;
    };
    std::vector<Segment> segments;
    std::vector<std::vector<std::array<double, 3>>> polygones;
    std::vector<std::array<double, 3>> bitmaps;   // raster positions of the glyphs
    std::array<double, 3> rasterFin{};            // raster position afterwards
    // Line width in effect after the drawing, read while still in feedback mode.
    double largeurLigne = 0;
};

// Turns a feedback vertex in window coordinates back into the object coordinates of boiteOrtho:
// 100 pixels per unit with pixel 0 at -5, and depth 0 to 1 back to z 5 to -5 under the identity
// modelview. For example window (600, 500, 0.5) gives (1, 0, 0).
std::array<double, 3> objet(const GLfloat *w) {
    return {w[0] / 100.0 - 5.0, w[1] / 100.0 - 5.0, 5.0 * (1.0 - 2.0 * w[2])};
}

// The viewport, the orthographic box and the identity modelview set here are exactly the mapping
// that objet inverts, whatever state the drawing would otherwise inherit.
void boiteOrtho() {
    glViewport(0, 0, 1000, 1000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Draws in feedback mode with GL_3D vertices, three floats each and no colour, then parses the
// buffer. The raster position and line width are read before glRenderMode(GL_RENDER), which
// returns the count of floats written.
Retour enRetour(const std::function<void()> &dessin) {
    Retour r;
    boiteOrtho();
    // One million floats; if a drawing overflowed it, glRenderMode would return a negative count
    // and the loop below would parse nothing.
    std::vector<GLfloat> buf(1 << 20);
    glFeedbackBuffer(GLsizei(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    dessin();
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    glGetDoublev(GL_LINE_WIDTH, &r.largeurLigne);
    const GLint n = glRenderMode(GL_RENDER);
    r.rasterFin = objet(raster);
    for (GLint i = 0; i < n;) {
        // Each record starts with a token whose case decides how many floats follow: two vertices
        // for a line, a count and then its vertices for a polygon, one vertex for a bitmap, point
        // or pixel record, and one float for a pass-through marker.
        const int token = int(buf[i++]);
        switch (token) {
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            r.segments.push_back({objet(&buf[i]), objet(&buf[i + 3])});
            i += 6;
            break;
        case GL_POLYGON_TOKEN: {
            const int k = int(buf[i++]);
            std::vector<std::array<double, 3>> poly;
            for (int j = 0; j < k; ++j, i += 3)
                poly.push_back(objet(&buf[i]));
            r.polygones.push_back(poly);
            break;
        }
        case GL_BITMAP_TOKEN:
            r.bitmaps.push_back(objet(&buf[i]));
            i += 3;
            break;
        case GL_POINT_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            i += 3;
            break;
        case GL_PASS_THROUGH_TOKEN:
            i += 1;
            break;
        default:
            // With an unknown token the record length is unknown, so parsing stops instead of
            // misreading the rest.
            ADD_FAILURE() << "unknown feedback token " << token;
            return r;
        }
    }
    return r;
}

class OglOutil : public ::testing::Test {
protected:
    // Loads and converts the drawing control once for the suite and builds the font inside a
    // refresh, as every drawing here is made; FontOffset must be nonzero afterwards.
    static void SetUpTestSuite() {
        p_ = LoadPanel(0, uir(), PANNEAU_CTRL);
        ASSERT_GT(p_, 0);
        ASSERT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);
        DisplayPanel(p_);
        // Polls ten user events before the first refresh; their results are ignored.
        for (int i = 0; i < 10; ++i) {
            int pp, cc;
            GetUserEvent(0, &pp, &cc);
        }
        dans([] { OglInitFont(); });
        ASSERT_NE(FontOffset, 0u);
    }
    static void TearDownTestSuite() {
        action() = nullptr;
        OGLDiscardCtrl(p_, CTRL_DESSIN);
        DiscardPanel(p_);
    }
    // Runs f inside a refresh of the control.
    static void dans(const std::function<void()> &f) {
        // f runs inside OGLRefreshGraph, since fait is read as soon as the call returns; fait
        // catches a refresh that never reached the action. The action is cleared at once so no
        // later refresh calls back into this frame.
        bool fait = false;
        action() = [&] {
            f();
            fait = true;
        };
        ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
        action() = nullptr;
        ASSERT_TRUE(fait) << "no refresh event";
    }
    static Retour retour(const std::function<void()> &dessin) {
        Retour r;
        // Runs the feedback capture inside a refresh, so the drawing has the control's context.
        dans([&] { r = enRetour(dessin); });
        return r;
    }
    static int p_;
};
int OglOutil::p_ = 0;

struct CasTirets {
    const char *nom;
    float debut, fin;
    size_t tirets;
    double premier, dernier;
};

const CasTirets kTirets[] = {
    {"calibre 1", -1.0f, 1.0f, 20, -1.0, 0.9},
    {"calibre 2", -3.5f, 3.5f, 70, -3.5, 3.4},
};

TEST_F(OglOutil, AxesHaveTheirDashesArrowheadAndLabelForBothRanges) {
    for (const CasTirets &c : kTirets) {
        for (int axe = 0; axe < 3; ++axe) {
            SCOPED_TRACE(std::string(c.nom) + " axis " + std::to_string(axe));
            const char *l[3] = {"", "", ""};
            const char *noms[3] = {"X", "Y", "Z"};
            l[axe] = noms[axe];
            // Only the axis under test gets a label, so the single bitmap found belongs to it.
            const Retour r = retour([&] { OglDesinAxesXYZ(1.0f, c.debut, c.fin, l[0], l[1], l[2], 0); });
            // Two segments per dash: 0.07 long, then 0.01 after a gap of 0.01.
            ASSERT_EQ(r.segments.size(), 2 * c.tirets);
            // Each segment lies on the axis under test: its two other coordinates are zero.
            for (const auto &s : r.segments)
                for (int k = 0; k < 3; ++k)
                    if (k != axe) {
                        EXPECT_NEAR(s.a[k], 0.0, 1e-3);
                        EXPECT_NEAR(s.b[k], 0.0, 1e-3);
                    }
            EXPECT_NEAR(r.segments[0].a[axe], c.premier, 1e-3);
            EXPECT_NEAR(r.segments[0].b[axe], c.premier + 0.07, 1e-3);
            EXPECT_NEAR(r.segments[1].a[axe], c.premier + 0.08, 1e-3);
            EXPECT_NEAR(r.segments[1].b[axe], c.premier + 0.09, 1e-3);
            // The last dash's long segment is second from the end, since each dash ends with its
            // short segment.
            const auto &der = r.segments[r.segments.size() - 2];
            EXPECT_NEAR(der.a[axe], c.dernier, 1e-3);
            EXPECT_NEAR(der.b[axe], c.dernier + 0.07, 1e-3);
            // The arrowhead from the end to 0.06 beyond it, the label at 0.25 beyond.
            ASSERT_FALSE(r.polygones.empty());
            double lo = 1e9, hi = -1e9;
            for (const auto &poly : r.polygones)
                for (const auto &v : poly) {
                    lo = std::min(lo, v[axe]);
                    hi = std::max(hi, v[axe]);
                }
            EXPECT_NEAR(lo, c.fin, 1e-3);
            EXPECT_NEAR(hi, c.fin + 0.06, 1e-3);
            ASSERT_EQ(r.bitmaps.size(), 1u);
            EXPECT_NEAR(r.bitmaps[0][axe], c.fin + 0.25, 1e-3);
        }
    }
}

TEST_F(OglOutil, OneAxeDrawsItsDashesAlone) {
    for (const CasTirets &c : kTirets) {
        for (char axe = 1; axe <= 3; ++axe) {
            // axe runs from 1 to 3 and axe - 1 is the coordinate it follows, x, y then z.
            const Retour r = retour([&] { OglDesinAxe(axe, 2.0f, c.debut, c.fin); });
            EXPECT_EQ(r.segments.size(), 2 * c.tirets) << c.nom << " " << int(axe);
            EXPECT_NEAR(r.segments.front().a[axe - 1], c.premier, 1e-3);
            EXPECT_TRUE(r.polygones.empty());
            EXPECT_TRUE(r.bitmaps.empty());
            EXPECT_EQ(r.largeurLigne, 2.0);
        }
    }
    // An axis number outside 1 to 3 draws no segment.
    EXPECT_TRUE(retour([] { OglDesinAxe(4, 1.0f, -1.0f, 1.0f); }).segments.empty());
}

TEST_F(OglOutil, AxesSkipEmptyLabelsTheHiddenAxisAndShortRanges) {
    // A range shorter than a dash: no dash, the arrowhead and label still at the end.
    Retour r = retour([] { OglDesinAxesXYZ(1.0f, 0.95f, 1.0f, "X", "", "", 0); });
    EXPECT_TRUE(r.segments.empty());
    EXPECT_FALSE(r.polygones.empty());
    ASSERT_EQ(r.bitmaps.size(), 1u);
    EXPECT_NEAR(r.bitmaps[0][0], 1.25, 1e-3);
    // The hidden axis draws nothing; the width is set all the same.
    r = retour([] { OglDesinAxesXYZ(3.0f, -1.0f, 1.0f, "X", "", "", 1); });
    EXPECT_TRUE(r.segments.empty());
    EXPECT_TRUE(r.polygones.empty());
    EXPECT_TRUE(r.bitmaps.empty());
    EXPECT_EQ(r.largeurLigne, 3.0);
    // Three labels, Y hidden: X and Z only.
    r = retour([] { OglDesinAxesXYZ(1.0f, -1.0f, 1.0f, "X", "Y", "Z", 2); });
    // 80 segments: 20 dashes of two segments each on X and on Z, none on the hidden Y.
    EXPECT_EQ(r.segments.size(), 80u);
    for (const auto &s : r.segments)
        EXPECT_NEAR(s.a[1], 0.0, 1e-3);
    ASSERT_EQ(r.bitmaps.size(), 2u);
    EXPECT_NEAR(r.bitmaps[0][0], 1.25, 1e-3);
    // The second label is Z's, checked along z.
    EXPECT_NEAR(r.bitmaps[1][2], 1.25, 1e-3);
}

// Modelview matrix each primitive leaves: the entry matrix moved by (0, 0, dz).
struct CasMatrice {
    const char *nom;
    std::function<void()> dessin;
    double dz;
};

// Each case's expected matrix is the entry matrix translated by (0, 0, dz) on a pushed copy. dz is
// the length for the tubes and for the capped cone not reversed, and 0 for the other cases. The
// stack depth must also come back to its entry value.
TEST_F(OglOutil, PrimitivesLeaveTheModelviewMatrixAsTheySay) {
    const std::vector<CasMatrice> cas = {
        {"axes", [] { OglDesinAxesXYZ(1.0f, -1.0f, 1.0f, "X", "Y", "Z", 0); }, 0.0},
        {"axes range 2", [] { OglDesinAxesXYZ(1.0f, -3.5f, 3.5f, "X", "Y", "Z", 0); }, 0.0},
        {"axe", [] { OglDesinAxe(2, 1.0f, -1.0f, 1.0f); }, 0.0},
        {"cote start", [] { OglDessinCote(-1, 0.5, 0.2, "L"); }, 0.0},
        {"cote end negative", [] { OglDessinCote(1, -0.5, 0.2, "L"); }, 0.0},
        {"teta", [] { OglDessinTeta(30.0, 0.3, 1, "A"); }, 0.0},
        {"teta negative", [] { OglDessinTeta(-30.0, 0.3, 2, ""); }, 0.0},
        {"cone capped", [] { OglDessinCone(0.1, 0.05, 0.3, 0, 1, 8, 2); }, 0.3},
        {"cone capped reversed", [] { OglDessinCone(0.1, 0.05, 0.3, 1, 1, 8, 2); }, 0.0},
        {"cone open", [] { OglDessinCone(0.1, 0.05, 0.3, 0, 0, 8, 2); }, 0.0},
        {"tube", [] { OglDessinTube(0.0, 0.02, 0.4, 10, 5); }, 0.4},
        {"tube negative", [] { OglDessinTube(0.01, 0.02, -0.3, 10, 5); }, -0.3},
        {"tube empty", [] { OglDessinTube(0.0, 0.02, 0.0, 10, 5); }, 0.0},
        {"sphere", [] { OglDessinSphere(0.04, 20, 10); }, 0.0},
        {"box", [] { OglBox(0.55, 0.70, 0.12); }, 0.0},
    };
    for (const CasMatrice &c : cas) {
        SCOPED_TRACE(c.nom);
        std::array<GLdouble, 16> attendu{}, obtenu{};
        GLint pile0 = 0, pile1 = 0;
        dans([&] {
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // A translation and a rotation about (1, 1, 0) make an entry matrix that a primitive
            // loading the identity, or moving along another axis, could not reproduce.
            glTranslatef(0.3f, -0.2f, -2.0f);
            glRotatef(30.0f, 1.0f, 1.0f, 0.0f);
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &pile0);
            glPushMatrix();
            glTranslated(0.0, 0.0, c.dz);
            glGetDoublev(GL_MODELVIEW_MATRIX, attendu.data());
            glPopMatrix();
            c.dessin();
            glGetDoublev(GL_MODELVIEW_MATRIX, obtenu.data());
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &pile1);
        });
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(obtenu[i], attendu[i], 2e-6) << "element " << i;
        EXPECT_EQ(pile1, pile0);
    }
}

TEST_F(OglOutil, TubeOfNegativeLengthLiesBelowTheOrigin) {
    // Lowest and highest z over all polygon vertices.
    auto etendue = [](const Retour &r) {
        std::array<double, 2> e{1e9, -1e9};
        for (const auto &poly : r.polygones)
            for (const auto &v : poly) {
                e[0] = std::min(e[0], v[2]);
                e[1] = std::max(e[1], v[2]);
            }
        return e;
    };
    const auto haut = etendue(retour([] { OglDessinTube(0.01, 0.02, 0.3, 10, 5); }));
    const auto bas = etendue(retour([] { OglDessinTube(0.01, 0.02, -0.3, 10, 5); }));
    EXPECT_NEAR(haut[0], 0.0, 1e-3);
    EXPECT_NEAR(haut[1], 0.3, 1e-3);
    EXPECT_NEAR(bas[0], -0.3, 1e-3);
    EXPECT_NEAR(bas[1], 0.0, 1e-3);
}

TEST_F(OglOutil, DimensionLineAndArcWithoutArrowWhenTooShort) {
    // A 0.005 dimension gives the line alone, without arrowheads or label; at 0.5 the arrowheads
    // and the label appear.
    Retour r = retour([] { OglDessinCote(1, 0.005, 0.0, "L"); });
    EXPECT_EQ(r.segments.size(), 1u);
    EXPECT_TRUE(r.polygones.empty());
    EXPECT_TRUE(r.bitmaps.empty());
    r = retour([] { OglDessinCote(1, 0.5, 0.0, "L"); });
    EXPECT_EQ(r.segments.size(), 1u);
    EXPECT_FALSE(r.polygones.empty());
    EXPECT_EQ(r.bitmaps.size(), 1u);
    // At 0.5 degrees the arc has no arrow or label; at 45 degrees it has both, still with 40
    // segments.
    r = retour([] { OglDessinTeta(0.5, 0.3, 1, "A"); });
    EXPECT_EQ(r.segments.size(), 40u);   // 41 points
    EXPECT_TRUE(r.polygones.empty());
    EXPECT_TRUE(r.bitmaps.empty());
    r = retour([] { OglDessinTeta(45.0, 0.3, 1, "A"); });
    EXPECT_EQ(r.segments.size(), 40u);
    EXPECT_FALSE(r.polygones.empty());
    EXPECT_EQ(r.bitmaps.size(), 3u);   // theta, 1, A
    // The arc keeps its radius.
    for (const auto &s : r.segments)
        EXPECT_NEAR(std::sqrt(s.a[0] * s.a[0] + s.a[1] * s.a[1] + s.a[2] * s.a[2]), 0.3, 2e-3);
}

TEST_F(OglOutil, GlyphsAreTenPixelsApartAndCodesWithoutGlyphDrawNothing) {
    // X and 1 ten pixels apart; the lower-case x neither draws nor moves.
    Retour r = retour([] {
        glRasterPos3f(0.0f, 0.0f, 0.0f);
        OglPrintFont("X1x");
    });
    ASSERT_EQ(r.bitmaps.size(), 2u);
    // Object units are 0.01 per pixel in boiteOrtho, so a difference times 100 is in pixels.
    EXPECT_NEAR((r.bitmaps[1][0] - r.bitmaps[0][0]) * 100.0, 10.0, 1e-3);
    // The raster ends 20 pixels on, after two glyphs, showing the x moved nothing.
    EXPECT_NEAR((r.rasterFin[0] - r.bitmaps[0][0]) * 100.0, 20.0, 1e-3);
    // Theta, then 5: the minus sign has no glyph.
    r = retour([] {
        glRasterPos3f(0.0f, 0.0f, 0.0f);
        OglPrintTeta(-5, "");
    });
    EXPECT_EQ(r.bitmaps.size(), 2u);
    EXPECT_NEAR((r.rasterFin[0] - r.bitmaps[0][0]) * 100.0, 20.0, 1e-3);
    // Glyphs: the space, '0' to '['; none for the other codes, Latin-1 included.
    for (int code = 1; code < 256; ++code) {
        const char texte[2] = {char(code), 0};
        r = retour([&] {
            glRasterPos3f(0.0f, 0.0f, 0.0f);
            OglPrintFont(texte);
        });
        const bool glyphe = code == 32 || (code >= 48 && code <= 91);
        EXPECT_EQ(r.bitmaps.size(), glyphe ? 1u : 0u) << "code " << code;
        EXPECT_NEAR(r.rasterFin[0] * 100.0, glyphe ? 10.0 : 0.0, 1e-3) << "code " << code;
    }
}

// Rows of the glyphs, bottom first, most significant bit leftmost.
TEST_F(OglOutil, GlyphsDrawTheirBitmapsStandingOnTheThirdRow) {
    const std::vector<std::vector<int>> lignes = {
        {0x00, 0x00, 0xC3, 0x66, 0x66, 0x3C, 0x3C, 0x18, 0x3C, 0x3C, 0x66, 0x66, 0xC3},   // X
        {0x00, 0x00, 0x3C, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x3C},   // 0
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x30, 0x30},   // [
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},   // space
        {0x00, 0x00, 0x18, 0x24, 0x42, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x24, 0x18},   // theta
        {0x00, 0x00, 0xFF, 0xC0, 0xC0, 0x60, 0x30, 0x7E, 0x0C, 0x06, 0x03, 0x03, 0xFF},   // Z
    };
    Trame t;
    // White glyphs on black under a pixel-aligned orthographic projection; the raster starts at
    // (20.5, 40.5), the centre of pixel (20, 40).
    dans([&] {
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, vp[2], 0, vp[3], -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(1, 1, 1);
        glRasterPos2f(20.5f, 40.5f);
        OglPrintFont("X0[ ");
        OglPrintTeta(0, "Z");   // theta, 0, Z
        t = lireTrame();
    });
    // Index into lignes of each of the seven glyphs printed, in order: X, 0, [, space, theta, 0,
    // Z.
    const int glyphes[] = {0, 1, 2, 3, 4, 1, 5};
    for (int g = 0; g < 7; ++g) {
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 10; ++col) {
                // Each cell is 10 pixels wide: columns 0 to 7 come from the row's bits, most
                // significant first, and columns 8 and 9 must stay black.
                const bool attendu = col < 8 && (lignes[glyphes[g]][row] >> (7 - col) & 1);
                // Row 0 is read at y 38, two below the raster's 40, so the glyph's third row lies
                // on the raster line.
                const int px = t.pixel(20 + 10 * g + col, 38 + row);
                EXPECT_EQ(px == 0xFFFFFF, attendu) << "glyph " << g << " row " << row << " col " << col;
                // Each pixel must be pure white or pure black, with no blended shade.
                EXPECT_TRUE(px == 0xFFFFFF || px == 0) << px;
            }
    }
}

}  // namespace
