// Dialogs of the main window: the connection dialog and the quit confirmation.
#include <algorithm>
#include <iterator>

#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "support/GenPortsCom.h"
#include "support/GenUtil.h"
#include "support/KorGen.h"

namespace {

// Hover list: the search button, labelled while hovered, then the others.
const int SURVOL_CONNEXION[4] = {CONNEXION_RECHERCHER, CONNEXION_PORT, CONNEXION_CONNECTER, CONNEXION_ANNULER};

constexpr int PORTS_MAX = int(sizeof R6tG.ports / sizeof R6tG.ports[0]);

// The port list as the ring may show it: a count read from a damaged file
// never reaches past the stored ports.
int nombrePorts() { return std::clamp(int(R6tG.nPorts), 0, PORTS_MAX); }

}  // namespace

void R6tConnexion(int parent) {
    SetPanelAttribute(parent, ATTR_DIMMED, 1);
    const int panneau = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION);
    if (panneau <= 0) {
        // Without its panel the dialog ends as cancelled.
        R6tGerePanneauIllisible(panneau);
        SetPanelAttribute(parent, ATTR_DIMMED, 0);
        return;
    }
    GenPortsComCtrl(panneau, CONNEXION_PORT, R6tG.ports, nombrePorts());
    SetCtrlVal(panneau, CONNEXION_PORT, int(R6tG.port));
    SetCtrlVal(panneau, CONNEXION_DEMARRAGE, int(R6tG.autoConnect));
    DisplayPanel(panneau);

    bool fin = false;
    bool connecter = false;
    while (R6tQuitG == 0 && !fin) {
        GenSurvolBp(panneau, int(std::size(SURVOL_CONNEXION)), 1, SURVOL_CONNEXION);
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) != EVENT_COMMIT || p != panneau)
            continue;
        switch (c) {
        case CONNEXION_CONNECTER:
            connecter = true;
            fin = true;
            break;
        case CONNEXION_ANNULER:
            fin = true;
            break;
        case CONNEXION_RECHERCHER:
            SetPanelAttribute(panneau, ATTR_DIMMED, 1);
            KorWait(parent, "Recherche des Ports COM libres.\nVeuillez patientez ...");
            R6tG.nPorts = GenPortsComLibres(R6tG.ports);
            GenPortsComCtrl(panneau, CONNEXION_PORT, R6tG.ports, nombrePorts());
            SetPanelAttribute(panneau, ATTR_DIMMED, 0);
            KorFermerWait(0, 0.0);
            break;
        default:
            break;
        }
    }

    // An empty ring leaves the port as it was.
    int port = R6tG.port;
    if (GetCtrlVal(panneau, CONNEXION_PORT, &port) == 0)
        R6tG.port = port;
    GetCtrlVal(panneau, CONNEXION_DEMARRAGE, &R6tG.autoConnect);
    DiscardPanel(panneau);

    if (connecter)
        R6tComInit(parent);
    else
        SetPanelAttribute(parent, ATTR_DIMMED, 0);
}

void R6tValidQuit(int panel) {
    if (KorPopupValid(panel, "Interface R-6T", "Voulez-vous quitter l'interface ?", "__OUI",
                      "__NON"))
        R6tQuitG = 1;
}
