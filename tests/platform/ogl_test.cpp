// The OpenGL control: conversion, attributes kept and returned, the refresh
// event with the context current, the camera and lights from the attributes,
// the drawing under child panels, hidden, moved and resized.
#include "common/ogl_support.h"
#include "common/runtime_main.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace ogltest;

namespace {

// Child of the test without OpenGL (--sans-gl DIR): converts, sets and reads,
// refreshes, and reports on stdout.
int sansGl(int argc, char **argv) {
    if (InitRunTime(argc, argv) == 0)
        return 2;
    enregistrer();
    if (chdir(argv[2]) != 0)
        return 3;
    const int p = LoadPanel(0, FICHIER, PANNEAU_CTRL);
    if (p <= 0)
        return 4;
    const int id = OGLConvertCtrl(p, CTRL_DESSIN);
    const int id2 = OGLConvertCtrl(p, CTRL_SANS_RAPPEL);
    DisplayPanel(p);
    OGLSetCtrlAttribute(p, id, OGLATTR_VIEW_DISTANCE, 4.5);
    double d = 0.0;
    OGLGetCtrlAttribute(p, id, OGLATTR_VIEW_DISTANCE, &d);
    const int rc = OGLRefreshGraph(p, id);
    for (int i = 0; i < 20; ++i) {
        int pp = 0, cc = 0;
        GetUserEvent(0, &pp, &cc);
    }
    std::printf("id=%d id2=%d distance=%.1f refresh=%d calls=%zu available=%d\n", id, id2, d, rc, appels().size(),
                OGLAvailable());
    OGLDiscardCtrl(p, id);
    DiscardPanel(p);
    CloseRunTime();
    return 0;
}

const testmain::ChildMode modeSansGl("--sans-gl", sansGl);

class OglControle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(OGLAvailable(), 1) << "no OpenGL on the test display";
        appels().clear();
        action() = nullptr;
        p_ = LoadPanel(0, uir(), PANNEAU_CTRL);
        ASSERT_GT(p_, 0);
    }
    void TearDown() override {
        action() = nullptr;
        if (enfant_ > 0)
            DiscardPanel(enfant_);
        OGLDiscardCtrl(p_, CTRL_DESSIN);
        DiscardPanel(p_);
    }
    // Converts picture 8 with the background colour and shows the panel.
    void afficher(int fond = 0x00FF00) {
        ASSERT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);
        ASSERT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, fond), 0);
        ASSERT_EQ(DisplayPanel(p_), 0);
        passes(20);
    }
    static void passes(int n) {
        for (int i = 0; i < n; ++i) {
            int pp = 0, cc = 0;
            GetUserEvent(0, &pp, &cc);
        }
    }
    // Screen colour at (x, y) of the panel's client area, read now.
    int ecran(int x, int y) const {
        int left = 0, top = 0;
        GetPanelAttribute(p_, ATTR_LEFT, &left);
        GetPanelAttribute(p_, ATTR_TOP, &top);
        return ScriptedUser::ScreenPixel(left + x, top + y);
    }
    int p_ = 0;
    int enfant_ = 0;
};

TEST_F(OglControle, ConvertsPicturesOnlyAndRefusesBadHandlesAndIds) {
    EXPECT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);
    EXPECT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);   // again: the same control
    EXPECT_EQ(OGLConvertCtrl(p_, CTRL_BOUTON), OGLE_NotPicture);
    EXPECT_EQ(OGLConvertCtrl(p_, 99), OGLE_BadControl);
    EXPECT_EQ(OGLConvertCtrl(p_ + 1000, CTRL_DESSIN), OGLE_BadHandle);
    // A picture that was not converted has no OpenGL attributes.
    int v = 0;
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_SANS_RAPPEL, OGLATTR_BG_COLOR, 1), OGLE_BadControl);
    EXPECT_EQ(OGLGetCtrlAttribute(p_, CTRL_SANS_RAPPEL, OGLATTR_BG_COLOR, &v), OGLE_BadControl);
    EXPECT_EQ(OGLRefreshGraph(p_, CTRL_SANS_RAPPEL), OGLE_BadControl);
    EXPECT_EQ(OGLGetCtrlAttribute(p_, CTRL_DESSIN, 10004, &v), OGLE_BadAttribute);
    EXPECT_EQ(OGLGetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, static_cast<int *>(nullptr)), OGLE_BadValue);
}

struct ValeurAttr {
    int attr;
    bool reel;
    double valeur;
};

TEST_F(OglControle, EveryAttributeKeepsWhatIsSetPerLight) {
    ASSERT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);
    const std::vector<ValeurAttr> vue = {
        {OGLATTR_DRAWING_VISIBLE, false, 0}, {OGLATTR_10005, false, 7},      {OGLATTR_10030, false, -11},
        {OGLATTR_10031, false, 12},          {OGLATTR_VIEW_ANGLE_2, true, -12.5},
        {OGLATTR_VIEW_ANGLE_1, true, 123.25}, {OGLATTR_VIEW_DISTANCE, true, 4.75},
        {OGLATTR_10035, false, 13},          {OGLATTR_VIEW_CENTER_X, true, 0.5},
        {OGLATTR_VIEW_CENTER_Y, true, -0.25}, {OGLATTR_VIEW_CENTER_Z, true, 0.125},
        {OGLATTR_BG_COLOR, false, 0x123456}, {OGLATTR_10046, false, 14},     {OGLATTR_10047, false, 15},
        {OGLATTR_10048, false, 16},          {OGLATTR_VIEW_COLOR, false, 0xABCDEF}, {OGLATTR_10051, false, 17}};
    const std::vector<ValeurAttr> lumiere = {
        {OGLATTR_LIGHT_ENABLE, false, 1},     {OGLATTR_LIGHT_COLOR, false, 0x102030},
        {OGLATTR_LIGHT_ANGLE_2, true, -33.5}, {OGLATTR_LIGHT_ANGLE_1, true, 66.5},
        {OGLATTR_10057, true, 99.5},          {OGLATTR_10058, false, 21},
        {OGLATTR_LIGHT_AMBIENT, true, 0.3},   {OGLATTR_LIGHT_DIFFUSE, true, 0.7},
        {OGLATTR_LIGHT_SPECULAR, true, 0.2},  {OGLATTR_10062, false, 22},
        {OGLATTR_10063, true, 44.5},          {OGLATTR_10064, false, 23}};
    auto poser = [&](const ValeurAttr &a, double decalage) {
        return a.reel ? OGLSetCtrlAttribute(p_, CTRL_DESSIN, a.attr, a.valeur + decalage)
                      : OGLSetCtrlAttribute(p_, CTRL_DESSIN, a.attr, int(a.valeur + decalage));
    };
    auto lire = [&](const ValeurAttr &a) {
        double d = -1;
        int i = -1;
        if (a.reel) {
            EXPECT_EQ(OGLGetCtrlAttribute(p_, CTRL_DESSIN, a.attr, &d), 0) << a.attr;
            return d;
        }
        EXPECT_EQ(OGLGetCtrlAttribute(p_, CTRL_DESSIN, a.attr, &i), 0) << a.attr;
        return double(i);
    };
    for (const auto &a : vue)
        ASSERT_EQ(poser(a, 0), 0) << a.attr;
    // Each light keeps its own values: light n gets the values plus n.
    for (int n = 1; n <= OGL_MAX_LIGHTS; ++n) {
        ASSERT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, n), 0);
        for (const auto &a : lumiere)
            ASSERT_EQ(poser(a, a.attr == OGLATTR_LIGHT_ENABLE ? 0 : n), 0) << a.attr;
    }
    for (const auto &a : vue)
        EXPECT_EQ(lire(a), a.valeur) << a.attr;
    for (int n = OGL_MAX_LIGHTS; n >= 1; --n) {
        ASSERT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, n), 0);
        int sel = 0;
        EXPECT_EQ(OGLGetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, &sel), 0);
        EXPECT_EQ(sel, n);
        for (const auto &a : lumiere)
            EXPECT_EQ(lire(a), a.valeur + (a.attr == OGLATTR_LIGHT_ENABLE ? 0 : n)) << a.attr << " light " << n;
    }
    // Light numbers outside 1 to 8 are refused and the selection stays.
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, 0), OGLE_BadValue);
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, 9), OGLE_BadValue);
    int sel = 0;
    OGLGetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, &sel);
    EXPECT_EQ(sel, 1);
    // Types convert; an int attribute refuses a double it cannot hold.
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_DISTANCE, 6), 0);
    EXPECT_EQ(lire({OGLATTR_VIEW_DISTANCE, true, 0}), 6.0);
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, 255.6), 0);
    EXPECT_EQ(lire({OGLATTR_BG_COLOR, false, 0}), 256.0);
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, std::nan("")), OGLE_BadValue);
    EXPECT_EQ(lire({OGLATTR_BG_COLOR, false, 0}), 256.0);
    // A double attribute keeps what is not a number too.
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_1, std::nan("")), 0);
    EXPECT_TRUE(std::isnan(lire({OGLATTR_VIEW_ANGLE_1, true, 0})));
}

TEST_F(OglControle, RefreshRaisesTheEventWithTheContextCurrentAndShowsTheFrameAtOnce) {
    ASSERT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);
    // Not shown yet: nothing is drawn.
    EXPECT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    EXPECT_TRUE(appels().empty());
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, 0x00FF00);
    ASSERT_EQ(DisplayPanel(p_), 0);
    passes(10);
    EXPECT_EQ(ecran(170, 120), 0x00FF00);
    appels().clear();
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, 0xFF0080);
    ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    ASSERT_EQ(appels().size(), 1u);
    EXPECT_EQ(appels()[0].panel, p_);
    EXPECT_EQ(appels()[0].control, CTRL_DESSIN);
    EXPECT_EQ(appels()[0].event, EVENT_OGL_REFRESH);
    EXPECT_EQ(appels()[0].matrixMode, GL_MODELVIEW);
    EXPECT_TRUE(appels()[0].contexte);
    // On the screen before any event is processed; inside the frame, not on it.
    EXPECT_EQ(ecran(170, 120), 0xFF0080);
    EXPECT_EQ(ecran(22, 22), 0xFF0080);
    EXPECT_NE(ecran(20, 120), 0xFF0080);   // the picture's frame
    EXPECT_NE(ecran(330, 120), 0xFF0080);  // the panel beside it
}

TEST_F(OglControle, ChildPanelShownOverTheDrawingCoversIt) {
    afficher();
    enfant_ = LoadPanel(p_, uir(), PANNEAU_ENFANT);
    ASSERT_GT(enfant_, 0);
    ASSERT_EQ(SetPanelPos(enfant_, 60, 100), 0);   // client area (100, 60) to (300, 180)
    ASSERT_EQ(DisplayPanel(enfant_), 0);
    EXPECT_EQ(ecran(150, 100), COULEUR_ENFANT);
    EXPECT_EQ(ecran(60, 100), 0x00FF00);
    // Frames drawn while the child is up stay below it.
    for (int i = 0; i < 3; ++i) {
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, 0xFF0000 >> (8 * i));
        ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
        EXPECT_EQ(ecran(150, 100), COULEUR_ENFANT) << i;
        EXPECT_EQ(ecran(60, 100), 0xFF0000 >> (8 * i)) << i;
    }
    passes(10);
    EXPECT_EQ(ecran(150, 100), COULEUR_ENFANT);
    ASSERT_EQ(HidePanel(enfant_), 0);
    passes(10);
    EXPECT_EQ(ecran(150, 100), 0x0000FF);
}

TEST_F(OglControle, DrawingHidesAndShowsWithItsAttributeAndItsControl) {
    afficher();
    ASSERT_EQ(ecran(170, 120), 0x00FF00);
    ASSERT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_DRAWING_VISIBLE, 0), 0);
    passes(10);
    EXPECT_EQ(ecran(170, 120), 0xD4D0C8);   // the panel's background through the picture
    appels().clear();
    EXPECT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    EXPECT_TRUE(appels().empty());
    // Shown again: the frame is drawn again from the attributes.
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, 0x0000FF);
    ASSERT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_DRAWING_VISIBLE, 1), 0);
    passes(10);
    EXPECT_EQ(ecran(170, 120), 0x0000FF);
    EXPECT_FALSE(appels().empty());
    // The control hidden hides the drawing too.
    ASSERT_EQ(SetCtrlAttribute(p_, CTRL_DESSIN, ATTR_VISIBLE, 0), 0);
    passes(10);
    EXPECT_EQ(ecran(170, 120), 0xD4D0C8);
    ASSERT_EQ(SetCtrlAttribute(p_, CTRL_DESSIN, ATTR_VISIBLE, 1), 0);
    passes(10);
    EXPECT_EQ(ecran(170, 120), 0x0000FF);
}

// Moving and resizing the control keeps the drawing in it and keeps its
// context: lists made before are still there.
TEST_F(OglControle, DrawingFollowsTheControlAndKeepsItsContext) {
    GLuint liste = 0;
    bool listeVue = false;
    action() = [&] {
        if (liste == 0) {
            liste = glGenLists(1);
            glNewList(liste, GL_COMPILE);
            glEndList();
        }
        listeVue = glIsList(liste) == GL_TRUE;
    };
    afficher();
    ASSERT_NE(liste, 0u);
    ASSERT_EQ(SetCtrlAttribute(p_, CTRL_DESSIN, ATTR_LEFT, 60), 0);
    ASSERT_EQ(SetCtrlAttribute(p_, CTRL_DESSIN, ATTR_WIDTH, 320), 0);
    ASSERT_EQ(SetCtrlAttribute(p_, CTRL_DESSIN, ATTR_HEIGHT, 260), 0);
    passes(20);
    listeVue = false;
    ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    EXPECT_TRUE(listeVue);
    EXPECT_EQ(ecran(40, 120), 0xD4D0C8);   // where it was
    EXPECT_EQ(ecran(370, 270), 0x00FF00);  // where it grew
    EXPECT_EQ(ecran(62, 22), 0x00FF00);
    // The frame fills the new size.
    GLint vp[4] = {};
    action() = [&] { glGetIntegerv(GL_VIEWPORT, vp); };
    ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    EXPECT_EQ(vp[2], 318);
    EXPECT_EQ(vp[3], 258);
    // Hidden and shown again: the same context.
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_DRAWING_VISIBLE, 0);
    passes(5);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_DRAWING_VISIBLE, 1);
    passes(5);
    listeVue = false;
    action() = [&] { listeVue = glIsList(liste) == GL_TRUE; };
    ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    EXPECT_TRUE(listeVue);
}

struct CasVue {
    const char *nom;
    double angle1, angle2;
    int axeVise;   // axis of the scene frame along the line of sight (0 x, 1 y, 2 z)
};

// The scene frame turns the callback's frame by 90 about y and 180 about z;
// the views (90, 0), (90, -90) and (0, -90) look along its x, y and z axes.
TEST_F(OglControle, CameraLooksAtTheCentreFromTheDistanceAlongTheViewAngles) {
    const CasVue cas[] = {{"vue X", 90.0, 0.0, 0}, {"vue Y", 90.0, -90.0, 1}, {"vue Z", 0.0, -90.0, 2}};
    std::array<GLdouble, 16> mv{};
    action() = [&] {
        glRotatef(90, 0, 1, 0);
        glRotatef(180, 0, 0, 1);
        glGetDoublev(GL_MODELVIEW_MATRIX, mv.data());
    };
    afficher();
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_CENTER_X, 0.0);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_CENTER_Y, 0.0);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_CENTER_Z, 0.1);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_DISTANCE, 2.5);
    for (const CasVue &c : cas) {
        SCOPED_TRACE(c.nom);
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_1, c.angle1);
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_2, c.angle2);
        ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
        // Eye-space z of each scene axis (column k of the matrix).
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(std::fabs(mv[4 * k + 2]), k == c.axeVise ? 1.0 : 0.0, 1e-6) << "axis " << k;
        // The centre, (0, 0, 0.1) of the callback's frame = scene (0.1, 0, 0)
        // here, lies straight ahead at the distance.
        const double cx = 0.1;
        EXPECT_NEAR(mv[0] * cx + mv[12], 0.0, 1e-6);
        EXPECT_NEAR(mv[1] * cx + mv[13], 0.0, 1e-6);
        EXPECT_NEAR(mv[2] * cx + mv[14], -2.5, 1e-6);
    }
}

// Values that give no camera still give a finite frame.
TEST_F(OglControle, ValuesOutOfBoundsStillGiveAFrame) {
    std::array<GLdouble, 16> mv{}, pr{};
    action() = [&] {
        glGetDoublev(GL_MODELVIEW_MATRIX, mv.data());
        glGetDoublev(GL_PROJECTION_MATRIX, pr.data());
    };
    afficher();
    const double inf = HUGE_VAL, nan = std::nan("");
    const double valeurs[][4] = {{nan, nan, nan, nan}, {inf, -inf, inf, -inf}, {1e300, -1e300, 0.0, 1e300},
                                 {0.0, 0.0, -1e-300, 0.0}};
    for (const auto &v : valeurs) {
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_1, v[0]);
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_2, v[1]);
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_DISTANCE, v[2]);
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_CENTER_X, v[3]);
        OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_ANGLE_1, v[0]);
        ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(mv[i])) << v[0] << " " << v[2] << " modelview " << i;
            EXPECT_TRUE(std::isfinite(pr[i])) << v[0] << " " << v[2] << " projection " << i;
        }
    }
}

TEST_F(OglControle, LightsComeFromTheLightAttributes) {
    std::array<GLfloat, 4> diffuse{}, ambient{}, position{};
    std::array<bool, 3> allumee{};
    action() = [&] {
        glGetLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse.data());
        glGetLightfv(GL_LIGHT2, GL_AMBIENT, ambient.data());
        glGetLightfv(GL_LIGHT2, GL_POSITION, position.data());   // in eye space
        for (int i = 0; i < 3; ++i)
            allumee[i] = glIsEnabled(GL_LIGHT0 + i) == GL_TRUE;
        allumee[0] = allumee[0] && glIsEnabled(GL_LIGHTING);
    };
    // Seen from (90, 0): a light at (90, 0) shines from the eye.
    OGLConvertCtrl(p_, CTRL_DESSIN);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_1, 90.0);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_VIEW_ANGLE_2, 0.0);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, 2);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_ENABLE, 0);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_SELECT, 3);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_ENABLE, 1);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_COLOR, 0xFF8000);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_DIFFUSE, 0.5);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_AMBIENT, 0.25);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_ANGLE_1, 90.0);
    OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_LIGHT_ANGLE_2, 0.0);
    afficher();
    ASSERT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), 0);
    EXPECT_TRUE(allumee[0]);    // light 1 is on from the start
    EXPECT_FALSE(allumee[1]);
    EXPECT_TRUE(allumee[2]);
    EXPECT_NEAR(diffuse[0], 0.5, 1e-6);
    EXPECT_NEAR(diffuse[1], 0.5 * 128 / 255.0, 1e-6);
    EXPECT_NEAR(diffuse[2], 0.0, 1e-6);
    EXPECT_NEAR(ambient[0], 0.25, 1e-6);
    EXPECT_NEAR(position[0], 0.0, 1e-5);
    EXPECT_NEAR(position[1], 0.0, 1e-5);
    EXPECT_NEAR(position[2], 1.0, 1e-5);
    EXPECT_EQ(position[3], 0.0f);
}

TEST_F(OglControle, DiscardedControlIsAPlainPictureAgain) {
    afficher();
    ASSERT_EQ(ecran(170, 120), 0x00FF00);
    ASSERT_EQ(OGLDiscardCtrl(p_, CTRL_DESSIN), 0);
    passes(10);
    EXPECT_EQ(ecran(170, 120), 0xD4D0C8);
    appels().clear();
    EXPECT_EQ(OGLRefreshGraph(p_, CTRL_DESSIN), OGLE_BadControl);
    EXPECT_EQ(OGLSetCtrlAttribute(p_, CTRL_DESSIN, OGLATTR_BG_COLOR, 1), OGLE_BadControl);
    EXPECT_EQ(OGLDiscardCtrl(p_, CTRL_DESSIN), OGLE_BadControl);
    EXPECT_TRUE(appels().empty());
    // A discarded panel takes its control along.
    ASSERT_EQ(OGLConvertCtrl(p_, CTRL_DESSIN), CTRL_DESSIN);
    const int autre = LoadPanel(0, uir(), PANNEAU_CTRL);
    ASSERT_EQ(OGLConvertCtrl(autre, CTRL_DESSIN), CTRL_DESSIN);
    ASSERT_EQ(DiscardPanel(autre), 0);
    EXPECT_EQ(OGLRefreshGraph(autre, CTRL_DESSIN), OGLE_BadHandle);
    EXPECT_EQ(OGLDiscardCtrl(autre, CTRL_DESSIN), OGLE_BadHandle);
}

// Without OpenGL on the display the program says so once and goes on: the
// controls keep their attributes and draw nothing.
TEST(OglSansContexte, SaysSoOnceAndGoesOn) {
    const std::string cmd = "QT_XCB_GL_INTEGRATION=none '" + testmain::programPath() + "' --sans-gl '" + dossier() +
                            "' 2>&1";
    FILE *f = popen(cmd.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, f))
        out += buf;
    const int status = pclose(f);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("id=8 id2=9 distance=4.5 refresh=0 calls=0 available=0"), std::string::npos) << out;
    const std::string msg = "no OpenGL context can be made";
    const size_t first = out.find(msg);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(msg, first + 1), std::string::npos) << out;
}

}  // namespace
