// The connection: attempts, identity and version test, start-up settings,
// failure dialog, disconnection.
#include "liaison.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using aides::fois;
using aides::journal;
using aides::Liaison;
using aides::PORT_ESSAI;
using aides::recu;
using aides::Boites;
using aides::sonde;
using aides::texte;

// The start-up settings of a unit with the defaults of the simulated one
// (5000 mV, 100 Hz, text mode, X, Y, Z and battery): the threshold raised in
// ten steps, the frequency stepped down three times to 20 Hz, the
// calibration read. Each answer and 'x' is followed by its pause, each step
// preceded by its own; the boxes close with their pauses.
const std::string REGLAGES_DEFAUT = "6x(0.2)x(0.2)" + fois(10, "(0.05)i") + "x(0.2)" "(0.2)" "7" +
                                    fois(3, "(0.05)d") + "x(0.2)" "x(0.2)" "(0)" "3x(0.2)";

class Connexion : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        ScriptedUser::Reset();
        Boites::instance().lues().clear();
        sonde().vider();
    }
    void TearDown() override {
        EXPECT_TRUE(Boites::toutJoue()) << "a box that was expected did not show";
        ScriptedUser::Reset();
        Liaison::TearDown();
    }
    // The port is free again: the connection left it closed.
    static bool portLibre() {
        if (OpenCom(PORT_ESSAI, "") != 0)
            return false;
        CloseCom(PORT_ESSAI);
        return true;
    }
};

const char ENTETE_DEFAUT_INIT[] = "DEFAUT INITIALISATION COMMUNICATION R-6T :";

TEST_F(Connexion, PortWithNoDevice) {
    aides::brancher(PORT_ESSAI, "/nonexistent/r6t-port");
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    R6tComInit(0);
    EXPECT_EQ(R6tG.connected, 0);
    ASSERT_EQ(Boites::instance().lues().size(), 1u);
    const aides::BoiteErreur &b = Boites::instance().lues()[0];
    EXPECT_EQ(b.entete, ENTETE_DEFAUT_INIT);
    EXPECT_EQ(b.message, "Adressage port de commnication incorrect.");
    EXPECT_EQ(b.detail, "");
    EXPECT_EQ(b.bouton3, "__VALIDER");
    EXPECT_EQ(b.bouton2Visible, 0);
    // The attempts' errors are never shown.
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tErreurRsG, 0);
}

TEST_F(Connexion, SilentUnitIsTriedThreeTimes) {
    r6tsim::Options o;
    o.silent = true;
    demarrerUnite(o);
    R6tG.measuring = 1;
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    R6tComInit(0);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(R6tG.measuring, 0);
    // Three attempts, each waiting one time-out for the echo of 'M', then
    // the box closed with no pause.
    EXPECT_EQ(journal(), "M{1}M{1}M{1}(0)");
    EXPECT_EQ(recu(*unite_), "MMM");
    ASSERT_EQ(Boites::instance().lues().size(), 1u);
    const aides::BoiteErreur &b = Boites::instance().lues()[0];
    EXPECT_EQ(b.entete, ENTETE_DEFAUT_INIT);
    EXPECT_EQ(b.message, "Port de communication (COM 7) correct ... mais R-6T ne repond pas ?");
    EXPECT_EQ(b.detail,
              "Impossible d'établir la communication avec R-6T via COM 7 :\n"
              "- Vérifier que R-6T est affecté à la voie série COM 7 ;\n"
              "- Vérifier que R-6T est bien sous tension (en charge).");
    EXPECT_EQ(b.bouton3, "__VALIDER");
    EXPECT_EQ(b.bouton2Visible, 0);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tErreurRsG, 0);
    EXPECT_TRUE(portLibre());
}

// The first attempt meets a silent unit; the port then leads to a unit that
// answers (the device name is a link that is turned while the first attempt
// waits for its echo).
TEST_F(Connexion, SuccessAtTheSecondAttempt) {
    r6tsim::Options muette;
    muette.silent = true;
    r6tsim::Unit premiere(muette);
    ASSERT_TRUE(premiere.start());
    r6tsim::Unit &seconde = demarrerUnite();
    aides::DossierTemp dossier;
    const std::string lien = dossier.fichier("com7");
    ASSERT_EQ(symlink(premiere.slavePath().c_str(), lien.c_str()), 0);
    aides::brancher(PORT_ESSAI, lien);

    std::atomic<bool> fini{false};
    std::thread aiguillage([&] {
        while (!fini && premiere.received().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string neuf = dossier.fichier("com7.neuf");
        if (symlink(seconde.slavePath().c_str(), neuf.c_str()) == 0)
            rename(neuf.c_str(), lien.c_str());
    });
    R6tComInit(0);
    fini = true;
    aiguillage.join();

    EXPECT_EQ(R6tG.connected, 1);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_TRUE(Boites::instance().lues().empty());
    // One time-out at the first attempt; the start-up settings ran once.
    EXPECT_EQ(journal(), "M{1}" "M(0)" + REGLAGES_DEFAUT);
    const size_t n = r6tutil::probe::journalByteCount();
    aides::attendre([&] { return premiere.received().size() + seconde.received().size() >= n; });
    EXPECT_EQ(texte(premiere.received()), "M");
    EXPECT_EQ(texte(seconde.received()), "M6xx" + std::string(10, 'i') + "x7dddxx3x");
    CloseCom(PORT_ESSAI);
}

TEST_F(Connexion, StartUpSettingsInOrder) {
    r6tsim::Options o;
    const int calib[6] = {2000, 400, 2100, 420, 2200, 440};
    std::copy(calib, calib + 6, o.calib);
    demarrerUnite(o);
    R6tG.aff.yMax = 5;
    R6tComInit(0);
    ASSERT_EQ(R6tG.connected, 1);
    EXPECT_EQ(journal(), "M(0)" + REGLAGES_DEFAUT);
    EXPECT_EQ(recu(*unite_), "M6xx" + std::string(10, 'i') + "x7dddxx3x");
    EXPECT_EQ(unite_->thresholdMv(), 6000);
    EXPECT_EQ(unite_->frequency(), 20);
    EXPECT_EQ(unite_->mode(), 1);
    EXPECT_EQ(unite_->channels(), "XYZB-");
    EXPECT_EQ(R6tG.frequency, 20);
    EXPECT_STREQ(R6tG.deviceName, "KORVANEL");
    EXPECT_STREQ(R6tG.version, "4.2");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(R6tG.calib[i], calib[i]);
    EXPECT_EQ(R6tG.aff.yMax, 2.0);   // the Y scale follows the range
    EXPECT_EQ(R6tG.aff.yMin, -2.0);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_TRUE(Boites::instance().lues().empty());
}

TEST_F(Connexion, StartUpSettingsOnlyWhereTheyDiffer) {
    r6tsim::Options o;
    o.calibre = 3;   // another range
    o.mode = 3;
    o.channels = "X----";
    o.thresholdMv = 7000;
    o.frequency = 20;
    demarrerUnite(o);
    R6tG.calibratedCalibre = R6T_CALIBRE_6G;
    R6tComInit(0);
    ASSERT_EQ(R6tG.connected, 1);
    EXPECT_EQ(journal(), "M(0)" "41(0.2)(0.2)" "6x(0.2)x(0.2)x(0.2)(0.2)" "51(0.2)(0.2)"
                         "2y(0.2)y(0.2)y(0.2)y(0.2)n(0.2)(0)" "3x(0.2)");
    EXPECT_EQ(recu(*unite_), "M41" "6xxx" "51" "2yyyyn" "3x");
    EXPECT_EQ(unite_->calibre(), 1);
    EXPECT_EQ(unite_->mode(), 1);
    EXPECT_EQ(unite_->channels(), "XYZB-");
    EXPECT_EQ(unite_->thresholdMv(), 7000);
    EXPECT_EQ(R6tG.calibre, 1);
    EXPECT_EQ(R6tG.calibratedCalibre, 0);   // a calibration is asked for again
}

TEST_F(Connexion, IdentityAndVersionTest) {
    struct Cas {
        const char *mot, *version;
        bool accepte;
    };
    const Cas cas[] = {
        {"KORVANEL", "4.2", true},   {"KORVANEL", "4.0", true},   {"KORVANEL", "10", true},
        {"KORVANEL", "4.1beta", true}, {"KORVANEL", "3.9", false}, {"KORVANEL", "3.99", false},
        {"korvanel", "4.2", false},  {"Korvanel", "4.2", false},  {"KORVANELS", "4.2", false},
        {"KORVANE", "4.2", false},   {"KORVANEL", "v4.2", false}, {"KORVANEL", "four", false},
        {"KORVANEL", "-5", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << c.mot << " " << c.version);
        aides::configNeuve();
        r6tsim::Options o;
        o.makerWord = c.mot;
        o.version = c.version;
        o.frequency = 20;
        o.thresholdMv = 6000;
        demarrerUnite(o);
        R6tComInit(0);
        if (c.accepte) {
            EXPECT_EQ(R6tG.connected, 1);
            EXPECT_EQ(R6tErreur(), 0);
            EXPECT_EQ(journal(), "M(0)" "6x(0.2)x(0.2)x(0.2)(0.2)" "3x(0.2)");
            EXPECT_EQ(recu(*unite_), "M6xxx3x");
        } else {
            EXPECT_EQ(R6tG.connected, 0);
            EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
            EXPECT_STREQ(R6tErreurTitre(), "DEFAUT VERSION R-6T");
            EXPECT_STREQ(R6tErreurMessage(),
                         "Communication établie avec R-6T, mais défaut de version :\n"
                         "- Vérifier que vous utilisez un accéléromètre KORVANEL ;\n"
                         "- Vérifier la version utilisée.");
            // The disconnection's box closes with no pause too.
            EXPECT_EQ(journal(), "M(0)(0)");
            EXPECT_EQ(recu(*unite_), "M");
            EXPECT_TRUE(portLibre());
        }
        CloseCom(PORT_ESSAI);
        R6tG.connected = 0;
        R6tDeplanter();
    }
    EXPECT_TRUE(Boites::instance().lues().empty());
}

TEST_F(Connexion, PendingErrorSkipsTheMenuRead) {
    demarrerUnite();
    R6tFormerErreur(R6T_ERR_IHM, "avant", "");
    EXPECT_EQ(R6tComOuvrirPort(), 0);
    EXPECT_EQ(R6tG.connected, 1);
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(texte(unite_->received()), "");
}

TEST_F(Connexion, Disconnection) {
    // Not connected: the port is not touched and the last code stays.
    demarrerUnite();
    R6tErreurRsG = -14;
    R6tComQuitter(0);
    EXPECT_EQ(R6tErreurRsG, -14);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(journal(), "(0)");   // only the box, closed with no pause
    R6tErreurRsG = 0;

    // Connected and measuring: the measurement stops, the port closes.
    connecterUnite();
    R6tComGoTo('1');
    ASSERT_EQ(R6tG.measuring, 1);
    effacer();
    R6tErreurRsG = -99;
    R6tComQuitter(0);
    EXPECT_EQ(journal(), " (0.2)(0)");
    EXPECT_EQ(recu(*unite_), " ");
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(R6tErreurRsG, 0);   // the close's result
    EXPECT_FALSE(unite_->measuring());
    EXPECT_TRUE(portLibre());
}

}  // namespace
