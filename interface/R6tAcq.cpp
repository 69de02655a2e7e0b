// Acquisition window: panel 3 over the whole main panel, docked in its
// splitters, with its own poll loop and commands, its splitter layout and its
// printing.
#include "interface/R6tDyn.h"

#include "interface/R6tControles.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "support/GenUtil.h"

// Runs the acquisition window as a modal loop over a dimmed main panel. R6tAcqGere loads panel 3
// inside the main panel, sizes it to fill it and docks it to both splitters. It then polls hover,
// errors and one committed command per pass until a close or the global quit flag. The commands
// dim the window around their popups and redraw through tracer, which reads the shared autoscale
// flag. FAcqGereTaille and R6tAcqReplacerSeparateurs keep the graph splitters spread over the
// panel height, and EcranPrint hides controls for printing.
int R6tAcqAutoEchelleG = 0;
// This is the size the splitters were last laid out for. FAcqGereTaille moves them by the
// difference from the current size, so it must match the real layout before each first resize,
// which is why R6tAcqGere resets it.
int R6tAcqHauteurG = 740;
int R6tAcqLargeurG = 1000;

namespace {

// This is the designed size of panel 3. The splitter rests 258, 408 and 558 in
// R6tAcqReplacerSeparateurs are for this height.
constexpr int HAUTEUR_PREVUE = 740;
constexpr int LARGEUR_PREVUE = 1000;

// Hover list: the command buttons, labelled while hovered, then the switches
// and the comment button.
constexpr int NB_BP = 11;
constexpr int NB_BP_LABEL = 7;
const int LISTE_BP[NB_BP] = {ACQ_LANCER, ACQ_AFFICHAGE,    ACQ_FILTRE, ACQ_SAUVER,    ACQ_CHARGER,    ACQ_IMPRIMER,
                             ACQ_FERMER, ACQ_AUTO_ECHELLE, ACQ_ZOOM,   ACQ_FILTRE_ON, ACQ_COMMENTAIRE};
// Hidden while printing: the buttons, the zoom and autoscale switches, the
// help line, and the rule, frames and heading around them.
const int ACQ_MASQUE_IMPRESSION[15] = {
    ACQ_FILET_TITRE, ACQ_COMMENTAIRE, ACQ_AIDE, ACQ_CADRE_BOUTONS, ACQ_CADRE_GRAPHES, ACQ_LIBELLE_GRAPHES,
    ACQ_LANCER, ACQ_AFFICHAGE, ACQ_FILTRE, ACQ_SAUVER, ACQ_CHARGER, ACQ_IMPRIMER, ACQ_FERMER,
    ACQ_AUTO_ECHELLE, ACQ_ZOOM};

const char AIDE_CURSEUR[] = "Curseur : cliquer sur le Graphe + flêches clavier.";
const char AIDE_ZOOM[] = "Zoom rectangle : <Ctrl> + Bp Gauche Souris, Zoom - : <Ctrl> + Bp Droit Souris.";

constexpr int VAL_PRINT_1308 = 0;
constexpr int VAL_PRINT_1301 = -1;
constexpr int VAL_PRINT_1302 = -1;

void tracer(int panel) { R6tAcqTracer(panel, R6tAcqAutoEchelleG); }

// Save and load file popups.
int choisirFichier(bool sauver, char (&chemin)[260]) {
    // Both popups filter on .r6tcq. The title and button depend on sauver, and chemin receives the
    // chosen path.
    return FileSelectPopup("", "*.r6tcq", "*.r6tcq", sauver ? "SAUVER LES MESURES COURANTES" : "CHARGER DES MESURES",
                           sauver ? VAL_SAVE_BUTTON : VAL_LOAD_BUTTON, 0, 1, 1, sauver ? 1 : 0, chemin);
}

void sauver(int panel) {
    char chemin[260] = "";
    // The window is dimmed while the popup is up and undimmed on every way out.
    SetPanelAttribute(panel, ATTR_DIMMED, 1);
    if (choisirFichier(true, chemin) != VAL_NO_FILE_SELECTED) {
        // R6tAcqCommentaire runs on the record's comment before the write, so what it leaves there
        // goes into the file.
        R6tAcqCommentaire(panel, 1, R6tMesuresG.comment);
        R6tAcqSauver(chemin, &R6tMesuresG);
    }
    SetPanelAttribute(panel, ATTR_DIMMED, 0);
}

void charger(int panel) {
    char chemin[260] = "";
    SetPanelAttribute(panel, ATTR_DIMMED, 1);
    // Nothing is chosen or the load fails: display and splitters stay as they were. Load succeeds:
    // splitters reset, clearing autoscale, then the comment button is enabled before the redraw.
    if (choisirFichier(false, chemin) != VAL_NO_FILE_SELECTED && R6tAcqCharger(chemin, &R6tMesuresG)) {
        R6tAcqCommentaire(panel, 0, R6tMesuresG.comment);
        R6tAcqReplacerSeparateurs(panel, &R6tAcqAutoEchelleG);
        SetCtrlAttribute(panel, ACQ_COMMENTAIRE, ATTR_DIMMED, 0);
        tracer(panel);
    }
    SetPanelAttribute(panel, ATTR_DIMMED, 0);
}

void lancer(int panel) {
    // A true R6tCalibreModif or a false dialog return stops the launch before anything changes.
    if (R6tCalibreModif(panel))
        return;
    if (!R6tAcqEnvDialogue(panel))
        return;
    R6tAcqLancer(panel);
    R6tAcqTitres(1);
    R6tAcqReplacerSeparateurs(panel, &R6tAcqAutoEchelleG);
    // The comment button stays dimmed after a fresh acquisition; only a successful load undims it.
    SetCtrlAttribute(panel, ACQ_COMMENTAIRE, ATTR_DIMMED, 1);
    tracer(panel);
}

void imprimer(int panel) {
    SetPrintAttributeEx(ATTR_PRINT_1308, VAL_PRINT_1308);
    SetPrintAttributeEx(ATTR_PRINT_1301, VAL_PRINT_1301);
    SetPrintAttributeEx(ATTR_PRINT_1302, VAL_PRINT_1302);
    // Controls are hidden only for the print and shown again afterwards, whatever PrintPanel
    // returns.
    EcranPrint(panel, 0);
    PrintPanel(panel, "", 1, 1, 1);
    EcranPrint(panel, 1);
}

void zoom(int panel) {
    // With zoom on, all four graphs zoom to a rectangle. With zoom off, zoom is disabled and
    // autoscale is cleared, so the redraw passes 0 as the Y scaling mode.
    if (R6tLireInt(panel, ACQ_ZOOM)) {
        for (int g : ACQ_GRAPHES) {
            SetCtrlAttribute(panel, g, ATTR_ENABLE_ZOOM_AND_PAN, 1);
            SetCtrlAttribute(panel, g, ATTR_ZOOM_STYLE, VAL_ZOOM_TO_RECT);
        }
        SetCtrlVal(panel, ACQ_AIDE, AIDE_ZOOM);
    } else {
        for (int g : ACQ_GRAPHES)
            SetCtrlAttribute(panel, g, ATTR_ENABLE_ZOOM_AND_PAN, 0);
        SetCtrlVal(panel, ACQ_AIDE, AIDE_CURSEUR);
        R6tAcqAutoEchelleG = 0;
    }
    tracer(panel);
}

// Runs one command; false when it closes the window.
bool commande(int panel, int control) {
    // Commits from controls not listed fall to default and keep the window open.
    switch (control) {
    case ACQ_SAUVER:
        sauver(panel);
        break;
    case ACQ_CHARGER:
        charger(panel);
        break;
    case ACQ_LANCER:
        lancer(panel);
        break;
    case ACQ_FILTRE:
        SetPanelAttribute(panel, ATTR_DIMMED, 1);
        // The filter dialog edits the record's filter block in place, hence the redraw after it.
        R6tFiltreDialogue(panel, 114, 142, &R6tMesuresG.filtre);
        tracer(panel);
        SetPanelAttribute(panel, ATTR_DIMMED, 0);
        break;
    case ACQ_AFFICHAGE:
        SetPanelAttribute(panel, ATTR_DIMMED, 1);
        // Display settings change the global block. The splitters are reset, which also clears
        // autoscale, before the redraw.
        R6tParamAff(panel, 114, 142, 0, &R6tG);
        R6tAcqReplacerSeparateurs(panel, &R6tAcqAutoEchelleG);
        tracer(panel);
        SetPanelAttribute(panel, ATTR_DIMMED, 0);
        break;
    case ACQ_IMPRIMER:
        imprimer(panel);
        break;
    case ACQ_ZOOM:
        zoom(panel);
        break;
    case ACQ_COMMENTAIRE:
        SetPanelAttribute(panel, ATTR_DIMMED, 1);
        R6tAcqCommentaire(panel, 0, R6tMesuresG.comment);
        SetPanelAttribute(panel, ATTR_DIMMED, 0);
        break;
    case ACQ_FILTRE_ON:
        // The switch writes straight into the record's filter block, which the redraw reads.
        R6tMesuresG.filtre.on = R6tLireInt(panel, ACQ_FILTRE_ON);
        tracer(panel);
        break;
    case ACQ_AUTO_ECHELLE:
        R6tAcqAutoEchelleG = R6tLireInt(panel, ACQ_AUTO_ECHELLE);
        tracer(panel);
        break;
    case ACQ_FERMER:
        return false;
    default:
        break;
    }
    return true;
}

}  // namespace

void R6tAcqGere(int mainPanel) {
    // The main panel stays dimmed for this window's whole life and is undimmed on both exits.
    SetPanelAttribute(mainPanel, ATTR_DIMMED, 1);
    const int panel = LoadPanel(mainPanel, R6T_FICHIER_UIR, R6T_PANNEAU_ACQ);
    if (panel <= 0) {
        // Without its panel the window cannot run: say so, and back to the main window.
        R6tGerePanneauIllisible(panel);
        SetPanelAttribute(mainPanel, ATTR_DIMMED, 0);
        return;
    }
    SetCtrlVal(panel, ACQ_TXT_TITRE, "Interface R-6T");
    SetCtrlVal(panel, ACQ_TXT_SOUS_TITRE, "Accéléromètre 3 Axes");
    SetCtrlVal(panel, ACQ_AIDE, AIDE_CURSEUR);
    SetPanelPos(panel, 0, 0);
    // The designed size is the fallback when the main panel's size cannot be read.
    int hauteur = HAUTEUR_PREVUE, largeur = LARGEUR_PREVUE;
    GetPanelAttribute(mainPanel, ATTR_HEIGHT, &hauteur);
    GetPanelAttribute(mainPanel, ATTR_WIDTH, &largeur);
    SetPanelSize(panel, hauteur, largeur);
    AddPanelToSplitter(mainPanel, IHM_SEP_VERTICAL, VAL_DOCK_RIGHT_EDGE, panel, 0, 0);
    AddPanelToSplitter(mainPanel, IHM_SEP_HORIZONTAL, VAL_DOCK_BOTTOM_EDGE, panel, 0, 0);
    // These are reset to the designed size, so FAcqGereTaille moves the splitters by the gap
    // between the actual and designed size. Example: a panel 900 high gives d = 160, so the bottom
    // splitter moves 160, Z 120, Y 80 and X 40.
    R6tAcqHauteurG = HAUTEUR_PREVUE;
    R6tAcqLargeurG = LARGEUR_PREVUE;
    FAcqGereTaille(panel);
    GenEffaceLabel(panel, NB_BP_LABEL, LISTE_BP);
    SetCtrlAttribute(panel, ACQ_COMMENTAIRE, ATTR_DIMMED, 1);
    R6tAcqTitres(0);
    tracer(panel);
    DisplayPanel(panel);

    bool ouverte = true;
    // Only commits on this panel run a command. A quit flag set elsewhere also ends the loop, and
    // the panel is discarded either way.
    while (R6tQuitG == 0 && ouverte) {
        GenSurvolBp(panel, NB_BP, NB_BP_LABEL, LISTE_BP);
        R6tGererErreur(panel);
        int p = 0, c = 0;
        if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel)
            ouverte = commande(panel, c);
    }
    DiscardPanel(panel);
    SetPanelAttribute(mainPanel, ATTR_DIMMED, 0);
}

int FR6tAcqGere(int panel, int event, void *, int, int) {
    if (event == EVENT_PANEL_SIZE)
        FAcqGereTaille(panel);
    return 0;
}

// Width changes always go to the right splitter. Heights under 740 leave the graph splitters and
// R6tAcqHauteurG unchanged, so a later growth is measured from the last height applied.
void FAcqGereTaille(int panel) {
    int h = R6tAcqHauteurG, w = R6tAcqLargeurG;
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    GetPanelAttribute(panel, ATTR_WIDTH, &w);
    OperateSplitter(panel, ACQ_SEP_DROITE, w - R6tAcqLargeurG);
    R6tAcqLargeurG = w;
    const int d = h - R6tAcqHauteurG;
    if (h < HAUTEUR_PREVUE)
        return;
    // A splitter's move stops where a graph would get a negative height:
    // growing, the splitters move from the bottom one up; shrinking, from
    // the top one down, so that each graph has the room of the move.
    const int moves[4][2] = {{ACQ_SEP_BAS, d}, {ACQ_SEP_Z, (3 * d) / 4}, {ACQ_SEP_Y, d / 2}, {ACQ_SEP_X, d / 4}};
    // Example with d = -40: X moves -10, Y -20, Z -30, then bottom -40. Integer division
    // truncates, so d = -2 moves only Z and bottom by -1 and -2.
    for (int k = 0; k < 4; ++k) {
        const int *m = moves[d >= 0 ? k : 3 - k];
        OperateSplitter(panel, m[0], m[1]);
    }
    R6tAcqHauteurG = h;
}

// This puts X, Y and Z at 258, 408 and 558 plus a quarter, half and three quarters of the height
// beyond 740. Example: a height of 900 gives 298, 488 and 678. It also clears autoscale.
void R6tAcqReplacerSeparateurs(int panel, int *autoEchelle) {
    *autoEchelle = 0;
    int h = HAUTEUR_PREVUE;
    GetPanelAttribute(panel, ATTR_HEIGHT, &h);
    const int d = h - HAUTEUR_PREVUE;
    const struct {
        int separateur, place;
    } places[3] = {{ACQ_SEP_X, 258 + d / 4}, {ACQ_SEP_Y, 408 + d / 2}, {ACQ_SEP_Z, 558 + (3 * d) / 4}};
    // The whole set is applied three times, each move recomputed from the splitter's current top.
    // A splitter that did not reach its place on one pass is moved again on the next.
    for (int tour = 0; tour < 3; ++tour)
        for (const auto &p : places) {
            int haut = p.place;
            GetCtrlAttribute(panel, p.separateur, ATTR_TOP, &haut);
            OperateSplitter(panel, p.separateur, p.place - haut);
        }
}

// A zero visible hides all fifteen controls listed; any other value shows them.
void EcranPrint(int panel, char visible) {
    for (int c : ACQ_MASQUE_IMPRESSION)
        SetCtrlAttribute(panel, c, ATTR_VISIBLE, visible ? 1 : 0);
}
