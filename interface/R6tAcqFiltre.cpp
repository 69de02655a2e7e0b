// Filter dialog of the acquisition window (panel 9): the filter block of an
// acquisition, edited in place.
#include "interface/R6tDyn.h"

#include <cstdio>
#include <iterator>

#include "interface/R6tControles.h"
#include "interface/R6tPanneaux.h"
#include "platform/analysis/analysis.h"
#include "platform/ui/ui.h"
#include "support/GenUtil.h"
#include "support/KorGen.h"

namespace {

// Hover list: the defaults and OK buttons, labelled while hovered, then the switch.
const int LISTE_FILTRE[3] = {FILTRE_DEFAUT, FILTRE_OK, FILTRE_MARCHE};
constexpr int NB_FILTRE_LABEL = 2;
// Greyed while the filter is off.
const int CHAMPS_FILTRE[5] = {FILTRE_ORDRE, FILTRE_FS, FILTRE_UNITE_FS, FILTRE_FC, FILTRE_UNITE_FC};

// With the filter on, OK must not store settings that the filter refuses
// (it would leave the acquisition unfiltered behind a switch that says on):
// the user is told and the dialog stays open. A cut-off at the field's
// maximum, half the sampling frequency, is one of them.
bool reglageRefuse(int panel) {
    if (R6tLireInt(panel, FILTRE_MARCHE) == 0)
        return false;
    const double fs = R6tLireDouble(panel, FILTRE_FS);
    const double fc = R6tLireDouble(panel, FILTRE_FC);
    const int ordre = R6tLireInt(panel, FILTRE_ORDRE);
    double b[11], a[11];   // the highest order the filter takes is 10
    if (Bw_LPFCoefficients(fs, fc, ordre, b, a) == ANLYS_NoError)
        return false;
    char message[300];
    std::snprintf(message, sizeof message,
                  "Le filtre ne peut pas être calculé avec ces valeurs.\n"
                  "La fréquence de coupure doit être supérieure à 0 et inférieure à la moitié "
                  "de la fréquence d'échantillonnage (%.2f Hz).",
                  fs / 2.0);
    KorPopup(panel, "FILTRE PASSE-BAS", message, "__OK");
    return true;
}

}  // namespace

void R6tFiltreEcrirePanneau(int panel, const R6tFiltre *filtre) {
    SetCtrlVal(panel, FILTRE_MARCHE, int(filtre->on));
    SetCtrlVal(panel, FILTRE_ORDRE, int(filtre->order));
    SetCtrlVal(panel, FILTRE_FS, filtre->fs);
    SetCtrlAttribute(panel, FILTRE_FC, ATTR_MAX_VALUE, filtre->fs / 2.0);
    SetCtrlVal(panel, FILTRE_FC, filtre->fc);
    const int grise = filtre->on == 0 ? 1 : 0;
    for (int c : CHAMPS_FILTRE)
        SetCtrlAttribute(panel, c, ATTR_DIMMED, grise);
}

void R6tFiltreLirePanneau(int panel, R6tFiltre *filtre) {
    filtre->on = R6tLireInt(panel, FILTRE_MARCHE);
    if (filtre->on != 0)
        filtre->onCopy = filtre->on;
    filtre->order = R6tLireInt(panel, FILTRE_ORDRE);
    filtre->fs = R6tLireDouble(panel, FILTRE_FS);
    filtre->fc = R6tLireDouble(panel, FILTRE_FC);
}

// The caller dims its own panel around the dialog. There is no cancel: the
// switch and the defaults go into the block at once, the fields on OK.
void R6tFiltreDialogue(int parent, int top, int left, R6tFiltre *filtre) {
    const int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE);
    if (panel <= 0) {
        // Without its panel the dialog changes nothing.
        R6tGerePanneauIllisible(panel);
        return;
    }
    SetPanelPos(panel, top, left);
    R6tFiltreEcrirePanneau(panel, filtre);
    GenEffaceLabel(panel, NB_FILTRE_LABEL, LISTE_FILTRE);
    DisplayPanel(panel);

    bool fini = false;
    while (R6tQuitG == 0 && !fini && R6tErreur() == R6T_ERR_AUCUNE) {
        GenSurvolBp(panel, int(std::size(LISTE_FILTRE)), NB_FILTRE_LABEL, LISTE_FILTRE);
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) != EVENT_COMMIT || p != panel)
            continue;
        switch (c) {
        case FILTRE_OK:
            if (!reglageRefuse(panel)) {
                R6tFiltreLirePanneau(panel, filtre);
                fini = true;
            }
            break;
        case FILTRE_MARCHE:
            filtre->on = R6tLireInt(panel, FILTRE_MARCHE);
            R6tFiltreEcrirePanneau(panel, filtre);
            break;
        case FILTRE_DEFAUT:
            R6tFiltreDefaut(filtre, double(R6tMesuresG.acq.frequency));
            R6tFiltreEcrirePanneau(panel, filtre);
            break;
        default:
            break;
        }
    }
    DiscardPanel(panel);
}
