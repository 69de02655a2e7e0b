// The please-wait boxes of the connection and the menu protocol on a parent
// panel: the text each one shows while its exchange runs, the parent dimmed
// meanwhile and undimmed once the box is closed. The box is looked at from
// the scripted peer when a command byte arrives, before the peer answers:
// the program waits for that answer and touches no window meanwhile.
#include "liaison.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

using aides::Liaison;
using aides::Boites;
using aides::sonde;


// The wait box as the peer saw it when a byte arrived.
struct Vu {
    char octet = 0;
    int boite = -1;            // handle of the wait box, 0 when none is open
    std::string texte;
    int parentGrise = -1;
};

class Attente : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        ScriptedUser::Reset();
        Boites::instance().lues().clear();
        sonde().vider();
        fichier_ = dossier_.fichier("FParent.uir");
        ASSERT_TRUE(aides::ecrireTexte(fichier_,
                                       "{ \"panels\": [ { \"number\": 1, \"title\": \"Parent\", \"top\": 60,"
                                       " \"left\": 300, \"width\": 520, \"height\": 360, \"controls\": [] } ] }\n"));
        parent_ = LoadPanel(0, fichier_.c_str(), 1);
        ASSERT_GT(parent_, 0) << GetUIErrorString(parent_);
        DisplayPanel(parent_);
    }
    void TearDown() override {
        EXPECT_TRUE(Boites::toutJoue()) << "a box that was expected did not show";
        ScriptedUser::Reset();
        if (parent_ > 0)
            DiscardPanel(parent_);
        Liaison::TearDown();
    }

    // A peer that answers a connection to a unit whose settings are already
    // the start-up ones; each command byte of `regardes` records the box.
    aides::LigneScriptee &pair(const std::string &regardes) {
        aides::LigneScriptee &l = demarrerLigne();
        l.surOctet('M', "M\r\rKORVANEL R-6T v4.2\r\r\r [2] Set Active Channels (XYZB- Active)\r\r"
                        " [4] Sensor Range (1.5g)\r [5] Display Mode (Gra)\r\r"
                        " [7] Set Output Frequency (20Hz)\r");
        l.surOctet('6', "6\r");
        l.surOctet('x', "a\rb\rc\rd\re\rMillivolts: 7000\r");
        l.surOctet('3', "3\ra\rb\rX Midpoint: 2048 X G-Width: 410\rY Midpoint: 2048 Y G-Width: 410\r"
                        "Z Midpoint: 2048 Z G-Width: 410\r");
        l.surOctet('4', "4\r");
        l.surOctet('5', "5\r");
        l.surOctet('2', "2\r");
        l.surOctet('7', "7\r: = 20Hz\r");
        l.surOctet('i', ": = 50Hz\r");
        l.surOctet('1', "1\r");
        for (char c : regardes)
            l.avantReponse(c, [this, c] { regarder(c); });
        return l;
    }

    void regarder(char octet) {
        Vu v;
        v.octet = octet;
        v.boite = ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT);
        if (v.boite > 0) {
            char buf[512] = "";
            GetCtrlVal(v.boite, KOR_WAIT_TEXTE, buf);
            v.texte = buf;
        }
        GetPanelAttribute(parent_, ATTR_DIMMED, &v.parentGrise);
        std::lock_guard<std::mutex> l(m_);
        vus_.push_back(v);
    }

    std::vector<Vu> vus() {
        std::lock_guard<std::mutex> l(m_);
        return vus_;
    }

    // After the call: no box left open, the parent undimmed.
    void toutFerme() {
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
        int grise = -1;
        GetPanelAttribute(parent_, ATTR_DIMMED, &grise);
        EXPECT_EQ(grise, 0) << "the parent stays dimmed";
    }

    // The box seen at each byte: its text ("" for no box) and the parent
    // dimmed while a box is open.
    void verifier(const std::vector<std::pair<char, std::string>> &attendus) {
        const std::vector<Vu> v = vus();
        ASSERT_EQ(v.size(), attendus.size());
        for (size_t i = 0; i < v.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "at '" << v[i].octet << "'");
            EXPECT_EQ(v[i].octet, attendus[i].first);
            if (attendus[i].second.empty()) {
                EXPECT_EQ(v[i].boite, 0);
                EXPECT_EQ(v[i].parentGrise, 0);
            } else {
                EXPECT_GT(v[i].boite, 0);
                EXPECT_EQ(v[i].texte, attendus[i].second);
                EXPECT_EQ(v[i].parentGrise, 1);
            }
        }
    }

    aides::DossierTemp dossier_;
    std::string fichier_;
    int parent_ = 0;
    std::mutex m_;
    std::vector<Vu> vus_;
};

const char CONNEXION[] = "Tentative de CONNEXION.\nVeuillez patientez ...";
const char SEUILS[] = "Réglage seuils R-6T.\nVeuillez patienter ...";

TEST_F(Attente, Connection) {
    aides::LigneScriptee &l = pair("M63");
    R6tComInit(parent_);
    EXPECT_EQ(R6tG.connected, 1);
    EXPECT_EQ(l.recu(), "M6xxx3x");
    // The settings' own box replaces the connection's; the calibration read
    // has none.
    verifier({{'M', CONNEXION}, {'6', SEUILS}, {'3', ""}});
    toutFerme();
}

// A unit of another maker: the connection box closes and the disconnection's
// box is a top-level one; nothing is left to undim the parent but the first.
TEST_F(Attente, RefusedIdentity) {
    aides::LigneScriptee &l = pair("M");
    l.surOctet('M', "M\r\rAUTRE R-6T v4.2\r" + std::string(8, '\r'));
    R6tComInit(parent_);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(R6tErreur(), R6T_ERR_COM);
    EXPECT_EQ(l.recu(), "M");
    verifier({{'M', CONNEXION}});
    toutFerme();
}

TEST_F(Attente, FailedConnectionAndItsErrorBox) {
    aides::brancher(aides::PORT_ESSAI, "/nonexistent/r6t-port");
    Boites::instance().lireEtFermer(KOR_ERREUR_BP3);
    R6tComInit(parent_);
    EXPECT_EQ(R6tG.connected, 0);
    ASSERT_EQ(Boites::instance().lues().size(), 1u);
    EXPECT_EQ(Boites::instance().lues()[0].message, "Adressage port de commnication incorrect.");
    toutFerme();
}

TEST_F(Attente, MenuRead) {
    pair("M");
    ASSERT_TRUE(ouvrirPort());
    EXPECT_EQ(R6tComLireMenu(parent_), 1);
    verifier({{'M', "Lecture paramètres R-6T.\nVeuillez patienter ..."}});
    toutFerme();
}

TEST_F(Attente, RangeWrite) {
    pair("4");
    ASSERT_TRUE(ouvrirPort());
    R6tComEcrireCalibre(parent_, 2);
    verifier({{'4', "Ecriture calibre R-6T.\nVeuillez patienter ..."}});
    toutFerme();
}

TEST_F(Attente, SettingsWriteRetitlesOneBox) {
    aides::LigneScriptee &l = pair("527");
    ASSERT_TRUE(ouvrirPort());
    R6tG.frequency = 20;
    R6tComEcrireParam(parent_, 3, "X----", 50);
    EXPECT_EQ(l.recu(), "53" "2ynnnn" "7i" "xx");
    verifier({{'5', "Ecriture Mode lecture R-6T.\nVeuillez patienter ..."},
              {'2', "Ecriture Canaux actifs R-6T.\nVeuillez patienter ..."},
              {'7', "Ecriture fréquence echantillonage R-6T.\nVeuillez patienter ..."}});
    const std::vector<Vu> v = vus();
    if (v.size() == 3) {
        EXPECT_EQ(v[1].boite, v[0].boite);   // the same box, retitled
        EXPECT_EQ(v[2].boite, v[0].boite);
    }
    toutFerme();
}

TEST_F(Attente, ThresholdWrite) {
    pair("6");
    ASSERT_TRUE(ouvrirPort());
    R6tComEcrireSeuils(parent_, 6000);
    verifier({{'6', SEUILS}});
    toutFerme();
}

// The stop byte is followed by a pause of its own before the box closes:
// the box is looked at in that pause, which the program asks for after the
// byte is written.
TEST_F(Attente, Disconnection) {
    aides::LigneScriptee &l = pair("");
    ASSERT_TRUE(ouvrirPort());
    R6tG.measuring = 1;
    R6tG.mode = R6T_MODE_GRA;
    r6tutil::probe::onPause([this](double) {
        if (vus().empty() && r6tutil::probe::journalBytes() == " ")
            regarder(' ');
    });
    R6tComQuitter(parent_);
    EXPECT_EQ(R6tG.connected, 0);
    EXPECT_EQ(aides::journal(), " (0.2)(0)");
    EXPECT_EQ(aides::recu(l), " ");
    verifier({{' ', "Veuillez patientez pendant la DECONNECTION ..."}});
    toutFerme();
}

}  // namespace
