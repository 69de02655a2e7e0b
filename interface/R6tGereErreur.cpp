// Display of the pending error: the error box, the disconnection it offers
// for a communication error, the three-dimensional view hidden while it is up;
// the message of a panel that cannot be loaded.
#include "interface/R6tGere.h"

#include <cstdio>

#include "interface/R6tCom.h"
#include "interface/R6tOgl.h"
#include "platform/serial/serial.h"
#include "platform/ui/ui.h"
#include "support/KorGen.h"

int R6tGererErreur(int panel) {
    if (R6tErreurRsG != 0)
        R6tFormerErreur(R6T_ERR_COM, R6T_TITRE_DEFAUT_COM, GetRS232ErrorString(R6tErreurRsG));
    const int code = R6tErreur();
    if (code == R6T_ERR_AUCUNE)
        return 0;

    R6t3dVisible(panel, 0);
    if (code == R6T_ERR_COM) {
        int r = KorAfficherErreur(panel, R6T_TITRE_DEFAUT_COM, R6tErreurTitre(), R6tErreurMessage(),
                                  "__VALIDER", R6tG.connected == 1 ? 1 : 0, "__DECONNECTER");
        if (r == 2)
            R6tComQuitter(0);
    } else if (code == R6T_ERR_IHM) {
        KorAfficherErreur(panel, "DEFAUT INTERFACE R-6T", R6tErreurTitre(), R6tErreurMessage(),
                          "__VALIDER", 0, "");
    }
    R6tDeplanter();
    R6t3dVisible(panel, 1);
    return 1;
}

void R6tGerePanneauIllisible(int code) {
    char message[1200];
    std::snprintf(message, sizeof message, "Une fenêtre de l'interface ne peut être chargée :\n%s",
                  GetUIErrorString(code));
    MessagePopup("Interface R-6T", message);
}
