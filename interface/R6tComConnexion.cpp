// Connection to the unit: the port opened and the unit's menu read (three
// attempts), the identity and version test, the start-up settings, the dialog
// of a failed connection, and the disconnection.
#include "interface/R6tCom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/serial/serial.h"
#include "platform/util/util.h"
#include "support/KorGen.h"

const char R6T_MOT_CONSTRUCTEUR[] = "KORVANEL";

namespace {

// Message and detail text of the last failed connection, filled by R6tComAfficherDefautInit and
// handed to the error dialog.
char R6tComMessageG[200];
char R6tComDetailG[1000];

}  // namespace

// Returns 0 when the menu's identity line was read, 1 when opening or setting up the port failed
// (R6tErreurRsG non-zero), and 2 when the port works but no identity line came back; on 2
// connected goes back to 0, and the port is left for the caller to close.
int R6tComOuvrirPort(void) {
    const int port = R6tG.port;
    DisableBreakOnLibraryErrors();
    int r = OpenComConfig(port, "", 115200, 0, 8, 1, 40000, 512);
    EnableBreakOnLibraryErrors();
    R6tErreurRsG = r;
    if (r == 0) {
        // Reply time-out of 1 s, software flow control off, CTS hardware handshake on;
        // ReturnRS232Err then collects any error of these three calls.
        SetComTime(port, 1.0);
        SetXMode(port, 0);
        SetCTSMode(port, 1);
        R6tErreurRsG = ReturnRS232Err();
    }
    if (R6tErreurRsG != 0)
        return 1;
    // Set before the menu is read because R6tComLireMenu returns 0 at once on an unconnected link.
    R6tG.connected = 1;
    int result = 0;
    if (R6tG.connected && R6tComSansErreur()) {
        if (!R6tComLireMenu(0)) {
            result = 2;
            R6tG.connected = 0;
        }
    }
    return result;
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
        // Closed after every failed attempt, so the next OpenComConfig starts on a closed port.
        CloseCom(R6tG.port);
    }
    KorFermerWait(1, 0.0);

    if (!R6tG.connected) {
        // r holds the last attempt's code: 2 gives the no-reply message, any other value the
        // addressing message.
        R6tComAfficherDefautInit(panel, r);
        return;
    }

    // Identity word and firmware version, the version read as a number.
    char version[sizeof R6tG.version + 1];
    // The version field may have no zero, so it is copied into a buffer one byte longer and
    // terminated before strtod reads it.
    std::memcpy(version, R6tG.version, sizeof R6tG.version);
    version[sizeof R6tG.version] = '\0';
    double numero = 0.0;
    char *fin = version;
    {
        R6tLocaleC c;
        numero = std::strtod(version, &fin);
    }
    // Accepted only with the maker word and a version that starts with a number of at least 4:
    // "4.1" passes, "3.9" fails, and "" or "x4" fails because fin stays at version.
    bool ok = R6tComChampEgal(R6tG.deviceName, sizeof R6tG.deviceName, R6T_MOT_CONSTRUCTEUR) &&
              fin != version && numero >= 4.0;
    if (ok) {
        // Order matters: calibre, thresholds to 6000 mV, Gra mode with channels XYZB at 20 Hz,
        // then the calibration read and left with 'x', before R6tInitEchelle uses R6tG.
        R6tComVerifierCalibre(panel);
        R6tComEcrireSeuils(panel, 6000);
        R6tComEcrireParam(panel, R6T_MODE_GRA, "XYZB-", 20);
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
        // A running measurement is stopped before the port closes; connected is cleared even when
        // the link was already down.
        R6tErreurRsG = CloseCom(R6tG.port);
    }
    R6tG.connected = 0;
    KorFermerWait(1, 0.0);
}
