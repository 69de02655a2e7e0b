// Serial link: the sending of one command byte and the reception of one reply
// into BufS, with the counter of failed receptions. Every exchange is
// synchronous on the one thread.
#include "interface/R6tCom.h"

#include <cstring>

#include "platform/serial/serial.h"
#include "platform/util/util.h"

char BufS[R6T_BUFS_SIZE];

namespace {

int R6tComEchecsG = 0;        // failed receptions since the last plain success

constexpr double ATTENTE_PORT = 0.5;    // longest wait for a clean port before a send

const char TITRE_REPONSE[] = "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !";
const char MESSAGE_REPONSE[] =
    "Un échange de données entre votre PC et R-6T a échoué :\n"
    "- Vérifier l'alimentation du R-6T ;\n"
    "- Vérifier la liaison entre le R-6T et votre PC ;"
    "- Déconnecter votre communication.";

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

int R6tComEchecs(void) { return R6tComEchecsG; }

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
            R6tComErreurReponse();
        }
        return 0;
    }
    // Only a reply read without an expected byte clears the count.
    if (expected == 0)
        R6tComEchecsG = 0;
    return n;
}

int R6tComLireLigne(void) { return R6tComReception(0, R6T_FIN_LIGNE, 0); }

void R6tComErreurReponse(void) { R6tFormerErreur(R6T_ERR_COM, TITRE_REPONSE, MESSAGE_REPONSE); }

bool R6tComChampEgal(const char *field, size_t size, const char *text) {
    size_t n = strnlen(field, size);
    return n < size && std::strcmp(field, text) == 0;
}
