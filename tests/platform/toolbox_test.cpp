// Documents in the default application, and the angle conversion.
#include "common/deadline.h"
#include "platform/toolbox/toolbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch directory with a fake desktop opener that records its argument;
// PATH holds only that directory (plus the system's, for the opener's shell)
// while a test runs.
class ToolboxOpen : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/r6t-toolbox-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const char *p = std::getenv("PATH");
        oldPath_ = p ? p : "";
        unsetenv("BROWSER");
        unsetenv("DEFAULT_BROWSER");
        mkdir((dir_ + "/bin").c_str(), 0755);
        mkdir((dir_ + "/empty").c_str(), 0755);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << dir_;
    }
    void installOpener() {
        std::string opener = dir_ + "/bin/xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << dir_ << "/opened.tmp'\nmv '"
                              << dir_ << "/opened.tmp' '" << dir_ << "/opened'\n";
        chmod(opener.c_str(), 0755);
        setenv("PATH", (dir_ + "/bin:/bin:/usr/bin").c_str(), 1);
    }
    // What the opener was given, once it has run (a generous bound only
    // keeps a broken implementation from hanging the test).
    std::string opened() {
        std::string rec = dir_ + "/opened";
        struct stat st;
        EXPECT_TRUE(testwait::sleepUntil([&] { return stat(rec.c_str(), &st) == 0; }, "the opener's record " + rec));
        std::ifstream in(rec);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir_;
    std::string oldPath_;
};

}  // namespace

TEST_F(ToolboxOpen, MissingPathIsAnErrorAndOpensNothing) {
    installOpener();
    EXPECT_LT(OpenDocumentInDefaultViewer((dir_ + "/missing.pdf").c_str(), 0), 0);
    EXPECT_LT(OpenDocumentInDefaultViewer("", 0), 0);
    EXPECT_LT(OpenDocumentInDefaultViewer(nullptr, 0), 0);
    struct stat st;
    EXPECT_NE(stat((dir_ + "/opened").c_str(), &st), 0);
}

TEST_F(ToolboxOpen, NothingToOpenWithIsAnError) {
    std::string doc = dir_ + "/doc.pdf";
    std::ofstream(doc) << "%PDF-1.4\n";
    setenv("PATH", (dir_ + "/empty").c_str(), 1);
    EXPECT_LT(OpenDocumentInDefaultViewer(doc.c_str(), 0), 0);
}

TEST_F(ToolboxOpen, ExistingFileAndFolderGoToTheDesktopOpener) {
    installOpener();
    std::string doc = dir_ + "/manuel d'essai.pdf";
    std::ofstream(doc) << "%PDF-1.4\n";
    ASSERT_EQ(OpenDocumentInDefaultViewer(doc.c_str(), 0), 0);
    std::string got = opened();
    // The opener gets the path itself or its file URL.
    EXPECT_TRUE(got == doc || got == "file://" + dir_ + "/manuel%20d'essai.pdf") << got;

    std::remove((dir_ + "/opened").c_str());
    std::string folder = dir_ + "/Professeur";
    mkdir(folder.c_str(), 0755);
    ASSERT_EQ(OpenDocumentInDefaultViewer(folder.c_str(), 0), 0);
    got = opened();
    EXPECT_TRUE(got == folder || got == "file://" + folder) << got;
}

TEST(ToolboxAngles, RadiansToDegrees) {
    const double pi = std::acos(-1.0);
    struct Case { double rad, deg; } cases[] = {
        {0.0, 0.0}, {pi, 180.0}, {-pi / 2, -90.0}, {pi / 4, 45.0},
        {1.0, 57.29577951308232}, {2 * pi, 360.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(RadToDeg(c.rad), c.deg, 1e-12) << c.rad;
}
