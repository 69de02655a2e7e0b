/*
 * Writes a panel file into a fresh temporary directory, loads that panel on demand and runs queued
 * steps from its button's callback. puis makes sure the panel is shown, queues the step and queues
 * a scripted click on the button. rappel is registered under one fixed callback name and is
 * static, so it finds the probe through a shared map keyed by panel handle. afficher, fermer and
 * the destructor remove a handle from that map before it changes or goes.
 */
#include "testing/sonde.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace testsonde {

namespace {

constexpr const char *RAPPEL = "TestSondeEtape";

// The probes whose panel is loaded, by panel handle; never destroyed, as
// probes that are static objects may outlive any other.
std::map<int, Sonde *> &chargees() {
    static auto *m = new std::map<int, Sonde *>;
    return *m;
}

}  // namespace

Sonde::Sonde(int gauche, int haut) {
    std::string modele = "/tmp/r6t-sonde-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, hence a writable string; without the
    // directory no panel file can exist, so the process ends.
    if (mkdtemp(modele.data()) == nullptr) {
        std::fprintf(stderr, "probe panel: cannot make its directory\n");
        std::abort();
    }
    dossier_ = modele;
    fichier_ = dossier_ + "/FSonde.uir";
    std::ofstream(fichier_)
        << "{ \"panels\": [ { \"number\": " << PANNEAU << ", \"title\": \"Sonde\", \"width\": 160, \"height\": 60,"
        << " \"top\": " << haut << ", \"left\": " << gauche << ",\n"
        << "  \"controls\": [ { \"id\": " << BOUTON << ", \"kind\": \"button\", \"label\": \"Sonde\","
        << " \"left\": 10, \"top\": 10, \"width\": 100, \"height\": 30, \"callback\": \"" << RAPPEL
        << "\" } ] } ] }\n";
}

Sonde::~Sonde() {
    chargees().erase(panneau_);
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
}

int Sonde::afficher() {
    int visible = 0;
    // A handle whose visibility can still be read is reused; otherwise the stale handle leaves the
    // map before the panel is loaded again.
    if (panneau_ > 0 && GetPanelAttribute(panneau_, ATTR_VISIBLE, &visible) >= 0)
        return panneau_;
    chargees().erase(panneau_);
    RegisterCtrlCallback(RAPPEL, &Sonde::rappel);
    panneau_ = LoadPanel(0, fichier_.c_str(), PANNEAU);
    if (panneau_ <= 0) {
        std::fprintf(stderr, "probe panel %s: %s\n", fichier_.c_str(), GetUIErrorString(panneau_));
        std::abort();
    }
    chargees()[panneau_] = this;
    DisplayPanel(panneau_);
    return panneau_;
}

void Sonde::fermer() {
    if (panneau_ > 0) {
        chargees().erase(panneau_);
        DiscardPanel(panneau_);
    }
    panneau_ = 0;
}

void Sonde::puis(std::function<void()> etape) {
    afficher();
    etapes_.push_back(std::move(etape));
    ScriptedUser::Click(fichier_.c_str(), PANNEAU, BOUTON);
}

int Sonde::rappel(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    auto it = chargees().find(panel);
    // A commit on a panel of no probe, or with no step pending, does nothing.
    if (it == chargees().end() || it->second->etapes_.empty())
        return 0;
    // The step is taken off before it runs, so a step that calls puis or vider leaves the queue
    // consistent.
    auto etape = std::move(it->second->etapes_.front());
    it->second->etapes_.pop_front();
    etape();
    return 0;
}

Sonde &sonde() {
    static Sonde s;
    return s;
}

}  // namespace testsonde
