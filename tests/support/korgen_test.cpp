// The boxes of "FKorGen.uir", driven by the scripted user.
#include "support/KorGen.h"
#include "support/GenUtil.h"
#include "support/KorGenPanneaux.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/util/util.h"
#include "platform/util/util_probe.h"
#include "support_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace supporttest;

namespace {

// What the probe saw of a box while it was up.
struct Seen {
    // Handle of the box panel the probe found; it stays 0 if the probe never ran, which the tests
    // catch with ASSERT_GT before reading the other fields.
    int box = 0;
    // The -1 defaults mark a value the probe never read, so a check expecting 0 or 1 fails instead
    // of passing by chance.
    int parentDimmed = -1;
    int otherDimmed = -1;
    int panelHeight = -1;
    int cadreHeight = -1;
    // Indexed by control number; look fills only slots 2 to 8, so slots 0 and 1 keep their
    // defaults.
    int visible[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int labelVisible[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::string caption[9];
    std::string value[9];
    // Result of ScriptedUser::WaitCursorOn while the box was up; the error box test turns the wait
    // cursor on before the call and expects 0 here.
    int waitCursor = -1;
};

// The buffer starts as an empty string, so a read that writes nothing gives "" rather than stale
// bytes.
std::string captionOf(int panel, int control) {
    char buf[256] = "";
    GetCtrlAttribute(panel, control, ATTR_LABEL_TEXT, buf, sizeof buf);
    return buf;
}

// Same as captionOf for a control's string value, with a larger buffer; it also reads the wait
// box's text, whose longest expected value is 199 characters.
std::string valueOf(int panel, int control) {
    char buf[1024] = "";
    GetCtrlVal(panel, control, buf, sizeof buf);
    return buf;
}

// Two panels come from the same PANEL_PARENT resource: parent_ is passed to the box functions, and
// other_ shows that only the given parent is dimmed. probe_ holds the button whose click runs the
// probe callback while a box's own event loop is running.
class KorBox : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        parent_ = LoadPanel(0, TEST_UIR, PANEL_PARENT);
        ASSERT_GT(parent_, 0) << GetUIErrorString(parent_);
        other_ = LoadPanel(0, TEST_UIR, PANEL_PARENT);
        ASSERT_GT(other_, 0);
        probe_ = LoadPanel(0, TEST_UIR, PANEL_SONDE);
        ASSERT_GT(probe_, 0);
        DisplayPanel(other_);
        DisplayPanel(parent_);
        DisplayPanel(probe_);
        // Runs whatever the scripted user has pending after the displays, before a test queues its
        // own events.
        playAll();
    }
    void TearDown() override {
        // The probe is cleared first so no callback can run against panels about to be discarded.
        // KorFermerWait(1, 0.0) closes a wait box a test may have left open, undimming its parent
        // without a pause, and the wait cursor is forced off before the panels go.
        setProbe(nullptr);
        KorFermerWait(1, 0.0);
        SetWaitCursor(0);
        discardAll();
        ScriptedUser::Reset();
    }
    // Queues a probe click that records box panel `number` into seen.
    void look(int number, Seen *seen) {
        // The lambda runs later, inside the box function's event loop, when the queued probe click
        // is delivered, so seen must outlive that call; the tests keep it in the scope that calls
        // the box function.
        setProbe([this, number, seen] {
            Seen &s = *seen;
            // FindPanel gives 0 when no panel of that file and number is loaded, which the tests
            // also use to check that a box was discarded.
            s.box = ScriptedUser::FindPanel(KOR_FICHIER, number);
            GetPanelAttribute(parent_, ATTR_DIMMED, &s.parentDimmed);
            GetPanelAttribute(other_, ATTR_DIMMED, &s.otherDimmed);
            GetPanelAttribute(s.box, ATTR_HEIGHT, &s.panelHeight);
            GetCtrlAttribute(s.box, KOR_ERREUR_CADRE, ATTR_HEIGHT, &s.cadreHeight);
            // Reads controls 2 to 8 of the box, which is why Seen's arrays have nine slots indexed
            // by control number.
            for (int c = 2; c <= 8; ++c) {
                GetCtrlAttribute(s.box, c, ATTR_VISIBLE, &s.visible[c]);
                GetCtrlAttribute(s.box, c, ATTR_LABEL_VISIBLE, &s.labelVisible[c]);
                s.caption[c] = captionOf(s.box, c);
                s.value[c] = valueOf(s.box, c);
            }
            s.waitCursor = ScriptedUser::WaitCursorOn();
        });
        // Queued before the test queues its click on the box, so the probe click is delivered
        // first and records the box before a box button ends it.
        ScriptedUser::Click(TEST_UIR, PANEL_SONDE, SONDE_BOUTON);
    }
    int dimmed(int panel) {
        // Stays -1 if the read writes nothing, a value no check expects.
        int v = -1;
        GetPanelAttribute(panel, ATTR_DIMMED, &v);
        return v;
    }
    int parent_ = 0, other_ = 0, probe_ = 0;
};

}  // namespace

// One pass per button: the probe records the box, then the queued button click ends it with 1 for
// oui or 0 for non.
TEST_F(KorBox, YesNoPopupEndsOnItsTwoButtons) {
    struct Case { int button; char result; } cases[] = {{KOR_POPUP_OUI, 1}, {KOR_POPUP_NON, 0}};
    for (const Case &c : cases) {
        Seen seen;
        look(KOR_POPUP, &seen);
        // Both clicks are queued before KorPopupValid is called; the call plays them in order from
        // its own loop, which is why it can return at all.
        ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, c.button);
        char r = KorPopupValid(parent_, "Quitter", "Voulez-vous quitter\nl'interface ?", "__OUI",
                               "__NON");
        EXPECT_EQ(r, c.result) << c.button;
        // Pending() of 0 shows the box consumed both queued clicks.
        EXPECT_EQ(ScriptedUser::Pending(), 0);
        ASSERT_GT(seen.box, 0);
        // Only the given parent is dimmed while the box is up; other_ stays as it was.
        EXPECT_EQ(seen.parentDimmed, 1);
        EXPECT_EQ(seen.otherDimmed, 0);
        EXPECT_EQ(seen.visible[KOR_POPUP_OK], 0);
        EXPECT_EQ(seen.visible[KOR_POPUP_OUI], 1);
        EXPECT_EQ(seen.visible[KOR_POPUP_NON], 1);
        EXPECT_EQ(seen.caption[KOR_POPUP_OUI], "__OUI");
        EXPECT_EQ(seen.caption[KOR_POPUP_NON], "__NON");
        EXPECT_EQ(seen.value[KOR_POPUP_TITRE], "Quitter");
        EXPECT_EQ(seen.value[KOR_POPUP_MESSAGE], "Voulez-vous quitter\nl'interface ?");
        EXPECT_EQ(dimmed(parent_), 0);
        // The box is discarded once it returns, not merely hidden.
        EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP), 0);   // discarded
    }
}

TEST_F(KorBox, YesNoPopupIgnoresItsOtherControls) {
    // The probe shows the hidden button 3; its commit must not end the box.
    int stillUp = 0;
    // The first probe run shows the hidden OK control so a click on it can be delivered; the
    // second run, after that click, records the box handle only if the box is still loaded.
    setProbe([&stillUp] {
        const int box = ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP);
        if (probeRuns() == 1)
            SetCtrlAttribute(box, KOR_POPUP_OK, ATTR_VISIBLE, 1);
        else
            stillUp = box;
    });
    // Four clicks in order: probe, OK, which must not end the box, probe again, which sees the box
    // still up, then NON, which ends it with 0.
    ScriptedUser::Click(TEST_UIR, PANEL_SONDE, SONDE_BOUTON);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
    ScriptedUser::Click(TEST_UIR, PANEL_SONDE, SONDE_BOUTON);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_NON);
    EXPECT_EQ(KorPopupValid(parent_, "T", "M", "__OUI", "__NON"), 0);
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(probeRuns(), 2);
    EXPECT_GT(stillUp, 0);
}

TEST_F(KorBox, OneButtonPopupEndsOnlyOnItsButton) {
    Seen seen;
    look(KOR_POPUP, &seen);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
    // KorPopup returns nothing, so the check is that it came back with no click left pending.
    KorPopup(parent_, "Calibration", "Pensez à calibrer le capteur.", "__OK");
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    ASSERT_GT(seen.box, 0);
    EXPECT_EQ(seen.parentDimmed, 1);
    EXPECT_EQ(seen.visible[KOR_POPUP_OUI], 0);
    EXPECT_EQ(seen.visible[KOR_POPUP_NON], 0);
    EXPECT_EQ(seen.visible[KOR_POPUP_OK], 1);
    EXPECT_EQ(seen.caption[KOR_POPUP_OK], "__OK");
    EXPECT_EQ(seen.value[KOR_POPUP_TITRE], "Calibration");
    EXPECT_EQ(seen.value[KOR_POPUP_MESSAGE], "Pensez à calibrer le capteur.");
    EXPECT_EQ(dimmed(parent_), 0);

    // Button 4 shown by the probe is ignored; the box stays up until 3.
    int stillUp = 0;
    // Mirrors the yes/no test: the first probe run shows the hidden oui button, the second records
    // whether the box is still loaded after its click.
    setProbe([&stillUp] {
        const int box = ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP);
        if (probeRuns() == 1)
            SetCtrlAttribute(box, KOR_POPUP_OUI, ATTR_VISIBLE, 1);
        else
            stillUp = box;
    });
    ScriptedUser::Click(TEST_UIR, PANEL_SONDE, SONDE_BOUTON);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OUI);
    ScriptedUser::Click(TEST_UIR, PANEL_SONDE, SONDE_BOUTON);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
    KorPopup(parent_, "T", "M", "__OK");
    EXPECT_EQ(ScriptedUser::Pending(), 0);
    EXPECT_EQ(probeRuns(), 2);
    EXPECT_GT(stillUp, 0);   // still up after the commit of button 4
}

TEST_F(KorBox, LanguageChoice) {
    // Francais gives 1 and English 0.
    struct Case { int button, result; } cases[] = {{KOR_LANGUE_FRANCAIS, 1}, {KOR_LANGUE_ENGLISH, 0}};
    for (const Case &c : cases) {
        Seen seen;
        look(KOR_LANGUE, &seen);
        ScriptedUser::Click(KOR_FICHIER, KOR_LANGUE, c.button);
        EXPECT_EQ(KorChoixLangue(parent_), c.result) << c.button;
        EXPECT_EQ(seen.parentDimmed, 1);
        EXPECT_EQ(dimmed(parent_), 0);
    }
}

TEST_F(KorBox, ErrorBoxResultsAndButtons) {
    // show2 chooses whether the second button is shown and given a caption; BP2 returns 2 and BP3
    // returns 1, and the last case checks BP3 alone with BP2 hidden.
    struct Case { char show2; int button, result; } cases[] = {
        {1, KOR_ERREUR_BP2, 2}, {1, KOR_ERREUR_BP3, 1}, {0, KOR_ERREUR_BP3, 1},
    };
    for (const Case &c : cases) {
        Seen seen;
        // The wait cursor is turned on before the call, so seen.waitCursor of 0 shows the error
        // box turns it off while it is up.
        SetWaitCursor(1);
        look(KOR_ERREUR, &seen);
        ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, c.button);
        int r = KorAfficherErreur(parent_, "Communication :", "Le R-6T ne répond plus.", "",
                                  "__VALIDER", c.show2, c.show2 ? "__DECONNECTER" : "");
        EXPECT_EQ(r, c.result) << int(c.show2) << "/" << c.button;
        ASSERT_GT(seen.box, 0);
        EXPECT_EQ(seen.waitCursor, 0);
        EXPECT_EQ(seen.parentDimmed, 1);
        EXPECT_EQ(seen.visible[KOR_ERREUR_BP2], c.show2 ? 1 : 0);
        EXPECT_EQ(seen.caption[KOR_ERREUR_BP3], "__VALIDER");
        // With show2 at 0 the empty caption passed in is what the button shows.
        EXPECT_EQ(seen.caption[KOR_ERREUR_BP2], c.show2 ? "__DECONNECTER" : "");
        EXPECT_EQ(seen.value[KOR_ERREUR_ENTETE], "Communication :");
        EXPECT_EQ(seen.value[KOR_ERREUR_MESSAGE], "Le R-6T ne répond plus.");
        EXPECT_EQ(dimmed(parent_), 0);
    }
}

TEST_F(KorBox, ErrorBoxCollapsesOnlyWithAnEmptyDetail) {
    // The panel file's own sizes.
    const int file = LoadPanel(0, KOR_FICHIER, KOR_ERREUR);
    ASSERT_GT(file, 0);
    int fileHeight = 0, fileCadre = 0;
    GetPanelAttribute(file, ATTR_HEIGHT, &fileHeight);
    GetCtrlAttribute(file, KOR_ERREUR_CADRE, ATTR_HEIGHT, &fileCadre);
    DiscardPanel(file);
    ASSERT_GT(fileHeight, 110);
    ASSERT_GT(fileCadre, 70);

    // An empty detail collapses the panel to height 110 and the frame to 70; a one-character or a
    // two-line detail both keep the file's heights.
    struct Case { const char *detail; int height, cadre; } cases[] = {
        {"", 110, 70}, {"x", fileHeight, fileCadre}, {"Port COM 3\nErreur -3", fileHeight, fileCadre},
    };
    for (const Case &c : cases) {
        Seen seen;
        look(KOR_ERREUR, &seen);
        ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
        KorAfficherErreur(parent_, "Titre", "Message", c.detail, "__VALIDER", 0, "");
        EXPECT_EQ(seen.panelHeight, c.height) << "'" << c.detail << "'";
        EXPECT_EQ(seen.cadreHeight, c.cadre) << "'" << c.detail << "'";
        // The detail text is written to its control even when the box is collapsed.
        EXPECT_EQ(seen.value[KOR_ERREUR_DETAIL], c.detail);
    }
}

// Checks the layout the collapse relies on: the heading, the message and both buttons end at or
// above 110, the detail starts at or below 110 so the collapse cuts it off, and the frame still
// fits when it is 70 high.
TEST_F(KorBox, ErrorBoxHeadingMessageAndButtonsLieWithinTheCollapsedHeight) {
    const int box = LoadPanel(0, KOR_FICHIER, KOR_ERREUR);
    ASSERT_GT(box, 0);
    for (int c : {KOR_ERREUR_BP2, KOR_ERREUR_BP3, KOR_ERREUR_ENTETE, KOR_ERREUR_MESSAGE}) {
        int top = 0, h = 0;
        GetCtrlAttribute(box, c, ATTR_TOP, &top);
        GetCtrlAttribute(box, c, ATTR_HEIGHT, &h);
        EXPECT_LE(top + h, 110) << c;
    }
    int topDetail = 0, topCadre = 0;
    GetCtrlAttribute(box, KOR_ERREUR_DETAIL, ATTR_TOP, &topDetail);
    GetCtrlAttribute(box, KOR_ERREUR_CADRE, ATTR_TOP, &topCadre);
    EXPECT_GE(topDetail, 110);
    EXPECT_LE(topCadre + 70, 110);
    DiscardPanel(box);
}

// Each box highlights the buttons of its list: the pointer rests on the
// button before it is clicked, so the box's own hover pass sets the hand.
TEST_F(KorBox, EachBoxHighlightsTheButtonsOfItsList) {
    // Covers each clickable button of each box; the one-button popup is told apart from the yes/no
    // one by its button.
    struct Case { const char *name; int panel, button; } cases[] = {
        {"language 4", KOR_LANGUE, KOR_LANGUE_FRANCAIS}, {"language 5", KOR_LANGUE, KOR_LANGUE_ENGLISH},
        {"yes/no 4", KOR_POPUP, KOR_POPUP_OUI}, {"yes/no 2", KOR_POPUP, KOR_POPUP_NON},
        {"one-button 3", KOR_POPUP, KOR_POPUP_OK}, {"error 3", KOR_ERREUR, KOR_ERREUR_BP3},
        {"error 2", KOR_ERREUR, KOR_ERREUR_BP2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing hovered and the arrow, whatever earlier calls left.
        const int active = GetActivePanel();
        ASSERT_GT(active, 0);
        // The active panel is the one the reset is applied to, since no box is open at this point.
        GenSurvolBp(active, 0, 0, nullptr);
        SetMouseCursor(VAL_DEFAULT_CURSOR);
        // The pointer is moved and rested before the click is queued, so the box's hover pass sees
        // it on the button before the click ends the box.
        ScriptedUser::MoveOver(KOR_FICHIER, c.panel, c.button);
        ScriptedUser::Pause(5);
        ScriptedUser::Click(KOR_FICHIER, c.panel, c.button);
        // The error box is opened with its second button shown, so the case error 2 can be
        // clicked.
        if (c.panel == KOR_LANGUE)
            KorChoixLangue(parent_);
        else if (c.panel == KOR_ERREUR)
            KorAfficherErreur(parent_, "H", "M", "", "__VALIDER", 1, "__DECONNECTER");
        else if (c.button == KOR_POPUP_OK)
            KorPopup(parent_, "T", "M", "__OK");
        else
            KorPopupValid(parent_, "T", "M", "__OUI", "__NON");
        EXPECT_EQ(ScriptedUser::Pending(), 0);
        // The cursor was set to the default before the box opened, so the pointing finger read
        // after the box returns can only come from the box's hover pass.
        EXPECT_EQ(ScriptedUser::CurrentCursor(), VAL_POINTING_FINGER_CURSOR);
    }
}

// The boxes give the hover rule no labelled control: hovering one button
// changes the cursor and leaves every caption shown.
TEST_F(KorBox, HoverHidesNoCaption) {
    struct Case { const char *name; int panel, hovered, other; } cases[] = {
        {"language 4", KOR_LANGUE, KOR_LANGUE_FRANCAIS, KOR_LANGUE_ENGLISH},
        {"language 5", KOR_LANGUE, KOR_LANGUE_ENGLISH, KOR_LANGUE_FRANCAIS},
        {"yes/no 4", KOR_POPUP, KOR_POPUP_OUI, KOR_POPUP_NON},
        {"yes/no 2", KOR_POPUP, KOR_POPUP_NON, KOR_POPUP_OUI},
        {"error 3", KOR_ERREUR, KOR_ERREUR_BP3, KOR_ERREUR_BP2},
        {"error 2", KOR_ERREUR, KOR_ERREUR_BP2, KOR_ERREUR_BP3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        // The hover is queued before look, so the probe records the captions after the pointer has
        // rested on the hovered button.
        ScriptedUser::MoveOver(KOR_FICHIER, c.panel, c.hovered);
        ScriptedUser::Pause(5);
        look(c.panel, &seen);
        ScriptedUser::Click(KOR_FICHIER, c.panel, c.hovered);
        if (c.panel == KOR_LANGUE)
            KorChoixLangue(parent_);
        else if (c.panel == KOR_ERREUR)
            KorAfficherErreur(parent_, "H", "M", "", "__VALIDER", 1, "__DECONNECTER");
        else
            KorPopupValid(parent_, "T", "M", "__OUI", "__NON");
        EXPECT_EQ(ScriptedUser::Pending(), 0);
        ASSERT_GT(seen.box, 0);
        EXPECT_EQ(seen.labelVisible[c.hovered], 1);
        // The other button's caption is checked too, to show hovering one button hides no caption
        // on the box.
        EXPECT_EQ(seen.labelVisible[c.other], 1) << "the other button's caption was hidden";
    }
}

TEST_F(KorBox, WithoutParentNothingIsDimmedOrUndimmed) {
    // other_ is dimmed beforehand so the test can see that a zero parent neither dims nor undims
    // anything.
    SetPanelAttribute(other_, ATTR_DIMMED, 1);
    Seen seen;
    look(KOR_POPUP, &seen);
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OUI);
    // A zero parent still gives the normal result, 1 for oui.
    EXPECT_EQ(KorPopupValid(0, "T", "M", "__OUI", "__NON"), 1);
    ASSERT_GT(seen.box, 0);
    EXPECT_EQ(seen.parentDimmed, 0);
    EXPECT_EQ(seen.otherDimmed, 1);
    EXPECT_EQ(dimmed(parent_), 0);
    EXPECT_EQ(dimmed(other_), 1);

    // seen is reused; the second probe run overwrites the fields checked below.
    look(KOR_ERREUR, &seen);
    ScriptedUser::Click(KOR_FICHIER, KOR_ERREUR, KOR_ERREUR_BP3);
    EXPECT_EQ(KorAfficherErreur(0, "H", "M", "", "__VALIDER", 0, ""), 1);
    EXPECT_EQ(seen.parentDimmed, 0);
    EXPECT_EQ(dimmed(other_), 1);
}

TEST_F(KorBox, CommitOnAnotherPanelIsConsumedAndLost) {
    Seen seen;
    look(KOR_POPUP, &seen);   // a commit on the probe panel while the box is up
    ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_NON);
    EXPECT_EQ(KorPopupValid(parent_, "T", "M", "__OUI", "__NON"), 0);
    EXPECT_EQ(probeRuns(), 1);   // its callback ran inside the box's poll
    EXPECT_EQ(playAll(10), 0);   // and the commit is not delivered afterwards
}

TEST_F(KorBox, MissingPanelFileReturnsAtOnce) {
    // In an empty temporary directory, with no panel file beside it, each box function is expected
    // to return at once with 0, since no click is queued, and to leave the parent undimmed.
    char tmpl[] = "/tmp/r6t-nopanel-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    ASSERT_EQ(chdir(tmpl), 0);
    EXPECT_EQ(KorPopupValid(parent_, "T", "M", "__OUI", "__NON"), 0);
    EXPECT_EQ(KorChoixLangue(parent_), 0);
    KorPopup(parent_, "T", "M", "__OK");
    EXPECT_EQ(KorAfficherErreur(parent_, "H", "M", "", "__VALIDER", 1, "__DECONNECTER"), 0);
    EXPECT_EQ(dimmed(parent_), 0);

    // Turned off first, so WaitCursorOn() of 0 afterwards shows KorWait did not turn it on.
    SetWaitCursor(0);
    KorWait(parent_, "Patientez");
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
    EXPECT_EQ(dimmed(parent_), 0);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
    KorFermerWait(1, 0.0);

    // Goes back to the scratch panel directory before removing the temporary one, so later tests
    // find their panel files; rmdir succeeds because nothing was created in it.
    ASSERT_EQ(chdir(panelDir().c_str()), 0);
    rmdir(tmpl);
}

// ---- please-wait box ------------------------------------------------------

TEST_F(KorBox, WaitBoxOpensThenOnlyChangesItsText) {
    SetWaitCursor(0);
    // The first call loads and shows the box without blocking, dims the given parent and turns the
    // wait cursor on.
    KorWait(parent_, "Connexion au R-6T...");
    const int box = ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT);
    ASSERT_GT(box, 0);
    EXPECT_EQ(valueOf(box, KOR_WAIT_TEXTE), "Connexion au R-6T...");
    EXPECT_EQ(dimmed(parent_), 1);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 1);

    // A second call with another parent: same box, text replaced whole,
    // that parent neither remembered nor dimmed.
    KorWait(other_, "Lecture\ndes paramètres");
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), box);
    EXPECT_EQ(valueOf(box, KOR_WAIT_TEXTE), "Lecture\ndes paramètres");
    EXPECT_EQ(dimmed(other_), 0);

    // Closing undims the parent remembered by the first call only; other_ was never dimmed.
    KorFermerWait(1, 0.0);
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
    EXPECT_EQ(dimmed(parent_), 0);
    EXPECT_EQ(dimmed(other_), 0);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);
}

TEST_F(KorBox, WaitBoxCloseWithoutUndimLeavesTheParentDimmed) {
    KorWait(parent_, "Recherche des ports...");
    ASSERT_GT(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
    // With 0 as its first argument the close removes the box and the wait cursor but leaves the
    // remembered parent dimmed.
    KorFermerWait(0, 0.0);
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
    EXPECT_EQ(dimmed(parent_), 1);
    EXPECT_EQ(ScriptedUser::WaitCursorOn(), 0);

    // The next opening remembers its own parent; closing again undims only it.
    KorWait(other_, "Encore");
    KorFermerWait(1, 0.0);
    EXPECT_EQ(dimmed(other_), 0);
    EXPECT_EQ(dimmed(parent_), 1);
}

TEST_F(KorBox, TopLevelWaitBoxDimsAndUndimsNothing) {
    SetPanelAttribute(other_, ATTR_DIMMED, 1);
    // A zero parent: nothing is dimmed on opening, and other_, dimmed beforehand, stays dimmed
    // after closing.
    KorWait(0, "Déconnexion");
    ASSERT_GT(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
    EXPECT_EQ(dimmed(parent_), 0);
    KorFermerWait(1, 0.0);
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
    EXPECT_EQ(dimmed(other_), 1);
    EXPECT_EQ(dimmed(parent_), 0);
}

TEST_F(KorBox, WaitBoxCloseDelaysOnlyWhenABoxIsOpen) {
    // None open: no pause is asked at all.
    r6tutil::probe::startJournal();
    KorFermerWait(1, 60.0);
    EXPECT_EQ(r6tutil::probe::journalText(), "");

    KorWait(parent_, "Ecriture");
    const double t0 = Timer();
    // With a box open the close waits the 0.3 seconds asked for, both by the clock and in the
    // journal.
    KorFermerWait(1, 0.3);
    EXPECT_GE(Timer() - t0, 0.3);
    EXPECT_EQ(r6tutil::probe::journalText(), "(0.3)");
    r6tutil::probe::stopJournal();
    EXPECT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), 0);
}

TEST_F(KorBox, WaitTextIsCutTo199Characters) {
    const std::string longText(300, 'a');
    // The 300-character text shows as its first 199 characters; the 250-character one, also over
    // the limit, then replaces it whole.
    KorWait(parent_, longText.c_str());
    const int box = ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT);
    ASSERT_GT(box, 0);
    EXPECT_EQ(valueOf(box, KOR_WAIT_TEXTE), std::string(199, 'a'));
    KorWait(parent_, std::string(250, 'b').c_str());
    EXPECT_EQ(valueOf(box, KOR_WAIT_TEXTE), std::string(199, 'b'));
    KorFermerWait(1, 0.0);
}

// Retitling the open box shows the new text on the screen at once, although
// nothing polls events in between.
TEST_F(KorBox, RetitledWaitBoxShowsAtOnce) {
    // Opened with an empty text, so the sampled area starts with no characters drawn.
    KorWait(0, "");
    const int box = ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT);
    ASSERT_GT(box, 0);
    int left = 0, top = 0;
    GetPanelAttribute(box, ATTR_LEFT, &left);
    GetPanelAttribute(box, ATTR_TOP, &top);
    // The text box lies at (18, 18), 324 x 84.
    auto screen = [&] {
        std::vector<int> px;
        // Samples a grid inside the text box, offset by the panel's position: x from 20 to 336 in
        // steps of 4 and y from 21 to 99 in steps of 6, that is 80 by 14, 1120 pixels.
        for (int y = 21; y < 100; y += 6)
            for (int x = 20; x < 340; x += 4)
                px.push_back(ScriptedUser::ScreenPixel(left + x, top + y));
        return px;
    };
    const std::vector<int> before = screen();
    // Three lines of capital W, wide letters, to cover much of the sampled area.
    KorWait(0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const std::vector<int> after = screen();
    ASSERT_EQ(ScriptedUser::FindPanel(KOR_FICHIER, KOR_WAIT), box);
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    // More than 1120 / 20 = 56 samples must change; a text not yet drawn would change none of
    // them.
    EXPECT_GT(changed, before.size() / 20) << "the new text is not on the screen";
    KorFermerWait(1, 0.0);
}
