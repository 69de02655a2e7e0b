// Measurement streams: the text lines of display mode 1 into R6tValG, the
// binary frames of display mode 3 with their failure counting and the
// sequence of their counter, and the stop of a measurement.
#include "interface/R6tCom.h"

#include <cstdio>

#include "platform/serial/serial.h"
#include "platform/util/util.h"

namespace {

int R6tComEchecsTrameG = 0;   // consecutive bad binary frames
R6tSuiteTrames R6tComSuiteG = {-1, 0};   // counter of the stream's frames

}  // namespace

int R6tComEchecsTrame(void) { return R6tComEchecsTrameG; }

void R6tComDecoderMesure(const char *texte, float val[8]) {
    {
        R6tLocaleC c;
        std::sscanf(texte, "X=%fY=%fZ=%fB=%f\n", &val[R6T_SLOT_X], &val[R6T_SLOT_Y], &val[R6T_SLOT_Z],
                    &val[R6T_SLOT_BATTERIE]);
    }
    val[R6T_SLOT_MODULE] = float(R6tCalculModule(val[R6T_SLOT_X], val[R6T_SLOT_Y], val[R6T_SLOT_Z]));
}

void R6tComQuitterMesure(void) {
    if (!R6tComConnecte() || !R6tG.measuring)
        return;
    if (R6tG.mode == R6T_MODE_BIN) {
        R6tComEmissionByte('A');
        Delay(R6T_PAUSE_REPONSE);
    }
    R6tComEmissionByte(' ');
    Delay(R6T_PAUSE_REPONSE);
    R6tG.measuring = 0;
}

char R6tComLireMesure(char flush) {
    if (!R6tComConnecte() || !R6tG.measuring)
        return 0;
    if (R6tComLireLigne() == 0)
        return 0;
    R6tComDecoderMesure(BufS, R6tValG);
    if (flush)
        FlushInQ(R6tG.port);
    return 1;
}

char R6tComMesureVisu(char flush) {
    if (R6tG.mode == R6T_MODE_GRA)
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

int R6tComTailleTrame(const R6tBlocAcq *acq) {
    // One to three axes; any other count cannot be a frame of the unit.
    const int n = acq->nAxes;
    return n >= 1 && n <= 3 ? 2 * n + 5 : 0;
}

bool R6tComDecoderTrame(const unsigned char *octets, int count, const R6tBlocAcq *acq,
                        R6tSuiteTrames *suite, double out[8]) {
    const int taille = R6tComTailleTrame(acq);
    if (taille == 0 || count != taille || octets[0] != 0x23 || octets[1] != 0x40)
        return false;
    // A frame read across a lost byte keeps its header but not its fields:
    // a low byte in the place of a high byte gives a raw count the converter
    // cannot give, a shifted counter is out of step. Such a frame is bad.
    const int n = acq->nAxes;
    int brut[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k) {
        brut[k] = octets[4 + 2 * k] * 256 + octets[5 + 2 * k];
        if (brut[k] > R6tComBrutMax(acq->axisIndex[k]))
            return false;
    }
    const long long rang = R6tComSuiteRang(suite, octets[2] * 256 + octets[3]);
    if (rang < 0)
        return false;

    out[R6T_SLOT_TEMPS] = double(rang) * (1.0 / acq->frequency);
    for (int k = 0; k < n; ++k) {
        const int axe = acq->axisIndex[k];
        if (axe >= 0 && axe <= 2)
            out[axe] = R6tCalculGravite(axe, brut[k]);
    }
    out[R6T_SLOT_MODULE] =
        R6tCalculModule(float(out[R6T_SLOT_X]), float(out[R6T_SLOT_Y]), float(out[R6T_SLOT_Z]));
    return true;
}

char R6tLectureBinaire(const R6tBlocAcq *acq, double out[8]) {
    if (!R6tComConnecte() || !R6tG.measuring)
        return 0;
    const int taille = R6tComTailleTrame(acq);
    const int lu = taille > 0 ? R6tComReception(taille, 0, 0) : 0;
    if (!R6tComDecoderTrame(reinterpret_cast<const unsigned char *>(BufS), lu, acq, &R6tComSuiteG, out)) {
        ++R6tComEchecsTrameG;
        FlushInQ(R6tG.port);
        if (R6tComEchecsTrameG >= 3) {
            R6tComEchecsTrameG = 0;
            R6tComErreurReponse();
        }
        return 0;
    }
    R6tComEchecsTrameG = 0;
    return 1;
}
