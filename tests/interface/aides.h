// Helpers shared by the interface tests: scratch directories and files,
// the numeric locale, controls read now, the probe (testing/sonde.h) with the
// error boxes read through it, a parent panel for dialogs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support/KorGenPanneaux.h"
#include "testing/sonde.h"

namespace aides {

using testsonde::sonde;

// A fresh directory under /tmp, removed with its files.
class DossierTemp {
public:
    DossierTemp() {
        char modele[] = "/tmp/r6t-test-XXXXXX";
        const char *d = mkdtemp(modele);
        chemin_ = d != nullptr ? d : "";
    }
    ~DossierTemp() { vider(chemin_, true); }
    DossierTemp(const DossierTemp &) = delete;
    DossierTemp &operator=(const DossierTemp &) = delete;

    const std::string &chemin() const { return chemin_; }
    std::string fichier(const std::string &nom) const { return chemin_ + "/" + nom; }
    // Names in the directory, sorted.
    std::vector<std::string> noms() const {
        std::vector<std::string> r;
        if (DIR *d = opendir(chemin_.c_str())) {
            while (dirent *e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    r.push_back(e->d_name);
            closedir(d);
        }
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    static void vider(const std::string &dir, bool lui) {
        if (dir.empty())
            return;
        if (DIR *d = opendir(dir.c_str())) {
            while (dirent *e = readdir(d)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                    continue;
                std::string p = dir + "/" + e->d_name;
                struct stat st;
                if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    vider(p, true);
                else
                    unlink(p.c_str());
            }
            closedir(d);
        }
        if (lui)
            rmdir(dir.c_str());
    }
    std::string chemin_;
};

inline std::vector<uint8_t> lireFichier(const std::string &path) {
    std::vector<uint8_t> r;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            r.insert(r.end(), buf, buf + n);
        std::fclose(f);
    }
    return r;
}

inline bool ecrireFichier(const std::string &path, const std::vector<uint8_t> &data) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Sets the numeric locale of the process for the scope, as a desktop
// session would.
class LocaleNumerique {
public:
    explicit LocaleNumerique(const char *nom) {
        const char *avant = std::setlocale(LC_NUMERIC, nullptr);
        avant_ = avant != nullptr ? avant : "C";
        active_ = std::setlocale(LC_NUMERIC, nom) != nullptr;
    }
    ~LocaleNumerique() { std::setlocale(LC_NUMERIC, avant_.c_str()); }
    LocaleNumerique(const LocaleNumerique &) = delete;
    LocaleNumerique &operator=(const LocaleNumerique &) = delete;
    bool active() const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        return active_ && buf[1] == ',';
    }

private:
    std::string avant_;
    bool active_ = false;
};

inline bool ecrireTexte(const std::string &path, const std::string &texte) {
    return ecrireFichier(path, std::vector<uint8_t>(texte.begin(), texte.end()));
}

// Values and attributes of a control or a panel, read now (-12345 for a
// number that cannot be read).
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
    char buf[8192] = "";
    GetCtrlVal(panel, control, buf);
    return buf;
}
inline std::string libelle(int panel, int control) {
    char buf[256] = "";
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, buf);
    return buf;
}
inline int attribut(int panel, int control, int attribute) {
    int v = -12345;
    GetCtrlAttribute(panel, control, attribute, &v);
    return v;
}
inline int attributPanneau(int panel, int attribute) {
    int v = -12345;
    GetPanelAttribute(panel, attribute, &v);
    return v;
}
// The labels of a list control's items, in order.
inline std::vector<std::string> elements(int panel, int control) {
    std::vector<std::string> r;
    int n = 0;
    GetNumListItems(panel, control, &n);
    for (int i = 0; i < n; ++i) {
        char b[256] = "";
        GetLabelFromIndex(panel, control, i, b);
        r.push_back(b);
    }
    return r;
}

// A top-level panel of 1000 x 740 with one button (control 2), standing for
// the main panel under a dialog; discarded by the caller.
inline int chargerParent() {
    static DossierTemp dossier;
    static const std::string fichier = [] {
        const std::string f = dossier.fichier("FParent.uir");
        ecrireTexte(f, "{ \"panels\": [\n"
                       "  { \"number\": 1, \"title\": \"Parent\", \"width\": 1000, \"height\": 740, \"top\": 30,\n"
                       "    \"left\": 20, \"controls\": [ { \"id\": 2, \"kind\": \"button\", \"label\": \"Bouton\",\n"
                       "      \"left\": 700, \"top\": 680, \"width\": 100, \"height\": 30 } ] } ] }\n");
        return f;
    }();
    const int p = LoadPanel(0, fichier.c_str(), 1);
    EXPECT_GT(p, 0) << GetUIErrorString(p);
    return p;
}

// An error box of FKorGen.uir as it stood when read.
struct BoiteErreur {
    std::string entete, message, detail, bouton3, bouton2;
    int bouton2Visible = -1;
};

// The error box that is up, read now (empty when there is none).
inline BoiteErreur lireBoite() {
    BoiteErreur b;
    const int boite = ScriptedUser::FindPanel(KOR_FICHIER, KOR_ERREUR);
    if (boite > 0) {
        b.entete = valeurTexte(boite, KOR_ERREUR_ENTETE);
        b.message = valeurTexte(boite, KOR_ERREUR_MESSAGE);
        b.detail = valeurTexte(boite, KOR_ERREUR_DETAIL);
        b.bouton3 = libelle(boite, KOR_ERREUR_BP3);
        b.bouton2 = libelle(boite, KOR_ERREUR_BP2);
        GetCtrlAttribute(boite, KOR_ERREUR_BP2, ATTR_VISIBLE, &b.bouton2Visible);
    }
    return b;
}

// Error boxes read inside their loop: a probe step reads the box, then the
// scripted user clicks the box's button.
class Boites {
public:
    static Boites &instance() {
        static Boites b;
        return b;
    }
    // Queues the reading of the next error box, then a click on its button
    // (KOR_ERREUR_BP3 or KOR_ERREUR_BP2).
    void lireEtFermer(int bouton) {
        sonde().puis([this] { lues_.push_back(lireBoite()); });
        ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, bouton);
    }
    std::vector<BoiteErreur> &lues() { return lues_; }
    // Every queued action was played, every probe step run.
    static bool toutJoue() { return ScriptedUser::Pending() == 0 && sonde().restantes() == 0; }

private:
    std::vector<BoiteErreur> lues_;
};

// End of a test that queued panels for the scripted user and probe steps:
// each was used; both queues are empty for the next test.
inline void finEtapes() {
    EXPECT_EQ(ScriptedUser::Pending(), 0) << "a panel that was expected did not show";
    EXPECT_EQ(sonde().restantes(), 0) << "a probe step did not run";
    ScriptedUser::Reset();
    sonde().vider();
}

}  // namespace aides
