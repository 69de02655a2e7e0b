// General utilities: hover highlighting of panel buttons, the message and
// please-wait boxes of "FenGen.uir", calendar, time text, rounding, random
// numbers, screen and printing helpers.
#include "support/GenUtil.h"

#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/GenPanneaux.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A null text becomes the empty string, so every attribute and text call below gets a valid
// pointer.
const char *texte(const char *s) { return s != nullptr ? s : ""; }

// ---- hover highlighting ---------------------------------------------------

char GenSurvolActif = 1;

// One state slot per public hover function, so the four keep their last results apart; SURVOL_NB
// sizes GenSurvolEtat.
enum { SURVOL_BP, SURVOL_V1, SURVOL_V2, SURVOL_MULTIFEN, SURVOL_NB };
// Last result of each hover function: -1 before its first call that passed
// its guards, 0 none hovered, else the position (from 1) in the list.
int GenSurvolEtat[SURVOL_NB] = {-1, -1, -1, -1};

// VisibleNonGrise takes a visible control that is not dimmed; VisibleActifOuForce takes a visible
// control that is either forced (force nonzero) or neither dimmed nor in indicator mode.
enum class Eligible { VisibleNonGrise, VisibleActifOuForce };

// The hover rule shared by the four functions.
void survoler(int fonction, bool gardePanneauActif, Eligible regle, int panel, int nControls,
              int nLabelled, const int *controlIds, int force) {
    // With hover switched off by GenActiverSurvol(0), nothing is read or changed and the stored
    // state stays as it was, so the first call after switching back compares against that old
    // result.
    if (!GenSurvolActif)
        return;
    // Only the three panel-bound functions pass true; when the panel is not the active one it is
    // left untouched, its stored state included.
    if (gardePanneauActif && GetActivePanel() != panel)
        return;
    // A null list or a negative count is treated as an empty list: nothing can be hovered, so the
    // result is 0 and the cursor goes back to default if the last result was not 0.
    if (controlIds == nullptr || nControls < 0)
        nControls = 0;

    int survole = 0;
    // The search stops at the first hit, so where controls overlap the earlier one in controlIds
    // wins; the result is its index plus one.
    for (int i = 0; i < nControls && survole == 0; ++i) {
        const int id = controlIds[i];
        int visible = 0;
        GetCtrlAttribute(panel, id, ATTR_VISIBLE, &visible);
        if (!visible)
            continue;
        bool eligible;
        if (regle == Eligible::VisibleActifOuForce && force != 0) {
            eligible = true;
        } else {
            // Starting at 1 (dimmed), and below at indicator mode, means a control whose attribute
            // the call does not write counts as not eligible.
            int grise = 1;
            GetCtrlAttribute(panel, id, ATTR_DIMMED, &grise);
            eligible = !grise;
            if (eligible && regle == Eligible::VisibleActifOuForce) {
                int mode = VAL_INDICATOR;
                GetCtrlAttribute(panel, id, ATTR_CTRL_MODE, &mode);
                eligible = mode != VAL_INDICATOR;
            }
        }
        if (!eligible)
            continue;
        // With sizes left at -1 no mouse position passes the test below, since x must be at least
        // 0 and at most the width.
        int largeur = -1, hauteur = -1;
        GetCtrlAttribute(panel, id, ATTR_WIDTH, &largeur);
        GetCtrlAttribute(panel, id, ATTR_HEIGHT, &hauteur);
        int x = -1, y = -1;
        // A negative return skips this control and the search goes on with the next one.
        if (GetRelativeMouseState(panel, id, &x, &y, nullptr, nullptr, nullptr) < 0)
            continue;
        // Both edges count: for a width of 80, x from 0 through 80 is inside, so a point on the
        // right or bottom border still hovers the control.
        if (x >= 0 && x <= largeur && y >= 0 && y <= hauteur)
            survole = i + 1;
    }

    int &etat = GenSurvolEtat[fonction];
    // Work is done only when the result changes, so calling this on every pass of a poll loop
    // costs nothing while the mouse stays on one control. The -1 start makes the first call always
    // apply, even a result of 0.
    if (survole == etat)
        return;
    if (survole != 0) {
        SetMouseCursor(VAL_POINTING_FINGER_CURSOR);
        // Only the first nLabelled entries have their labels hidden, while the hovered control's
        // label is shown even past that range. Example: 4 controls, nLabelled 2, control 3
        // hovered: labels 1 and 2 hidden, label 3 shown, label 4 untouched.
        for (int j = 0; j < nControls; ++j)
            if (j < nLabelled && j != survole - 1)
                SetCtrlAttribute(panel, controlIds[j], ATTR_LABEL_VISIBLE, 0);
        SetCtrlAttribute(panel, controlIds[survole - 1], ATTR_LABEL_VISIBLE, 1);
    } else {
        SetMouseCursor(VAL_DEFAULT_CURSOR);
        for (int j = 0; j < nControls; ++j)
            if (j < nLabelled)
                SetCtrlAttribute(panel, controlIds[j], ATTR_LABEL_VISIBLE, 0);
    }
    etat = survole;
}

// ---- please-wait box ------------------------------------------------------

int GenWaitPanel = -1;
// Text of the please-wait box, cut to 199 characters; GenWaitPanel above is -1 while no box is
// open.
char GenWaitTexte[200] = "";
// Panel dimmed when the box opened; GenFermerWait undims it, and only when it is above 0.
int GenWaitParent = 0;

// ---- random numbers -------------------------------------------------------

unsigned long GenGraine = 1;
// When set, this replaces the generator entirely: aleatoire returns its values and GenGraine does
// not move.
int (*GenSource)(void) = nullptr;

// 15-bit linear congruential generator, 0 to 32767.
int aleatoire() {
    if (GenSource != nullptr)
        return GenSource();
    // Each step keeps 32 bits through the mask, also where unsigned long is wider; the value is
    // bits 16 to 30 of the new seed. From seed 1: 1103515245 + 12345 = 1103527590, shifted by 16
    // gives 16838, the first value.
    GenGraine = (GenGraine * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return static_cast<int>((GenGraine >> 16) & 0x7FFF);
}

}  // namespace

// ---- hover highlighting ---------------------------------------------------

void GenSurvolBp(int panel, int nControls, int nLabelled, const int *controlIds) {
    // Panel-bound rule: only visible, undimmed controls of the active panel react.
    survoler(SURVOL_BP, true, Eligible::VisibleNonGrise, panel, nControls, nLabelled, controlIds, 0);
}

void GenSurvolBpV1(int panel, int nControls, int nLabelled, const int *controlIds, int force) {
    // V1 and V2 share one rule but keep separate state slots, so both can run in the same loop
    // without resetting each other's result. With force nonzero, dimmed controls and indicators
    // react too.
    survoler(SURVOL_V1, true, Eligible::VisibleActifOuForce, panel, nControls, nLabelled,
             controlIds, force);
}

void GenSurvolBpV2(int panel, int nControls, int nLabelled, const int *controlIds, int force) {
    survoler(SURVOL_V2, true, Eligible::VisibleActifOuForce, panel, nControls, nLabelled,
             controlIds, force);
}

void GenSurvolBpMultiFen(int panel, int nControls, int nLabelled, const int *controlIds) {
    // Same rule as GenSurvolBp without the active-panel check, so it works while another panel is
    // active.
    survoler(SURVOL_MULTIFEN, false, Eligible::VisibleNonGrise, panel, nControls, nLabelled,
             controlIds, 0);
}

// Hides the labels without touching the hover state: a control still hovered keeps its label
// hidden until the hover result changes. A null list does nothing.
void GenEffaceLabel(int panel, int count, const int *controlIds) {
    if (controlIds == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        SetCtrlAttribute(panel, controlIds[i], ATTR_LABEL_VISIBLE, 0);
}

// Any nonzero value switches hover back on; the state slots are kept as they were.
void GenActiverSurvol(char on) { GenSurvolActif = on; }

// ---- boxes of "FenGen.uir" ------------------------------------------------

int GenAfficheErreur(const char *title, const char *message, const char *detail,
                     const char *caption2, int showButton3, const char *caption3) {
    // A caller's wait cursor is cleared first, so the box shows the normal pointer.
    SetWaitCursor(0);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    // The active panel is dimmed for the box's life and undimmed afterwards, also when the box
    // fails to load; 0 or below means no panel is dimmed.
    const int parent = GetActivePanel();
    if (parent > 0)
        SetPanelAttribute(parent, ATTR_DIMMED, 1);

    int resultat = 0;
    // If the box does not load, the function returns 0 with nothing shown.
    const int boite = LoadPanel(0, FENGEN_FICHIER, FENGEN_BOITE);
    if (boite > 0) {
        SetCtrlAttribute(boite, FENGEN_BOITE_BP2, ATTR_LABEL_TEXT, texte(caption2));
        SetCtrlAttribute(boite, FENGEN_BOITE_BP3, ATTR_VISIBLE, showButton3 != 0 ? 1 : 0);
        SetCtrlAttribute(boite, FENGEN_BOITE_BP3, ATTR_LABEL_TEXT, texte(caption3));
        SetCtrlAttribute(boite, FENGEN_BOITE_MESSAGE, ATTR_LABEL_TEXT, texte(title));
        ResetTextBox(boite, FENGEN_BOITE_MESSAGE, texte(message));
        // Without detail the box is cut to a height of 105, hiding the detail area; with detail
        // its text box is filled instead.
        if (texte(detail)[0] == '\0')
            SetPanelAttribute(boite, ATTR_HEIGHT, 105);
        else
            ResetTextBox(boite, FENGEN_BOITE_DETAIL, detail);
        InstallPopup(boite);

        // Polls until a commit on the box itself; commits on any other panel are dropped.
        for (;;) {
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == boite) {
                // Any commit on the box ends it: BP2 gives 1, BP3 gives 2, any other control of
                // the box gives 0.
                resultat = c == FENGEN_BOITE_BP2 ? 1 : c == FENGEN_BOITE_BP3 ? 2 : 0;
                break;
            }
        }
        DiscardPanel(boite);
    }
    if (parent > 0)
        SetPanelAttribute(parent, ATTR_DIMMED, 0);
    return resultat;
}

void GenWait(int parentPanel, const char *text) {
    // The text is stored on every call, cut to 199 characters, whether or not the box is already
    // open.
    std::snprintf(GenWaitTexte, sizeof GenWaitTexte, "%s", texte(text));
    // Only the first call opens the box and records the parent; later calls before GenFermerWait
    // change the text only, whatever parent they pass.
    if (GenWaitPanel == -1) {
        SetWaitCursor(1);
        GenWaitParent = parentPanel;
        if (GenWaitParent > 0)
            SetPanelAttribute(GenWaitParent, ATTR_DIMMED, 1);
        const int boite = LoadPanel(parentPanel, FENGEN_FICHIER, FENGEN_WAIT);
        // GenWaitPanel stays -1, so the next GenWait tries to open the box again.
        if (boite <= 0) {
            // No box to show: give the parent and the cursor back at once.
            if (GenWaitParent > 0)
                SetPanelAttribute(GenWaitParent, ATTR_DIMMED, 0);
            SetWaitCursor(0);
            return;
        }
        GenWaitPanel = boite;
        SetCtrlVal(GenWaitPanel, FENGEN_WAIT_TEXTE, GenWaitTexte);
        DisplayPanel(GenWaitPanel);
    } else {
        SetCtrlVal(GenWaitPanel, FENGEN_WAIT_TEXTE, GenWaitTexte);
    }
}

void GenFermerWait(void) {
    // Closing with no box open does nothing, so repeated calls have no effect.
    if (GenWaitPanel == -1)
        return;
    DiscardPanel(GenWaitPanel);
    GenWaitPanel = -1;
    // Undims the parent recorded when the box opened, not the panel active now.
    if (GenWaitParent > 0)
        SetPanelAttribute(GenWaitParent, ATTR_DIMMED, 0);
    SetWaitCursor(0);
}

// ---- seven segments, calendar ---------------------------------------------

const unsigned char Gen7Segments[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                        0x7F, 0x6F, 0x77, 0x00, 0x39, 0x63, 0x79, 0x71};

// Gregorian leap rule: 2000 and 2024 give 29, 2100 gives 28. Any month other than 2, 4, 6, 9 and
// 11 gives 31, 0 and 13 included.
int GenGregorienDerJourMois(int month, int year) {
    if (month == 2)
        return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    return 31;
}

void GenGregorienDate(int dayNumber, int *day, int *month, int *yearOffset) {
    // reste is the 1-based day still to place; each month shorter than it is subtracted. Example:
    // day number 59 gives reste 60, January takes 31, leaving 29, which fits February 2000: 29
    // February, offset 0. A negative number fits at once as day 0 or less of January 2000.
    long reste = static_cast<long>(dayNumber) + 1;
    for (int annee = 0; annee <= 63; ++annee) {
        for (int mois = 1; mois <= 12; ++mois) {
            const int jours = GenGregorienDerJourMois(mois, 2000 + annee);
            if (jours >= reste) {
                if (day) *day = static_cast<int>(reste);
                if (month) *month = mois;
                if (yearOffset) *yearOffset = annee;
                return;
            }
            reste -= jours;
        }
    }
    // Past 31 December 2063: the outputs are left as they were.
}

// Inverse of GenGregorienDate: (29, 2, 0) gives 31 + 29 - 1 = 59. Each sum is cut to 16 bits, so
// totals wrap at 65536.
uint16_t GenGregorienNbJours(int day, int month, int yearOffset) {
    uint16_t somme = 0;
    for (int annee = 0; annee < yearOffset; ++annee)
        for (int mois = 1; mois <= 12; ++mois)
            somme = static_cast<uint16_t>(somme + GenGregorienDerJourMois(mois, 2000 + annee));
    for (int mois = 1; mois < month; ++mois)
        somme = static_cast<uint16_t>(somme + GenGregorienDerJourMois(mois, 2000 + yearOffset));
    return static_cast<uint16_t>(somme + day - 1);
}

// ---- time text, rounding, random numbers ----------------------------------

void GenSecondesHMS(double seconds, char *text, int decimals) {
    // text must hold the whole formatted result; no size is passed.
    if (text == nullptr)
        return;
    // h and m come from TruncateRealNumber of the hour and minute quotients; r is the seconds left
    // after both are taken off.
    const double h = TruncateRealNumber(seconds / 3600.0);
    const double m = TruncateRealNumber((seconds - 3600.0 * h) / 60.0);
    const double r = seconds - 3600.0 * h - 60.0 * m;
    const int hi = static_cast<int>(h), mi = static_cast<int>(m);
    // %2d pads with a space, not a zero, so hour 1 shows as " 1"; the seconds use width 2, 4, 5 or
    // 6 with 0 to 3 decimals.
    switch (decimals) {
    case 0: std::sprintf(text, "%2d:%2d:%2.0f", hi, mi, r); break;
    case 1: std::sprintf(text, "%2d:%2d:%4.1f", hi, mi, r); break;
    case 2: std::sprintf(text, "%2d:%2d:%5.2f", hi, mi, r); break;
    // Any decimals other than 0, 1 or 2, negative ones included, gives three decimals.
    default: std::sprintf(text, "%2d:%2d:%6.3f", hi, mi, r); break;
    }
}

int GenArrondir(double x) {
    const double a = std::fabs(x);
    const double f = std::floor(a);
    int n = static_cast<int>(f);
    if (a - f > 0.5)
        n = n + 1;
    return x < 0 ? -n : n;
}

int GenEntierAleatoire(int low, int high) {
    // The span is taken in 64 bits so high - low cannot overflow int. Example low 1, high 6: span
    // 5, q = 32767 / 5 = 6553; a raw 32767 gives 5.0003 + 1, cut to 6, and a raw 0 gives 1, so
    // results run 1 to 6.
    const long long ecart = static_cast<long long>(high) - low;
    // Equal bounds return low without drawing, so the generator does not advance.
    if (ecart == 0)
        return low;
    long long q = 32767 / ecart;
    if (q == 0)   // a span wider than the generator: its whole range
        q = ecart > 0 ? 1 : -1;
    // The int cast cuts the quotient toward zero; with q of 1 from a very wide span the result is
    // low plus the raw value, 0 to 32767.
    return static_cast<int>(static_cast<double>(aleatoire()) / static_cast<double>(q) + low);
}

// Raw values 16383 to 32767 (16385 of them) give 1, and 0 to 16382 (16383 of them) give 0.
int GenBooleenAleatoire(void) { return aleatoire() >= 16383 ? 1 : 0; }

// nullptr brings back the module's generator, which resumes from its current seed.
void GenSourceAleatoire(int (*source)(void)) { GenSource = source; }

// ---- screen and printing --------------------------------------------------

int GenMasquerBureau(int colour) {
    int hauteur = 0, largeur = 0;
    // Filled in the order height, then width.
    GetScreenSize(&hauteur, &largeur);
    // A screen below 800 × 600 in either dimension still gets a panel of 800 × 600, larger than
    // that screen.
    if (hauteur < 600 || largeur < 800) {
        hauteur = 600;
        largeur = 800;
    }
    // Top-level panel at 0,0 over the whole screen, without a title bar; the returned handle is
    // the caller's to discard.
    const int panel = NewPanel(0, "", 0, 0, hauteur, largeur);
    SetPanelAttribute(panel, ATTR_BACKCOLOR, colour);
    SetPanelAttribute(panel, ATTR_TITLEBAR_VISIBLE, 0);
    DisplayPanel(panel);
    return panel;
}

int GenTailleEcranInferieurTaillePanel(int height, int width) {
    int hauteur = 0, largeur = 0;
    GetScreenSize(&hauteur, &largeur);
    // 1 when the screen is smaller than the panel in either dimension: a screen height of 768
    // against a panel height of 800 gives 1.
    return hauteur < height || largeur < width ? 1 : 0;
}

void GenPrintPanel(int printDialog) {
    SetWaitCursor(1);
    // Prints whichever panel is active at the call; the three print attributes are set again
    // before every print.
    const int panel = GetActivePanel();
    SetPrintAttributeEx(ATTR_PRINT_1302, -1);
    SetPrintAttributeEx(ATTR_PRINT_1301, -1);
    SetPrintAttributeEx(ATTR_PRINT_1308, 0);
    PrintPanel(panel, "", 0, 1, printDialog);
    SetWaitCursor(0);
}
