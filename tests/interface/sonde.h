// Reading a modal box while it is up: a panel of the test's own carries a
// button whose callback copies the error box's texts. The scripted user
// clicks that button during the box's loop, then the box's own button.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aides.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

namespace aides {

struct BoiteErreur {
    std::string entete, message, detail, bouton3, bouton2;
    int bouton2Visible = -1;
};

class Sonde {
public:
    static Sonde &instance() {
        static Sonde s;
        return s;
    }

    // Queues the reading of the next error box, then a click on its button
    // (3 or 2).
    void lireEtFermer(int bouton) {
        ouvrir();
        ScriptedUser::Click(fichier_.c_str(), 1, 2);
        ScriptedUser::Click("FKorGen.uir", 1, bouton);
    }

    std::vector<BoiteErreur> &lues() { return lues_; }

    // Every queued action was played.
    static bool toutJoue() { return ScriptedUser::Pending() == 0; }

private:
    Sonde() {
        fichier_ = dossier_.fichier("FSonde.uir");
        ecrireTexte(fichier_,
                    "{ \"panels\": [ { \"number\": 1, \"title\": \"Sonde\", \"width\": 160, \"height\": 60,\n"
                    "  \"controls\": [ { \"id\": 2, \"kind\": \"button\", \"label\": \"Lire\",\n"
                    "    \"left\": 10, \"top\": 10, \"width\": 100, \"height\": 30,\n"
                    "    \"callback\": \"FSondeLireBoite\" } ] } ] }\n");
        RegisterCtrlCallback("FSondeLireBoite", &Sonde::lire);
    }

    void ouvrir() {
        if (panneau_ > 0)
            return;
        panneau_ = LoadPanel(0, fichier_.c_str(), 1);
        EXPECT_GT(panneau_, 0) << GetUIErrorString(panneau_);
        DisplayPanel(panneau_);
    }

    static std::string texte(int panel, int control) {
        char buf[2048] = "";
        GetCtrlVal(panel, control, buf);
        return buf;
    }
    static std::string libelle(int panel, int control) {
        char buf[256] = "";
        GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, buf);
        return buf;
    }

    static int lire(int, int, int event, void *, int, int) {
        if (event != EVENT_COMMIT)
            return 0;
        int boite = ScriptedUser::FindPanel("FKorGen.uir", 1);
        BoiteErreur b;
        if (boite > 0) {
            b.entete = texte(boite, 6);
            b.message = texte(boite, 7);
            b.detail = texte(boite, 8);
            b.bouton3 = libelle(boite, 3);
            b.bouton2 = libelle(boite, 2);
            GetCtrlAttribute(boite, 2, ATTR_VISIBLE, &b.bouton2Visible);
        }
        instance().lues_.push_back(b);
        return 0;
    }

    DossierTemp dossier_;
    std::string fichier_;
    int panneau_ = 0;
    std::vector<BoiteErreur> lues_;
};

}  // namespace aides
