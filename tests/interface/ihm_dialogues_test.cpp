// The start panel, the connection dialog and the quit confirmation on their
// own; damaged configurations and panel files.
#include "ihm.h"

#include <sys/wait.h>

namespace {

using namespace ihm;

// Each test gets its own set of test ports through ports_: the port search sees only the devices a
// test plugs in with brancher.
class Dialogues : public Programme {
protected:
    // A plain top-level panel standing for the main window.
    int parent() {
        // The parent panel is loaded on the first call only, so tests that never need it load no
        // extra panel; a failed load is reported by EXPECT_GT, and the next call tries again.
        if (parent_ <= 0) {
            parent_ = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL);
            EXPECT_GT(parent_, 0);
            DisplayPanel(parent_);
        }
        return parent_;
    }
    // The parent is discarded before the base teardown resets the scripted user and leaves the
    // test directory.
    void TearDown() override {
        if (parent_ > 0)
            DiscardPanel(parent_);
        Programme::TearDown();
    }
    int parent_ = 0;
    // As a member, ports_ is destroyed after TearDown has run: every port is closed and its
    // variable unset only after the base teardown.
    PortsEssai ports_;
};

// ---- start panel --------------------------------------------------------------

TEST_F(Dialogues, StartPanelCentredWithOnlyItsStartButton) {
    // This probe step runs while R6tAccueil polls, before the queued start click, so the panel is
    // checked while it is still shown.
    puis([&] {
        const int p = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL);
        ASSERT_GT(p, 0);
        EXPECT_EQ(attribut(p, ACCUEIL_DEMARRER, ATTR_VISIBLE), 1);
        EXPECT_EQ(attribut(p, ACCUEIL_FIN, ATTR_VISIBLE), 0);
        EXPECT_EQ(attribut(p, ACCUEIL_CACHE, ATTR_VISIBLE), 0);
        char titre[64] = "";
        GetPanelAttribute(p, ATTR_TITLE, titre);
        EXPECT_STREQ(titre, "Interface R-6T");
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    // R6tAccueil returns 1 on the start button, and top and left come back with the panel's place,
    // asked as VAL_AUTO_CENTER.
    EXPECT_EQ(R6tAccueil(&top, &left), 1);
    int h = 0, w = 0;
    GetScreenSize(&h, &w);
    // A 480 by 300 panel is expected: on a 1920 by 1080 screen, left is (1920-480)/2 = 720 and top
    // is (1080-300)/2 = 390.
    EXPECT_NEAR(left, (w - 480) / 2, 2);
    EXPECT_NEAR(top, (h - 300) / 2, 40);   // the title bar, when there is a window manager
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL), 0) << "discarded";
}

TEST_F(Dialogues, OtherCommitsLeaveTheStartPanelOpen) {
    // Both steps must run inside R6tAccueil's loop before the start click ends it: etapes equal to
    // 2 shows that the loop went on polling.
    int etapes = 0;
    puis([&] { ++etapes; });   // a commit of control 5 of another panel
    puis([&] { ++etapes; });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tAccueil(&top, &left), 1);
    EXPECT_EQ(etapes, 2);
}

// ---- connection dialog ------------------------------------------------------------

TEST_F(Dialogues, CancelStoresPortAndChoiceWithoutConnecting) {
    // The dialog must show the stored port, 3, in its ring.
    R6tConfigDefaut(&R6tG);
    R6tG.port = 3;
    puis([&] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION);
        ASSERT_GT(d, 0);
        EXPECT_EQ(valeurInt(d, CONNEXION_PORT), 3);
        SetCtrlVal(d, CONNEXION_PORT, 12);   // the user's choice
    });
    // The start-up choice, clicked here, is kept with the port although the dialog is cancelled:
    // the checks below expect autoConnect 1 and port 12.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_DEMARRAGE);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_ANNULER);
    R6tConnexion(parent());
    EXPECT_EQ(R6tG.port, 12);
    EXPECT_EQ(R6tG.autoConnect, 1);
    EXPECT_EQ(R6tG.connected, 0);
    // grise starts at 1, so the check fails if nothing is written: the parent must be undimmed
    // once the dialog is gone.
    int grise = 1;
    GetPanelAttribute(parent(), ATTR_DIMMED, &grise);
    EXPECT_EQ(grise, 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), 0);
}

TEST_F(Dialogues, QuitFlagEndsTheDialog) {
    R6tConfigDefaut(&R6tG);
    // No click is queued: only the quit flag set here can end the dialog. The error raised with it
    // must not keep the dialog open.
    puis([&] {
        ASSERT_GT(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), 0);
        R6tQuitG = 1;   // the main panel closed meanwhile
        R6tFormerErreur(R6T_ERR_IHM, "x", "y");
    });
    R6tConnexion(parent());
    EXPECT_EQ(R6tG.connected, 0);
    // The port stays at the value the defaults leave, 1, since nothing was chosen.
    EXPECT_EQ(R6tG.port, 1);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), 0);
    int grise = 1;
    GetPanelAttribute(parent(), ATTR_DIMMED, &grise);
    EXPECT_EQ(grise, 0);
}

// A pending error alone must not close the dialog: after five pauses it is still found, and only
// the cancel click ends it.
TEST_F(Dialogues, PendingErrorDoesNotCloseTheDialog) {
    R6tConfigDefaut(&R6tG);
    bool ouvert = false;
    puis([&] { R6tFormerErreur(R6T_ERR_IHM, "x", "y"); });
    ScriptedUser::Pause(5);
    puis([&] { ouvert = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION) > 0; });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_ANNULER);
    R6tConnexion(parent());
    EXPECT_TRUE(ouvert);
    R6tDeplanter();
}

TEST_F(Dialogues, SearchListIsOfferedAgain) {
    // Two simulated units are plugged in out of order, on 40 and then 7.
    r6tsim::Unit a, b;
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    ports_.brancher(40, a.slavePath());
    ports_.brancher(7, b.slavePath());
    R6tConfigDefaut(&R6tG);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_RECHERCHER);
    // The ring lists the ports in number order, COM7 before COM40: in text order COM40 would come
    // first.
    puis([&] { EXPECT_EQ(elements(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), CONNEXION_PORT),
                         (std::vector<std::string>{"COM7", "COM40"})); });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_ANNULER);
    R6tConnexion(parent());
    // The search result is kept in R6tG: the second opening, with no search clicked, shows the
    // same two ports.
    EXPECT_EQ(R6tG.nPorts, 2);
    puis([&] { EXPECT_EQ(elements(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), CONNEXION_PORT),
                         (std::vector<std::string>{"COM7", "COM40"})); });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_ANNULER);
    R6tConnexion(parent());
}

// A damaged configuration: the ring never reads past the 64 stored ports.
struct CasPorts {
    // The case name, used as the test's suffix.
    const char *nom;
    // The values stored in the damaged configuration.
    int nPorts, port;
    // The number of ring items expected.
    size_t elements;
    // The port expected in R6tG after the cancel.
    int portApres;
};

// Lets gtest print a case by its name and not by its bytes.
void PrintTo(const CasPorts &c, std::ostream *os) { *os << c.nom; }

class PortsAbimes : public Dialogues, public ::testing::WithParamInterface<CasPorts> {};

TEST_P(PortsAbimes, RingStaysWithinTheStoredPorts) {
    const CasPorts c = GetParam();
    R6tConfigDefaut(&R6tG);
    R6tG.nPorts = c.nPorts;
    R6tG.port = c.port;
    size_t n = 999;
    puis([&] { n = elements(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION), CONNEXION_PORT).size(); });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_CONNEXION, CONNEXION_ANNULER);
    R6tConnexion(parent());
    EXPECT_EQ(n, c.elements);
    EXPECT_EQ(R6tG.port, c.portApres);
    EXPECT_EQ(R6tG.nPorts, c.nPorts) << "the stored count is left as it is";
}

// CountAbove64 gives 64 items and keeps port 2; CountNegative gives none and keeps 5; port 999
// outside a list of 20, and port -7, both come back as 1.
INSTANTIATE_TEST_SUITE_P(Config, PortsAbimes,
                         ::testing::Values(CasPorts{"CountAbove64", 100000, 2, 64, 2},
                                           CasPorts{"CountNegative", -3, 5, 0, 5},
                                           CasPorts{"PortOutsideTheList", 20, 999, 20, 1},
                                           CasPorts{"PortNegative", 64, -7, 64, 1}),
                         [](const ::testing::TestParamInfo<CasPorts> &i) { return std::string(i.param.nom); });

// ---- quit confirmation ------------------------------------------------------------

TEST_F(Dialogues, QuitConfirmation) {
    // The popup's title and its two button labels are checked as they are loaded.
    puis([&] {
        const int p = ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP);
        ASSERT_GT(p, 0);
        EXPECT_EQ(valeurTexte(p, KOR_POPUP_TITRE), "Interface R-6T");
        char b[64] = "";
        GetCtrlAttribute(p, KOR_POPUP_OUI, ATTR_LABEL_TEXT, b);
        EXPECT_STREQ(b, "__OUI");
        GetCtrlAttribute(p, KOR_POPUP_NON, ATTR_LABEL_TEXT, b);
        EXPECT_STREQ(b, "__NON");
    });
    // Each call to R6tValidQuit takes one queued answer: no leaves the quit flag at 0, and yes
    // sets it to 1.
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_NON);
    R6tValidQuit(parent());
    EXPECT_EQ(R6tQuitG, 0);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OUI);
    R6tValidQuit(parent());
    EXPECT_EQ(R6tQuitG, 1);
}

// ---- panel files that cannot be loaded -------------------------------------------------

TEST_F(Dialogues, MissingPanelFileEndsAtOnceWithoutTouchingTheConfiguration) {
    // Removing the link leaves no panel file: the program shows one message naming the file and
    // returns 0 before any configuration file is written.
    unlink(dossier_.fichier(R6T_FICHIER_UIR).c_str());
    ScriptedUser::AnswerMessagePopup();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), 1);
    EXPECT_NE(ScriptedUser::LastMessagePopupText().find("FR6t_FR.uir"), std::string::npos)
        << ScriptedUser::LastMessagePopupText();
    EXPECT_NE(access(fichierConfig().c_str(), F_OK), 0) << "no configuration file";
}

TEST_F(Dialogues, DamagedPanelFileEndsAtOnce) {
    unlink(dossier_.fichier(R6T_FICHIER_UIR).c_str());
    // A panel file cut short in the middle of its text must fail to load in the same way.
    aides::ecrireTexte(dossier_.fichier(R6T_FICHIER_UIR), "{ \"panels\": [ { \"number\": 2, ");
    ScriptedUser::AnswerMessagePopup();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), 1);
    EXPECT_NE(access(fichierConfig().c_str(), F_OK), 0);
}

// Only the start panel loads: the program reports the main window, then shuts
// down as after a quit.
TEST_F(Dialogues, MainPanelMissingShutsDown) {
    // The link is removed before writing, so the shared panel file behind it is not written
    // through.
    unlink(dossier_.fichier(R6T_FICHIER_UIR).c_str());
    std::vector<uint8_t> f = aides::lireFichier(testmain::panelDir() + "/FR6t_FR.uir");
    std::string s(f.begin(), f.end());
    const size_t a = s.find("{\"number\": 1,");
    ASSERT_NE(a, std::string::npos);
    // Only the first match is renumbered, from 1 to 101: the main panel is then missing, while the
    // start panel still loads.
    s.replace(a, std::string("{\"number\": 1,").size(), "{\"number\": 101,");
    aides::ecrireTexte(dossier_.fichier(R6T_FICHIER_UIR), s);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    ScriptedUser::AnswerMessagePopup();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), 1);
    EXPECT_EQ(R6tQuitG, 1);
    R6tConfig cfg;
    EXPECT_TRUE(configLue(&cfg)) << "configuration saved at the shut-down";
}

TEST_F(Dialogues, ConnectionPanelMissingActsAsCancel) {
    unlink(dossier_.fichier(R6T_FICHIER_UIR).c_str());
    std::vector<uint8_t> f = aides::lireFichier(testmain::panelDir() + "/FR6t_FR.uir");
    std::string s(f.begin(), f.end());
    const size_t a = s.find("{\"number\": 6,");
    ASSERT_NE(a, std::string::npos);
    // The connection panel, number 6, is renumbered to 106, so opening the dialog fails when the
    // switch is clicked.
    s.replace(a, std::string("{\"number\": 6,").size(), "{\"number\": 106,");
    aides::ecrireTexte(dossier_.fichier(R6T_FICHIER_UIR), s);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_CONNEXION);
    ScriptedUser::AnswerMessagePopup();
    puis([&] {
        EXPECT_EQ(ScriptedUser::MessagePopupCount(), 1);
        EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), 0) << "the switch is back off";
        int grise = 1;
        GetPanelAttribute(FR6tG, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0);
    });
    // Closing the main window ends the run without the quit confirmation.
    ScriptedUser::Close(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
}

// ---- the program as a process ---------------------------------------------------------

TEST(ProgrammeR6t, NoWindowSystemGivesMinusOne) {
    // The display variables are removed so that no window system can be found.
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= ") + R6T_BIN_DIR +
                            "/R6t >/dev/null 2>&1";
    const int r = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(r));
    // An exit code of -1 is seen as 255, since the exit status keeps only 8 bits.
    EXPECT_EQ(WEXITSTATUS(r), 255);
}

}  // namespace
