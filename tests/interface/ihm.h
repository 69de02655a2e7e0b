// Fixtures of the main-window tests: a program directory of the test's own
// (panel files linked in, the configuration file written there), probe steps
// (testing/sonde.h) that run test code between the program's polls, the COM
// ports pointed away from the machine's devices.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "aides.h"
#include "common/runtime_main.h"
#include "interface/R6tAccueil.h"
#include "interface/R6tCom.h"
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "platform/serial/serial.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "support/GenPanneaux.h"
#include "support/KorGenPanneaux.h"
#include "tools/r6tsim/r6tsim.h"

namespace ihm {

// The COM port of the unit the tests plug in.
constexpr int PORT_UNITE = 5;

// The unit has taken the stop the program sent: no reply tells when, so it
// is waited for (a guard of 30 s against a hang only).
inline bool arretee(const r6tsim::Unit &u) {
    const double t0 = Timer();
    while (u.measuring() && Timer() - t0 < 30.0)
        Delay(0.001);
    return !u.measuring();
}

using aides::attribut;
using aides::elements;
using aides::sonde;
using aides::valeurInt;
using aides::valeurReel;
using aides::valeurTexte;

// Queues a probe step: test code between two polls of whatever loop runs.
inline void puis(std::function<void()> f) { sonde().puis(std::move(f)); }

// The program's state as at a fresh start.
inline void etatNeuf() {
    R6tConfig vide{};
    R6tG = vide;
    for (float &v : R6tValG)
        v = 0.0f;
    R6tQuitG = 0;
    FR6tG = -1;
    std::memset(&R6tMesuresG, 0, sizeof R6tMesuresG);
    R6tAcqAutoEchelleG = 0;
    R6tDeplanter();
    R6tIhmEtatInitial();
    R6tVisuEtatInitial();
}

// Every COM port points at a device that does not exist, but those the test
// gives: the port search sees only the test's devices.
class PortsEssai {
public:
    PortsEssai() {
        for (int p = 1; p <= 64; ++p)
            setenv(nom(p).c_str(), ("/nonexistent/r6t-test-com" + std::to_string(p)).c_str(), 1);
    }
    ~PortsEssai() {
        for (int p = 1; p <= 64; ++p) {
            CloseCom(p);
            unsetenv(nom(p).c_str());
        }
    }
    void brancher(int port, const std::string &device) { setenv(nom(port).c_str(), device.c_str(), 1); }
    static std::string nom(int p) { return "R6T_COM" + std::to_string(p); }
};

class Programme : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        sonde().vider();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        avant_ = cwd;
        for (const char *f : {R6T_FICHIER_UIR, KOR_FICHIER, FENGEN_FICHIER})
            lier(f);
        ASSERT_EQ(chdir(dossier_.chemin().c_str()), 0);
        R6tEnregistrerRappels();   // as the program's start does
        etatNeuf();
    }
    void TearDown() override {
        EXPECT_EQ(sonde().restantes(), 0) << "a probe step did not run";
        sonde().vider();
        ScriptedUser::Reset();
        if (R6tG.connected)
            CloseCom(R6tG.port);
        R6tG.connected = 0;
        R6tG.measuring = 0;
        R6tDeplanter();
        ASSERT_EQ(chdir(avant_.c_str()), 0);
    }

    void lier(const char *nom) {
        unlink(dossier_.fichier(nom).c_str());
        ASSERT_EQ(symlink((testmain::panelDir() + "/" + nom).c_str(), dossier_.fichier(nom).c_str()), 0);
    }
    std::string fichierConfig() const { return dossier_.fichier(R6T_FICHIER_CONFIG); }
    bool configLue(R6tConfig *cfg) const {
        std::vector<uint8_t> o = aides::lireFichier(fichierConfig());
        if (o.size() != R6T_CONFIG_SIZE)
            return false;
        *cfg = R6tConfig{};
        R6tConfigDepuisOctets(cfg, o.data());
        return true;
    }
    void ecrireConfig(const R6tConfig &cfg) {
        uint8_t o[R6T_CONFIG_SIZE];
        R6tConfigVersOctets(&cfg, o);
        ASSERT_TRUE(aides::ecrireFichier(fichierConfig(), std::vector<uint8_t>(o, o + sizeof o)));
    }
    // A configuration that connects at start on the unit's port, the range
    // `etalonne` calibrated (measuring is then allowed).
    void ecrireConfigConnexion(int etalonne) {
        R6tConfig cfg{};
        R6tConfigDefaut(&cfg);
        cfg.port = PORT_UNITE;
        cfg.autoConnect = 1;
        cfg.calibratedCalibre = etalonne;
        ecrireConfig(cfg);
    }
    // Runs the program from its start panel on; the start button is clicked.
    int lancer() {
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACCUEIL, ACCUEIL_DEMARRER);
        int top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
        return R6tDerouler(&top, &left);
    }
    // Queues the quit by the quit button, confirmed.
    static void quitter() {
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL, IHM_BP_QUITTER);
        ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OUI);
    }

    aides::DossierTemp dossier_;
    std::string avant_;
};

}  // namespace ihm
