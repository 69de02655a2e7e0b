// Main window: the unit's state, the live values, the commands and the main
// poll loop; the live strip charts of the main panel.
#pragma once

#include "interface/R6tGere.h"   // the quit flag R6tQuitG

extern int FR6tG;      // main panel while the main window runs

// Control tables of the main panel, index 0 X, 1 Y, 2 Z.
extern const int IHM_VALG[3];      // accelerations (g)
extern const int IHM_VALA[3];      // tilt angles (degrees)
extern const int IHM_LABEL_1[3];   // axis labels
extern const int IHM_LABEL_2[3];   // angle labels
// Command buttons (the first six, labelled on hover), view selector, switches.
constexpr int IHM_NB_BP = 9;
constexpr int IHM_NB_BP_LABEL = 6;
extern const int IHM_BP[IHM_NB_BP];

// Runs the main window until the quit flag is set, then discards it.
void R6tIhm(void);
int FR6tGere(int panel, int event, void *callbackData, int eventData1, int eventData2);
int FR6tMesOn(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);

void R6tIhmMajEtat(char active, char clear, char apply);
void R6tIhmEtatMesures(int panel, char active, char measuring);
void R6tIhmAfficherValeurs(void);
void R6tIhmGriser(char grey);
void R6tIhmRepartirGraphes(int panel);
void R6tLancerMesure(void);
void R6tIhmCycle(void);

// Battery level 0 to 3 of a voltage (a NaN gives 0).
int R6tIhmNiveauBatterie(float volts);

// Remembers the panel's width and height as the last ones seen.
void R6tIhmLireTaille(int panel);

// Back to the module's state at program start: last shown values, last seen
// flags, remembered panel size (tests run the window several times).
void R6tIhmEtatInitial(void);

// ---- live strip charts ----------------------------------------------------
extern const int CB_VISU[3];   // X, Y, Z charts; the modulus chart is IHM_VISU_MODULE

void R6tVisuInit(char clear);
void R6tVisuTracer(void);
void R6tVisuEffacer(int panel);
// Back to the remembered settings of program start (tests).
void R6tVisuEtatInitial(void);
