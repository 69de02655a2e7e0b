// Numbers typed into the numerics: ',' and '.' are both the decimal separator,
// a second one is refused as it is typed, and nothing groups digits; a number
// beyond the limits is brought to the nearest one when the entry ends (Return,
// Tab, another field clicked, a button clicked or its mnemonic pressed), and
// the commit and its callback see that value. The same table is typed by the
// scripted user and by real keys through the X server (xdotool).
#include "ui_test_support.h"

#include "platform/ui/numeric_probe.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include <unistd.h>

using namespace uitest;

namespace {

constexpr const char *kNum = "ui_numeric.uir";
enum { FREQ = 2, NOMBRE = 3, DECALAGE = 4, YMIN = 5, COUPURE = 6, FACTEUR = 7, OK = 8 };

enum class Commit { Return, Tab, OtherField, Button, Mnemonic };

struct Entry {
    const char *name;
    int control;
    double start;        // value set before typing
    const char *typed;
    Commit commit;
    double value;        // read back, and seen by the commit's callback
    const char *shown;
};

// FREQ has its maximum lowered to 190 and COUPURE to 95 by the program, as the
// acquisition settings and the filter dialog do.
const Entry kEntries[] = {
    {"comma in a real", YMIN, -2, "-1,5", Commit::Return, -1.5, "-1.50"},
    {"point in a real", YMIN, -2, "2.5", Commit::Tab, 2.5, "2.50"},
    {"a comma in a real groups no digits", YMIN, -2, "1,234", Commit::Return, 1.23, "1.23"},
    {"below the minimum of a real, then a button", YMIN, 0, "-150", Commit::Button, -100, "-100.00"},
    {"comma in the cut-off, then another field", COUPURE, 5, "2,5", Commit::OtherField, 2.5, "2.50"},
    {"above a maximum set by the program", COUPURE, 5, "120,75", Commit::Tab, 95, "95.00"},
    {"zero below a minimum of 0.01", COUPURE, 5, "0", Commit::Return, 0.01, "0.01"},
    {"more decimals than shown", FACTEUR, 1, "9,8066549", Commit::Return, 9.80665, "9.80665"},
    {"above the maximum of an int", FREQ, 100, "200", Commit::Return, 190, "190"},
    {"above the maximum, then a button", FREQ, 100, "200", Commit::Button, 190, "190"},
    {"above the maximum, then the button's mnemonic", FREQ, 100, "200", Commit::Mnemonic, 190, "190"},
    {"below the minimum of an int", FREQ, 100, "0", Commit::Tab, 1, "1"},
    {"a comma in an int groups no digits", NOMBRE, 200, "1,234", Commit::Return, 1, "1"},
    {"a decimal typed into an int is rounded", NOMBRE, 200, "99,6", Commit::Tab, 100, "100"},
    {"above 65535, then another field", NOMBRE, 200, "70000", Commit::OtherField, 65535, "65535"},
    {"below a negative minimum", DECALAGE, 0, "-80", Commit::Return, -50, "-50"},
    {"a lone sign keeps the value", YMIN, -2, "-", Commit::Return, -2, "-2.00"},
    {"a second comma is refused as it is typed", FREQ, 100, "1,2,5", Commit::Return, 1, "1"},
    {"a comma after a point is refused as it is typed", FREQ, 100, "1.2,5", Commit::Tab, 1, "1"},
    {"a second separator in a real is refused as it is typed", YMIN, -2, "1.2,5", Commit::Return, 1.25,
     "1.25"},
};

struct Seen {
    int control;
    double value;
};
std::vector<Seen> &seen() {
    static std::vector<Seen> s;
    return s;
}
// Records what the program reads from the control while its commit is handled.
int numCb(int panel, int control, int event, void *, int, int) {
    if (event == EVENT_COMMIT) {
        double v = 0;
        if (control != OK)
            GetCtrlVal(panel, control, &v);
        seen().push_back({control, v});
    }
    return 0;
}

int otherField(int control) { return control == FACTEUR ? DECALAGE : FACTEUR; }

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

class UiNumeric : public UiTest {
protected:
    void SetUp() override {
        RegisterCtrlCallback("UiNumCb", numCb);
        UiTest::SetUp();
        seen().clear();
        p = load(0, 1, kNum);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
        ASSERT_EQ(SetCtrlAttribute(p, FREQ, ATTR_MAX_VALUE, 190), 0);
        ASSERT_EQ(SetCtrlAttribute(p, COUPURE, ATTR_MAX_VALUE, 95.0), 0);
        // A title of this process's own, for xdotool to find the window by.
        title = "numerics-" + std::to_string(getpid());
        ASSERT_EQ(SetPanelAttribute(p, ATTR_TITLE, title.c_str()), 0);
        ASSERT_EQ(DisplayPanel(p), 0);
        pollPasses(5);
    }
    std::string shown(int control) {
        std::string t;
        EXPECT_EQ(r6tui::probe::numericText(p, control, &t), 0);
        return t;
    }
    int count(int control) {
        int n = 0;
        for (const Seen &s : seen())
            n += s.control == control;
        return n;
    }
    // Screen position of the middle of a control.
    void centre(int control, int *x, int *y) {
        int pl = 0, pt = 0, l = 0, t = 0, w = 0, h = 0;
        GetPanelAttribute(p, ATTR_LEFT, &pl);
        GetPanelAttribute(p, ATTR_TOP, &pt);
        GetCtrlAttribute(p, control, ATTR_LEFT, &l);
        GetCtrlAttribute(p, control, ATTR_TOP, &t);
        GetCtrlAttribute(p, control, ATTR_WIDTH, &w);
        GetCtrlAttribute(p, control, ATTR_HEIGHT, &h);
        *x = pl + l + w / 2;
        *y = pt + t + h / 2;
    }

    void typeScripted(const Entry &e) {
        ScriptedUser::Type(kNum, 1, e.control, e.typed);
        switch (e.commit) {
        case Commit::Return: ScriptedUser::Key(kNum, 1, ScriptedUser::KEY_RETURN); break;
        case Commit::Tab: ScriptedUser::Key(kNum, 1, ScriptedUser::KEY_TAB); break;
        case Commit::OtherField: ScriptedUser::Click(kNum, 1, otherField(e.control)); break;
        case Commit::Button: ScriptedUser::Click(kNum, 1, OK); break;
        case Commit::Mnemonic: ScriptedUser::Key(kNum, 1, 'O', ScriptedUser::MOD_ALT); break;
        }
    }

    void xdotool(const std::string &args) {
        const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // A click into the field, its text selected, the entry typed, then the commit.
    void typeReal(const Entry &e) {
        int x = 0, y = 0;
        centre(e.control, &x, &y);
        char buf[256];
        // The window takes the keys, as a window manager would give it them at
        // the click; the text already there is selected.
        xdotool("search --name '^" + title + "$' windowfocus --sync");
        std::snprintf(buf, sizeof buf, "mousemove %d %d click 1 key ctrl+a", x, y);
        xdotool(buf);
        xdotool(std::string("type --delay 20 -- '") + e.typed + "'");
        switch (e.commit) {
        case Commit::Return: xdotool("key Return"); break;
        case Commit::Tab: xdotool("key Tab"); break;
        case Commit::OtherField:
        case Commit::Button:
            centre(e.commit == Commit::Button ? OK : otherField(e.control), &x, &y);
            std::snprintf(buf, sizeof buf, "mousemove %d %d click 1", x, y);
            xdotool(buf);
            break;
        case Commit::Mnemonic: xdotool("key alt+o"); break;
        }
    }

    // Types the whole table one way and checks each entry.
    void typeTable(bool real) {
        for (const Entry &e : kEntries) {
            SCOPED_TRACE(e.name);
            ASSERT_EQ(SetCtrlVal(p, e.control, e.start), 0);
            pollPasses(3);
            seen().clear();
            const bool commits = e.value != e.start;
            const bool button = e.commit == Commit::Button || e.commit == Commit::Mnemonic;
            if (real)
                typeReal(e);
            else
                typeScripted(e);
            const ::testing::AssertionResult done = pollUntil([&] {
                return ScriptedUser::Pending() == 0 && shown(e.control) == e.shown &&
                       count(e.control) == (commits ? 1 : 0) && count(OK) == (button ? 1 : 0);
            });
            pollQuiet();
            EXPECT_TRUE(done);
            EXPECT_EQ(shown(e.control), e.shown);
            double v = 0;
            ASSERT_EQ(GetCtrlVal(p, e.control, &v), 0);
            EXPECT_DOUBLE_EQ(v, e.value);
            ASSERT_EQ(count(e.control), commits ? 1 : 0);
            ASSERT_EQ(count(OK), button ? 1 : 0);
            if (commits) {
                EXPECT_EQ(seen().front().control, e.control) << "the field commits before the button";
                EXPECT_DOUBLE_EQ(seen().front().value, e.value) << "the callback sees the value as taken";
            }
        }
    }
    int p = 0;
    std::string title;
};

TEST_F(UiNumeric, TypedByTheScriptedUser) { typeTable(false); }

TEST_F(UiNumeric, TypedWithRealKeysThroughTheXServer) {
    if (!haveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    typeTable(true);
}

}  // namespace
