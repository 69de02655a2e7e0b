// Dialog tests: a parent panel of the test's own stands for the main panel,
// and a probe window whose button runs the test's next reading while the
// dialog's loop polls. The scripted user clicks the probe between the
// dialog's own actions.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "interface/aides.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

namespace reglages {

class Releve {
public:
    static Releve &instance() {
        static Releve r;
        return r;
    }

    // Queues a click on the probe: `f` runs inside the poll that takes it.
    void puis(std::function<void()> f) {
        ouvrir();
        a_faire_.push_back(std::move(f));
        ScriptedUser::Click(fichier_.c_str(), 1, 2);
    }

    // Readings queued and not yet run.
    size_t enAttente() const { return a_faire_.size(); }
    void vider() { a_faire_.clear(); }

    // A top-level panel of 1000 x 740 with one button, standing for the main
    // window; discarded by the caller.
    int chargerParent() {
        int p = LoadPanel(0, fichier_.c_str(), 2);
        EXPECT_GT(p, 0) << GetUIErrorString(p);
        return p;
    }

    const std::string &fichier() const { return fichier_; }

private:
    Releve() {
        fichier_ = dossier_.fichier("FReleve.uir");
        aides::ecrireTexte(
            fichier_,
            "{ \"panels\": [\n"
            "  { \"number\": 1, \"title\": \"Releve\", \"width\": 160, \"height\": 60, \"top\": 10, \"left\": 1100,\n"
            "    \"controls\": [ { \"id\": 2, \"kind\": \"button\", \"label\": \"Lire\",\n"
            "      \"left\": 10, \"top\": 10, \"width\": 100, \"height\": 30, \"callback\": \"FReleveLire\" } ] },\n"
            "  { \"number\": 2, \"title\": \"Parent\", \"width\": 1000, \"height\": 740, \"top\": 30, \"left\": 20,\n"
            "    \"controls\": [ { \"id\": 2, \"kind\": \"button\", \"label\": \"Bouton\",\n"
            "      \"left\": 700, \"top\": 680, \"width\": 100, \"height\": 30 } ] } ] }\n");
        RegisterCtrlCallback("FReleveLire", &Releve::lire);
    }

    void ouvrir() {
        if (panneau_ > 0)
            return;
        panneau_ = LoadPanel(0, fichier_.c_str(), 1);
        EXPECT_GT(panneau_, 0) << GetUIErrorString(panneau_);
        DisplayPanel(panneau_);
    }

    static int lire(int, int, int event, void *, int, int) {
        if (event != EVENT_COMMIT)
            return 0;
        auto &q = instance().a_faire_;
        if (!q.empty()) {
            auto f = std::move(q.front());
            q.pop_front();
            f();
        }
        return 0;
    }

    aides::DossierTemp dossier_;
    std::string fichier_;
    int panneau_ = 0;
    std::deque<std::function<void()>> a_faire_;
};

inline int lireInt(int panel, int control) {
    int v = -12345;
    GetCtrlVal(panel, control, &v);
    return v;
}

inline double lireDouble(int panel, int control) {
    double v = -12345.0;
    GetCtrlVal(panel, control, &v);
    return v;
}

inline std::string lireTexte(int panel, int control) {
    char buf[2048] = "";
    GetCtrlVal(panel, control, buf);
    return buf;
}

inline std::string libelle(int panel, int control) {
    char buf[256] = "";
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, buf);
    return buf;
}

inline int attribut(int panel, int control, int attribute) {
    int v = -1;
    GetCtrlAttribute(panel, control, attribute, &v);
    return v;
}

inline int attributPanneau(int panel, int attribute) {
    int v = -1;
    GetPanelAttribute(panel, attribute, &v);
    return v;
}

}  // namespace reglages
