// The menu's hover rule on the real panel with the real pointer.
#include "cdmenu_test.h"

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

using namespace cdmenutest;

namespace {

// These two cursor values are compared with ScriptedUser::CurrentCursor(). setAgainst sets
// whichever of the two is not expected.
const int HAND = VAL_POINTING_FINGER_CURSOR;
const int ARROW = VAL_DEFAULT_CURSOR;
// BUTTONS[i] owns the three decorations in row GROUPS[i], so the two tables must keep the same
// order. The quit button is in neither table: hovering it gives the hand with no decorations
// shown.
const int BUTTONS[3] = {MENUCD_BP_INSTALLER, MENUCD_BP_MANUEL, MENUCD_BP_PROFESSEUR};
const int GROUPS[3][3] = {
    {MENUCD_DECO_INSTALLER_POINT, MENUCD_DECO_INSTALLER_GAUCHE, MENUCD_DECO_INSTALLER_DROITE},
    {MENUCD_DECO_MANUEL_POINT, MENUCD_DECO_MANUEL_GAUCHE, MENUCD_DECO_MANUEL_DROITE},
    {MENUCD_DECO_PROFESSEUR_POINT, MENUCD_DECO_PROFESSEUR_GAUCHE, MENUCD_DECO_PROFESSEUR_DROITE},
};

// Each test opens the menu on its own state and closes it after. ScriptedUser is reset on both
// sides so that a pointer position or cursor from one test does not carry into the next.
class MenuHover : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedUser::Reset();
        // The expectations below rely on the menu panel being the active one, so the fixture
        // requires that before any test body runs.
        ASSERT_EQ(R6tMenuCDOuvrir(&etat_, cdDir().c_str()), 0);
        ASSERT_EQ(GetActivePanel(), etat_.panel);
    }
    void TearDown() override {
        R6tMenuCDFermer(&etat_);
        ScriptedUser::Reset();
    }
    // Puts the pointer at (x, y) of the control (its middle for -1, -1), or
    // at (x, y) of the panel for control 0, and lets a pass see it.
    void pointAt(int control, int x, int y) {
        // For a real control, (x, y) is an offset from its top-left corner, so -1 lands one pixel
        // left of or above it. For control 0 the coordinates are used as panel coordinates.
        if (control != 0) {
            const Rect r = rectOf(etat_.panel, control);
            if (x == -1 && y == -1) {
                x = r.width / 2;
                y = r.height / 2;
            }
            x += r.left;
            y += r.top;
        }
        ScriptedUser::MoveTo(MENUCD_FICHIER, MENUCD_PANNEAU, x, y);
        // One pass lets the menu see the new position before the test sets its counter-state.
        passes(etat_, 1);
    }
    int visible(int control) {
        int v = -1;
        GetCtrlAttribute(etat_.panel, control, ATTR_VISIBLE, &v);
        return v;
    }
    // Sets the cursor and the nine decorations against what is expected, so
    // that one pass must write every one of them.
    void setAgainst(int cursor, int group) {
        // The cursor is set to the opposite of the expected one. The expected group's decorations
        // are hidden and all the others are shown.
        SetMouseCursor(cursor == HAND ? ARROW : HAND);
        for (int i = 0; i < 3; ++i)
            for (int d : GROUPS[i])
                SetCtrlAttribute(etat_.panel, d, ATTR_VISIBLE, BUTTONS[i] == group ? 0 : 1);
    }
    // The cursor, and the decorations of `group` alone shown (0: none).
    void expectShown(int cursor, int group, const std::string &what) {
        EXPECT_EQ(ScriptedUser::CurrentCursor(), cursor) << what;
        for (int i = 0; i < 3; ++i)
            for (int d : GROUPS[i])
                EXPECT_EQ(visible(d), BUTTONS[i] == group ? 1 : 0) << what << ", decoration " << d;
    }
    R6tMenuCDEtat etat_;
};

}  // namespace

// Each case moves the pointer, then sets the cursor and all nine decorations against the expected
// result, then runs one pass. A case therefore passes only if that pass wrote every value itself,
// not if a value was left over from an earlier case.
TEST_F(MenuHover, EachButtonTheEdgesTheQuitButtonAndNoButton) {
    const int Q = MENUCD_BP_QUITTER, I = MENUCD_BP_INSTALLER, M = MENUCD_BP_MANUEL, P = MENUCD_BP_PROFESSEUR;
    // At (x, y) of the control (-1, -1: its middle; control 0: of the panel):
    // the cursor and the button whose decorations show (0: none).
    struct Case {
        const char *what;
        int control, x, y;
        int cursor, group;
    } cases[] = {
        {"middle of the installer button", I, -1, -1, HAND, I},
        {"middle of the manual button", M, -1, -1, HAND, M},
        {"middle of the teacher-folder button", P, -1, -1, HAND, P},
        {"middle of the quit button", Q, -1, -1, HAND, 0},
        {"top left corner of the manual button", M, 0, 0, HAND, M},
        {"right edge of the manual button", M, 300, 20, HAND, M},
        {"bottom edge of the installer button", I, 150, 44, HAND, I},
        {"bottom right corner of the teacher-folder button", P, 300, 44, HAND, P},
        {"bottom right corner of the quit button", Q, 120, 36, HAND, 0},
        {"one pixel right of the teacher-folder button", P, 301, 20, ARROW, 0},
        {"one pixel below the installer button", I, 150, 45, ARROW, 0},
        {"one pixel left of the manual button", M, -1, 20, ARROW, 0},
        {"one pixel above the teacher-folder button", P, 150, -1, ARROW, 0},
        {"one pixel left of the quit button", Q, -1, 18, ARROW, 0},
        {"on a hidden decoration", MENUCD_DECO_INSTALLER_GAUCHE, -1, -1, ARROW, 0},
        {"on the title", MENUCD_TXT_TITRE, -1, -1, ARROW, 0},
        {"in an empty corner of the panel", 0, 8, 392, ARROW, 0},
    };
    for (const Case &c : cases) {
        pointAt(c.control, c.x, c.y);
        // This must come after pointAt, whose own pass would otherwise already have written the
        // expected values.
        setAgainst(c.cursor, c.group);
        R6tMenuCDPasse(&etat_);
        expectShown(c.cursor, c.group, c.what);
    }
}

// A dimmed or hidden button under the pointer counts as no button. After restoring the attribute,
// the next pass alone must bring the hand back, so the rule reads the attributes on every pass.
TEST_F(MenuHover, DimmedOrHiddenButtonIsNotHovered) {
    struct Case {
        const char *what;
        int button, attribute, value;
    } cases[] = {
        {"dimmed installer button", MENUCD_BP_INSTALLER, ATTR_DIMMED, 1},
        {"dimmed manual button", MENUCD_BP_MANUEL, ATTR_DIMMED, 1},
        {"hidden teacher-folder button", MENUCD_BP_PROFESSEUR, ATTR_VISIBLE, 0},
        {"dimmed quit button", MENUCD_BP_QUITTER, ATTR_DIMMED, 1},
    };
    for (const Case &c : cases) {
        pointAt(c.button, -1, -1);
        SetCtrlAttribute(etat_.panel, c.button, c.attribute, c.value);
        setAgainst(ARROW, 0);
        R6tMenuCDPasse(&etat_);
        expectShown(ARROW, 0, c.what);
        // 1 - value turns 1 into 0 and 0 into 1, putting the button back for the next case.
        SetCtrlAttribute(etat_.panel, c.button, c.attribute, 1 - c.value);
        R6tMenuCDPasse(&etat_);
        EXPECT_EQ(ScriptedUser::CurrentCursor(), HAND) << c.what << ", restored";
    }
}

// While another panel is active, a pass leaves the cursor and decorations as they are. Once the
// menu is active again, the next pass writes them.
TEST_F(MenuHover, WritesNothingWhileAnotherPanelIsActive) {
    pointAt(MENUCD_BP_MANUEL, -1, -1);
    const int other = NewPanel(0, "autre", 40, 40, 100, 160);
    ASSERT_GT(other, 0);
    ASSERT_EQ(DisplayPanel(other), 0);
    ASSERT_EQ(GetActivePanel(), other);
    // Everything set against what a pass over the manual button writes.
    setAgainst(HAND, MENUCD_BP_MANUEL);
    R6tMenuCDPasse(&etat_);
    // setAgainst(HAND, ...) set the arrow, so an arrow here shows the pass left the cursor alone.
    EXPECT_EQ(ScriptedUser::CurrentCursor(), ARROW);
    for (int i = 0; i < 3; ++i)
        for (int d : GROUPS[i])
            EXPECT_EQ(visible(d), BUTTONS[i] == MENUCD_BP_MANUEL ? 0 : 1) << d;

    ASSERT_EQ(SetActivePanel(etat_.panel), 0);
    R6tMenuCDPasse(&etat_);
    expectShown(HAND, MENUCD_BP_MANUEL, "the menu active again");
    DiscardPanel(other);
}
