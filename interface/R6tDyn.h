// Acquisitions: the record, the run, the files and the text export, the
// acquisition window with its graphs and filter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/R6tGere.h"

// Acquisition window over the main panel; returns when it is closed or the
// quit flag is set.
void R6tAcqGere(int panel);
int FR6tAcqGere(int panel, int event, void *callbackData, int eventData1, int eventData2);
// The splitters of the acquisition panel follow its size.
void FAcqGereTaille(int panel);
// Sets *autoEchelle to 0 and puts the splitters below the X, Y and Z graphs
// back to their places.
void R6tAcqReplacerSeparateurs(int panel, int *autoEchelle);
// Shows (1) or hides (0) the controls left out of the printout.
void EcranPrint(int panel, char visible);
// Autoscale choice of the graphs' Y axes, kept while the program runs.
extern int R6tAcqAutoEchelleG;
extern int R6tAcqHauteurG;
extern int R6tAcqLargeurG;

// ---- the acquisition record ------------------------------------------------------

constexpr int R6T_MESURES_MAX = 65535;        // measures an acquisition holds
constexpr int R6T_MESURES_TABLEAUX = 8;       // arrays by slot (R6tGere.h): X, Y, Z, modulus (g), time (s)
constexpr size_t R6T_COMMENTAIRE_SIZE = 1024;
constexpr size_t R6T_TITRE_SIZE = 128;
constexpr size_t R6T_FILTRE_SIZE = 48;
constexpr size_t R6T_MESURES_SIZE = 4195648;  // the record and the acquisition file

// Filter settings: 48 bytes at record offset 4,195,600.
struct R6tFiltre {
    int32_t on;            // 0 off, non-zero on
    int32_t order;         // order of the Butterworth low-pass filter
    int32_t onCopy;        // the on flag as last confirmed on; nothing reads it
    uint8_t reserved12[4];
    double fs;             // sampling frequency, Hz
    double fc;             // cut-off frequency, Hz
    uint8_t reserved32[16];
};

// The acquisition record, laid out in the file at fixed offsets (header 0,
// array k at 80 + k x 524,280, comment 4,194,320, titles 4,195,344 and
// 4,195,472, filter 4,195,600).
struct R6tMesures {
    R6tBlocAcq acq;
    double val[R6T_MESURES_TABLEAUX][R6T_MESURES_MAX];
    char comment[R6T_COMMENTAIRE_SIZE];
    char titre1[R6T_TITRE_SIZE];
    char titre2[R6T_TITRE_SIZE];
    R6tFiltre filtre;
};

// The current acquisition; all zero at start.
extern R6tMesures R6tMesuresG;
// Display arrays of the acquisition window, indexed like the record's arrays
// (shown X, Y, Z and modulus, filtered when the filter is on; 7 the time since
// the first measure). Filled by the window's redraw, read by the text export.
extern double R6tAcqAffichageG[R6T_MESURES_TABLEAUX][R6T_MESURES_MAX];

// Number of measures a reader may use: the header's count within the arrays.
inline int R6tNombreMesures(const R6tMesures *m) {
    const int n = m->acq.count;
    if (n < 0)
        return 0;
    return n > R6T_MESURES_MAX ? R6T_MESURES_MAX : n;
}

// File image of the record, little-endian at its offsets (out and in hold
// R6T_MESURES_SIZE bytes).
void R6tMesuresVersOctets(const R6tMesures *m, uint8_t *out);
void R6tMesuresDepuisOctets(R6tMesures *m, const uint8_t *in);

// Filter defaults: off, order 2, third field 1, fs as given, fc 5 Hz; the
// reserved bytes are left alone.
void R6tFiltreDefaut(R6tFiltre *filtre, double fs);

// ---- settings dialog and run ---------------------------------------------------------

// Acquisition settings dialog (panel 7) over the parent; 1 when ended by OK,
// the choices then in R6tG.acq.
char R6tAcqEnvDialogue(int parent);
void R6tAcqEnvEcrirePanneau(int panel);
void R6tAcqEnvLirePanneau(int panel);
int FR6tAcqEnvSw(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int FR6tAcqEnv(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Runs one acquisition into R6tMesuresG with the wait panel (panel 4) over
// the given panel; count in the header is the number stored.
void R6tAcqLancer(int panel);

// Registers the callbacks of the acquisition panels by name; called once by
// the program's start-up before the first panel load.
void R6tDynEnregistrer(void);

// ---- graphs and filter -----------------------------------------------------------

// Plot handles of the last redraw, by slot (X, Y, Z and modulus).
extern int R6tAcqTracesG[R6T_MESURES_TABLEAUX];
void R6tAcqTracer(int panel, int autoEchelle);
void R6tAcqEtatControles(int panel, char effacerTraces);
void R6tAcqReduireGraphe(int panel, int axe);
void R6tAcqEchelles(int panel, int autoEchelle);
void R6tAcqFiltrer(int panel);
void R6tAcqAfficherCurseur(int panel, int index);
int FR6tAcqCb(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Filter dialog (panel 9) over the parent at (top, left): edits the block in
// place (the on switch and the defaults at once, the rest on OK).
void R6tFiltreDialogue(int parent, int top, int left, R6tFiltre *filtre);
void R6tFiltreEcrirePanneau(int panel, const R6tFiltre *filtre);
void R6tFiltreLirePanneau(int panel, R6tFiltre *filtre);

// ---- titles, comment, files --------------------------------------------------------------

// Title lines of R6tMesuresG: with data and measures, date, time, duration,
// count and frequency; else the idle texts.
void R6tAcqTitres(char avecDonnees);
// Comment dialog (panel 11): edit non-zero replaces the comment with what is
// typed (1023 characters at most); edit 0 shows it, and does nothing when it
// is empty.
void R6tAcqCommentaire(int parent, int edit, char comment[R6T_COMMENTAIRE_SIZE]);
// Writes the acquisition file and its text export (the path less its last
// five characters, then "txt").
void R6tAcqSauver(const char *path, const R6tMesures *m);
// 1 when the file was read into the record, 0 when it was missing or not an
// acquisition file (the record is then unchanged).
char R6tAcqCharger(const char *path, R6tMesures *m);
void R6tAcqExporterTexte(const char *textPath, const R6tMesures *m);
