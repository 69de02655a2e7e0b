// Binary frames that cannot be measures, and the time base across the wraps
// of the unit's 16-bit counter: the counter's arithmetic, frames from a
// scripted peer, frames and whole runs from the simulated unit with its
// fault modes (bad frames, dropped bytes) and a counter that starts near
// its wrap. Which frames are good and what they decode to is in the tables
// of decodage_test.cpp.
#include "liaison.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "interface/R6tDyn.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

extern int R6tQuitG;

namespace {

using aides::Liaison;
using aides::PORT_ESSAI;

// ---- the counter's arithmetic ----------------------------------------------------------

struct Suite {
    const char *nom;
    std::vector<int> compteurs;
    std::vector<long long> rangs;   // -1: out of step, a bad frame
};

void PrintTo(const Suite &s, std::ostream *os) { *os << s.nom; }

class SuiteTrames : public ::testing::TestWithParam<Suite> {};

TEST_P(SuiteTrames, RankOfEachCounter) {
    const Suite &c = GetParam();
    ASSERT_EQ(c.compteurs.size(), c.rangs.size());
    R6tSuiteTrames s;
    R6tComSuiteDebut(&s);
    for (size_t i = 0; i < c.compteurs.size(); ++i)
        EXPECT_EQ(R6tComSuiteRang(&s, c.compteurs[i]), c.rangs[i]) << "counter " << i << ": " << c.compteurs[i];
}

const int PAS = R6T_PAS_COMPTEUR_MAX;

INSTANTIATE_TEST_SUITE_P(
    Cas, SuiteTrames,
    ::testing::Values(
        Suite{"InStep", {0, 1, 2, 3}, {0, 1, 2, 3}},
        Suite{"FirstFrameAnywhere", {65500, 65501}, {65500, 65501}},
        Suite{"Wrap", {65534, 65535, 0, 1}, {65534, 65535, 65536, 65537}},
        Suite{"WrapAcrossLostFrames", {65530, 3, 4}, {65530, 65539, 65540}},
        Suite{"LargestStep", {10, 10 + PAS, 11 + PAS}, {10, 10 + PAS, 11 + PAS}},
        Suite{"LargestStepAcrossTheWrap", {65000, (65000 + PAS) & 0xFFFF}, {65000, 65000 + PAS}},
        // After a counter out of step the next is measured from the last good one.
        Suite{"StepTooLarge", {10, 11 + PAS, 11}, {10, -1, 11}},
        Suite{"StepTooLargeAcrossTheWrap", {65000, (65001 + PAS) & 0xFFFF, (65000 + PAS) & 0xFFFF},
              {65000, -1, 65000 + PAS}},
        Suite{"Repeated", {5, 5, 6}, {5, -1, 6}},
        Suite{"Backwards", {100, 99, 40, 101}, {100, -1, -1, 101}},
        Suite{"BackwardsAcrossTheWrap", {3, 65535, 4}, {3, -1, 4}},
        Suite{"JumpOfThousands", {19862, 39175, 19863}, {19862, -1, 19863}}),
    [](const ::testing::TestParamInfo<Suite> &i) { return std::string(i.param.nom); });

TEST(SuiteTramesTours, EveryWrapIsCounted) {
    R6tSuiteTrames s;
    R6tComSuiteDebut(&s);
    long long attendu = 0;
    for (int k = 0; k <= 3 * 65536 / PAS; ++k, attendu += PAS)
        ASSERT_EQ(R6tComSuiteRang(&s, int(attendu & 0xFFFF)), attendu) << k;
    EXPECT_EQ(s.tours, 3);
    // A new stream starts again from its first counter.
    R6tComSuiteDebut(&s);
    EXPECT_EQ(R6tComSuiteRang(&s, 7), 7);
}

// ---- frames from a scripted peer --------------------------------------------------------

std::string trame(int compteur, std::initializer_list<int> bruts) {
    std::string f = {'#', '@', char(compteur >> 8), char(compteur & 0xFF)};
    for (int b : bruts) {
        f.push_back(char(b >> 8));
        f.push_back(char(b & 0xFF));
    }
    f.push_back('\x5C');
    return f;
}

class TramesScriptees : public Liaison {
protected:
    aides::LigneScriptee &mesurer() {
        aides::LigneScriptee &l = demarrerLigne();
        l.surOctet('1', "1\r#R$");
        l.surOctet('S', "#R$");
        EXPECT_TRUE(ouvrirPort());
        R6tG.mode = R6T_MODE_BIN;
        R6tComGoTo('1');
        EXPECT_EQ(R6tG.measuring, 1);
        const int calib[6] = {2048, 410, 2048, 410, 2048, 410};
        std::copy(calib, calib + 6, R6tG.calib);
        return l;
    }
};

// Each frame follows a good frame with counter 100 and raw counts 2048; a bad
// one is refused as a wrong header is: nothing written, counted, flushed.
TEST_F(TramesScriptees, FramesThatCannotBeMeasures) {
    aides::LigneScriptee &l = mesurer();
    struct Cas {
        const char *nom;
        std::string trame;
        int nAxes;
        bool bonne;
        double temps;
    };
    const Cas cas[] = {
        {"highest raw count", trame(101, {4095}), 1, true, 1.01},
        {"raw count above 12 bits", trame(101, {4096}), 1, false, 0},
        {"last axis above 12 bits", trame(101, {2048, 2048, 0xF00A}), 3, false, 0},
        {"samples skipped", trame(140, {2048}), 1, true, 1.40},
        {"step too large", trame(101 + PAS, {2048}), 1, false, 0},
        {"same counter", trame(100, {2048}), 1, false, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tComDebutTrames();
        R6tDeplanter();
        R6tBlocAcq acq{};
        acq.nAxes = c.nAxes;
        for (int k = 0; k < 3; ++k)
            acq.axisIndex[k] = k;
        acq.frequency = 100;
        double out[8] = {};
        ASSERT_TRUE(l.envoyer(trame(100, {2048, 2048, 2048}).substr(0, size_t(2 * c.nAxes + 4)) + '\x5C'));
        ASSERT_EQ(R6tLectureBinaire(&acq, out), 1);
        ASSERT_EQ(out[7], 1.0);
        ASSERT_TRUE(l.envoyer(c.trame));
        double vu[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        const int echecs = R6tComEchecsTrame();
        EXPECT_EQ(R6tLectureBinaire(&acq, vu), c.bonne ? 1 : 0);
        if (c.bonne) {
            EXPECT_DOUBLE_EQ(vu[7], c.temps);
            EXPECT_EQ(R6tComEchecsTrame(), 0);
        } else {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(vu[i], 9.0) << "slot " << i;
            EXPECT_EQ(R6tComEchecsTrame(), echecs + 1);
            EXPECT_EQ(GetInQLen(PORT_ESSAI), 0);
        }
        EXPECT_EQ(R6tErreur(), 0);
    }
}

// The converter's top follows the unit's midpoint: a unit whose midpoint
// stands at 32768 gives every 16-bit count, and none of its frames is refused
// (decodage_test.cpp).
TEST(BrutMax, FollowsTheMidpointOfEachAxis) {
    aides::configNeuve();
    struct Cas {
        int milieu, haut;
    } cas[] = {{2048, 4095}, {1900, 4095}, {2049, 8191}, {1024, 2047}, {32768, 65535},
               {32358, 65535}, {1, 1}, {0, 65535}, {-5, 65535}, {40000, 65535}};
    for (const Cas &c : cas) {
        for (int axe = 0; axe < 3; ++axe) {
            R6tG.calib[2 * axe] = c.milieu;
            EXPECT_EQ(R6tComBrutMax(axe), c.haut) << "midpoint " << c.milieu << ", axis " << axe;
        }
    }
    EXPECT_EQ(R6tComBrutMax(3), 65535);
}

// Three frames in a row that cannot be measures raise the error, as three
// wrong headers do; a good frame between them starts the count again.
TEST_F(TramesScriptees, ThreeInARowRaiseTheError) {
    aides::LigneScriptee &l = mesurer();
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 100;
    struct Pas {
        std::string trame;
        int resultat, echecs, erreur;
    };
    const Pas pas[] = {
        {trame(10, {2048}), 1, 0, 0},   {trame(10, {2048}), 0, 1, 0}, {trame(11, {5000}), 0, 2, 0},
        {trame(12, {2048}), 1, 0, 0},   {trame(9, {2048}), 0, 1, 0},  {trame(13, {0x4000}), 0, 2, 0},
        {trame(30000, {2048}), 0, 0, R6T_ERR_COM},
    };
    int i = 0;
    for (const Pas &p : pas) {
        SCOPED_TRACE(i++);
        double out[8] = {};
        ASSERT_TRUE(l.envoyer(p.trame));
        EXPECT_EQ(R6tLectureBinaire(&acq, out), p.resultat);
        EXPECT_EQ(R6tComEchecsTrame(), p.echecs);
        EXPECT_EQ(R6tErreur(), p.erreur);
    }
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !");
}

// ---- frames from the simulated unit ----------------------------------------------------

struct Flux {
    const char *nom;
    int mauvaiseChaque;   // bad frames, every n-th (0: none)
};

void PrintTo(const Flux &f, std::ostream *os) { *os << f.nom; }

class TramesUnite : public Liaison, public ::testing::WithParamInterface<Flux> {};

// Frames read one by one across the counter's wrap: only frames with a wrong
// header are refused (every good frame the reader gets is kept), and the
// time runs on past the wrap. When the unit's frames come in bursts (a busy
// machine), the flush after a bad frame can leave the next bad one first in
// line and three in a row raise the link's error: it is cleared and the
// reading goes on.
TEST_P(TramesUnite, EveryGoodFrameIsKeptAcrossTheWrap) {
    const Flux &c = GetParam();
    r6tsim::Options o;
    o.mode = 3;
    o.channels = "X----";
    o.frequency = 350;
    o.badFrameEvery = c.mauvaiseChaque;
    o.firstCounter = 65400;
    demarrerUnite(o);
    connecterUnite();
    R6tComLireEtalon(1);
    R6tComGoTo('1');
    ASSERT_EQ(R6tG.measuring, 1);
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 350;
    long long precedent = -1;
    int bonnes = 0, mauvaises = 0, erreurs = 0;
    while (bonnes < 300 && mauvaises < 1000) {
        double out[8] = {};
        if (R6tLectureBinaire(&acq, out) == 1) {
            const long long rang = std::llround(out[7] * 350);
            ASSERT_EQ(out[7], rang * (1.0 / 350)) << bonnes;
            if (precedent < 0) {
                EXPECT_GE(rang, 65400);
            } else if (c.mauvaiseChaque == 0) {
                ASSERT_EQ(rang, precedent + 1) << bonnes;
            } else {
                ASSERT_GT(rang, precedent) << bonnes;
            }
            ASSERT_LE(std::fabs(out[0]), 1.2) << bonnes;
            precedent = rang;
            ++bonnes;
        } else {
            // What was refused is what the unit sent as a bad frame.
            ++mauvaises;
            ASSERT_FALSE(BufS[0] == '#' && BufS[1] == '@') << "a frame with its header refused, after "
                                                            << bonnes << " good ones";
            if (R6tErreur() != 0) {
                ++erreurs;
                R6tDeplanter();
            }
        }
    }
    EXPECT_EQ(bonnes, 300);
    EXPECT_GT(precedent, 65535) << "the time runs on past the wrap";
    if (c.mauvaiseChaque == 0) {
        EXPECT_EQ(mauvaises, 0);
        EXPECT_EQ(erreurs, 0);
    } else {
        EXPECT_GT(mauvaises, 0);
    }
    R6tComQuitterMesure();
}

INSTANTIATE_TEST_SUITE_P(Unites, TramesUnite, ::testing::Values(Flux{"Clean", 0}, Flux{"BadFrames", 4}),
                         [](const ::testing::TestParamInfo<Flux> &i) { return std::string(i.param.nom); });

// ---- whole runs ---------------------------------------------------------------------------

class RunTrames : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        R6tDynEnregistrer();
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        R6tQuitG = 0;
        parent_ = NewPanel(0, "Acquisition", 60, 60, 420, 640);
        ASSERT_GT(parent_, 0);
        DisplayPanel(parent_);
    }
    void TearDown() override {
        DiscardPanel(parent_);
        ScriptedUser::Reset();
        SetWaitCursor(0);
        Liaison::TearDown();
    }

    // A run of n measures on X, Y and Z at 190 Hz from a unit in binary mode.
    void lancer(r6tsim::Options o, int n) {
        o.mode = 3;
        o.channels = "XYZ--";
        o.frequency = 190;
        demarrerUnite(o);
        connecterUnite();
        R6tComLireEtalon(1);
        ASSERT_EQ(R6tErreur(), 0);
        aides::choisirAcquisition("XYZ--", n, 190);
        R6tAcqLancer(parent_);
    }

    // The frame counter's rank behind the time of measure i.
    static long long rang(int i) { return std::llround(R6tMesuresG.val[R6T_SLOT_TEMPS][i] * 190); }

    int parent_ = 0;
};

// A run that passes counter 65535: the times run on, the title's duration
// spans the whole run. Without bad frames every frame is in sequence; with
// them each gap spans a bad frame of the unit. (Bad frames are few: three in
// a row would end the run.)
TEST_F(RunTrames, TimeRunsOnAcrossTheCountersWrap) {
    for (int chaque : {0, 50}) {
        SCOPED_TRACE(chaque);
        r6tsim::Options o;
        o.firstCounter = 65500;
        o.badFrameEvery = chaque;
        lancer(o, 300);
        EXPECT_EQ(R6tErreur(), 0);
        ASSERT_EQ(R6tMesuresG.acq.count, 300);
        const double *t = R6tMesuresG.val[R6T_SLOT_TEMPS];
        EXPECT_GE(rang(0), 65500);
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(t[i], rang(i) * (1.0 / 190)) << i;
            if (i == 0)
                continue;
            if (chaque == 0) {
                ASSERT_EQ(rang(i), 65500 + i) << i;
                continue;
            }
            ASSERT_GT(rang(i), rang(i - 1)) << i;
            // Frame m of the unit (from 1) has rank 65500 + m - 1; every
            // fiftieth is bad.
            bool mauvaise = false;
            for (long long r = rang(i - 1) + 1; r < rang(i); ++r)
                mauvaise |= (r - 65500 + 1) % chaque == 0;
            ASSERT_TRUE(rang(i) == rang(i - 1) + 1 || mauvaise) << "a good frame lost before measure " << i;
        }
        EXPECT_GT(rang(299), 65535);
        R6tAcqTitres(1);
        double duree = 0;
        ASSERT_EQ(std::sscanf(R6tMesuresG.titre2, "Durée : %lf s", &duree), 1) << R6tMesuresG.titre2;
        EXPECT_NEAR(duree, (rang(299) - rang(0)) / 190.0, 0.001);
        EXPECT_GE(duree, 299 / 190.0 - 0.001);
        CloseCom(PORT_ESSAI);
    }
}

// A unit that drops bytes: frames read across a lost byte would put raw
// counts no converter of the unit gives and times out of order in the
// record. None is stored: every value is within the converter's range, the
// times rise, and the run still stores its count without error.
TEST_F(RunTrames, DroppedBytesStoreNoImpossibleValue) {
    // The first byte lost comes after the menu and the start of the frames,
    // then one in 45 frames, every byte of the frame in turn.
    r6tsim::Options o;
    o.dropByteEvery = 499;
    lancer(o, 1500);
    EXPECT_EQ(R6tErreur(), 0);
    ASSERT_EQ(R6tMesuresG.acq.count, 1500);
    const double gMin = (0 - 2048) / 410.0, gMax = (4095 - 2048) / 410.0;
    int horsSuite = 0;
    for (int i = 0; i < 1500; ++i) {
        for (int a : {0, 1, 2}) {
            const double g = R6tMesuresG.val[a][i];
            ASSERT_GE(g, gMin) << "axis " << a << ", measure " << i;
            ASSERT_LE(g, gMax) << "axis " << a << ", measure " << i;
        }
        if (i > 0) {
            ASSERT_GT(rang(i), rang(i - 1)) << i;
            ASSERT_LE(rang(i) - rang(i - 1), R6T_PAS_COMPTEUR_MAX) << i;
            horsSuite += rang(i) != rang(i - 1) + 1;
        }
    }
    EXPECT_GT(horsSuite, 20) << "the unit dropped a byte in about one frame in 45";
}

}  // namespace
