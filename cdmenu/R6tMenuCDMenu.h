// CD menu: one panel whose buttons open the teacher folder and the manual in
// the desktop's default applications, start the installer and quit.
#pragma once

// Panel 1 of "FR6tMenuCD.uir" and its buttons.
#define MENUCD_FICHIER "FR6tMenuCD.uir"
#define MENUCD_TITRE "R-6T - Menu du CD"   // title of the box that reports a panel that cannot be loaded
enum { MENUCD_PANNEAU = 1 };
enum {
    MENUCD_BP_INSTALLER = 19,    // dimmed while the installer started here runs
    MENUCD_BP_MANUEL = 17,
    MENUCD_BP_PROFESSEUR = 16,
    MENUCD_BP_QUITTER = 11,      // the active control at start and after every command
    MENUCD_TXT_TITRE = 21,       // "Interface R-6T", a text
};
// Decorations shown while a button is hovered: a dot, then a bar on either side.
enum {
    MENUCD_DECO_INSTALLER_POINT = 15,
    MENUCD_DECO_INSTALLER_GAUCHE = 10,
    MENUCD_DECO_INSTALLER_DROITE = 2,
    MENUCD_DECO_MANUEL_POINT = 13,
    MENUCD_DECO_MANUEL_GAUCHE = 7,
    MENUCD_DECO_MANUEL_DROITE = 6,
    MENUCD_DECO_PROFESSEUR_POINT = 12,
    MENUCD_DECO_PROFESSEUR_GAUCHE = 4,
    MENUCD_DECO_PROFESSEUR_DROITE = 5,
};

// Relative to the current directory, which the menu never changes.
#define MENUCD_INSTALLEUR "Installer_Interface_R-6T/Volume/setup.exe"
// Below the program directory.
#define MENUCD_DOSSIER_PROF "/Professeur"
#define MENUCD_MANUEL "/Professeur/R-6T_Manuel.pdf"

enum { MENUCD_TAILLE_CHEMIN = 260 };   // path buffers, terminating zero included

// State of the menu for its whole run.
struct R6tMenuCDEtat {
    int panel = -1;
    char repProg[MENUCD_TAILLE_CHEMIN] = "";   // program directory; "" when unknown
    char chemin[MENUCD_TAILLE_CHEMIN] = "";    // the path of the last document opened
    int hInstall = -1;                         // launch handle of the installer, -1 when none
    int quitter = 0;
};

// Hover highlight of the menu, once per pass: the hand and the hovered
// button's decorations, else the default cursor and no decoration.
void R6tMenuCDSurvol(int panel);

// Loads and shows the menu for the program directory repProg (null, empty or
// longer than the path buffers: unknown, and the document buttons open
// nothing). 0, or the load's negative code, reported on stderr and in a
// message box that the user closes before this returns.
int R6tMenuCDOuvrir(R6tMenuCDEtat *etat, const char *repProg);
// One pass of the menu's loop: hover, end of the installer, at most one command.
void R6tMenuCDPasse(R6tMenuCDEtat *etat);
// Discards the menu; a running installer goes on.
void R6tMenuCDFermer(R6tMenuCDEtat *etat);

// The menu until the user quits: 0, or 1 when its panel cannot be loaded.
int R6tMenuCDMenu(const char *repProg);
// The program: -1 when the run-time cannot be started, else as R6tMenuCDMenu
// for the directory that holds the program.
int R6tMenuCDMain(int argc, char *argv[]);
