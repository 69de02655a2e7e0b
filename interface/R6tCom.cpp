// Link to the unit: serial link and connection, menu protocol, measurement
// streams. Every exchange is synchronous on the one thread.
#include "interface/R6tCom.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <locale.h>

#include "platform/serial/serial.h"
#include "platform/util/util.h"
#include "support/KorGen.h"

char BufS[R6T_BUFS_SIZE];

const char R6T_MOT_CONSTRUCTEUR[] = "KORVANEL";

namespace {

int R6tComEchecsG = 0;        // failed receptions since the last plain success
int R6tComEchecsTrameG = 0;   // consecutive bad binary frames
R6tSuiteTrames R6tComSuiteG = {-1, 0};   // counter of the stream's frames
char R6tComMessageG[200];
char R6tComDetailG[1000];

constexpr int CR = 13;
constexpr int DOLLAR = 36;
constexpr double PAUSE_REPONSE = 0.2;   // after an answer, 'x', ' ' and 'A'
constexpr double PAUSE_PAS = 0.05;      // before each stepping byte
constexpr double ATTENTE_PORT = 0.5;    // longest wait for a clean port before a send
// Longest run of threshold steps: far more than any threshold needs.
constexpr int SEUIL_PAS_MAX = 1000;

const char TITRE_REPONSE[] = "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !";
const char MESSAGE_REPONSE[] =
    "Un échange de données entre votre PC et R-6T a échoué :\n"
    "- Vérifier l'alimentation du R-6T ;\n"
    "- Vérifier la liaison entre le R-6T et votre PC ;"
    "- Déconnecter votre communication.";


// The fields of a text field of the record up to its zero, or all of it.
bool champEgal(const char *field, size_t size, const char *text) {
    size_t n = strnlen(field, size);
    return n < size && std::strcmp(field, text) == 0;
}

bool connecte() { return R6tG.connected != 0; }
bool sansErreur() { return R6tErreur() == R6T_ERR_AUCUNE; }

void erreurReponse() { R6tFormerErreur(R6T_ERR_COM, TITRE_REPONSE, MESSAGE_REPONSE); }

// One reply line read into BufS; the number of bytes stored, 0 for none.
int lireLigne() { return R6tComReception(0, CR, 0); }

}  // namespace

int R6tComEchecs(void) { return R6tComEchecsG; }
int R6tComEchecsTrame(void) { return R6tComEchecsTrameG; }

// ---- serial link and connection ---------------------------------------------

int R6tComOuvrirPort(void) {
    const int port = R6tG.port;
    DisableBreakOnLibraryErrors();
    int r = OpenComConfig(port, "", 115200, 0, 8, 1, 40000, 512);
    EnableBreakOnLibraryErrors();
    R6tErreurRsG = r;
    if (r == 0) {
        SetComTime(port, 1.0);
        SetXMode(port, 0);
        SetCTSMode(port, 1);
        R6tErreurRsG = ReturnRS232Err();
    }
    if (R6tErreurRsG != 0)
        return 1;
    R6tG.connected = 1;
    int result = 0;
    if (R6tG.connected && sansErreur()) {
        if (!R6tComLireMenu(0)) {
            result = 2;
            R6tG.connected = 0;
        }
    }
    return result;
}

namespace {

// Before a send: the input flushed, then a wait for a clean port. False, with
// the error recorded, when the port stays busy.
bool portPret(int port) {
    FlushInQ(port);
    double t0 = Timer();
    while (GetComStat(port) != 0 && Timer() - t0 < ATTENTE_PORT) {
    }
    if (GetComStat(port) != 0) {
        R6tFormerErreur(R6T_ERR_COM, R6T_TITRE_DEFAUT_COM,
                        "Communication non opérationnelle avant émission, port non libre.");
        return false;
    }
    return true;
}

}  // namespace

void R6tComEmissionByte(char byte) {
    const int port = R6tG.port;
    if (!portPret(port))
        return;
    ComWrtByte(port, static_cast<unsigned char>(byte));
    R6tErreurRsG = ReturnRS232Err();
}

void R6tComEmissionStr(const char *bytes, int count) {
    const int port = R6tG.port;
    if (!portPret(port))
        return;
    ComWrt(port, bytes, count);
}

int R6tComReception(int count, int terminator, char expected) {
    const int port = R6tG.port;
    std::memset(BufS, 0, sizeof BufS);
    int n;
    if (count > 0) {
        // Never more than the buffer holds; a larger count cannot succeed.
        n = ComRd(port, BufS, count < R6T_BUFS_SIZE ? count : R6T_BUFS_SIZE);
    } else {
        n = ComRdTerm(port, BufS, R6T_BUFS_SIZE - 1, terminator);
    }
    R6tErreurRsG = ReturnRS232Err();

    bool echec = R6tErreurRsG != 0 || n < 0 || (count > 0 && n < count) ||
                 (expected != 0 && BufS[0] != expected);
    if (echec) {
        if (R6tErreurRsG == RS232_PortLost) {
            // The device went away: its stream cannot go on, and nothing is
            // sent to stop it. The error is pending at once, so that every
            // loop ends on it and one loss is shown once.
            R6tG.measuring = 0;
            R6tFormerErreur(R6T_ERR_COM, R6T_TITRE_DEFAUT_COM, GetRS232ErrorString(RS232_PortLost));
        }
        ++R6tComEchecsG;
        FlushInQ(port);
        if (R6tComEchecsG >= 3) {
            R6tComEchecsG = 0;
            erreurReponse();
        }
        return 0;
    }
    // Only a reply read without an expected byte clears the count.
    if (expected == 0)
        R6tComEchecsG = 0;
    return n;
}

void R6tComInit(int panel) {
    R6tG.connected = 0;
    R6tG.measuring = 0;
    KorWait(panel, "Tentative de CONNEXION.\nVeuillez patientez ...");
    int r = 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = R6tComOuvrirPort();
        if (r == 0) {
            R6tG.connected = 1;
            break;
        }
        // Errors of a failed attempt are never shown.
        R6tG.connected = 0;
        R6tDeplanter();
        CloseCom(R6tG.port);
    }
    KorFermerWait(1, 0.0);

    if (!R6tG.connected) {
        R6tComAfficherDefautInit(panel, r);
        return;
    }

    // Identity word and firmware version, the version read as a number.
    char version[sizeof R6tG.version + 1];
    std::memcpy(version, R6tG.version, sizeof R6tG.version);
    version[sizeof R6tG.version] = '\0';
    double numero = 0.0;
    char *fin = version;
    {
        R6tLocaleC c;
        numero = std::strtod(version, &fin);
    }
    bool ok = champEgal(R6tG.deviceName, sizeof R6tG.deviceName, R6T_MOT_CONSTRUCTEUR) &&
              fin != version && numero >= 4.0;
    if (ok) {
        R6tComVerifierCalibre(panel);
        R6tComEcrireSeuils(panel, 6000);
        R6tComEcrireParam(panel, 1, "XYZB-", 20);
        R6tComLireEtalon(1);
        R6tInitEchelle(&R6tG);
    } else {
        R6tFormerErreur(R6T_ERR_COM, "DEFAUT VERSION R-6T",
                        "Communication établie avec R-6T, mais défaut de version :\n"
                        "- Vérifier que vous utilisez un accéléromètre KORVANEL ;\n"
                        "- Vérifier la version utilisée.");
        R6tComQuitter(0);
    }
}

void R6tComAfficherDefautInit(int panel, int code) {
    if (code == 2) {
        std::snprintf(R6tComMessageG, sizeof R6tComMessageG,
                      "Port de communication (COM %d) correct ... mais R-6T ne repond pas ?",
                      R6tG.port);
        std::snprintf(R6tComDetailG, sizeof R6tComDetailG,
                      "Impossible d'établir la communication avec R-6T via COM %d :\n"
                      "- Vérifier que R-6T est affecté à la voie série COM %d ;\n"
                      "- Vérifier que R-6T est bien sous tension (en charge).",
                      R6tG.port, R6tG.port);
    } else {
        R6tCopieBornee(R6tComMessageG, sizeof R6tComMessageG,
                    "Adressage port de commnication incorrect.");
        R6tComDetailG[0] = '\0';
    }
    KorAfficherErreur(panel, "DEFAUT INITIALISATION COMMUNICATION R-6T :", R6tComMessageG,
                      R6tComDetailG, "__VALIDER", 0, "");
}

void R6tComQuitter(int panel) {
    KorWait(panel, "Veuillez patientez pendant la DECONNECTION ...");
    if (R6tG.connected) {
        R6tComQuitterMesure();
        R6tErreurRsG = CloseCom(R6tG.port);
    }
    R6tG.connected = 0;
    KorFermerWait(1, 0.0);
}

// ---- menu protocol ------------------------------------------------------------

int R6tComCodeCalibre(float range) {
    if (range == 1.5f)
        return 1;
    if (range == 6.0f)
        return 2;
    return 0;
}

int R6tComCodeMode(const char *text) {
    static const char *const MODES[4] = {"Gra", "Raw", "Bin", "Deg"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, MODES[i]) == 0)
            return i + 1;
    return 0;
}

char R6tComAckBin(void) {
    if (R6tComReception(0, DOLLAR, 0) == 0)
        return 0;
    static char mot[R6T_BUFS_SIZE];
    if (std::sscanf(BufS, "%4095s", mot) != 1)
        return 0;
    R6tCopieBornee(R6tG.ack, sizeof R6tG.ack, mot);
    return std::strcmp(mot, "#R") == 0 ? 1 : 0;
}

void R6tComGoTo(char command) {
    if (!connecte() || R6tG.measuring)
        return;
    R6tComEmissionByte(command);
    if (R6tComReception(0, CR, command) == 0)
        return;
    if (command != '1')
        return;
    if (R6tG.mode == 3) {
        if (!R6tComAckBin()) {
            R6tComEmissionByte(' ');
            Delay(PAUSE_REPONSE);
            return;
        }
        R6tComEmissionByte('S');
        if (!R6tComAckBin())
            return;
    }
    R6tComDebutTrames();
    R6tG.measuring = 1;
}

char R6tComLireMenu(int panel) {
    if (!connecte())
        return 0;
    if (panel != 0)
        KorWait(panel, "Lecture paramètres R-6T.\nVeuillez patienter ...");

    char result = 0;
    static char mot1[R6T_BUFS_SIZE];
    static char mot2[R6T_BUFS_SIZE];
    R6tComEmissionByte('M');
    for (int ligne = 1; ligne <= 11; ++ligne) {
        if (ligne == 1) {
            if (R6tComReception(0, CR, 'M') == 0)
                break;
            continue;
        }
        int n = lireLigne();
        if (ligne == 3 && n == 0)
            break;
        if (n == 0)
            continue;
        R6tLocaleC c;
        switch (ligne) {
        case 3: {
            result = 1;
            int r = std::sscanf(BufS, "%4095s R-6T v%4095s", mot1, mot2);
            if (r >= 1)
                R6tCopieBornee(R6tG.deviceName, sizeof R6tG.deviceName, mot1);
            if (r >= 2)
                R6tCopieBornee(R6tG.version, sizeof R6tG.version, mot2);
            break;
        }
        case 6:
            if (std::sscanf(BufS, " [2] Set Active Channels (%4095s Active)", mot1) == 1)
                R6tCopieBornee(R6tG.channels, sizeof R6tG.channels, mot1);
            break;
        case 8: {
            // A range the line does not give as a number counts as another range.
            float gamme = 0.0f;
            R6tG.calibre = std::sscanf(BufS, " [4] Sensor Range (%fg)", &gamme) == 1
                               ? R6tComCodeCalibre(gamme)
                               : 0;
            break;
        }
        case 9: {
            char m[4] = {0, 0, 0, 0};
            R6tG.mode = std::sscanf(BufS, " [5] Display Mode (%3s)", m) == 1 ? R6tComCodeMode(m) : 0;
            break;
        }
        case 11: {
            int f = 0;
            if (std::sscanf(BufS, " [7] Set Output Frequency (%dHz)", &f) == 1)
                R6tG.frequency = f;
            break;
        }
        default:
            break;
        }
    }

    if (panel != 0)
        KorFermerWait(1, 0.5);
    return result;
}

void R6tComLireEtalon(char leave) {
    R6tComGoTo('3');
    if (!connecte() || !sansErreur())
        return;
    lireLigne();
    lireLigne();
    static const char *const MOTIFS[3] = {"X Midpoint: %d X G-Width: %d",
                                          "Y Midpoint: %d Y G-Width: %d",
                                          "Z Midpoint: %d Z G-Width: %d"};
    for (int axe = 0; axe < 3; ++axe) {
        if (lireLigne() == 0)
            continue;
        int milieu = 0, largeur = 0;
        int r = std::sscanf(BufS, MOTIFS[axe], &milieu, &largeur);
        if (r >= 1)
            R6tG.calib[2 * axe] = milieu;
        if (r >= 2)
            R6tG.calib[2 * axe + 1] = largeur;
    }
    if (leave) {
        R6tComEmissionByte('x');
        Delay(PAUSE_REPONSE);
    }
}

int R6tComLireVal(void) {
    if (!connecte())
        return 0;
    if (lireLigne() == 0)
        return 0;
    int v = 0;
    if (std::sscanf(BufS, " %d ", &v) != 1)
        return 0;
    return v;
}

void R6tComEcrireChoix(int n) {
    if (!connecte() || !sansErreur())
        return;
    R6tComEmissionByte(char('0' + n));
    Delay(PAUSE_REPONSE);
}

void R6tComEcrireCanaux(const char *mask) {
    if (!connecte() || !sansErreur())
        return;
    static const char LETTRES[] = "XYZBR";
    // A mask shorter than five characters leaves the last channels off.
    size_t len = strnlen(mask, 5);
    for (size_t i = 0; i < 5; ++i) {
        bool actif = i < len && mask[i] == LETTRES[i];
        R6tComEmissionByte(actif ? 'y' : 'n');
        Delay(PAUSE_REPONSE);
    }
}

void R6tComLireFrequence(char leave) {
    if (!connecte())
        return;
    if (lireLigne() != 0) {
        int f = 0;
        if (std::sscanf(BufS, ": = %dHz", &f) == 1)
            R6tG.frequency = f;
    }
    if (leave) {
        R6tComEmissionByte('x');
        Delay(PAUSE_REPONSE);
    }
}

void R6tComReglerFrequence(int target) {
    if (!connecte() || !sansErreur())
        return;
    R6tComLireFrequence(0);
    // Each step is compared with the value before it (the first with the
    // target, so it always happens): a step that changes nothing ends it.
    if (target < R6tG.frequency) {
        int avant = target;
        while (target < R6tG.frequency && R6tG.frequency != avant && sansErreur()) {
            avant = R6tG.frequency;
            Delay(PAUSE_PAS);
            R6tComEmissionByte('d');
            R6tComLireFrequence(0);
        }
    } else if (target > R6tG.frequency) {
        int avant = target;
        while (target > R6tG.frequency && R6tG.frequency != avant && sansErreur()) {
            avant = R6tG.frequency;
            Delay(PAUSE_PAS);
            R6tComEmissionByte('i');
            R6tComLireFrequence(0);
        }
    }
    R6tComEmissionByte('x');
    Delay(PAUSE_REPONSE);
}

void R6tComEcrireCalibre(int panel, int code) {
    KorWait(panel, "Ecriture calibre R-6T.\nVeuillez patienter ...");
    R6tComGoTo('4');
    R6tComEcrireChoix(code);
    R6tG.calibre = code;
    KorFermerWait(1, 0.2);
}

void R6tComVerifierCalibre(int panel) {
    if (R6tG.calibre < 1 || R6tG.calibre > 2) {
        R6tComEcrireCalibre(panel, 1);
        R6tG.calibratedCalibre = 0;
    }
}

void R6tComEcrireParam(int panel, int mode, const char *mask, int frequency) {
    if (mode != R6tG.mode) {
        KorWait(panel, "Ecriture Mode lecture R-6T.\nVeuillez patienter ...");
        R6tComGoTo('5');
        R6tComEcrireChoix(mode);
        R6tG.mode = mode;
        Delay(PAUSE_REPONSE);
    }
    if (!champEgal(R6tG.channels, sizeof R6tG.channels, mask)) {
        KorWait(panel, "Ecriture Canaux actifs R-6T.\nVeuillez patienter ...");
        R6tComGoTo('2');
        R6tComEcrireCanaux(mask);
        R6tCopieBornee(R6tG.channels, sizeof R6tG.channels, mask);
    }
    if (frequency != R6tG.frequency) {
        KorWait(panel, "Ecriture fréquence echantillonage R-6T.\nVeuillez patienter ...");
        R6tComGoTo('7');
        R6tComReglerFrequence(frequency);
        R6tComLireFrequence(1);
    }
    KorFermerWait(1, 0.0);
}

void R6tComReglerSeuils(int target) {
    if (!connecte() || !sansErreur())
        return;
    R6tComEmissionByte('x');
    Delay(PAUSE_REPONSE);
    R6tComEmissionByte('x');
    Delay(PAUSE_REPONSE);
    int valeur = 0;
    for (int ligne = 1; ligne <= 6; ++ligne) {
        int n = lireLigne();
        int v = 0;
        if (ligne == 6 && n != 0 && std::sscanf(BufS, "Millivolts: %d", &v) == 1)
            valeur = v;
    }
    // The threshold is only raised. Like the frequency, a step that leaves the
    // value unchanged ends the stepping, and so does a bound on the steps.
    bool premier = true;
    int avant = 0;
    for (int pas = 0; valeur < target && sansErreur() && (premier || valeur != avant) &&
                      pas < SEUIL_PAS_MAX;
         ++pas) {
        premier = false;
        avant = valeur;
        Delay(PAUSE_PAS);
        R6tComEmissionByte('i');
        int v = 0;
        if (lireLigne() != 0 && std::sscanf(BufS, "Millivolts: %d ", &v) == 1)
            valeur = v;
    }
    R6tComEmissionByte('x');
    Delay(PAUSE_REPONSE);
}

void R6tComEcrireSeuils(int panel, int millivolts) {
    KorWait(panel, "Réglage seuils R-6T.\nVeuillez patienter ...");
    R6tComGoTo('6');
    R6tComReglerSeuils(millivolts);
    KorFermerWait(1, 0.2);
}

// ---- measurement streams ------------------------------------------------------

void R6tComQuitterMesure(void) {
    if (!connecte() || !R6tG.measuring)
        return;
    if (R6tG.mode == 3) {
        R6tComEmissionByte('A');
        Delay(PAUSE_REPONSE);
    }
    R6tComEmissionByte(' ');
    Delay(PAUSE_REPONSE);
    R6tG.measuring = 0;
}

char R6tComLireMesure(char flush) {
    if (!connecte() || !R6tG.measuring)
        return 0;
    if (lireLigne() == 0)
        return 0;
    {
        R6tLocaleC c;
        std::sscanf(BufS, "X=%fY=%fZ=%fB=%f\n", &R6tValG[0], &R6tValG[1], &R6tValG[2],
                    &R6tValG[3]);
    }
    R6tValG[5] = float(R6tCalculModule(R6tValG[0], R6tValG[1], R6tValG[2]));
    if (flush)
        FlushInQ(R6tG.port);
    return 1;
}

char R6tComMesureVisu(char flush) {
    if (R6tG.mode == 1)
        return R6tComLireMesure(flush);
    R6tComQuitterMesure();
    R6tFormerErreur(R6T_ERR_IHM, "Mode mesures inconnu !", "");
    return 0;
}

void R6tComSuiteDebut(R6tSuiteTrames *suite) {
    suite->precedent = -1;
    suite->tours = 0;
}

// Frames are lost between two good frames only to the flushes after bad
// frames (each discards what the queue holds: a frame or two while the run
// keeps up, some 350 after a program held up for a second at 350 Hz; at most
// two flushes before the third bad frame raises the error) and to the unit
// skipping samples while it is held off, which takes the 40000-byte queue
// left unread for seconds. R6T_PAS_COMPTEUR_MAX, 5.8 s of frames at 350 Hz,
// is far above the first and leaves seconds for the second. A frame read
// across a lost byte takes its counter from shifted bytes, anywhere among the
// 65536 values: 1 in 32 passes this test, and the converter's range catches
// most of those.
long long R6tComSuiteRang(R6tSuiteTrames *suite, int compteur) {
    if (suite->precedent >= 0) {
        const int pas = (compteur - suite->precedent) & 0xFFFF;
        if (pas == 0 || pas > R6T_PAS_COMPTEUR_MAX)
            return -1;
        if (compteur < suite->precedent)
            ++suite->tours;
    }
    suite->precedent = compteur;
    return suite->tours * 65536 + compteur;
}

void R6tComDebutTrames(void) { R6tComSuiteDebut(&R6tComSuiteG); }

int R6tComBrutMax(int axis) {
    const int milieu = axis >= 0 && axis <= 2 ? R6tG.calib[2 * axis] : 0;
    if (milieu <= 0 || milieu > 32768)
        return 0xFFFF;
    int haut = 1;
    while (haut < 2 * milieu)
        haut *= 2;
    return haut - 1;
}

char R6tLectureBinaire(const R6tBlocAcq *acq, double out[8]) {
    if (!connecte() || !R6tG.measuring)
        return 0;
    // One to three axes; any other count cannot be a frame of the unit.
    const int n = acq->nAxes;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(BufS);
    bool bonne = n >= 1 && n <= 3;
    if (bonne) {
        const int taille = 2 * n + 5;
        bonne = R6tComReception(taille, 0, 0) == taille && b[0] == 0x23 && b[1] == 0x40;
    }
    // A frame read across a lost byte keeps its header but not its fields:
    // a low byte in the place of a high byte gives a raw count the converter
    // cannot give, a shifted counter is out of step. Such a frame is bad.
    int brut[3] = {0, 0, 0};
    long long rang = -1;
    if (bonne) {
        for (int k = 0; k < n; ++k) {
            brut[k] = b[4 + 2 * k] * 256 + b[5 + 2 * k];
            if (brut[k] > R6tComBrutMax(acq->axisIndex[k]))
                bonne = false;
        }
        if (bonne) {
            rang = R6tComSuiteRang(&R6tComSuiteG, b[2] * 256 + b[3]);
            bonne = rang >= 0;
        }
    }
    if (!bonne) {
        ++R6tComEchecsTrameG;
        FlushInQ(R6tG.port);
        if (R6tComEchecsTrameG >= 3) {
            R6tComEchecsTrameG = 0;
            erreurReponse();
        }
        return 0;
    }

    out[7] = double(rang) * (1.0 / acq->frequency);
    for (int k = 0; k < n; ++k) {
        const int axe = acq->axisIndex[k];
        if (axe >= 0 && axe <= 2)
            out[axe] = R6tCalculGravite(axe, brut[k]);
    }
    out[5] = R6tCalculModule(float(out[0]), float(out[1]), float(out[2]));
    R6tComEchecsTrameG = 0;
    return 1;
}
