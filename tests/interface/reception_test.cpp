// The serial link's send and receive: replies, failures and their counter.
#include "liaison.h"

#include <cstring>

namespace {

using aides::attendre;
using aides::journal;
using aides::Liaison;
using aides::PORT_ESSAI;
using aides::recu;

// Enters the frequency sub-menu of the unit: every 'i' then gives one line
// beginning with ':', so a reception can be made to succeed on an expected
// byte or to fail at once on a wrong one.
class Compteur : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        demarrerUnite();
        connecterUnite();
        ASSERT_EQ(R6tComEchecs(), 0);
        R6tComEmissionByte('7');
        ASSERT_GT(R6tComReception(0, 13, '7'), 0);
        ASSERT_GT(R6tComReception(0, 13, ':'), 0);   // ": = 100Hz"
    }
    // One line of the sub-menu read with an expected first byte.
    int pas(char attendu) {
        R6tComEmissionByte('i');
        return R6tComReception(0, 13, attendu);
    }
};

TEST_F(Compteur, EchoSuccessesDoNotClearTheCount) {
    EXPECT_EQ(pas('Q'), 0);
    EXPECT_EQ(R6tComEchecs(), 1);
    EXPECT_GT(pas(':'), 0);
    EXPECT_EQ(R6tComEchecs(), 1);
    EXPECT_EQ(pas('Q'), 0);
    EXPECT_EQ(R6tComEchecs(), 2);
    EXPECT_GT(pas(':'), 0);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(pas('Q'), 0);
    // The third failure raises the error and starts the count again.
    EXPECT_EQ(R6tComEchecs(), 0);
    EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !");
    EXPECT_STREQ(R6tErreurMessage(),
                 "Un échange de données entre votre PC et R-6T a échoué :\n"
                 "- Vérifier l'alimentation du R-6T ;\n"
                 "- Vérifier la liaison entre le R-6T et votre PC ;- Déconnecter votre communication.");
}

TEST_F(Compteur, PlainReplyClearsTheCount) {
    EXPECT_EQ(pas('Q'), 0);
    EXPECT_EQ(pas('Q'), 0);
    EXPECT_EQ(R6tComEchecs(), 2);
    EXPECT_GT(pas(0), 0);
    EXPECT_EQ(R6tComEchecs(), 0);
    EXPECT_EQ(pas('Q'), 0);
    EXPECT_EQ(pas('Q'), 0);
    EXPECT_EQ(R6tErreur(), 0);
}

TEST_F(Liaison, LineIsStoredWithoutItsTerminator) {
    demarrerUnite();
    connecterUnite();
    std::memset(BufS, 'Z', sizeof BufS);
    R6tComEmissionByte('7');
    EXPECT_EQ(R6tComReception(0, 13, '7'), 1);
    EXPECT_STREQ(BufS, "7");
    EXPECT_EQ(R6tComReception(0, 13, 0), 9);
    EXPECT_STREQ(BufS, ": = 100Hz");
    // The whole buffer is cleared before each reception.
    for (size_t i = 9; i < sizeof BufS; ++i)
        ASSERT_EQ(BufS[i], 0) << i;
    EXPECT_EQ(R6tErreurRsG, 0);
    EXPECT_EQ(journal(), "7");
    EXPECT_EQ(recu(*unite_), "7");
}

TEST_F(Liaison, ReplyLongerThanTheBufferIsCutAndContinued) {
    r6tsim::Options o;
    o.makerWord = std::string(5000, 'A');
    demarrerUnite(o);
    ASSERT_TRUE(ouvrirPort());
    R6tComEmissionByte('M');
    ASSERT_GT(R6tComReception(0, 13, 'M'), 0);
    ASSERT_GT(R6tComReception(0, 13, 0), 0);   // the line before the identity
    EXPECT_EQ(R6tComReception(0, 13, 0), 4095);
    EXPECT_EQ(std::string(BufS), std::string(4095, 'A'));
    EXPECT_EQ(BufS[4095], 0);
    EXPECT_EQ(R6tErreurRsG, 0);
    // The next reception takes the rest of the line.
    EXPECT_EQ(R6tComReception(0, 13, 0), 905 + 10);
    EXPECT_EQ(std::string(BufS), std::string(905, 'A') + " R-6T v4.2");
}

TEST_F(Liaison, ShortFixedCountReadFailsAndKeepsWhatCame) {
    demarrerUnite();
    connecterUnite();
    R6tComEmissionByte('7');   // the unit answers "7\r: = 100Hz\r", 12 bytes
    EXPECT_EQ(R6tComReception(20, 0, 0), 0);
    EXPECT_EQ(std::string(BufS, 12), "7\r: = 100Hz\r");
    EXPECT_EQ(BufS[12], 0);
    EXPECT_NE(R6tErreurRsG, 0);
    EXPECT_EQ(R6tComEchecs(), 1);
    EXPECT_EQ(journal(), "7{1}");   // the read ended by the link's time-out
}

TEST_F(Liaison, FixedCountReadSucceedsOnTheExactCount) {
    demarrerUnite();
    connecterUnite();
    R6tComEmissionByte('7');
    EXPECT_EQ(R6tComReception(12, 0, '7'), 12);
    EXPECT_EQ(std::string(BufS, 12), "7\r: = 100Hz\r");
    EXPECT_EQ(R6tErreurRsG, 0);
}

TEST_F(Liaison, SendFlushesWhatWasNotRead) {
    demarrerUnite();
    connecterUnite();
    R6tComEmissionByte('7');
    ASSERT_GT(R6tComReception(0, 13, '7'), 0);
    // ": = 100Hz" stays unread; the next command's reply comes first.
    ASSERT_TRUE(attendre([] { return GetInQLen(PORT_ESSAI) >= 10; }));
    R6tComEmissionByte('i');
    EXPECT_GT(R6tComReception(0, 13, 0), 0);
    EXPECT_STREQ(BufS, ": = 150Hz");
}

TEST_F(Liaison, ExpectedByteTests) {
    aides::LigneScriptee &l = demarrerLigne();
    ASSERT_TRUE(ouvrirPort());
    struct Cas {
        const char *envoye;
        char attendu;
        int resultat;
    };
    const Cas cas[] = {
        {"M\r", 'M', 1},       {"Mx\r", 'M', 2},  {"m\r", 'M', 0}, {"\r", 'M', 0},
        {"\r", 0, 0},          {"xyz\r", 0, 3},   {"#R$", 0, 2},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.envoye);
        int terminateur = std::strchr(c.envoye, '$') ? 36 : 13;
        ASSERT_TRUE(l.envoyer(c.envoye));
        EXPECT_EQ(R6tComReception(0, terminateur, c.attendu), c.resultat);
        EXPECT_EQ(R6tErreurRsG, 0);
    }
}

TEST_F(Liaison, EmptyLineWithAnExpectedByteCountsAsAFailure) {
    aides::LigneScriptee &l = demarrerLigne();
    ASSERT_TRUE(ouvrirPort());
    ASSERT_TRUE(l.envoyer("ok\r"));
    ASSERT_GT(R6tComReception(0, 13, 0), 0);
    ASSERT_EQ(R6tComEchecs(), 0);
    ASSERT_TRUE(l.envoyer("\r"));
    EXPECT_EQ(R6tComReception(0, 13, 'M'), 0);
    EXPECT_EQ(R6tComEchecs(), 1);
    // An empty line without an expected byte is no failure, but gives 0.
    ASSERT_TRUE(l.envoyer("\r"));
    EXPECT_EQ(R6tComReception(0, 13, 0), 0);
    EXPECT_EQ(R6tComEchecs(), 0);
}

TEST_F(Liaison, SendRecordsTheWriteAndSendsOneByte) {
    aides::LigneScriptee &l = demarrerLigne();
    ASSERT_TRUE(ouvrirPort());
    R6tErreurRsG = -99;
    R6tComEmissionByte('\xE9');
    EXPECT_EQ(R6tErreurRsG, 0);
    R6tComEmissionStr("ab\0c", 4);
    EXPECT_EQ(journal(), "\\xE9ab\\x00c");
    EXPECT_EQ(recu(l), std::string("\xE9" "ab\0c", 5));
    EXPECT_EQ(R6tErreur(), 0);
}

// A port whose status never clears (here: the unit hung up) takes no byte:
// after the status wait the error is pending, and the last code is kept as
// no write was made.
TEST_F(Liaison, SendOnAPortThatStaysBusy) {
    aides::LigneScriptee &l = demarrerLigne();
    ASSERT_TRUE(ouvrirPort());
    l.raccrocher();
    ASSERT_TRUE(attendre([] { return GetComStat(PORT_ESSAI) != 0; }));
    R6tErreurRsG = -77;
    const double t0 = Timer();
    R6tComEmissionByte('M');
    const double duree = Timer() - t0;
    // The status is polled for half a second (at least), then nothing is written.
    EXPECT_GE(duree, 0.5);
    EXPECT_LT(duree, aides::ATTENTE_MAX);
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(R6tErreurRsG, -77);
    EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT DE COMMUNICATION AVEC R-6T");
    EXPECT_STREQ(R6tErreurMessage(),
                 "Communication non opérationnelle avant émission, port non libre.");
}

}  // namespace
