// Main of every test program: the application is created once, through the
// run-time start-up, on a virtual display of the program's own, and the panel
// files are found in the current directory (the built panels' directory, or
// a scratch directory holding copies of them beside the tests' own). A
// scripted action that cannot be played fails the run after 60 s instead of
// hanging it; death tests run the program again instead of forking a process
// that holds the window-system connection.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testmain {

// What a test program needs beyond that.
class Program {
public:
    explicit Program(const char *name) : name_(name) {}

    // A scratch directory below /tmp of the program's own, removed at the
    // end, made current in place of the panels' directory; the panel files
    // named are copied into it.
    Program &scratch(std::vector<std::string> panelCopies = {}) {
        scratch_ = true;
        copies_ = std::move(panelCopies);
        return *this;
    }
    // HOME and the XDG folders inside the scratch directory ("home",
    // "xdg/config", "xdg/data", "xdg/runtime"), no desktop of the machine's:
    // what the desktop opens goes by the settings the tests write there.
    Program &xdgHome() {
        xdgHome_ = true;
        return *this;
    }
    // Runs before the display and the start-up (the scratch directory and
    // the XDG home made), for the environment the application should see.
    Program &beforeStart(void (*f)()) {
        beforeStart_ = f;
        return *this;
    }
    // Runs once the run-time is up and the directory current.
    Program &afterStart(void (*f)()) {
        afterStart_ = f;
        return *this;
    }

private:
    friend class Environment;
    friend int run(int argc, char **argv, const Program &p);
    const char *name_;
    bool scratch_ = false, xdgHome_ = false;
    std::vector<std::string> copies_;
    void (*beforeStart_)() = nullptr;
    void (*afterStart_)() = nullptr;
};

// Runs the program's tests; or, started as `program OPTION ARG...` with the
// option of a child mode, that mode.
int run(int argc, char **argv, const Program &p);

// A mode in which the program is the child process of one of its tests:
// started as `program OPTION ARG...`, it runs `mode(argc, argv)` (argv[1] is
// the option) instead of the tests and ends with its result. Declared as a
// static object beside the test that starts the child.
class ChildMode {
public:
    ChildMode(const char *option, int (*mode)(int argc, char **argv));
};

// The scratch directory ("" without one).
const std::string &scratchDir();
// The test program's own path, for child processes.
const std::string &programPath();
// The directory of the program's panel files: the built ones, else their
// sources.
std::string panelDir();
// Copies the panel file `name` from the sources into dir; false when it
// cannot.
bool copyPanelFile(const std::string &name, const std::string &dir);
// Ends the program with an error before its tests run: a failed set-up would
// otherwise only mark every test skipped.
[[noreturn]] void fatal(const std::string &what);

}  // namespace testmain
