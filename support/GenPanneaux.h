// Panels of "FenGen.uir", the boxes of GenUtil.cpp, and the ids of their
// controls.
#pragma once

#define FENGEN_FICHIER "FenGen.uir"

enum { FENGEN_BOITE = 3, FENGEN_WAIT = 4 };

// Panel 3, the message box of GenAfficheErreur.
enum {
    FENGEN_BOITE_MESSAGE = 4,  // text box; its label is the title
    FENGEN_BOITE_DETAIL = 5,   // text box
    FENGEN_BOITE_BP2 = 2,      // caption2; result 1
    FENGEN_BOITE_BP3 = 3,      // caption3, shown on request; result 2
};

// Panel 4, the please-wait box.
enum { FENGEN_WAIT_TEXTE = 3 };
