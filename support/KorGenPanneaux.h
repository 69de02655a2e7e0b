// Panels of "FKorGen.uir", the boxes of KorGen.cpp, and the ids of their
// controls.
#pragma once

#define KOR_FICHIER "FKorGen.uir"

enum { KOR_ERREUR = 1, KOR_LANGUE = 2, KOR_POPUP = 3, KOR_WAIT = 4 };

// Panel 1, the error box of KorAfficherErreur.
enum {
    KOR_ERREUR_ENTETE = 6,
    KOR_ERREUR_MESSAGE = 7,
    KOR_ERREUR_DETAIL = 8,     // text box
    KOR_ERREUR_CADRE = 4,      // shortened when there is no detail
    KOR_ERREUR_BP3 = 3,        // caption3; result 1
    KOR_ERREUR_BP2 = 2,        // caption2, shown on request; result 2
};

// Panel 2, the language choice.
enum {
    KOR_LANGUE_FRANCAIS = 4,   // result 1
    KOR_LANGUE_ENGLISH = 5,    // result 0
};

// Panel 3, the yes/no popup and the one-button popup.
enum {
    KOR_POPUP_TITRE = 8,
    KOR_POPUP_MESSAGE = 7,     // text box
    KOR_POPUP_OUI = 4,         // yes/no popup only
    KOR_POPUP_NON = 2,         // yes/no popup only
    KOR_POPUP_OK = 3,          // one-button popup only
};

// Panel 4, the please-wait box.
enum { KOR_WAIT_TEXTE = 3 };   // text box
