// Shared pieces of the CD menu's tests.
#include "cdmenu_test.h"

#include "common/deadline.h"
#include "common/runtime_main.h"
#include "platform/toolbox/toolbox.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cdmenutest {

namespace {

// A missing or unreadable file gives an empty vector, because the loop never runs; viewerCalls
// relies on this while the record does not exist yet.
std::vector<std::string> readLines(const std::string &path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The handler script appends here, one line per argument, and clearViewer deletes the file to
// start a new record.
std::string viewerRecord() { return scratch() + "/viewer/opened"; }

// Waits (at most 30 s) until no desktop opener, MIME query or viewer of
// the test is still running: their command lines name the scratch tree.
void waitViewerIdle() {
    // Only the numeric entries of /proc are processes; the test's own process is skipped.
    const std::string self = std::to_string(getpid());
    const auto idle = [&] {
        bool busy = false;
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string pid = entry.path().filename().string();
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
                continue;
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string cmd = ss.str();
            // Command lines are NUL-separated bytes, but find searches across them all; a command
            // naming the scratch tree counts as busy unless it names R6tMenuCD, so menu programs
            // run from the scratch tree do not hold up the wait.
            if (cmd.find(scratch()) != std::string::npos && cmd.find("R6tMenuCD") == std::string::npos) {
                busy = true;
                break;
            }
        }
        return !busy;
    };
    EXPECT_TRUE(testwait::sleepUntil(idle, "the end of the desktop openers and viewers of the test"));
}

}  // namespace

const std::string &scratch() { return testmain::scratchDir(); }
const std::string &runDir() {
    // A static local is built on the first call, so the returned reference stays valid; scratch()
    // must already be known by then.
    static const std::string d = scratch() + "/run";
    return d;
}
const std::string &cdDir() {
    static const std::string d = scratch() + "/CD R-6T";
    return d;
}

// The viewer records each document it is given, one per line; it is the
// desktop's default for documents and folders in the XDG home.
void installViewer() {
    const std::string handler = scratch() + "/viewer/handler.sh";
    // The record's path is written inside single quotes in the script, so a line is appended for
    // each argument whatever spaces it holds, as in cdDir().
    writeFile(handler, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + scratch() +
                           "/viewer/opened'; done\n");
    chmod(handler.c_str(), 0755);
    writeFile(scratch() + "/xdg/data/applications/r6t-test-viewer.desktop",
              "[Desktop Entry]\nType=Application\nName=R6t test viewer\nExec=" + handler +
                  " %f\nMimeType=application/pdf;inode/directory;\n");
    // The mimeapps list in the XDG config home makes the entry the default for both PDFs and
    // folders, so the manual and the Professeur folder both reach the script.
    writeFile(scratch() + "/xdg/config/mimeapps.list",
              "[Default Applications]\napplication/pdf=r6t-test-viewer.desktop\n"
              "inode/directory=r6t-test-viewer.desktop\n");
}

void makeTree() {
    std::filesystem::create_directories(runDir());
    if (!testmain::copyPanelFile(MENUCD_FICHIER, runDir()))
        testmain::fatal("a panel file is missing");
    // Writing the manual also creates its folders under cdDir(), the teacher folder among them.
    writeFile(cdDir() + MENUCD_MANUEL, "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
    // Entering the run directory lets relative paths such as the panel file and the installer
    // resolve.
    if (chdir(runDir().c_str()) != 0)
        testmain::fatal("cannot enter the scratch directory");
}

std::vector<std::string> viewerCalls(size_t count) {
    std::vector<std::string> got;
    // The record is re-read on every try; what was read last is returned even on timeout, so it
    // may hold fewer or more than count lines.
    EXPECT_TRUE(testwait::sleepUntil([&] { return (got = readLines(viewerRecord())).size() >= count; },
                                     std::to_string(count) + " documents given to the viewer"));
    return got;
}

std::vector<std::string> viewerCallsSettled() {
    // The counter gives each call a new witness folder, so a witness recorded by an earlier call
    // cannot end this wait at once.
    static int n = 0;
    const std::string last = scratch() + "/temoin-" + std::to_string(++n);
    std::filesystem::create_directories(last);
    // The witness goes through the same opener the menu uses, as a folder; if it cannot start, a
    // one-line vector makes the caller's comparison fail visibly.
    if (OpenDocumentInDefaultViewer(last.c_str(), 0) != 0)
        return {"(the viewer cannot be started)"};
    std::vector<std::string> got;
    EXPECT_TRUE(testwait::sleepUntil(
        [&] {
            // The openers run side by side: the witness may come before
            // documents opened earlier, which the idle wait below lets end.
            got = readLines(viewerRecord());
            return std::find(got.begin(), got.end(), last) != got.end();
        },
        "the viewer to be given " + last));
    waitViewerIdle();
    got = readLines(viewerRecord());
    std::vector<std::string> documents;
    for (const std::string &g : got)
        if (g.rfind(scratch() + "/temoin-", 0) != 0)
            documents.push_back(g);
    return documents;
}

void clearViewer() {
    // Waiting first means no opener still running can append to the record after it is removed.
    waitViewerIdle();
    std::remove(viewerRecord().c_str());
}

std::string marker(const char *name) { return scratch() + "/" + name; }

void writeInstaller(Installer kind, const std::string &dir) {
    const std::string path = dir + "/" + MENUCD_INSTALLEUR;
    // Removing the old installer and markers keeps "started" lines of a previous case from being
    // counted.
    std::remove(path.c_str());
    for (const char *m : {"started", "release", "ended"})
        std::remove(marker(m).c_str());
    switch (kind) {
    case Installer::Missing:
        return;
    case Installer::Waits:
        // $$ is the shell's pid; the script polls every 20 ms until the release marker exists.
        writeFile(path, "#!/bin/sh\necho $$ >> '" + marker("started") + "'\nwhile [ ! -e '" +
                            marker("release") + "' ]; do sleep 0.02; done\necho ended >> '" +
                            marker("ended") + "'\n");
        chmod(path.c_str(), 0755);
        return;
    case Installer::NotExecutable:
        // Its pid line would show whether it was run despite mode 0644.
        writeFile(path, "#!/bin/sh\necho $$ >> '" + marker("started") + "'\n");
        chmod(path.c_str(), 0644);
        return;
    case Installer::BadInterpreter:
        writeFile(path, "#!/nonexistent/interpreter\n");
        chmod(path.c_str(), 0755);
        return;
    }
}

void releaseInstallers() {
    // The release marker ends the loop of every waiting script; a pid already reaped makes
    // waitUntilEnded fail, which is only used as a condition here, so nothing is reaped for it.
    writeFile(marker("release"), "");
    for (int pid : installerStarts())
        if (waitUntilEnded(pid))
            waitpid(pid, nullptr, 0);
}

std::vector<int> installerStarts() {
    std::vector<int> pids;
    for (const std::string &l : readLines(marker("started")))
        pids.push_back(std::atoi(l.c_str()));
    return pids;
}

::testing::AssertionResult waitForMarker(const char *name) {
    return testwait::sleepUntil(
        [&] {
            struct stat st;
            // An empty file does not count: the shell's redirection creates the file before echo
            // writes the pid.
            return stat(marker(name).c_str(), &st) == 0 && st.st_size > 0;
        },
        "the line of the marker file " + marker(name));
}

::testing::AssertionResult waitUntilEnded(int pid) {
    // A child that has ended stays a zombie until it is reaped.
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    bool gone = false;
    const ::testing::AssertionResult ended = testwait::sleepUntil(
        [&] {
            std::ifstream in(stat);
            std::string all;
            std::getline(in, all);
            // The command name in parentheses may hold ')', so the last one is taken; the state
            // letter is two places after it, e.g. "1234 (sh) Z ..." gives close 8 and 'Z' at index
            // 10.
            const size_t close = all.rfind(')');
            gone = !in || close == std::string::npos || all.size() < close + 3;
            return gone || all[close + 2] == 'Z';
        },
        "the end of process " + std::to_string(pid));
    // Gone and timed out are told apart: a process that no longer exists at all was reaped by
    // someone else.
    if (gone)
        return ::testing::AssertionFailure() << "process " << pid << " is gone: someone reaped it";
    return ended;
}

int passes(R6tMenuCDEtat &etat, int extra) {
    int n = 0;
    EXPECT_TRUE(testwait::until([&] { return etat.quitter || ScriptedUser::Pending() == 0; },
                                [&] {
                                    R6tMenuCDPasse(&etat);
                                    ++n;
                                },
                                "the menu's passes to play the scripted actions"));
    // The extra passes let the effects of the last action, such as a launch or dimming, be
    // processed before the caller checks them.
    for (int after = 0; !etat.quitter && after < extra; ++after, ++n)
        R6tMenuCDPasse(&etat);
    return n;
}

Rect rectOf(int panel, int control) {
    // Each field stays -1 if the attribute cannot be read.
    Rect r{-1, -1, -1, -1};
    GetCtrlAttribute(panel, control, ATTR_LEFT, &r.left);
    GetCtrlAttribute(panel, control, ATTR_TOP, &r.top);
    GetCtrlAttribute(panel, control, ATTR_WIDTH, &r.width);
    GetCtrlAttribute(panel, control, ATTR_HEIGHT, &r.height);
    return r;
}

void writeFile(const std::string &path, const std::string &content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

bool exists(const std::string &path) {
    struct stat st;
    // Also true for folders, since stat does not tell the kinds apart here.
    return stat(path.c_str(), &st) == 0;
}

}  // namespace cdmenutest
