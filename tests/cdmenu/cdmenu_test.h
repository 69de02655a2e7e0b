// Shared pieces of the CD menu's tests: a scratch tree of the test program's
// own, the default viewer replaced by a recording script, installers that
// wait for the test, and the menu's passes run until the script is played.
// The test program runs in the scratch directory with an XDG home of its own
// (common/runtime_main.h); installViewer() and makeTree() prepare it.
#pragma once

#include "cdmenu/R6tMenuCDMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cdmenutest {

// The run directory of the scratch tree: the current directory of the tests.
// It holds the panel file and the installer
// ("Installer_Interface_R-6T/Volume/setup.exe").
const std::string &runDir();
// A CD's program directory with "Professeur" and the manual in it (its name
// holds a space); the installer is not in it.
const std::string &cdDir();
// The scratch tree (the test program's scratch directory).
const std::string &scratch();

// Before the start-up: the default viewer of documents and folders is a
// script that records what it is given.
void installViewer();
// Once the run-time is up: the run directory with the panel file, the CD
// directory with the manual; the run directory made current.
void makeTree();

// Documents given to the default viewer since the last clearViewer(), in
// order, once `count` of them have arrived (at most 30 s, then a failure).
std::vector<std::string> viewerCalls(size_t count);
// Every document given to the viewer so far: a last document of the test's
// own is opened and waited for, and every opener still running has ended.
std::vector<std::string> viewerCallsSettled();
// Empties the record once every opener still running has ended.
void clearViewer();

// Installer scripts at the installer's path.
enum class Installer {
    Waits,            // records its pid in "started", waits for "release", writes "ended"
    Missing,          // no file
    NotExecutable,    // mode 0644
    BadInterpreter,   // "#!" of a program that does not exist
};
// Writes it below dir (the current directory by default) and clears the markers.
void writeInstaller(Installer kind, const std::string &dir = runDir());
// Lets the waiting installers end, and reaps those that are children of the
// test and that no one reaped.
void releaseInstallers();
// Marker files of the waiting installer, in the scratch directory.
std::string marker(const char *name);
// Pids in "started", one per start.
std::vector<int> installerStarts();
// Waits (at most 30 s) for the marker file to hold its line.
::testing::AssertionResult waitForMarker(const char *name);
// Waits (at most 30 s) for the child pid to have ended without reaping it.
::testing::AssertionResult waitUntilEnded(int pid);

// Runs passes until the scripted user has played every action (at most
// 30 s, then a failure), then `extra` passes more; stops early when the
// menu has quit. Returns the passes run.
int passes(R6tMenuCDEtat &etat, int extra = 3);

// Geometry of a control of the menu panel.
struct Rect {
    int left, top, width, height;
};
Rect rectOf(int panel, int control);

// Writes the file, creating its folders.
void writeFile(const std::string &path, const std::string &content);
bool exists(const std::string &path);

}  // namespace cdmenutest
