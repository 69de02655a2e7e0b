// The display settings over the real main panel: its strip charts live,
// connected without a port (nothing is read), the dialog found while it is up.
#pragma once

#include "interface/R6tAccueil.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "liaison.h"

namespace reglages {

const int GRAPHES[4] = {IHM_VISU_X, IHM_VISU_Y, IHM_VISU_Z, IHM_VISU_MODULE};

// The dialog's panel while it is up.
inline int dialogue() { return ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_AFF); }

class PanneauEnDirect : public aides::Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        ScriptedUser::Reset();
        aides::sonde().vider();
        R6tQuitG = 0;
        R6tEnregistrerRappels();
        R6tIhmEtatInitial();
        R6tVisuEtatInitial();
        FR6tG = LoadPanel(0, R6T_FICHIER_UIR, R6T_PANNEAU_PRINCIPAL);
        ASSERT_GT(FR6tG, 0) << GetUIErrorString(FR6tG);
        DisplayPanel(FR6tG);
        // Connected without a port: the charts are live, nothing is read.
        R6tG.connected = 1;
        R6tVisuInit(1);
    }
    void TearDown() override {
        aides::finEtapes();
        DiscardPanel(FR6tG);
        FR6tG = 0;
        R6tQuitG = 0;
        Liaison::TearDown();
    }
};

}  // namespace reglages
