// Dialogs whose panel cannot be loaded from the program's panel file: the
// acquisition settings (panel 7) behind the acquisition window's start
// button, the run's wait panel (panel 4) after them, the comment dialog
// (panel 11) of saving and loading, and the device-parameters view (panel
// 12). Each reports the load in the message box, as the other dialogs do,
// accents shown as they are, and gives its parent back.
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "acq_fenetre.h"
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "support/GenPanneaux.h"
#include "support/KorGenPanneaux.h"

namespace {

using aides::attributPanneau;
using aides::sonde;

// How the panel is spoilt in the copy of the panel file.
enum class Degat { Absent, Abime, KindAccentue, Coupe };

struct CasPanneau {
    const char *nom;
    Degat degat;
    const char *dit;   // in the message, after the load's call
};

void PrintTo(const CasPanneau &c, std::ostream *os) { *os << c.nom; }

// The panel file with panel `numero` renumbered away, with its width given
// as a text, or with its first control of a kind no one knows, named with an
// accent (the rest of the file loads as before); or the whole file cut short
// at that panel.
std::string panneauxAbimes(int numero, Degat degat) {
    std::vector<uint8_t> octets = aides::lireFichier(R6T_FICHIER_UIR);
    std::string s(octets.begin(), octets.end());
    const std::string cle = "\"number\": " + std::to_string(numero) + ",";
    const size_t a = s.find(cle);
    EXPECT_NE(a, std::string::npos) << cle;
    if (a == std::string::npos)
        return s;
    if (degat == Degat::Coupe) {
        s.resize(a + cle.size());
    } else if (degat == Degat::Absent) {
        s.replace(a, cle.size(), "\"number\": " + std::to_string(100 + numero) + ",");
    } else if (degat == Degat::KindAccentue) {
        const std::string kind = "\"kind\": \"";
        const size_t k = s.find(kind, a);
        EXPECT_NE(k, std::string::npos);
        const size_t debut = k + kind.size();
        s.replace(debut, s.find('"', debut) - debut, "r\xc3\xa9glette");   // UTF-8, as the file is
    } else {
        const size_t w = s.find("\"width\": ", a);
        EXPECT_NE(w, std::string::npos);
        const size_t debut = w + std::strlen("\"width\": ");
        const size_t fin = s.find_first_not_of("0123456789", debut);
        s.replace(debut, fin - debut, "\"" + s.substr(debut, fin - debut) + "\"");
    }
    return s;
}

// A program directory of the test's own holding the spoilt file beside the
// other panel files, made the current directory for the fixture's life.
class DossierAbime {
public:
    DossierAbime(int numero, Degat degat) {
        char cwd[4096];
        EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
        avant_ = cwd;
        EXPECT_TRUE(aides::ecrireTexte(dossier_.fichier(R6T_FICHIER_UIR), panneauxAbimes(numero, degat)));
        for (const char *f : {KOR_FICHIER, FENGEN_FICHIER})
            EXPECT_EQ(symlink((avant_ + "/" + f).c_str(), dossier_.fichier(f).c_str()), 0) << f;
        EXPECT_EQ(chdir(dossier_.chemin().c_str()), 0);
    }
    ~DossierAbime() { EXPECT_EQ(chdir(avant_.c_str()), 0); }

private:
    aides::DossierTemp dossier_;
    std::string avant_;
};

std::string appel(int numero) { return "LoadPanel(\"" R6T_FICHIER_UIR "\", " + std::to_string(numero) + ")"; }

// ---- the acquisition settings behind the start button --------------------------------

// The scripted user's time-out as the other tests of the program have it.
constexpr double DELAI_HABITUEL = 30;

class PanneauEnv : public acq::Fenetre, public ::testing::WithParamInterface<CasPanneau> {
protected:
    void TearDown() override {
        acq::Fenetre::TearDown();
        ScriptedUser::SetTimeout(DELAI_HABITUEL);
    }
    // The panel-load message of panel `numero`, the last one shown.
    void messageDuPanneau(int numero, const CasPanneau &c) {
        const std::string texte = ScriptedUser::LastMessagePopupText();
        EXPECT_NE(texte.find("Une fenêtre de l'interface ne peut être chargée"), std::string::npos) << texte;
        EXPECT_NE(texte.find(appel(numero)), std::string::npos) << texte;
        EXPECT_NE(texte.find(c.dit), std::string::npos) << texte;
    }
};

// The start button reports the panel, starts nothing and leaves the window
// usable; the acquisition shown is the one before.
TEST_P(PanneauEnv, StartButtonReportsThePanelAndStartsNothing) {
    const CasPanneau c = GetParam();
    demarrerUnite();
    connecterUnite();
    R6tG.calibratedCalibre = R6tG.calibre;
    aides::choisirAcquisition("XYZ--", 200, 100);
    const R6tBlocAcq choix = R6tG.acq;
    acq::remplir(50);
    const auto avant = std::make_unique<R6tMesures>(R6tMesuresG);

    DossierAbime dossier(R6T_PANNEAU_ENV, c.degat);
    ScriptedUser::SetTimeout(20);   // a box that never shows fails the test here
    const int popups = ScriptedUser::MessagePopupCount();
    int vus = -1, fenetreGrise = -1, dialogue = -1, attente = -1;
    cliquer(ACQ_LANCER);
    ScriptedUser::AnswerMessagePopup();
    puis([&] {
        vus = ScriptedUser::MessagePopupCount() - popups;
        fenetreGrise = attributPanneau(acq::fenetre(), ATTR_DIMMED);
        dialogue = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV);
        attente = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE);
    });
    // The window still takes its buttons.
    cliquer(ACQ_FERMER);
    ouvrir();

    EXPECT_EQ(vus, 1) << "the panel-load message";
    messageDuPanneau(R6T_PANNEAU_ENV, c);
    EXPECT_EQ(fenetreGrise, 0) << "the window is given back";
    EXPECT_EQ(dialogue, 0);
    EXPECT_EQ(attente, 0) << "no run";
    EXPECT_EQ(aides::journal(), "") << "the unit was sent something";
    EXPECT_EQ(aides::recu(*unite_), "");
    EXPECT_EQ(std::memcmp(&R6tMesuresG.acq, &avant->acq, sizeof avant->acq), 0);
    EXPECT_EQ(std::memcmp(R6tMesuresG.val, avant->val, sizeof avant->val), 0);
    EXPECT_EQ(std::memcmp(&R6tG.acq, &choix, sizeof choix), 0) << "the settings are kept";
    EXPECT_EQ(R6tErreur(), 0);
}

const CasPanneau CAS[] = {
    {"Absent", Degat::Absent, "the file has no panel"},
    {"Damaged", Degat::Abime, "\"width\" is not an integer"},
    {"AccentedKind", Degat::KindAccentue, "unknown kind \"réglette\""},   // Latin-1, as the box reads
};

INSTANTIATE_TEST_SUITE_P(Fenetre, PanneauEnv, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<CasPanneau> &i) { return std::string(i.param.nom); });

// ---- the run's wait panel behind the settings' OK --------------------------------------

class PanneauAttente : public PanneauEnv {};

// OK in the settings, then a wait panel that cannot be loaded: the run
// reports the panel and starts nothing. The record and the unit are as they
// were (no setting written, no measurement started), and the window takes
// its buttons again.
TEST_P(PanneauAttente, RunReportsThePanelAndTouchesNeitherRecordNorUnit) {
    const CasPanneau c = GetParam();
    demarrerUnite();
    connecterUnite();
    R6tG.calibratedCalibre = R6tG.calibre;
    aides::choisirAcquisition("XYZ--", 200, 190);   // a run would write 190 Hz and the binary mode
    acq::remplir(50);
    R6tMesuresG.filtre.on = 1;
    const auto avant = std::make_unique<R6tMesures>(R6tMesuresG);

    DossierAbime dossier(R6T_PANNEAU_ATTENTE, c.degat);
    ScriptedUser::SetTimeout(20);   // a box that never shows fails the test here
    const int popups = ScriptedUser::MessagePopupCount();
    int vus = -1, fenetreGrise = -1, dialogue = -1, attente = -1, sablier = -1;
    cliquer(ACQ_LANCER);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_OK);
    ScriptedUser::AnswerMessagePopup();
    puis([&] {
        vus = ScriptedUser::MessagePopupCount() - popups;
        fenetreGrise = attributPanneau(acq::fenetre(), ATTR_DIMMED);
        dialogue = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV);
        attente = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE);
        sablier = ScriptedUser::WaitCursorOn();
    });
    cliquer(ACQ_FERMER);
    ouvrir();

    EXPECT_EQ(vus, 1) << "the panel-load message";
    messageDuPanneau(R6T_PANNEAU_ATTENTE, c);
    EXPECT_EQ(fenetreGrise, 0) << "the window is given back";
    EXPECT_EQ(dialogue, 0);
    EXPECT_EQ(attente, 0);
    EXPECT_EQ(sablier, 0);
    EXPECT_EQ(aides::journal(), "") << "the unit was sent something";
    EXPECT_EQ(aides::recu(*unite_), "");
    EXPECT_EQ(unite_->mode(), 1);
    EXPECT_FALSE(unite_->measuring());
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(std::memcmp(&R6tMesuresG.acq, &avant->acq, sizeof avant->acq), 0);
    EXPECT_EQ(std::memcmp(R6tMesuresG.val, avant->val, sizeof avant->val), 0);
    EXPECT_EQ(std::memcmp(&R6tMesuresG.filtre, &avant->filtre, sizeof avant->filtre), 0);
    EXPECT_EQ(R6tG.acq.count, 200);
    EXPECT_EQ(R6tG.acq.frequency, 190) << "no run took the unit's frequency";
    EXPECT_EQ(R6tErreur(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fenetre, PanneauAttente, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<CasPanneau> &i) { return std::string(i.param.nom); });

// ---- the comment dialog of saving and loading ------------------------------------------

class PanneauCommentaire : public PanneauEnv {
protected:
    aides::DossierTemp fichiers_;
};

// The save reports the panel and goes on with an empty comment: the measures
// are saved, the comment of the acquisition loaded before is not.
TEST_P(PanneauCommentaire, SaveReportsThePanelAndSavesTheMeasuresWithAnEmptyComment) {
    const CasPanneau c = GetParam();
    acq::remplir(60);
    std::snprintf(R6tMesuresG.comment, sizeof R6tMesuresG.comment, "Pendule, chargé avant");
    const auto avant = std::make_unique<R6tMesures>(R6tMesuresG);
    const std::string chemin = fichiers_.fichier("essai.r6tcq");

    DossierAbime dossier(R6T_PANNEAU_COMMENTAIRE, c.degat);
    ScriptedUser::SetTimeout(20);
    const int popups = ScriptedUser::MessagePopupCount();
    int vus = -1, fenetreGrise = -1, dialogue = -1;
    cliquer(ACQ_SAUVER);
    ScriptedUser::ChooseFile(chemin.c_str());
    ScriptedUser::AnswerMessagePopup();
    puis([&] {
        vus = ScriptedUser::MessagePopupCount() - popups;
        fenetreGrise = attributPanneau(acq::fenetre(), ATTR_DIMMED);
        dialogue = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE);
    });
    cliquer(ACQ_FERMER);
    ouvrir();

    EXPECT_EQ(vus, 1) << "the panel-load message";
    messageDuPanneau(R6T_PANNEAU_COMMENTAIRE, c);
    EXPECT_EQ(fenetreGrise, 0) << "the window is given back";
    EXPECT_EQ(dialogue, 0);
    EXPECT_STREQ(R6tMesuresG.comment, "");
    const std::vector<uint8_t> octets = aides::lireFichier(chemin);
    ASSERT_EQ(octets.size(), R6T_MESURES_SIZE);
    const auto lu = std::make_unique<R6tMesures>();
    R6tMesuresDepuisOctets(lu.get(), octets.data());
    EXPECT_STREQ(lu->comment, "") << "an earlier comment was saved";
    EXPECT_EQ(std::memcmp(&lu->acq, &avant->acq, sizeof avant->acq), 0);
    EXPECT_EQ(std::memcmp(lu->val, avant->val, sizeof avant->val), 0) << "the measures are saved";
    const std::vector<uint8_t> t = aides::lireFichier(fichiers_.fichier("essai.txt"));
    const std::string export_(t.begin(), t.end());
    EXPECT_NE(export_.find("COMMENTAIRE :\r\n\r\n\r\n\r\nMESURES :"), std::string::npos);
    EXPECT_EQ(export_.find("Pendule"), std::string::npos);
    EXPECT_EQ(R6tErreur(), 0);
}

// After a load, and from the comment button, the dialog reports the panel;
// the file's acquisition and comment are taken all the same.
TEST_P(PanneauCommentaire, LoadAndCommentButtonReportThePanel) {
    const CasPanneau c = GetParam();
    acq::remplir(80);
    std::snprintf(R6tMesuresG.comment, sizeof R6tMesuresG.comment, "Bille d'acier");
    const std::string chemin = fichiers_.fichier("bille.r6tcq");
    R6tAcqSauver(chemin.c_str(), &R6tMesuresG);
    ASSERT_EQ(R6tErreur(), 0);
    acq::remplir(30);
    std::snprintf(R6tMesuresG.comment, sizeof R6tMesuresG.comment, "autre");

    DossierAbime dossier(R6T_PANNEAU_COMMENTAIRE, c.degat);
    ScriptedUser::SetTimeout(20);
    const int popups = ScriptedUser::MessagePopupCount();
    int apresChargement = -1, boutonGrise = -1, apresBouton = -1, fenetreGrise = -1;
    cliquer(ACQ_CHARGER);
    ScriptedUser::ChooseFile(chemin.c_str());
    ScriptedUser::AnswerMessagePopup();
    puis([&] {
        apresChargement = ScriptedUser::MessagePopupCount() - popups;
        boutonGrise = aides::attribut(acq::fenetre(), ACQ_COMMENTAIRE, ATTR_DIMMED);
    });
    cliquer(ACQ_COMMENTAIRE);
    ScriptedUser::AnswerMessagePopup();
    puis([&] {
        apresBouton = ScriptedUser::MessagePopupCount() - popups;
        fenetreGrise = attributPanneau(acq::fenetre(), ATTR_DIMMED);
    });
    cliquer(ACQ_FERMER);
    ouvrir();

    EXPECT_EQ(apresChargement, 1);
    EXPECT_EQ(apresBouton, 2);
    messageDuPanneau(R6T_PANNEAU_COMMENTAIRE, c);
    EXPECT_EQ(boutonGrise, 0) << "the load went on";
    EXPECT_EQ(fenetreGrise, 0);
    EXPECT_EQ(R6tMesuresG.acq.count, 80);
    EXPECT_STREQ(R6tMesuresG.comment, "Bille d'acier");
    EXPECT_EQ(R6tErreur(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fenetre, PanneauCommentaire, ::testing::ValuesIn(CAS),
                         [](const ::testing::TestParamInfo<CasPanneau> &i) { return std::string(i.param.nom); });

// ---- the device-parameters view ------------------------------------------------------

class PanneauParam : public ::testing::TestWithParam<CasPanneau> {
protected:
    void SetUp() override {
        aides::configNeuve();
        ScriptedUser::Reset();
        // A view whose loop runs without its panel fails the test here.
        ScriptedUser::SetTimeout(20);
        sonde().vider();
        R6tQuitG = 0;
        parent_ = aides::chargerParent();
        DisplayPanel(parent_);
    }
    void TearDown() override {
        EXPECT_EQ(ScriptedUser::Pending(), 0) << "the message box did not show";
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(DELAI_HABITUEL);
        DiscardPanel(parent_);
        R6tDeplanter();
    }
    int parent_ = 0;
};

TEST_P(PanneauParam, ViewReportsThePanelAndGivesTheParentBack) {
    const CasPanneau c = GetParam();
    DossierAbime dossier(R6T_PANNEAU_PARAM, c.degat);
    const int popups = ScriptedUser::MessagePopupCount();
    ScriptedUser::AnswerMessagePopup();
    R6tAfficherParam(parent_);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), popups + 1);
    const std::string texte = ScriptedUser::LastMessagePopupText();
    EXPECT_NE(texte.find(appel(R6T_PANNEAU_PARAM)), std::string::npos) << texte;
    EXPECT_NE(texte.find(c.dit), std::string::npos) << texte;
    EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_PARAM), 0);
    EXPECT_EQ(R6tErreur(), 0);
}

// The dialogs of the main window met alone: a file cut short too, whose
// message is the platform's own, in French.
const CasPanneau CAS_FICHIER[] = {
    CAS[0], CAS[1], CAS[2], {"CutShort", Degat::Coupe, "l'objet n'est pas terminé"},
};

INSTANTIATE_TEST_SUITE_P(Affichage, PanneauParam, ::testing::ValuesIn(CAS_FICHIER),
                         [](const ::testing::TestParamInfo<CasPanneau> &i) { return std::string(i.param.nom); });

// ---- the display settings -------------------------------------------------------------

// The settings leave the display block as it was; the charts' panel is not
// dimmed by the settings themselves.
TEST_P(PanneauParam, DisplaySettingsReportThePanelAndKeepTheBlock) {
    const CasPanneau c = GetParam();
    DossierAbime dossier(R6T_PANNEAU_AFF, c.degat);
    const R6tBlocAff avant = R6tG.aff;
    const int popups = ScriptedUser::MessagePopupCount();
    ScriptedUser::AnswerMessagePopup();
    R6tParamAff(parent_, 10, 10, 0, &R6tG);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), popups + 1);
    const std::string texte = ScriptedUser::LastMessagePopupText();
    EXPECT_NE(texte.find(appel(R6T_PANNEAU_AFF)), std::string::npos) << texte;
    EXPECT_NE(texte.find(c.dit), std::string::npos) << texte;
    EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_AFF), 0);
    EXPECT_EQ(std::memcmp(&R6tG.aff, &avant, sizeof avant), 0);
    EXPECT_EQ(R6tErreur(), 0);
}

}  // namespace
