// OpenGL tools: parameter blocks of an OpenGL control and the drawing
// primitives of the three-dimensional views.
#include "support/OglOutils.h"

#include "platform/ogl/ogl.h"
#include "platform/util/octets.h"
#include "support/OglFont.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

// ---- file images ------------------------------------------------------------------

void OglParamVueVersOctets(const OglParamVue *vue, uint8_t out[OGL_PARAM_TAILLE]) {
    using namespace octets;
    // Layout of the image: nine ints at 0 to 35, seven reserved ints up to 63, seven doubles at 64
    // to 119, nine reserved doubles up to 191, so 192 bytes are written in all, in the byte order
    // of octets.
    putI32(out + 0, vue->a10031);
    putI32(out + 4, vue->a10030);
    putI32(out + 8, vue->a10035);
    putI32(out + 12, vue->couleurFond);
    putI32(out + 16, vue->a10047);
    putI32(out + 20, vue->a10046);
    putI32(out + 24, vue->a10048);
    putI32(out + 28, vue->a10051);
    putI32(out + 32, vue->couleurVue);
    // The reserved ints fill the integer part out to 64 bytes, so the doubles start at offset 64
    // in both kinds of block.
    for (int i = 0; i < 7; ++i)
        putI32(out + 36 + 4 * i, vue->reserve36[i]);
    putF64(out + 64, vue->angle1);
    putF64(out + 72, vue->angle2);
    putF64(out + 80, vue->distance);
    putF64(out + 88, vue->distanceAxes);
    putF64(out + 96, vue->centreX);
    putF64(out + 104, vue->centreY);
    putF64(out + 112, vue->centreZ);
    for (int i = 0; i < 9; ++i)
        putF64(out + 120 + 8 * i, vue->reserve120[i]);
}

// Reads the same offsets that OglParamVueVersOctets writes, reserves included.
void OglParamVueDepuisOctets(OglParamVue *vue, const uint8_t in[OGL_PARAM_TAILLE]) {
    using namespace octets;
    vue->a10031 = getI32(in + 0);
    vue->a10030 = getI32(in + 4);
    vue->a10035 = getI32(in + 8);
    vue->couleurFond = getI32(in + 12);
    vue->a10047 = getI32(in + 16);
    vue->a10046 = getI32(in + 20);
    vue->a10048 = getI32(in + 24);
    vue->a10051 = getI32(in + 28);
    vue->couleurVue = getI32(in + 32);
    for (int i = 0; i < 7; ++i)
        vue->reserve36[i] = getI32(in + 36 + 4 * i);
    vue->angle1 = getF64(in + 64);
    vue->angle2 = getF64(in + 72);
    vue->distance = getF64(in + 80);
    vue->distanceAxes = getF64(in + 88);
    vue->centreX = getF64(in + 96);
    vue->centreY = getF64(in + 104);
    vue->centreZ = getF64(in + 112);
    for (int i = 0; i < 9; ++i)
        vue->reserve120[i] = getF64(in + 120 + 8 * i);
}

// Light layout: five ints at 0 to 19, eleven reserved ints up to 63, then the same double area as
// the view, 64 to 191.
void OglParamLumVersOctets(const OglParamLum *lum, uint8_t out[OGL_PARAM_TAILLE]) {
    using namespace octets;
    putI32(out + 0, lum->a10053);
    putI32(out + 4, lum->a10058);
    putI32(out + 8, lum->a10062);
    putI32(out + 12, lum->a10064);
    putI32(out + 16, lum->couleur);
    for (int i = 0; i < 11; ++i)
        putI32(out + 20 + 4 * i, lum->reserve20[i]);
    putF64(out + 64, lum->angle1);
    putF64(out + 72, lum->angle2);
    putF64(out + 80, lum->a10057);
    putF64(out + 88, lum->a10063);
    putF64(out + 96, lum->a10060);
    putF64(out + 104, lum->a10059);
    putF64(out + 112, lum->a10061);
    for (int i = 0; i < 9; ++i)
        putF64(out + 120 + 8 * i, lum->reserve120[i]);
}

// Mirror of OglParamLumVersOctets, offset for offset.
void OglParamLumDepuisOctets(OglParamLum *lum, const uint8_t in[OGL_PARAM_TAILLE]) {
    using namespace octets;
    lum->a10053 = getI32(in + 0);
    lum->a10058 = getI32(in + 4);
    lum->a10062 = getI32(in + 8);
    lum->a10064 = getI32(in + 12);
    lum->couleur = getI32(in + 16);
    for (int i = 0; i < 11; ++i)
        lum->reserve20[i] = getI32(in + 20 + 4 * i);
    lum->angle1 = getF64(in + 64);
    lum->angle2 = getF64(in + 72);
    lum->a10057 = getF64(in + 80);
    lum->a10063 = getF64(in + 88);
    lum->a10060 = getF64(in + 96);
    lum->a10059 = getF64(in + 104);
    lum->a10061 = getF64(in + 112);
    for (int i = 0; i < 9; ++i)
        lum->reserve120[i] = getF64(in + 120 + 8 * i);
}

// ---- defaults and transfer to the control --------------------------------------------------

void OglParamDefautVue(OglParamVue *vue) {
    // Sets every named field; the reserve arrays keep whatever the structure held, and
    // OglParamVueVersOctets writes them out as they are.
    vue->a10031 = -3;
    vue->a10030 = 1;
    vue->a10035 = 0;
    vue->couleurFond = 0x000000;
    vue->a10047 = 1;
    vue->a10046 = 1;
    vue->a10048 = 0;
    vue->a10051 = 1;
    vue->couleurVue = 0xFFFFFF;
    vue->angle1 = 35.0;
    vue->angle2 = 45.0;
    vue->distance = 3.0;
    vue->distanceAxes = 3.0;
    vue->centreX = 0.0;
    vue->centreY = 0.0;
    vue->centreZ = 0.0;
}

// angle1 and angle2 are not set here either, besides the reserves, so they keep what the structure
// held.
void OglParamDefautLum(OglParamLum *lum) {
    lum->a10053 = 1;
    lum->a10058 = 1;
    lum->a10062 = 0;
    lum->a10064 = 0;
    lum->couleur = 0xFFFFFF;
    lum->a10057 = 100.0;
    lum->a10063 = 45.0;
    lum->a10060 = 0.65;
    lum->a10059 = 0.15;
    lum->a10061 = 0.0;
}

// Passes every view field except distanceAxes to the control, which travels only in the file
// image; OGLATTR_10005 is set to 0 on each call and has no field.
void OglInitFenVue(int panel, int ctrl, const OglParamVue *vue) {
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10046, int(vue->a10046));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10047, int(vue->a10047));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10048, int(vue->a10048));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_BG_COLOR, int(vue->couleurFond));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10035, int(vue->a10035));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10030, int(vue->a10030));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10031, int(vue->a10031));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_ANGLE_1, vue->angle1);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_ANGLE_2, vue->angle2);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_DISTANCE, vue->distance);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_CENTER_X, vue->centreX);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_CENTER_Y, vue->centreY);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_CENTER_Z, vue->centreZ);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10005, 0);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10051, int(vue->a10051));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_COLOR, int(vue->couleurVue));
}

void OglInitFenLum(int panel, int ctrl, const OglParamLum *lum, int numero) {
    // The light is selected first because the attributes after it go to light numero.
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_SELECT, numero);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_ENABLE, int(lum->a10053));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_ANGLE_1, lum->angle1);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_ANGLE_2, lum->angle2);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10057, lum->a10057);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10058, int(lum->a10058));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10062, int(lum->a10062));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10063, lum->a10063);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_10064, int(lum->a10064));
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_DIFFUSE, lum->a10060);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_AMBIENT, lum->a10059);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_SPECULAR, lum->a10061);
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_COLOR, int(lum->couleur));
}

// Reads back what OglInitFenVue sets, apart from OGLATTR_10005; distanceAxes and the reserves keep
// their values.
void OglRecupFenVue(int panel, int ctrl, OglParamVue *vue) {
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10046, &vue->a10046);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10047, &vue->a10047);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10048, &vue->a10048);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_BG_COLOR, &vue->couleurFond);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10035, &vue->a10035);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10030, &vue->a10030);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10031, &vue->a10031);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_ANGLE_1, &vue->angle1);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_ANGLE_2, &vue->angle2);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_DISTANCE, &vue->distance);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_CENTER_X, &vue->centreX);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_CENTER_Y, &vue->centreY);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_CENTER_Z, &vue->centreZ);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10051, &vue->a10051);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_VIEW_COLOR, &vue->couleurVue);
}

void OglRecupFenLum(int panel, int ctrl, OglParamLum *lum, int numero) {
    // Reading a light also selects it on the control, and the selection stays on numero after the
    // call.
    OGLSetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_SELECT, numero);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_ENABLE, &lum->a10053);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_ANGLE_1, &lum->angle1);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_ANGLE_2, &lum->angle2);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10057, &lum->a10057);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10058, &lum->a10058);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10062, &lum->a10062);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10063, &lum->a10063);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_10064, &lum->a10064);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_DIFFUSE, &lum->a10060);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_AMBIENT, &lum->a10059);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_SPECULAR, &lum->a10061);
    OGLGetCtrlAttribute(panel, ctrl, OGLATTR_LIGHT_COLOR, &lum->couleur);
}

// ---- drawing primitives ------------------------------------------------------------------

namespace {

// Cone of an axis: base of radius 0.025 at the origin, tip at 0.06 along z.
void OglFlecheAxe(GLUquadric *q) { gluCylinder(q, 0.025, 0.0, 0.06, 4, 10); }
// Cone of a line: tip at the origin, opening to 0.025 at 0.06 along z.
void OglFlecheLigne(GLUquadric *q) { gluCylinder(q, 0.0, 0.025, 0.06, 4, 10); }

// Filled quadric; each caller deletes it before returning.
GLUquadric *OglQuadrique(void) {
    GLUquadric *q = gluNewQuadric();
    gluQuadricDrawStyle(q, GLU_FILL);
    return q;
}

// Dashes of period 0.1 along one axis (1 x, 2 y, 3 z), each a line of 0.07,
// a gap of 0.01 and a line of 0.01, from debut up to and including the first
// dash that begins at fin - 0.1 or beyond.
void OglTirets(char axe, double debut, double fin) {
    // Places a vertex at p on the chosen axis; an axe other than 1 or 2 means z.
    auto sommet = [axe](double p) {
        if (axe == 1)
            glVertex3d(p, 0.0, 0.0);
        else if (axe == 2)
            glVertex3d(0.0, p, 0.0);
        else
            glVertex3d(0.0, 0.0, p);
    };
    glBegin(GL_LINES);
    // When debut is not below fin - 0.1 no dash is drawn and the begin/end pair stays empty.
    // Example debut 0, fin 0.35: dashes start at 0, 0.1, 0.2 and 0.3, the last reaching 0.39, past
    // fin.
    if (debut < fin - 0.1) {
        for (long k = 0;; ++k) {
            const double p = debut + 0.1 * double(k);
            const double p1 = p + 0.07;
            const double p2 = p1 + 0.01;
            const double p3 = p2 + 0.01;
            sommet(p);
            sommet(p1);
            sommet(p2);
            sommet(p3);
            // The test comes after the dash is drawn, so the first dash that reaches fin - 0.1
            // still appears.
            if (!(p < fin - 0.1))
                break;
        }
    }
    glEnd();
}

bool OglTexteVide(const char *t) { return t == nullptr || t[0] == '\0'; }

}  // namespace

void OglDesinAxesXYZ(float largeur, float debut, float fin, const char *labelX, const char *labelY,
                     const char *labelZ, char axeCache) {
    // One quadric serves all three arrow cones and is deleted at the end.
    GLUquadric *q = OglQuadrique();
    // Width of the dashes; it stays set after the call returns.
    glLineWidth(largeur);
    // An axis is drawn only with a non-empty label and when it is not axeCache (1 x, 2 y, 3 z);
    // any other axeCache hides none.
    if (!OglTexteVide(labelX) && axeCache != 1) {
        OglTirets(1, debut, fin);
        // Moves to the axis end and turns z onto +x, since the cone is built along z.
        glTranslatef(fin, 0.0f, 0.0f);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        OglFlecheAxe(q);
        // The label goes 0.25 along the turned z, beyond the cone's tip in the axis direction.
        glRasterPos3f(0.0f, 0.0f, 0.25f);
        OglPrintFont(labelX);
        // Undoes the move along the turned z and then the turn, so the next axis starts from the
        // caller's matrix without push and pop.
        glTranslatef(0.0f, 0.0f, -fin);
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    }
    if (!OglTexteVide(labelY) && axeCache != 2) {
        OglTirets(2, debut, fin);
        glTranslatef(0.0f, fin, 0.0f);
        // Turning -90° about x brings z onto +y.
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        OglFlecheAxe(q);
        glRasterPos3f(0.0f, 0.0f, 0.25f);
        OglPrintFont(labelY);
        glTranslatef(0.0f, 0.0f, -fin);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    }
    if (!OglTexteVide(labelZ) && axeCache != 3) {
        OglTirets(3, debut, fin);
        // The z axis needs no turn, as the cone already points along z.
        glTranslatef(0.0f, 0.0f, fin);
        OglFlecheAxe(q);
        glRasterPos3f(0.0f, 0.0f, 0.25f);
        OglPrintFont(labelZ);
        glTranslatef(0.0f, 0.0f, -fin);
    }
    gluDeleteQuadric(q);
}

// An axe outside 1 to 3 draws nothing, though the line width is still set.
void OglDesinAxe(char axe, float largeur, float debut, float fin) {
    glLineWidth(largeur);
    if (axe == 1 || axe == 2 || axe == 3)
        OglTirets(axe, debut, fin);
}

void OglDessinCote(char bout, double longueur, double decalage, const char *label) {
    GLUquadric *q = OglQuadrique();
    // Push and pop keep the caller's matrix, where OglDesinAxesXYZ undoes each step by hand.
    glPushMatrix();
    glTranslatef(0.0f, GLfloat(decalage), 0.0f);
    // After this 90° turn the line from (0,0) to (0, longueur) runs along the caller's -x,
    // starting at y = decalage.
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glLineWidth(1.2f);
    glBegin(GL_LINE_STRIP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, GLfloat(longueur));
    glEnd();
    // A second 90° turn makes local +x run along the line, so the ends are placed with x offsets.
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    // bout -1 puts the label and arrow at the line's start and bout 1 at its end; other values
    // draw the line alone. A length within ±0.01 draws neither label nor arrow.
    if (bout == -1) {
        if (longueur > 0.01) {
            glRasterPos3f(0.05f, 0.05f, 0.1f);
            OglPrintFont(label);
            // Turns the cone's axis onto +x: its tip sits at the start and it opens along the
            // line.
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
            OglFlecheLigne(q);
        } else if (longueur < -0.01) {
            glRasterPos3f(-0.3f, 0.05f, 0.1f);
            OglPrintFont(label);
            glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
            OglFlecheLigne(q);
        }
    } else if (bout == 1) {
        // Moves to the line's far end before placing the label and arrow.
        glTranslatef(GLfloat(longueur), 0.0f, 0.0f);
        if (longueur > 0.01) {
            glRasterPos3f(-0.3f, 0.05f, 0.1f);
            OglPrintFont(label);
            // The cone opens toward -x, back along the line.
            glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
            OglFlecheLigne(q);
        } else if (longueur < -0.01) {
            glRasterPos3f(0.05f, 0.05f, 0.1f);
            OglPrintFont(label);
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
            OglFlecheLigne(q);
        }
    }
    glPopMatrix();
    gluDeleteQuadric(q);
}

void OglDessinTeta(double angle, double rayon, char numero, const char *label) {
    GLUquadric *q = OglQuadrique();
    glPushMatrix();
    // angle is in degrees, as glRotatef takes it; these turns set the plane in which the arc is
    // drawn.
    glRotatef(GLfloat(-angle), 1.0f, 0.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    glLineWidth(1.2f);
    glBegin(GL_LINE_STRIP);
    // 41 points from 0 to angle in 40 equal steps, each at distance rayon from the centre.
    for (int i = 0; i <= 40; ++i) {
        const double a = 0.017453292522222223 * (angle / 40.0) * i;
        glVertex2f(GLfloat(rayon * std::cos(a)), GLfloat(rayon * std::sin(a)));
    }
    glEnd();
    // Turns toward the arc's last point and moves rayon along that direction, so the label and
    // cone sit at the arc's far end.
    glRotatef(GLfloat(angle - 90.0), 0.0f, 0.0f, 1.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, GLfloat(-rayon));
    // Within ±1° only the arc is drawn, with no number, label or arrow.
    if (angle > 1.0) {
        glRasterPos3f(0.2f, 0.0f, -0.1f);
        OglPrintTeta(static_cast<signed char>(numero), label);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        OglFlecheLigne(q);
    } else if (angle < -1.0) {
        glRasterPos3f(-0.2f, 0.0f, -0.1f);
        OglPrintTeta(static_cast<signed char>(numero), label);
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        OglFlecheLigne(q);
    }
    glPopMatrix();
    gluDeleteQuadric(q);
}

void OglDessinCone(double rayon1, double rayon2, double hauteur, char inverse, char bouche, int tranches,
                   int piles) {
    GLUquadric *q = OglQuadrique();
    // The cap is a disk of fixed radius 0.05, not of the cone's radius; with inverse it goes at z
    // = 0, otherwise at z = hauteur.
    if (bouche && inverse)
        gluDisk(q, 0.0, 0.05, 20, 10);
    // inverse swaps the ends: rayon2 at z = 0 and rayon1 at z = hauteur.
    if (inverse)
        gluCylinder(q, rayon2, rayon1, hauteur, tranches, piles);
    else
        gluCylinder(q, rayon1, rayon2, hauteur, tranches, piles);
    if (bouche && !inverse) {
        // This move is not undone, so with bouche set and inverse clear the caller's matrix ends
        // hauteur further along z.
        glTranslatef(0.0f, 0.0f, GLfloat(hauteur));
        gluDisk(q, 0.0, 0.05, 20, 10);
    }
    gluDeleteQuadric(q);
}

void OglDessinTube(double rayonInt, double rayonExt, double longueur, int tranches, int piles) {
    GLUquadric *q = OglQuadrique();
    // Both branches draw the inner and outer walls with a ring at each end; the negative case
    // draws its cylinders from z = longueur with height -longueur. Either way the matrix ends
    // moved by longueur along z.
    if (longueur >= 0.0) {
        gluCylinder(q, rayonInt, rayonInt, longueur, tranches, piles);
        gluCylinder(q, rayonExt, rayonExt, longueur, tranches, piles);
        gluDisk(q, rayonInt, rayonExt, tranches, piles);
        glTranslatef(0.0f, 0.0f, GLfloat(longueur));
        gluDisk(q, rayonInt, rayonExt, tranches, piles);
    } else {
        gluDisk(q, rayonInt, rayonExt, tranches, piles);
        glTranslatef(0.0f, 0.0f, GLfloat(longueur));
        gluDisk(q, rayonInt, rayonExt, tranches, piles);
        gluCylinder(q, rayonInt, rayonInt, -longueur, tranches, piles);
        gluCylinder(q, rayonExt, rayonExt, -longueur, tranches, piles);
    }
    gluDeleteQuadric(q);
}

void OglDessinSphere(double rayon, int tranches, int piles) {
    // A plain new quadric, left in its default draw style.
    GLUquadric *q = gluNewQuadric();
    gluSphere(q, rayon, tranches, piles);
    gluDeleteQuadric(q);
}

void OglBox(double dx, double dy, double dz) {
    // Six faces from the origin to (dx, dy, dz), four vertices each, with no normals or colours
    // set here, so the current colour applies.
    glBegin(GL_QUADS);
    // x = 0
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, dz);
    glVertex3d(0, dy, dz);
    glVertex3d(0, dy, 0);
    // y = dy
    glVertex3d(0, dy, 0);
    glVertex3d(0, dy, dz);
    glVertex3d(dx, dy, dz);
    glVertex3d(dx, dy, 0);
    // x = dx
    glVertex3d(dx, dy, 0);
    glVertex3d(dx, dy, dz);
    glVertex3d(dx, 0, dz);
    glVertex3d(dx, 0, 0);
    // y = 0
    glVertex3d(dx, 0, 0);
    glVertex3d(dx, 0, dz);
    glVertex3d(0, 0, dz);
    glVertex3d(0, 0, 0);
    // z = dz
    glVertex3d(dx, 0, dz);
    glVertex3d(dx, dy, dz);
    glVertex3d(0, dy, dz);
    glVertex3d(0, 0, dz);
    // z = 0
    glVertex3d(0, 0, 0);
    glVertex3d(0, dy, 0);
    glVertex3d(dx, dy, 0);
    glVertex3d(dx, 0, 0);
    glEnd();
}
