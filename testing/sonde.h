// The probe panel of tests and benchmarks: a top-level panel of its own whose
// button, clicked by the scripted user, runs the next queued step inside
// whatever loop polls at that moment (a dialog's, a window's, the program's):
// test code between two polls, where the program's state can be read or
// changed. Its button is control 5, which no loop of the programs acts on.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace testsonde {

class Sonde {
public:
    // The panel's client area stands at (gauche, haut) of the screen, away
    // from the programs' windows. Its file is written into a directory of
    // its own, removed with the probe.
    explicit Sonde(int gauche = 1100, int haut = 20);
    ~Sonde();
    Sonde(const Sonde &) = delete;
    Sonde &operator=(const Sonde &) = delete;

    enum { PANNEAU = 1, BOUTON = 5 };

    // Queues a click on the button; `etape` runs in its callback, steps in
    // the order they were queued. The panel is loaded and shown first when
    // it is not (a panel that cannot be loaded ends the process).
    void puis(std::function<void()> etape);
    // Steps queued and not run yet: 0 once every queued step ran.
    int restantes() const { return int(etapes_.size()); }
    // Drops the steps not run yet (their clicks go with ScriptedUser::Reset).
    void vider() { etapes_.clear(); }

    // Loads and shows the panel when it is not; its handle.
    int afficher();
    // Discards the panel (loaded again by the next step).
    void fermer();

    // The panel file (an absolute path, as the scripted user takes it).
    const std::string &fichier() const { return fichier_; }

private:
    static int rappel(int panel, int control, int event, void *, int, int);

    std::string dossier_, fichier_;
    int panneau_ = 0;
    std::deque<std::function<void()>> etapes_;
};

// The probe of a test program: one for all its tests, at the default place.
Sonde &sonde();

}  // namespace testsonde
