// Scaffold of the benchmarks that run the program's windows: a program
// directory of their own holding the panel files, made current, and a probe
// panel whose button runs the bench's next step between two polls of the
// program's loop (the scripted user clicks it).
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>
#include <unistd.h>

#include "interface/R6tAccueil.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

namespace banc {

class Banc {
public:
    static Banc &instance() {
        static Banc b;
        return b;
    }

    // A new folder below /tmp named after `nom` with the panel files beside
    // the bench, made current; the program's callbacks and the probe's
    // registered, the probe panel (at `gaucheSonde` on the screen) shown.
    // False when the folder cannot be made.
    bool ouvrir(const char *nom, int gaucheSonde = 0) {
        binaire_ = std::filesystem::canonical("/proc/self/exe").parent_path().string();
        std::string modele = "/tmp/" + std::string(nom) + "-XXXXXX";
        if (!mkdtemp(modele.data()) || chdir(modele.c_str()) != 0)
            return false;
        dossier_ = modele;
        std::error_code ec;
        for (const char *f : {"FR6t_FR.uir", "FKorGen.uir", "FenGen.uir"})
            std::filesystem::copy_file(binaire_ + "/" + f, dossier_ + "/" + f, ec);
        std::ofstream(dossier_ + "/" + kSonde)
            << "{ \"panels\": [ { \"number\": 1, \"title\": \"Sonde\", \"width\": 120, \"height\": 44, \"top\": 0,"
               " \"left\": "
            << gaucheSonde
            << ", \"controls\": [ { \"id\": 5, \"kind\": \"button\", \"label\": \"Sonde\", \"left\": 8,"
               " \"top\": 6, \"width\": 100, \"height\": 30, \"callback\": \"BancSonde\" } ] } ] }\n";
        R6tEnregistrerRappels();
        RegisterCtrlCallback("BancSonde", &Banc::rappel);
        sonde_ = LoadPanel(0, kSonde, 1);
        DisplayPanel(sonde_);
        return true;
    }

    // Queues a step: it runs inside the poll that takes the probe's click.
    void puis(std::function<void()> f) {
        etapes_.push_back(std::move(f));
        ScriptedUser::Click(kSonde, 1, 5);
    }

    // Drops the steps not yet run (after ScriptedUser::Reset).
    void vider() { etapes_.clear(); }

    // The probe discarded, the folder and all it holds removed.
    void fermer() {
        DiscardPanel(sonde_);
        std::error_code ec;
        std::filesystem::remove_all(dossier_, ec);
    }

    const std::string &binaire() const { return binaire_; }   // the bench's own folder
    const std::string &dossier() const { return dossier_; }

private:
    static constexpr const char *kSonde = "BancSonde.uir";

    static int rappel(int, int, int event, void *, int, int) {
        auto &q = instance().etapes_;
        if (event == EVENT_COMMIT && !q.empty()) {
            auto f = std::move(q.front());
            q.pop_front();
            f();
        }
        return 0;
    }

    std::string binaire_, dossier_;
    int sonde_ = 0;
    std::deque<std::function<void()>> etapes_;
};

inline void puis(std::function<void()> f) { Banc::instance().puis(std::move(f)); }

}  // namespace banc
