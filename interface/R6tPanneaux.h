// Panels of "FR6t_FR.uir" and the ids of their controls, as the panel file
// numbers them.
#pragma once

#define R6T_FICHIER_UIR "FR6t_FR.uir"

enum {
    R6T_PANNEAU_PRINCIPAL = 1,     // main window (R6tIhm.cpp)
    R6T_PANNEAU_ACCUEIL = 2,       // start panel (R6tAccueil.cpp)
    R6T_PANNEAU_ACQ = 3,           // acquisition window (R6tAcq.cpp, R6tAcqGraphes.cpp)
    R6T_PANNEAU_ATTENTE = 4,       // wait panel of the acquisition run (R6tDyn.cpp)
    R6T_PANNEAU_AFF = 5,           // display settings (R6tGereAffichage.cpp)
    R6T_PANNEAU_CONNEXION = 6,     // connection dialog (R6tGereDialogues.cpp)
    R6T_PANNEAU_ENV = 7,           // acquisition settings (R6tDyn.cpp)
    R6T_PANNEAU_ASSISTANT = 8,     // calibration wizard (R6tGereEtalon.cpp)
    R6T_PANNEAU_FILTRE = 9,        // filter dialog (R6tAcqFiltre.cpp)
    R6T_PANNEAU_COMMENTAIRE = 11,  // comment dialog (R6tDynFichiers.cpp)
    R6T_PANNEAU_PARAM = 12,        // device parameters (R6tGereAffichage.cpp)
    R6T_PANNEAU_ETALON = 13,       // calibration menu (R6tGereEtalon.cpp)
};

// ---- panel 1, the main window ---------------------------------------------------
enum {
    IHM_TXT_TITRE = 62,               // "Interface R-6T"
    IHM_TXT_SOUS_TITRE = 61,          // "Accéléromètre 3 Axes"

    // Command buttons and their frame.
    IHM_CADRE_BOUTONS = 32,
    IHM_BP_ACQUISITION = 12,
    IHM_BP_ETALON = 10,
    IHM_BP_AFFICHAGE = 13,
    IHM_BP_EFFACER = 11,
    IHM_BP_NOTICE = 14,
    IHM_BP_QUITTER = 64,

    // State strip: link, measure, range, version, pass time.
    IHM_CADRE_LIAISON = 25,
    IHM_LIBELLE_LIAISON = 26,
    IHM_INTER_CONNEXION = 9,          // toggle
    IHM_VOYANT_CONNEXION = 52,        // led
    IHM_LIBELLE_MESURES = 24,
    IHM_INTER_MESURE = 8,             // toggle, callback FR6tMesOn
    IHM_VOYANT_MESURE = 51,           // led
    IHM_LIBELLE_CALIBRE = 38,
    IHM_RING_CALIBRE = 16,            // range code
    IHM_LIBELLE_VERSION = 31,
    IHM_TXT_VERSION = 53,
    IHM_LIBELLE_DUREE = 27,
    IHM_NUM_DUREE = 49,               // pass time, ms
    IHM_LIBELLE_MS = 30,

    // Three-dimensional view (R6tOgl.cpp).
    IHM_VUE_CADRE = 5,
    IHM_VUE_3D = 7,                   // picture turned into the OpenGL control, callback FR6tGestion3d
    IHM_VUE_SELECTEUR = 6,            // selector, callback FR6tBpVue3d
    IHM_VUE_INFO = 3,                 // "Vue 3D"

    // Live values.
    IHM_CADRE_VALEURS = 63,
    IHM_LIBELLE_ACCELERATION = 28,
    IHM_LIBELLE_INCLINAISON = 29,
    IHM_LABEL_AXE_X = 50,             // labels "X", "Y", "Z"
    IHM_LABEL_AXE_Y = 47,
    IHM_LABEL_AXE_Z = 41,
    IHM_VALG_X = 23,                  // accelerations, g
    IHM_VALG_Y = 19,
    IHM_VALG_Z = 18,
    IHM_LABEL_ANGLE_X = 48,           // angle labels (texts)
    IHM_LABEL_ANGLE_Y = 46,
    IHM_LABEL_ANGLE_Z = 40,
    IHM_VALA_X = 22,                  // tilt angles, degrees
    IHM_VALA_Y = 20,
    IHM_VALA_Z = 21,
    IHM_FILET_MODULE = 37,
    IHM_LIBELLE_MODULE = 39,
    IHM_NUM_MODULE = 17,
    IHM_LIBELLE_BATTERIE = 34,
    IHM_NUM_BATTERIE = 15,            // volts
    IHM_NIVEAU_BATTERIE = 70,         // ring, level 0 to 3
    IHM_ALERTE_BATTERIE = 69,

    // Live strip charts (R6tVisu.cpp).
    IHM_VISU_X = 58,
    IHM_VISU_Y = 57,
    IHM_VISU_Z = 56,
    IHM_VISU_MODULE = 55,

    // Splitters: between the strip charts, at the bottom, at the right.
    IHM_SEP_XY = 68,
    IHM_SEP_YZ = 67,
    IHM_SEP_ZM = 66,
    IHM_SEP_HORIZONTAL = 65,          // the acquisition window docks at it and at IHM_SEP_VERTICAL
    IHM_SEP_VERTICAL = 2,
};

// ---- panel 2, the start panel ------------------------------------------------------
enum {
    ACCUEIL_DEMARRER = 3,
    ACCUEIL_FIN = 2,                  // kept hidden
    ACCUEIL_CACHE = 4,                // "Chargement ...", kept hidden
};

// ---- panel 3, the acquisition window -----------------------------------------------
enum {
    ACQ_TXT_TITRE = 52,               // "Interface R-6T"
    ACQ_TXT_SOUS_TITRE = 51,          // "Accéléromètre 3 Axes"
    ACQ_FILET_TITRE = 65,

    // Command buttons and their frame.
    ACQ_CADRE_BOUTONS = 53,
    ACQ_LANCER = 8,
    ACQ_AFFICHAGE = 10,
    ACQ_FILTRE = 9,
    ACQ_SAUVER = 6,
    ACQ_CHARGER = 7,
    ACQ_IMPRIMER = 11,
    ACQ_FERMER = 61,

    // Title lines of the acquisition.
    ACQ_TITRE_LIGNE_1 = 33,
    ACQ_TITRE_LIGNE_2 = 31,

    // Graph switches and the comment.
    ACQ_CADRE_GRAPHES = 40,
    ACQ_LIBELLE_GRAPHES = 42,
    ACQ_LIBELLE_SOURIS = 38,
    ACQ_ZOOM = 17,                    // toggle
    ACQ_AUTO_ECHELLE = 20,            // toggle
    ACQ_COMMENTAIRE = 18,

    // Readouts at the cursor.
    ACQ_CADRE_CURSEUR = 30,
    ACQ_LIBELLE_CURSEUR = 32,
    ACQ_LIBELLE_INDEX = 36,
    ACQ_INDEX = 35,
    ACQ_LIBELLE_TEMPS = 37,
    ACQ_TEMPS = 34,
    ACQ_LIBELLE_UNITES = 44,          // "(g)  (m/s²)"
    ACQ_LABEL_X = 45,
    ACQ_VAL_G_X = 28,                 // g
    ACQ_VAL_M_X = 27,                 // g times the display factor
    ACQ_LABEL_Y = 47,
    ACQ_VAL_G_Y = 23,
    ACQ_VAL_M_Y = 26,
    ACQ_LABEL_Z = 49,
    ACQ_VAL_G_Z = 22,
    ACQ_VAL_M_Z = 25,
    ACQ_LABEL_MODULE = 41,
    ACQ_VAL_G_MODULE = 21,
    ACQ_VAL_M_MODULE = 24,
    ACQ_LIBELLE_FILTRE = 39,
    ACQ_FILTRE_ON = 19,               // toggle
    ACQ_RESERVE = 13,                 // the header's reserved word

    // Graphs, top to bottom, callback FR6tAcqCb.
    ACQ_GRAPHE_X = 15,
    ACQ_GRAPHE_Y = 14,
    ACQ_GRAPHE_Z = 16,
    ACQ_GRAPHE_MODULE = 12,
    ACQ_AIDE = 64,                    // cursor or zoom hint

    // Splitters: below the X, Y, Z and modulus graphs, at the right.
    ACQ_SEP_X = 4,
    ACQ_SEP_Y = 3,
    ACQ_SEP_Z = 2,
    ACQ_SEP_BAS = 5,
    ACQ_SEP_DROITE = 66,
};
// X, Y, Z and modulus graphs.
inline constexpr int ACQ_GRAPHES[4] = {ACQ_GRAPHE_X, ACQ_GRAPHE_Y, ACQ_GRAPHE_Z, ACQ_GRAPHE_MODULE};

// ---- panel 4, the wait panel of the acquisition run --------------------------------
enum {
    ATTENTE_TEXTE = 2,
    ATTENTE_ARRET = 4,                // the Escape key presses it
};

// ---- panel 5, display settings -------------------------------------------------------
enum {
    AFF_POINTS = 6,
    AFF_DEFILEMENT = 7,               // ring
    AFF_FOND = 8,                     // colours
    AFF_GRILLE = 10,
    AFF_COL_X = 20,
    AFF_STYLE_X = 21,                 // ring of line styles
    AFF_FAT_X = 22,                   // check box
    AFF_COL_Y = 17,
    AFF_STYLE_Y = 18,
    AFF_FAT_Y = 19,
    AFF_COL_Z = 14,
    AFF_STYLE_Z = 15,
    AFF_FAT_Z = 16,
    AFF_COL_MODULE = 11,
    AFF_STYLE_MODULE = 12,
    AFF_FAT_MODULE = 13,
    AFF_COL_BATTERIE = 9,             // the battery colour, or the index and time colour
    AFF_YMIN = 3,
    AFF_YMAX = 5,
    AFF_FACTEUR = 4,
    AFF_DEFAUT = 23,
    AFF_OK = 2,
};

// ---- panel 6, the connection dialog -------------------------------------------------
enum {
    CONNEXION_PORT = 6,               // ring of the COM ports
    CONNEXION_RECHERCHER = 4,
    CONNEXION_DEMARRAGE = 5,          // check box: connect at start-up
    CONNEXION_CONNECTER = 2,
    CONNEXION_ANNULER = 3,
};

// ---- panel 7, acquisition settings ---------------------------------------------------
enum {
    ENV_AXE_X = 9,                    // toggles, callback FR6tAcqEnvSw
    ENV_AXE_Y = 8,
    ENV_AXE_Z = 7,
    ENV_NOMBRE = 4,                   // callback FR6tAcqEnv
    ENV_FREQUENCE = 3,                // callback FR6tAcqEnv
    ENV_DUREE = 5,
    ENV_CALIBRE = 12,
    ENV_OK = 2,
    ENV_ANNULER = 6,
};

// ---- panel 8, the calibration wizard -------------------------------------------------
enum {
    ASSISTANT_ETAPE = 3,
    ASSISTANT_CONSIGNE = 7,           // text box
    ASSISTANT_VALEUR = 4,             // its label is the step's prompt
    ASSISTANT_VALIDER = 2,
};

// ---- panel 9, the filter dialog --------------------------------------------------------
enum {
    FILTRE_MARCHE = 6,                // toggle
    FILTRE_DEFAUT = 7,
    FILTRE_ORDRE = 3,
    FILTRE_FS = 5,
    FILTRE_UNITE_FS = 15,
    FILTRE_FC = 4,
    FILTRE_UNITE_FC = 14,
    FILTRE_OK = 2,
};

// ---- panel 11, the comment dialog -------------------------------------------------------
enum {
    COMMENTAIRE_ENTETE = 6,
    COMMENTAIRE_TEXTE = 3,            // text box
    COMMENTAIRE_FERMER = 2,
};

// ---- panel 12, device parameters -----------------------------------------------------------
enum {
    PARAM_CALIBRE = 10,
    PARAM_CANAUX = 11,
    PARAM_MODE = 8,
    PARAM_FREQUENCE = 2,
    PARAM_FERMER = 4,
};

// ---- panel 13, the calibration menu ----------------------------------------------------------
enum {
    ETALON_CALIBRE = 10,              // ring of range codes
    ETALON_X_MILIEU = 11,             // the unit's calibration, raw counts
    ETALON_X_LARGEUR = 9,
    ETALON_Y_MILIEU = 6,
    ETALON_Y_LARGEUR = 3,
    ETALON_Z_MILIEU = 5,
    ETALON_Z_LARGEUR = 7,
    ETALON_LANCER = 2,                // starts the wizard
    ETALON_FERMER = 13,
};
