// Fixture of the acquisition window tests: the real main panel, the
// acquisition window opened over it by R6tAcqGere, readings taken inside the
// window's loop through the probe (testing/sonde.h), an acquisition put
// straight into R6tMesuresG.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "interface/R6tAccueil.h"
#include "interface/R6tDyn.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "support/KorGenPanneaux.h"
#include "liaison.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

namespace acq {

using aides::attribut;
using aides::attributPanneau;
using aides::valeurInt;
using aides::valeurReel;
using aides::valeurTexte;
using aides::sonde;

// Display array slots of the graphs ACQ_GRAPHES, same order.
inline const int SLOTS[4] = {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE};
// Readouts in g and multiplied by the factor, same order.
inline const int VAL_G[4] = {ACQ_VAL_G_X, ACQ_VAL_G_Y, ACQ_VAL_G_Z, ACQ_VAL_G_MODULE};
inline const int VAL_M[4] = {ACQ_VAL_M_X, ACQ_VAL_M_Y, ACQ_VAL_M_Z, ACQ_VAL_M_MODULE};

// The acquisition window's panel while it is up, else 0.
inline int fenetre() { return ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ); }

// Signal of measure i on an axis: distinct per axis, smooth plus a fast
// ripple that a 5 Hz low-pass filter takes out.
inline double signal(int axe, int i, int frequence) {
    const double t = double(i) / frequence;
    return 0.3 * (axe + 1) * std::sin(2.0 * M_PI * 0.5 * t) + 0.2 * std::sin(2.0 * M_PI * 40.0 * t) + 0.1 * axe;
}

// An acquisition of n measures straight into R6tMesuresG.
inline void remplir(int n, const char *canaux = "XYZ--", int frequence = 100) {
    R6tMesures &m = R6tMesuresG;
    std::memset(&m.acq, 0, sizeof m.acq);
    std::memcpy(m.acq.channels, canaux, 5);
    m.acq.count = n;
    m.acq.frequency = frequence;
    m.acq.duration = double(n) / frequence;
    for (int i = 0; i < R6T_MESURES_MAX; ++i) {
        const bool dedans = i < n;
        for (int a = 0; a < 3; ++a)
            m.val[a][i] = dedans ? signal(a, i, frequence) : 0.0;
        m.val[R6T_SLOT_MODULE][i] = dedans ? R6tCalculModule(float(m.val[R6T_SLOT_X][i]), float(m.val[R6T_SLOT_Y][i]),
                                                             float(m.val[R6T_SLOT_Z][i])) : 0.0;
        m.val[R6T_SLOT_TEMPS][i] = dedans ? 12.5 + double(i) / frequence : 0.0;   // times from the unit's clock
    }
    R6tFiltreDefaut(&m.filtre, frequence);
}

// The readouts of the window at the moment of the call.
struct Lecture {
    int index = -1;
    double temps = NAN;
    double g[4] = {NAN, NAN, NAN, NAN};
    double m[4] = {NAN, NAN, NAN, NAN};
};

inline Lecture lire(int panel) {
    Lecture l;
    l.index = valeurInt(panel, ACQ_INDEX);
    l.temps = valeurReel(panel, ACQ_TEMPS);
    for (int k = 0; k < 4; ++k) {
        l.g[k] = valeurReel(panel, VAL_G[k]);
        l.m[k] = valeurReel(panel, VAL_M[k]);
    }
    return l;
}

// Where cursor 1 of a graph stands (-1 when it cannot be read).
inline int curseur(int panel, int graphe) {
    int plot = 0, index = -1;
    if (GetGraphCursorIndex(panel, graphe, 1, &plot, &index) < 0)
        return -1;
    return index;
}

inline void echelleX(int panel, int graphe, int *mode, double *lo, double *hi) {
    *mode = -1;
    *lo = *hi = NAN;
    GetAxisScalingMode(panel, graphe, VAL_XAXIS, mode, lo, hi);
}

class Fenetre : public aides::Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        sonde().vider();
        R6tQuitG = 0;
        R6tEnregistrerRappels();
        R6tIhmEtatInitial();
        R6tVisuEtatInitial();
        std::memset(&R6tMesuresG, 0, sizeof R6tMesuresG);
        std::memset(R6tAcqAffichageG, 0, sizeof R6tAcqAffichageG);
        R6tAcqAutoEchelleG = 0;
        FR6tG = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
        ASSERT_GT(FR6tG, 0) << GetUIErrorString(FR6tG);
        R6tIhmLireTaille(FR6tG);
        DisplayPanel(FR6tG);
    }
    void TearDown() override {
        aides::finEtapes();
        DiscardPanel(FR6tG);
        FR6tG = -1;
        R6tQuitG = 0;
        Liaison::TearDown();
    }

    // Queues a reading taken inside the window's loop.
    static void puis(std::function<void()> f) { sonde().puis(std::move(f)); }
    // Queues a reading taken inside the window's loop once no run or dialog
    // holds the window (a run polls too: a reading queued after a run's
    // start could be taken inside it).
    static void quandLibre(std::function<void()> f) {
        puis([f] {
            const int p = fenetre();
            if (p > 0 && (attributPanneau(p, ATTR_DIMMED) == 1 ||
                          ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE) > 0))
                quandLibre(f);
            else
                f();
        });
    }
    // Queues a click on a control of the acquisition window.
    static void cliquer(int control) { ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_ACQ, control); }

    // Runs the window until the queued actions close it; the last action
    // queued should be cliquer(ACQ_FERMER) or set the quit flag.
    void ouvrir() {
        R6tAcqGere(FR6tG);
        EXPECT_EQ(fenetre(), 0) << "acquisition panel left after the window";
        EXPECT_EQ(attributPanneau(FR6tG, ATTR_DIMMED), 0) << "main panel left dimmed";
    }
};

}  // namespace acq
