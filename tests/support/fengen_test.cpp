// The message box and the please-wait box of "FenGen.uir".
#include "support/GenUtil.h"
#include "support/GenPanneaux.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

using namespace supporttest;

namespace {

// What the probe reads off the message box while it is displayed; a field still at -1 or empty was
// never set by the probe.
struct Seen {
    int box = 0;
    int activeDimmed = -1;
    int height = -1;
    int visible3 = -1;
    std::string caption2, caption3, title, message, detail;
};

// Reads a control's string value into a 1024-byte buffer. The empty initial buffer gives "" when
// the read fails, as on a box that was never found.
std::string text(int panel, int control) {
    char buf[1024] = "";
    GetCtrlVal(panel, control, buf, sizeof buf);
    return buf;
}

std::string label(int panel, int control) {
    char buf[256] = "";
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, buf, sizeof buf);
    return buf;
}

// Runs in the directory whose "FenGen.uir" carries the probe callback on its
// buttons: the box is watched from the commit that ends it.
class FenBox : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty script and moves to the directory with the probed FenGen.uir, then
        // displays the probe and the parent. After playAll, the parent must be the active panel,
        // the one each message box is expected to dim.
        ScriptedUser::Reset();
        ASSERT_EQ(chdir(probedFenGenDir().c_str()), 0);
        probe_ = LoadPanel(0, TEST_UIR, PANEL_SONDE);
        ASSERT_GT(probe_, 0) << GetUIErrorString(probe_);
        active_ = LoadPanel(0, TEST_UIR, PANEL_PARENT);
        ASSERT_GT(active_, 0);
        DisplayPanel(probe_);
        DisplayPanel(active_);
        playAll();
        ASSERT_EQ(GetActivePanel(), active_);
    }
    void TearDown() override {
        // The probe callback is cleared first, so no later commit runs a lambda holding this
        // test's pointers. Then the wait box is closed, the cursor reset, the panels discarded and
        // the script emptied, before returning to the panel directory.
        setProbe(nullptr);
        GenFermerWait();
        SetWaitCursor(0);
        discardAll();
        ScriptedUser::Reset();
        if (chdir(panelDir().c_str()) != 0)
            ADD_FAILURE() << "cannot go back to the panel directory";
    }
    void look(Seen *seen) {
        // The probe runs at the commit that ends the box, while the box is still displayed. The
        // values it stores in *seen are therefore the box's state during GenAfficheErreur, and
        // seen must outlive that call.
        setProbe([this, seen] {
            Seen &s = *seen;
            s.box = ScriptedUser::FindPanel(FENGEN_FICHIER, FENGEN_BOITE);
            GetPanelAttribute(active_, ATTR_DIMMED, &s.activeDimmed);
            GetPanelAttribute(s.box, ATTR_HEIGHT, &s.height);
            GetCtrlAttribute(s.box, FENGEN_BOITE_BP3, ATTR_VISIBLE, &s.visible3);
            s.caption2 = label(s.box, FENGEN_BOITE_BP2);
            s.caption3 = label(s.box, FENGEN_BOITE_BP3);
            s.title = label(s.box, FENGEN_BOITE_MESSAGE);
            s.message = text(s.box, FENGEN_BOITE_MESSAGE);
            s.detail = text(s.box, FENGEN_BOITE_DETAIL);
        });
    }
    int dimmed(int panel) {
        int v = -1;
        GetPanelAttribute(panel, ATTR_DIMMED, &v);
        return v;
    }
    int probe_ = 0, active_ = 0;
};

}  // namespace

TEST_F(FenBox, MessageBoxResultsAndTexts) {
    // Each case gives the third button's visibility, the button clicked and the expected result:
    // {1, BP3, 2} shows the third button, clicks it, and expects 2.
    struct Case { int show3, button, result; } cases[] = {
        {1, FENGEN_BOITE_BP2, 1}, {1, FENGEN_BOITE_BP3, 2}, {0, FENGEN_BOITE_BP2, 1},
    };
    for (const Case &c : cases) {
        Seen seen;
        SetWaitCursor(1);
        look(&seen);
        ScriptedUser::Click(FENGEN_FICHIER, FENGEN_BOITE, c.button);
        const int r = GenAfficheErreur("Fichier", "Le fichier est illisible.", "", "__OK", c.show3,
                                       "__ANNULER");
        EXPECT_EQ(r, c.result) << c.show3 << "/" << c.button;
        // During the box the parent was dimmed; afterwards it is undimmed, the box is gone, and
        // the wait cursor set before the call is off. SetActivePanel makes the parent active again
        // for the next case.
        EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
        ASSERT_GT(seen.box, 0);
        EXPECT_EQ(seen.activeDimmed, 1);
        EXPECT_EQ(seen.visible3, c.show3);
        EXPECT_EQ(seen.caption2, "__OK");
        EXPECT_EQ(seen.caption3, "__ANNULER");
        EXPECT_EQ(seen.title, "Fichier");
        EXPECT_EQ(seen.message, "Le fichier est illisible.");
        EXPECT_EQ(dimmed(active_), 0);
        EXPECT_EQ(ScriptedUser::FindPanel(FENGEN_FICHIER, FENGEN_BOITE), 0);
        SetActivePanel(active_);
    }
}

TEST_F(FenBox, MessageBoxCollapsesOnlyWithAnEmptyDetail) {
    // The file's own height and detail text are read from a separately loaded copy of the box. An
    // empty detail collapses the box to 105 and keeps the file's detail text; any other detail,
    // multi-line included, keeps the file height and is shown as given.
    const int file = LoadPanel(0, FENGEN_FICHIER, FENGEN_BOITE);
    ASSERT_GT(file, 0);
    int fileHeight = 0;
    GetPanelAttribute(file, ATTR_HEIGHT, &fileHeight);
    const std::string fileDetail = text(file, FENGEN_BOITE_DETAIL);
    DiscardPanel(file);
    ASSERT_GT(fileHeight, 105);

    struct Case { const char *detail; int height; std::string shown; } cases[] = {
        {"", 105, fileDetail}, {"x", fileHeight, "x"}, {"ligne 1\nligne 2", fileHeight, "ligne 1\nligne 2"},
    };
    for (const Case &c : cases) {
        Seen seen;
        look(&seen);
        ScriptedUser::Click(FENGEN_FICHIER, FENGEN_BOITE, FENGEN_BOITE_BP2);
        GenAfficheErreur("T", "M", c.detail, "__OK", 0, "");
        EXPECT_EQ(seen.height, c.height) << "'" << c.detail << "'";
        EXPECT_EQ(seen.detail, c.shown) << "'" << c.detail << "'";
        SetActivePanel(active_);
    }
}

TEST_F(FenBox, MessageBoxTextsAndButtonsLieWithinTheCollapsedHeight) {
    const int box = LoadPanel(0, FENGEN_FICHIER, FENGEN_BOITE);
    ASSERT_GT(box, 0);
    for (int c : {FENGEN_BOITE_BP2, FENGEN_BOITE_BP3, FENGEN_BOITE_MESSAGE}) {
        int top = 0, h = 0;
        GetCtrlAttribute(box, c, ATTR_TOP, &top);
        GetCtrlAttribute(box, c, ATTR_HEIGHT, &h);
        // Buttons and message must end at or above the collapsed height of 105, and the detail
        // must start at or below it, so collapsing hides only the detail.
        EXPECT_LE(top + h, 105) << c;
    }
    int topDetail = 0;
    GetCtrlAttribute(box, FENGEN_BOITE_DETAIL, ATTR_TOP, &topDetail);
    EXPECT_GE(topDetail, 105);
    DiscardPanel(box);
}

TEST_F(FenBox, WithoutActivePanelNothingIsDimmed) {
    // With no active panel, the box dims nothing on opening and undims nothing on closing: a
    // never-shown panel stays undimmed, and one dimmed beforehand stays dimmed.
    discardAll();
    playAll();
    ASSERT_LE(GetActivePanel(), 0);
    const int plain = LoadPanel(0, TEST_UIR, PANEL_PARENT);   // loaded, never shown
    const int dimmedOne = LoadPanel(0, TEST_UIR, PANEL_PARENT);
    SetPanelAttribute(dimmedOne, ATTR_DIMMED, 1);
    ASSERT_LE(GetActivePanel(), 0);
    ScriptedUser::Click(FENGEN_FICHIER, FENGEN_BOITE, FENGEN_BOITE_BP2);
    EXPECT_EQ(GenAfficheErreur("T", "M", "", "__OK", 0, ""), 1);
    EXPECT_EQ(dimmed(plain), 0);
    EXPECT_EQ(dimmed(dimmedOne), 1);
}

TEST_F(FenBox, WaitBoxOpensUpdatesAndCloses) {
    SetWaitCursor(0);
    GenWait(active_, "Veuillez patienter...");
    const int box = ScriptedUser::FindPanel(FENGEN_FICHIER, FENGEN_WAIT);
    ASSERT_GT(box, 0);
    EXPECT_EQ(text(box, FENGEN_WAIT_TEXTE), "Veuillez patienter...");
    EXPECT_EQ(dimmed(active_), 1);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 1);

    // A second GenWait reuses the same box and only replaces its text. Naming probe_ as the parent
    // there does not dim it.
    GenWait(probe_, "Encore un instant");
    EXPECT_EQ(ScriptedUser::FindPanel(FENGEN_FICHIER, FENGEN_WAIT), box);
    EXPECT_EQ(text(box, FENGEN_WAIT_TEXTE), "Encore un instant");
    EXPECT_EQ(dimmed(probe_), 0);

    // Closing undims the first parent and turns the wait cursor off. A second close, with no box
    // open, leaves a dimmed parent and the cursor as they are.
    GenFermerWait();
    EXPECT_EQ(ScriptedUser::FindPanel(FENGEN_FICHIER, FENGEN_WAIT), 0);
    EXPECT_EQ(dimmed(active_), 0);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);

    // Closed: a second close changes nothing.
    SetPanelAttribute(active_, ATTR_DIMMED, 1);
    SetWaitCursor(1);
    GenFermerWait();
    EXPECT_EQ(dimmed(active_), 1);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 1);
}

TEST_F(FenBox, TopLevelWaitBoxDimsNothing) {
    // Parent 0 opens a top-level box that dims nothing; the 260-character text is shown cut to 199
    // characters.
    GenWait(0, std::string(260, 'z').c_str());
    const int box = ScriptedUser::FindPanel(FENGEN_FICHIER, FENGEN_WAIT);
    ASSERT_GT(box, 0);
    EXPECT_EQ(text(box, FENGEN_WAIT_TEXTE), std::string(199, 'z'));
    EXPECT_EQ(dimmed(active_), 0);
    GenFermerWait();
    EXPECT_EQ(dimmed(active_), 0);
}
