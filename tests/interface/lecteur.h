// Looking into a dialog while its loop runs: a top-level panel of the test's
// own carries a button whose callback runs what the test gives it. The
// scripted user clicks that button during the dialog's loop.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "aides.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

namespace aides {

class Lecteur {
public:
    static Lecteur &instance() {
        static Lecteur l;
        return l;
    }

    // Queues a click on the reading button; f runs in its callback, in turn.
    void lire(std::function<void()> f) {
        ouvrir();
        lectures_.push_back(std::move(f));
        ScriptedUser::Click(fichier_.c_str(), 1, 2);
    }

    int restantes() const { return int(lectures_.size()); }
    void vider() { lectures_.clear(); }

private:
    Lecteur() {
        fichier_ = dossier_.fichier("FLecteur.uir");
        ecrireTexte(fichier_,
                    "{ \"panels\": [ { \"number\": 1, \"title\": \"Lecteur\", \"width\": 160, \"height\": 60,\n"
                    "  \"top\": 20, \"left\": 1100,\n"
                    "  \"controls\": [ { \"id\": 2, \"kind\": \"button\", \"label\": \"Lire\",\n"
                    "    \"left\": 10, \"top\": 10, \"width\": 100, \"height\": 30,\n"
                    "    \"callback\": \"FLecteurLire\" } ] } ] }\n");
        RegisterCtrlCallback("FLecteurLire", &Lecteur::rappel);
    }

    void ouvrir() {
        if (panneau_ > 0)
            return;
        panneau_ = LoadPanel(0, fichier_.c_str(), 1);
        EXPECT_GT(panneau_, 0) << GetUIErrorString(panneau_);
        DisplayPanel(panneau_);
    }

    static int rappel(int, int, int event, void *, int, int) {
        if (event != EVENT_COMMIT)
            return 0;
        auto &l = instance().lectures_;
        if (!l.empty()) {
            auto f = std::move(l.front());
            l.pop_front();
            f();
        }
        return 0;
    }

    DossierTemp dossier_;
    std::string fichier_;
    int panneau_ = 0;
    std::deque<std::function<void()>> lectures_;
};

// Values of a control, read now.
inline int valeurInt(int panel, int control) {
    int v = -12345;
    GetCtrlVal(panel, control, &v);
    return v;
}
inline double valeurReel(int panel, int control) {
    double v = -12345.0;
    GetCtrlVal(panel, control, &v);
    return v;
}
inline std::string valeurTexte(int panel, int control) {
    static char buf[8192];
    buf[0] = '\0';
    GetCtrlVal(panel, control, buf, sizeof buf);
    return buf;
}
inline int attribut(int panel, int control, int attribute) {
    int v = -12345;
    GetCtrlAttribute(panel, control, attribute, &v);
    return v;
}

}  // namespace aides
