// Message popup, modal popups and printing, answered by the scripted user.
#include "ui_test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

using namespace uitest;

namespace {

// Each test gets a fresh temporary directory for printed files. Paths handed out by file() are
// deleted in TearDown before the directory itself.
class UiPopup : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // mkdtemp rewrites the X's in place, so the template must be a writable array.
        char tmpl[] = "/tmp/r6t-ui-print-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    // Files are removed first because rmdir removes only an empty directory; UiTest::TearDown runs
    // after this cleanup.
    void TearDown() override {
        for (const std::string &f : files)
            std::remove(f.c_str());
        rmdir(dir.c_str());
        UiTest::TearDown();
    }
    // Records the path for TearDown and returns it; the file is created only by whatever later
    // writes to it.
    std::string file(const char *name) {
        files.push_back(dir + "/" + name);
        return files.back();
    }
    // Reads the whole file as bytes. A missing file gives an empty string, so the "%PDF-" checks
    // then fail.
    static std::string contents(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string dir;
    std::vector<std::string> files;
};

TEST_F(UiPopup, MessagePopupIsAnsweredWithItsOkButton) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    // The answer is queued before MessagePopup is called. The count taken before lets the checks
    // below see exactly one more popup.
    ScriptedUser::AnswerMessagePopup();
    const int before = ScriptedUser::MessagePopupCount();
    ASSERT_EQ(MessagePopup("Ouverture fichier PDF", "Le fichier\n   ''/tmp/é.pdf''\nest absent."), 0);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), before + 1);
    EXPECT_EQ(ScriptedUser::LastMessagePopupTitle(), "Ouverture fichier PDF");
    EXPECT_EQ(ScriptedUser::LastMessagePopupText(), "Le fichier\n   ''/tmp/é.pdf''\nest absent.");
    // The popup ran no callback and left no event behind.
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_TRUE(calls().empty());
}

TEST_F(UiPopup, InstalledPopupBlocksTheOtherPanelsUntilRemoved) {
    const int main = load(0, 1);
    const int popup = load(0, 2);
    ASSERT_EQ(DisplayPanel(main), 0);
    ASSERT_EQ(InstallPopup(popup), 0);
    // InstallPopup makes the popup the active panel.
    EXPECT_EQ(GetActivePanel(), popup);
    ScriptedUser::Click(kFile, 1, 3);   // on the blocked main panel: waits
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_EQ(ScriptedUser::Pending(), 1);
    ScriptedUser::Reset();
    ScriptedUser::Click(kFile, 2, 2);   // the popup itself takes input
    Polled r = pollCommit();
    EXPECT_EQ(r.panel, popup);
    ASSERT_EQ(RemovePopup(popup), 0);
    EXPECT_EQ(GetActivePanel(), main);
    ScriptedUser::Click(kFile, 1, 3);
    r = pollCommit();
    EXPECT_EQ(r.panel, main);
    EXPECT_EQ(r.control, 3);
    // The handle is still valid, so removing a popup that is no longer installed gives
    // UIE_BadValue.
    EXPECT_EQ(RemovePopup(popup), UIE_BadValue);   // no longer a popup
}

TEST_F(UiPopup, DiscardRemovesAnInstalledPopup) {
    const int main = load(0, 1);
    // Loaded directly rather than through load. Discarding it while it is installed must let the
    // later click on main through.
    const int popup = LoadPanel(0, kFile, 2);
    ASSERT_EQ(DisplayPanel(main), 0);
    ASSERT_EQ(InstallPopup(popup), 0);
    ASSERT_EQ(DiscardPanel(popup), 0);
    ScriptedUser::Click(kFile, 1, 3);
    EXPECT_EQ(pollCommit().panel, main);
}

TEST_F(UiPopup, PrintToAPdfFileLeavesHiddenControlsOut) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    // Decoration 14 is a red box at (10, 200), 40 x 40.
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 30, 220), 0xFF0000);
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 360, 220), 0x0000FF);
    ASSERT_EQ(SetCtrlAttribute(p, 14, ATTR_VISIBLE, 0), 0);
    // With decoration 14 hidden, the red pixel is gone from the print.
    EXPECT_NE(ScriptedUser::PrintedPixel(p, 30, 220), 0xFF0000);
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 360, 220), 0x0000FF);   // the others stay

    // The print attributes accept -1 and 0, while an unknown attribute number, 4242, is refused
    // with UIE_BadAttribute.
    for (int attr : {ATTR_PRINT_1302, ATTR_PRINT_1301})
        EXPECT_EQ(SetPrintAttributeEx(attr, -1), 0);
    EXPECT_EQ(SetPrintAttributeEx(ATTR_PRINT_1308, 0), 0);
    EXPECT_EQ(SetPrintAttributeEx(4242, 0), UIE_BadAttribute);
    const std::string pdf = file("panel.pdf");
    ASSERT_EQ(PrintPanel(p, pdf.c_str(), 1, 1, 0), 0);
    const std::string data = contents(pdf);
    // A size above 500 bytes and the "%PDF-" header are the only checks on the output.
    ASSERT_GT(data.size(), 500u);
    EXPECT_EQ(data.compare(0, 5, "%PDF-"), 0);
    // A hidden panel prints too (what the window shows is not needed).
    ASSERT_EQ(HidePanel(p), 0);
    const std::string pdf2 = file("hidden.pdf");
    EXPECT_EQ(PrintPanel(p, pdf2.c_str(), 0, 1, 0), 0);
    EXPECT_EQ(contents(pdf2).compare(0, 5, "%PDF-"), 0);
    // An output file that cannot be opened is a failure, not a success.
    EXPECT_EQ(PrintPanel(p, "/nonexistent-dir/x.pdf", 1, 1, 0), UIE_PrintFailed);
}

TEST_F(UiPopup, PrintDialogChoosesAPdfFileOrIsCancelled) {
    const int p = load(0, 1);
    ASSERT_EQ(DisplayPanel(p), 0);
    const std::string pdf = file("dialog.pdf");
    ScriptedUser::ChooseFile(pdf.c_str());
    // With the last argument 1 the dialog is used, so the empty name is replaced by the path
    // queued with ChooseFile. An empty choice makes the call return UIE_Cancelled.
    ASSERT_EQ(PrintPanel(p, "", 1, 1, 1), 0);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(contents(pdf).compare(0, 5, "%PDF-"), 0);
    ScriptedUser::ChooseFile("");
    EXPECT_EQ(PrintPanel(p, "", 1, 1, 1), UIE_Cancelled);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
}

}  // namespace
