// Document openers and program launcher.
#include "support/GenOutil.h"

#include "platform/toolbox/toolbox.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"

#include <cstdio>

namespace {

const char *texte(const char *s) { return s != nullptr ? s : ""; }

// Opens directory + fileName (no separator added) with the default
// application; when that fails, tells which application is needed: the
// message is format with the path in place of its %s.
// Both texts are held in 260-character buffers: a path that does not fit is
// not opened (its cut form could name another file) and the message is cut.
void ouvrir(const char *directory, const char *fileName, const char *titre, const char *format) {
    SetWaitCursor(1);
    char chemin[260];
    const int longueur =
        std::snprintf(chemin, sizeof chemin, "%s%s", texte(directory), texte(fileName));
    const bool tient = longueur >= 0 && longueur < static_cast<int>(sizeof chemin);
    if (!tient || OpenDocumentInDefaultViewer(chemin, 0) != 0) {
        char message[260];
        std::snprintf(message, sizeof message, format, chemin);
        MessagePopup(titre, message);
    }
    SetWaitCursor(0);
}

}  // namespace

void GenOuvrirSW(const char *directory, const char *fileName) {
    ouvrir(directory, fileName, "Ouverture fichier SolidWorks",
           "Impossible de lire le fichier ''%s'' :\n"
           "   - SolidWorks 2001 ou le Viewer doit-être installée sur votre PC ;");
}

void GenOuvrirPdf(const char *directory, const char *fileName) {
    ouvrir(directory, fileName, "Ouverture fichier PDF",
           "Impossible de lire le fichier ''%s'' :\n"
           "   - une version récente d'AcrobatReader doit-être installée sur votre PC ;\n"
           "   - vérifier la présence du fichier.");
}

void GenOuvrirHtm(const char *directory, const char *fileName) {
    ouvrir(directory, fileName, "Ouverture page HTML",
           "Impossible de lire le fichier ''%s'' :\n"
           "   - une version d'un explorateur Internet doit-être installée sur votre PC ;\n"
           "   - vérifier la présence du fichier.");
}

void GenOuvrirAgn(const char *directory, const char *fileName) {
    ouvrir(directory, fileName, "Ouverture projet AUTOMGEN",
           "Impossible de lire le fichier ''%s'' :\n"
           "   - une version de AUTOMGEN V7 doit-être installée sur votre PC ;\n"
           "   - vérifier la présence du fichier.");
}

// Starts the program and waits until it has ended (the wait cursor on), then
// pauses 2 s. A launch that fails gives no message; the pause still happens.
void GenLancerApplication(const char *path, int windowState) {
    SetWaitCursor(1);
    int handle = -1;
    if (LaunchExecutableEx(texte(path), windowState, &handle) == 0) {
        // 0 while it runs; 1 at its end and a negative code both stop the wait.
        while (ExecutableHasTerminated(handle) == 0)
            Delay(0.005);
        RetireExecutableHandle(handle);
    }
    Delay(2.0);
    SetWaitCursor(0);
}
