// Three-dimensional view of the main window: dashed axes scaled to the
// display range, the centre ball, and while the unit measures the last
// acceleration as three rods; otherwise a translucent model of the housing.
// View and lights come from the settings file, read once at open, never written.
#include "interface/R6tOgl.h"

#include "interface/R6tGere.h"
#include "interface/R6tPanneaux.h"
#include "platform/ogl/ogl.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/OglFont.h"
#include "support/OglOutils.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

const char R6T_FICHIER_3D[] = "R6tV4-0.3dogl";

namespace {

R6t3dParam R6t3dParamG;
int R6t3dPanneau = 0;
int R6t3dCtrlOgl = 0;
char R6t3dTypeVue = 0;     // 0 free view; 1, 2, 3: the view along that axis, not drawn
bool R6t3dFontFaite = false;

double R6t3dRouge(int c) { return ((c >> 16) & 0xFF) * 0.00392156862745098; }
double R6t3dVert(int c) { return ((c >> 8) & 0xFF) * 0.00392156862745098; }
double R6t3dBleu(int c) { return (c & 0xFF) * 0.00392156862745098; }

void R6t3dCouleur(int c) { glColor3f(GLfloat(R6t3dRouge(c)), GLfloat(R6t3dVert(c)), GLfloat(R6t3dBleu(c))); }

void R6t3dParamDefaut(R6t3dParam *p) {
    OglParamDefautVue(&p->vue);
    for (OglParamLum &l : p->lum)
        OglParamDefautLum(&l);
    static const double angles[4][2] = {{45.0, 45.0}, {-45.0, -45.0}, {-90.0, 0.0}, {90.0, 0.0}};
    for (int i = 0; i < 4; ++i) {
        p->lum[i].couleur = 0xC0C0C0;
        p->lum[i].angle1 = angles[i][0];
        p->lum[i].angle2 = angles[i][1];
    }
    p->vue.couleurVue = 0xC0C0C0;
    p->vue.angle1 = -125.0;
    p->vue.angle2 = 45.0;
    p->vue.distance = 1.7;
    p->vue.distanceAxes = 2.5;
    p->vue.centreX = 0.0;
    p->vue.centreY = 0.0;
    p->vue.centreZ = 0.1;
}

// Values read from the file that give no drawable view (not finite, a
// distance that is not positive or beyond 1000, a centre beyond 1000) are
// replaced by their defaults.
void R6t3dParamBorner(R6t3dParam *p) {
    R6t3dParam d;
    std::memset(&d, 0, sizeof d);
    R6t3dParamDefaut(&d);
    auto fini = [](double *v, double defaut) {
        if (!std::isfinite(*v))
            *v = defaut;
    };
    auto borne = [](double *v, double lo, double hi, double defaut) {
        if (!(*v >= lo && *v <= hi))
            *v = defaut;
    };
    fini(&p->vue.angle1, d.vue.angle1);
    fini(&p->vue.angle2, d.vue.angle2);
    borne(&p->vue.distance, 1.0e-3, 1000.0, d.vue.distance);
    borne(&p->vue.distanceAxes, 1.0e-3, 1000.0, d.vue.distanceAxes);
    borne(&p->vue.centreX, -1000.0, 1000.0, d.vue.centreX);
    borne(&p->vue.centreY, -1000.0, 1000.0, d.vue.centreY);
    borne(&p->vue.centreZ, -1000.0, 1000.0, d.vue.centreZ);
    for (int i = 0; i < 4; ++i) {
        OglParamLum &l = p->lum[i];
        const OglParamLum &ld = d.lum[i];
        fini(&l.angle1, ld.angle1);
        fini(&l.angle2, ld.angle2);
        fini(&l.a10057, ld.a10057);
        fini(&l.a10063, ld.a10063);
        fini(&l.a10060, ld.a10060);
        fini(&l.a10059, ld.a10059);
        fini(&l.a10061, ld.a10061);
    }
}

// Up to 1024 bytes of the file over the record: a short file replaces only
// the leading bytes; a missing one gives the defaults, and so does one that
// is not a regular file (a pipe there would hold the start for good).
void R6t3dLireFichier(const char *chemin, R6t3dParam *p) {
    uint8_t image[R6T_3D_PARAM_TAILLE];
    R6t3dParamVersOctets(p, image);
    if (ReadFileStart(chemin, image, sizeof image) < 0) {
        R6t3dParamDefaut(p);
        return;
    }
    R6t3dParamDepuisOctets(p, image);
    R6t3dParamBorner(p);
}

void R6t3dAppliquerVue(char active) {
    R6t3dParamG.vue.distance = R6tG.aff.yMax;
    OglInitFenVue(R6t3dPanneau, R6t3dCtrlOgl, &R6t3dParamG.vue);
    for (int n = 1; n <= 4; ++n)
        OglInitFenLum(R6t3dPanneau, R6t3dCtrlOgl, &R6t3dParamG.lum[n - 1], n);
    OGLSetCtrlAttribute(R6t3dPanneau, R6t3dCtrlOgl, OGLATTR_10048, 0);
    OGLSetCtrlAttribute(R6t3dPanneau, R6t3dCtrlOgl, OGLATTR_BG_COLOR, int(R6tG.aff.plotBg));
    OGLSetCtrlAttribute(R6t3dPanneau, IHM_VUE_3D, OGLATTR_DRAWING_VISIBLE, active ? 1 : 0);
    R6t3dTypeVue = 0;
    R6t3dDessiner();
}

// A rod along the local z axis, 0.5 scene unit per g, with its ball at the end.
void R6t3dDessinVecteur(int axe) {
    glPushMatrix();
    R6t3dCouleur(R6tG.aff.colour[axe]);
    OglDessinTube(0.0, 0.02, 0.5 * R6tValG[axe], 10, 5);
    OglDessinSphere(0.04, 20, 10);
    glPopMatrix();
}

// Display range as drawn: a range out of all proportion (a damaged
// configuration) would take the dashes forever.
double R6t3dBorneEchelle(double g) {
    if (!std::isfinite(g))
        return 0.0;
    return g < -1000.0 ? -1000.0 : g > 1000.0 ? 1000.0 : g;
}

void R6t3dDessinScene(void) {
    const R6tBlocAff &aff = R6tG.aff;
    R6t3dCouleur(aff.grid);
    OglDessinSphere(0.02, 20, 10);

    const double debut = 0.5 * R6t3dBorneEchelle(aff.yMin);
    const double fin = 0.5 * R6t3dBorneEchelle(aff.yMax);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(180.0f, 0.0f, 0.0f, 1.0f);

    R6t3dCouleur(aff.colour[R6T_SLOT_X]);
    OglDesinAxesXYZ(1.0f, float(debut), float(fin), "X", "", "", R6t3dTypeVue);
    R6t3dCouleur(aff.colour[R6T_SLOT_Y]);
    OglDesinAxesXYZ(1.0f, float(debut), float(fin), "", "Y", "", R6t3dTypeVue);
    R6t3dCouleur(aff.colour[R6T_SLOT_Z]);
    OglDesinAxesXYZ(1.0f, float(debut), float(fin), "", "", "Z", R6t3dTypeVue);

    if (R6tG.measuring == 1) {
        glPushMatrix();
        R6t3dDessinVecteur(R6T_SLOT_Z);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        R6t3dDessinVecteur(R6T_SLOT_X);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        R6t3dDessinVecteur(R6T_SLOT_Y);
        glPopMatrix();
    } else {
        // The housing, 55 x 70 x 12 at a scale of 0.01, centred on the
        // origin, with its two translucent plates on the top face.
        glPushMatrix();
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        glColor4f(GLfloat(R6t3dRouge(aff.grid)), GLfloat(R6t3dVert(aff.grid)), GLfloat(R6t3dBleu(aff.grid)), 0.5f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTranslatef(-0.275f, -0.35f, -0.06f);
        OglBox(0.55, 0.70, 0.12);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glTranslatef(0.075f, 0.20f, 0.12f);
        OglBox(0.40, 0.32, 0.005);
        glTranslatef(0.0f, 0.36f, 0.0f);
        OglBox(0.40, 0.12, 0.005);
        glDisable(GL_BLEND);
        glPopMatrix();
    }
}

void R6t3dRafraichir(void) {
    if (!R6t3dFontFaite) {
        OglInitFont();
        R6t3dFontFaite = true;
    }
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat speculaire[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, speculaire);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 128);
    R6t3dDessinScene();
    glFlush();
}

}  // namespace

void R6t3dParamVersOctets(const R6t3dParam *p, uint8_t out[R6T_3D_PARAM_TAILLE]) {
    std::memcpy(out, p->reserve, sizeof p->reserve);
    for (int i = 0; i < 4; ++i)
        OglParamLumVersOctets(&p->lum[i], out + 64 + OGL_PARAM_TAILLE * i);
    OglParamVueVersOctets(&p->vue, out + 832);
}

void R6t3dParamDepuisOctets(R6t3dParam *p, const uint8_t in[R6T_3D_PARAM_TAILLE]) {
    std::memcpy(p->reserve, in, sizeof p->reserve);
    for (int i = 0; i < 4; ++i)
        OglParamLumDepuisOctets(&p->lum[i], in + 64 + OGL_PARAM_TAILLE * i);
    OglParamVueDepuisOctets(&p->vue, in + 832);
}

const R6t3dParam *R6t3dParametres(void) { return &R6t3dParamG; }

void R6t3dEnregistrer(void) {
    RegisterCtrlCallback("FR6tBpVue3d", FR6tBpVue3d);
    RegisterCtrlCallback("FR6tGestion3d", FR6tGestion3d);
}

void R6t3dOuvrir(int panel) {
    R6t3dLireFichier(R6T_FICHIER_3D, &R6t3dParamG);
    R6t3dPanneau = panel;
    R6t3dFontFaite = false;
    R6t3dCtrlOgl = OGLConvertCtrl(panel, IHM_VUE_3D);
}

void R6t3dInit(char active, char apply) {
    const int p = R6t3dPanneau;
    const R6tBlocAff &aff = R6tG.aff;
    SetCtrlAttribute(p, IHM_VUE_CADRE, ATTR_DIMMED, active == 0 ? 1 : 0);
    SetCtrlAttribute(p, IHM_VUE_SELECTEUR, ATTR_VISIBLE, active ? 1 : 0);
    SetCtrlAttribute(p, IHM_VUE_SELECTEUR, ATTR_FRAME_COLOR, int(aff.plotBg));
    SetCtrlAttribute(p, IHM_VUE_SELECTEUR, ATTR_TEXT_COLOR, int(aff.colour[R6T_SLOT_TEMPS]));
    SetCtrlAttribute(p, IHM_VUE_SELECTEUR, ATTR_CMD_BUTTON_COLOR, int(aff.colour[R6T_SLOT_TEMPS]));
    SetCtrlAttribute(p, IHM_VUE_3D, ATTR_VISIBLE, active ? 1 : 0);
    SetCtrlAttribute(p, IHM_VUE_3D, ATTR_FRAME_COLOR, int(aff.plotBg));
    SetCtrlAttribute(p, IHM_VUE_INFO, ATTR_VISIBLE, active ? 1 : 0);
    if (apply) {
        R6t3dAppliquerVue(active);
        SetCtrlVal(p, IHM_VUE_SELECTEUR, 0);
    }
}

void R6t3dVisible(int panel, int visible) {
    if (panel <= 0 || panel != R6t3dPanneau)
        return;
    OGLSetCtrlAttribute(panel, IHM_VUE_3D, OGLATTR_DRAWING_VISIBLE, visible ? 1 : 0);
}

void R6t3dDessiner(void) { OGLRefreshGraph(R6t3dPanneau, R6t3dCtrlOgl); }

void R6t3dFermer(void) { OGLDiscardCtrl(R6t3dPanneau, R6t3dCtrlOgl); }

int FR6tBpVue3d(int panel, int control, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    int valeur = 0;
    GetCtrlVal(panel, control, &valeur);
    const OglParamVue &vue = R6t3dParamG.vue;
    struct Vue {
        double angle1, angle2, distance;
    };
    bool connue = true;
    Vue v{};
    switch (valeur) {
    case 0: v = {vue.angle1, vue.angle2, vue.distance}; break;
    case 1: v = {90.0, 0.0, vue.distanceAxes}; break;
    case 2: v = {90.0, -90.0, vue.distanceAxes}; break;
    case 3: v = {0.0, -90.0, vue.distanceAxes}; break;
    default: connue = false; break;
    }
    if (connue) {
        R6t3dTypeVue = static_cast<char>(valeur);
        OGLSetCtrlAttribute(panel, R6t3dCtrlOgl, OGLATTR_VIEW_ANGLE_1, v.angle1);
        OGLSetCtrlAttribute(panel, R6t3dCtrlOgl, OGLATTR_VIEW_ANGLE_2, v.angle2);
        OGLSetCtrlAttribute(panel, R6t3dCtrlOgl, OGLATTR_VIEW_DISTANCE, v.distance);
    }
    R6t3dDessiner();
    return 0;
}

int FR6tGestion3d(int, int, int event, void *, int, int) {
    if (event == EVENT_OGL_REFRESH)
        R6t3dRafraichir();
    return 0;
}
