// Start-up and shut-down of the program, the start panel.
#pragma once

// Configuration file, in the program directory.
extern const char R6T_FICHIER_CONFIG[];

// The whole program: run-time start, program directory made current, then
// R6tDerouler. -1 when the run-time cannot be started, else 0.
int R6tMain(int argc, char *argv[]);
// Start panel, configuration, main window and shut-down, in the current
// directory, on a started run-time. top and left place the start panel and
// receive its last position. Returns 0.
int R6tDerouler(int *top, int *left);
// Start panel: 1 on its start button (control 3), 0 on control 2.
int R6tAccueil(int *top, int *left);
// The program's callbacks by name, for the panel files.
void R6tEnregistrerRappels(void);
