// Acquisitions: the settings dialog with its callbacks, and the run against
// the simulated unit (counts, stop button, axes, the unit's own frequency,
// the ways a run ends).
#include "liaison.h"

#include <cmath>
#include <cstring>

#include "interface/R6tDyn.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

extern int R6tQuitG;

namespace {

using aides::attribut;
using aides::journal;
using aides::Liaison;
using aides::sonde;
using aides::valeurInt;
using aides::valeurReel;


class Acquisition : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        R6tDynEnregistrer();
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        sonde().vider();
        R6tQuitG = 0;
        parent_ = NewPanel(0, "Acquisition", 60, 60, 420, 640);
        ASSERT_GT(parent_, 0);
        DisplayPanel(parent_);
    }
    void TearDown() override {
        EXPECT_EQ(sonde().restantes(), 0) << "a probe step did not run";
        sonde().vider();
        DiscardPanel(parent_);
        ScriptedUser::Reset();
        SetWaitCursor(0);
        R6tQuitG = 0;
        Liaison::TearDown();
    }

    // A simulated unit in binary mode with the acquisition's channels and
    // frequency, so the run writes no setting; calibrated, connected.
    void uniteBinaire(const char *canaux, int frequence, r6tsim::Options o = r6tsim::Options()) {
        o.mode = 3;
        o.channels = canaux;
        o.frequency = frequence;
        demarrerUnite(o);
        connecterUnite();
        R6tComLireEtalon(1);
        ASSERT_EQ(R6tErreur(), 0);
        ASSERT_EQ(R6tG.mode, 3);
        ASSERT_EQ(R6tG.frequency, frequence);
        effacer();
    }

    // The time of measure i is its frame counter over the frequency: every
    // counter in sequence from 0, the times evenly spaced.
    static void enSequence(int n, int frequence) {
        const double *t = R6tMesuresG.val[R6T_SLOT_TEMPS];
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(t[i], i * (1.0 / frequence)) << "measure " << i;
    }

    // The run ended with the stop sequence: 'A' then a space, each followed
    // by its pause; the unit got them last.
    void arreteeALaFin() {
        const std::string j = journal();
        ASSERT_GE(j.size(), 12u) << j;
        EXPECT_EQ(j.substr(j.size() - 12), "A(0.2) (0.2)");
        const std::string r = aides::recu(*unite_);
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(r.substr(r.size() - 2), "A ");
        EXPECT_TRUE(aides::attendre([&] { return !unite_->measuring(); }));
        EXPECT_EQ(R6tG.measuring, 0);
    }

    // What a run leaves around it, whatever its end.
    void rienAutour() {
        EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE), 0) << "wait panel left";
        int dim = -1;
        GetPanelAttribute(parent_, ATTR_DIMMED, &dim);
        EXPECT_EQ(dim, 0);
        EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
    }

    int parent_ = 0;
};

// ---- the run ----------------------------------------------------------------------

TEST_F(Acquisition, RunOfTwoHundredMeasures) {
    uniteBinaire("XYZ--", 190);
    aides::choisirAcquisition("XYZ--", 200, 190);
    R6tMesuresG.val[R6T_SLOT_X][200] = 42.0;   // beyond the count: kept
    R6tMesuresG.filtre.on = 1;
    R6tMesuresG.filtre.order = 7;
    std::memset(R6tMesuresG.filtre.reserved12, 0xAB, 4);
    std::strcpy(R6tMesuresG.comment, "ancien commentaire");

    R6tAcqLancer(parent_);

    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tMesuresG.acq.count, 200);
    EXPECT_EQ(R6tG.acq.count, 200);
    EXPECT_EQ(R6tMesuresG.acq.frequency, 190);
    EXPECT_EQ(R6tMesuresG.acq.nAxes, 3);
    EXPECT_STREQ(R6tMesuresG.acq.channels, "XYZ--");
    enSequence(200, 190);
    for (int i = 0; i < 200; ++i) {
        const double x = R6tMesuresG.val[R6T_SLOT_X][i], y = R6tMesuresG.val[R6T_SLOT_Y][i],
                     z = R6tMesuresG.val[R6T_SLOT_Z][i];
        ASSERT_DOUBLE_EQ(R6tMesuresG.val[R6T_SLOT_MODULE][i], R6tCalculModule(float(x), float(y), float(z))) << i;
        // A unit at rest under gravity: about 1 g.
        ASSERT_NEAR(R6tMesuresG.val[R6T_SLOT_MODULE][i], 1.0, 0.2) << i;
    }
    EXPECT_EQ(R6tMesuresG.val[R6T_SLOT_X][200], 42.0);
    // Every run starts with the filter off and its defaults.
    EXPECT_EQ(R6tMesuresG.filtre.on, 0);
    EXPECT_EQ(R6tMesuresG.filtre.order, 2);
    EXPECT_EQ(R6tMesuresG.filtre.onCopy, 1);
    EXPECT_EQ(R6tMesuresG.filtre.fs, 190.0);
    EXPECT_EQ(R6tMesuresG.filtre.fc, 5.0);
    EXPECT_EQ(R6tMesuresG.filtre.reserved12[0], 0xAB);
    EXPECT_STREQ(R6tMesuresG.comment, "ancien commentaire");
    // The start ('1', 'S') and its pause, the stop, and nothing else written.
    EXPECT_EQ(journal(), "1S(0.2)" "A(0.2) (0.2)");
    arreteeALaFin();
    rienAutour();
}

struct Arret {
    const char *nom;
    int pauses;      // polls let pass before the press
    bool touche;     // Escape instead of a click
    int attendu;
};

void PrintTo(const Arret &a, std::ostream *os) { *os << a.nom; }

class ArretAcquisition : public Acquisition, public ::testing::WithParamInterface<Arret> {};

TEST_P(ArretAcquisition, StopsAtThePollThatSeesThePress) {
    const Arret &c = GetParam();
    uniteBinaire("XYZ--", 190);
    aides::choisirAcquisition("XYZ--", 2000, 190);
    if (c.pauses > 0)
        ScriptedUser::Pause(c.pauses);
    if (c.touche)
        ScriptedUser::Key(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE, ScriptedUser::KEY_ESCAPE);
    else
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE, ATTENTE_ARRET);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tMesuresG.acq.count, c.attendu);
    EXPECT_EQ(R6tG.acq.count, 2000);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    enSequence(c.attendu, 190);
    arreteeALaFin();
    rienAutour();
}

INSTANTIATE_TEST_SUITE_P(Arrets, ArretAcquisition,
                         ::testing::Values(Arret{"AtFirstPoll", 0, false, 11}, Arret{"AfterTwoPolls", 2, false, 33},
                                           Arret{"EscapeKey", 1, true, 22}),
                         [](const ::testing::TestParamInfo<Arret> &i) { return std::string(i.param.nom); });

TEST_F(Acquisition, FewerThanElevenMeasuresNeverLookAtTheStopButton) {
    uniteBinaire("XYZ--", 190);
    aides::choisirAcquisition("XYZ--", 7, 190);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE, ATTENTE_ARRET);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tMesuresG.acq.count, 7);
    EXPECT_EQ(ScriptedUser::Pending(), 1) << "the stop button was looked at";
    ScriptedUser::Reset();
    enSequence(7, 190);
    arreteeALaFin();
    rienAutour();
}

TEST_F(Acquisition, XAndZOnly) {
    uniteBinaire("X-Z--", 280);
    aides::choisirAcquisition("X-Z--", 300, 280);
    for (int i = 0; i < 300; ++i)
        R6tMesuresG.val[R6T_SLOT_Y][i] = 9.0;
    R6tAcqLancer(parent_);
    ASSERT_EQ(R6tMesuresG.acq.count, 300);
    EXPECT_EQ(R6tMesuresG.acq.nAxes, 2);
    EXPECT_EQ(R6tMesuresG.acq.axisIndex[0], 0);
    EXPECT_EQ(R6tMesuresG.acq.axisIndex[1], 2);
    EXPECT_STREQ(R6tMesuresG.acq.channels, "X-Z--");
    enSequence(300, 280);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(R6tMesuresG.val[R6T_SLOT_Y][i], 0.0) << i;
        const float x = float(R6tMesuresG.val[R6T_SLOT_X][i]), z = float(R6tMesuresG.val[R6T_SLOT_Z][i]);
        ASSERT_DOUBLE_EQ(R6tMesuresG.val[R6T_SLOT_MODULE][i], std::sqrt(double(x) * x + double(z) * z)) << i;
        ASSERT_NE(R6tMesuresG.val[R6T_SLOT_Z][i], 0.0) << i;
    }
    arreteeALaFin();
}

TEST_F(Acquisition, AtTheUnitsHighestFrequencyNoFrameIsLost) {
    uniteBinaire("X----", 350);
    aides::choisirAcquisition("X----", 1400, 350);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    ASSERT_EQ(R6tMesuresG.acq.count, 1400);
    enSequence(1400, 350);
    arreteeALaFin();
}

TEST_F(Acquisition, FullRunWithTheFastUnitLosesNoFrame) {
    r6tsim::Options o;
    o.fastFrames = true;
    uniteBinaire("XYZ--", 190, o);
    aides::choisirAcquisition("XYZ--", 65535, 190);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    ASSERT_EQ(R6tMesuresG.acq.count, 65535);
    enSequence(65535, 190);
    arreteeALaFin();
}

TEST_F(Acquisition, CountBeyondTheArraysStopsAtTheirEnd) {
    r6tsim::Options o;
    o.fastFrames = true;
    uniteBinaire("X----", 350, o);
    aides::choisirAcquisition("X----", 70000, 350);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tMesuresG.acq.count, 65535);
    EXPECT_EQ(R6tG.acq.count, 70000);
    enSequence(65535, 350);
}

TEST_F(Acquisition, HeaderTakesTheUnitsOwnFrequency) {
    // A unit in text mode with the battery channel on and 100 Hz: the run
    // writes the three settings; 185 Hz is not a frequency it has.
    r6tsim::Options o;
    demarrerUnite(o);
    connecterUnite();
    R6tComLireEtalon(1);
    aides::choisirAcquisition("XYZ--", 100, 185);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(unite_->mode(), 3);
    EXPECT_EQ(unite_->channels(), "XYZ--");
    const int f = unite_->frequency();
    EXPECT_NE(f, 185);
    EXPECT_EQ(R6tMesuresG.acq.frequency, f);
    EXPECT_EQ(R6tG.acq.frequency, f);
    EXPECT_EQ(R6tMesuresG.filtre.fs, double(f));
    // The duration stays the one computed from the chosen frequency.
    EXPECT_DOUBLE_EQ(R6tMesuresG.acq.duration, 1.0 / 185 * 100);
    ASSERT_EQ(R6tMesuresG.acq.count, 100);
    enSequence(100, f);
    arreteeALaFin();
}

TEST_F(Acquisition, ThreeBadFramesEndTheRun) {
    r6tsim::Options o;
    o.badFrameEvery = 1;
    uniteBinaire("XYZ--", 190, o);
    aides::choisirAcquisition("XYZ--", 500, 190);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !");
    EXPECT_EQ(R6tMesuresG.acq.count, 0);
    arreteeALaFin();
    rienAutour();
}

// The unit hangs up once the run has taken its 120th frame: the run ends
// with those 120 stored and the error pending; the stop bytes find no line.
TEST_F(Acquisition, UnitThatHangsUpEndsTheRunWithTheMeasuresStored) {
    r6tsim::Options o;
    o.hangUpAfterFrames = 120;
    uniteBinaire("XYZ--", 190, o);
    aides::choisirAcquisition("XYZ--", 5000, 190);
    R6tAcqLancer(parent_);
    EXPECT_NE(R6tErreur(), 0);
    EXPECT_EQ(unite_->framesSent(), 120u);
    EXPECT_EQ(R6tMesuresG.acq.count, 120);
    enSequence(120, 190);
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(r6tutil::probe::journalBytes(), "1S");
    // The port is lost: the measurement ends without a stop sent or waited for.
    EXPECT_EQ(journal(), "1S(0.2)");
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT DE COMMUNICATION AVEC R-6T");
    rienAutour();
}

TEST_F(Acquisition, StreamNeverAcknowledgedEndsTheRun) {
    // A unit that echoes the start command and then says nothing: it is not
    // measuring and no error is pending, yet the run must end.
    aides::LigneScriptee &ligne = demarrerLigne();
    ligne.surOctet('1', "1\r");
    ASSERT_TRUE(ouvrirPort());
    R6tG.mode = R6T_MODE_BIN;
    std::strcpy(R6tG.channels, "XYZ--");
    R6tG.frequency = 190;
    aides::choisirAcquisition("XYZ--", 200, 190);
    R6tAcqLancer(parent_);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_EQ(R6tMesuresG.acq.count, 0);
    // Start, one time-out for the acknowledgement, the space that leaves the
    // start sequence with its pause, the run's own pause; nothing else.
    EXPECT_EQ(journal(), "1{1} (0.2)(0.2)");
    EXPECT_EQ(aides::recu(ligne), "1 ");
    rienAutour();
}

// ---- the settings dialog ------------------------------------------------------------

struct Maximum {
    const char *canaux;
    int axes;
    int max;
};

TEST_F(Acquisition, FrequencyMaximumFollowsTheAxes) {
    const int p = LoadPanel(parent_, R6T_FICHIER_UIR, R6T_PANNEAU_ENV);
    ASSERT_GT(p, 0) << GetUIErrorString(p);
    const Maximum cas[] = {{"XYZ--", 3, 190}, {"X-Z--", 2, 280}, {"-YZ--", 2, 280},
                           {"--Z--", 1, 350}, {"-----", 0, 350}};
    for (const Maximum &c : cas) {
        aides::choisirAcquisition(c.canaux, 400, 100);
        R6tAcqEnvEcrirePanneau(p);
        EXPECT_EQ(R6tG.acq.nAxes, c.axes) << c.canaux;
        EXPECT_EQ(attribut(p, ENV_FREQUENCE, ATTR_MAX_VALUE), c.max) << c.canaux;
        EXPECT_EQ(attribut(p, ENV_NOMBRE, ATTR_MAX_VALUE), 65535) << c.canaux;
        EXPECT_EQ(valeurInt(p, ENV_AXE_X), c.canaux[0] == 'X') << c.canaux;
        EXPECT_EQ(valeurInt(p, ENV_AXE_Y), c.canaux[1] == 'Y') << c.canaux;
        EXPECT_EQ(valeurInt(p, ENV_AXE_Z), c.canaux[2] == 'Z') << c.canaux;
        EXPECT_DOUBLE_EQ(valeurReel(p, ENV_DUREE), 4.0) << c.canaux;
    }
    DiscardPanel(p);
}

TEST_F(Acquisition, DialogCallbacksAndCancel) {
    R6tG.calibre = R6T_CALIBRE_6G;
    aides::choisirAcquisition("X-Z--", 500, 250);
    R6tG.acq.channels[3] = 'B';
    struct Vu {
        int x, y, z, freq, max, nombre, calibre;
        double duree;
    };
    std::vector<Vu> vus;
    auto lire = [&vus] {
        const int p = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV);
        vus.push_back({valeurInt(p, ENV_AXE_X), valeurInt(p, ENV_AXE_Y), valeurInt(p, ENV_AXE_Z),
                       valeurInt(p, ENV_FREQUENCE), attribut(p, ENV_FREQUENCE, ATTR_MAX_VALUE),
                       valeurInt(p, ENV_NOMBRE), valeurInt(p, ENV_CALIBRE), valeurReel(p, ENV_DUREE)});
    };
    testsonde::Sonde &l = sonde();
    l.puis(lire);                         // as opened
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_AXE_Y);   // Y on: three axes
    l.puis(lire);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_AXE_X);   // X off
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_AXE_Z);   // Z off: Y alone
    l.puis(lire);
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_NOMBRE, "1000\n");
    l.puis(lire);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_ANNULER);   // cancel

    EXPECT_EQ(R6tAcqEnvDialogue(parent_), 0);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    ASSERT_EQ(vus.size(), 4u);
    EXPECT_EQ(vus[0].x, 1);
    EXPECT_EQ(vus[0].y, 0);
    EXPECT_EQ(vus[0].z, 1);
    EXPECT_EQ(vus[0].freq, 250);
    EXPECT_EQ(vus[0].max, 280);
    EXPECT_EQ(vus[0].nombre, 500);
    EXPECT_EQ(vus[0].calibre, 2);
    EXPECT_DOUBLE_EQ(vus[0].duree, 2.0);
    // Three axes put the frequency at their maximum, one axis at its own.
    EXPECT_EQ(vus[1].y, 1);
    EXPECT_EQ(vus[1].freq, 190);
    EXPECT_EQ(vus[1].max, 190);
    EXPECT_EQ(vus[2].x, 0);
    EXPECT_EQ(vus[2].y, 1);
    EXPECT_EQ(vus[2].z, 0);
    EXPECT_EQ(vus[2].freq, 350);
    EXPECT_EQ(vus[2].max, 350);
    EXPECT_EQ(vus[3].nombre, 1000);
    EXPECT_DOUBLE_EQ(vus[3].duree, 1000.0 / 350.0);
    // Cancel keeps what the callbacks took.
    EXPECT_EQ(R6tG.acq.count, 1000);
    EXPECT_EQ(R6tG.acq.frequency, 350);
    EXPECT_EQ(std::string(R6tG.acq.channels, 5), "-Y-B-");
    EXPECT_EQ(R6tG.acq.nAxes, 1);
    EXPECT_EQ(R6tG.acq.axisIndex[0], 1);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV), 0);
    int dim = -1;
    GetPanelAttribute(parent_, ATTR_DIMMED, &dim);
    EXPECT_EQ(dim, 0);
}

TEST_F(Acquisition, OkReadsThePanel) {
    aides::choisirAcquisition("XYZ--", 200, 190);
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_NOMBRE, "380\n");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_OK);
    EXPECT_EQ(R6tAcqEnvDialogue(parent_), 1);
    EXPECT_EQ(R6tG.acq.count, 380);
    EXPECT_EQ(R6tG.acq.frequency, 190);
    EXPECT_DOUBLE_EQ(R6tG.acq.duration, 2.0);
    EXPECT_EQ(R6tG.acq.nAxes, 3);
}

TEST_F(Acquisition, OkWithNoAxisTakesXAlone) {
    aides::choisirAcquisition("-----", 200, 100);
    R6tG.acq.axisIndex[0] = 2;
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ENV, ENV_OK);
    EXPECT_EQ(R6tAcqEnvDialogue(parent_), 1);
    EXPECT_EQ(std::string(R6tG.acq.channels, 5), "X----");
    EXPECT_EQ(R6tG.acq.nAxes, 1);
    EXPECT_EQ(R6tG.acq.axisIndex[0], 0);
}

TEST_F(Acquisition, DialogEndsOnAPendingErrorOrTheQuitFlag) {
    aides::choisirAcquisition("XYZ--", 200, 190);
    R6tFormerErreur(R6T_ERR_COM, "titre", "message");
    EXPECT_EQ(R6tAcqEnvDialogue(parent_), 0);
    R6tDeplanter();
    R6tQuitG = 1;
    EXPECT_EQ(R6tAcqEnvDialogue(parent_), 0);
    EXPECT_EQ(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ENV), 0);
    int dim = -1;
    GetPanelAttribute(parent_, ATTR_DIMMED, &dim);
    EXPECT_EQ(dim, 0);
}

}  // namespace
