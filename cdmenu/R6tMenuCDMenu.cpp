// CD menu: its panel, hover highlight and poll loop.
#include "cdmenu/R6tMenuCDMenu.h"

#include "platform/toolbox/toolbox.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <cstdio>
#include <cstring>

namespace {

// Buttons in hover order, and the decorations shown beside the first three.
constexpr int MENUCD_BP[4] = {MENUCD_BP_INSTALLER, MENUCD_BP_MANUEL, MENUCD_BP_PROFESSEUR,
                              MENUCD_BP_QUITTER};
constexpr int MENUCD_DECO[3][3] = {
    {MENUCD_DECO_INSTALLER_POINT, MENUCD_DECO_INSTALLER_GAUCHE, MENUCD_DECO_INSTALLER_DROITE},
    {MENUCD_DECO_MANUEL_POINT, MENUCD_DECO_MANUEL_GAUCHE, MENUCD_DECO_MANUEL_DROITE},
    {MENUCD_DECO_PROFESSEUR_POINT, MENUCD_DECO_PROFESSEUR_GAUCHE, MENUCD_DECO_PROFESSEUR_DROITE}};

// The program directory followed by suite, in etat->chemin. 0, and an empty
// path, when the directory is unknown or the whole path does not fit: a cut
// path could name another file.
int R6tMenuCDChemin(R6tMenuCDEtat *etat, const char *suite) {
    etat->chemin[0] = '\0';
    if (etat->repProg[0] == '\0')
        return 0;
    const int n = std::snprintf(etat->chemin, sizeof etat->chemin, "%s%s", etat->repProg, suite);
    if (n < 0 || n >= static_cast<int>(sizeof etat->chemin)) {
        etat->chemin[0] = '\0';
        return 0;
    }
    return 1;
}

void R6tMenuCDOuvrirDocument(R6tMenuCDEtat *etat, const char *suite) {
    if (R6tMenuCDChemin(etat, suite))
        OpenDocumentInDefaultViewer(etat->chemin, 0);
}

}  // namespace

void R6tMenuCDSurvol(int panel) {
    if (GetActivePanel() != panel)
        return;
    // One reading of the pointer, relative to the first button, serves the
    // four: each reading is a round trip to the window system.
    int x0 = -1, y0 = -1, gauche0 = 0, haut0 = 0;
    GetRelativeMouseState(panel, MENUCD_BP[0], &x0, &y0, nullptr, nullptr, nullptr);
    GetCtrlAttribute(panel, MENUCD_BP[0], ATTR_LEFT, &gauche0);
    GetCtrlAttribute(panel, MENUCD_BP[0], ATTR_TOP, &haut0);
    int survole = 0;
    for (int bp : MENUCD_BP) {
        int visible = 0, grise = 1, gauche = 0, haut = 0, largeur = -1, hauteur = -1;
        GetCtrlAttribute(panel, bp, ATTR_VISIBLE, &visible);
        GetCtrlAttribute(panel, bp, ATTR_DIMMED, &grise);
        if (!visible || grise)
            continue;
        GetCtrlAttribute(panel, bp, ATTR_LEFT, &gauche);
        GetCtrlAttribute(panel, bp, ATTR_TOP, &haut);
        GetCtrlAttribute(panel, bp, ATTR_WIDTH, &largeur);
        GetCtrlAttribute(panel, bp, ATTR_HEIGHT, &hauteur);
        // The pointer relative to this button.
        const int x = x0 + gauche0 - gauche, y = y0 + haut0 - haut;
        if (x >= 0 && x <= largeur && y >= 0 && y <= hauteur) {
            survole = bp;
            break;
        }
    }
    if (survole != 0) {
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
        for (int i = 0; i < 3; ++i)
            for (int deco : MENUCD_DECO[i])
                SetCtrlAttribute(panel, deco, ATTR_VISIBLE, MENUCD_BP[i] == survole ? 1 : 0);
    } else {
        for (const auto &groupe : MENUCD_DECO)
            for (int deco : groupe)
                SetCtrlAttribute(panel, deco, ATTR_VISIBLE, 0);
        SetMouseCursor(VAL_DEFAULT_CURSOR);
    }
}

int R6tMenuCDOuvrir(R6tMenuCDEtat *etat, const char *repProg) {
    *etat = R6tMenuCDEtat{};
    // A directory that does not fit the buffer stays unknown rather than cut.
    if (repProg != nullptr && strnlen(repProg, sizeof etat->repProg) < sizeof etat->repProg)
        std::strcpy(etat->repProg, repProg);
    etat->panel = LoadPanel(0, MENUCD_FICHIER, MENUCD_PANNEAU);
    if (etat->panel <= 0) {
        // The layer has just said why on stderr, in the locale's encoding;
        // its text here is Latin-1, for the box.
        std::fprintf(stderr,
                     "R6tMenuCD: panel %d of \"%s\" cannot be loaded; start the menu from the folder "
                     "that holds it. The menu ends.\n",
                     MENUCD_PANNEAU, MENUCD_FICHIER);
        // Started from the CD, no one reads stderr: the box says it too.
        char message[1200];
        std::snprintf(message, sizeof message,
                      "Le menu du CD ne peut être chargé :\n%s\n\nLancez R6tMenuCD depuis le dossier du "
                      "CD qui contient \"%s\".",
                      GetUIErrorString(etat->panel), MENUCD_FICHIER);
        MessagePopup(MENUCD_TITRE, message);
        const int code = etat->panel < 0 ? etat->panel : UIE_BadHandle;
        etat->panel = -1;
        return code;
    }
    SetActiveCtrl(etat->panel, MENUCD_BP_QUITTER);
    DisplayPanel(etat->panel);
    return 0;
}

void R6tMenuCDPasse(R6tMenuCDEtat *etat) {
    R6tMenuCDSurvol(etat->panel);

    if (etat->hInstall != -1 && ExecutableHasTerminated(etat->hInstall) != 0) {
        SetCtrlAttribute(etat->panel, MENUCD_BP_INSTALLER, ATTR_DIMMED, 0);
        RetireExecutableHandle(etat->hInstall);
        etat->hInstall = -1;
    }

    int panel = 0, control = 0;
    if (GetUserEvent(0, &panel, &control) != EVENT_COMMIT || panel != etat->panel)
        return;
    switch (control) {
    case MENUCD_BP_QUITTER:
        etat->quitter = 1;
        break;
    case MENUCD_BP_PROFESSEUR:
        R6tMenuCDOuvrirDocument(etat, MENUCD_DOSSIER_PROF);
        break;
    case MENUCD_BP_MANUEL:
        R6tMenuCDOuvrirDocument(etat, MENUCD_MANUEL);
        break;
    case MENUCD_BP_INSTALLER:
        // A launch that fails gives no handle: the button stays dimmed.
        SetCtrlAttribute(etat->panel, MENUCD_BP_INSTALLER, ATTR_DIMMED, 1);
        LaunchExecutableEx(MENUCD_INSTALLEUR, 1, &etat->hInstall);
        break;
    default:
        break;
    }
    SetActiveCtrl(etat->panel, MENUCD_BP_QUITTER);
}

void R6tMenuCDFermer(R6tMenuCDEtat *etat) {
    if (etat->panel > 0)
        DiscardPanel(etat->panel);
    etat->panel = -1;
}

int R6tMenuCDMenu(const char *repProg) {
    R6tMenuCDEtat etat;
    if (R6tMenuCDOuvrir(&etat, repProg) != 0)
        return 1;
    while (!etat.quitter)
        R6tMenuCDPasse(&etat);
    R6tMenuCDFermer(&etat);
    return 0;
}

int R6tMenuCDMain(int argc, char *argv[]) {
    if (InitRunTime(argc, argv) == 0)
        return -1;
    char repProg[MENUCD_TAILLE_CHEMIN];
    if (GetProjectDir(repProg) != 0)
        repProg[0] = '\0';   // too long for the buffer, or not found
    const int resultat = R6tMenuCDMenu(repProg);
    CloseRunTime();
    return resultat;
}
