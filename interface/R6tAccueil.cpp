// Start-up and shut-down of the program, the start panel.
#include "interface/R6tAccueil.h"

#include <iterator>

#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tDyn.h"
#include "interface/R6tIhm.h"
#include "interface/R6tOgl.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/GenUtil.h"

// Runs the program from start to end. R6tMain starts the run-time, registers callbacks by name and
// makes the project directory current, then hands over to R6tDerouler. R6tDerouler shows the start
// panel, and only after a start does it load the configuration, run the main window, call
// R6tComQuitter and save the configuration back. The configuration name is relative, so it
// resolves against whatever directory is current.
const char R6T_FICHIER_CONFIG[] = "R6tV4-0.korcnf";

namespace {

const int SURVOL_ACCUEIL[2] = {ACCUEIL_DEMARRER, ACCUEIL_FIN};

}  // namespace

// R6tMain calls this before any panel is loaded.
void R6tEnregistrerRappels(void) {
    RegisterPanelCallback("FR6tGere", FR6tGere);
    RegisterCtrlCallback("FR6tMesOn", FR6tMesOn);
    R6tGereEnregistrer();
    R6tDynEnregistrer();
    R6t3dEnregistrer();
}

int R6tAccueil(int *top, int *left) {
    const int panneau = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL);
    if (panneau <= 0) {
        // Without its start panel the program cannot go on: it ends as if the
        // start was refused, the configuration untouched.
        R6tGerePanneauIllisible(panneau);
        return 0;
    }
    DisplayPanel(panneau);
    SetPanelPos(panneau, *top, *left);
    // Only the start button is shown at first, though the loop still accepts a commit from
    // ACCUEIL_FIN.
    SetCtrlAttribute(panneau, ACCUEIL_CACHE, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panneau, ACCUEIL_DEMARRER, ATTR_VISIBLE, 1);
    SetCtrlAttribute(panneau, ACCUEIL_FIN, ATTR_VISIBLE, 0);
    SetPanelAttribute(panneau, ATTR_TITLE, "Interface R-6T");

    int reponse = -1;
    // Each pass redraws the hover before reading one event. Commits from any other control leave
    // reponse at -1, so the loop goes on.
    while (reponse < 0) {
        GenSurvolBp(panneau, int(std::size(SURVOL_ACCUEIL)), 0, SURVOL_ACCUEIL);
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) != EVENT_COMMIT)
            continue;
        if (c == ACCUEIL_DEMARRER)
            reponse = 1;
        else if (c == ACCUEIL_FIN)
            reponse = 0;
    }
    // The final position is read back so the caller learns where the user left the panel.
    GetPanelAttribute(panneau, ATTR_TOP, top);
    GetPanelAttribute(panneau, ATTR_LEFT, left);
    DiscardPanel(panneau);
    return reponse;
}

int R6tDerouler(int *top, int *left) {
    if (R6tAccueil(top, left) == 0)
        return 0;
    // A refusal returns before this line, so the configuration file is neither read nor written.
    R6tCharger(R6T_FICHIER_CONFIG, &R6tG);
    R6tIhm();
    R6tGererErreur(0);
    R6tComQuitter(0);
    R6tSauver(R6T_FICHIER_CONFIG, &R6tG);
    R6tGererErreur(0);
    return 0;
}

int R6tMain(int argc, char *argv[]) {
    int top = VAL_AUTO_CENTER;
    int left = VAL_AUTO_CENTER;
    if (InitRunTime(argc, argv) == 0)
        return -1;
    R6tEnregistrerRappels();
    char dossier[260];
    // On failure the current directory is kept, and the configuration path resolves against it.
    if (GetProjectDir(dossier) == 0)
        SetDir(dossier);
    return R6tDerouler(&top, &left);
}
