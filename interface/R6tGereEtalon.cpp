// Calibration: the range check before measuring, the calibration menu and the
// seven-step wizard that drives the unit's own calibration.
#include "interface/R6tGere.h"

#include <iterator>

#include "interface/R6tCom.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "support/GenUtil.h"
#include "support/KorGen.h"

namespace {

// Calibration menu: the fields in the order of the unit's calibration (X
// midpoint, X G-width, Y midpoint, Y G-width, Z midpoint, Z G-width), the
// hover list.
constexpr int ETALON_VALEURS[6] = {ETALON_X_MILIEU, ETALON_X_LARGEUR, ETALON_Y_MILIEU,
                                   ETALON_Y_LARGEUR, ETALON_Z_MILIEU,  ETALON_Z_LARGEUR};
const int LISTE_MENU[2] = {ETALON_LANCER, ETALON_FERMER};

// Calibration wizard: the hover list.
const int LISTE_ASSISTANT[1] = {ASSISTANT_VALIDER};

constexpr int NB_ETAPES = 7;

const char *const CONSIGNES[NB_ETAPES] = {
    "Tournez l'axe X de R-6T autour de l'axe Y pour chercher la valeur Maximale de l'axe X ...",
    "Tournez l'axe X de R-6T autour de l'axe Y pour chercher la valeur Minimale de l'axe X ...",
    "Tournez l'axe Y de R-6T autour de l'axe Z pour chercher la valeur Maximale de l'axe Y ...",
    "Tournez l'axe Y de R-6T autour de l'axe Z pour chercher la valeur Minimale de l'axe Y ...",
    "Tournez l'axe Z de R-6T autour de l'axe Y pour chercher la valeur Maximale de l'axe Z ...",
    "Tournez l'axe Z de R-6T autour de l'axe Y pour chercher la valeur Minimale de l'axe Z ...",
    "Conservez R-6T immobile (aucun mouvement relatif) ...\nValidez pour terminer l'étalonnage.",
};
const char *const INVITES[NB_ETAPES - 1] = {
    "Validez la valeur Max. Axe X :", "Validez la valeur Min. Axe X :",
    "Validez la valeur Max. Axe Y :", "Validez la valeur Min. Axe Y :",
    "Validez la valeur Max. Axe Z :", "Validez la valeur Min. Axe Z :",
};
// Lines the unit sends after the space of each step, read and ignored.
constexpr int LIGNES_ENTETE[NB_ETAPES] = {3, 1, 2, 1, 2, 1, 0};

// One value line of the wizard into its value field. True when the line held a
// number (R6tComLireVal gives 0 for a line without one as for a real 0).
bool lireValeur(int panel) {
    int v = R6tComLireVal();
    SetCtrlVal(panel, ASSISTANT_VALEUR, v);
    int n = 0;
    return R6tG.connected && R6tComDecoderVal(BufS, &n);
}

}  // namespace

char R6tCalibreModif(int panel) {
    if (R6tG.calibre == R6tG.calibratedCalibre)
        return 0;
    KorPopup(panel, "ETALONNER R-6T",
             "Le Calibre de l'Accéléromètre a changé.\n"
             "Veuillez étalonner le capteur avant de lancer des mesures.",
             "__OK");
    return 1;
}

void R6tEtalonEcrirePanneau(int panel) {
    SetCtrlVal(panel, ETALON_CALIBRE, R6tG.calibre);
    for (int i = 0; i < 6; ++i)
        SetCtrlVal(panel, ETALON_VALEURS[i], R6tG.calib[i]);
}

char R6tMenuEtalon(int parent) {
    KorWait(parent, "Lecture paramètres R-6T.\nVeuillez patienter ...");
    R6tComLireMenu(0);
    R6tComLireEtalon(1);
    KorFermerWait(0, 0.5);
    SetPanelAttribute(FR6tG, ATTR_DIMMED, 1);

    int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_ETALON);
    R6tEtalonEcrirePanneau(panel);
    DisplayPanel(panel);

    int fin = 0;   // button that ended the menu
    while (R6tQuitG == 0 && fin == 0 && R6tComSansErreur()) {
        GenSurvolBp(panel, int(std::size(LISTE_MENU)), 0, LISTE_MENU);
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) != EVENT_COMMIT || p != panel)
            continue;
        switch (c) {
        case ETALON_CALIBRE: {
            int code = 0;
            GetCtrlVal(panel, ETALON_CALIBRE, &code);
            SetPanelAttribute(panel, ATTR_DIMMED, 1);
            R6tComEcrireCalibre(parent, code);
            // The write's please-wait box undimmed the parent.
            SetPanelAttribute(parent, ATTR_DIMMED, 1);
            SetPanelAttribute(panel, ATTR_DIMMED, 0);
            SetActivePanel(panel);
            break;
        }
        case ETALON_FERMER:
        case ETALON_LANCER:
            fin = c;
            break;
        default:
            break;
        }
    }
    DiscardPanel(panel);

    if (fin == ETALON_LANCER) {
        // The main panel stays dimmed: the caller's please-wait box undims it.
        R6tEtalonAssistant(parent);
        return 1;
    }
    SetPanelAttribute(FR6tG, ATTR_DIMMED, 0);
    return 0;
}

void R6tEtalonEtape(int panel, int step) {
    if (step < 1 || step > NB_ETAPES)
        return;
    SetCtrlVal(panel, ASSISTANT_ETAPE, step);
    if (R6tG.connected)
        for (int i = 0; i < LIGNES_ENTETE[step - 1]; ++i)
            R6tComLireLigne();
    if (step == NB_ETAPES)
        SetCtrlAttribute(panel, ASSISTANT_VALEUR, ATTR_VISIBLE, 0);
    ResetTextBox(panel, ASSISTANT_CONSIGNE, CONSIGNES[step - 1]);
    if (step < NB_ETAPES)
        SetCtrlAttribute(panel, ASSISTANT_VALEUR, ATTR_LABEL_TEXT, INVITES[step - 1]);
}

void R6tEtalonAssistant(int parent) {
    R6tComLireEtalon(0);
    int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT);
    DisplayPanel(panel);
    int step = 1;
    // The space steps the unit's wizard; never sent on a closed port.
    if (R6tG.connected)
        R6tComEmissionByte(' ');
    R6tEtalonEtape(panel, step);

    // A step that never showed a number calibrated nothing: the range is
    // marked only when every value step read at least one value line.
    bool valeurLue[NB_ETAPES - 1] = {};
    bool fini = false;
    while (R6tQuitG == 0 && !fini && R6tComSansErreur()) {
        GenSurvolBp(panel, int(std::size(LISTE_ASSISTANT)), 0, LISTE_ASSISTANT);
        if (lireValeur(panel) && step < NB_ETAPES)
            valeurLue[step - 1] = true;
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) != EVENT_COMMIT || p != panel || c != ASSISTANT_VALIDER)
            continue;
        ++step;
        if (R6tG.connected)
            R6tComEmissionByte(' ');
        if (step <= NB_ETAPES) {
            R6tEtalonEtape(panel, step);
            continue;
        }
        fini = true;
        bool toutLu = true;
        for (bool lu : valeurLue)
            toutLu = toutLu && lu;
        if (R6tComSansErreur() && toutLu)
            R6tG.calibratedCalibre = R6tG.calibre;
    }
    DiscardPanel(panel);
}
