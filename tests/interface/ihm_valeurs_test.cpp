// Live values exactly as a unit sends them, from a scripted unit that answers
// the connection's menu and then streams the lines the test chooses; units
// that answer rubbish.
#include "ihm.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "ligne_scriptee.h"

namespace {

using namespace ihm;

// Answers the menu bytes of a connection with fixed replies (already at the
// live-display settings, threshold already at 6000 mV), and while measuring
// sends the chosen line twenty times a second.
class UniteScriptee {
public:
    // Registers a fixed reply for each menu byte the connection sends, then starts the streaming
    // thread. It returns false only if the scripted line cannot be opened, and in that case no
    // thread is started, so the destructor has nothing to join.
    bool demarrer() {
        if (!ligne_.ouvrir())
            return false;
        // The 'M' reply lists the menu with the live-display settings already shown in brackets,
        // so the connection finds nothing to change there.
        ligne_.surOctet('M', "M\r==== 3-Axis Accelerometer ====\rKORVANEL R-6T v4.2\r [M] Show This Menu\r"
                             " [1] Start Measuring (space: stop)\r [2] Set Active Channels (XYZB- Active)\r"
                             " [3] Show Calibration\r [4] Sensor Range (1.5g)\r [5] Display Mode (Gra)\r"
                             " [6] Set Thresholds\r [7] Set Output Frequency (20Hz)\r");
        ligne_.surOctet('6', "6\r");
        // The threshold screen is the reply to 'x' and reports 6000 mV, which is the threshold the
        // connection expects.
        ligne_.surOctet('x', "Threshold Settings\rChannel: B\rMode: Alarm\rStep: 100 mV\ri: raise  x: leave\r"
                             "Millivolts: 6000\r");
        ligne_.surOctet('3', "3\rCalibration Values\rspace: calibrate  x: leave\rX Midpoint: 2048 X G-Width: 410\r"
                             "Y Midpoint: 2048 Y G-Width: 410\rZ Midpoint: 2048 Z G-Width: 410\r");
        // The echo of '1' answers the start of measuring, and the streaming thread looks for that
        // same byte in what was received.
        ligne_.surOctet('1', "1\r");
        actif_ = true;
        // Every 50 ms (twenty lines a second) the thread copies the current line under the lock.
        // It sends the line only when it is non-empty and a '1' has been received, so nothing
        // streams before measuring is asked for.
        fil_ = std::thread([this] {
            while (actif_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::string l;
                {
                    std::lock_guard<std::mutex> g(m_);
                    l = ligneCourante_;
                }
                if (!l.empty() && ligne_.recu().find('1') != std::string::npos)
                    ligne_.envoyer(l + "\r");
            }
        });
        return true;
    }
    // Clearing the flag ends the loop within one 50 ms sleep, and joining before the members are
    // destroyed keeps the thread from touching the line after it is gone.
    ~UniteScriptee() {
        actif_ = false;
        if (fil_.joinable())
            fil_.join();
    }
    // Only replaces the streamed line, and the thread sends it on its next tick, which is why each
    // change below is followed by a pause before the checks.
    void envoyer(const std::string &l) {
        std::lock_guard<std::mutex> g(m_);
        ligneCourante_ = l;
    }
    const std::string &chemin() const { return ligne_.chemin(); }

private:
    aides::LigneScriptee ligne_;
    std::atomic<bool> actif_{false};
    std::thread fil_;
    std::mutex m_;
    std::string ligneCourante_;
};

// Before each test the fixture writes a connection config at the 1.5 g range, and ports_ maps
// PORT_UNITE to the path of whichever unit the test starts.
class Valeurs : public Programme {
protected:
    void SetUp() override {
        Programme::SetUp();
        ecrireConfigConnexion(R6T_CALIBRE_1G5);
    }
    PortsEssai ports_;
};

// Tilt of one axis in degrees: atan of a over the length of the other two. For example, a=0.5,
// b=-0.25, c=1.0 gives atan(0.5/1.0308), about 25.87°.
double degres(double a, double b, double c) { return std::atan(a / std::sqrt(b * b + c * c)) * 180.0 / M_PI; }

TEST_F(Valeurs, ShownAsTheUnitSendsThem) {
    UniteScriptee u;
    ASSERT_TRUE(u.demarrer());
    ports_.brancher(PORT_UNITE, u.chemin());
    // The line is set before connecting but is only streamed once '1' has been received.
    u.envoyer("X=0.50Y=-0.25Z=1.00B=3.55");

    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    puis([&] { ASSERT_EQ(R6tG.connected, 1); });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    ScriptedUser::Pause(20);
    puis([&] {
        ASSERT_EQ(R6tG.measuring, 1);
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_X), 0.5);
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_Y), -0.25);
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_Z), 1.0);
        EXPECT_NEAR(valeurReel(FR6tG, IHM_VALA_X), degres(0.5, -0.25, 1.0), 1e-4);
        EXPECT_NEAR(valeurReel(FR6tG, IHM_VALA_Y), degres(-0.25, 1.0, 0.5), 1e-4);
        EXPECT_NEAR(valeurReel(FR6tG, IHM_VALA_Z), degres(1.0, 0.5, -0.25), 1e-4);
        // The module of (0.5, -0.25, 1.0) is √1.3125, about 1.1456.
        EXPECT_NEAR(valeurReel(FR6tG, IHM_NUM_MODULE), std::sqrt(0.25 + 0.0625 + 1.0), 1e-6);
        EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_BATTERIE), double(3.55f));
        // At 3.55 V the battery level is 0 and the warning shows. At 3.90 V the level is 2 and the
        // warning is hidden, and at 3.50 V it shows again.
        EXPECT_EQ(valeurInt(FR6tG, IHM_NIVEAU_BATTERIE), 0);
        EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 1) << "low-battery warning";
        u.envoyer("X=-0.10Y=0.00Z=0.99B=3.90");
    });
    ScriptedUser::Pause(20);
    puis([&] {
        // Expected values such as -0.1 and 3.9 are compared in their float rounding, as the
        // displays hold them.
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_X), double(-0.1f));
        EXPECT_EQ(valeurReel(FR6tG, IHM_VALG_Y), 0.0);
        EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_BATTERIE), double(3.9f));
        EXPECT_EQ(valeurInt(FR6tG, IHM_NIVEAU_BATTERIE), 2);
        EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 0);
        u.envoyer("X=-0.10Y=0.00Z=0.99B=3.50");
    });
    ScriptedUser::Pause(20);
    puis([&] { EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 1); });
    // Stopped: the warning keeps its last visibility.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    // Stopping dims the readings but leaves the warning as it was.
    puis([&] {
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_EQ(attribut(FR6tG, IHM_ALERTE_BATTERIE, ATTR_VISIBLE), 1);
        EXPECT_EQ(attribut(FR6tG, IHM_VALG_X, ATTR_DIMMED), 1);
    });
    quitter();
    // R6tDerouler runs the window through the steps queued above and must return 0.
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
}

// The simulator garbles its lines. Connection and measuring must survive, and the module and
// battery displays must equal the last values stored in R6tValG.
TEST_F(Valeurs, GarbledLinesKeepTheWindowUsable) {
    r6tsim::Options o;
    o.garbleLines = true;
    r6tsim::Unit u(o);
    ASSERT_TRUE(u.start());
    ports_.brancher(PORT_UNITE, u.slavePath());
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    ScriptedUser::Pause(40);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 1);
        EXPECT_EQ(R6tG.measuring, 1);
        // What was read is shown: the displays hold the last values taken.
        EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_MODULE), double(R6tValG[R6T_SLOT_MODULE]));
        EXPECT_EQ(valeurReel(FR6tG, IHM_NUM_BATTERIE), double(R6tValG[R6T_SLOT_BATTERIE]));
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_INTER_MESURE);
    puis([&] {
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(arretee(u));
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
}

// A unit giving a different maker word makes the connection raise the version error panel instead
// of connecting.
TEST_F(Valeurs, WrongIdentityLeavesTheWindowNotConnected) {
    r6tsim::Options o;
    o.makerWord = "ACME";
    r6tsim::Unit u(o);
    ASSERT_TRUE(u.start());
    ports_.brancher(PORT_UNITE, u.slavePath());
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
    ScriptedUser::MoveOver(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
    puis([&] {
        const int b = ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR);
        ASSERT_GT(b, 0);
        EXPECT_EQ(valeurTexte(b, KOR_ERREUR_MESSAGE), "DEFAUT VERSION R-6T");
        EXPECT_EQ(attribut(b, KOR_ERREUR_BP2, ATTR_VISIBLE), 0) << "already disconnected";
    });
    // Closing the error panel with its third button leaves the connection switch off and the
    // measuring switch hidden.
    ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
    puis([&] {
        EXPECT_EQ(R6tG.connected, 0);
        EXPECT_EQ(valeurInt(FR6tG, IHM_INTER_CONNEXION), 0);
        EXPECT_EQ(attribut(FR6tG, IHM_INTER_MESURE, ATTR_VISIBLE), 0);
    });
    quitter();
    int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    EXPECT_EQ(R6tDerouler(&top, &left), 0);
}

}  // namespace
