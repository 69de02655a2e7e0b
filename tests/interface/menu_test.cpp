// The unit's menu protocol against the simulated unit: the bytes sent with
// the pauses asked between them, and the fields of the record that the
// replies fill. How each line decodes is in decodage_test.cpp.
#include "liaison.h"

#include <cstring>

namespace {

using aides::fois;
using aides::journal;
using aides::Liaison;
using aides::recu;
using aides::texte;

// An answer byte followed by its pause.
std::string reponse(char octet) { return std::string(1, octet) + "(0.2)"; }
// Stepping bytes, each preceded by its pause.
std::string pas(int n, char octet) { return fois(n, std::string("(0.05)") + octet); }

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
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(texte(unite_->received()), "");
}

// The lines reach the record through the link; their decoding, line by line,
// is in the tables of decodage_test.cpp.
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
        EXPECT_EQ(journal(), "M");
        EXPECT_EQ(recu(*unite_), "M");
        EXPECT_EQ(R6tErreur(), 0);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Liaison, MenuWithoutEchoOrIdentity) {
    // Silent unit: the echo is missing, the read ends at once with 0.
    r6tsim::Options o;
    o.silent = true;
    demarrerUnite(o);
    ASSERT_TRUE(ouvrirPort());
    std::strcpy(R6tG.deviceName, "avant");
    EXPECT_EQ(R6tComLireMenu(0), 0);
    EXPECT_STREQ(R6tG.deviceName, "avant");
    EXPECT_EQ(journal(), "M{1}");   // one time-out, not eleven
    CloseCom(aides::PORT_ESSAI);

    // A unit that stops after two lines: the identity is not read, result 0.
    r6tsim::Options deux;
    deux.stopAfterLines = 2;
    demarrerUnite(deux);
    ASSERT_TRUE(ouvrirPort());
    EXPECT_EQ(R6tComLireMenu(0), 0);
    EXPECT_STREQ(R6tG.deviceName, "avant");
    EXPECT_EQ(journal(), "M{1}");   // the echo and line 2, then no identity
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
        R6tComEcrireParam(0, R6tG.mode, c.masque, R6tG.frequency);
        // Five answers, each followed by its pause; the box closes with none.
        std::string attendu = "2";
        for (const char *r = c.reponses; *r; ++r)
            attendu += reponse(*r);
        EXPECT_EQ(journal(), attendu + "(0)");
        EXPECT_EQ(recu(*unite_), std::string("2") + c.reponses);
        EXPECT_EQ(unite_->channels(), c.unite);
        EXPECT_STREQ(R6tG.channels, c.masque);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Reglages, DisplayModeHasTwoPauses) {
    brancherUnite();
    R6tComEcrireParam(0, 3, "XYZB-", 100);
    EXPECT_EQ(journal(), "5" + reponse('3') + "(0.2)" "(0)");
    EXPECT_EQ(recu(*unite_), "53");
    EXPECT_EQ(unite_->mode(), 3);
    EXPECT_EQ(R6tG.mode, 3);
}

TEST_F(Reglages, NothingDiffersNothingSent) {
    brancherUnite();
    R6tComEcrireParam(0, 1, "XYZB-", 100);
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(texte(unite_->received()), "");
}

TEST_F(Reglages, SettingsWrittenInOrder) {
    r6tsim::Options o;
    o.mode = 1;
    o.channels = "XYZB-";
    brancherUnite(o);
    R6tComEcrireParam(0, 3, "X-Z--", 50);
    EXPECT_EQ(journal(), "5" + reponse('3') + "(0.2)" "2" + reponse('y') + reponse('n') + reponse('y') +
                             reponse('n') + reponse('n') + "7" + pas(1, 'd') + reponse('x') + reponse('x') +
                             "(0)");
    EXPECT_EQ(recu(*unite_), "53" "2ynynn" "7d" "xx");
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
        // Each step preceded by its pause, then the two 'x' each followed
        // by one; the box closes with none.
        std::string attendu;
        for (const char *b = c.octets; *b; ++b)
            attendu += *b == 'x' ? reponse('x') : *b == '7' ? "7" : pas(1, *b);
        if (!attendu.empty())
            attendu += "(0)";
        EXPECT_EQ(journal(), attendu);
        EXPECT_EQ(recu(*unite_), c.octets);
        EXPECT_EQ(R6tG.frequency, c.fin);
        EXPECT_EQ(unite_->frequency(), c.fin);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Reglages, ThresholdStepping) {
    struct Cas {
        const char *nom;
        int depart, pas, cible;
        int etapes;   // 'i' sent
        int fin;
    };
    const Cas cas[] = {
        {"raised to the target", 5000, 100, 6000, 10, 6000},
        {"already above", 7000, 100, 6000, 0, 7000},
        {"passes the target", 5950, 100, 6000, 1, 6050},
        // A threshold that never moves: the first step that changes nothing ends it.
        {"never moves", 5000, 0, 6000, 1, 5000},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        r6tsim::Options o;
        o.thresholdMv = c.depart;
        o.thresholdStepMv = c.pas;
        brancherUnite(o);
        R6tComEcrireSeuils(0, c.cible);
        // 'x', 'x', the steps, 'x', then the box's own pause.
        EXPECT_EQ(journal(), "6" + reponse('x') + reponse('x') + pas(c.etapes, 'i') + reponse('x') + "(0.2)");
        EXPECT_EQ(recu(*unite_), "6xx" + std::string(size_t(c.etapes), 'i') + "x");
        EXPECT_EQ(unite_->thresholdMv(), c.fin);
        EXPECT_EQ(R6tErreur(), 0);
        CloseCom(aides::PORT_ESSAI);
    }
}

TEST_F(Reglages, RangeWrittenAndGuarded) {
    brancherUnite();
    R6tComEcrireCalibre(0, 2);
    EXPECT_EQ(journal(), "4" + reponse('2') + "(0.2)");   // the answer's pause, then the box's
    EXPECT_EQ(recu(*unite_), "42");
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
        effacer();
        R6tG.calibre = c.calibre;
        R6tG.calibratedCalibre = R6T_CALIBRE_6G;
        R6tComVerifierCalibre(0);
        EXPECT_EQ(journal(), *c.octets ? "4" + reponse('1') + "(0.2)" : "");
        EXPECT_EQ(recu(*unite_), c.octets);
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
    EXPECT_EQ(journal(), "3" + reponse('x'));
    EXPECT_EQ(recu(*unite_), "3x");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(R6tG.calib[i], calib[i]) << i;

    // Without leaving, the unit stays in the calibration sub-menu.
    effacer();
    std::fill(R6tG.calib, R6tG.calib + 6, 0);
    R6tComLireEtalon(0);
    EXPECT_EQ(journal(), "3");
    EXPECT_EQ(recu(*unite_), "3");
    EXPECT_EQ(R6tG.calib[5], 600);
}

TEST_F(Reglages, PendingErrorSkipsTheAnswers) {
    brancherUnite();
    R6tFormerErreur(R6T_ERR_IHM, "avant", "");
    // The menu commands still go; their answers, steps and reads do not.
    R6tComLireEtalon(1);
    EXPECT_EQ(journal(), "3");
    EXPECT_EQ(recu(*unite_), "3");
    CloseCom(aides::PORT_ESSAI);
    R6tDeplanter();

    brancherUnite();
    R6tFormerErreur(R6T_ERR_IHM, "avant", "");
    R6tComEcrireParam(0, 3, "X----", 50);
    // The mode's own pause stays; the mode sub-menu, left without its
    // answer, takes '2' for one, so that echo times out; the frequency is
    // read once and left.
    EXPECT_EQ(journal(), "5(0.2)" "2{1}" "7" + reponse('x') + "(0)");
    EXPECT_EQ(recu(*unite_), "527x");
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
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(texte(unite_->received()), "");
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
        EXPECT_EQ(journal(), c.octets);   // no pause
        EXPECT_EQ(recu(*unite_), c.octets);
        EXPECT_EQ(R6tG.measuring, 1);
        EXPECT_TRUE(unite_->measuring());
        EXPECT_STREQ(R6tG.ack, c.mode == 3 ? "#R" : "none");
        // Measuring: no further command is sent.
        effacer();
        R6tComGoTo('1');
        R6tComGoTo('M');
        EXPECT_EQ(journal(), "");
        EXPECT_EQ(texte(unite_->received()), "");
        CloseCom(aides::PORT_ESSAI);
        R6tG.measuring = 0;
    }
}

// Acknowledgements the simulated unit does not give, from a scripted peer;
// the words that are accepted or refused are in decodage_test.cpp.
TEST_F(Liaison, BinaryStartWithABadAcknowledgement) {
    struct Cas {
        const char *nom, *surUn, *surS;
        const char *envoye, *journal;
        const char *ack;
        bool mesure;
    };
    // A refused acknowledgement: ' ' and its pause; a missing one: the time-out.
    const Cas cas[] = {
        {"accepted", "1\r#R$", "#R$", "1S", "1S", "#R", true},
        {"another word", "1\r#X$", "", "1 ", "1 (0.2)", "#X", false},
        {"second one missing", "1\r#R$", "", "1S", "1S{1}", "#R", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        aides::configNeuve();
        aides::LigneScriptee l;
        ASSERT_TRUE(l.ouvrir());
        aides::oublierJournal();
        aides::brancher(aides::PORT_ESSAI, l.chemin());
        l.surOctet('1', c.surUn);
        if (*c.surS)
            l.surOctet('S', c.surS);
        ASSERT_TRUE(ouvrirPort());
        R6tG.mode = R6T_MODE_BIN;
        R6tComGoTo('1');
        EXPECT_EQ(journal(), c.journal);
        EXPECT_EQ(recu(l), c.envoye);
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
    R6tG.mode = R6T_MODE_BIN;
    R6tComGoTo('1');
    EXPECT_EQ(journal(), "1" + reponse(' '));
    EXPECT_EQ(recu(l), "1 ");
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
    EXPECT_EQ(journal(), "6" + reponse('x') + reponse('x') + pas(2, 'i') + reponse('x') + "(0.2)");
    EXPECT_EQ(recu(l), "6xxiix");
    EXPECT_EQ(R6tErreur(), 0);
}

}  // namespace
