// Fixture of the device tests: the link's port points at a simulated unit, or
// at a scripted peer, on a real pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "aides.h"
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "ligne_scriptee.h"
#include "platform/serial/serial.h"
#include "platform/util/util.h"
#include "platform/util/util_probe.h"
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

// Longest wait for something the test expects to happen: only a guard
// against a hang, never reached by a loaded machine.
constexpr double ATTENTE_MAX = 30.0;

// Waits until the condition holds, at most ATTENTE_MAX seconds; the condition's value.
template <class Condition>
bool attendre(Condition condition, double secondes = ATTENTE_MAX) {
    const double t0 = Timer();
    while (!condition()) {
        if (Timer() - t0 > secondes)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What the program did on the link since the journal was last emptied, in
// its order: the bytes it wrote, "(s)" for a pause of s seconds it asked for,
// "{s}" for a read or write that ended by the port's time-out of s seconds.
// The journal is complete when the call returns.
inline std::string journal() { return r6tutil::probe::journalText(); }
inline void oublierJournal() { r6tutil::probe::clearJournal(); }

// n times the text.
inline std::string fois(int n, const std::string &texte) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += texte;
    return s;
}

// What a peer received, once it has taken every byte the program wrote (the
// last ones may still be on their way when the call returns).
inline std::string recu(const r6tsim::Unit &u) {
    const size_t n = r6tutil::probe::journalByteCount();
    attendre([&] { return u.received().size() >= n; });
    return texte(u.received());
}
inline std::string recu(const LigneScriptee &l) {
    const size_t n = r6tutil::probe::journalByteCount();
    attendre([&] { return l.recu().size() >= n; });
    return l.recu();
}

class Liaison : public ::testing::Test {
protected:
    void SetUp() override {
        configNeuve();
        r6tutil::probe::startJournal();
    }

    void TearDown() override {
        r6tutil::probe::stopJournal();
        CloseCom(PORT_ESSAI);
        R6tG.connected = 0;
        R6tG.measuring = 0;
        R6tDeplanter();
        unsetenv(variablePort(PORT_ESSAI).c_str());
    }

    // Starts a simulated unit and points the port at it; the journal starts
    // empty with it.
    r6tsim::Unit &demarrerUnite(const r6tsim::Options &o = r6tsim::Options()) {
        unite_ = std::make_unique<r6tsim::Unit>(o);
        oublierJournal();
        bool ok = unite_->start();
        EXPECT_TRUE(ok) << "simulated unit";
        brancher(PORT_ESSAI, unite_->slavePath());
        return *unite_;
    }

    // Starts a scripted peer and points the port at it; the journal starts
    // empty with it.
    LigneScriptee &demarrerLigne() {
        oublierJournal();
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
    // unit's bytes received so far and the journal are forgotten.
    void connecterUnite() {
        ASSERT_EQ(R6tComOuvrirPort(), 0);
        ASSERT_EQ(R6tG.connected, 1);
        ASSERT_EQ(R6tErreur(), 0);
        effacer();
    }

    // Forgets the bytes the unit received and the journal, once the unit
    // has taken what the program wrote.
    void effacer() {
        recu(*unite_);
        unite_->clearReceived();
        oublierJournal();
    }

    std::unique_ptr<r6tsim::Unit> unite_;
    LigneScriptee ligne_;
};

}  // namespace aides
