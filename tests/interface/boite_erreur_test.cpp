// Showing the pending error in the error box, as the user sees and answers it.
#include "liaison.h"

namespace {

using aides::Liaison;
using aides::PORT_ESSAI;
using aides::Boites;
using aides::sonde;

// The fixture starts each test with no scripted answers, no boxes read and an empty probe, and at
// teardown fails the test if a box queued with lireEtFermer never showed, so a missing error box
// cannot pass unnoticed.
class BoiteErreur : public Liaison {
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
    // Gives the i-th box read; when fewer were read it records a failure and returns a static
    // empty box, so the field checks that follow compare with empty values instead of indexing
    // past the end of the list.
    const aides::BoiteErreur &boite(size_t i = 0) {
        static const aides::BoiteErreur vide;
        auto &l = Boites::instance().lues();
        EXPECT_GT(l.size(), i) << "no box read";
        return l.size() > i ? l[i] : vide;
    }
};

// Header of every communication error, whether it came from a recorded COM error or from a serial
// error code.
const char DEFAUT_COM[] = "DEFAUT DE COMMUNICATION AVEC R-6T";

// Only a serial error code is pending: R6tGererErreur turns it into a communication error whose
// detail is the serial library's text, shows it with a single button and clears both the code and
// the pending error, so a second call finds nothing and returns 0.
TEST_F(BoiteErreur, SerialErrorCodeBecomesACommunicationError) {
    R6tErreurRsG = RS232_Timeout;
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    EXPECT_EQ(R6tGererErreur(0), 1);
    EXPECT_EQ(boite().entete, DEFAUT_COM);
    EXPECT_EQ(boite().message, DEFAUT_COM);
    EXPECT_EQ(boite().detail, GetRS232ErrorString(RS232_Timeout));
    EXPECT_NE(boite().detail, "");
    EXPECT_EQ(boite().bouton3, "__VALIDER");
    EXPECT_EQ(boite().bouton2Visible, 0);   // not connected: one button
    EXPECT_EQ(R6tErreurRsG, 0);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tGererErreur(0), 0);   // nothing left to show
}

// The first recorded error is the one shown; the second recording and the serial code set
// afterwards are dropped, and both stores are empty after the box is answered.
TEST_F(BoiteErreur, TheFirstErrorIsShown) {
    R6tFormerErreur(R6T_ERR_IHM, "Mode mesures inconnu !", "");
    R6tFormerErreur(R6T_ERR_COM, "second", "second message");
    R6tErreurRsG = RS232_PortLost;   // lost with the second, unseen
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    EXPECT_EQ(R6tGererErreur(0), 1);
    EXPECT_EQ(boite().entete, "DEFAUT INTERFACE R-6T");
    EXPECT_EQ(boite().message, "Mode mesures inconnu !");
    EXPECT_EQ(boite().detail, "");
    EXPECT_EQ(boite().bouton2Visible, 0);
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tErreurRsG, 0);
}

// While connected, a communication error shows a second button; answering with it disconnects the
// unit, and the port is then free, so opening it again succeeds.
TEST_F(BoiteErreur, ConnectedUnitCanBeDisconnected) {
    demarrerUnite();
    connecterUnite();
    R6tFormerErreur(R6T_ERR_COM, "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !", "détail");
    Boites::instance().lireEtFermer(KOR_ERREUR_BP2);
    EXPECT_EQ(R6tGererErreur(0), 1);
    EXPECT_EQ(boite().entete, DEFAUT_COM);
    EXPECT_EQ(boite().message, "DEFAUT COMMUNICATION : Compte rendu réponse inconnu !");
    EXPECT_EQ(boite().detail, "détail");
    EXPECT_EQ(boite().bouton2Visible, 1);
    EXPECT_EQ(boite().bouton2, "__DECONNECTER");
    EXPECT_EQ(boite().bouton3, "__VALIDER");
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(R6tErreur(), 0);
    // The port was closed by the disconnection.
    EXPECT_EQ(OpenCom(PORT_ESSAI, ""), 0);
}

// Answering with the validate button clears the error but keeps the unit connected and the port
// usable.
TEST_F(BoiteErreur, ValidatingKeepsTheConnection) {
    demarrerUnite();
    connecterUnite();
    R6tFormerErreur(R6T_ERR_COM, "titre", "message");
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    EXPECT_EQ(R6tGererErreur(0), 1);
    EXPECT_EQ(boite().bouton2Visible, 1);
    EXPECT_EQ(R6tG.connected, 1);
    EXPECT_EQ(R6tErreur(), 0);
    // The link still works.
    R6tComEmissionByte('7');
    EXPECT_GT(R6tComReception(0, 13, '7'), 0);
}

// An interface error gets its own header and a single button even while the unit is connected.
TEST_F(BoiteErreur, InterfaceErrorNeverOffersToDisconnect) {
    demarrerUnite();
    connecterUnite();
    R6tFormerErreur(R6T_ERR_IHM, "SAUVEGARDE MESURES :", "fichier");
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    EXPECT_EQ(R6tGererErreur(0), 1);
    EXPECT_EQ(boite().entete, "DEFAUT INTERFACE R-6T");
    EXPECT_EQ(boite().message, "SAUVEGARDE MESURES :");
    EXPECT_EQ(boite().detail, "fichier");
    EXPECT_EQ(boite().bouton2Visible, 0);
    EXPECT_EQ(R6tG.connected, 1);
}

}  // namespace
