// The unit's menu protocol against the simulated unit: the bytes sent, their
// pauses, and the fields of the record that the replies fill.
#include "liaison.h"

#include <cstring>

namespace {

using aides::Liaison;
using aides::pauseApres;
using aides::pauseAvant;
using aides::texte;

TEST(Codes, RangeAndModeWords) {
    EXPECT_EQ(R6tComCodeCalibre(1.5f), 1);
    EXPECT_EQ(R6tComCodeCalibre(1.50f), 1);
    EXPECT_EQ(R6tComCodeCalibre(6.0f), 2);
    EXPECT_EQ(R6tComCodeCalibre(2.0f), 0);
    EXPECT_EQ(R6tComCodeCalibre(1.51f), 0);
    EXPECT_EQ(R6tComCodeCalibre(0.0f), 0);
    const struct {
        const char *mot;
        int code;
    } modes[] = {{"Gra", 1}, {"Raw", 2}, {"Bin", 3}, {"Deg", 4}, {"gra", 0},
                 {"GRA", 0}, {"Gr", 0},  {"", 0},    {"Grap", 0}};
    for (const auto &m : modes)
        EXPECT_EQ(R6tComCodeMode(m.mot), m.code) << m.mot;
}

TEST_F(Liaison, MenuReadWhileDisconnectedSendsNothing) {
    demarrerUnite();
    ASSERT_TRUE(ouvrirPort());
    R6tG.connected = 0;
    EXPECT_EQ(R6tComLireMenu(0), 0);
    EXPECT_EQ(aides::recuApresPause(*unite_), "");
}

TEST_F(Liaison, MenuFillsTheRecord) {
    struct Cas {
        const char *nom;
        r6tsim::Options o;
        const char *deviceName, *version, *channels;
        int calibre, mode, frequency;
    };
    auto opt = [](auto f) {
        r6tsim::Options o;
        f(o);
        return o;
    };
    const Cas cas[] = {
        {"defaults", r6tsim::Options(), "KORVANEL", "4.2", "XYZB-", 1, 1, 100},
        {"6 g, binary, 350 Hz", opt([](r6tsim::Options &o) {
             o.calibre = 2;
             o.mode = 3;
             o.channels = "X-Z-R";
             o.frequency = 350;
         }),
         "KORVANEL", "4.2", "X-Z-R", 2, 3, 350},
        {"another range, raw", opt([](r6tsim::Options &o) {
             o.calibre = 5;
             o.mode = 2;
         }),
         "KORVANEL", "4.2", "XYZB-", 0, 2, 100},
        {"degrees", opt([](r6tsim::Options &o) { o.mode = 4; }), "KORVANEL", "4.2", "XYZB-", 1, 4, 100},
        // Words longer than their field are cut, and what follows them is still read.
        {"long maker word", opt([](r6tsim::Options &o) { o.makerWord = "ABCDEFGHIJKLMNOPQRST"; }),
         "ABCDEFGHIJKLMNO", "4.2", "XYZB-", 1, 1, 100},
        {"long version", opt([](r6tsim::Options &o) { o.version = "4.2.1-beta"; }), "KORVANEL",
         "4.2.1-b", "XYZB-", 1, 1, 100},
        // No " R-6T v" after the first word: the version keeps its old text.
        {"two-word maker", opt([](r6tsim::Options &o) { o.makerWord = "ONE TWO"; }), "ONE", "old",
         "XYZB-", 1, 1, 100},
        {"no version", opt([](r6tsim::Options &o) { o.version = ""; }), "KORVANEL", "old", "XYZB-",
         1, 1, 100},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        aides::configNeuve();
        std::strcpy(R6tG.version, "old");
        std::strcpy(R6tG.channels, "-----");
        R6tG.calibre = 9;
        R6tG.mode = 9;
        R6tG.frequency = 9;
        demarrerUnite(c.o);
        ASSERT_TRUE(ouvrirPort());
        EXPECT_EQ(R6tComLireMenu(0), 1);
        EXPECT_STREQ(R6tG.deviceName, c.deviceName);
        EXPECT_STREQ(R6tG.version, c.version);
        EXPECT_STREQ(R6tG.channels, c.channels);
        EXPECT_EQ(R6tG.calibre, c.calibre);
        EXPECT_EQ(R6tG.mode, c.mode);
        EXPECT_EQ(R6tG.frequency, c.frequency);
        EXPECT_EQ(texte(unite_->received()), "M");
        EXPECT_EQ(R6tErreur(), 0);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Liaison, MenuNumbersUnderACommaLocale) {
    demarrerUnite();
    ASSERT_TRUE(ouvrirPort());
    aides::LocaleNumerique fr("fr_FR.UTF-8");
    ASSERT_TRUE(fr.active()) << "the French locale is not installed";
    R6tG.calibre = 9;
    EXPECT_EQ(R6tComLireMenu(0), 1);
    EXPECT_EQ(R6tG.calibre, 1);   // "1.5g"
}

TEST_F(Liaison, MenuWithoutEchoOrIdentity) {
    // Silent unit: the echo is missing, the read ends at once with 0.
    r6tsim::Options o;
    o.silent = true;
    demarrerUnite(o);
    ASSERT_TRUE(ouvrirPort());
    std::strcpy(R6tG.deviceName, "avant");
    double t0 = Timer();
    EXPECT_EQ(R6tComLireMenu(0), 0);
    double duree = Timer() - t0;
    EXPECT_STREQ(R6tG.deviceName, "avant");
    EXPECT_GE(duree, 1.0 - aides::GIGUE);
    EXPECT_LT(duree, 1.0 + aides::MARGE);   // one time-out, not eleven
    CloseCom(aides::PORT_ESSAI);

    // A unit that stops after two lines: the identity is not read, result 0.
    r6tsim::Options deux;
    deux.stopAfterLines = 2;
    demarrerUnite(deux);
    ASSERT_TRUE(ouvrirPort());
    EXPECT_EQ(R6tComLireMenu(0), 0);
    EXPECT_STREQ(R6tG.deviceName, "avant");
}

class Reglages : public Liaison {
protected:
    // A connected unit with these options, the menu read, its bytes forgotten.
    void brancherUnite(const r6tsim::Options &o = r6tsim::Options()) {
        demarrerUnite(o);
        connecterUnite();
    }
};

TEST_F(Reglages, ChannelMasks) {
    struct Cas {
        const char *masque, *reponses, *unite;
    };
    const Cas cas[] = {
        {"XYZ--", "yyynn", "XYZ--"}, {"XYZB-", "yyyyn", "XYZB-"}, {"-----", "nnnnn", "-----"},
        {"XYZBR", "yyyyy", "XYZBR"}, {"xyzbr", "nnnnn", "-----"}, {"X-Z", "ynynn", "X-Z--"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.masque);
        r6tsim::Options o;
        o.channels = c.masque[0] == '-' && c.masque[1] == '-' ? "XYZBR" : "-----";
        brancherUnite(o);
        double t0 = Timer();
        R6tComEcrireParam(0, R6tG.mode, c.masque, R6tG.frequency);
        double retour = Timer();
        EXPECT_GE(retour - t0, 5 * 0.2);   // five answers, each followed by its pause
        auto r = unite_->received();
        EXPECT_EQ(texte(r), std::string("2") + c.reponses);
        for (size_t i = 2; i < r.size(); ++i)
            pauseAvant(r, i, 0.2);
        pauseApres(r, retour, 0.2);
        EXPECT_EQ(unite_->channels(), c.unite);
        EXPECT_STREQ(R6tG.channels, c.masque);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Reglages, DisplayModeHasTwoPauses) {
    brancherUnite();
    R6tComEcrireParam(0, 3, "XYZB-", 100);
    double retour = Timer();
    auto r = unite_->received();
    EXPECT_EQ(texte(r), "53");
    pauseApres(r, retour, 0.4);
    EXPECT_EQ(unite_->mode(), 3);
    EXPECT_EQ(R6tG.mode, 3);
}

TEST_F(Reglages, NothingDiffersNothingSent) {
    brancherUnite();
    R6tComEcrireParam(0, 1, "XYZB-", 100);
    EXPECT_EQ(aides::recuApresPause(*unite_), "");
}

TEST_F(Reglages, SettingsWrittenInOrder) {
    r6tsim::Options o;
    o.mode = 1;
    o.channels = "XYZB-";
    brancherUnite(o);
    R6tComEcrireParam(0, 3, "X-Z--", 50);
    EXPECT_EQ(texte(unite_->received()), "53" "2ynynn" "7d" "xx");
    EXPECT_EQ(unite_->mode(), 3);
    EXPECT_EQ(unite_->channels(), "X-Z--");
    EXPECT_EQ(unite_->frequency(), 50);
    EXPECT_EQ(R6tG.frequency, 50);
}

TEST_F(Reglages, FrequencyStepping) {
    struct Cas {
        int depart, cible;
        const char *octets;
        int fin;
    };
    // Steps 1, 2, 5, 10, 20, 25, 50, 100, 150, 190, 200, 250, 280, 300, 350.
    const Cas cas[] = {
        {100, 22, "7dddxx", 20},   // the steps skip 22: the first value at or below it
        {100, 20, "7dddxx", 20},
        {100, 175, "7iixx", 190},  // the first value at or above it
        {350, 500, "7ixx", 350},   // at the top: the step that changes nothing ends it
        {1, 0, "7dxx", 1},         // at the bottom
        {20, 20, "", 20},          // already there: nothing sent
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << c.depart << " to " << c.cible);
        r6tsim::Options o;
        o.frequency = c.depart;
        brancherUnite(o);
        R6tComEcrireParam(0, 1, "XYZB-", c.cible);
        double retour = Timer();
        auto r = unite_->received();
        EXPECT_EQ(texte(r), c.octets);
        EXPECT_EQ(R6tG.frequency, c.fin);
        EXPECT_EQ(unite_->frequency(), c.fin);
        for (size_t i = 1; i < r.size(); ++i) {
            char b = char(r[i].byte);
            if (b == 'd' || b == 'i')
                pauseAvant(r, i, 0.05);
        }
        if (!r.empty()) {
            pauseAvant(r, r.size() - 1, 0.2);   // between the two 'x'
            pauseApres(r, retour, 0.2);
        }
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Reglages, ThresholdStepping) {
    struct Cas {
        const char *nom;
        int depart, pas, cible;
        std::string octets;
        int fin;
    };
    const Cas cas[] = {
        {"raised to the target", 5000, 100, 6000, "6xx" + std::string(10, 'i') + "x", 6000},
        {"already above", 7000, 100, 6000, "6xxx", 7000},
        {"passes the target", 5950, 100, 6000, "6xxix", 6050},
        // A threshold that never moves: the first step that changes nothing ends it.
        {"never moves", 5000, 0, 6000, "6xxix", 5000},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        r6tsim::Options o;
        o.thresholdMv = c.depart;
        o.thresholdStepMv = c.pas;
        brancherUnite(o);
        R6tComEcrireSeuils(0, c.cible);
        double retour = Timer();
        auto r = unite_->received();
        EXPECT_EQ(texte(r), c.octets);
        EXPECT_EQ(unite_->thresholdMv(), c.fin);
        pauseAvant(r, 2, 0.2);   // between the two first 'x'
        for (size_t i = 3; i < r.size(); ++i)
            if (r[i].byte == 'i')
                pauseAvant(r, i, i == 3 ? 0.2 : 0.05);
        pauseApres(r, retour, 0.2 + 0.2);   // after 'x', then the box's own pause
        EXPECT_EQ(R6tErreur(), 0);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Reglages, RangeWrittenAndGuarded) {
    brancherUnite();
    R6tComEcrireCalibre(0, 2);
    double retour = Timer();
    auto r = unite_->received();
    EXPECT_EQ(texte(r), "42");
    pauseApres(r, retour, 0.2 + 0.2);
    EXPECT_EQ(unite_->calibre(), 2);
    EXPECT_EQ(R6tG.calibre, 2);

    struct Cas {
        int calibre;
        const char *octets;
        int calibreFin, calibreEtalonne;
    };
    const Cas cas[] = {{1, "", 1, 2}, {2, "", 2, 2}, {0, "41", 1, 0}, {3, "41", 1, 0}, {-7, "41", 1, 0}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.calibre);
        unite_->clearReceived();
        R6tG.calibre = c.calibre;
        R6tG.calibratedCalibre = 2;
        R6tComVerifierCalibre(0);
        EXPECT_EQ(aides::recuApresPause(*unite_), c.octets);
        EXPECT_EQ(R6tG.calibre, c.calibreFin);
        EXPECT_EQ(R6tG.calibratedCalibre, c.calibreEtalonne);
    }
}

TEST_F(Reglages, CalibrationRead) {
    r6tsim::Options o;
    const int calib[6] = {1000, 200, 3000, 400, 5000, 600};
    std::copy(calib, calib + 6, o.calib);
    brancherUnite(o);
    R6tComLireEtalon(1);
    double retour = Timer();
    auto r = unite_->received();
    EXPECT_EQ(texte(r), "3x");
    pauseApres(r, retour, 0.2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(R6tG.calib[i], calib[i]) << i;

    // Without leaving, the unit stays in the calibration sub-menu.
    unite_->clearReceived();
    std::fill(R6tG.calib, R6tG.calib + 6, 0);
    R6tComLireEtalon(0);
    EXPECT_EQ(texte(unite_->received()), "3");
    EXPECT_EQ(R6tG.calib[5], 600);
}

TEST_F(Reglages, PendingErrorSkipsTheAnswers) {
    brancherUnite();
    R6tFormerErreur(R6T_ERR_IHM, "avant", "");
    // The menu commands still go; their answers, steps and reads do not.
    R6tComLireEtalon(1);
    std::string calibOnly = texte(unite_->received());
    EXPECT_EQ(calibOnly, "3");
    CloseCom(aides::PORT_ESSAI);
    R6tDeplanter();

    brancherUnite();
    R6tFormerErreur(R6T_ERR_IHM, "avant", "");
    R6tComEcrireParam(0, 3, "X----", 50);
    EXPECT_EQ(texte(unite_->received()), "527x");
    // The record takes the requested mode and mask all the same.
    EXPECT_EQ(R6tG.mode, 3);
    EXPECT_STREQ(R6tG.channels, "X----");
    EXPECT_STREQ(R6tErreurTitre(), "avant");
}

TEST_F(Reglages, MenuCommandsNeedAConnectedIdleUnit) {
    brancherUnite();
    R6tG.measuring = 1;
    R6tComGoTo('3');
    R6tG.measuring = 0;
    R6tG.connected = 0;
    R6tComGoTo('3');
    R6tComEcrireChoix(2);
    R6tComEcrireCanaux("XYZBR");
    R6tComReglerFrequence(20);
    R6tComReglerSeuils(9000);
    R6tComLireFrequence(1);
    EXPECT_EQ(R6tComLireVal(), 0);
    EXPECT_EQ(aides::recuApresPause(*unite_), "");
}

TEST_F(Reglages, StartMeasuring) {
    struct Cas {
        int mode;
        const char *octets;
    };
    const Cas cas[] = {{1, "1"}, {3, "1S"}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.mode);
        r6tsim::Options o;
        o.mode = c.mode;
        brancherUnite(o);
        std::strcpy(R6tG.ack, "none");
        R6tComGoTo('1');
        EXPECT_EQ(texte(unite_->received()), c.octets);
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(unite_->measuring());
        EXPECT_STREQ(R6tG.ack, c.mode == 3 ? "#R" : "none");
        // Measuring: no further command is sent.
        unite_->clearReceived();
        R6tComGoTo('1');
        R6tComGoTo('M');
        EXPECT_EQ(aides::recuApresPause(*unite_), "");
        CloseCom(aides::PORT_ESSAI);
        R6tG.measuring = 0;
    }
}

// Acknowledgements the simulated unit does not give, from a scripted peer.
TEST_F(Liaison, BinaryStartWithABadAcknowledgement) {
    struct Cas {
        const char *nom, *surUn, *surS;
        const char *envoye;
        const char *ack;
        bool mesure;
    };
    const Cas cas[] = {
        {"accepted", "1\r#R$", "#R$", "1S", "#R", true},
        {"leading blanks", "1\r \r\n#R extra$", " #R$", "1S", "#R", true},
        {"another word", "1\r#X$", "", "1 ", "#X", false},
        {"a longer word", "1\r#Rx$", "", "1 ", "#Rx", false},
        {"word cut to its field", "1\r#RRRRRRRRRRRRRRRRRRRR$", "", "1 ", "#RRRRRRRRRRRRRR", false},
        {"second one missing", "1\r#R$", "", "1S", "#R", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        aides::configNeuve();
        aides::LigneScriptee l;
        ASSERT_TRUE(l.ouvrir());
        aides::brancher(aides::PORT_ESSAI, l.chemin());
        l.surOctet('1', c.surUn);
        if (*c.surS)
            l.surOctet('S', c.surS);
        ASSERT_TRUE(ouvrirPort());
        R6tG.mode = 3;
        R6tComGoTo('1');
        EXPECT_EQ(l.recu(), c.envoye);
        EXPECT_STREQ(R6tG.ack, c.ack);
        EXPECT_EQ(R6tG.measuring, c.mesure ? 1 : 0);
        EXPECT_EQ(R6tErreur(), 0);
        CloseCom(aides::PORT_ESSAI);
        R6tG.measuring = 0;
    }
}

TEST_F(Liaison, SpaceAfterARefusedAcknowledgementIsFollowedByAPause) {
    aides::LigneScriptee &l = demarrerLigne();
    l.surOctet('1', "1\r#X$");
    ASSERT_TRUE(ouvrirPort());
    R6tG.mode = 3;
    double t0 = Timer();
    R6tComGoTo('1');
    double duree = Timer() - t0;
    EXPECT_EQ(l.recu(), "1 ");
    EXPECT_GE(duree, 0.2 - aides::GIGUE);
    EXPECT_LT(duree, 0.2 + aides::MARGE);
}

// The sixth line after 'x', 'x' holds no value: the threshold counts as 0 and
// the stepping begins at once.
TEST_F(Liaison, ThresholdWithoutItsValueLine) {
    aides::LigneScriptee &l = demarrerLigne();
    l.surOctet('6', "6\r");
    l.surOctet('x', "a\rb\rc\rd\re\rMillivolts: none\r");
    l.surOctet('i', "Millivolts: 5900 \r");
    ASSERT_TRUE(ouvrirPort());
    R6tComEcrireSeuils(0, 6000);
    // One step reports 5900, the next the same value, which ends it.
    EXPECT_EQ(l.recu(), "6xxiix");
    EXPECT_EQ(R6tErreur(), 0);
}

}  // namespace
