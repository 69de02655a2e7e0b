// Document openers and the program launcher.
#include "support/GenOutil.h"

#include "common/deadline.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "platform/util/util_probe.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace supporttest;

namespace {

// True whenever stat succeeds, so a directory counts as well as a file. It is used both to poll
// for the opener's record and to check files the tests create.
bool exists(const std::string &p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// A scratch directory as the current directory, and a PATH whose desktop
// opener only records what it was given.
class Openers : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        // mkdtemp rewrites the XXXXXX in tmpl in place, so tmpl then holds the created directory.
        // A null return stops SetUp before PATH or the current directory change.
        char tmpl[] = "/tmp/r6t-open-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const char *p = std::getenv("PATH");
        // An unset PATH is kept as "", and TearDown sets PATH back to this value.
        oldPath_ = p ? p : "";
        unsetenv("BROWSER");
        unsetenv("DEFAULT_BROWSER");
        mkdir((dir_ + "/bin").c_str(), 0755);
        std::string opener = dir_ + "/bin/xdg-open";
        // The stub writes its first argument to opened.tmp and then renames it to opened. The
        // record therefore appears whole, and a poller that sees `opened` never reads a
        // half-written file.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << dir_ << "/opened.tmp'\nmv '"
                              << dir_ << "/opened.tmp' '" << dir_ << "/opened'\n";
        chmod(opener.c_str(), 0755);
        // dir_/bin comes first so this stub is found before any other xdg-open. /bin and /usr/bin
        // remain so that sh, printf and mv still resolve inside the stub.
        setenv("PATH", (dir_ + "/bin:/bin:/usr/bin").c_str(), 1);
        // Relative paths given to the openers, such as "docs", are then resolved inside the
        // scratch directory.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        // The test leaves the scratch directory before deleting it. Each failure is only recorded,
        // so the remaining cleanup still runs.
        if (chdir(panelDir().c_str()) != 0)
            ADD_FAILURE() << "cannot go back to the panel directory";
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << dir_;
        ScriptedUser::Reset();
    }
    // Whether the desktop opener ran within `limit` (its record is there).
    ::testing::AssertionResult openerRan(testwait::Clock::duration limit) {
        // The result can be expected true when the opener ran, or false when nothing was recorded
        // within the limit.
        const std::string rec = dir_ + "/opened";
        return testwait::sleepUntil([&] { return exists(rec); }, "the desktop opener's record " + rec, limit);
    }
    // What the desktop opener was given, once it has run ("" when it never
    // did; a generous bound only keeps a broken implementation from hanging
    // the test).
    std::string opened() {
        // A failure here is not fatal. When the record is absent the stream stays unopened,
        // nothing is copied, and the result is "".
        EXPECT_TRUE(openerRan(testwait::kDeadline));
        std::string rec = dir_ + "/opened";
        std::ifstream in(rec);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir_;
    std::string oldPath_;
};

// Has one %s for the path. It is fed to format() to build the expected PDF message for any path.
const char *const PDF_FORMAT =
    "Impossible de lire le fichier ''%s'' :\n"
    "   - une version récente d'AcrobatReader doit-être installée sur votre PC ;\n"
    "   - vérifier la présence du fichier.";

// snprintf cuts anything longer than 1023 characters and always ends the buffer with a terminator.
// The messages built here stay shorter than that.
std::string format(const char *fmt, const std::string &path) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, fmt, path.c_str());
    return buf;
}

}  // namespace

TEST_F(Openers, MissingManualGivesTheMessageNamingItsPath) {
    // The wait cursor starts off, and the last check expects it to be off again after the call.
    SetWaitCursor(0);
    const int before = ScriptedUser::MessagePopupCount();
    // One answer is queued for the popup; Pending() being 0 afterwards shows that it was consumed.
    ScriptedUser::AnswerMessagePopup();
    GenOuvrirPdf("", "R-6T_Manuel.pdf");
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), before + 1);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(ScriptedUser::LastMessagePopupTitle(), "Ouverture fichier PDF");
    EXPECT_EQ(ScriptedUser::LastMessagePopupText(),
              "Impossible de lire le fichier ''R-6T_Manuel.pdf'' :\n"
              "   - une version récente d'AcrobatReader doit-être installée sur votre PC ;\n"
              "   - vérifier la présence du fichier.");
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
}

TEST_F(Openers, EachOpenerHasItsTitleAndMessage) {
    // All four openers take (directory, file name), so one table drives them. Only the SolidWorks
    // message has a single line after the path.
    typedef void (*Opener)(const char *, const char *);
    struct Case { Opener open; const char *title; const char *text; } cases[] = {
        {GenOuvrirSW, "Ouverture fichier SolidWorks",
         "Impossible de lire le fichier ''plans/piece.sldprt'' :\n"
         "   - SolidWorks 2001 ou le Viewer doit-être installée sur votre PC ;"},
        {GenOuvrirPdf, "Ouverture fichier PDF",
         "Impossible de lire le fichier ''plans/piece.sldprt'' :\n"
         "   - une version récente d'AcrobatReader doit-être installée sur votre PC ;\n"
         "   - vérifier la présence du fichier."},
        {GenOuvrirHtm, "Ouverture page HTML",
         "Impossible de lire le fichier ''plans/piece.sldprt'' :\n"
         "   - une version d'un explorateur Internet doit-être installée sur votre PC ;\n"
         "   - vérifier la présence du fichier."},
        {GenOuvrirAgn, "Ouverture projet AUTOMGEN",
         "Impossible de lire le fichier ''plans/piece.sldprt'' :\n"
         "   - une version de AUTOMGEN V7 doit-être installée sur votre PC ;\n"
         "   - vérifier la présence du fichier."},
    };
    for (const Case &c : cases) {
        SetWaitCursor(0);
        ScriptedUser::AnswerMessagePopup();
        // "plans/piece.sldprt" does not exist in the scratch directory, so every opener is
        // expected to show its popup.
        c.open("plans/", "piece.sldprt");
        EXPECT_EQ(ScriptedUser::LastMessagePopupTitle(), c.title);
        EXPECT_EQ(ScriptedUser::LastMessagePopupText(), c.text) << c.title;
        EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0) << c.title;
    }
    EXPECT_EQ(ScriptedUser::Pending(), 0);
}

TEST_F(Openers, DirectoryAndNameAreJoinedWithNothingBetween) {
    ScriptedUser::AnswerMessagePopup();
    // "docs" + "manuel.pdf" gives "docsmanuel.pdf". No such file exists, so the message names that
    // path.
    GenOuvrirPdf("docs", "manuel.pdf");
    EXPECT_EQ(ScriptedUser::LastMessagePopupText(), format(PDF_FORMAT, "docsmanuel.pdf"));

    // The joined path is the one opened.
    mkdir((dir_ + "/docs").c_str(), 0755);
    std::ofstream(dir_ + "/docs/manuel.pdf") << "%PDF-1.4\n";
    const int before = ScriptedUser::MessagePopupCount();
    // With the trailing '/', the joined path is the file just written, so the stub runs instead of
    // a popup appearing.
    GenOuvrirPdf((dir_ + "/docs/").c_str(), "manuel.pdf");
    const std::string got = opened();
    EXPECT_TRUE(got == dir_ + "/docs/manuel.pdf" || got == "file://" + dir_ + "/docs/manuel.pdf")
        << got;
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), before);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
}

TEST_F(Openers, OverLongPathIsNotOpenedAndTheMessageIsCut) {
    // A directory of nested folders whose path plus "R-6T" makes 259
    // characters: cutting the full path to its buffer would name that file.
    std::string deep = dir_;
    // Folders of 40 characters are added until the path reaches 200. With the 20-character mkdtemp
    // path this gives 20 + 5 × 41 = 225.
    while (deep.size() < 200)
        deep += "/" + std::string(40, 'd');
    // 259 minus the four characters of "R-6T".
    const size_t want = 259 - 4;   // the directory part, with its '/'
    ASSERT_LT(deep.size() + 1, want);
    // Subtracting 2 leaves room for this '/' and the one appended as `directory`. From 225: 255 −
    // 225 − 2 = 28 'e's, making 254, then 255 with the final '/'.
    deep += "/" + std::string(want - deep.size() - 2, 'e');
    ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
    const std::string directory = deep + "/";
    ASSERT_EQ(directory.size(), want);
    // This makes the 259-character path a real file. The test still expects the opener not to run.
    std::ofstream(directory + "R-6T") << "x";
    ASSERT_TRUE(exists(directory + "R-6T"));

    ScriptedUser::AnswerMessagePopup();
    GenOuvrirPdf(directory.c_str(), "R-6T_Manuel.pdf");
    // After 500 ms with no record, the result is false, which is what this expects.
    EXPECT_FALSE(openerRan(std::chrono::milliseconds(500))) << "something was given to the opener";
    const std::string text = ScriptedUser::LastMessagePopupText();
    // The message "Impossible de lire le fichier ''" takes 32 characters. The 259-character text
    // therefore holds only the first 227 characters of the path and no closing quotes.
    EXPECT_EQ(text.size(), 259u);
    EXPECT_EQ(text, format(PDF_FORMAT, directory + "R-6T").substr(0, 259));
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
}

TEST_F(Openers, LauncherWaitsForTheProgramToEnd) {
    const std::string end = dir_ + "/ended";
    const std::string prog = dir_ + "/prog.sh";
    // The script sleeps 0.3 s and then creates `ended`; ": >" creates an empty file.
    std::ofstream(prog) << "#!/bin/sh\n/bin/sleep 0.3\n: > '" << end << "'\n";
    chmod(prog.c_str(), 0755);
    SetWaitCursor(0);
    const double t0 = Timer();
    // The journal text is read before the journal is stopped. The checks below look for "(0.005)"
    // entries and a final "(2)".
    r6tutil::probe::startJournal();
    GenLancerApplication(prog.c_str(), 1);
    const std::string j = r6tutil::probe::journalText();
    r6tutil::probe::stopJournal();
    EXPECT_TRUE(exists(end));   // it returned only once the program had ended
    // The 0.3 s the program runs plus the 2 s pause add up to at least 2.3 s.
    EXPECT_GE(Timer() - t0, 2.3);
    // Short pauses while it runs, then the two seconds.
    ASSERT_GE(j.size(), 3u);
    EXPECT_EQ(j.substr(j.size() - 3), "(2)") << j;
    EXPECT_NE(j.find("(0.005)"), std::string::npos) << j;
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
}

TEST_F(Openers, FailedLaunchStillPausesAndGivesNoMessage) {
    const int before = ScriptedUser::MessagePopupCount();
    const double t0 = Timer();
    r6tutil::probe::startJournal();
    GenLancerApplication((dir_ + "/missing.exe").c_str(), 1);
    // A program that cannot start leaves only the two-second pause in the journal, with no short
    // pauses.
    EXPECT_EQ(r6tutil::probe::journalText(), "(2)");
    r6tutil::probe::stopJournal();
    EXPECT_GE(Timer() - t0, 2.0);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), before);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
}
