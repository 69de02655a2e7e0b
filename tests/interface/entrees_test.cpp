// Bad input from the unit: no terminator, lines of any length, bytes of any
// value, frames cut short, a unit that hangs up. None may crash, overrun a
// buffer or leave a field of the record without its zero.
#include "liaison.h"

#include <cstring>
#include <random>

namespace {

using aides::journal;
using aides::Liaison;
using aides::PORT_ESSAI;

// Every text field of the record ends within its size.
void champsTermines() {
    EXPECT_LT(strnlen(R6tG.deviceName, sizeof R6tG.deviceName), sizeof R6tG.deviceName);
    EXPECT_LT(strnlen(R6tG.version, sizeof R6tG.version), sizeof R6tG.version);
    EXPECT_LT(strnlen(R6tG.channels, sizeof R6tG.channels), sizeof R6tG.channels);
    EXPECT_LT(strnlen(R6tG.ack, sizeof R6tG.ack), sizeof R6tG.ack);
}

class Entrees : public Liaison {
protected:
    aides::LigneScriptee &ligne() {
        aides::LigneScriptee &l = demarrerLigne();
        EXPECT_TRUE(ouvrirPort());
        return l;
    }
};

TEST_F(Entrees, LineWithoutTerminator) {
    aides::LigneScriptee &l = ligne();
    ASSERT_TRUE(l.envoyer("ABC"));
    EXPECT_EQ(R6tComReception(0, 13, 0), 0);
    EXPECT_STREQ(BufS, "ABC");
    EXPECT_EQ(R6tErreurRsG, RS232_Timeout);
    EXPECT_EQ(journal(), "{1}");   // ended by the link's time-out, once
}

// Waits until n bytes wait in the port's input queue.
bool enFile(int n) {
    return aides::attendre([n] { return GetInQLen(PORT_ESSAI) >= n; });
}

// A failed reception flushes what is left of the bad reply: the next
// reception takes the next answer, not the stale bytes.
TEST_F(Entrees, FailedReceptionFlushesTheStaleReply) {
    aides::LigneScriptee &l = ligne();
    struct Cas {
        const char *nom;
        std::string envoye;
        int compte;
        char attendu;
    };
    const Cas cas[] = {
        {"line with another first byte", "X\rSTALE\r", 0, 'M'},
        {"count with another first byte", "XYZSTALE\r", 3, '#'},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(l.envoyer(c.envoye));
        ASSERT_TRUE(enFile(int(c.envoye.size())));
        EXPECT_EQ(R6tComReception(c.compte, 13, c.attendu), 0);
        EXPECT_EQ(R6tErreurRsG, 0);
        ASSERT_TRUE(l.envoyer("ANSWER\r"));
        EXPECT_EQ(R6tComReception(0, 13, 0), 6);
        EXPECT_STREQ(BufS, "ANSWER");
    }
}

TEST_F(Entrees, LinesOfAnyLength) {
    aides::LigneScriptee &l = ligne();
    struct Cas {
        size_t longueur;
        std::vector<int> receptions;   // what each reception returns
    };
    const Cas cas[] = {
        {1, {1}},
        {4094, {4094}},
        {4095, {4095, 0}},           // the terminator is taken by the next reception
        {4096, {4095, 1}},
        {10000, {4095, 4095, 1810}},
        {20000, {4095, 4095, 4095, 4095, 3620}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.longueur);
        std::string ligneLongue(c.longueur, 'a');
        for (size_t i = 0; i < ligneLongue.size(); i += 7)
            ligneLongue[i] = char('0' + (i / 7) % 10);
        ASSERT_TRUE(l.envoyer(ligneLongue + "\r"));
        size_t pris = 0;
        for (int attendu : c.receptions) {
            int n = R6tComReception(0, 13, 0);
            EXPECT_EQ(n, attendu);
            if (n != attendu)
                break;
            EXPECT_EQ(BufS[n], 0);
            EXPECT_EQ(std::string(BufS, size_t(n)), ligneLongue.substr(pris, size_t(n)));
            pris += size_t(n);
        }
        EXPECT_EQ(R6tErreurRsG, 0);
        EXPECT_EQ(GetInQLen(PORT_ESSAI), 0);
    }
}

TEST_F(Entrees, BytesOfAnyValue) {
    aides::LigneScriptee &l = ligne();
    std::string tous;
    for (int b = 0; b < 256; ++b)
        if (b != 13)
            tous.push_back(char(b));
    ASSERT_TRUE(l.envoyer(tous + "\r"));
    ASSERT_EQ(R6tComReception(0, 13, 0), 255);
    EXPECT_EQ(std::memcmp(BufS, tous.data(), 255), 0);
    EXPECT_EQ(BufS[255], 0);
    // With '$' as terminator the line stops there.
    ASSERT_TRUE(l.envoyer(tous + "\r"));
    EXPECT_EQ(R6tComReception(0, 36, 0), 35);
}

// Replies made of random bytes to every command: the menu, the calibration,
// the frequency and threshold sub-menus, the acknowledgements, the text
// lines and the frames. Each reply holds at least the lines its command
// reads, so that no read waits for a time-out.
TEST_F(Entrees, RandomRepliesToEveryCommand) {
    aides::LigneScriptee &l = ligne();
    std::mt19937 alea(12345);
    auto auHasard = [&](size_t max) {
        std::uniform_int_distribution<size_t> longueur(0, max);
        std::uniform_int_distribution<int> octet(0, 255);
        std::string s(longueur(alea), '\0');
        for (char &c : s) {
            c = char(octet(alea));
            if (c == '\r' || c == '$')
                c = ' ';
        }
        return s;
    };
    // Beginnings of the lines that the patterns look for, so that the
    // random part also reaches the fields.
    const char *debuts[] = {"", "X=", " [2] Set Active Channels (", " [4] Sensor Range (",
                            " [5] Display Mode (", " [7] Set Output Frequency (", ": = ",
                            "Millivolts: ", "X Midpoint: ", "KORVANEL R-6T v", "#R", "X=1Y="};
    std::uniform_int_distribution<size_t> choix(0, sizeof debuts / sizeof *debuts - 1);
    auto lignes = [&](int n, size_t max, char fin = '\r') {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += debuts[choix(alea)] + auHasard(max) + fin;
        return r;
    };
    for (int tour = 0; tour < 8; ++tour) {
        SCOPED_TRACE(tour);
        const size_t max = tour < 4 ? 40 : 6000;
        l.surOctet('M', "M\r" + lignes(12, max));
        l.surOctet('3', "3\r" + lignes(6, max));
        l.surOctet('6', "6\r");
        l.surOctet('7', "7\r" + lignes(2, max));
        l.surOctet('x', lignes(7, max));
        l.surOctet('d', lignes(1, max));
        l.surOctet('i', lignes(1, max));
        l.surOctet('1', "1\r" + lignes(1, max, '$'));
        l.surOctet('S', lignes(1, max, '$'));
        R6tG.connected = 1;
        R6tG.measuring = 0;
        R6tDeplanter();
        R6tComLireMenu(0);
        champsTermines();
        R6tDeplanter();
        R6tComLireEtalon(1);
        R6tDeplanter();
        R6tComEcrireSeuils(0, 6000);
        R6tDeplanter();
        R6tG.frequency = 100;
        R6tComGoTo('7');
        R6tComReglerFrequence(tour % 2 ? 1 : 500);
        R6tDeplanter();
        R6tG.mode = tour % 2 ? R6T_MODE_BIN : R6T_MODE_GRA;
        R6tComGoTo('1');
        champsTermines();

        R6tG.measuring = 1;
        R6tG.mode = R6T_MODE_GRA;
        ASSERT_TRUE(l.envoyer(lignes(3, max)));
        R6tComLireMesure(0);
        R6tComLireMesure(1);
        ASSERT_TRUE(l.envoyer(lignes(1, max)));
        (void)R6tComLireVal();
        R6tBlocAcq acq{};
        acq.nAxes = 1 + tour % 3;
        acq.frequency = 100;
        for (int k = 0; k < 3; ++k)
            acq.axisIndex[k] = k;
        double out[8] = {};
        ASSERT_TRUE(l.envoyer(auHasard(max) + std::string(11, '#')));
        R6tLectureBinaire(&acq, out);
        R6tG.measuring = 0;
        champsTermines();
        EXPECT_EQ(BufS[R6T_BUFS_SIZE - 1], 0);
    }
}

TEST_F(Entrees, FramesCutShort) {
    aides::LigneScriptee &l = ligne();
    R6tG.measuring = 1;
    R6tComDebutTrames();
    R6tBlocAcq acq{};
    acq.nAxes = 3;
    acq.axisIndex[1] = 1;
    acq.axisIndex[2] = 2;
    acq.frequency = 100;
    double out[8] = {};
    ASSERT_TRUE(l.envoyer(std::string("#@\0\0\0\0\0\0\0\0\0", 11)));
    ASSERT_EQ(R6tLectureBinaire(&acq, out), 1);   // both counters at 0
    out[7] = 0.0;
    // 10 of 11 bytes, then nothing: a time-out, counted by both counters,
    // that withdraws nothing.
    ASSERT_TRUE(l.envoyer(std::string("#@\0\1\0\0\0\0\0\0", 10)));
    aides::oublierJournal();
    EXPECT_EQ(R6tLectureBinaire(&acq, out), 0);
    EXPECT_EQ(journal(), "{1}");
    EXPECT_EQ(R6tComEchecsTrame(), 1);
    EXPECT_EQ(R6tComEchecs(), 1);
    EXPECT_EQ(R6tComTrameRetiree(), 0);
    EXPECT_EQ(out[7], 0.0);
    EXPECT_EQ(std::memcmp(BufS, "#@\0\1", 4), 0);
}

TEST_F(Liaison, UnitThatHangsUp) {
    demarrerUnite();
    connecterUnite();
    R6tComGoTo('1');
    ASSERT_EQ(R6tG.measuring, 1);
    ASSERT_EQ(R6tComLireMesure(1), 1);
    unite_->hangUp();
    // A line that came before the hang-up is still read (the flush after it
    // empties the queue); the read that finds the port lost stops the
    // measurement, with the communication error pending at once.
    int lues = 0;
    while (R6tComLireMesure(1) == 1)
        ASSERT_LE(++lues, 1) << "the flush after a line empties the queue";
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(R6tComLireMesure(1), 0) << "no further read";
    EXPECT_EQ(R6tComEchecs(), 1);
    EXPECT_EQ(R6tErreurRsG, RS232_PortLost);
    EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT DE COMMUNICATION AVEC R-6T");
    EXPECT_STREQ(R6tErreurMessage(), GetRS232ErrorString(RS232_PortLost));
    // The disconnection still ends, with the port closed.
    R6tComQuitter(0);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(R6tErreurRsG, 0);
}

}  // namespace
