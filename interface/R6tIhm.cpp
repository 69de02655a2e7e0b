// Main window: the unit's state, the live values, the commands and the main
// poll loop.
#include "interface/R6tIhm.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "interface/R6tCom.h"
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "interface/R6tOgl.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/GenOutil.h"
#include "support/GenUtil.h"
#include "support/KorGen.h"

// Handle of the main panel, -1 while none is loaded; R6tIhm sets it and resets it after discarding
// the panel, and every other function here addresses the window through it.
int FR6tG = -1;

// Per-axis controls, indexed 0 to 2 in the slot order of X, Y and Z, so IHM_VALG[i] shows
// R6tValG[i].
const int IHM_VALG[3] = {IHM_VALG_X, IHM_VALG_Y, IHM_VALG_Z};
const int IHM_VALA[3] = {IHM_VALA_X, IHM_VALA_Y, IHM_VALA_Z};
const int IHM_LABEL_1[3] = {IHM_LABEL_AXE_X, IHM_LABEL_AXE_Y, IHM_LABEL_AXE_Z};
const int IHM_LABEL_2[3] = {IHM_LABEL_ANGLE_X, IHM_LABEL_ANGLE_Y, IHM_LABEL_ANGLE_Z};
// Hover list of the main window: GenEffaceLabel is given its first IHM_NB_BP_LABEL entries, and
// GenSurvolBpV2 is given all IHM_NB_BP.
const int IHM_BP[IHM_NB_BP] = {IHM_BP_ETALON, IHM_BP_ACQUISITION, IHM_BP_AFFICHAGE,    IHM_BP_EFFACER,  IHM_BP_NOTICE,
                               IHM_BP_QUITTER, IHM_VUE_SELECTEUR,  IHM_INTER_CONNEXION, IHM_INTER_MESURE};

namespace {

const char TITRE[] = "Interface R-6T";

// Panel height the chart splitters were laid out for. A panel taller by d gives the three chart
// splitters d/4, d/2 and 3d/4 of it. For example, h = 820 gives d = 80 and tops of 278, 448 and
// 618.
constexpr int HAUTEUR_DESSIN = 740;
constexpr int SEP_HAUT[3] = {258, 408, 558};   // tops of the strip charts' splitters at HAUTEUR_DESSIN
constexpr int SEP_GRAPHES[3] = {IHM_SEP_XY, IHM_SEP_YZ, IHM_SEP_ZM};

// Greyed around the display settings dialog: the state strip and the
// command buttons.
constexpr int GRISES[] = {IHM_LIBELLE_LIAISON, IHM_LIBELLE_DUREE,    IHM_LIBELLE_VERSION, IHM_LIBELLE_MS,
                          IHM_CADRE_BOUTONS,   IHM_CADRE_LIAISON,    IHM_INTER_CONNEXION, IHM_VOYANT_CONNEXION,
                          IHM_TXT_VERSION,     IHM_LIBELLE_MESURES,  IHM_INTER_MESURE,    IHM_VOYANT_MESURE,
                          IHM_BP_ETALON,       IHM_BP_ACQUISITION,   IHM_BP_AFFICHAGE,    IHM_BP_EFFACER,
                          IHM_BP_NOTICE,       IHM_BP_QUITTER};
// Dimmed while not connected: the frame and texts of the live values.
constexpr int HORS_LIGNE[] = {IHM_CADRE_VALEURS, IHM_FILET_MODULE, IHM_LIBELLE_INCLINAISON, IHM_LIBELLE_BATTERIE,
                              IHM_LIBELLE_ACCELERATION};

// Panel size at the last handled resize; FR6tGere moves the splitters by the difference from it.
int dernierLargeur = 0;
int dernierHauteur = 0;
// Values last written to the display. Starting at 100 makes the first differing readings get
// written, while a reading equal to 100 waits for a change.
float derniersAffiches[8] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
// Flags seen on the previous cycle; R6tIhmCycle refreshes the window state when the live flags
// differ from them.
unsigned char dernierMesure = 0;
unsigned char dernierConnecte = 0;

bool connecte() { return R6tG.connected != 0; }
bool mesure() { return R6tG.measuring != 0; }

// A NaN on either side counts as a change.
bool change(float valeur, float affiche) { return !(valeur == affiche); }

// Runs the command behind a commit on the main panel. Branches that open a dialog hide the 3D view
// first and, where they restore it, show it again only when connected.
void commande(int control) {
    switch (control) {
    // The switch's new value decides the action: 1 opens the connection dialog and 0 disconnects.
    // Either way the state is refreshed from the resulting connection flag.
    case IHM_INTER_CONNEXION: {
        R6t3dVisible(FR6tG, 0);
        int v = 0;
        GetCtrlVal(FR6tG, IHM_INTER_CONNEXION, &v);
        if (v != 0)
            R6tConnexion(FR6tG);
        else
            R6tComQuitter(FR6tG);
        R6tIhmMajEtat(R6tG.connected, 1, 1);
        break;
    }
    case IHM_BP_ETALON:
        // When the wizard ran, the main panel is still dimmed. The please-wait box closed with 1
        // undims it after the calibration is read back.
        if (R6tMenuEtalon(FR6tG)) {
            KorWait(FR6tG, "Validation paramètres R-6T.\nVeuillez patienter ...");
            Delay(0.2);
            R6tComLireEtalon(1);
            KorFermerWait(1, 0.0);
        }
        R6t3dVisible(FR6tG, R6tG.connected);
        R6tInitEchelle(&R6tG);
        R6tIhmMajEtat(R6tG.connected, 1, 1);
        (void)R6tCalibreModif(FR6tG);
        break;
    case IHM_BP_EFFACER:
        R6tIhmMajEtat(R6tG.connected, 1, 1);
        R6tIhmRepartirGraphes(FR6tG);
        break;
    // Measuring is stopped for the acquisition window and restarted afterwards only if it was
    // running and no quit was asked. The refresh then clears the charts without re-applying the 3D
    // settings.
    case IHM_BP_ACQUISITION: {
        const bool mesurait = mesure();
        R6tComQuitterMesure();
        R6t3dVisible(FR6tG, 0);
        R6tAcqGere(FR6tG);
        if (mesurait && R6tQuitG == 0)
            R6tLancerMesure();
        R6tIhmMajEtat(R6tG.connected, 1, 0);
        R6t3dVisible(FR6tG, R6tG.connected);
        break;
    }
    // The dialog keeps the strip charts live at (114, 12) while the rest of the window is greyed.
    // The charts are not cleared afterwards.
    case IHM_BP_AFFICHAGE:
        R6tIhmGriser(1);
        R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
        R6tIhmGriser(0);
        R6tIhmMajEtat(R6tG.connected, 0, 1);
        R6t3dDessiner();
        break;
    case IHM_BP_NOTICE:
        GenOuvrirPdf("", "R-6T_Manuel.pdf");
        break;
    case IHM_BP_QUITTER:
        R6t3dVisible(FR6tG, 0);
        R6tValidQuit(FR6tG);
        R6t3dVisible(FR6tG, R6tG.connected);
        break;
    default:
        break;
    }
}

}  // namespace

// Puts the change-detection caches back to their start values, so the next run of the window
// rewrites everything.
void R6tIhmEtatInitial(void) {
    dernierLargeur = 0;
    dernierHauteur = 0;
    for (float &v : derniersAffiches)
        v = 100.0f;
    dernierMesure = 0;
    dernierConnecte = 0;
}

// Sets the baseline for the resize deltas; it must run after the panel is loaded and before its
// first resize event.
void R6tIhmLireTaille(int panel) {
    GetPanelAttribute(panel, ATTR_WIDTH, &dernierLargeur);
    GetPanelAttribute(panel, ATTR_HEIGHT, &dernierHauteur);
}

// Thresholds are strict: 3.9 V gives 2, while exactly 4.0 V gives 2 and exactly 3.6 V gives 0.
int R6tIhmNiveauBatterie(float volts) {
    if (volts > 4.0)
        return 3;
    if (volts > 3.8)
        return 2;
    if (volts > 3.6)
        return 1;
    return 0;
}

// Loads the main window, sets it up disconnected, optionally connects at start-up, then polls
// until R6tQuitG is set. That flag is set by the quit dialog, by the close event in FR6tGere or by
// a failed panel load.
void R6tIhm(void) {
    FR6tG = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
    if (FR6tG <= 0) {
        // No window to run: the program ends as after a quit.
        R6tGerePanneauIllisible(FR6tG);
        FR6tG = -1;
        R6tQuitG = 1;
        return;
    }
    SetPanelAttribute(FR6tG, ATTR_TITLE, TITRE);
    R6tIhmLireTaille(FR6tG);
    R6t3dOuvrir(FR6tG);
    R6tIhmMajEtat(0, 1, 1);
    R6tIhmAfficherValeurs();
    GenEffaceLabel(FR6tG, IHM_NB_BP_LABEL, IHM_BP);
    DisplayPanel(FR6tG);
    if (R6tG.autoConnect) {
        R6tComInit(FR6tG);
        R6tIhmMajEtat(R6tG.connected, 1, 1);
    }

    // -1 makes the first pass always write its time.
    int dureeAffichee = -1;
    while (R6tQuitG == 0) {
        const double t0 = Timer();
        GenSurvolBpV2(FR6tG, IHM_NB_BP, IHM_NB_BP_LABEL, IHM_BP, 0);
        R6tIhmCycle();
        // Setting a numeric costs a repaint even when its value stays: the
        // pass time is written when it differs from the one shown.
        const int duree = int((Timer() - t0) * 1000.0);
        if (duree != dureeAffichee) {
            SetCtrlVal(FR6tG, IHM_NUM_DUREE, duree);
            dureeAffichee = duree;
        }
        // Showing an error may disconnect the unit through the box's disconnect button, so the
        // state is refreshed after one is shown.
        if (R6tGererErreur(FR6tG))
            R6tIhmMajEtat(R6tG.connected, 1, 1);
        int panneau = 0, control = 0;
        // Commits on other panels are left to the dialogs that own them.
        if (GetUserEvent(0, &panneau, &control) == EVENT_COMMIT && panneau == FR6tG)
            commande(control);
    }

    R6t3dFermer();
    DiscardPanel(FR6tG);
    FR6tG = -1;
}

// Panel callback. A close request only sets the quit flag, so the main loop ends on its next pass.
// A resize moves the splitters by the change in size.
int FR6tGere(int panel, int event, void *callbackData, int eventData1, int eventData2) {
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    if (event == EVENT_CLOSE) {
        R6tQuitG = 1;
    } else if (event == EVENT_PANEL_SIZE) {
        int w = 0, h = 0;
        GetPanelAttribute(panel, ATTR_WIDTH, &w);
        GetPanelAttribute(panel, ATTR_HEIGHT, &h);
        OperateSplitter(panel, IHM_SEP_VERTICAL, w - dernierLargeur);
        dernierLargeur = w;
        const int dh = h - dernierHauteur;
        // Below the designed height the baseline is kept, so a later growth is measured from the
        // last height of at least 740. Quarters truncate toward zero: dh = -6 moves ZM by -4, YZ
        // by -3 and XY by -1.
        if (h >= HAUTEUR_DESSIN) {
            // A splitter stops where a chart it stretches would get a negative
            // height: the bottom one moves first on a growth, last on a
            // shrink, so that every move is made in full.
            const int moves[4][2] = {{IHM_SEP_HORIZONTAL, dh}, {IHM_SEP_ZM, (3 * dh) / 4}, {IHM_SEP_YZ, dh / 2},
                                     {IHM_SEP_XY, dh / 4}};
            for (int k = 0; k < 4; ++k) {
                const int *m = moves[dh >= 0 ? k : 3 - k];
                OperateSplitter(panel, m[0], m[1]);
            }
            dernierHauteur = h;
        }
    }
    return 0;
}

// Callback of the measure switch: switching on starts measuring with the 3D view hidden, and
// switching off stops it and redraws the 3D view.
int FR6tMesOn(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2) {
    (void)callbackData;
    (void)eventData1;
    (void)eventData2;
    if (event != EVENT_COMMIT)
        return 0;
    int v = 0;
    GetCtrlVal(panel, control, &v);
    if (v != 0) {
        R6t3dVisible(FR6tG, 0);
        R6tLancerMesure();
        R6t3dVisible(FR6tG, R6tG.connected);
    } else {
        R6tComQuitterMesure();
        R6t3dDessiner();
    }
    return 0;
}

// Refreshes the whole window from the connection flag given. Calibration is dimmed while
// disconnected or measuring, and acquisition stays available offline. The clear argument is passed
// on to the strip charts and apply to the 3D view.
void R6tIhmMajEtat(char active, char clear, char apply) {
    const int actif = active != 0 ? 1 : 0;
    const int enMesure = mesure() ? 1 : 0;
    for (int s : SEP_GRAPHES)
        SetCtrlAttribute(FR6tG, s, ATTR_FRAME_COLOR, VAL_TRANSPARENT);
    SetCtrlVal(FR6tG, IHM_TXT_TITRE, TITRE);
    SetCtrlVal(FR6tG, IHM_TXT_SOUS_TITRE, "Accéléromètre 3 Axes");

    SetCtrlAttribute(FR6tG, IHM_BP_ETALON, ATTR_DIMMED, !actif || enMesure ? 1 : 0);
    SetCtrlAttribute(FR6tG, IHM_BP_ACQUISITION, ATTR_DIMMED, 0);
    SetCtrlAttribute(FR6tG, IHM_BP_EFFACER, ATTR_DIMMED, !actif);
    SetCtrlAttribute(FR6tG, IHM_BP_AFFICHAGE, ATTR_DIMMED, !actif);

    SetCtrlAttribute(FR6tG, IHM_INTER_MESURE, ATTR_VISIBLE, actif);
    SetCtrlAttribute(FR6tG, IHM_VOYANT_MESURE, ATTR_VISIBLE, actif);
    SetCtrlAttribute(FR6tG, IHM_LIBELLE_MESURES, ATTR_VISIBLE, actif);

    SetCtrlAttribute(FR6tG, IHM_RING_CALIBRE, ATTR_DIMMED, !actif);
    SetCtrlAttribute(FR6tG, IHM_LIBELLE_CALIBRE, ATTR_DIMMED, !actif);

    SetCtrlVal(FR6tG, IHM_VOYANT_CONNEXION, actif);
    SetCtrlVal(FR6tG, IHM_INTER_CONNEXION, actif);
    SetCtrlVal(FR6tG, IHM_INTER_MESURE, enMesure);
    SetCtrlVal(FR6tG, IHM_VOYANT_MESURE, enMesure);

    R6tIhmEtatMesures(FR6tG, active, R6tG.measuring);
    R6t3dInit(active, apply);

    if (actif) {
        SetCtrlAttribute(FR6tG, IHM_TXT_VERSION, ATTR_DIMMED, 0);
        // The version field may fill all its bytes without a zero; strnlen bounds the print, and
        // the buffer holds the V prefix and the terminator.
        char texte[sizeof R6tG.version + 2];
        std::snprintf(texte, sizeof texte, "V%.*s", int(strnlen(R6tG.version, sizeof R6tG.version)),
                      R6tG.version);
        SetCtrlVal(FR6tG, IHM_TXT_VERSION, texte);
        SetCtrlVal(FR6tG, IHM_RING_CALIBRE, int(R6tG.calibre));
    } else {
        SetCtrlVal(FR6tG, IHM_TXT_VERSION, "");
    }

    R6tVisuInit(clear);
}

// Colours follow the display block's slots. Labels are dimmed only when disconnected, while the
// numbers are dimmed unless the unit is both connected and measuring.
void R6tIhmEtatMesures(int panel, char active, char measuring) {
    const R6tBlocAff &aff = R6tG.aff;
    const int actif = active != 0 ? 1 : 0;
    const int valeurs = active != 0 && measuring != 0 ? 1 : 0;
    for (int c : HORS_LIGNE)
        SetCtrlAttribute(panel, c, ATTR_DIMMED, !actif);

    for (int i = 0; i < 3; ++i) {
        SetCtrlAttribute(panel, IHM_VALG[i], ATTR_TEXT_COLOR, aff.colour[i]);
        SetCtrlAttribute(panel, IHM_VALA[i], ATTR_TEXT_COLOR, aff.colour[i]);
        SetCtrlAttribute(panel, IHM_VALG[i], ATTR_TEXT_BGCOLOR, aff.plotBg);
        SetCtrlAttribute(panel, IHM_VALA[i], ATTR_TEXT_BGCOLOR, aff.plotBg);
        SetCtrlAttribute(panel, IHM_LABEL_1[i], ATTR_DIMMED, !actif);
        SetCtrlAttribute(panel, IHM_LABEL_2[i], ATTR_DIMMED, !actif);
        SetCtrlAttribute(panel, IHM_VALG[i], ATTR_DIMMED, !valeurs);
        SetCtrlAttribute(panel, IHM_VALA[i], ATTR_DIMMED, !valeurs);
        SetCtrlAttribute(panel, IHM_VALG[i], ATTR_PRECISION, 2);
        SetCtrlAttribute(panel, IHM_VALA[i], ATTR_PRECISION, 1);
    }

    static const char *const MOTIFS[3] = {"%cX :", "%cY :", "%cZ :"};
    for (int i = 0; i < 3; ++i) {
        char texte[8];
        std::snprintf(texte, sizeof texte, MOTIFS[i], 223);
        SetCtrlVal(panel, IHM_LABEL_2[i], texte);
    }

    SetCtrlAttribute(panel, IHM_NUM_MODULE, ATTR_TEXT_COLOR, aff.colour[R6T_SLOT_MODULE]);
    SetCtrlAttribute(panel, IHM_NUM_MODULE, ATTR_TEXT_BGCOLOR, aff.plotBg);
    SetCtrlAttribute(panel, IHM_LIBELLE_MODULE, ATTR_DIMMED, !actif);
    SetCtrlAttribute(panel, IHM_NUM_MODULE, ATTR_DIMMED, !valeurs);
    SetCtrlAttribute(panel, IHM_NUM_MODULE, ATTR_PRECISION, 2);

    SetCtrlAttribute(panel, IHM_NUM_BATTERIE, ATTR_TEXT_COLOR, aff.colour[R6T_SLOT_BATTERIE]);
    SetCtrlAttribute(panel, IHM_NUM_BATTERIE, ATTR_TEXT_BGCOLOR, aff.plotBg);
    SetCtrlAttribute(panel, IHM_NUM_BATTERIE, ATTR_DIMMED, !valeurs);
    SetCtrlAttribute(panel, IHM_NUM_BATTERIE, ATTR_PRECISION, 2);
}

// Writes only values that changed since the last write, since setting a numeric costs a repaint.
// An angle is recomputed only when its axis's g value changes.
void R6tIhmAfficherValeurs(void) {
    for (int i = 0; i < 3; ++i) {
        if (change(R6tValG[i], derniersAffiches[i])) {
            SetCtrlVal(FR6tG, IHM_VALG[i], double(R6tValG[i]));
            SetCtrlVal(FR6tG, IHM_VALA[i], R6tCalculAngle(i));
            derniersAffiches[i] = R6tValG[i];
        }
    }
    if (change(R6tValG[R6T_SLOT_MODULE], derniersAffiches[R6T_SLOT_MODULE])) {
        SetCtrlVal(FR6tG, IHM_NUM_MODULE, double(R6tValG[R6T_SLOT_MODULE]));
        derniersAffiches[R6T_SLOT_MODULE] = R6tValG[R6T_SLOT_MODULE];
    }
    const float b = R6tValG[R6T_SLOT_BATTERIE];
    if (change(b, derniersAffiches[R6T_SLOT_BATTERIE])) {
        SetCtrlVal(FR6tG, IHM_NUM_BATTERIE, double(b));
        const int niveau = R6tIhmNiveauBatterie(b);
        SetCtrlVal(FR6tG, IHM_NIVEAU_BATTERIE, niveau);
        // The low-battery alert shows at level 0 only while connected and measuring.
        SetCtrlAttribute(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE,
                         niveau == 0 && connecte() && mesure() ? 1 : 0);
        derniersAffiches[R6T_SLOT_BATTERIE] = b;
    }
}

// The 3D view is hidden for as long as the controls are greyed.
void R6tIhmGriser(char grey) {
    R6t3dVisible(FR6tG, grey ? 0 : 1);
    for (int c : GRISES)
        SetCtrlAttribute(FR6tG, c, ATTR_DIMMED, grey ? 1 : 0);
}

// Puts the chart splitters back at their proportional tops for the current height. Three rounds
// are made because a splitter stops where a chart would get a negative height, and a move blocked
// in one round can finish once its neighbours have moved.
void R6tIhmRepartirGraphes(int panel) {
    int h = 0;
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    const int d = h - HAUTEUR_DESSIN;
    const int cibles[3] = {SEP_HAUT[0] + d / 4, SEP_HAUT[1] + d / 2, SEP_HAUT[2] + (3 * d) / 4};
    for (int tour = 0; tour < 3; ++tour) {
        for (int k = 0; k < 3; ++k) {
            int haut = 0;
            GetCtrlAttribute(panel, SEP_GRAPHES[k], ATTR_TOP, &haut);
            OperateSplitter(panel, SEP_GRAPHES[k], cibles[k] - haut);
        }
    }
}

// The unit's parameters are written before the range check. If the range is not calibrated, the
// switch is turned back off and measuring is not started.
void R6tLancerMesure(void) {
    R6tComEcrireParam(FR6tG, R6T_MODE_GRA, "XYZB-", 20);
    if (R6tCalibreModif(FR6tG))
        SetCtrlVal(FR6tG, IHM_INTER_MESURE, 0);
    else
        R6tComGoTo('1');
}

// Does nothing while disconnected. A change of the measuring flag refreshes the state without
// clearing, and a change of connection does a full refresh. While measuring, each text measurement
// is plotted, shown and drawn in 3D.
void R6tIhmCycle(void) {
    if (!connecte())
        return;
    if (R6tG.measuring != dernierMesure) {
        R6tIhmMajEtat(R6tG.connected, 0, 0);
        dernierMesure = R6tG.measuring;
    }
    if (R6tG.connected != dernierConnecte) {
        R6tIhmMajEtat(R6tG.connected, 1, 1);
        dernierConnecte = R6tG.connected;
    }
    if (mesure()) {
        if (R6tComMesureVisu(1) && R6tErreur() == R6T_ERR_AUCUNE) {
            R6tVisuTracer();
            R6tIhmAfficherValeurs();
            R6t3dDessiner();
        }
    }
}
