// Dialogs whose panel cannot be loaded from the program's panel file: the
// acquisition settings (panel 7) behind the acquisition window's start
// button, the run's wait panel (panel 4) after them, and the
// device-parameters view (panel 12). Each reports the load
// in the message box, as the other dialogs do, and gives its parent back.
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
enum class Degat { Absent, Abime };

struct CasPanneau {
    const char *nom;
    Degat degat;
    const char *dit;   // in the message, after the load's call
};

void PrintTo(const CasPanneau &c, std::ostream *os) { *os << c.nom; }

// The panel file with panel `numero` renumbered away, or with its width
// given as a text (the rest of the file loads as before).
std::string panneauxAbimes(int numero, Degat degat) {
    std::vector<uint8_t> octets = aides::lireFichier(R6T_FICHIER_UIR);
    std::string s(octets.begin(), octets.end());
    const std::string cle = "\"number\": " + std::to_string(numero) + ",";
    const size_t a = s.find(cle);
    EXPECT_NE(a, std::string::npos) << cle;
    if (a == std::string::npos)
        return s;
    if (degat == Degat::Absent) {
        s.replace(a, cle.size(), "\"number\": " + std::to_string(100 + numero) + ",");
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
    const std::string texte = ScriptedUser::LastMessagePopupText();
    EXPECT_NE(texte.find("Une fenêtre de l'interface ne peut être chargée"), std::string::npos) << texte;
    EXPECT_NE(texte.find(appel(R6T_PANNEAU_ENV)), std::string::npos) << texte;
    EXPECT_NE(texte.find(c.dit), std::string::npos) << texte;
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
    const std::string texte = ScriptedUser::LastMessagePopupText();
    EXPECT_NE(texte.find("Une fenêtre de l'interface ne peut être chargée"), std::string::npos) << texte;
    EXPECT_NE(texte.find(appel(R6T_PANNEAU_ATTENTE)), std::string::npos) << texte;
    EXPECT_NE(texte.find(c.dit), std::string::npos) << texte;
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

INSTANTIATE_TEST_SUITE_P(Affichage, PanneauParam, ::testing::ValuesIn(CAS),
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
