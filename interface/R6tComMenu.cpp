// Menu protocol of the unit: the command bytes, the lines of the main menu
// and of the sub-menus, the start of a measurement, and the writers that
// change a setting only where the unit's value differs.
#include "interface/R6tCom.h"

#include <cstdio>
#include <cstring>

#include "platform/util/util.h"
#include "support/KorGen.h"

namespace {

// Longest run of threshold steps: far more than any threshold needs.
constexpr int SEUIL_PAS_MAX = 1000;

}  // namespace

// Exact float comparison works because the menu's "%fg" gives 1.5 and 6 exactly; any other range,
// such as 3, is R6T_CALIBRE_AUTRE.
int R6tComCodeCalibre(float range) {
    if (range == 1.5f)
        return R6T_CALIBRE_1G5;
    if (range == 6.0f)
        return R6T_CALIBRE_6G;
    return R6T_CALIBRE_AUTRE;
}

int R6tComCodeMode(const char *text) {
    // Index i gives the code R6T_MODE_GRA + i, so "Raw" gives R6T_MODE_GRA + 1; matching is exact
    // and case-sensitive, so "gra" is unknown.
    static const char *const MODES[4] = {"Gra", "Raw", "Bin", "Deg"};   // R6T_MODE_GRA to R6T_MODE_DEG
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(text, MODES[i]) == 0)
            return R6T_MODE_GRA + i;
    return R6T_MODE_INCONNU;
}

// ---- decoding of the replies ---------------------------------------------------

void R6tComDecoderMenu(int ligne, const char *texte, R6tConfig *cfg) {
    // Sized like BufS, so a %4095s word taken from a BufS line always fits with its zero; static
    // keeps them off the stack, and the function is not reentrant.
    static char mot1[R6T_BUFS_SIZE];
    static char mot2[R6T_BUFS_SIZE];
    R6tLocaleC c;
    switch (ligne) {
    case 3: {
        // When only the first word matches (r is 1), deviceName changes and version keeps its
        // value.
        int r = std::sscanf(texte, "%4095s R-6T v%4095s", mot1, mot2);
        if (r >= 1)
            R6tCopieBornee(cfg->deviceName, sizeof cfg->deviceName, mot1);
        if (r >= 2)
            R6tCopieBornee(cfg->version, sizeof cfg->version, mot2);
        break;
    }
    case 6:
        if (std::sscanf(texte, " [2] Set Active Channels (%4095s Active)", mot1) == 1)
            R6tCopieBornee(cfg->channels, sizeof cfg->channels, mot1);
        break;
    case 8: {
        // A range the line does not give as a number counts as another range.
        float gamme = 0.0f;
        // For example "[4] Sensor Range (6g)" gives 6 and R6T_CALIBRE_6G, while "(2.5g)" or a line
        // that does not match gives R6T_CALIBRE_AUTRE.
        cfg->calibre = std::sscanf(texte, " [4] Sensor Range (%fg)", &gamme) == 1
                           ? R6tComCodeCalibre(gamme)
                           : R6T_CALIBRE_AUTRE;
        break;
    }
    case 9: {
        char m[4] = {0, 0, 0, 0};
        // %3s reads at most three letters into m, which has room for them and their zero, so
        // "(Bin)" gives "Bin" for R6tComCodeMode.
        cfg->mode = std::sscanf(texte, " [5] Display Mode (%3s)", m) == 1 ? R6tComCodeMode(m) : R6T_MODE_INCONNU;
        break;
    }
    case 11: {
        int f = 0;
        if (std::sscanf(texte, " [7] Set Output Frequency (%dHz)", &f) == 1)
            cfg->frequency = f;
        break;
    }
    default:
        break;
    }
}

void R6tComDecoderEtalon(int axe, const char *texte, R6tConfig *cfg) {
    // Axis k stores its midpoint in calib[2k] and its width in calib[2k+1]; Y, for example, writes
    // calib[2] and calib[3]. A line that matches only up to the midpoint leaves the width
    // unchanged.
    static const char *const MOTIFS[3] = {"X Midpoint: %d X G-Width: %d",
                                          "Y Midpoint: %d Y G-Width: %d",
                                          "Z Midpoint: %d Z G-Width: %d"};
    if (axe < 0 || axe > 2)
        return;
    int milieu = 0, largeur = 0;
    int r = std::sscanf(texte, MOTIFS[axe], &milieu, &largeur);
    if (r >= 1)
        cfg->calib[2 * axe] = milieu;
    if (r >= 2)
        cfg->calib[2 * axe + 1] = largeur;
}

void R6tComDecoderFrequence(const char *texte, R6tConfig *cfg) {
    int f = 0;
    // For example ": = 50Hz" sets frequency to 50; a line that does not match leaves it unchanged.
    if (std::sscanf(texte, ": = %dHz", &f) == 1)
        cfg->frequency = f;
}

bool R6tComDecoderSeuil(const char *texte, int *millivolts) {
    return std::sscanf(texte, "Millivolts: %d", millivolts) == 1;
}

bool R6tComDecoderVal(const char *texte, int *valeur) {
    // The blanks in the pattern take any white space around the number, so "  -12 \r" gives -12.
    return std::sscanf(texte, " %d ", valeur) == 1;
}

char R6tComDecoderAck(const char *texte, R6tConfig *cfg) {
    static char mot[R6T_BUFS_SIZE];
    if (std::sscanf(texte, "%4095s", mot) != 1)
        return 0;
    R6tCopieBornee(cfg->ack, sizeof cfg->ack, mot);
    // The full word is compared, not the copy that was cut to fit cfg->ack: "#R" gives 1, and
    // "#RX" gives 0.
    return std::strcmp(mot, "#R") == 0 ? 1 : 0;
}

// ---- exchanges -------------------------------------------------------------------

char R6tComAckBin(void) {
    // Read up to the '$' terminator with no expected byte, so a good acknowledgement also resets
    // the count of failed receptions.
    if (R6tComReception(0, R6T_FIN_ACK, 0) == 0)
        return 0;
    return R6tComDecoderAck(BufS, &R6tG);
}

// The unit's reply line must begin with the echoed command byte. Nothing is sent while measuring.
// Only '1' goes on to start a stream, and measuring is set only at the end of that path.
void R6tComGoTo(char command) {
    if (!R6tComConnecte() || R6tG.measuring)
        return;
    R6tComEmissionByte(command);
    if (R6tComReception(0, R6T_FIN_LIGNE, command) == 0)
        return;
    if (command != '1')
        return;
    if (R6tG.mode == R6T_MODE_BIN) {
        // In binary mode '1' must be acknowledged with "#R". Otherwise ' ' is sent, the same byte
        // R6tComQuitterMesure uses to end a stream, and measuring stays 0. After that, 'S' needs a
        // second acknowledgement.
        if (!R6tComAckBin()) {
            R6tComEmissionByte(' ');
            Delay(R6T_PAUSE_REPONSE);
            return;
        }
        R6tComEmissionByte('S');
        if (!R6tComAckBin())
            return;
    }
    // The frame sequence is reset before the first frame, so the stream's ranks start at that
    // frame's counter.
    R6tComDebutTrames();
    R6tG.measuring = 1;
}

char R6tComLireMenu(int panel) {
    if (!R6tComConnecte())
        return 0;
    if (panel != 0)
        KorWait(panel, "Lecture paramètres R-6T.\nVeuillez patienter ...");

    char result = 0;
    R6tComEmissionByte('M');
    for (int ligne = 1; ligne <= 11; ++ligne) {
        if (ligne == 1) {
            if (R6tComReception(0, R6T_FIN_LIGNE, 'M') == 0)
                break;
            continue;
        }
        int n = R6tComLireLigne();
        if (ligne == 3 && n == 0)
            break;
        if (n == 0)
            continue;
        if (ligne == 3)
            result = 1;
        R6tComDecoderMenu(ligne, BufS, &R6tG);
    }

    if (panel != 0)
        KorFermerWait(1, 0.5);
    return result;
}

void R6tComLireEtalon(char leave) {
    R6tComGoTo('3');
    if (!R6tComConnecte() || !R6tComSansErreur())
        return;
    // The two header lines of sub-menu 3 are skipped; the next three lines are the X, Y and Z
    // calibration, in that order.
    R6tComLireLigne();
    R6tComLireLigne();
    for (int axe = 0; axe < 3; ++axe) {
        if (R6tComLireLigne() != 0)
            R6tComDecoderEtalon(axe, BufS, &R6tG);
    }
    // 'x' returns to the main menu; a caller that passes 0 stays in the sub-menu.
    if (leave) {
        R6tComEmissionByte('x');
        Delay(R6T_PAUSE_REPONSE);
    }
}

int R6tComLireVal(void) {
    if (!R6tComConnecte())
        return 0;
    if (R6tComLireLigne() == 0)
        return 0;
    int v = 0;
    // 0 comes back both for a failed read and for a value of 0.
    return R6tComDecoderVal(BufS, &v) ? v : 0;
}

void R6tComEcrireChoix(int n) {
    if (!R6tComConnecte() || !R6tComSansErreur())
        return;
    // This sends a single digit only for n from 0 to 9; the menu choice digit is the code itself.
    R6tComEmissionByte(char('0' + n));
    Delay(R6T_PAUSE_REPONSE);
}

void R6tComEcrireCanaux(const char *mask) {
    if (!R6tComConnecte() || !R6tComSansErreur())
        return;
    static const char LETTRES[] = "XYZBR";
    // A mask shorter than five characters leaves the last channels off.
    size_t len = strnlen(mask, 5);
    for (size_t i = 0; i < 5; ++i) {
        // Each letter must sit at its own position: "XYZB-" sends y y y y n, "X-Z" sends y n y n
        // n, and "YX" sends all n.
        bool actif = i < len && mask[i] == LETTRES[i];
        R6tComEmissionByte(actif ? 'y' : 'n');
        Delay(R6T_PAUSE_REPONSE);
    }
}

void R6tComLireFrequence(char leave) {
    if (!R6tComConnecte())
        return;
    if (R6tComLireLigne() != 0)
        R6tComDecoderFrequence(BufS, &R6tG);
    if (leave) {
        R6tComEmissionByte('x');
        Delay(R6T_PAUSE_REPONSE);
    }
}

void R6tComReglerFrequence(int target) {
    if (!R6tComConnecte() || !R6tComSansErreur())
        return;
    // The sub-menu's current frequency line is read first; if it cannot be read, R6tG.frequency
    // keeps its old value and the steps compare against it.
    R6tComLireFrequence(0);
    // Each step is compared with the value before it (the first with the
    // target, so it always happens): a step that changes nothing ends it.
    if (target < R6tG.frequency) {
        int avant = target;
        // For example, with the unit at 50 and a target of 20, 'd' is sent until the value read is
        // 20 or less (it can pass below 20), stays unchanged, or an error is pending. A failed
        // read leaves the value unchanged too, and that also ends the loop.
        while (target < R6tG.frequency && R6tG.frequency != avant && R6tComSansErreur()) {
            avant = R6tG.frequency;
            Delay(R6T_PAUSE_PAS);
            R6tComEmissionByte('d');
            R6tComLireFrequence(0);
        }
    } else if (target > R6tG.frequency) {
        int avant = target;
        while (target > R6tG.frequency && R6tG.frequency != avant && R6tComSansErreur()) {
            avant = R6tG.frequency;
            Delay(R6T_PAUSE_PAS);
            R6tComEmissionByte('i');
            R6tComLireFrequence(0);
        }
    }
    // Leaves the frequency sub-menu whatever the stepping did.
    R6tComEmissionByte('x');
    Delay(R6T_PAUSE_REPONSE);
}

void R6tComEcrireCalibre(int panel, int code) {
    KorWait(panel, "Ecriture calibre R-6T.\nVeuillez patienter ...");
    R6tComGoTo('4');
    R6tComEcrireChoix(code);
    // Recorded as written, without reading it back from the unit.
    R6tG.calibre = code;
    KorFermerWait(1, 0.2);
}

void R6tComVerifierCalibre(int panel) {
    // Any calibre other than 1.5 g or 6 g is replaced by 1.5 g, and calibratedCalibre is cleared.
    if (R6tG.calibre != R6T_CALIBRE_1G5 && R6tG.calibre != R6T_CALIBRE_6G) {
        R6tComEcrireCalibre(panel, R6T_CALIBRE_1G5);
        R6tG.calibratedCalibre = 0;
    }
}

// Each setting is written only when it differs from R6tG's copy, which the menu read filled. Mode
// and channels are recorded as requested; the frequency ends as the value read back from the unit,
// which can differ from the one asked for.
void R6tComEcrireParam(int panel, int mode, const char *mask, int frequency) {
    if (mode != R6tG.mode) {
        KorWait(panel, "Ecriture Mode lecture R-6T.\nVeuillez patienter ...");
        R6tComGoTo('5');
        R6tComEcrireChoix(mode);
        R6tG.mode = mode;
        Delay(R6T_PAUSE_REPONSE);
    }
    if (!R6tComChampEgal(R6tG.channels, sizeof R6tG.channels, mask)) {
        KorWait(panel, "Ecriture Canaux actifs R-6T.\nVeuillez patienter ...");
        R6tComGoTo('2');
        R6tComEcrireCanaux(mask);
        R6tCopieBornee(R6tG.channels, sizeof R6tG.channels, mask);
    }
    if (frequency != R6tG.frequency) {
        KorWait(panel, "Ecriture fréquence echantillonage R-6T.\nVeuillez patienter ...");
        R6tComGoTo('7');
        R6tComReglerFrequence(frequency);
        // After the stepping, which already sent 'x', one more reply line is decoded as a
        // frequency and a second 'x' follows.
        R6tComLireFrequence(1);
    }
    KorFermerWait(1, 0.0);
}

void R6tComReglerSeuils(int target) {
    if (!R6tComConnecte() || !R6tComSansErreur())
        return;
    // Two 'x' bytes come before the six lines are read; the sixth, "Millivolts: %d", gives the
    // current threshold.
    R6tComEmissionByte('x');
    Delay(R6T_PAUSE_REPONSE);
    R6tComEmissionByte('x');
    Delay(R6T_PAUSE_REPONSE);
    int valeur = 0;
    for (int ligne = 1; ligne <= 6; ++ligne) {
        int n = R6tComLireLigne();
        int v = 0;
        if (ligne == 6 && n != 0 && R6tComDecoderSeuil(BufS, &v))
            valeur = v;
    }
    // The threshold is only raised. Like the frequency, a step that leaves the
    // value unchanged ends the stepping, and so does a bound on the steps.
    bool premier = true;
    int avant = 0;
    for (int pas = 0; valeur < target && R6tComSansErreur() && (premier || valeur != avant) &&
                      pas < SEUIL_PAS_MAX;
         ++pas) {
        premier = false;
        avant = valeur;
        Delay(R6T_PAUSE_PAS);
        R6tComEmissionByte('i');
        int v = 0;
        if (R6tComLireLigne() != 0 && R6tComDecoderSeuil(BufS, &v))
            valeur = v;
    }
    R6tComEmissionByte('x');
    Delay(R6T_PAUSE_REPONSE);
}

void R6tComEcrireSeuils(int panel, int millivolts) {
    KorWait(panel, "Réglage seuils R-6T.\nVeuillez patienter ...");
    R6tComGoTo('6');
    R6tComReglerSeuils(millivolts);
    KorFermerWait(1, 0.2);
}
