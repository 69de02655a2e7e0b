// General utilities: hover highlighting of panel buttons, the boxes of panel
// file "FenGen.uir", calendar, time text, rounding, random numbers, screen
// and printing helpers.
#pragma once

#include <cstdint>

// Hover highlighting: call once per pass of a panel's poll loop.
void GenSurvolBp(int panel, int nControls, int nLabelled, const int *controlIds);
void GenSurvolBpV1(int panel, int nControls, int nLabelled, const int *controlIds, int force);
void GenSurvolBpV2(int panel, int nControls, int nLabelled, const int *controlIds, int force);
void GenSurvolBpMultiFen(int panel, int nControls, int nLabelled, const int *controlIds);
void GenEffaceLabel(int panel, int count, const int *controlIds);
void GenActiverSurvol(char on);

// Boxes of "FenGen.uir".
int GenAfficheErreur(const char *title, const char *message, const char *detail,
                     const char *caption2, int showButton3, const char *caption3);
void GenWait(int parentPanel, const char *text);
void GenFermerWait(void);

// Seven-segment patterns of 0-9, A, blank, C, degree sign, E, F.
extern const unsigned char Gen7Segments[16];

// Calendar of the years 2000 to 2063; day number 0 is 1 January 2000.
int GenGregorienDerJourMois(int month, int year);
void GenGregorienDate(int dayNumber, int *day, int *month, int *yearOffset);
uint16_t GenGregorienNbJours(int day, int month, int yearOffset);

void GenSecondesHMS(double seconds, char *text, int decimals);
int GenArrondir(double x);
int GenEntierAleatoire(int low, int high);
int GenBooleenAleatoire(void);
// The module's 15-bit generator (0 to 32767), never seeded here. A test may
// give it another source of values; nullptr gives the module's own back.
void GenSourceAleatoire(int (*source)(void));

int GenMasquerBureau(int colour);
int GenTailleEcranInferieurTaillePanel(int height, int width);
void GenPrintPanel(int printDialog);
