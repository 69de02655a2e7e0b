// Binary frames: no counter and no raw count makes a frame bad, the time
// base runs on across the wraps of the unit's 16-bit counter and keeps a jump
// as a gap, and a frame that the read after it shows misaligned is
// withdrawn. The counter's arithmetic, frames from a scripted peer, frames
// and whole runs from the simulated unit with its fault modes (bad frames,
// dropped bytes, samples skipped) and its frames whose raw counts are a
// known function of their counter. What a frame decodes to is in the tables
// of decodage_test.cpp.
#include "liaison.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "interface/R6tDyn.h"
#include "interface/R6tPanneaux.h"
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
    std::vector<long long> rangs;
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

// Every counter is taken; one below the last is a wrap, so the rank never
// goes back.
INSTANTIATE_TEST_SUITE_P(
    Cas, SuiteTrames,
    ::testing::Values(
        Suite{"InStep", {0, 1, 2, 3}, {0, 1, 2, 3}},
        Suite{"FirstFrameAnywhere", {65500, 65501}, {65500, 65501}},
        Suite{"Wrap", {65534, 65535, 0, 1}, {65534, 65535, 65536, 65537}},
        Suite{"WrapAcrossLostFrames", {65530, 3, 4}, {65530, 65539, 65540}},
        Suite{"JumpOfThousands", {0, 1, 2, 2100, 2101, 2102}, {0, 1, 2, 2100, 2101, 2102}},
        Suite{"JumpToTheTop", {0, 65535, 0}, {0, 65535, 65536}},
        Suite{"JumpAcrossTheWrap", {65000, 4000, 4001}, {65000, 69536, 69537}},
        Suite{"Repeated", {5, 5, 6}, {5, 5, 6}},
        Suite{"Backwards", {100, 99, 100}, {100, 65635, 65636}},
        Suite{"BackAndForth", {19862, 39175, 19863}, {19862, 39175, 65536 + 19863}}),
    [](const ::testing::TestParamInfo<Suite> &i) { return std::string(i.param.nom); });

TEST(SuiteTramesTours, EveryWrapIsCounted) {
    R6tSuiteTrames s;
    R6tComSuiteDebut(&s);
    long long attendu = 0;
    for (int k = 0; k <= 3 * 16; ++k, attendu += 4096)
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

// Each frame follows a good frame with counter 100 and raw counts 2048:
// whatever its counter and raw counts, it is a measure.
TEST_F(TramesScriptees, EveryCounterAndRawCountIsAMeasure) {
    aides::LigneScriptee &l = mesurer();
    struct Cas {
        const char *nom;
        std::string trame;
        int nAxes;
        double temps;
        int brut;   // of the last axis
    };
    const Cas cas[] = {
        {"raw count 4095", trame(101, {4095}), 1, 1.01, 4095},
        {"raw count 4096", trame(101, {4096}), 1, 1.01, 4096},
        {"last axis 0xF00A", trame(101, {2048, 2048, 0xF00A}), 3, 1.01, 0xF00A},
        {"raw count 65535", trame(101, {65535}), 1, 1.01, 65535},
        {"samples skipped", trame(140, {2048}), 1, 1.40, 2048},
        {"step of thousands", trame(2100, {2048}), 1, 21.00, 2048},
        {"same counter", trame(100, {2048}), 1, 1.00, 2048},
        {"counter back: a wrap", trame(99, {2048}), 1, (65536 + 99) / 100.0, 2048},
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
        EXPECT_EQ(R6tLectureBinaire(&acq, out), 1);
        EXPECT_DOUBLE_EQ(out[7], c.temps);
        EXPECT_EQ(out[c.nAxes - 1], double(float((c.brut - 2048) / 410.0)));
        EXPECT_EQ(R6tComEchecsTrame(), 0);
        EXPECT_EQ(R6tComTrameRetiree(), 0);
        EXPECT_EQ(R6tErreur(), 0);
    }
}

// The frame with counter 12 loses a byte, or gets one more, on the way: its
// read ends inside the next frame and passes its header, with a counter from
// shifted bytes below the last one (a wrap); the next read begins inside a
// frame and fails its header. That read withdraws the frame before it and
// takes its wrap back: the next good frame's time follows frame 11's.
TEST_F(TramesScriptees, FrameShownMisalignedByTheNextReadIsWithdrawn) {
    aides::LigneScriptee &l = mesurer();
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 100;
    const std::string douze = trame(12, {2048});
    struct Cas {
        const char *nom;
        std::string abimee;
    };
    const Cas cas[] = {
        {"byte lost", douze.substr(0, 3) + douze.substr(4)},
        {"byte added", douze.substr(0, 3) + '\x01' + douze.substr(3)},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tComDebutTrames();
        R6tDeplanter();
        const std::string flux = trame(10, {2048}) + trame(11, {2048}) + c.abimee + trame(13, {2048}) + trame(14, {2048});
        ASSERT_TRUE(l.envoyer(flux));
        ASSERT_TRUE(aides::attendre([&] { return GetInQLen(PORT_ESSAI) >= int(flux.size()); }));
        double out[8] = {};
        ASSERT_EQ(R6tLectureBinaire(&acq, out), 1);
        EXPECT_DOUBLE_EQ(out[7], 0.10);
        ASSERT_EQ(R6tLectureBinaire(&acq, out), 1);
        EXPECT_DOUBLE_EQ(out[7], 0.11);
        EXPECT_EQ(R6tComTrameRetiree(), 0);
        ASSERT_EQ(R6tLectureBinaire(&acq, out), 1) << "the damaged frame passes its header";
        EXPECT_GT(out[7], 655.36) << "its counter is below 11: a wrap";
        EXPECT_EQ(R6tComTrameRetiree(), 0);
        EXPECT_EQ(R6tLectureBinaire(&acq, out), 0);
        EXPECT_EQ(R6tComTrameRetiree(), 1);
        EXPECT_EQ(R6tComEchecsTrame(), 1);
        EXPECT_EQ(GetInQLen(PORT_ESSAI), 0) << "flushed as a bad frame";
        ASSERT_TRUE(l.envoyer(trame(15, {2048})));
        EXPECT_EQ(R6tLectureBinaire(&acq, out), 1);
        EXPECT_DOUBLE_EQ(out[7], 0.15);
        EXPECT_EQ(R6tComTrameRetiree(), 0);
        EXPECT_EQ(R6tComEchecsTrame(), 0);
        EXPECT_EQ(R6tErreur(), 0);
    }
}

// ---- frames from the simulated unit ----------------------------------------------------

// Under counterSamples: what the simulated unit sent for axis a in the frame
// of rank r, its raw count turned to g with the unit's calibration.
double gUnite(const r6tsim::Options &o, int axe, long long rang) {
    const int brut = r6tsim::sampleOfCounter(axe, int(rang & 0xFFFF));
    return double(float((double(brut) - o.calib[2 * axe]) / double(o.calib[2 * axe + 1])));
}

struct Flux {
    const char *nom;
    int mauvaiseChaque;   // bad frames, every n-th (0: none)
};

void PrintTo(const Flux &f, std::ostream *os) { *os << f.nom; }

class TramesUnite : public Liaison, public ::testing::WithParamInterface<Flux> {};

// Frames read one by one across the counter's wrap: only frames with a wrong
// header are bad, and each withdraws the good frame read just before it;
// every frame kept is the one the unit sent, and the time runs on past the
// wrap. When the unit's frames come in bursts (a busy machine), the flush
// after a bad frame can leave the next bad one first in line and three in a
// row raise the link's error: it is cleared and the reading goes on.
TEST_P(TramesUnite, EveryFrameKeptIsTheUnitsAcrossTheWrap) {
    const Flux &c = GetParam();
    r6tsim::Options o;
    o.mode = 3;
    o.channels = "X----";
    o.frequency = 350;
    o.badFrameEvery = c.mauvaiseChaque;
    o.firstCounter = 65400;
    o.counterSamples = true;
    demarrerUnite(o);
    connecterUnite();
    R6tComLireEtalon(1);
    R6tComGoTo('1');
    ASSERT_EQ(R6tG.measuring, 1);
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 350;
    std::vector<long long> gardees;   // ranks of the good frames not withdrawn
    int mauvaises = 0, retirees = 0, erreurs = 0;
    // The last frame kept stands only once the read after it lets it: 301
    // kept make 300 that stand.
    while (gardees.size() < 301 && mauvaises < 1000) {
        double out[8] = {};
        if (R6tLectureBinaire(&acq, out) == 1) {
            const long long rang = std::llround(out[7] * 350);
            ASSERT_EQ(out[7], rang * (1.0 / 350)) << gardees.size();
            ASSERT_EQ(out[0], gUnite(o, 0, rang)) << "rank " << rang;
            gardees.push_back(rang);
            continue;
        }
        // What was refused is what the unit sent as a bad frame.
        ++mauvaises;
        ASSERT_FALSE(BufS[0] == '#' && BufS[1] == '@') << "a frame with its header refused, after "
                                                        << gardees.size() << " good ones";
        if (R6tComTrameRetiree()) {
            ASSERT_FALSE(gardees.empty());
            gardees.pop_back();
            ++retirees;
        }
        if (R6tErreur() != 0) {
            ++erreurs;
            R6tDeplanter();
        }
    }
    ASSERT_EQ(gardees.size(), 301u);
    gardees.pop_back();
    EXPECT_GE(gardees[0], 65400);
    for (size_t k = 1; k < gardees.size(); ++k) {
        ASSERT_GT(gardees[k], gardees[k - 1]) << k;
        if (c.mauvaiseChaque == 0) {
            ASSERT_EQ(gardees[k], gardees[k - 1] + 1) << k;
        } else {
            // Frame m of the unit (from 1) has rank 65400 + m - 1; frame m is
            // bad when m is a multiple of mauvaiseChaque, so the one before it
            // is withdrawn.
            ASSERT_NE((gardees[k] - 65400 + 2) % c.mauvaiseChaque, 0) << "the frame before a bad one kept, " << k;
        }
    }
    EXPECT_GT(gardees.back(), 65535) << "the time runs on past the wrap";
    if (c.mauvaiseChaque == 0) {
        EXPECT_EQ(mauvaises, 0);
        EXPECT_EQ(retirees, 0);
        EXPECT_EQ(erreurs, 0);
    } else {
        EXPECT_GT(mauvaises, 0);
        EXPECT_GT(retirees, 0);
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

    // A run of n measures of the channels at the frequency from a unit in
    // binary mode with those settings.
    void lancer(r6tsim::Options o, int n, const char *canaux = "XYZ--", int frequence = 190) {
        o.mode = 3;
        o.channels = canaux;
        o.frequency = frequence;
        demarrerUnite(o);
        connecterUnite();
        R6tComLireEtalon(1);
        ASSERT_EQ(R6tErreur(), 0);
        ASSERT_EQ(std::vector<int>(R6tG.calib, R6tG.calib + 6), std::vector<int>(o.calib, o.calib + 6));
        aides::choisirAcquisition(canaux, n, frequence);
        R6tAcqLancer(parent_);
    }

    // The frame counter's rank behind the time of measure i.
    static long long rang(int i, int frequence = 190) {
        return std::llround(R6tMesuresG.val[R6T_SLOT_TEMPS][i] * frequence);
    }

    // The stored measures against the frames of a unit under counterSamples:
    // each time is a rank over the frequency, the ranks rise, the acquired
    // axes hold the unit's samples at that rank in g (the others 0), the
    // modulus is theirs. The ranks, by measure.
    static std::vector<long long> commeLUnite(const r6tsim::Options &o, int frequence) {
        const R6tMesures &m = R6tMesuresG;
        bool acquis[3] = {false, false, false};
        for (int k = 0; k < m.acq.nAxes; ++k)
            acquis[m.acq.axisIndex[k]] = true;
        std::vector<long long> rangs;
        int fausses = 0, recul = 0;
        for (int i = 0; i < m.acq.count; ++i) {
            const long long r = rang(i, frequence);
            EXPECT_EQ(m.val[R6T_SLOT_TEMPS][i], r * (1.0 / frequence)) << i;
            bool juste = true;
            for (int a = 0; a < 3; ++a)
                juste &= m.val[a][i] == (acquis[a] ? gUnite(o, a, r) : 0.0);
            if (!juste && fausses++ == 0)
                ADD_FAILURE() << "measure " << i << " (rank " << r << ") is not the unit's sample: " << m.val[0][i]
                              << ", " << m.val[1][i] << ", " << m.val[2][i];
            EXPECT_EQ(m.val[R6T_SLOT_MODULE][i],
                      R6tCalculModule(float(m.val[0][i]), float(m.val[1][i]), float(m.val[2][i])))
                << i;
            recul += !rangs.empty() && r <= rangs.back();
            rangs.push_back(r);
        }
        EXPECT_EQ(fausses, 0) << "measures that are not the unit's sample at their counter";
        EXPECT_EQ(recul, 0) << "times that do not rise";
        return rangs;
    }

    int parent_ = 0;
};

// A run that passes counter 65535: the times run on, the title's duration
// spans the whole run. Without bad frames every frame is in sequence; with
// them each gap spans a bad frame of the unit, and the frame before each bad
// one is withdrawn. (Bad frames are few: three in a row would end the run.)
TEST_F(RunTrames, TimeRunsOnAcrossTheCountersWrap) {
    for (int chaque : {0, 50}) {
        SCOPED_TRACE(chaque);
        r6tsim::Options o;
        o.firstCounter = 65500;
        o.badFrameEvery = chaque;
        o.counterSamples = true;
        lancer(o, 300);
        EXPECT_EQ(R6tErreur(), 0);
        ASSERT_EQ(R6tMesuresG.acq.count, 300);
        commeLUnite(o, 190);
        EXPECT_GE(rang(0), 65500);
        for (int i = 0; i < 300; ++i) {
            // Frame m of the unit (from 1) has rank 65500 + m - 1; every
            // fiftieth is bad.
            const long long m = rang(i) - 65500 + 1;
            if (chaque > 0) {
                ASSERT_NE((m + 1) % chaque, 0) << "the frame before a bad one is stored, measure " << i;
            }
            if (i == 0)
                continue;
            if (chaque == 0) {
                ASSERT_EQ(rang(i), 65500 + i) << i;
                continue;
            }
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

// A unit that drops every n-th byte it sends: a frame read across a lost
// byte is withdrawn by the read after it. Every stored measure is the unit's
// sample at its counter, the times rise, and the run stores its count with
// no error. (The first byte lost comes after the menu, the calibration and
// the start of the frames.)
struct Perte {
    const char *nom;
    const char *canaux;
    int frequence, n, chaque;
};

void PrintTo(const Perte &p, std::ostream *os) { *os << p.nom; }

class RunPertes : public RunTrames, public ::testing::WithParamInterface<Perte> {};

TEST_P(RunPertes, EveryMeasureIsTheUnitsSampleAtItsCounter) {
    const Perte &c = GetParam();
    r6tsim::Options o;
    o.dropByteEvery = c.chaque;
    o.counterSamples = true;
    lancer(o, c.n, c.canaux, c.frequence);
    EXPECT_EQ(R6tErreur(), 0) << R6tErreurTitre();
    ASSERT_EQ(R6tMesuresG.acq.count, c.n);
    const std::vector<long long> rangs = commeLUnite(o, c.frequence);
    // Each byte lost takes at least its frame out of the record.
    int lacunes = 0;
    for (size_t i = 1; i < rangs.size(); ++i)
        lacunes += rangs[i] != rangs[i - 1] + 1;
    const int taille = 2 * R6tMesuresG.acq.nAxes + 5;
    EXPECT_GE(lacunes, c.n * taille / c.chaque / 2) << "the unit dropped a byte every " << c.chaque;
}

INSTANTIATE_TEST_SUITE_P(Unites, RunPertes,
                         ::testing::Values(Perte{"Drop499OneAxis", "X----", 350, 1200, 499},
                                           Perte{"Drop701OneAxis", "X----", 350, 1500, 701},
                                           Perte{"Drop509XAndZ", "X-Z--", 280, 1000, 509},
                                           Perte{"Drop521ThreeAxes", "XYZ--", 190, 800, 521}),
                         [](const ::testing::TestParamInfo<Perte> &i) { return std::string(i.param.nom); });

// A unit whose counter jumps by thousands at once, as after a reader held
// up far longer than the port holds: the run stores the measures asked for,
// with one gap in time, and no error.
struct Saut {
    const char *nom;
    int premier, apres, saut;   // first counter; frames before the jump; samples skipped
};

void PrintTo(const Saut &s, std::ostream *os) { *os << s.nom; }

class RunSauts : public RunTrames, public ::testing::WithParamInterface<Saut> {};

TEST_P(RunSauts, RunCompletesWithAGapInTime) {
    const Saut &c = GetParam();
    r6tsim::Options o;
    o.firstCounter = c.premier;
    o.skipAfterFrames = c.apres;
    o.skipSamples = c.saut;
    o.counterSamples = true;
    lancer(o, 600, "X----", 350);
    EXPECT_EQ(R6tErreur(), 0) << R6tErreurTitre();
    ASSERT_EQ(R6tMesuresG.acq.count, 600);
    const std::vector<long long> rangs = commeLUnite(o, 350);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(rangs[size_t(i)], c.premier + i + (i >= c.apres ? c.saut : 0)) << i;
}

INSTANTIATE_TEST_SUITE_P(Unites, RunSauts,
                         ::testing::Values(Saut{"JumpOfThousands", 0, 200, 5000},
                                           Saut{"JumpAcrossTheWrap", 64000, 200, 3000},
                                           Saut{"JumpOfAlmostAWrap", 0, 200, 65000}),
                         [](const ::testing::TestParamInfo<Saut> &i) { return std::string(i.param.nom); });

// A unit whose every good frame is followed by a bad one: each is withdrawn
// and no measure stands, yet the stop button is looked at and ends the run.
TEST_F(RunTrames, StreamWhoseEveryFrameIsWithdrawnCanBeStopped) {
    r6tsim::Options o;
    o.badFrameEvery = 2;
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE, ATTENTE_ARRET);
    lancer(o, 200, "X----", 100);
    EXPECT_EQ(ScriptedUser::Pending(), 0) << "the stop button was not looked at";
    EXPECT_EQ(R6tMesuresG.acq.count, 0);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tG.measuring, 0);
}

// ---- whole runs from a scripted peer -----------------------------------------------------

// A frame of the peer: one axis, the raw count of the simulated unit's
// counterSamples.
std::string trameX(int compteur) { return trame(compteur, {r6tsim::sampleOfCounter(0, compteur)}); }

struct Fin {
    const char *nom;
    int n;
    std::vector<std::string> trames;   // sent after the start's acknowledgement
    bool suite;                        // then good frames from counter 100 on, until the stop
    std::vector<int> compteurs;        // of the measures stored; -1: one of the frames that follow
    std::string journal;               // what the run did on the link ("": not looked at)
};

void PrintTo(const Fin &f, std::ostream *os) { *os << f.nom; }

class RunScripte : public RunTrames, public ::testing::WithParamInterface<Fin> {
protected:
    void TearDown() override {
        fin_ = true;
        if (suite_.joinable())
            suite_.join();
        RunTrames::TearDown();
    }
    std::atomic<bool> fin_{false};
    std::thread suite_;
};

// The last measure stands once the next read has not withdrawn it: the run
// that reaches its count reads once more. A good frame or a time-out lets it
// stand (the extra frame is not stored); a wrong header withdraws it and the
// run stores the next good frame in its place.
TEST_P(RunScripte, LastMeasureStandsOnceTheNextReadLetsIt) {
    const Fin &c = GetParam();
    aides::LigneScriptee &l = demarrerLigne();
    std::string apres;
    for (const std::string &t : c.trames)
        apres += t;
    l.surOctet('1', "1\r#R$");
    l.surOctet('S', "#R$" + apres);
    ASSERT_TRUE(ouvrirPort());
    R6tG.mode = R6T_MODE_BIN;
    std::strcpy(R6tG.channels, "X----");
    R6tG.frequency = 100;
    const int calib[6] = {2048, 410, 2048, 410, 2048, 410};
    std::copy(calib, calib + 6, R6tG.calib);
    aides::choisirAcquisition("X----", c.n, 100);
    R6tMesuresG.val[R6T_SLOT_TEMPS][c.n] = -7.0;
    if (c.suite) {
        // From the pause after the start: the peer's first frames are in the line by then.
        r6tutil::probe::onPause([this, &l](double) {
            if (suite_.joinable())
                return;
            suite_ = std::thread([this, &l] {
                const double t0 = Timer();
                for (int k = 100; !fin_ && l.recu().find('A') == std::string::npos && Timer() - t0 < 60; ++k) {
                    l.envoyer(trameX(k));
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        });
    }
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), 0) << R6tErreurTitre();
    ASSERT_EQ(R6tMesuresG.acq.count, c.n);
    r6tsim::Options o;
    const std::vector<long long> rangs = commeLUnite(o, 100);
    ASSERT_EQ(rangs.size(), c.compteurs.size());
    for (size_t i = 0; i < rangs.size(); ++i) {
        if (c.compteurs[i] < 0) {
            EXPECT_GE(rangs[i], 100) << i;
        } else {
            EXPECT_EQ(rangs[i], c.compteurs[i]) << i;
        }
    }
    EXPECT_EQ(R6tMesuresG.val[R6T_SLOT_TEMPS][c.n], -7.0) << "the frame read last is not stored";
    if (!c.journal.empty()) {
        EXPECT_EQ(aides::journal(), c.journal);
    }
    EXPECT_EQ(R6tG.measuring, 0);
}

// Frame 2 with its byte 3 lost.
std::string deuxAbimee() { return trameX(2).substr(0, 3) + trameX(2).substr(4); }

INSTANTIATE_TEST_SUITE_P(
    Pair, RunScripte,
    ::testing::Values(
        Fin{"SixCountersWithAJump", 6, {trameX(0), trameX(1), trameX(2), trameX(2100), trameX(2101), trameX(2102),
                                        trameX(2103)},
            false, {0, 1, 2, 2100, 2101, 2102}, "1S(0.2)A(0.2) (0.2)"},
        Fin{"LastStandsAfterAGoodFrame", 3, {trameX(0), trameX(1), trameX(2), trameX(3)}, false, {0, 1, 2},
            "1S(0.2)A(0.2) (0.2)"},
        Fin{"LastStandsAfterATimeOut", 3, {trameX(0), trameX(1), trameX(2)}, false, {0, 1, 2},
            "1S(0.2){1}A(0.2) (0.2)"},
        Fin{"LastWithdrawnAndStoredAgain", 3, {trameX(0), trameX(1), deuxAbimee(), trameX(3), trameX(4)}, true,
            {0, 1, -1}, ""}),
    [](const ::testing::TestParamInfo<Fin> &i) { return std::string(i.param.nom); });

}  // namespace
