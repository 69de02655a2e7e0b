// Acquisitions: title lines, comment dialog, acquisition files and the text
// export.
#include "interface/R6tDyn.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "platform/util/octets.h"
#include "platform/util/util.h"
#include "support/GenUtil.h"
#include "support/KorGen.h"

namespace {

const int LISTE_COMMENTAIRE[] = {COMMENTAIRE_FERMER};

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

// A path is held in the file system's bytes, the texts shown or written in
// Latin-1: the path as such a text.
std::string texteChemin(const char *path) {
    std::string t(std::strlen(path) + 1, '\0');
    PathToText(path, &t[0], t.size());
    t.resize(std::strlen(t.c_str()));
    return t;
}

// ---- text ending lines with CR LF ------------------------------------------------------

// The export is built whole in memory, then written as one file.
class Sortie {
public:
    explicit Sortie(std::string *texte) : t_(texte) {}

    // Appends the bytes, each line feed as carriage return and line feed.
    void ecrire(const char *s, size_t n) {
        size_t debut = 0;
        for (size_t i = 0; i < n; ++i) {
            if (s[i] != '\n')
                continue;
            t_->append(s + debut, i - debut);
            t_->append("\r\n", 2);
            debut = i + 1;
        }
        t_->append(s + debut, n - debut);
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

    // A field of a row, as "%10d\t" and "%10.<precision>f\t" write it in the
    // C locale, without the cost of a format: 65535 rows of ten numbers.
    void entier(int v) {
        char b[16];
        champ(b, std::to_chars(b, b + sizeof b, v).ptr);
    }
    void reel(double v, int precision) {
        char b[400];   // the longest double in fixed notation, sign and decimals included
        const std::to_chars_result r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, precision);
        if (r.ec != std::errc()) {
            ok_ = false;
            return;
        }
        champ(b, r.ptr);
    }
    void finLigne() { t_->append("\r\n", 2); }

    bool ok() const { return ok_; }

private:
    // Right-aligned on ten characters at least, then a tab.
    void champ(const char *debut, const char *fin) {
        const size_t n = size_t(fin - debut);
        if (n < 10)
            t_->append(10 - n, ' ');
        t_->append(debut, n);
        t_->push_back('\t');
    }

    std::string *t_;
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
                      m.val[R6T_SLOT_TEMPS][n - 1] - m.val[R6T_SLOT_TEMPS][0], n, m.acq.frequency);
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
    const int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE);
    if (panel <= 0) {
        // Without the dialog an edit gives an empty comment, never the one
        // of an earlier acquisition.
        R6tGerePanneauIllisible(panel);
        if (edit)
            comment[0] = '\0';
    } else {
        if (edit) {
            SetCtrlVal(panel, COMMENTAIRE_ENTETE, "Saisir commentaire ci-dessous :");
            SetCtrlAttribute(panel, COMMENTAIRE_TEXTE, ATTR_CTRL_MODE, VAL_HOT);
            ResetTextBox(panel, COMMENTAIRE_TEXTE, "");
        } else {
            char texte[R6T_COMMENTAIRE_SIZE + 1];
            const size_t n = strnlen(comment, R6T_COMMENTAIRE_SIZE);
            std::memcpy(texte, comment, n);
            texte[n] = '\0';
            SetCtrlVal(panel, COMMENTAIRE_ENTETE, "Commentaire :");
            SetCtrlAttribute(panel, COMMENTAIRE_TEXTE, ATTR_CTRL_MODE, VAL_INDICATOR);
            ResetTextBox(panel, COMMENTAIRE_TEXTE, texte);
        }
        DisplayPanel(panel);
        if (edit)
            SetActiveCtrl(panel, COMMENTAIRE_TEXTE);
        for (;;) {
            GenSurvolBp(panel, int(std::size(LISTE_COMMENTAIRE)), 0, LISTE_COMMENTAIRE);
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == panel && c == COMMENTAIRE_FERMER)
                break;
        }
        // The field keeps 1023 characters at most: the read is cut there.
        if (edit) {
            comment[0] = '\0';
            GetCtrlVal(panel, COMMENTAIRE_TEXTE, comment, R6T_COMMENTAIRE_SIZE);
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
    // The file replaces the old one only once it is written whole.
    switch (WriteFileWhole(path, image, sizeof image)) {
    case 0: break;
    case FILE_ERR_WRITE:
    case FILE_ERR_WRITE_IN_PLACE: erreurBox("Sauver mesures :", "Problème écriture fichier ?"); break;
    default: erreurBox("Sauver mesures :", "Problème ouverture fichier ?"); break;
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
    // The record, and nothing of the bytes beyond it. Only a regular file is
    // read, and nothing waits on a pipe named like one.
    static uint8_t image[R6T_MESURES_SIZE];
    const long lu = ReadFileStart(path, image, sizeof image);
    if (lu < 0) {
        std::snprintf(message, sizeof message, "Fichier %s inexistant !", texteChemin(path).c_str());
        erreurBox("Charger mesures :", message);
        return 0;
    }
    const int32_t count = octets::getI32(image + 12);
    if (lu != long(R6T_MESURES_SIZE) || count < 0 || count > R6T_MESURES_MAX) {
        std::snprintf(message, sizeof message, "Fichier %s incorrect !", texteChemin(path).c_str());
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
    int jour = 0, mois = 0, annee = 0, heures = 0, minutes = 0, secondes = 0;
    GetSystemDate(&mois, &jour, &annee);
    GetSystemTime(&heures, &minutes, &secondes);

    const int n = R6tNombreMesures(m);
    std::string texte;
    texte.reserve(4096 + size_t(n) * 120);
    R6tLocaleC c;
    Sortie s(&texte);
    s.format("FICHIER :\t%s\n", texteChemin(textPath).c_str());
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
    // Each row: "%10d\t%10.4f\t" then eight times "%10.3f\t": index, time,
    // raw and shown X, Y, Z and modulus.
    const double *t = m->val[R6T_SLOT_TEMPS];
    for (int i = 0; i < n; ++i) {
        s.entier(i);
        s.reel(t[i] - t[0], 4);
        for (int k : {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE}) {
            s.reel(m->val[k][i], 3);
            s.reel(R6tAcqAffichageG[k][i], 3);
        }
        s.finLigne();
    }
    s.format("\n");
    // Written as the acquisition file is: a failed export leaves the former
    // one whole. A file that cannot be written whole is reported as one that
    // cannot be opened.
    if (!s.ok() || WriteFileWhole(textPath, texte.data(), texte.size()) != 0)
        R6tFormerErreur(R6T_ERR_IHM, TITRE_EXPORT, MESSAGE_EXPORT);
}
