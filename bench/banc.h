// Scaffold of the benchmarks that run the program's windows: a program
// directory of their own holding the panel files, made current, and the probe
// panel (testing/sonde.h) whose button runs the bench's next step between two
// polls of the program's loop.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <stdlib.h>
#include <unistd.h>

#include "interface/R6tAccueil.h"
#include "interface/R6tPanneaux.h"
#include "support/GenPanneaux.h"
#include "support/KorGenPanneaux.h"
#include "testing/sonde.h"

namespace banc {

class Banc {
public:
    static Banc &instance() {
        static Banc b;
        return b;
    }

    // A new folder below /tmp named after `nom` with the panel files beside
    // the bench, made current; the program's callbacks registered, the probe
    // panel (at `gaucheSonde` on the screen) shown. False when the folder
    // cannot be made.
    bool ouvrir(const char *nom, int gaucheSonde = 0) {
        binaire_ = std::filesystem::canonical("/proc/self/exe").parent_path().string();
        std::string modele = "/tmp/" + std::string(nom) + "-XXXXXX";
        if (!mkdtemp(modele.data()) || chdir(modele.c_str()) != 0)
            return false;
        dossier_ = modele;
        std::error_code ec;
        for (const char *f : {R6T_FICHIER_UIR, KOR_FICHIER, FENGEN_FICHIER})
            std::filesystem::copy_file(binaire_ + "/" + f, dossier_ + "/" + f, ec);
        R6tEnregistrerRappels();
        sonde_ = std::make_unique<testsonde::Sonde>(gaucheSonde, 0);
        sonde_->afficher();
        return true;
    }

    // Queues a step: it runs inside the poll that takes the probe's click.
    void puis(std::function<void()> f) { sonde_->puis(std::move(f)); }

    // Drops the steps not yet run (after ScriptedUser::Reset).
    void vider() { sonde_->vider(); }

    // The probe discarded, the folder and all it holds removed.
    void fermer() {
        if (sonde_)
            sonde_->fermer();
        sonde_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dossier_, ec);
    }

    const std::string &binaire() const { return binaire_; }   // the bench's own folder
    const std::string &dossier() const { return dossier_; }

private:
    std::string binaire_, dossier_;
    std::unique_ptr<testsonde::Sonde> sonde_;
};

inline void puis(std::function<void()> f) { Banc::instance().puis(std::move(f)); }

}  // namespace banc
