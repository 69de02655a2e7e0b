// Shared pieces of the support library's tests.
#pragma once

#include <functional>
#include <string>

namespace supporttest {

// The scratch directory (the current directory of the tests), holding copies
// of FKorGen.uir and FenGen.uir beside the test panels.
const std::string &panelDir();
// A directory inside it whose "FenGen.uir" is the real one with the probe
// callback on every button (a modal popup blocks the probe panel, so the box
// is watched from its own buttons' commits); it holds the test panels too.
const std::string &probedFenGenDir();
// Once the run-time is up: the test panels and the probed directory.
void prepare();
// Copies the panel file, with the probe callback added to every button.
void copyWithProbe(const std::string &from, const std::string &to);

// Writes "SupportTest.uir" into dir: panel 1 for hover tests, panel 2 a probe
// whose button 2 runs the probe action, panel 3 a parent for dialogs.
void writeTestPanels(const std::string &dir);
extern const char *const TEST_UIR;
enum { PANEL_SURVOL = 1, PANEL_SONDE = 2, PANEL_PARENT = 3 };
enum { SONDE_BOUTON = 2 };

// Polls until the scripted user has played every queued action (at most
// 30 s, then a failure), then a few passes more; returns the number of
// commits taken meanwhile.
int playAll(int extraPolls = 3);

// The action run by the probe's button callback (inside whoever polls).
void setProbe(std::function<void()> action);
int probeRuns();

// Discards every panel of the test program.
void discardAll();

}  // namespace supporttest
