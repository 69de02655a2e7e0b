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
// The sequence before the last good frame, to go back to when the next read
// shows that frame misaligned (R6tComTrameRetiree).
R6tSuiteTrames R6tComSuiteAvantG = {-1, 0};
bool R6tComAConfirmerG = false;   // the last read was a good frame
bool R6tComRetireeG = false;      // the last read withdrew the good frame before it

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

long long R6tComSuiteRang(R6tSuiteTrames *suite, int compteur) {
    if (suite->precedent >= 0 && compteur < suite->precedent)
        ++suite->tours;
    suite->precedent = compteur;
    return suite->tours * 65536 + compteur;
}

void R6tComDebutTrames(void) {
    R6tComSuiteDebut(&R6tComSuiteG);
    R6tComSuiteAvantG = R6tComSuiteG;
    R6tComAConfirmerG = false;
    R6tComRetireeG = false;
}

char R6tComTrameRetiree(void) { return R6tComRetireeG ? 1 : 0; }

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
    const long long rang = R6tComSuiteRang(suite, octets[2] * 256 + octets[3]);
    out[R6T_SLOT_TEMPS] = double(rang) * (1.0 / acq->frequency);
    for (int k = 0; k < acq->nAxes; ++k) {
        const int axe = acq->axisIndex[k];
        if (axe >= 0 && axe <= 2)
            out[axe] = R6tCalculGravite(axe, octets[4 + 2 * k] * 256 + octets[5 + 2 * k]);
    }
    out[R6T_SLOT_MODULE] =
        R6tCalculModule(float(out[R6T_SLOT_X]), float(out[R6T_SLOT_Y]), float(out[R6T_SLOT_Z]));
    return true;
}

char R6tLectureBinaire(const R6tBlocAcq *acq, double out[8]) {
    R6tComRetireeG = false;
    if (!R6tComConnecte() || !R6tG.measuring)
        return 0;
    const int taille = R6tComTailleTrame(acq);
    const int lu = taille > 0 ? R6tComReception(taille, 0, 0) : 0;
    const R6tSuiteTrames avant = R6tComSuiteG;
    if (!R6tComDecoderTrame(reinterpret_cast<const unsigned char *>(BufS), lu, acq, &R6tComSuiteG, out)) {
        // A complete read with a wrong header shows the good frame before it
        // misaligned; a time-out or a short read shows nothing of it.
        if (R6tComAConfirmerG && taille > 0 && lu == taille) {
            R6tComSuiteG = R6tComSuiteAvantG;
            R6tComRetireeG = true;
        }
        R6tComAConfirmerG = false;
        ++R6tComEchecsTrameG;
        FlushInQ(R6tG.port);
        if (R6tComEchecsTrameG >= 3) {
            R6tComEchecsTrameG = 0;
            R6tComErreurReponse();
        }
        return 0;
    }
    R6tComSuiteAvantG = avant;
    R6tComAConfirmerG = true;
    R6tComEchecsTrameG = 0;
    return 1;
}
