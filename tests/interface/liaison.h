// Fixture of the device tests: the link's port points at a simulated unit, or
// at a scripted peer, on a real pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aides.h"
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "ligne_scriptee.h"
#include "platform/serial/serial.h"
#include "platform/util/util.h"
#include "tools/r6tsim/r6tsim.h"

namespace aides {

constexpr int PORT_ESSAI = 7;

inline std::string variablePort(int port) { return "R6T_COM" + std::to_string(port); }

inline void brancher(int port, const std::string &device) {
    setenv(variablePort(port).c_str(), device.c_str(), 1);
}

// A new configuration on the test port, nothing pending.
inline void configNeuve() {
    R6tConfig vide{};
    R6tG = vide;
    R6tConfigDefaut(&R6tG);
    R6tG.port = PORT_ESSAI;
    R6tDeplanter();
}

// The acquisition settings as the settings dialog leaves them in R6tG.
inline void choisirAcquisition(const char *canaux, int nombre, int frequence) {
    R6tBlocAcq &a = R6tG.acq;
    std::memset(a.channels, 0, sizeof a.channels);
    std::memcpy(a.channels, canaux, 5);
    a.nAxes = 0;
    for (int i = 0; i < 3; ++i)
        if (canaux[i] == "XYZ"[i])
            a.axisIndex[a.nAxes++] = i;
    a.count = nombre;
    a.frequency = frequence;
    a.duration = 1.0 / frequence * nombre;
}

// Bytes received by the unit, with their arrival times.
inline std::string texte(const std::vector<r6tsim::ReceivedByte> &r) {
    std::string s;
    for (const auto &b : r)
        s.push_back(char(b.byte));
    return s;
}

// Pauses are checked from the arrival times: at least the pause, less the
// delivery jitter of a loaded machine (still far above the gap a missing
// pause leaves), and below the bound that separates the pause from a wrong
// one whatever the load: a 0.05 s step under 0.25 s, a 0.2 s pause under
// 0.45 s (0.25 s over any pause below a second), a time-out of a second or
// more within half a second of it.
constexpr double GIGUE = 0.03;
constexpr double MARGE = 1.5;   // for the durations of whole exchanges
inline double plafond(double pause) {
    if (pause < 0.1)
        return 0.25;
    return pause < 1.0 ? pause + 0.25 : pause + 0.5;
}

// The longest pause of the link and the menu protocol: a check that nothing
// was sent waits that long, so that a late byte cannot slip past it.
constexpr double PAUSE_LA_PLUS_LONGUE = 0.5;

// Byte i arrived at least `pause` after byte i - 1, and within its bound.
inline void pauseAvant(const std::vector<r6tsim::ReceivedByte> &r, size_t i, double pause) {
    ASSERT_LT(i, r.size());
    ASSERT_GT(i, 0u);
    double ecart = r[i].time - r[i - 1].time;
    EXPECT_GE(ecart, pause - GIGUE) << "before byte " << i << " '" << char(r[i].byte) << "'";
    EXPECT_LT(ecart, plafond(pause)) << "before byte " << i << " '" << char(r[i].byte) << "'";
}

// The call that sent the last byte returned at least `pause` after it
// arrived, and within its bound.
inline void pauseApres(const std::vector<r6tsim::ReceivedByte> &r, double retour, double pause) {
    ASSERT_FALSE(r.empty());
    double ecart = retour - r.back().time;
    EXPECT_GE(ecart, pause - GIGUE) << "after the last byte";
    EXPECT_LT(ecart, plafond(pause)) << "after the last byte";
}

// What the unit has received once the longest pause has passed.
inline std::string recuApresPause(const r6tsim::Unit &u) {
    Delay(PAUSE_LA_PLUS_LONGUE);
    return texte(u.received());
}

class Liaison : public ::testing::Test {
protected:
    void SetUp() override { configNeuve(); }

    void TearDown() override {
        CloseCom(PORT_ESSAI);
        R6tG.connected = 0;
        R6tG.measuring = 0;
        R6tDeplanter();
        unsetenv(variablePort(PORT_ESSAI).c_str());
    }

    // Starts a simulated unit and points the port at it.
    r6tsim::Unit &demarrerUnite(const r6tsim::Options &o = r6tsim::Options()) {
        unite_ = std::make_unique<r6tsim::Unit>(o);
        bool ok = unite_->start();
        EXPECT_TRUE(ok) << "simulated unit";
        brancher(PORT_ESSAI, unite_->slavePath());
        return *unite_;
    }

    // Starts a scripted peer and points the port at it.
    LigneScriptee &demarrerLigne() {
        bool ok = ligne_.ouvrir();
        EXPECT_TRUE(ok) << "pseudo-terminal";
        brancher(PORT_ESSAI, ligne_.chemin());
        return ligne_;
    }

    // Opens the port with the link's settings and sets the connected flag,
    // without reading the menu.
    bool ouvrirPort() {
        if (OpenComConfig(PORT_ESSAI, "", 115200, 0, 8, 1, 40000, 512) != 0)
            return false;
        SetComTime(PORT_ESSAI, 1.0);
        SetXMode(PORT_ESSAI, 0);
        SetCTSMode(PORT_ESSAI, 1);
        R6tG.connected = 1;
        return true;
    }

    // Opens the port and reads the menu as a connection attempt does; the
    // unit's bytes received so far are forgotten.
    void connecterUnite() {
        ASSERT_EQ(R6tComOuvrirPort(), 0);
        ASSERT_EQ(R6tG.connected, 1);
        ASSERT_EQ(R6tErreur(), 0);
        unite_->clearReceived();
    }

    std::unique_ptr<r6tsim::Unit> unite_;
    LigneScriptee ligne_;
};

}  // namespace aides
