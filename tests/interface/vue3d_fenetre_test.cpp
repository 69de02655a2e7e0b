// The view in the real main window, end to end against the simulated unit:
// the housing while connected, the rods following the unit's measurements,
// the view hidden around a dialog and following the window's splitters.
#include "ihm.h"
#include "interface/R6tOgl.h"
#include "vue3d.h"
#include "platform/ogl/ogl.h"

#include <GL/glu.h>

#include <cmath>
#include <vector>

namespace {

using namespace ihm;
using ogltest::Trame;

// Pixels of the colour around the window position of a scene point.
int autour(const Trame &t, double x, double y, double z, ogltest::Teinte te, int r = 2) {
    GLdouble wx, wy, wz;
    if (gluProject(x, y, z, t.modelview, t.projection, t.viewport, &wx, &wy, &wz) != GL_TRUE)
        return -1;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            n += ogltest::teinte(t.pixel(int(wx) + dx, int(wy) + dy)) == te;
    return n;
}

class VueFenetre : public Programme {
protected:
    void SetUp() override {
        Programme::SetUp();
        ASSERT_TRUE(unite_.start());
        ports_.brancher(PORT_UNITE, unite_.slavePath());
        // The program's own callbacks, the view's refresh recorded.
        R6tEnregistrerRappels();
        RegisterCtrlCallback("FR6tGestion3d", ogltest::essaiGestion3d);
        ecrireConfigConnexion(R6T_CALIBRE_1G5);
    }
    void TearDown() override {
        RegisterCtrlCallback("FR6tGestion3d", FR6tGestion3d);
        Programme::TearDown();
    }
    PortsEssai ports_;
    r6tsim::Unit unite_;
};

TEST_F(VueFenetre, RodsFollowTheUnitWhileItMeasures) {
    ASSERT_EQ(OGLAvailable(), 1);
    std::vector<Trame> trames;
    int avant = 0;
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] {
        ASSERT_EQ(R6tG.connected, 1);
        EXPECT_EQ(attribut(FR6tG, IHM_VUE_3D, ATTR_VISIBLE), 1);
        int montre = 0;
        EXPECT_EQ(OGLGetCtrlAttribute(FR6tG, IHM_VUE_3D, OGLATTR_DRAWING_VISIBLE, &montre), 0);
        EXPECT_EQ(montre, 1);
        // Connected, not measuring: the housing, no rod.
        ASSERT_GT(ogltest::rafraichissements(), 0);
        const Trame &t = ogltest::derniereTrame();
        EXPECT_FALSE(t.enMesure);
        EXPECT_EQ(ogltest::teinte(t.pixelDe(-0.06, 0.15, 0.2)), ogltest::GRIS);
        avant = ogltest::rafraichissements();
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    for (int i = 0; i < 4; ++i) {
        ScriptedUser::Pause(15);
        puis([&] {
            ASSERT_EQ(R6tG.measuring, 1);
            trames.push_back(ogltest::derniereTrame());
        });
    }
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);

    // A frame per measurement shown.
    EXPECT_GT(ogltest::rafraichissements(), avant + 20);
    ASSERT_EQ(trames.size(), 4u);
    int changements = 0;
    for (size_t k = 0; k < trames.size(); ++k) {
        const Trame &t = trames[k];
        SCOPED_TRACE("frame " + std::to_string(k));
        ASSERT_TRUE(t.enMesure);
        // The Z rod's ball where the unit's Z says; the housing gone.
        const double z = 0.5 * t.mesure[2];
        ASSERT_GT(std::fabs(z), 0.2) << "the unit lies flat: Z near 1 g";
        EXPECT_GE(autour(t, 0, 0, z, ogltest::BLEU), 12);
        EXPECT_LE(autour(t, 0, 0, z + (z > 0 ? 0.12 : -0.12), ogltest::BLEU), 8);
        EXPECT_NE(ogltest::teinte(t.pixelDe(-0.06, 0.15, 0.2)), ogltest::GRIS);
        if (k > 0) {
            bool autres = false;
            for (int i = 0; i < 3; ++i)
                autres = autres || t.mesure[i] != trames[k - 1].mesure[i];
            if (autres && t.pixels != trames[k - 1].pixels)
                ++changements;
        }
    }
    // The unit's values moved, and the rods with them.
    EXPECT_GE(changements, 2);
}

// The view hides while the display-settings dialog is over the window and
// follows IHM_VUE_3D when the window is resized (splitters IHM_SEP_VERTICAL
// and IHM_SEP_HORIZONTAL).
TEST_F(VueFenetre, ViewHidesAroundADialogAndFollowsTheWindowsSize) {
    ASSERT_EQ(OGLAvailable(), 1);
    int largeur = 0;
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] {
        ASSERT_EQ(R6tG.connected, 1);
        largeur = ogltest::derniereTrame().largeur;
        EXPECT_GT(largeur, 100);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_QUITTER);   // quit: the confirmation is a dialog
    puis([&] {
        int montre = -1;
        OGLGetCtrlAttribute(FR6tG, IHM_VUE_3D, OGLATTR_DRAWING_VISIBLE, &montre);
        EXPECT_EQ(montre, 0);
    });
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_NON);   // no
    puis([&] {
        int montre = -1;
        OGLGetCtrlAttribute(FR6tG, IHM_VUE_3D, OGLATTR_DRAWING_VISIBLE, &montre);
        EXPECT_EQ(montre, 1);
    });
    ScriptedUser::Resize(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, 900, 1200);
    ScriptedUser::Pause(20);
    puis([&] {
        R6t3dDessiner();
        const int w = attribut(FR6tG, IHM_VUE_3D, ATTR_WIDTH), h = attribut(FR6tG, IHM_VUE_3D, ATTR_HEIGHT);
        const Trame &t = ogltest::derniereTrame();
        // The frame fills the control inside its frame.
        EXPECT_EQ(t.largeur, w - 2);
        EXPECT_EQ(t.hauteur, h - 2);
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
}

}  // namespace
