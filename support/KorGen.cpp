// Ready-made boxes of "FKorGen.uir": please-wait box, language choice, yes/no
// and one-button popups, error box.
#include "support/KorGen.h"

#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/GenUtil.h"
#include "support/KorGenPanneaux.h"

#include <cstdio>

namespace {

// Hover lists of the dialogs, in order of priority.
const int LISTE_LANGUE[] = {KOR_LANGUE_ENGLISH, KOR_LANGUE_FRANCAIS};
// Lists handed to GenSurvolBp; when two buttons are hit at once the one listed first wins.
// LISTE_ERREUR puts BP3 before BP2.
const int LISTE_VALID[] = {KOR_POPUP_OUI, KOR_POPUP_NON};
const int LISTE_POPUP[] = {KOR_POPUP_OK};
const int LISTE_ERREUR[] = {KOR_ERREUR_BP3, KOR_ERREUR_BP2};

// -1 while no please-wait box is open; the text and the parent below belong to that box.
int KorWaitPanel = -1;
char KorWaitTexte[200] = "";
int KorWaitParent = 0;

// A null text becomes "", so each control call gets a valid pointer.
const char *texte(const char *s) { return s != nullptr ? s : ""; }

// Length of a list at compile time, so the count passed with a list always matches it.
template <int N>
constexpr int nb(const int (&)[N]) { return N; }

// Common shape of the modal boxes. prepare() sets the texts before display;
// fin(control, &result) tells whether a commit on the box ends it.
template <class Prepare, class Fin>
int dialogue(int parentPanel, int numero, const int *liste, int nListe, int neutre,
             Prepare prepare, Fin fin) {
    // Any nonzero parent is dimmed for the dialog's life, also when the panel fails to load.
    if (parentPanel != 0)
        SetPanelAttribute(parentPanel, ATTR_DIMMED, 1);
    // neutre is the result when the panel does not load or when fin accepts a commit without
    // writing a result.
    int resultat = neutre;
    const int panel = LoadPanel(parentPanel, KOR_FICHIER, numero);
    if (panel > 0) {
        // The texts are set before DisplayPanel, so the box never shows its file defaults.
        prepare(panel);
        DisplayPanel(panel);
        for (;;) {
            // The hover pass runs before each event read, with no labelled controls, and uses the
            // one GenSurvolBp state slot shared by every caller of GenSurvolBp.
            GenSurvolBp(panel, nListe, 0, liste);
            int p = 0, c = 0;
            // Ends only on a commit to this panel that fin accepts; fin may write the result
            // before accepting.
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel && fin(c, &resultat))
                break;
        }
        // The box is discarded before the parent is undimmed.
        DiscardPanel(panel);
    }
    if (parentPanel != 0)
        SetPanelAttribute(parentPanel, ATTR_DIMMED, 0);
    return resultat;
}

}  // namespace

// The text is stored on every call, cut to 199 characters.
void KorWait(int parentPanel, const char *text) {
    std::snprintf(KorWaitTexte, sizeof KorWaitTexte, "%s", texte(text));
    // Only the first call opens the box and records the parent; later calls before KorFermerWait
    // change the text only.
    if (KorWaitPanel == -1) {
        SetWaitCursor(1);
        KorWaitParent = parentPanel;
        // Only a parent above 0 is dimmed here, whereas the dialogs dim any nonzero parent.
        if (KorWaitParent > 0)
            SetPanelAttribute(KorWaitParent, ATTR_DIMMED, 1);
        const int boite = LoadPanel(parentPanel, KOR_FICHIER, KOR_WAIT);
        // KorWaitPanel stays -1, so the next KorWait tries to open the box again.
        if (boite <= 0) {
            // No box to show: give the parent and the cursor back at once.
            if (KorWaitParent > 0)
                SetPanelAttribute(KorWaitParent, ATTR_DIMMED, 0);
            SetWaitCursor(0);
            return;
        }
        KorWaitPanel = boite;
        ResetTextBox(KorWaitPanel, KOR_WAIT_TEXTE, KorWaitTexte);
        DisplayPanel(KorWaitPanel);
    } else {
        ResetTextBox(KorWaitPanel, KOR_WAIT_TEXTE, KorWaitTexte);
        // Draw events are processed so the new text appears at once, while the caller keeps
        // working.
        ProcessDrawEvents();
    }
}

void KorFermerWait(char undimParent, double delaySeconds) {
    if (KorWaitPanel == -1)
        return;
    // The box stays on screen for delaySeconds before it is removed, so its last text can be read.
    Delay(delaySeconds);
    DiscardPanel(KorWaitPanel);
    KorWaitPanel = -1;
    // With undimParent 0 the parent stays dimmed for the caller to undim; the wait cursor is
    // cleared either way.
    if (KorWaitParent > 0 && undimParent != 0)
        SetPanelAttribute(KorWaitParent, ATTR_DIMMED, 0);
    SetWaitCursor(0);
}

int KorChoixLangue(int parentPanel) {
    return dialogue(
        parentPanel, KOR_LANGUE, LISTE_LANGUE, nb(LISTE_LANGUE), 0, [](int) {},
        [](int c, int *r) {
            // Other commits on the panel are ignored and the box stays open; French gives 1,
            // English 0, and a box that does not load gives 0.
            if (c != KOR_LANGUE_FRANCAIS && c != KOR_LANGUE_ENGLISH)
                return false;
            *r = c == KOR_LANGUE_FRANCAIS ? 1 : 0;
            return true;
        });
}

// Yes gives 1, No gives 0, and a box that does not load also gives 0.
char KorPopupValid(int parentPanel, const char *title, const char *message,
                   const char *captionYes, const char *captionNo) {
    return static_cast<char>(dialogue(
        parentPanel, KOR_POPUP, LISTE_VALID, nb(LISTE_VALID), 0,
        [&](int panel) {
            // One popup panel holds both layouts: the OK button is hidden here, and KorPopup hides
            // Yes and No.
            SetCtrlAttribute(panel, KOR_POPUP_OK, ATTR_VISIBLE, 0);
            SetCtrlAttribute(panel, KOR_POPUP_OUI, ATTR_LABEL_TEXT, texte(captionYes));
            SetCtrlAttribute(panel, KOR_POPUP_NON, ATTR_LABEL_TEXT, texte(captionNo));
            SetCtrlVal(panel, KOR_POPUP_TITRE, texte(title));
            ResetTextBox(panel, KOR_POPUP_MESSAGE, texte(message));
        },
        [](int c, int *r) {
            if (c != KOR_POPUP_OUI && c != KOR_POPUP_NON)
                return false;
            *r = c == KOR_POPUP_OUI ? 1 : 0;
            return true;
        }));
}

// Returns only when OK is committed; other commits leave the box open.
void KorPopup(int parentPanel, const char *title, const char *message, const char *caption) {
    dialogue(
        parentPanel, KOR_POPUP, LISTE_POPUP, nb(LISTE_POPUP), 0,
        [&](int panel) {
            SetCtrlAttribute(panel, KOR_POPUP_OUI, ATTR_VISIBLE, 0);
            SetCtrlAttribute(panel, KOR_POPUP_NON, ATTR_VISIBLE, 0);
            SetCtrlAttribute(panel, KOR_POPUP_OK, ATTR_LABEL_TEXT, texte(caption));
            SetCtrlVal(panel, KOR_POPUP_TITRE, texte(title));
            ResetTextBox(panel, KOR_POPUP_MESSAGE, texte(message));
        },
        [](int c, int *) { return c == KOR_POPUP_OK; });
}

int KorAfficherErreur(int parentPanel, const char *heading, const char *message,
                      const char *detail, const char *caption3, char showButton2,
                      const char *caption2) {
    // The cursors are reset before the box is shown, so a caller's wait cursor does not stay on.
    SetWaitCursor(0);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    return dialogue(
        parentPanel, KOR_ERREUR, LISTE_ERREUR, nb(LISTE_ERREUR), 0,
        [&](int panel) {
            SetCtrlVal(panel, KOR_ERREUR_ENTETE, texte(heading));
            SetCtrlVal(panel, KOR_ERREUR_MESSAGE, texte(message));
            ResetTextBox(panel, KOR_ERREUR_DETAIL, texte(detail));
            SetCtrlAttribute(panel, KOR_ERREUR_BP2, ATTR_VISIBLE, showButton2 != 0 ? 1 : 0);
            SetCtrlAttribute(panel, KOR_ERREUR_BP2, ATTR_LABEL_TEXT, texte(caption2));
            SetCtrlAttribute(panel, KOR_ERREUR_BP3, ATTR_LABEL_TEXT, texte(caption3));
            // Without detail the frame shrinks to 70 and the panel to 110.
            if (texte(detail)[0] == '\0') {
                SetCtrlAttribute(panel, KOR_ERREUR_CADRE, ATTR_HEIGHT, 70);
                SetPanelAttribute(panel, ATTR_HEIGHT, 110);
            }
        },
        [](int c, int *r) {
            *r = c == KOR_ERREUR_BP2 ? 2 : c == KOR_ERREUR_BP3 ? 1 : 0;
            // Any commit on the box closes it: BP2 gives 2, BP3 gives 1, any other control 0, the
            // reverse of GenAfficheErreur, where BP2 gives 1.
            return true;
        });
}
