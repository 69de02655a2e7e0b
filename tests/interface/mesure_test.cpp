// Measurement streams: text lines, binary frames, their failure counting and
// the stop of a measurement. How a line or a frame decodes is in
// decodage_test.cpp.
#include "liaison.h"

#include <cmath>
#include <cstring>

namespace {

using aides::attendre;
using aides::journal;
using aides::Liaison;
using aides::PORT_ESSAI;
using aides::recu;
using aides::texte;

// A scripted peer that has started a measurement in the given mode.
class Flux : public Liaison {
protected:
    aides::LigneScriptee &mesurer(int mode) {
        aides::LigneScriptee &l = demarrerLigne();
        l.surOctet('1', mode == 3 ? "1\r#R$" : "1\r");
        l.surOctet('S', "#R$");
        EXPECT_TRUE(ouvrirPort());
        R6tG.mode = mode;
        R6tComGoTo('1');
        EXPECT_EQ(R6tG.measuring, 1);
        l.effacerRecu();
        return l;
    }
    void valeurs(float x, float y, float z, float b, float m) {
        const float v[8] = {x, y, z, b, 0, m, 0, 0};
        std::copy(v, v + 8, R6tValG);
    }
};

// A line read gives 1, whether or not it matches, and its values go into
// R6tValG.
TEST_F(Flux, TextLine) {
    aides::LigneScriptee &l = mesurer(1);
    valeurs(9, 9, 9, 9, 9);
    ASSERT_TRUE(l.envoyer("X=0.01Y=-0.02Z=1.00B=3.95\r"));
    EXPECT_EQ(R6tComLireMesure(0), 1);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_X], 0.01f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_Y], -0.02f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_Z], 1.00f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_BATTERIE], 3.95f);
    EXPECT_NEAR(R6tValG[R6T_SLOT_MODULE], 1.00025, 5e-6);
    EXPECT_EQ(R6tValG[4], 0.0f);
    EXPECT_EQ(R6tValG[6], 0.0f);
    // A line that begins in the middle of a measurement changes no value;
    // the modulus is recomputed.
    valeurs(3, 4, 0, 3.5f, 99);
    ASSERT_TRUE(l.envoyer("02Z=1.00B=3.95\r"));
    EXPECT_EQ(R6tComLireMesure(0), 1);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_X], 3.0f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_Y], 4.0f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_Z], 0.0f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_BATTERIE], 3.5f);
    EXPECT_FLOAT_EQ(R6tValG[R6T_SLOT_MODULE], 5.0f);
}

TEST_F(Flux, NoLineNoValues) {
    aides::LigneScriptee &l = mesurer(1);
    valeurs(1, 2, 3, 4, 5);
    ASSERT_TRUE(l.envoyer("\r"));
    EXPECT_EQ(R6tComLireMesure(0), 0);   // an empty line
    EXPECT_EQ(R6tComLireMesure(0), 0);   // nothing: a time-out
    EXPECT_NE(R6tErreurRsG, 0);
    EXPECT_EQ(R6tValG[R6T_SLOT_MODULE], 5.0f);
    EXPECT_EQ(R6tValG[R6T_SLOT_X], 1.0f);
    // Not measuring: nothing is read.
    ASSERT_TRUE(l.envoyer("X=7Y=0Z=0B=0\r"));
    R6tG.measuring = 0;
    EXPECT_EQ(R6tComLireMesure(0), 0);
    EXPECT_EQ(R6tValG[R6T_SLOT_X], 1.0f);
}

TEST_F(Flux, FlushAfterTheLineDropsTheOthers) {
    aides::LigneScriptee &l = mesurer(1);
    ASSERT_TRUE(l.envoyer("X=1Y=0Z=0B=4\rX=2Y=0Z=0B=4\rX=3Y=0Z=0B=4\r"));
    ASSERT_TRUE(attendre([] { return GetInQLen(PORT_ESSAI) >= 39; }));
    EXPECT_EQ(R6tComLireMesure(1), 1);
    EXPECT_EQ(R6tValG[R6T_SLOT_X], 1.0f);
    EXPECT_EQ(GetInQLen(PORT_ESSAI), 0);
    ASSERT_TRUE(l.envoyer("X=4Y=0Z=0B=4\rX=5Y=0Z=0B=4\r"));
    ASSERT_TRUE(attendre([] { return GetInQLen(PORT_ESSAI) >= 26; }));
    EXPECT_EQ(R6tComLireMesure(0), 1);
    EXPECT_EQ(R6tValG[R6T_SLOT_X], 4.0f);
    EXPECT_EQ(R6tComLireMesure(0), 1);   // without the flush the next line stays
    EXPECT_EQ(R6tValG[R6T_SLOT_X], 5.0f);
}

TEST_F(Liaison, LiveValuesFromTheUnit) {
    r6tsim::Options o;
    o.frequency = 20;
    demarrerUnite(o);
    connecterUnite();
    R6tComGoTo('1');
    ASSERT_EQ(R6tG.measuring, 1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(R6tComMesureVisu(1), 1);
        EXPECT_EQ(R6tErreur(), 0);
        // A unit at rest, slowly tilting: about 1 g, a charged battery.
        EXPECT_NEAR(R6tValG[R6T_SLOT_MODULE], 1.0, 0.1);
        EXPECT_NEAR(R6tValG[R6T_SLOT_MODULE],
                    std::sqrt(double(R6tValG[R6T_SLOT_X]) * R6tValG[R6T_SLOT_X] +
                              double(R6tValG[R6T_SLOT_Y]) * R6tValG[R6T_SLOT_Y] +
                              double(R6tValG[R6T_SLOT_Z]) * R6tValG[R6T_SLOT_Z]),
                    1e-5);
        EXPECT_GT(R6tValG[R6T_SLOT_BATTERIE], 3.8f);
        EXPECT_LT(R6tValG[R6T_SLOT_BATTERIE], 4.2f);
    }
}

TEST_F(Liaison, StopSequence) {
    struct Cas {
        int mode;
        const char *octets, *journal;
    };
    // Each stop byte followed by its pause.
    const Cas cas[] = {{3, "A ", "A(0.2) (0.2)"}, {1, " ", " (0.2)"}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.mode);
        r6tsim::Options o;
        o.mode = c.mode;
        demarrerUnite(o);
        connecterUnite();
        R6tComGoTo('1');
        ASSERT_TRUE(unite_->measuring());
        effacer();
        R6tComQuitterMesure();
        EXPECT_EQ(journal(), c.journal);
        EXPECT_EQ(recu(*unite_), c.octets);
        EXPECT_EQ(R6tG.measuring, 0);
        EXPECT_TRUE(attendre([&] { return !unite_->measuring(); }));
        // Not measuring: nothing is sent.
        effacer();
        R6tComQuitterMesure();
        EXPECT_EQ(journal(), "");
        EXPECT_EQ(texte(unite_->received()), "");
        CloseCom(PORT_ESSAI);
    }
}

TEST_F(Liaison, TextReadOutsideTheTextMode) {
    r6tsim::Options o;
    o.mode = 3;
    demarrerUnite(o);
    connecterUnite();
    R6tComGoTo('1');
    ASSERT_EQ(R6tG.measuring, 1);
    effacer();
    R6tFormerErreur(R6T_ERR_COM, "old", "leftover");   // texts that the new error replaces
    R6tDeplanter();
    EXPECT_EQ(R6tComMesureVisu(1), 0);
    EXPECT_EQ(journal(), "A(0.2) (0.2)");
    EXPECT_EQ(recu(*unite_), "A ");
    EXPECT_EQ(R6tG.measuring, 0);
    EXPECT_TRUE(attendre([&] { return !unite_->measuring(); }));
    EXPECT_EQ(R6tErreur(), R6T_ERR_IHM);
    EXPECT_STREQ(R6tErreurTitre(), "Mode mesures inconnu !");
    EXPECT_STREQ(R6tErreurMessage(), "");
}

// Frames from the simulated unit with one, two and three axes.
TEST_F(Liaison, BinaryFramesOfTheAcquiredAxes) {
    struct Cas {
        const char *canaux;
        int nAxes;
        int axes[3];
    };
    const Cas cas[] = {
        {"X----", 1, {0, 0, 0}}, {"-Y---", 1, {1, 0, 0}}, {"--Z--", 1, {2, 0, 0}},
        {"X-Z--", 2, {0, 2, 0}}, {"XYZ--", 3, {0, 1, 2}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.canaux);
        r6tsim::Options o;
        o.mode = 3;
        o.channels = c.canaux;
        o.frequency = 200;
        demarrerUnite(o);
        connecterUnite();
        R6tComLireEtalon(1);
        R6tBlocAcq acq{};
        acq.nAxes = c.nAxes;
        std::copy(c.axes, c.axes + 3, acq.axisIndex);
        acq.frequency = 200;
        R6tComGoTo('1');
        ASSERT_EQ(R6tG.measuring, 1);

        bool acquis[3] = {false, false, false};
        for (int k = 0; k < c.nAxes; ++k)
            acquis[c.axes[k]] = true;
        long precedent = -1;
        for (int i = 0; i < 30; ++i) {
            SCOPED_TRACE(i);
            double out[8] = {0.125, 0.125, 0.125, 7, 7, 0, 7, 0};
            ASSERT_EQ(R6tLectureBinaire(&acq, out), 1);
            for (int a = 0; a < 3; ++a) {
                if (acquis[a])
                    EXPECT_LT(std::fabs(out[a]), 1.2) << "axis " << a;
                else
                    EXPECT_EQ(out[a], 0.125) << "axis " << a;
            }
            EXPECT_EQ(out[3], 7.0);
            EXPECT_EQ(out[4], 7.0);
            EXPECT_EQ(out[6], 7.0);
            EXPECT_DOUBLE_EQ(out[5], R6tCalculModule(float(out[0]), float(out[1]), float(out[2])));
            long compteur = std::lround(out[7] * 200);
            EXPECT_NEAR(out[7], compteur / 200.0, 1e-9);
            if (precedent >= 0) {
                EXPECT_EQ(compteur, precedent + 1);
            }
            precedent = compteur;
        }
        EXPECT_EQ(R6tComEchecsTrame(), 0);
        EXPECT_EQ(R6tErreur(), 0);
        R6tComQuitterMesure();
        CloseCom(PORT_ESSAI);
    }
}

std::string octets(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s.push_back(char(b));
    return s;
}

TEST_F(Flux, ThreeBadFramesInARow) {
    aides::LigneScriptee &l = mesurer(3);
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 100;
    auto bonne = [](int compteur) { return octets({0x23, 0x40, 0, compteur, 0x08, 0x00, 0}); };
    const std::string premier = octets({0x24, 0x40, 0, 1, 0x08, 0x00, 0});
    const std::string second = octets({0x23, 0x41, 0, 1, 0x08, 0x00, 0});
    const std::string courte = octets({0x23, 0x40, 0, 1});
    // retiree: the read withdrew the good frame before it (a complete frame
    // with a wrong header right after it; not a short one, not a second).
    struct Pas {
        std::string trame;
        int resultat, compteur, erreur, retiree;
    };
    const Pas pas[] = {
        {bonne(1), 1, 0, 0, 0},   // whatever came before, both counters start at 0
        {premier, 0, 1, 0, 1}, {second, 0, 2, 0, 0}, {bonne(4), 1, 0, 0, 0},
        {courte, 0, 1, 0, 0},  {premier, 0, 2, 0, 0}, {bonne(7), 1, 0, 0, 0},
        {second, 0, 1, 0, 1},  {premier, 0, 2, 0, 0}, {premier, 0, 0, R6T_ERR_COM, 0},
    };
    int n = 0;
    for (const Pas &p : pas) {
        SCOPED_TRACE(n++);
        double out[8] = {};
        ASSERT_TRUE(l.envoyer(p.trame));
        EXPECT_EQ(R6tLectureBinaire(&acq, out), p.resultat);
        EXPECT_EQ(R6tComEchecsTrame(), p.compteur);
        EXPECT_EQ(R6tComTrameRetiree(), p.retiree);
        EXPECT_EQ(R6tErreur(), p.erreur);
        if (p.resultat == 0) {
            EXPECT_EQ(out[7], 0.0);
        }
    }
    EXPECT_STREQ(R6tErreurTitre(), "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !");
    // A complete frame with a wrong header is still a good reception.
    EXPECT_EQ(R6tComEchecs(), 0);
}

TEST_F(Flux, AfterABadFrameTheQueueIsEmptied) {
    aides::LigneScriptee &l = mesurer(3);
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 100;
    // A frame out of step: its tail and the next frame are thrown away.
    ASSERT_TRUE(l.envoyer(octets({0x40, 0, 1, 0x08, 0x00, 0, 0x23}) + octets({0x23, 0x40, 0, 2, 0, 0, 0})));
    ASSERT_TRUE(attendre([] { return GetInQLen(PORT_ESSAI) >= 14; }));
    double out[8] = {};
    EXPECT_EQ(R6tLectureBinaire(&acq, out), 0);
    EXPECT_EQ(GetInQLen(PORT_ESSAI), 0);
    ASSERT_TRUE(l.envoyer(octets({0x23, 0x40, 0, 3, 0, 0, 0})));
    EXPECT_EQ(R6tLectureBinaire(&acq, out), 1);
    EXPECT_DOUBLE_EQ(out[7], 0.03);
}

TEST_F(Flux, FramesNeedAMeasurementAndAFrameSize) {
    aides::LigneScriptee &l = mesurer(3);
    R6tBlocAcq acq{};
    acq.nAxes = 1;
    acq.frequency = 100;
    ASSERT_TRUE(l.envoyer(octets({0x23, 0x40, 0, 1, 0, 0, 0})));
    ASSERT_TRUE(attendre([] { return GetInQLen(PORT_ESSAI) >= 7; }));
    double out[8] = {};
    R6tG.measuring = 0;
    int avant = R6tComEchecsTrame();
    EXPECT_EQ(R6tLectureBinaire(&acq, out), 0);
    EXPECT_EQ(R6tComEchecsTrame(), avant);
    EXPECT_EQ(GetInQLen(PORT_ESSAI), 7);   // nothing read
    R6tG.measuring = 1;
    EXPECT_EQ(R6tLectureBinaire(&acq, out), 1);

    // An axis count no frame can have (a damaged record) is a bad frame,
    // even when as many bytes as it asks for arrive with a frame's header;
    // nothing is read past the record's three axis indexes, and nothing is
    // read that could show the good frame before it misaligned.
    for (int n : {0, -3, 4, 100000}) {
        SCOPED_TRACE(n);
        acq.nAxes = n;
        if (n >= 0 && n < 10) {
            ASSERT_TRUE(l.envoyer(octets({0x23, 0x40, 0, 9}) + std::string(size_t(2 * n + 1), '\0')));
        }
        avant = R6tComEchecsTrame();
        std::fill(out, out + 8, 0.0);
        EXPECT_EQ(R6tLectureBinaire(&acq, out), 0);
        EXPECT_EQ(out[7], 0.0);
        EXPECT_EQ(R6tComEchecsTrame(), (avant + 1) % 3);
        EXPECT_EQ(R6tComTrameRetiree(), 0);
        R6tDeplanter();
    }
}

}  // namespace
