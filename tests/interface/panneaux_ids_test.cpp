// The headers of panel numbers and control ids against the panel files: each
// named panel loads, each named control is a control of its panel with the
// kind its use needs, no name is left out of the check, and the modules'
// control lists name controls of the kinds they drive.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cdmenu/R6tMenuCDMenu.h"
#include "interface/R6tAccueil.h"
#include "interface/R6tGere.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/panel_probe.h"
#include "platform/ui/ui.h"
#include "support/GenPanneaux.h"
#include "support/KorGenPanneaux.h"

namespace {

// One panel the headers name: the panel file it lives in, its name as written in the source (used
// in messages and in the header check), and its number within that file.
struct Panneau {
    const char *fichier;
    const char *nom;
    int numero;
};

// #nom turns the argument into the text of its name, so messages and
// EveryNameOfTheHeadersIsChecked see "R6T_PANNEAU_ACCUEIL" rather than its number, while the third
// field takes the value itself.
#define PANNEAU(fichier, nom) {fichier, #nom, nom}

// Every panel the tests know. SetUpTestSuite reads one kind table per entry, and a control or list
// whose panel is missing here fails its test as not named.
const Panneau PANNEAUX[] = {
    PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL),   PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL),
    PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ),         PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE),
    PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_AFF),         PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION),
    PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_ENV),         PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT),
    PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE),      PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE),
    PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM),       PANNEAU(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON),
    PANNEAU(KOR_FICHIER, KOR_ERREUR),                  PANNEAU(KOR_FICHIER, KOR_LANGUE),
    PANNEAU(KOR_FICHIER, KOR_POPUP),                   PANNEAU(KOR_FICHIER, KOR_WAIT),
    PANNEAU(FENGEN_FICHIER, FENGEN_BOITE),             PANNEAU(FENGEN_FICHIER, FENGEN_WAIT),
    PANNEAU(MENUCD_FICHIER, MENUCD_PANNEAU),
};

// One control a header names, tied to the file and panel number it must be found in, with the
// kinds its use allows.
struct Controle {
    const char *fichier;
    // A panel number within fichier, not the handle of a loaded panel.
    int panneau;
    const char *nom;
    // Looked up among the ids the probe reports for that panel.
    int id;
    const char *genre;   // kind in the panel file; "a|b" when either serves
};

// Stringizes nom as PANNEAU does. Through IHM, ACC and the other wrappers, the argument is
// macro-expanded before CTRL sees it, so the name survives only for enum constants; an id defined
// as a macro would show up as its number.
#define CTRL(fichier, panneau, nom, genre) {fichier, panneau, #nom, nom, genre}
// Each wrapper fixes the file, and for IHM, ACC, ACQ and MENUCD the panel too, so an entry cannot
// drift to another panel.
#define IHM(nom, genre) CTRL(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, nom, genre)
#define ACC(nom, genre) CTRL(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, nom, genre)
#define ACQ(nom, genre) CTRL(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, nom, genre)
#define R6T(panneau, nom, genre) CTRL(R6T_FICHIER_UIR, panneau, nom, genre)
#define KOR(panneau, nom, genre) CTRL(KOR_FICHIER, panneau, nom, genre)
#define FENGEN(panneau, nom, genre) CTRL(FENGEN_FICHIER, panneau, nom, genre)
#define MENUCD(nom, genre) CTRL(MENUCD_FICHIER, MENUCD_PANNEAU, nom, genre)

// Each entry is checked on its own panel. An id may repeat across panels but not within one, and
// every enumerator the header check reads must appear either here or in PANNEAUX.
const Controle CONTROLES[] = {
    IHM(IHM_TXT_TITRE, "text"),
    IHM(IHM_TXT_SOUS_TITRE, "text"),
    IHM(IHM_CADRE_BOUTONS, "decoration"),
    IHM(IHM_BP_ACQUISITION, "button"),
    IHM(IHM_BP_ETALON, "button"),
    IHM(IHM_BP_AFFICHAGE, "button"),
    IHM(IHM_BP_EFFACER, "button"),
    IHM(IHM_BP_NOTICE, "button"),
    IHM(IHM_BP_QUITTER, "button"),
    IHM(IHM_CADRE_LIAISON, "decoration"),
    IHM(IHM_LIBELLE_LIAISON, "text"),
    IHM(IHM_INTER_CONNEXION, "toggle"),
    IHM(IHM_VOYANT_CONNEXION, "led"),
    IHM(IHM_LIBELLE_MESURES, "text"),
    IHM(IHM_INTER_MESURE, "toggle"),
    IHM(IHM_VOYANT_MESURE, "led"),
    IHM(IHM_LIBELLE_CALIBRE, "text"),
    IHM(IHM_RING_CALIBRE, "ring|numeric"),
    IHM(IHM_LIBELLE_VERSION, "text"),
    IHM(IHM_TXT_VERSION, "text"),
    IHM(IHM_LIBELLE_DUREE, "text"),
    IHM(IHM_NUM_DUREE, "numeric"),
    IHM(IHM_LIBELLE_MS, "text"),
    IHM(IHM_VUE_CADRE, "decoration"),
    IHM(IHM_VUE_3D, "picture"),
    IHM(IHM_VUE_SELECTEUR, "selector"),
    IHM(IHM_VUE_INFO, "text"),
    IHM(IHM_CADRE_VALEURS, "decoration"),
    IHM(IHM_LIBELLE_ACCELERATION, "text"),
    IHM(IHM_LIBELLE_INCLINAISON, "text"),
    IHM(IHM_LABEL_AXE_X, "label"),
    IHM(IHM_LABEL_AXE_Y, "label"),
    IHM(IHM_LABEL_AXE_Z, "label"),
    IHM(IHM_VALG_X, "numeric"),
    IHM(IHM_VALG_Y, "numeric"),
    IHM(IHM_VALG_Z, "numeric"),
    IHM(IHM_LABEL_ANGLE_X, "text"),
    IHM(IHM_LABEL_ANGLE_Y, "text"),
    IHM(IHM_LABEL_ANGLE_Z, "text"),
    IHM(IHM_VALA_X, "numeric"),
    IHM(IHM_VALA_Y, "numeric"),
    IHM(IHM_VALA_Z, "numeric"),
    IHM(IHM_FILET_MODULE, "decoration"),
    IHM(IHM_LIBELLE_MODULE, "text"),
    IHM(IHM_NUM_MODULE, "numeric"),
    IHM(IHM_LIBELLE_BATTERIE, "text"),
    IHM(IHM_NUM_BATTERIE, "numeric"),
    IHM(IHM_NIVEAU_BATTERIE, "ring|numeric"),
    IHM(IHM_ALERTE_BATTERIE, "text"),
    IHM(IHM_VISU_X, "stripchart"),
    IHM(IHM_VISU_Y, "stripchart"),
    IHM(IHM_VISU_Z, "stripchart"),
    IHM(IHM_VISU_MODULE, "stripchart"),
    IHM(IHM_SEP_XY, "splitter"),
    IHM(IHM_SEP_YZ, "splitter"),
    IHM(IHM_SEP_ZM, "splitter"),
    IHM(IHM_SEP_HORIZONTAL, "splitter"),
    IHM(IHM_SEP_VERTICAL, "splitter"),

    ACC(ACCUEIL_DEMARRER, "button"),
    ACC(ACCUEIL_FIN, "button"),
    ACC(ACCUEIL_CACHE, "text"),

    ACQ(ACQ_TXT_TITRE, "text"),
    ACQ(ACQ_TXT_SOUS_TITRE, "text"),
    ACQ(ACQ_FILET_TITRE, "decoration"),
    ACQ(ACQ_CADRE_BOUTONS, "decoration"),
    ACQ(ACQ_LANCER, "button"),
    ACQ(ACQ_AFFICHAGE, "button"),
    ACQ(ACQ_FILTRE, "button"),
    ACQ(ACQ_SAUVER, "button"),
    ACQ(ACQ_CHARGER, "button"),
    ACQ(ACQ_IMPRIMER, "button"),
    ACQ(ACQ_FERMER, "button"),
    ACQ(ACQ_TITRE_LIGNE_1, "text"),
    ACQ(ACQ_TITRE_LIGNE_2, "text"),
    ACQ(ACQ_CADRE_GRAPHES, "decoration"),
    ACQ(ACQ_LIBELLE_GRAPHES, "text"),
    ACQ(ACQ_LIBELLE_SOURIS, "text"),
    ACQ(ACQ_ZOOM, "toggle"),
    ACQ(ACQ_AUTO_ECHELLE, "toggle"),
    ACQ(ACQ_COMMENTAIRE, "button"),
    ACQ(ACQ_CADRE_CURSEUR, "decoration"),
    ACQ(ACQ_LIBELLE_CURSEUR, "text"),
    ACQ(ACQ_LIBELLE_INDEX, "text"),
    ACQ(ACQ_INDEX, "numeric"),
    ACQ(ACQ_LIBELLE_TEMPS, "text"),
    ACQ(ACQ_TEMPS, "numeric"),
    ACQ(ACQ_LIBELLE_UNITES, "text"),
    ACQ(ACQ_LABEL_X, "label"),
    ACQ(ACQ_VAL_G_X, "numeric"),
    ACQ(ACQ_VAL_M_X, "numeric"),
    ACQ(ACQ_LABEL_Y, "label"),
    ACQ(ACQ_VAL_G_Y, "numeric"),
    ACQ(ACQ_VAL_M_Y, "numeric"),
    ACQ(ACQ_LABEL_Z, "label"),
    ACQ(ACQ_VAL_G_Z, "numeric"),
    ACQ(ACQ_VAL_M_Z, "numeric"),
    ACQ(ACQ_LABEL_MODULE, "label"),
    ACQ(ACQ_VAL_G_MODULE, "numeric"),
    ACQ(ACQ_VAL_M_MODULE, "numeric"),
    ACQ(ACQ_LIBELLE_FILTRE, "text"),
    ACQ(ACQ_FILTRE_ON, "toggle"),
    ACQ(ACQ_RESERVE, "numeric"),
    ACQ(ACQ_GRAPHE_X, "graph"),
    ACQ(ACQ_GRAPHE_Y, "graph"),
    ACQ(ACQ_GRAPHE_Z, "graph"),
    ACQ(ACQ_GRAPHE_MODULE, "graph"),
    ACQ(ACQ_AIDE, "text"),
    ACQ(ACQ_SEP_X, "splitter"),
    ACQ(ACQ_SEP_Y, "splitter"),
    ACQ(ACQ_SEP_Z, "splitter"),
    ACQ(ACQ_SEP_BAS, "splitter"),
    ACQ(ACQ_SEP_DROITE, "splitter"),

    R6T(R6T_PANNEAU_ATTENTE, ATTENTE_TEXTE, "textbox"),
    R6T(R6T_PANNEAU_ATTENTE, ATTENTE_ARRET, "button"),

    R6T(R6T_PANNEAU_AFF, AFF_POINTS, "numeric"),
    R6T(R6T_PANNEAU_AFF, AFF_DEFILEMENT, "ring"),
    R6T(R6T_PANNEAU_AFF, AFF_FOND, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_GRILLE, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_COL_X, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_STYLE_X, "ring"),
    R6T(R6T_PANNEAU_AFF, AFF_FAT_X, "checkbox"),
    R6T(R6T_PANNEAU_AFF, AFF_COL_Y, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_STYLE_Y, "ring"),
    R6T(R6T_PANNEAU_AFF, AFF_FAT_Y, "checkbox"),
    R6T(R6T_PANNEAU_AFF, AFF_COL_Z, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_STYLE_Z, "ring"),
    R6T(R6T_PANNEAU_AFF, AFF_FAT_Z, "checkbox"),
    R6T(R6T_PANNEAU_AFF, AFF_COL_MODULE, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_STYLE_MODULE, "ring"),
    R6T(R6T_PANNEAU_AFF, AFF_FAT_MODULE, "checkbox"),
    R6T(R6T_PANNEAU_AFF, AFF_COL_BATTERIE, "color"),
    R6T(R6T_PANNEAU_AFF, AFF_YMIN, "numeric"),
    R6T(R6T_PANNEAU_AFF, AFF_YMAX, "numeric"),
    R6T(R6T_PANNEAU_AFF, AFF_FACTEUR, "numeric"),
    R6T(R6T_PANNEAU_AFF, AFF_DEFAUT, "button"),
    R6T(R6T_PANNEAU_AFF, AFF_OK, "button"),

    R6T(R6T_PANNEAU_CONNEXION, CONNEXION_PORT, "ring"),
    R6T(R6T_PANNEAU_CONNEXION, CONNEXION_RECHERCHER, "button"),
    R6T(R6T_PANNEAU_CONNEXION, CONNEXION_DEMARRAGE, "checkbox"),
    R6T(R6T_PANNEAU_CONNEXION, CONNEXION_CONNECTER, "button"),
    R6T(R6T_PANNEAU_CONNEXION, CONNEXION_ANNULER, "button"),

    R6T(R6T_PANNEAU_ENV, ENV_AXE_X, "toggle"),
    R6T(R6T_PANNEAU_ENV, ENV_AXE_Y, "toggle"),
    R6T(R6T_PANNEAU_ENV, ENV_AXE_Z, "toggle"),
    R6T(R6T_PANNEAU_ENV, ENV_NOMBRE, "numeric"),
    R6T(R6T_PANNEAU_ENV, ENV_FREQUENCE, "numeric"),
    R6T(R6T_PANNEAU_ENV, ENV_DUREE, "numeric"),
    R6T(R6T_PANNEAU_ENV, ENV_CALIBRE, "ring|numeric"),
    R6T(R6T_PANNEAU_ENV, ENV_OK, "button"),
    R6T(R6T_PANNEAU_ENV, ENV_ANNULER, "button"),

    R6T(R6T_PANNEAU_ASSISTANT, ASSISTANT_ETAPE, "numeric"),
    R6T(R6T_PANNEAU_ASSISTANT, ASSISTANT_CONSIGNE, "textbox"),
    R6T(R6T_PANNEAU_ASSISTANT, ASSISTANT_VALEUR, "numeric"),
    R6T(R6T_PANNEAU_ASSISTANT, ASSISTANT_VALIDER, "button"),

    R6T(R6T_PANNEAU_FILTRE, FILTRE_MARCHE, "toggle"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_DEFAUT, "button"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_ORDRE, "numeric"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_FS, "numeric"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_UNITE_FS, "text"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_FC, "numeric"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_UNITE_FC, "text"),
    R6T(R6T_PANNEAU_FILTRE, FILTRE_OK, "button"),

    R6T(R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_ENTETE, "text"),
    R6T(R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, "textbox"),
    R6T(R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER, "button"),

    R6T(R6T_PANNEAU_PARAM, PARAM_CALIBRE, "numeric"),
    R6T(R6T_PANNEAU_PARAM, PARAM_CANAUX, "text"),
    R6T(R6T_PANNEAU_PARAM, PARAM_MODE, "numeric"),
    R6T(R6T_PANNEAU_PARAM, PARAM_FREQUENCE, "numeric"),
    R6T(R6T_PANNEAU_PARAM, PARAM_FERMER, "button"),

    R6T(R6T_PANNEAU_ETALON, ETALON_CALIBRE, "ring"),
    R6T(R6T_PANNEAU_ETALON, ETALON_X_MILIEU, "numeric"),
    R6T(R6T_PANNEAU_ETALON, ETALON_X_LARGEUR, "numeric"),
    R6T(R6T_PANNEAU_ETALON, ETALON_Y_MILIEU, "numeric"),
    R6T(R6T_PANNEAU_ETALON, ETALON_Y_LARGEUR, "numeric"),
    R6T(R6T_PANNEAU_ETALON, ETALON_Z_MILIEU, "numeric"),
    R6T(R6T_PANNEAU_ETALON, ETALON_Z_LARGEUR, "numeric"),
    R6T(R6T_PANNEAU_ETALON, ETALON_LANCER, "button"),
    R6T(R6T_PANNEAU_ETALON, ETALON_FERMER, "button"),

    KOR(KOR_ERREUR, KOR_ERREUR_ENTETE, "text"),
    KOR(KOR_ERREUR, KOR_ERREUR_MESSAGE, "text"),
    KOR(KOR_ERREUR, KOR_ERREUR_DETAIL, "textbox"),
    KOR(KOR_ERREUR, KOR_ERREUR_CADRE, "decoration"),
    KOR(KOR_ERREUR, KOR_ERREUR_BP3, "button"),
    KOR(KOR_ERREUR, KOR_ERREUR_BP2, "button"),
    KOR(KOR_LANGUE, KOR_LANGUE_FRANCAIS, "button"),
    KOR(KOR_LANGUE, KOR_LANGUE_ENGLISH, "button"),
    KOR(KOR_POPUP, KOR_POPUP_TITRE, "text"),
    KOR(KOR_POPUP, KOR_POPUP_MESSAGE, "textbox"),
    KOR(KOR_POPUP, KOR_POPUP_OUI, "button"),
    KOR(KOR_POPUP, KOR_POPUP_NON, "button"),
    KOR(KOR_POPUP, KOR_POPUP_OK, "button"),
    KOR(KOR_WAIT, KOR_WAIT_TEXTE, "textbox"),

    FENGEN(FENGEN_BOITE, FENGEN_BOITE_MESSAGE, "textbox"),
    FENGEN(FENGEN_BOITE, FENGEN_BOITE_DETAIL, "textbox"),
    FENGEN(FENGEN_BOITE, FENGEN_BOITE_BP2, "button"),
    FENGEN(FENGEN_BOITE, FENGEN_BOITE_BP3, "button"),
    FENGEN(FENGEN_WAIT, FENGEN_WAIT_TEXTE, "text"),

    MENUCD(MENUCD_BP_INSTALLER, "button"),
    MENUCD(MENUCD_BP_MANUEL, "button"),
    MENUCD(MENUCD_BP_PROFESSEUR, "button"),
    MENUCD(MENUCD_BP_QUITTER, "button"),
    MENUCD(MENUCD_DECO_INSTALLER_POINT, "decoration"),
    MENUCD(MENUCD_DECO_INSTALLER_GAUCHE, "decoration"),
    MENUCD(MENUCD_DECO_INSTALLER_DROITE, "decoration"),
    MENUCD(MENUCD_DECO_MANUEL_POINT, "decoration"),
    MENUCD(MENUCD_DECO_MANUEL_GAUCHE, "decoration"),
    MENUCD(MENUCD_DECO_MANUEL_DROITE, "decoration"),
    MENUCD(MENUCD_DECO_PROFESSEUR_POINT, "decoration"),
    MENUCD(MENUCD_DECO_PROFESSEUR_GAUCHE, "decoration"),
    MENUCD(MENUCD_DECO_PROFESSEUR_DROITE, "decoration"),
};

// Splits admis at each '|' and compares whole pieces. So "ring|numeric" accepts "ring" or
// "numeric" but not "num" or "ring|numeric", and an empty admis accepts nothing.
bool genreAdmis(const std::string &genre, const std::string &admis) {
    std::stringstream s(admis);
    std::string g;
    while (std::getline(s, g, '|'))
        if (g == genre)
            return true;
    return false;
}

// Kind of each control of every named panel, read from the panels as loaded.
class PanneauxIds : public ::testing::Test {
protected:
    // Runs once before the tests. Each named panel is loaded, its controls' kinds are copied into
    // genres_, and the panel is discarded, so the tests look kinds up without holding panels open.
    static void SetUpTestSuite() {
        // Done before the loop, so it precedes every LoadPanel of the suite, including those
        // inside the tests.
        R6tEnregistrerRappels();
        for (const Panneau &p : PANNEAUX) {
            // The entry is made before the load, so every named panel has a map even when loading
            // fails. genres() then returns an empty map rather than null, which
            // EveryNamedPanelLoads relies on.
            std::map<int, std::string> &genres = genres_[{p.fichier, p.numero}];
            const int h = LoadPanel(0, p.fichier, p.numero);
            // A non-positive handle is an error code. The panel keeps its empty map, and
            // EveryNamedPanelLoads reports the code with its text.
            if (h <= 0)
                continue;   // reported by the test
            std::vector<r6tui::probe::ControlInfo> controles;
            // Only a zero return fills the map; any other leaves it empty, which
            // EveryNamedPanelLoads flags as a panel without controls. If two controls shared an
            // id, the later kind would overwrite the earlier.
            if (r6tui::probe::panelControls(h, &controles) == 0)
                for (const auto &c : controles)
                    genres[c.id] = c.kind;
            // Discarded once read, so no panel loaded here outlives the setup.
            DiscardPanel(h);
        }
    }
    // Empties the static table so nothing carries over to another run of the suite in the same
    // process.
    static void TearDownTestSuite() { genres_.clear(); }

    // Kinds by id of a panel; null for a panel that is not named.
    static const std::map<int, std::string> *genres(const std::string &fichier, int panneau) {
        // Looks up by the file's text and the panel number; a panel absent from PANNEAUX gives
        // null.
        auto it = genres_.find({fichier, panneau});
        return it == genres_.end() ? nullptr : &it->second;
    }

    // Keyed by file and panel number together, since a panel number only identifies a panel within
    // its file. The inner map goes from control id to the kind the probe reported.
    static std::map<std::pair<std::string, int>, std::map<int, std::string>> genres_;
};

std::map<std::pair<std::string, int>, std::map<int, std::string>> PanneauxIds::genres_;

// Loads each panel afresh so a failure carries GetUIErrorString's text. It then checks that the
// setup found at least one control in that panel.
TEST_F(PanneauxIds, EveryNamedPanelLoads) {
    for (const Panneau &p : PANNEAUX) {
        const int h = LoadPanel(0, p.fichier, p.numero);
        EXPECT_GT(h, 0) << p.nom << " = " << p.numero << " of " << p.fichier << ": " << GetUIErrorString(h);
        if (h > 0) {
            // Never null here, since SetUpTestSuite made an entry for each PANNEAUX entry.
            EXPECT_FALSE(genres(p.fichier, p.numero)->empty()) << p.nom;
            DiscardPanel(h);
        }
    }
}

// pris records, per file and panel, the first name seen for each id, to catch two names for one
// control.
TEST_F(PanneauxIds, EveryNamedControlIsInItsPanelWithItsKind) {
    std::map<std::pair<std::string, int>, std::map<int, std::string>> pris;
    for (const Controle &c : CONTROLES) {
        const std::map<int, std::string> *g = genres(c.fichier, c.panneau);
        // The ASSERT ends the whole test at the first control whose panel is not in PANNEAUX.
        ASSERT_NE(g, nullptr) << c.nom << ": panel " << c.panneau << " of " << c.fichier << " is not named";
        const auto it = g->find(c.id);
        // A missing id skips the kind check and is not recorded in pris. A second name with the
        // same missing id is therefore reported as missing, not as a duplicate.
        if (it == g->end()) {
            ADD_FAILURE() << c.nom << " = " << c.id << ": no such control in panel " << c.panneau << " of "
                          << c.fichier;
            continue;
        }
        // An "a|b" entry passes when the panel's kind equals either piece.
        EXPECT_TRUE(genreAdmis(it->second, c.genre))
            << c.nom << " = " << c.id << " is a " << it->second << ", not a " << c.genre;
        // Two names for one control of a panel: one of them is wrong.
        const auto deja = pris[{c.fichier, c.panneau}].emplace(c.id, c.nom);
        // emplace keeps the first name. When the id is already taken, second is false and first
        // points at the earlier name, so IHM_X then IHM_Y both equal to 7 reports "IHM_Y and IHM_X
        // are both 7".
        EXPECT_TRUE(deja.second) << c.nom << " and " << deja.first->second << " are both " << c.id;
    }
}

// Names given in the headers' enums, in the order written.
std::vector<std::string> nomsDuFichier(const std::string &chemin) {
    // A missing file gives an empty stream and so no names; the caller's size check catches that.
    std::ifstream f(chemin);
    std::stringstream s;
    s << f.rdbuf();
    // Line comments are removed first, so an enumerator written inside one, like "// OLD_ID = 4",
    // is not counted. Block comments are left in place.
    const std::string texte = std::regex_replace(s.str(), std::regex("//[^\n]*"), "");
    std::vector<std::string> noms;
    // Matches only unnamed enums, written "enum {", up to the first '}'. A named enum or an enum
    // class is not read.
    const std::regex bloc("enum\\s*\\{([^}]*)\\}");
    // Takes only names that start with a capital and are followed by '=', so an enumerator without
    // an explicit value is skipped: "enum { A_B = 1, C }" yields A_B only.
    const std::regex nom("([A-Z][A-Z0-9_]*)\\s*=");
    // The default-built fin serves as the end for both iterators, since a default sregex_iterator
    // is the end of any sequence.
    for (std::sregex_iterator b(texte.begin(), texte.end(), bloc), fin; b != fin; ++b) {
        // Group 1 is the text between the braces.
        const std::string corps = (*b)[1];
        for (std::sregex_iterator n(corps.begin(), corps.end(), nom); n != fin; ++n)
            noms.push_back((*n)[1]);
    }
    return noms;
}

// Collects every name written in PANNEAUX and CONTROLES, then requires each enumerator of the
// three headers to be among them. A new id in a header fails until it is given a panel and kind
// here.
TEST_F(PanneauxIds, EveryNameOfTheHeadersIsChecked) {
    std::set<std::string> verifies;
    for (const Panneau &p : PANNEAUX)
        verifies.insert(p.nom);
    for (const Controle &c : CONTROLES)
        verifies.insert(c.nom);
    // The headers are found from the parent directory of R6T_PANEL_DIR, under the same relative
    // paths as in the includes above.
    const std::string racine = std::string(R6T_PANEL_DIR) + "/../";
    for (const char *entete : {"interface/R6tPanneaux.h", "support/KorGenPanneaux.h", "support/GenPanneaux.h"}) {
        const std::vector<std::string> noms = nomsDuFichier(racine + entete);
        // Six or more names are required because fewer means the file was not found or its enums
        // no longer match the pattern. The loop below would then pass with nothing to check.
        EXPECT_GT(noms.size(), 5u) << entete << " not read";
        for (const std::string &n : noms)
            EXPECT_TRUE(verifies.count(n)) << n << " of " << entete << " is in no table of this test";
    }
}

// The modules' lists of controls, by panel, with the kinds of their entries.
struct Liste {
    // nom is the array's name, for messages. ids and genres run in parallel, entry i of one
    // matching entry i of the other.
    const char *nom;
    int panneau;
    std::vector<int> ids;
    std::vector<const char *> genres;
};

// Each module array is copied into a vector, and every entry is checked against the kinds read at
// setup. Only exact kinds count here, with no "a|b" alternatives.
TEST_F(PanneauxIds, ControlListsNameControlsOfTheirKinds) {
    // Copies the first n entries of a module array; n must not exceed that array's length.
    const auto ids = [](const int *t, int n) { return std::vector<int>(t, t + n); };
    // The first IHM_NB_BP_LABEL entries of IHM_BP are buttons, followed by a selector and two
    // toggles. The size check in the loop therefore holds only when IHM_NB_BP equals
    // IHM_NB_BP_LABEL plus three.
    const std::vector<const char *> bp(IHM_NB_BP_LABEL, "button");
    std::vector<const char *> genresBp = bp;
    genresBp.insert(genresBp.end(), {"selector", "toggle", "toggle"});
    const Liste listes[] = {
        {"IHM_VALG", R6T_PANNEAU_PRINCIPAL, ids(IHM_VALG, 3), {"numeric", "numeric", "numeric"}},
        {"IHM_VALA", R6T_PANNEAU_PRINCIPAL, ids(IHM_VALA, 3), {"numeric", "numeric", "numeric"}},
        {"IHM_LABEL_1", R6T_PANNEAU_PRINCIPAL, ids(IHM_LABEL_1, 3), {"label", "label", "label"}},
        {"IHM_LABEL_2", R6T_PANNEAU_PRINCIPAL, ids(IHM_LABEL_2, 3), {"text", "text", "text"}},
        {"IHM_BP", R6T_PANNEAU_PRINCIPAL, ids(IHM_BP, IHM_NB_BP), genresBp},
        {"CB_VISU", R6T_PANNEAU_PRINCIPAL, ids(CB_VISU, 3), {"stripchart", "stripchart", "stripchart"}},
        {"AFF_COL", R6T_PANNEAU_AFF, ids(AFF_COL, 3), {"color", "color", "color"}},
        {"AFF_STYLE", R6T_PANNEAU_AFF, ids(AFF_STYLE, 3), {"ring", "ring", "ring"}},
        {"AFF_FAT", R6T_PANNEAU_AFF, ids(AFF_FAT, 3), {"checkbox", "checkbox", "checkbox"}},
        {"ACQ_GRAPHES", R6T_PANNEAU_ACQ, ids(ACQ_GRAPHES, 4), {"graph", "graph", "graph", "graph"}},
    };
    for (const Liste &l : listes) {
        // A length mismatch stops the test, since the loop reads genres[i] for each id.
        ASSERT_EQ(l.ids.size(), l.genres.size()) << l.nom;
        // Every list here lives in the R6T panel file; g is non-null as long as the list's panel
        // is in PANNEAUX.
        const std::map<int, std::string> *g = genres(R6T_FICHIER_UIR, l.panneau);
        ASSERT_NE(g, nullptr);
        std::set<int> vus;
        for (size_t i = 0; i < l.ids.size(); ++i) {
            const auto it = g->find(l.ids[i]);
            // A missing id and a wrong kind fail the same check, and the message says which one it
            // was.
            EXPECT_TRUE(it != g->end() && it->second == l.genres[i])
                << l.nom << "[" << i << "] = " << l.ids[i] << " is " << (it == g->end() ? "missing" : it->second)
                << ", not a " << l.genres[i];
            // vus starts fresh for each list, so an id is flagged only when it repeats within one
            // array, not across arrays.
            EXPECT_TRUE(vus.insert(l.ids[i]).second) << l.nom << " holds " << l.ids[i] << " twice";
        }
    }
}

}  // namespace
