// Configuration record and file, pending errors, calculations.
#pragma once

#include <clocale>
#include <cstddef>
#include <cstdint>

#include <locale.h>

// Slots of the quantities, the same in every array of eight that holds them:
// the display block's colours and styles, the live values R6tValG, the values
// of a binary frame and the arrays of an acquisition record (R6tMesures, and
// the acquisition window's display arrays). 4 and 6 are never used.
enum {
    R6T_SLOT_X = 0,          // g
    R6T_SLOT_Y = 1,
    R6T_SLOT_Z = 2,
    R6T_SLOT_BATTERIE = 3,   // V; live values only
    R6T_SLOT_MODULE = 5,     // g
    R6T_SLOT_TEMPS = 7,      // s; as a colour, the index and time readouts and the view selector
};

// Display block: 160 bytes at record offset 416.
struct R6tBlocAff {
    int32_t pointsPerScreen;
    int32_t scrollMode;
    int32_t plotBg;
    int32_t grid;
    uint8_t reserved16[16];
    int32_t colour[8];
    int32_t lineStyle[8];
    int32_t plotStyle[8];
    uint8_t reserved128[8];
    double yMin;
    double yMax;
    double factor;
};

// Acquisition block: 80 bytes at record offset 608; also the header of an
// acquisition record.
struct R6tBlocAcq {
    char channels[8];
    int32_t reserved8;        // copied along, never set
    int32_t count;
    int32_t frequency;
    int32_t nAxes;
    int32_t axisIndex[3];
    uint8_t reserved36[36];
    double duration;
};

// Configuration and device-state record: the 688 bytes of the file.
struct R6tConfig {
    int32_t port;
    int32_t nPorts;
    uint8_t reserved8[24];
    int32_t ports[64];
    uint8_t connected;
    uint8_t autoConnect;
    uint8_t measuring;
    uint8_t reserved291[5];
    char deviceName[16];
    char version[8];
    char channels[8];
    char ack[16];
    int32_t calibre;
    int32_t calibratedCalibre;
    int32_t mode;
    int32_t frequency;
    uint8_t reserved360[20];
    int32_t calib[6];
    uint8_t reserved404[12];
    R6tBlocAff aff;
    uint8_t reserved576[32];
    R6tBlocAcq acq;
};

// Display modes of the unit (field mode).
enum { R6T_MODE_INCONNU = 0, R6T_MODE_GRA = 1, R6T_MODE_RAW = 2, R6T_MODE_BIN = 3, R6T_MODE_DEG = 4 };
// Range codes (fields calibre and calibratedCalibre): 0 any other range, or
// none calibrated.
enum { R6T_CALIBRE_AUTRE = 0, R6T_CALIBRE_1G5 = 1, R6T_CALIBRE_6G = 2 };

constexpr size_t R6T_CONFIG_SIZE = 688;
constexpr size_t R6T_BLOC_AFF_SIZE = 160;
constexpr size_t R6T_BLOC_ACQ_SIZE = 80;

extern R6tConfig R6tG;

extern int R6tQuitG;   // 1 ends every loop of the program; never cleared

// Last text measurement, written by the link: X, Y, Z (g), battery (V), -,
// modulus.
extern float R6tValG[8];

// File images, little-endian at the record's offsets.
void R6tConfigVersOctets(const R6tConfig *cfg, uint8_t out[R6T_CONFIG_SIZE]);
void R6tConfigDepuisOctets(R6tConfig *cfg, const uint8_t in[R6T_CONFIG_SIZE]);
void R6tBlocAcqVersOctets(const R6tBlocAcq *acq, uint8_t out[R6T_BLOC_ACQ_SIZE]);
void R6tBlocAcqDepuisOctets(R6tBlocAcq *acq, const uint8_t in[R6T_BLOC_ACQ_SIZE]);

// Full scale in g of a range code (0 outside 0 to 3).
float R6tEchelleCalibre(int calibre);

// Copies at most size - 1 characters of src and a zero byte; the bytes of dst
// after the zero keep what they held.
void R6tCopieBornee(char *dst, size_t size, const char *src);

void R6tCharger(const char *path, R6tConfig *cfg);
void R6tSauver(const char *path, const R6tConfig *cfg);
void R6tInitEchelle(R6tConfig *cfg);
void R6tAffDefaut(R6tBlocAff *aff);
void R6tAcqParamDefaut(R6tBlocAcq *acq);
void R6tConfigDefaut(R6tConfig *cfg);

// Pending errors.
enum { R6T_ERR_AUCUNE = 0, R6T_ERR_COM = 1, R6T_ERR_IHM = 3 };
extern int R6tErreurRsG;   // serial error code of the last port operation
// Title of the communication errors, and heading of their box.
extern const char R6T_TITRE_DEFAUT_COM[];
int R6tErreur(void);
void R6tFormerErreur(int code, const char *title, const char *message);
void R6tDeplanter(void);
// Stored texts of the pending error (the box and tests).
const char *R6tErreurTitre(void);
const char *R6tErreurMessage(void);
// Shows the pending error in the error box and clears it; 1 when one was
// shown (R6tGereErreur.cpp).
int R6tGererErreur(int panel);

// Reports a panel that cannot be loaded (the load error is also on stderr).
void R6tGerePanneauIllisible(int code);

// Calculations.
float R6tCalculGravite(int axis, int raw);
double R6tCalculAngle(int axis);
double R6tCalculModule(float a, float b, float c);

// ---- dialogs of the main window --------------------------------------------------
// Connection dialog over the parent: port, connect at start-up, port search;
// connects when the user confirms.
void R6tConnexion(int parent);
// Asks whether to quit; sets the quit flag on yes.
void R6tValidQuit(int panel);

// ---- calibration, display settings, device parameters -----------------------
// (R6tGereEtalon.cpp, R6tGereAffichage.cpp)

// Registers the callbacks of the settings panels by name; before the first
// LoadPanel of "FR6t_FR.uir".
void R6tGereEnregistrer(void);

// Calibration. 1 when the range is not calibrated (the warning was shown).
char R6tCalibreModif(int panel);
// Calibration menu over the main panel; 1 when the wizard ran, leaving the
// main panel dimmed.
char R6tMenuEtalon(int parent);
void R6tEtalonEcrirePanneau(int panel);
void R6tEtalonAssistant(int parent);
void R6tEtalonEtape(int panel, int step);

// Display settings: child panel of parent at (top, left); liveCharts 1 keeps
// the main window's strip charts running.
extern const int AFF_COL[3];
extern const int AFF_STYLE[3];
extern const int AFF_FAT[3];
void R6tParamAff(int parent, int top, int left, int liveCharts, R6tConfig *cfg);
void R6tAffEcrirePanneau(int panel, int liveCharts, const R6tBlocAff *block);
void R6tAffLirePanneau(int panel, R6tBlocAff *block);
int FR6tModifAff(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int FR6tModifVisu(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int FR6tModifEch(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
// Device parameters, read only.
void R6tAfficherParam(int parent);
void R6tParamEcrirePanneau(int panel);

// Within its scope, formatted reads and writes of this thread use the C
// numeric locale: numbers from the unit and in the files take a point
// whatever the user's locale.
class R6tLocaleC {
public:
    R6tLocaleC() {
        static locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
        old_ = c != locale_t(0) ? uselocale(c) : locale_t(0);
    }
    ~R6tLocaleC() {
        if (old_ != locale_t(0))
            uselocale(old_);
    }
    R6tLocaleC(const R6tLocaleC &) = delete;
    R6tLocaleC &operator=(const R6tLocaleC &) = delete;

private:
    locale_t old_;
};
