// Calibration: the range check before measuring, the calibration menu and the
// wizard, against the simulated unit and a scripted peer, driven through the
// real panels by the scripted user.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ihm.h"
#include "interface/R6tIhm.h"
#include "liaison.h"

namespace {

using aides::Liaison;
using aides::attribut;
using aides::attributPanneau;
using aides::libelle;
using aides::valeurInt;
using aides::valeurTexte;
using aides::sonde;


struct Popup {
    std::string titre, message, bouton;
};

struct Etape {
    int numero = -1;
    std::string consigne, invite;
    int valeurVisible = -1;
    int valeur = -1;
};

class Etalon : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        ScriptedUser::Reset();
        sonde().vider();
        R6tQuitG = 0;
        parent_ = aides::chargerParent();
        DisplayPanel(parent_);
        FR6tG = parent_;
    }
    void TearDown() override {
        aides::finEtapes();
        DiscardPanel(parent_);
        FR6tG = 0;
        R6tQuitG = 0;
        Liaison::TearDown();
    }

    // Reads the calibration warning while it is up, then presses its button.
    void lirePopup(Popup *p) {
        sonde().puis([p] {
            int h = ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP);
            p->titre = valeurTexte(h, KOR_POPUP_TITRE);
            p->message = valeurTexte(h, KOR_POPUP_MESSAGE);
            p->bouton = libelle(h, KOR_POPUP_OK);
        });
        ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
    }

    // Reads the wizard's panel as it stands.
    void lireEtape(Etape *e) {
        sonde().puis([e] {
            int h = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT);
            e->numero = valeurInt(h, ASSISTANT_ETAPE);
            e->consigne = valeurTexte(h, ASSISTANT_CONSIGNE);
            e->invite = libelle(h, ASSISTANT_VALEUR);
            e->valeurVisible = attribut(h, ASSISTANT_VALEUR, ATTR_VISIBLE);
            e->valeur = valeurInt(h, ASSISTANT_VALEUR);
        });
    }

    // Opens the menu's wizard, then for each step lets `attente` passes go,
    // reads the panel and validates; `etapes` steps in all.
    void assistant(std::vector<Etape> &lu, int etapes, int attente) {
        lu.assign(size_t(etapes), Etape());
        for (int i = 0; i < etapes; ++i) {
            ScriptedUser::Pause(attente);
            lireEtape(&lu[size_t(i)]);
            ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT, ASSISTANT_VALIDER);
        }
    }

    int espaces() const {
        std::string r = aides::recu(*unite_);
        return int(std::count(r.begin(), r.end(), ' '));
    }

    int parent_ = 0;
};

const char TITRE[] = "ETALONNER R-6T";
const char MESSAGE[] =
    "Le Calibre de l'Accéléromètre a changé.\n"
    "Veuillez étalonner le capteur avant de lancer des mesures.";

const char *const CONSIGNES[7] = {
    "Tournez l'axe X de R-6T autour de l'axe Y pour chercher la valeur Maximale de l'axe X ...",
    "Tournez l'axe X de R-6T autour de l'axe Y pour chercher la valeur Minimale de l'axe X ...",
    "Tournez l'axe Y de R-6T autour de l'axe Z pour chercher la valeur Maximale de l'axe Y ...",
    "Tournez l'axe Y de R-6T autour de l'axe Z pour chercher la valeur Minimale de l'axe Y ...",
    "Tournez l'axe Z de R-6T autour de l'axe Y pour chercher la valeur Maximale de l'axe Z ...",
    "Tournez l'axe Z de R-6T autour de l'axe Y pour chercher la valeur Minimale de l'axe Z ...",
    "Conservez R-6T immobile (aucun mouvement relatif) ...\nValidez pour terminer l'étalonnage.",
};
const char *const INVITES[6] = {
    "Validez la valeur Max. Axe X :", "Validez la valeur Min. Axe X :", "Validez la valeur Max. Axe Y :",
    "Validez la valeur Min. Axe Y :", "Validez la valeur Max. Axe Z :", "Validez la valeur Min. Axe Z :",
};

TEST_F(Etalon, RangeCheckWarnsOnlyWhenTheRangeDiffers) {
    const struct {
        int calibre, calibre_etalonne;
        char attendu;
    } cas[] = {{R6T_CALIBRE_1G5, R6T_CALIBRE_AUTRE, 1},
               {R6T_CALIBRE_6G, R6T_CALIBRE_1G5, 1},
               {R6T_CALIBRE_1G5, R6T_CALIBRE_6G, 1},
               {R6T_CALIBRE_1G5, R6T_CALIBRE_1G5, 0},
               {R6T_CALIBRE_6G, R6T_CALIBRE_6G, 0}};
    for (const auto &c : cas) {
        SCOPED_TRACE(std::to_string(c.calibre) + " / " + std::to_string(c.calibre_etalonne));
        R6tG.calibre = c.calibre;
        R6tG.calibratedCalibre = c.calibre_etalonne;
        Popup p;
        if (c.attendu)
            lirePopup(&p);
        EXPECT_EQ(R6tCalibreModif(parent_), c.attendu);
        EXPECT_EQ(ScriptedUser::Pending(), 0);
        if (c.attendu) {
            EXPECT_EQ(p.titre, TITRE);
            EXPECT_EQ(p.message, MESSAGE);
            EXPECT_EQ(p.bouton, "__OK");
        }
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP), 0);
        EXPECT_EQ(R6tG.calibratedCalibre, c.calibre_etalonne);
    }
}

TEST_F(Etalon, MenuShowsTheUnitsFreshRangeAndCalibration) {
    r6tsim::Options o;
    o.calibre = 2;
    const int calib[6] = {2000, 400, 2100, 420, 1900, 380};
    std::memcpy(o.calib, calib, sizeof calib);
    demarrerUnite(o);
    connecterUnite();
    // Stale values: the menu must show the unit's.
    R6tG.calibre = R6T_CALIBRE_1G5;
    std::memset(R6tG.calib, 0, sizeof R6tG.calib);

    int anneau = -1, valeurs[6] = {}, parentGrise = -1, attente = -1, actif = 0, menu = 0;
    sonde().puis([&] {
        menu = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON);
        anneau = valeurInt(menu, ETALON_CALIBRE);
        const int ids[6] = {ETALON_X_MILIEU, ETALON_X_LARGEUR, ETALON_Y_MILIEU, ETALON_Y_LARGEUR, ETALON_Z_MILIEU,
                            ETALON_Z_LARGEUR};
        for (int i = 0; i < 6; ++i)
            valeurs[i] = valeurInt(menu, ids[i]);
        parentGrise = attributPanneau(parent_, ATTR_DIMMED);
        attente = ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_FERMER);
    EXPECT_EQ(R6tMenuEtalon(parent_), 0);
    actif = GetActivePanel();

    EXPECT_EQ(anneau, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(valeurs[i], calib[i]) << i;
    EXPECT_EQ(parentGrise, 1);
    EXPECT_EQ(attente, 0) << "the please-wait box is closed while the menu is up";
    EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON), 0);
    EXPECT_NE(actif, menu);
    EXPECT_EQ(aides::recu(*unite_), "M3x");
    EXPECT_EQ(R6tG.calibratedCalibre, 0);
}

TEST_F(Etalon, RangeWrittenFromTheMenuBringsTheWarningBack) {
    demarrerUnite();
    connecterUnite();
    R6tG.calibratedCalibre = R6T_CALIBRE_1G5;   // the unit's 1.5 g is calibrated

    int menuGrise = -1, parentGrise = -1, actif = 0, menu = 0, largeur = -1;
    // To 6 g with the keyboard, then a reading after the write.
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_CALIBRE, "6");
    sonde().puis([&] {
        menu = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON);
        menuGrise = attributPanneau(menu, ATTR_DIMMED);
        parentGrise = attributPanneau(parent_, ATTR_DIMMED);
        actif = GetActivePanel();
        largeur = valeurInt(menu, ETALON_X_LARGEUR);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_FERMER);
    EXPECT_EQ(R6tMenuEtalon(parent_), 0);
    EXPECT_EQ(unite_->calibre(), 2);
    EXPECT_EQ(R6tG.calibre, 2);
    EXPECT_EQ(R6tG.calibratedCalibre, 1);
    EXPECT_EQ(aides::recu(*unite_), "M3x42");
    EXPECT_EQ(menuGrise, 0);
    EXPECT_EQ(parentGrise, 1);
    EXPECT_EQ(actif, menu);
    EXPECT_EQ(largeur, 410);   // the numerics are not refreshed by the write

    Popup p;
    lirePopup(&p);
    EXPECT_EQ(R6tCalibreModif(parent_), 1);
    EXPECT_EQ(p.titre, TITRE);

    // Back to 1.5 g: calibrated again.
    effacer();
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_CALIBRE, "1");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_FERMER);
    EXPECT_EQ(R6tMenuEtalon(parent_), 0);
    EXPECT_EQ(unite_->calibre(), 1);
    EXPECT_EQ(aides::recu(*unite_), "M3x41");
    EXPECT_EQ(R6tCalibreModif(parent_), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP), 0);
}

TEST_F(Etalon, CompletedWizardMarksTheRangeAndLastsThroughTheFile) {
    demarrerUnite();
    connecterUnite();
    ASSERT_EQ(R6tG.calibre, 1);
    ASSERT_EQ(R6tG.calibratedCalibre, 0);

    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_LANCER);
    std::vector<Etape> lu;
    assistant(lu, 7, 6);
    EXPECT_EQ(R6tMenuEtalon(parent_), 1);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON), 0);
    EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 1) << "left dimmed for the caller's validation";
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tG.calibratedCalibre, 1);


    // Each step's instruction and prompt; the value is the unit's newest line:
    // the axis of the step at +1 g or -1 g (midpoint 2048, 410 counts per g).
    const int cibles[6] = {2458, 1638, 2458, 1638, 2458, 1638};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(lu[size_t(i)].numero, i + 1);
        EXPECT_EQ(lu[size_t(i)].consigne, CONSIGNES[i]);
        if (i < 6) {
            EXPECT_EQ(lu[size_t(i)].invite, INVITES[i]);
            EXPECT_EQ(lu[size_t(i)].valeurVisible, 1);
            EXPECT_NEAR(lu[size_t(i)].valeur, cibles[i], 25);
        } else {
            EXPECT_EQ(lu[size_t(i)].valeurVisible, 0);
            EXPECT_EQ(lu[size_t(i)].invite, INVITES[5]) << "step 7 sets no label";
        }
    }

    // The unit is back at its main menu with a calibration of its own.
    R6tComLireEtalon(1);
    EXPECT_EQ(R6tErreur(), 0);
    // The unit received the menu's reads, its wizard command and eight
    // spaces (the last one is on the line before this read's command).
    EXPECT_EQ(aides::recu(*unite_), "M3x3        3x");
    // The menu's reads close their box with its half second; the wizard's
    // spaces have no pause, before or after.
    EXPECT_EQ(aides::journal(), "M3x(0.2)(0.5)" "3        " "3x(0.2)");
    EXPECT_EQ(espaces(), 8);
    EXPECT_NEAR(R6tG.calib[0], 2048, 10);
    EXPECT_NEAR(R6tG.calib[1], 410, 10);

    // No warning any more, in this run and the next.
    EXPECT_EQ(R6tCalibreModif(parent_), 0);
    aides::DossierTemp d;
    const std::string f = d.fichier("R6tV4-0.korcnf");
    R6tSauver(f.c_str(), &R6tG);
    aides::configNeuve();
    R6tCharger(f.c_str(), &R6tG);
    EXPECT_EQ(R6tG.calibratedCalibre, 1);
    EXPECT_EQ(R6tCalibreModif(parent_), 0);

    // A later change of range brings it back.
    R6tG.calibre = R6T_CALIBRE_6G;
    Popup p;
    lirePopup(&p);
    EXPECT_EQ(R6tCalibreModif(parent_), 1);
}

TEST_F(Etalon, QuitFlagEndsTheWizardWithoutMarking) {
    demarrerUnite();
    connecterUnite();
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_LANCER);
    std::vector<Etape> lu;
    assistant(lu, 2, 0);
    sonde().puis([] { R6tQuitG = 1; });
    EXPECT_EQ(R6tMenuEtalon(parent_), 1);
    EXPECT_EQ(R6tG.calibratedCalibre, 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT), 0);
    EXPECT_EQ(espaces(), 3);   // the start and two validated steps
    EXPECT_EQ(lu[1].numero, 2);
}

TEST_F(Etalon, UnitThatStopsAnsweringEndsTheWizardWithAnError) {
    // Menu at connection (11 lines), the menu's menu and calibration reads
    // (11 + 6), the wizard's calibration (6) and step 1's three lines, then
    // five value lines.
    r6tsim::Options o;
    o.stopAfterLines = 11 + 11 + 6 + 6 + 3 + 5;
    demarrerUnite(o);
    connecterUnite();
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_LANCER);
    EXPECT_EQ(R6tMenuEtalon(parent_), 1);
    EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
    EXPECT_EQ(R6tG.calibratedCalibre, 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT), 0);
}

TEST_F(Etalon, PendingErrorEndsTheMenuAtOnce) {
    demarrerUnite();
    connecterUnite();
    R6tFormerErreur(R6T_ERR_IHM, "titre", "message");
    EXPECT_EQ(R6tMenuEtalon(parent_), 0);
    EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON), 0);
    EXPECT_EQ(R6tG.calibratedCalibre, 0);
}

TEST_F(Etalon, WizardWithoutNumbersMarksNothing) {
    auto &ligne = demarrerLigne();
    // A calibration display with words in place of numbers, then value lines
    // that hold none.
    ligne.surOctet('3', "3\rCalibration Values\r-\rX Midpoint: ?? X G-Width: ??\r"
                        "Y Midpoint: abc\rZ Midpoint: 77 Z G-Width: zz\r");
    std::string valeurs = "a\rb\rc\r";
    for (int i = 0; i < 60; ++i)
        valeurs += " -- \r";
    ligne.surOctet(' ', valeurs);
    ASSERT_TRUE(ouvrirPort());
    const int calib[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(R6tG.calib, calib, sizeof calib);

    std::vector<Etape> lu;
    assistant(lu, 7, 1);
    R6tEtalonAssistant(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tG.calibratedCalibre, 0);
    const int attendu[6] = {1, 2, 3, 4, 77, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(R6tG.calib[i], attendu[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lu[size_t(i)].valeur, 0) << "step " << i + 1;
    EXPECT_EQ(aides::recu(ligne), "3        ");
}

TEST_F(Etalon, WizardWithoutAUnitReadsNothingAndMarksNothing) {
    R6tG.connected = 0;
    std::vector<Etape> lu;
    assistant(lu, 7, 2);
    R6tEtalonAssistant(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tG.calibratedCalibre, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lu[size_t(i)].numero, i + 1);
        EXPECT_EQ(lu[size_t(i)].valeur, 0);
    }
    EXPECT_EQ(lu[6].valeurVisible, 0);
}

// ---- the wizard from the main window at 6 g ------------------------------------------

// The real program on a unit at 6 g: the wizard run from the calibration
// button marks 6 g (code 2), and the measure switch then starts the unit
// without the warning.
class EtalonFenetre : public ihm::Programme {
protected:
    void SetUp() override {
        ihm::Programme::SetUp();
        R6tEnregistrerRappels();
    }

    // The warning, when it is up, is noted and answered, so that the run goes
    // on to its quit whatever the program does.
    static void noterAvertissement(int *vus) {
        if (ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP) > 0) {
            ++*vus;
            ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
        }
    }
};

TEST_F(EtalonFenetre, WizardAt6gMarksRange2AndTheMeasureThenStarts) {
    const struct {
        const char *nom;
        int calibreUnite;    // the unit's range at connection
        int etalonne;        // the range calibrated before, in the configuration file
        bool parAnneau;      // 6 g chosen in the menu's range ring before the wizard
    } cas[] = {
        {"unit at 6 g, never calibrated", R6T_CALIBRE_6G, R6T_CALIBRE_AUTRE, false},
        {"1.5 g calibrated, 6 g chosen in the menu", R6T_CALIBRE_1G5, R6T_CALIBRE_1G5, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ihm::etatNeuf();
        ihm::PortsEssai ports;
        r6tsim::Options o;
        o.calibre = c.calibreUnite;
        r6tsim::Unit unite(o);
        ASSERT_TRUE(unite.start());
        ports.brancher(ihm::PORT_UNITE, unite.slavePath());
        ecrireConfigConnexion(c.etalonne);

        int connecte = -1, calibreLu = -1;
        int calibre = -1, etalonne = -1, avertissements = 0;
        int enMesure = -1, interrupteur = -1;
        bool uniteMesure = false;

        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
        ihm::puis([&] {
            connecte = R6tG.connected;
            calibreLu = R6tG.calibre;
        });
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_ETALON);
        if (c.parAnneau)
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_CALIBRE, "6");
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ETALON, ETALON_LANCER);
        for (int etape = 1; etape <= 7; ++etape) {
            ScriptedUser::Pause(3);
            ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ASSISTANT, ASSISTANT_VALIDER);
        }
        // After the wizard and the window's own range check; then the switch.
        ihm::puis([&] {
            calibre = R6tG.calibre;
            etalonne = R6tG.calibratedCalibre;
            noterAvertissement(&avertissements);
            ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
            ScriptedUser::Pause(30);
            ihm::puis([&] {
                enMesure = R6tG.measuring;
                uniteMesure = unite.measuring();
                interrupteur = ihm::valeurInt(FR6tG, IHM_INTER_MESURE);
                noterAvertissement(&avertissements);
                quitter();
            });
        });
        int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
        EXPECT_EQ(R6tDerouler(&top, &left), 0);
        EXPECT_EQ(ScriptedUser::Pending(), 0);

        EXPECT_EQ(connecte, 1);
        EXPECT_EQ(calibreLu, c.calibreUnite);
        EXPECT_EQ(unite.calibre(), 2);
        EXPECT_EQ(calibre, 2);
        EXPECT_EQ(etalonne, 2) << "the wizard marks the range in force";
        EXPECT_EQ(avertissements, 0) << "no warning after the wizard nor at the measure";
        EXPECT_EQ(enMesure, 1);
        EXPECT_TRUE(uniteMesure);
        EXPECT_EQ(interrupteur, 1);
        // The next run starts calibrated at 6 g.
        R6tConfig lu;
        ASSERT_TRUE(configLue(&lu));
        EXPECT_EQ(lu.calibratedCalibre, 2);
    }
}

}  // namespace
