// Acquisitions: title lines, comment dialog, acquisition files and the text
// export.
#include "interface/R6tDyn.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/ui.h"
#include "platform/util/octets.h"
#include "platform/util/util.h"
#include "support/GenUtil.h"
#include "support/KorGen.h"

namespace {

const char FR6T_UIR[] = "FR6t_FR.uir";
enum { PANNEAU_COMMENTAIRE = 11 };
enum { COM_FERMER = 2, COM_TEXTE = 3, COM_ENTETE = 6 };
const int LISTE_COMMENTAIRE[] = {2};

const char TITRE_EXPORT[] = "SAUVEGARDE MESURES :";
const char MESSAGE_EXPORT[] = "Problème ouverture fichier ASCII ?";

// A text field ends with a zero within its size.
void terminer(char *field, size_t size) {
    if (strnlen(field, size) == size)
        field[size - 1] = '\0';
}

void erreurBox(const char *heading, const char *message) {
    KorAfficherErreur(0, heading, message, "", "__VALIDER", 0, "");
}

// ---- writing the acquisition file -------------------------------------------------------

enum Ecriture { ECRIT = 0, NON_OUVERT = 1, ECHEC_ECRITURE = 2 };

bool toutEcrire(int fd, const uint8_t *data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t w = write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += size_t(w);
    }
    return true;
}

// Writes over the file itself (not a regular file, or a folder that takes
// no new file).
Ecriture ecrireSurPlace(const std::string &cible, const uint8_t *data, size_t size) {
    int fd = open(cible.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return NON_OUVERT;
    bool ok = toutEcrire(fd, data, size);
    if (close(fd) != 0)
        ok = false;
    return ok ? ECRIT : ECHEC_ECRITURE;
}

// The file replaces the old one only once it is written whole: it goes to a
// temporary file of the same folder, renamed over the old file at the end.
Ecriture ecrireRemplacer(const char *path, const uint8_t *data, size_t size) {
    if (*path == '\0')
        return NON_OUVERT;
    std::string cible(path);
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link is followed, as an open for writing would.
        if (char *reel = realpath(path, nullptr)) {
            cible = reel;
            std::free(reel);
        }
    }
    const bool existe = stat(cible.c_str(), &st) == 0;
    if (existe && S_ISDIR(st.st_mode))
        return NON_OUVERT;
    if (existe && !S_ISREG(st.st_mode))
        return ecrireSurPlace(cible, data, size);
    if (existe && access(cible.c_str(), W_OK) != 0)
        return NON_OUVERT;

    const std::string::size_type slash = cible.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : cible.substr(0, slash + 1);
    std::string tmp = dir + ".r6tcq-XXXXXX";
    int fd = mkstemp(&tmp[0]);
    if (fd < 0) {
        if (existe && (errno == EACCES || errno == EPERM || errno == EROFS))
            return errno == EROFS ? NON_OUVERT : ecrireSurPlace(cible, data, size);
        return NON_OUVERT;
    }
    // mkstemp makes the file private: give it the old file's mode, or the
    // usual mode of a new file.
    if (existe) {
        (void)fchmod(fd, st.st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        (void)fchmod(fd, 0666 & ~mask);
    }
    bool ok = toutEcrire(fd, data, size);
    if (ok && fsync(fd) != 0)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    if (ok && std::rename(tmp.c_str(), cible.c_str()) == 0)
        return ECRIT;
    unlink(tmp.c_str());
    return ECHEC_ECRITURE;
}

// ---- text output ending lines with CR LF -----------------------------------------------

class Sortie {
public:
    explicit Sortie(FILE *f) : f_(f) {}

    // Writes the bytes, each line feed as carriage return and line feed.
    void ecrire(const char *s, size_t n) {
        size_t debut = 0;
        for (size_t i = 0; i < n; ++i) {
            if (s[i] != '\n')
                continue;
            brut(s + debut, i - debut);
            brut("\r\n", 2);
            debut = i + 1;
        }
        brut(s + debut, n - debut);
    }

    __attribute__((format(printf, 2, 3))) void format(const char *fmt, ...) {
        char buf[2048];
        va_list ap;
        va_start(ap, fmt);
        int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        if (n < 0) {
            ok_ = false;
            return;
        }
        if (size_t(n) < sizeof buf) {
            ecrire(buf, size_t(n));
            return;
        }
        std::string grand(size_t(n) + 1, '\0');
        va_start(ap, fmt);
        std::vsnprintf(&grand[0], grand.size(), fmt, ap);
        va_end(ap);
        ecrire(grand.data(), size_t(n));
    }

    bool ok() const { return ok_; }

private:
    void brut(const char *s, size_t n) {
        if (n > 0 && std::fwrite(s, 1, n, f_) != n)
            ok_ = false;
    }
    FILE *f_;
    bool ok_ = true;
};

}  // namespace

// ---- title lines ------------------------------------------------------------------------

void R6tAcqTitres(char avecDonnees) {
    int jour = 0, mois = 0, annee = 0, heures = 0, minutes = 0, secondes = 0;
    GetSystemDate(&mois, &jour, &annee);
    GetSystemTime(&heures, &minutes, &secondes);
    R6tMesures &m = R6tMesuresG;
    const int n = R6tNombreMesures(&m);
    if (avecDonnees && n > 0) {
        R6tLocaleC c;
        std::snprintf(m.titre1, sizeof m.titre1, "ACQUISITION du %02d/%02d/%04d à %02d:%02d:%02d", jour, mois,
                      annee, heures, minutes, secondes);
        std::snprintf(m.titre2, sizeof m.titre2, "Durée : %6.3f s, %d mesures (période : %d Hz).",
                      m.val[7][n - 1] - m.val[7][0], n, m.acq.frequency);
    } else {
        std::snprintf(m.titre1, sizeof m.titre1, "ACQUISITION");
        std::snprintf(m.titre2, sizeof m.titre2, "%s",
                      R6tG.connected ? "Lancer ou charger une acquisition enregistrée ..."
                                     : "Charger une acquisition enregistrée ...");
    }
}

// ---- comment dialog -----------------------------------------------------------------------

void R6tAcqCommentaire(int parent, int edit, char comment[R6T_COMMENTAIRE_SIZE]) {
    if (!edit && comment[0] == '\0')
        return;
    if (parent != 0)
        SetPanelAttribute(parent, ATTR_DIMMED, 1);
    const int panel = LoadPanel(parent, FR6T_UIR, PANNEAU_COMMENTAIRE);
    if (panel > 0) {
        if (edit) {
            SetCtrlVal(panel, COM_ENTETE, "Saisir commentaire ci-dessous :");
            SetCtrlAttribute(panel, COM_TEXTE, ATTR_CTRL_MODE, VAL_HOT);
            ResetTextBox(panel, COM_TEXTE, "");
        } else {
            char texte[R6T_COMMENTAIRE_SIZE + 1];
            const size_t n = strnlen(comment, R6T_COMMENTAIRE_SIZE);
            std::memcpy(texte, comment, n);
            texte[n] = '\0';
            SetCtrlVal(panel, COM_ENTETE, "Commentaire :");
            SetCtrlAttribute(panel, COM_TEXTE, ATTR_CTRL_MODE, VAL_INDICATOR);
            ResetTextBox(panel, COM_TEXTE, texte);
        }
        DisplayPanel(panel);
        SetActiveCtrl(panel, COM_TEXTE);
        for (;;) {
            GenSurvolBp(panel, 1, 0, LISTE_COMMENTAIRE);
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel && c == COM_FERMER)
                break;
        }
        // The field keeps 1023 characters at most: the read is cut there.
        if (edit) {
            comment[0] = '\0';
            GetCtrlVal(panel, COM_TEXTE, comment, R6T_COMMENTAIRE_SIZE);
            comment[R6T_COMMENTAIRE_SIZE - 1] = '\0';
        }
        DiscardPanel(panel);
    }
    if (parent != 0)
        SetPanelAttribute(parent, ATTR_DIMMED, 0);
}

// ---- save, load, export ---------------------------------------------------------------------

void R6tAcqSauver(const char *path, const R6tMesures *m) {
    static uint8_t image[R6T_MESURES_SIZE];
    if (path == nullptr)
        path = "";
    R6tMesuresVersOctets(m, image);
    switch (ecrireRemplacer(path, image, sizeof image)) {
    case ECRIT: break;
    case NON_OUVERT: erreurBox("Sauver mesures :", "Problème ouverture fichier ?"); break;
    case ECHEC_ECRITURE: erreurBox("Sauver mesures :", "Problème écriture fichier ?"); break;
    }
    // The export takes the name less its last five characters (".r6tcq" less
    // its dot); a name with nothing before them gives no export name.
    const size_t n = std::strlen(path);
    if (n <= 5) {
        R6tFormerErreur(R6T_ERR_IHM, TITRE_EXPORT, MESSAGE_EXPORT);
        return;
    }
    const std::string texte = std::string(path, n - 5) + "txt";
    R6tAcqExporterTexte(texte.c_str(), m);
}

char R6tAcqCharger(const char *path, R6tMesures *m) {
    if (path == nullptr)
        path = "";
    char message[1000];
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::snprintf(message, sizeof message, "Fichier %s inexistant !", path);
        erreurBox("Charger mesures :", message);
        return 0;
    }
    // One byte more than the record tells an oversized file.
    static uint8_t image[R6T_MESURES_SIZE + 1];
    const size_t lu = std::fread(image, 1, sizeof image, f);
    std::fclose(f);
    const int32_t count = octets::getI32(image + 12);
    if (lu != R6T_MESURES_SIZE || count < 0 || count > R6T_MESURES_MAX) {
        std::snprintf(message, sizeof message, "Fichier %s incorrect !", path);
        erreurBox("Charger mesures :", message);
        return 0;
    }
    R6tMesuresDepuisOctets(m, image);
    terminer(m->acq.channels, sizeof m->acq.channels);
    terminer(m->comment, sizeof m->comment);
    terminer(m->titre1, sizeof m->titre1);
    terminer(m->titre2, sizeof m->titre2);
    return 1;
}

void R6tAcqExporterTexte(const char *textPath, const R6tMesures *m) {
    if (textPath == nullptr || *textPath == '\0') {
        R6tFormerErreur(R6T_ERR_IHM, TITRE_EXPORT, MESSAGE_EXPORT);
        return;
    }
    FILE *f = std::fopen(textPath, "wb");
    if (f == nullptr) {
        R6tFormerErreur(R6T_ERR_IHM, TITRE_EXPORT, MESSAGE_EXPORT);
        return;
    }
    static char tampon[1 << 16];
    std::setvbuf(f, tampon, _IOFBF, sizeof tampon);

    int jour = 0, mois = 0, annee = 0, heures = 0, minutes = 0, secondes = 0;
    GetSystemDate(&mois, &jour, &annee);
    GetSystemTime(&heures, &minutes, &secondes);

    R6tLocaleC c;
    Sortie s(f);
    s.format("FICHIER :\t%s\n", textPath);
    s.format("Date :\t%02d/%02d/%04d\n", jour, mois, annee);
    s.format("Heure :\t%02d:%02d:%02d\n", heures, minutes, secondes);
    s.format("\n");
    s.format("%.*s\n", int(strnlen(m->titre1, R6T_TITRE_SIZE)), m->titre1);
    s.format("%.*s\n", int(strnlen(m->titre2, R6T_TITRE_SIZE)), m->titre2);
    s.format("\n");
    s.format("COMMENTAIRE :\n");
    s.ecrire(m->comment, strnlen(m->comment, R6T_COMMENTAIRE_SIZE));
    s.format("\n\n\n");
    s.format("MESURES :\n");
    s.format("     Index\t     Temps\t     Axe X\t     Axe X\t     Axe Y\t     Axe Y\t"
             "     Axe Z\t     Axe Z\t    Module\t    Module\t\n");
    s.format("          \t       (s)\t       (g)\t   Flt (g)\t       (g)\t   Flt (g)\t"
             "       (g)\t   Flt (g)\t       (g)\t   Flt (g)\t\n");
    const int n = R6tNombreMesures(m);
    const double *t = m->val[7];
    for (int i = 0; i < n && s.ok(); ++i) {
        s.format("%10d\t%10.4f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t\n", i,
                 t[i] - t[0], m->val[0][i], R6tAcqAffichageG[0][i], m->val[1][i], R6tAcqAffichageG[1][i],
                 m->val[2][i], R6tAcqAffichageG[2][i], m->val[5][i], R6tAcqAffichageG[5][i]);
    }
    s.format("\n");
    bool ok = s.ok() && std::fflush(f) == 0 && !std::ferror(f);
    if (std::fclose(f) != 0)
        ok = false;
    // A file written in part is reported as one that cannot be written.
    if (!ok)
        R6tFormerErreur(R6T_ERR_IHM, TITRE_EXPORT, MESSAGE_EXPORT);
}
