// The three-dimensional view: settings file, apply, view selector, the scene
// drawn (axes, rods, housing) read back from the frame.
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tOgl.h"
#include "interface/R6tPanneaux.h"
#include "vue3d.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/ui.h"
#include "platform/util/octets.h"
#include "support/OglOutils.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "common/tube_bloquant.h"

using namespace ogltest;

namespace {

void ecrireFichier(const std::vector<uint8_t> &octets) {
    FILE *f = std::fopen(R6T_FICHIER_3D, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(octets.data(), 1, octets.size(), f);
    std::fclose(f);
}

class OglVue : public ::testing::Test {
protected:
    // The view's settings file is the current directory's.
    DansDossier dansDossier_;

    void SetUp() override {
        ASSERT_EQ(OGLAvailable(), 1);
        R6tConfigDefaut(&R6tG);
        R6tG.calibre = R6T_CALIBRE_1G5;
        R6tInitEchelle(&R6tG);   // -2 to 2 g
        R6tG.measuring = 0;
        std::memset(R6tValG, 0, sizeof R6tValG);
        rafraichissements() = 0;
    }
    void TearDown() override {
        if (p_ > 0) {
            R6t3dFermer();
            DiscardPanel(p_);
        }
        unlink(R6T_FICHIER_3D);
    }
    // Opens the view as the main window does: open, state refresh with apply,
    // then the panel is shown.
    void ouvrir(char actif = 1) {
        p_ = LoadPanel(0, uirVue(), PANNEAU_VUE);
        ASSERT_GT(p_, 0);
        R6t3dOuvrir(p_);
        R6t3dInit(actif, 1);
        ASSERT_EQ(DisplayPanel(p_), 0);
        passes(10);
    }
    static void passes(int n) {
        for (int i = 0; i < n; ++i) {
            int pp, cc;
            GetUserEvent(0, &pp, &cc);
        }
    }
    void choisirVue(int v) {
        ASSERT_EQ(SetCtrlVal(p_, IHM_VUE_SELECTEUR, v), 0);
        FR6tBpVue3d(p_, IHM_VUE_SELECTEUR, EVENT_COMMIT, nullptr, 0, 0);
    }
    const Trame &dessiner() {
        const int avant = rafraichissements();
        R6t3dDessiner();
        EXPECT_EQ(rafraichissements(), avant + 1);
        return derniereTrame();
    }
    double attrD(int a) {
        double d = -1;
        EXPECT_EQ(OGLGetCtrlAttribute(p_, IHM_VUE_3D, a, &d), 0);
        return d;
    }
    int attrI(int a) {
        int i = -1;
        EXPECT_EQ(OGLGetCtrlAttribute(p_, IHM_VUE_3D, a, &i), 0);
        return i;
    }
    int compter(const Trame &t, Teinte te) {
        int n = 0;
        for (uint32_t px : t.pixels)
            n += teinte(int(px)) == te ? 1 : 0;
        return n;
    }
    int p_ = 0;
};

TEST_F(OglVue, WithoutSettingsFileTheDefaultsReachTheControl) {
    unlink(R6T_FICHIER_3D);
    ouvrir();
    const double angles[4][2] = {{45, 45}, {-45, -45}, {-90, 0}, {90, 0}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        OglParamLum lum;
        std::memset(&lum, 0x5A, sizeof lum);
        OglRecupFenLum(p_, IHM_VUE_3D, &lum, n);
        EXPECT_EQ(lum.couleur, 0xC0C0C0);
        EXPECT_EQ(lum.angle1, angles[n - 1][0]);
        EXPECT_EQ(lum.angle2, angles[n - 1][1]);
        EXPECT_EQ(lum.a10053, 1);
        EXPECT_EQ(lum.a10058, 1);
        EXPECT_EQ(lum.a10062, 0);
        EXPECT_EQ(lum.a10064, 0);
        EXPECT_EQ(lum.a10057, 100.0);
        EXPECT_EQ(lum.a10063, 45.0);
        EXPECT_EQ(lum.a10060, 0.65);
        EXPECT_EQ(lum.a10059, 0.15);
        EXPECT_EQ(lum.a10061, 0.0);
    }
    OglParamVue vue;
    std::memset(&vue, 0, sizeof vue);
    OglRecupFenVue(p_, IHM_VUE_3D, &vue);
    EXPECT_EQ(vue.angle1, -125.0);
    EXPECT_EQ(vue.angle2, 45.0);
    EXPECT_EQ(vue.distance, 2.0);   // the display range's maximum
    EXPECT_EQ(vue.centreZ, 0.1);
    EXPECT_EQ(vue.couleurVue, 0xC0C0C0);
    EXPECT_EQ(vue.a10031, -3);
    EXPECT_EQ(vue.a10048, 0);
    EXPECT_EQ(attrI(10005), 0);
    EXPECT_EQ(R6t3dParametres()->vue.distanceAxes, 2.5);
    // The axis views take the axis distance.
    choisirVue(1);
    EXPECT_EQ(attrD(OGLATTR_VIEW_DISTANCE), 2.5);
    // The file is never written.
    EXPECT_NE(access(R6T_FICHIER_3D, F_OK), 0);
}

TEST_F(OglVue, SettingsFileIsReadFieldByFieldAndAShortOneFillsOnlyItsFirstBytes) {
    // A whole file: every slot at its offset.
    std::vector<uint8_t> img(1024, 0);
    for (int n = 0; n < 4; ++n) {
        uint8_t *l = img.data() + 64 + 192 * n;
        octets::putI32(l + 0, 1);
        octets::putI32(l + 16, 0x010203 * (n + 1));
        octets::putF64(l + 64, 10.0 + n);
        octets::putF64(l + 72, 20.0 + n);
        octets::putF64(l + 96, 0.5);
        octets::putI32(l + 40, 777 + n);   // reserved
    }
    uint8_t *v = img.data() + 832;
    octets::putI32(v + 12, 0x112233);
    octets::putI32(v + 32, 0x445566);
    octets::putF64(v + 64, 33.0);
    octets::putF64(v + 72, 44.0);
    octets::putF64(v + 88, 3.25);
    octets::putF64(v + 96, 0.01);
    octets::putF64(v + 104, 0.02);
    octets::putF64(v + 112, 0.03);
    img[5] = 0x77;   // the leading reserved bytes are kept too
    ecrireFichier(img);
    ouvrir();
    const R6t3dParam *p = R6t3dParametres();
    EXPECT_EQ(p->reserve[5], 0x77);
    EXPECT_EQ(p->lum[2].couleur, 0x010203 * 3);
    EXPECT_EQ(p->lum[2].angle1, 12.0);
    EXPECT_EQ(p->lum[3].angle2, 23.0);
    EXPECT_EQ(p->lum[1].reserve20[5], 778);
    EXPECT_EQ(p->vue.couleurVue, 0x445566);
    EXPECT_EQ(p->vue.distanceAxes, 3.25);
    OglParamLum lum;
    OglRecupFenLum(p_, IHM_VUE_3D, &lum, 4);
    EXPECT_EQ(lum.couleur, 0x010203 * 4);
    EXPECT_EQ(lum.angle1, 13.0);
    EXPECT_EQ(lum.a10060, 0.5);
    EXPECT_EQ(attrD(OGLATTR_VIEW_ANGLE_1), 33.0);
    EXPECT_EQ(attrD(OGLATTR_VIEW_CENTER_Y), 0.02);
    // The background is the display settings' plot background, not the file's.
    EXPECT_EQ(attrI(OGLATTR_BG_COLOR), R6tG.aff.plotBg);
    R6t3dFermer();
    DiscardPanel(p_);
    p_ = 0;

    // A short file replaces the first bytes only: light 1's first two slots.
    std::vector<uint8_t> court(72, 0);
    octets::putI32(court.data() + 64, 0);
    octets::putI32(court.data() + 68, 42);
    ecrireFichier(court);
    ouvrir();
    p = R6t3dParametres();
    EXPECT_EQ(p->reserve[5], 0);
    EXPECT_EQ(p->lum[0].a10053, 0);
    EXPECT_EQ(p->lum[0].a10058, 42);
    EXPECT_EQ(p->lum[0].couleur, 0x010203);   // as the record held it
    EXPECT_EQ(p->lum[3].angle2, 23.0);
    EXPECT_EQ(p->vue.distanceAxes, 3.25);
    // A longer file: its first 1024 bytes.
    img.resize(1500, 0xEE);
    octets::putF64(img.data() + 832 + 88, 1.5);
    ecrireFichier(img);
    R6t3dFermer();
    DiscardPanel(p_);
    p_ = 0;
    ouvrir();
    EXPECT_EQ(R6t3dParametres()->vue.distanceAxes, 1.5);
    EXPECT_EQ(R6t3dParametres()->lum[0].a10058, 0);
}

// A named pipe in place of the settings file: the view opens at once, with
// the defaults, as without the file; the pipe is left as it is.
TEST_F(OglVue, SettingsPipeGivesTheDefaultsWithoutWaiting) {
    // A file's values first, so that the defaults show afterwards.
    std::vector<uint8_t> img(1024, 0);
    octets::putI32(img.data() + 64 + 16, 0x102030);
    octets::putF64(img.data() + 832 + 64, 33.0);
    octets::putF64(img.data() + 832 + 88, 3.25);
    ecrireFichier(img);
    ouvrir();
    ASSERT_EQ(R6t3dParametres()->vue.distanceAxes, 3.25);
    R6t3dFermer();
    DiscardPanel(p_);
    p_ = 0;

    unlink(R6T_FICHIER_3D);
    ASSERT_EQ(mkfifo(R6T_FICHIER_3D, 0644), 0);
    {
        testtube::TubeBloquant attente(R6T_FICHIER_3D);
        ouvrir();
        EXPECT_FALSE(attente.fin()) << "the start waited on the pipe";
    }
    const R6t3dParam *p = R6t3dParametres();
    EXPECT_EQ(p->vue.angle1, -125.0);
    EXPECT_EQ(p->vue.distanceAxes, 2.5);
    EXPECT_EQ(p->lum[0].couleur, 0xC0C0C0);
    EXPECT_EQ(attrD(OGLATTR_VIEW_ANGLE_1), -125.0);
    struct stat st;
    ASSERT_EQ(lstat(R6T_FICHIER_3D, &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Whatever the file holds, the view draws: values that cannot be drawn are
// replaced by their defaults.
TEST_F(OglVue, AnySettingsFileGivesADrawableView) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const double valeurs[] = {nan, inf, -inf, 1e308, -1e308, 0.0};
    for (double x : valeurs) {
        SCOPED_TRACE(x);
        std::vector<uint8_t> img(1024);
        for (size_t i = 64; i + 8 <= 1024; i += 8)
            octets::putF64(img.data() + i, x);
        ecrireFichier(img);
        ouvrir();
        const R6t3dParam *p = R6t3dParametres();
        EXPECT_TRUE(std::isfinite(p->vue.angle1));
        EXPECT_TRUE(p->vue.distanceAxes > 0 && p->vue.distanceAxes <= 1000);
        EXPECT_TRUE(std::fabs(p->vue.centreX) <= 1000);
        for (const OglParamLum &l : p->lum)
            EXPECT_TRUE(std::isfinite(l.angle1) && std::isfinite(l.angle2) && std::isfinite(l.a10060));
        for (int v = 0; v <= 3; ++v) {
            choisirVue(v);
            const Trame &t = derniereTrame();
            // The axes show: pixels of two axis colours at least.
            const int vus = (compter(t, JAUNE) > 20) + (compter(t, VERT) > 20) + (compter(t, BLEU) > 20);
            EXPECT_GE(vus, 2) << "view " << v;
        }
        R6t3dFermer();
        DiscardPanel(p_);
        p_ = 0;
    }
}

TEST_F(OglVue, ApplyFollowsTheDisplayRange) {
    ouvrir();
    EXPECT_EQ(attrD(OGLATTR_VIEW_DISTANCE), 2.0);
    R6tG.calibre = R6T_CALIBRE_6G;
    R6tInitEchelle(&R6tG);   // -7 to 7 g
    R6t3dInit(1, 1);
    EXPECT_EQ(attrD(OGLATTR_VIEW_DISTANCE), 7.0);
    EXPECT_EQ(R6t3dParametres()->vue.distance, 7.0);
    // The Z label stands at 0.5 x 7 + 0.25 along the scene's Z axis: its
    // glyph's pixels are blue around that point.
    const Trame &t = dessiner();
    GLdouble wx, wy, wz;
    ASSERT_TRUE(gluProject(0, 0, 3.75, t.modelview, t.projection, t.viewport, &wx, &wy, &wz));
    int bleus = 0;
    for (int dy = -2; dy <= 12; ++dy)
        for (int dx = 0; dx <= 8; ++dx)
            bleus += teinte(t.pixel(int(wx) + dx, int(wy) + dy)) == BLEU;
    EXPECT_GT(bleus, 10);
}

TEST_F(OglVue, NotConnectedHidesTheViewsControlsAndTheDrawing) {
    ouvrir(0);
    int v = -1;
    for (int c : {3, 6, 7}) {
        GetCtrlAttribute(p_, c, ATTR_VISIBLE, &v);
        EXPECT_EQ(v, 0) << c;
    }
    GetCtrlAttribute(p_, IHM_VUE_CADRE, ATTR_DIMMED, &v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(attrI(OGLATTR_DRAWING_VISIBLE), 0);
    R6t3dInit(1, 1);
    for (int c : {3, 6, 7}) {
        GetCtrlAttribute(p_, c, ATTR_VISIBLE, &v);
        EXPECT_EQ(v, 1) << c;
    }
    GetCtrlAttribute(p_, IHM_VUE_CADRE, ATTR_DIMMED, &v);
    EXPECT_EQ(v, 0);
    GetCtrlAttribute(p_, IHM_VUE_SELECTEUR, ATTR_TEXT_COLOR, &v);
    EXPECT_EQ(v, R6tG.aff.colour[R6T_SLOT_TEMPS]);
    GetCtrlAttribute(p_, IHM_VUE_3D, ATTR_FRAME_COLOR, &v);
    EXPECT_EQ(v, R6tG.aff.plotBg);
    EXPECT_EQ(attrI(OGLATTR_DRAWING_VISIBLE), 1);
    // Shown and hidden for the main panel only.
    R6t3dVisible(p_ + 1000, 0);
    EXPECT_EQ(attrI(OGLATTR_DRAWING_VISIBLE), 1);
    R6t3dVisible(p_, 0);
    EXPECT_EQ(attrI(OGLATTR_DRAWING_VISIBLE), 0);
    const int avant = rafraichissements();
    R6t3dDessiner();
    EXPECT_EQ(rafraichissements(), avant);   // hidden: nothing drawn
    R6t3dVisible(p_, 1);
    passes(10);
    EXPECT_GT(rafraichissements(), avant);   // drawn again once shown
}

struct Sonde {
    double x, y, z;
    Teinte attendue;   // AUTRE: not the rod's colour
    Teinte rod;
    const char *quoi;
};

// While measuring X 1.0 g, Y -0.5 g, Z 0: the X rod 0.5 long, the Y rod 0.25
// towards negative Y, the Z rod's ball at the centre. Seen along Z, rods in
// the plane; the points lie just off the axes' dashed lines.
TEST_F(OglVue, RodsFollowTheLastMeasurement) {
    ouvrir();
    R6tG.measuring = 1;
    R6tValG[R6T_SLOT_X] = 1.0f;
    R6tValG[R6T_SLOT_Y] = -0.5f;
    R6tValG[R6T_SLOT_Z] = 0.0f;
    choisirVue(3);
    const Trame &t = derniereTrame();
    const Sonde sondes[] = {
        {0.10, 0.012, 0, JAUNE, JAUNE, "X rod near the centre"},
        {0.25, 0.012, 0, JAUNE, JAUNE, "X rod middle"},
        {0.42, -0.012, 0, JAUNE, JAUNE, "X rod near its end"},
        {0.50, 0.025, 0, JAUNE, JAUNE, "X ball"},
        {0.62, 0.025, 0, AUTRE, JAUNE, "beyond the X ball"},
        {-0.25, 0.012, 0, AUTRE, JAUNE, "negative X"},
        {0.012, -0.12, 0, VERT, VERT, "Y rod middle"},
        {0.025, -0.25, 0, VERT, VERT, "Y ball"},
        {0.025, -0.36, 0, AUTRE, VERT, "beyond the Y ball"},
        {0.012, 0.12, 0, AUTRE, VERT, "positive Y"},
        {0.0, 0.0, 0.0, BLEU, BLEU, "Z ball at the centre"},
        {0.025, 0.025, 0.0, BLEU, BLEU, "Z ball off the centre"},
    };
    for (const Sonde &s : sondes) {
        const int px = t.pixelDe(s.x, s.y, s.z);
        if (s.attendue == AUTRE)
            EXPECT_NE(teinte(px), s.rod) << s.quoi << " " << std::hex << px;
        else
            EXPECT_EQ(teinte(px), s.attendue) << s.quoi << " " << std::hex << px;
    }
    // The rods' lengths in pixels: yellow along the X rod's edge line ends
    // where the rod ends, before the ball.
    GLdouble x0, y0, z0, x1, y1, z1;
    gluProject(0, 0, 0, t.modelview, t.projection, t.viewport, &x0, &y0, &z0);
    gluProject(1, 0, 0, t.modelview, t.projection, t.viewport, &x1, &y1, &z1);
    const double parUnite = std::hypot(x1 - x0, y1 - y0);
    EXPECT_GT(parUnite, 150.0);
    // Not measuring: no rod, the housing instead.
    R6tG.measuring = 0;
    const Trame &h = dessiner();
    EXPECT_NE(teinte(h.pixelDe(0.25, 0.012, 0)), JAUNE);
    EXPECT_NE(teinte(h.pixelDe(0.012, -0.12, 0)), VERT);
}

TEST_F(OglVue, HousingIsDrawnWhenNotMeasuring) {
    ouvrir();
    // Points of the housing's top face, seen in the free view, off the axes.
    const double points[][3] = {{-0.06, 0.15, 0.2}, {-0.06, -0.2, -0.15}, {-0.06, 0.25, -0.2}};
    R6tG.measuring = 1;
    const Trame mesure = dessiner();
    R6tG.measuring = 0;
    const Trame boitier = dessiner();
    for (const auto &p : points) {
        const int fond = mesure.pixelDe(p[0], p[1], p[2]);
        const int vu = boitier.pixelDe(p[0], p[1], p[2]);
        EXPECT_EQ(fond, R6tG.aff.plotBg) << p[1] << " " << p[2];
        EXPECT_EQ(teinte(vu), GRIS) << std::hex << vu;
        EXPECT_NE(vu, R6tG.aff.plotBg);
    }
}

TEST_F(OglVue, SelectorChoosesTheAxisViewsAndAnApplyReturnsToTheFreeView) {
    ouvrir();
    choisirVue(2);
    EXPECT_EQ(attrD(OGLATTR_VIEW_ANGLE_1), 90.0);
    EXPECT_EQ(attrD(OGLATTR_VIEW_ANGLE_2), -90.0);
    EXPECT_EQ(attrD(OGLATTR_VIEW_DISTANCE), 2.5);
    // The Y axis (green) is not drawn.
    EXPECT_EQ(compter(derniereTrame(), VERT), 0);
    EXPECT_GT(compter(derniereTrame(), JAUNE), 50);
    // An apply returns to the free view and sets the selector back.
    R6t3dInit(1, 1);
    int v = -1;
    GetCtrlVal(p_, IHM_VUE_SELECTEUR, &v);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(attrD(OGLATTR_VIEW_ANGLE_1), -125.0);
    EXPECT_EQ(attrD(OGLATTR_VIEW_DISTANCE), 2.0);
    EXPECT_GT(compter(dessiner(), VERT), 50);
    // Each axis view leaves its own axis out.
    const Teinte couleurs[3] = {JAUNE, VERT, BLEU};
    for (int a = 1; a <= 3; ++a) {
        choisirVue(a);
        EXPECT_EQ(compter(derniereTrame(), couleurs[a - 1]), 0) << a;
    }
}

TEST_F(OglVue, FontListsAreMadeOnceForTheView) {
    ouvrir();
    const int listes = dessiner().listes;
    for (int i = 0; i < 30; ++i)
        dessiner();
    EXPECT_EQ(derniereTrame().listes, listes);
    // Hidden, shown, moved and resized: the same lists, the labels still drawn.
    R6t3dVisible(p_, 0);
    passes(5);
    R6t3dVisible(p_, 1);
    SetCtrlAttribute(p_, IHM_VUE_3D, ATTR_WIDTH, 800);
    SetCtrlAttribute(p_, IHM_VUE_3D, ATTR_LEFT, 100);
    passes(10);
    const Trame &t = dessiner();
    EXPECT_EQ(t.listes, listes);
    EXPECT_EQ(t.largeur, 798);
    GLdouble wx, wy, wz;
    ASSERT_TRUE(gluProject(0, 0, 1.25, t.modelview, t.projection, t.viewport, &wx, &wy, &wz));
    int bleus = 0;
    for (int dy = -2; dy <= 12; ++dy)
        for (int dx = 0; dx <= 8; ++dx)
            bleus += teinte(t.pixel(int(wx) + dx, int(wy) + dy)) == BLEU;
    EXPECT_GT(bleus, 10) << "the Z label";
}

TEST_F(OglVue, BlocksRoundTripThroughTheControl) {
    ouvrir();
    OglParamVue vue;
    for (size_t i = 0; i < sizeof vue; ++i)
        reinterpret_cast<uint8_t *>(&vue)[i] = uint8_t(i * 7 + 1);
    vue.angle1 = 12.5;
    vue.angle2 = -7.25;
    vue.distance = 4.0;
    vue.distanceAxes = 99.0;
    vue.centreX = 0.1;
    vue.centreY = 0.2;
    vue.centreZ = 0.3;
    OglParamVue envoye = vue;
    OglInitFenVue(p_, IHM_VUE_3D, &vue);
    EXPECT_EQ(attrI(10005), 0);
    OglParamVue lu;
    std::memset(&lu, 0, sizeof lu);
    lu.distanceAxes = -1.0;
    lu.reserve36[3] = 1234;
    OglRecupFenVue(p_, IHM_VUE_3D, &lu);
    EXPECT_EQ(lu.a10031, envoye.a10031);
    EXPECT_EQ(lu.a10030, envoye.a10030);
    EXPECT_EQ(lu.a10035, envoye.a10035);
    EXPECT_EQ(lu.couleurFond, envoye.couleurFond);
    EXPECT_EQ(lu.a10047, envoye.a10047);
    EXPECT_EQ(lu.a10046, envoye.a10046);
    EXPECT_EQ(lu.a10048, envoye.a10048);
    EXPECT_EQ(lu.a10051, envoye.a10051);
    EXPECT_EQ(lu.couleurVue, envoye.couleurVue);
    EXPECT_EQ(lu.angle1, 12.5);
    EXPECT_EQ(lu.angle2, -7.25);
    EXPECT_EQ(lu.distance, 4.0);
    EXPECT_EQ(lu.centreX, 0.1);
    EXPECT_EQ(lu.centreY, 0.2);
    EXPECT_EQ(lu.centreZ, 0.3);
    EXPECT_EQ(lu.distanceAxes, -1.0);   // never sent nor read
    EXPECT_EQ(lu.reserve36[3], 1234);
    EXPECT_EQ(std::memcmp(vue.reserve120, envoye.reserve120, sizeof vue.reserve120), 0);

    // Light 3: selected first, its own values; light 2 keeps its own.
    OglParamLum lum;
    std::memset(&lum, 0, sizeof lum);
    OglParamDefautLum(&lum);
    lum.angle1 = 5.0;
    lum.angle2 = 6.0;
    lum.couleur = 0x00FF7F;
    lum.a10062 = 9;
    lum.a10061 = 0.375;
    OglInitFenLum(p_, IHM_VUE_3D, &lum, 3);
    EXPECT_EQ(attrI(OGLATTR_LIGHT_SELECT), 3);
    OglParamLum l3, l2;
    std::memset(&l3, 0, sizeof l3);
    std::memset(&l2, 0, sizeof l2);
    l3.reserve20[0] = 55;
    OglRecupFenLum(p_, IHM_VUE_3D, &l3, 3);
    OglRecupFenLum(p_, IHM_VUE_3D, &l2, 2);
    EXPECT_EQ(attrI(OGLATTR_LIGHT_SELECT), 2);
    EXPECT_EQ(l3.angle1, 5.0);
    EXPECT_EQ(l3.angle2, 6.0);
    EXPECT_EQ(l3.couleur, 0x00FF7F);
    EXPECT_EQ(l3.a10062, 9);
    EXPECT_EQ(l3.a10061, 0.375);
    EXPECT_EQ(l3.a10057, 100.0);
    EXPECT_EQ(l3.reserve20[0], 55);
    EXPECT_EQ(l2.angle1, -45.0);
    EXPECT_EQ(l2.couleur, 0xC0C0C0);
}

TEST(OglBlocs, DefaultsLeaveReservedSlotsAndLightAnglesAlone) {
    OglParamLum lum;
    std::memset(&lum, 0, sizeof lum);
    OglParamDefautLum(&lum);
    EXPECT_EQ(lum.angle1, 0.0);
    EXPECT_EQ(lum.angle2, 0.0);
    std::memset(&lum, 0xA5, sizeof lum);
    lum.angle1 = 17.0;
    lum.angle2 = -3.0;
    OglParamDefautLum(&lum);
    EXPECT_EQ(lum.angle1, 17.0);
    EXPECT_EQ(lum.angle2, -3.0);
    uint8_t img[OGL_PARAM_TAILLE];
    OglParamLumVersOctets(&lum, img);
    for (int o = 20; o < 64; ++o)
        EXPECT_EQ(img[o], 0xA5) << o;
    for (int o = 120; o < 192; ++o)
        EXPECT_EQ(img[o], 0xA5) << o;
    EXPECT_EQ(octets::getI32(img + 16), 0xFFFFFF);
    EXPECT_EQ(octets::getF64(img + 80), 100.0);
    EXPECT_EQ(octets::getF64(img + 104), 0.15);

    OglParamVue vue;
    std::memset(&vue, 0xA5, sizeof vue);
    OglParamDefautVue(&vue);
    OglParamVueVersOctets(&vue, img);
    for (int o = 36; o < 64; ++o)
        EXPECT_EQ(img[o], 0xA5) << o;
    for (int o = 120; o < 192; ++o)
        EXPECT_EQ(img[o], 0xA5) << o;
    EXPECT_EQ(octets::getI32(img + 0), -3);
    EXPECT_EQ(octets::getI32(img + 32), 0xFFFFFF);
    EXPECT_EQ(octets::getF64(img + 64), 35.0);
    EXPECT_EQ(octets::getF64(img + 72), 45.0);
    EXPECT_EQ(octets::getF64(img + 88), 3.0);
    // Back from the bytes, the same block.
    OglParamVue retour;
    OglParamVueDepuisOctets(&retour, img);
    EXPECT_EQ(std::memcmp(&retour, &vue, sizeof vue), 0);
}

}  // namespace
