// Loading panels: fresh hidden instances, child panels, the load errors and
// their texts, and calls given bad handles or ids.
#include "ui_test_support.h"

#include "common/stderr_capture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace uitest;

namespace {

// Fixture with nothing added to UiTest; it only gives the plain tests of this file their own suite
// name.
class UiLoad : public UiTest {};

// One failing LoadPanel call: the file and panel number passed with parent 0, the exact code
// expected back, and substrings that must each appear in the text GetUIErrorString gives for that
// code.
struct LoadErrorCase {
    const char *name;
    const char *file;
    int panel;
    int code;
    std::vector<std::string> mentions;   // the error text names these
};
// googletest uses this overload to print a parameter in failure output; printing only the name
// keeps the mentions vector out of the report.
void PrintTo(const LoadErrorCase &c, std::ostream *os) { *os << c.name; }

class UiLoadErrors : public UiTest, public ::testing::WithParamInterface<LoadErrorCase> {};

// GetUIErrorString is given the returned code itself. Each mention is searched for on its own, so
// their order in the text is not checked. An empty list, as in EmptyName, checks only the code.
TEST_P(UiLoadErrors, LoadFailsWithItsCodeAndAnExplainingText) {
    const LoadErrorCase &c = GetParam();
    const int h = LoadPanel(0, c.file, c.panel);
    EXPECT_EQ(h, c.code);
    const std::string text = GetUIErrorString(h);
    for (const std::string &m : c.mentions)
        EXPECT_NE(text.find(m), std::string::npos) << "\"" << text << "\" does not mention " << m;
}

// The last argument names each generated test after its case, e.g.
// Cases/UiLoadErrors.LoadFailsWithItsCodeAndAnExplainingText/MissingFile, so the names must stay
// unique and usable as googletest names.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLoadErrors,
    ::testing::Values(
        LoadErrorCase{"MissingFile", "no_such_file.uir", 1, UIE_FileNotFound, {"no_such_file.uir"}},
        LoadErrorCase{"EmptyName", "", 1, UIE_FileNotFound, {}},
        LoadErrorCase{"MalformedJson", "bad_json.uir", 1, UIE_FileFormat, {"bad_json.uir", "line 2"}},
        LoadErrorCase{"MissingPanel", kFile, 99, UIE_PanelNotFound, {kFile, "99"}},
        LoadErrorCase{"UnknownKind", kFile, 5, UIE_FileFormat, {kFile, "panel 5", "control 2", "slider"}},
        LoadErrorCase{"UnknownControlCallback", kFile, 4, UIE_UnknownCallback,
                      {kFile, "panel 4", "control 2", "NoSuchCallback"}},
        LoadErrorCase{"UnknownPanelCallback", kFile, 6, UIE_UnknownCallback,
                      {kFile, "panel 6", "NoSuchPanelCb"}}),
    [](const ::testing::TestParamInfo<LoadErrorCase> &i) { return std::string(i.param.name); });

// Load errors whose text holds more than ASCII: a folder or file name from
// the file system (UTF-8 bytes there), the platform's own text in French.
// GetUIErrorString gives Latin-1, as every text of the layer ('?' for what
// Latin-1 cannot hold); stderr gets the text in the locale's encoding.
struct TexteCase {
    // Also used as the generated test's name by the instantiation below.
    const char *name;
    const char *folder;     // UTF-8 on disk
    const char *file;       // in it; written with `content` unless null
    // When null, no file is written, so LoadPanel fails on a missing file instead of on its
    // content.
    const char *content;
    // Searched for as a substring, so it need only hold the part of the message that carries the
    // non-ASCII bytes.
    const char *latin1;     // in GetUIErrorString
    const char *local;      // on stderr, in a UTF-8 locale
};
// Prints only the case name in failure output, as for LoadErrorCase.
void PrintTo(const TexteCase &c, std::ostream *os) { *os << c.name; }

// Fixture for the parameterised text cases below; it adds nothing to UiTest.
class UiLoadTexts : public UiTest, public ::testing::WithParamInterface<TexteCase> {};

TEST_P(UiLoadTexts, ErrorTextIsLatin1AndStderrInTheLocale) {
    const TexteCase &c = GetParam();
    // mkdtemp rewrites the six X's in place, so the array must be writable; it then holds the
    // directory name removed at the end.
    char model[] = "/tmp/r6t-ui-load-XXXXXX";
    ASSERT_NE(mkdtemp(model), nullptr);
    const std::string folder = std::string(model) + "/" + c.folder;
    // The folder is created under the fresh temporary directory, so the name in the error text
    // comes from real file system bytes.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/" + c.file;
    // The temporary stream is flushed and closed at the end of this statement, before LoadPanel
    // opens the file.
    if (c.content)
        std::ofstream(path) << c.content;
    // Capture starts only after the files are set up, so it holds what the load writes.
    testerr::StderrCapture capture;
    ASSERT_TRUE(capture.active());
    const int h = LoadPanel(0, path.c_str(), 1);
    // stop() returns everything written to stderr since the capture began, here only the failing
    // load.
    const std::string said = capture.stop();
    // Only a negative result is required, since the cases end in either a missing-file or a format
    // error.
    EXPECT_LT(h, 0);
    const std::string text = GetUIErrorString(h);
    // The Latin-1 form must appear byte for byte. For BeyondLatin1 this means a '?' where the file
    // name has a letter Latin-1 cannot hold.
    EXPECT_NE(text.find(c.latin1), std::string::npos) << text;
    // The failure message counts a '\xc3' byte as UTF-8 passed through unconverted.
    EXPECT_EQ(text.find('\xc3'), std::string::npos) << "UTF-8 in the text: " << text;
    // Stderr follows the process locale, so the byte-exact check of c.local runs only under a
    // UTF-8 codeset. Otherwise only the call prefix below is checked.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        EXPECT_NE(said.find(c.local), std::string::npos) << said;
    }
    // In any locale, stderr must show the call that failed, starting with LoadPanel(".
    EXPECT_NE(said.find("LoadPanel(\""), std::string::npos) << said;
    // Order matters: the file, then the inner folder, then the mkdtemp folder, since rmdir removes
    // only empty directories. For the cases with no file, remove simply fails.
    std::remove(path.c_str());
    rmdir(folder.c_str());
    rmdir(model);
}

// AccentedFolder and BeyondLatin1 write no file, so the missing path carries the non-ASCII name.
// PlatformTextInFrench writes an unterminated JSON object, so the accent comes from the parser's
// own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLoadTexts,
    ::testing::Values(
        TexteCase{"AccentedFolder", "mesures_\xc3\xa9l\xc3\xa8ves", "absent.uir", nullptr,
                  "mesures_\xe9l\xe8ves/absent.uir", "mesures_\xc3\xa9l\xc3\xa8ves/absent.uir"},
        TexteCase{"BeyondLatin1", "dossier", "panneau_\xc5\x82.uir", nullptr, "panneau_?.uir",
                  "panneau_\xc5\x82.uir"},
        TexteCase{"PlatformTextInFrench", "dossier", "coupe.uir", "{ \"panels\": [ { \"number\": 1,",
                  "l'objet n'est pas termin\xe9", "l'objet n'est pas termin\xc3\xa9"}),
    [](const ::testing::TestParamInfo<TexteCase> &i) { return std::string(i.param.name); });

// A null file name gets the same code as a missing file.
TEST_F(UiLoad, NullFileNameIsAnErrorNotACrash) {
    EXPECT_EQ(LoadPanel(0, nullptr, 1), UIE_FileNotFound);
}

// Two loads of panel 2 give distinct positive handles, each with its own copy of the controls.
TEST_F(UiLoad, EachLoadIsAFreshHiddenInstance) {
    const int a = load(0, 2);
    const int b = load(0, 2);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    // Values of one instance do not reach the other.
    ASSERT_EQ(SetCtrlAttribute(a, 2, ATTR_LABEL_TEXT, "__Non"), 0);
    char label[32];
    ASSERT_EQ(GetCtrlAttribute(b, 2, ATTR_LABEL_TEXT, label), 0);
    EXPECT_STREQ(label, "__Oui");
    // Hidden until displayed: the scripted user sees no displayed instance.
    EXPECT_EQ(ScriptedUser::FindPanel(kFile, 2), b);
    // With no instance displayed, the click stays queued: polling yields nothing and one scripted
    // action is pending.
    ScriptedUser::Click(kFile, 2, 2);
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_EQ(ScriptedUser::Pending(), 1);
    // Displaying the older one: the click goes to it, the newest displayed.
    ASSERT_EQ(DisplayPanel(a), 0);
    const Polled r = pollCommit();
    EXPECT_EQ(r.panel, a);
    EXPECT_EQ(r.control, 2);
}

// The values read back are the panel 1 keys of kFile: 420 by 300, background 0xD4D0C8, not dimmed.
TEST_F(UiLoad, PanelKeysOfTheFileAreItsAttributes) {
    const int p = load(0, 1);
    ASSERT_GT(p, 0);
    // dimmed starts at -1, so a Get that writes nothing cannot pass as 0.
    int w = 0, h = 0, bg = 0, dimmed = -1;
    EXPECT_EQ(GetPanelAttribute(p, ATTR_WIDTH, &w), 0);
    EXPECT_EQ(GetPanelAttribute(p, ATTR_HEIGHT, &h), 0);
    EXPECT_EQ(GetPanelAttribute(p, ATTR_BACKCOLOR, &bg), 0);
    EXPECT_EQ(GetPanelAttribute(p, ATTR_DIMMED, &dimmed), 0);
    EXPECT_EQ(w, 420);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(bg, 0xD4D0C8);
    EXPECT_EQ(dimmed, 0);
    char title[32];
    ASSERT_EQ(GetPanelAttribute(p, ATTR_TITLE, title), 0);
    EXPECT_STREQ(title, "Essai é");   // Latin-1 bytes from the UTF-8 file
    // Index 6 follows the six bytes of "Essai ", and must hold the single byte 0xE9 rather than a
    // two-byte UTF-8 sequence.
    EXPECT_EQ(static_cast<unsigned char>(title[6]), 0xE9);
}

// Panel 2 is loaded into panel 1 and both are displayed, so the child's area overlaps the parent's
// controls.
TEST_F(UiLoad, ChildPanelIsShownInsideItsParentAboveItsControls) {
    const int parent = load(0, 1);
    const int child = load(parent, 2);
    ASSERT_GT(child, 0);
    ASSERT_EQ(DisplayPanel(parent), 0);
    ASSERT_EQ(DisplayPanel(child), 0);
    // Centred in the parent by default, over button 3 of the parent? Place it
    // over the parent's button 2 and click there: the child takes the click.
    ASSERT_EQ(SetPanelPos(child, 0, 0), 0);
    int top = -1, left = -1;
    EXPECT_EQ(GetPanelAttribute(child, ATTR_TOP, &top), 0);
    EXPECT_EQ(GetPanelAttribute(child, ATTR_LEFT, &left), 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    // Two scripted actions are queued: a click at (20, 20) of panel 1, which now falls on the
    // child, then a click on the child's control 2. The single commit must come from the child.
    ScriptedUser::ClickAt(kFile, 1, 20, 20);   // the parent's button 2 lies under the child
    ScriptedUser::Click(kFile, 2, 2);
    const Polled r = pollCommit();
    EXPECT_EQ(r.panel, child) << "the covered parent button took the click";
    EXPECT_EQ(r.control, 2);
    EXPECT_TRUE(calls().empty());   // the parent button's callback did not run
}

// The checks compare with the centre of panel 1's 420 by 300 area, so the child's top and left are
// taken in the parent's coordinates. For a 160 by 90 child, left is near 210 - 80 = 130 and top
// near 150 - 45 = 105, within 3 pixels.
TEST_F(UiLoad, CenteredPositionOfAChildIsInsideItsParent) {
    const int parent = load(0, 1);
    const int child = load(parent, 2);
    ASSERT_EQ(SetPanelPos(child, VAL_AUTO_CENTER, VAL_AUTO_CENTER), 0);
    int top = 0, left = 0, w = 0, h = 0;
    // Return codes are not checked here; a failing Get leaves 0, and the position checks then
    // fail.
    GetPanelAttribute(child, ATTR_TOP, &top);
    GetPanelAttribute(child, ATTR_LEFT, &left);
    GetPanelAttribute(child, ATTR_WIDTH, &w);
    GetPanelAttribute(child, ATTR_HEIGHT, &h);
    EXPECT_NEAR(left + w / 2, 420 / 2, 3);
    EXPECT_NEAR(top + h / 2, 300 / 2, 3);
}

// Panel 2's size is written as 160 by 90. On a 1920 by 1080 screen, for example, left must be near
// 960 - 80 = 880 and top near 540 - 45 = 495, within 3 pixels.
TEST_F(UiLoad, CenteredTopLevelPanelIsCentredOnTheScreen) {
    const int p = load(0, 2);
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(SetPanelPos(p, VAL_AUTO_CENTER, VAL_AUTO_CENTER), 0);
    int sh = 0, sw = 0, top = 0, left = 0;
    // GetScreenSize fills in height first, then width.
    ASSERT_EQ(GetScreenSize(&sh, &sw), 0);
    GetPanelAttribute(p, ATTR_TOP, &top);
    GetPanelAttribute(p, ATTR_LEFT, &left);
    EXPECT_NEAR(left + 160 / 2, sw / 2, 3);
    EXPECT_NEAR(top + 90 / 2, sh / 2, 3);
}

// Three levels: panel 2 loaded into panel 1, then loaded again into that child.
TEST_F(UiLoad, DiscardingAPanelDiscardsItsChildren) {
    const int parent = load(0, 1);
    const int child = load(parent, 2);
    const int grandChild = load(child, 2);
    ASSERT_GT(grandChild, 0);
    // Only the parent is discarded, yet all three handles must then give UIE_BadHandle, both for a
    // read and for a display.
    ASSERT_EQ(DiscardPanel(parent), 0);
    for (int h : {parent, child, grandChild}) {
        int v = 0;
        EXPECT_EQ(GetPanelAttribute(h, ATTR_DIMMED, &v), UIE_BadHandle) << h;
        EXPECT_EQ(DisplayPanel(h), UIE_BadHandle) << h;
    }
    // FindPanel returning 0 shows that no instance of panel 2 is left for the scripted user.
    EXPECT_EQ(ScriptedUser::FindPanel(kFile, 2), 0);
}

// Every call given a bad handle or id returns a negative code and does nothing.
TEST_F(UiLoad, BadHandlesAndIdsGiveNegativeResults) {
    const int p = load(0, 1);
    ASSERT_GT(p, 0);
    const int bad = 987654;
    // The outputs start with known values, so the checks after the loop show that no failing Get
    // wrote to them.
    int i = 7;
    double d = 7.5;
    unsigned char b = 7;
    char text[8] = "keep";
    // Each entry pairs a label for the failure message with a lambda capturing by reference, so
    // every call runs against p, bad and the outputs declared above.
    struct Call {
        const char *name;
        std::function<int()> call;
    };
    // Besides the unknown handle, p with control 999 covers an unknown control on a real panel.
    // The last group passes valid ids with a kind, attribute or value type that does not fit.
    const std::vector<Call> calls_ = {
        {"DisplayPanel", [&] { return DisplayPanel(bad); }},
        {"HidePanel", [&] { return HidePanel(bad); }},
        {"DiscardPanel", [&] { return DiscardPanel(bad); }},
        {"InstallPopup", [&] { return InstallPopup(bad); }},
        {"RemovePopup", [&] { return RemovePopup(bad); }},
        {"SetPanelPos", [&] { return SetPanelPos(bad, 1, 1); }},
        {"SetPanelSize", [&] { return SetPanelSize(bad, 10, 10); }},
        {"SetPanelAttribute", [&] { return SetPanelAttribute(bad, ATTR_DIMMED, 1); }},
        {"SetPanelAttribute text", [&] { return SetPanelAttribute(bad, ATTR_TITLE, "x"); }},
        {"GetPanelAttribute", [&] { return GetPanelAttribute(bad, ATTR_DIMMED, &i); }},
        {"SetActivePanel", [&] { return SetActivePanel(bad); }},
        {"SetActiveCtrl bad panel", [&] { return SetActiveCtrl(bad, 2); }},
        {"SetActiveCtrl bad control", [&] { return SetActiveCtrl(p, 999); }},
        {"LoadPanel bad parent", [&] { return LoadPanel(bad, kFile, 2); }},
        {"NewPanel bad parent", [&] { return NewPanel(bad, "", 0, 0, 10, 10); }},
        {"SetCtrlVal int", [&] { return SetCtrlVal(p, 999, 1); }},
        {"SetCtrlVal double", [&] { return SetCtrlVal(bad, 7, 1.0); }},
        {"SetCtrlVal text", [&] { return SetCtrlVal(p, 999, "x"); }},
        {"GetCtrlVal int", [&] { return GetCtrlVal(p, 999, &i); }},
        {"GetCtrlVal byte", [&] { return GetCtrlVal(bad, 5, &b); }},
        {"GetCtrlVal double", [&] { return GetCtrlVal(p, 999, &d); }},
        {"GetCtrlVal text", [&] { return GetCtrlVal(bad, 10, text); }},
        {"SetCtrlAttribute", [&] { return SetCtrlAttribute(p, 999, ATTR_DIMMED, 1); }},
        {"GetCtrlAttribute", [&] { return GetCtrlAttribute(bad, 2, ATTR_DIMMED, &i); }},
        {"ResetTextBox", [&] { return ResetTextBox(p, 999, "x"); }},
        {"InsertListItem", [&] { return InsertListItem(bad, 9, -1, "x", 1); }},
        {"DeleteListItem", [&] { return DeleteListItem(p, 999, 0, -1); }},
        {"GetNumListItems", [&] { return GetNumListItems(p, 999, &i); }},
        {"GetRelativeMouseState", [&] { return GetRelativeMouseState(p, 999, &i, &i, nullptr, nullptr, nullptr); }},
        {"PrintPanel", [&] { return PrintPanel(bad, "/tmp/never.pdf", 1, 1, 0); }},
        // Calls that do not fit the control's kind.
        {"list call on a button", [&] { return InsertListItem(p, 2, -1, "x", 1); }},
        {"text on a numeric", [&] { return SetCtrlVal(p, 7, "12"); }},
        {"int read of a text", [&] { return GetCtrlVal(p, 10, &i); }},
        {"attribute of no meaning", [&] { return SetCtrlAttribute(p, 2, 12345, 1); }},
        {"max value of a button", [&] { return SetCtrlAttribute(p, 2, ATTR_MAX_VALUE, 3); }},
        {"text for an int attribute", [&] { return SetCtrlAttribute(p, 2, ATTR_DIMMED, "1"); }},
        {"int for a text attribute", [&] { return SetCtrlAttribute(p, 2, ATTR_LABEL_TEXT, 1); }},
        {"panel attribute of no meaning", [&] { return SetPanelAttribute(p, ATTR_MAX_VALUE, 1); }},
        {"GetUserEvent waiting", [&] { return GetUserEvent(1, &i, &i); }},
    };
    // Only the sign is checked, so each call may report its own kind of error.
    for (const Call &c : calls_)
        EXPECT_LT(c.call(), 0) << c.name;
    // Failing calls must leave their outputs as they were.
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 7.5);
    EXPECT_EQ(b, 7);
    EXPECT_STREQ(text, "keep");
    // The real panel is untouched.
    int dimmed = -1;
    // Several rejected calls aimed a value of 1 at control 2; it must still read as not dimmed.
    EXPECT_EQ(GetCtrlAttribute(p, 2, ATTR_DIMMED, &dimmed), 0);
    EXPECT_EQ(dimmed, 0);
}

// Panel attributes set and read back, on a top-level and on a child panel.
TEST_F(UiLoad, PanelAttributesSetAndRead) {
    const int top = load(0, 1);
    const int child = load(top, 2);
    ASSERT_EQ(DisplayPanel(top), 0);
    ASSERT_EQ(DisplayPanel(child), 0);
    // The cases run in order and later ones undo earlier ones: dimming is set then cleared, the
    // title bar hidden then shown. This leaves left 37 and top 41 for the checks after the loop.
    const struct {
        int attribute, value;
    } cases[] = {{ATTR_LEFT, 37},        {ATTR_TOP, 41},           {ATTR_WIDTH, 210},
                 {ATTR_HEIGHT, 120},     {ATTR_BACKCOLOR, 0x204060}, {ATTR_DIMMED, 1},
                 {ATTR_DIMMED, 0},       {ATTR_TITLEBAR_VISIBLE, 0}, {ATTR_TITLEBAR_VISIBLE, 1}};
    for (int panel : {top, child}) {
        for (const auto &c : cases) {
            ASSERT_EQ(SetPanelAttribute(panel, c.attribute, c.value), 0) << panel << " " << c.attribute;
            // v starts as the bitwise complement of the expected value, e.g. ~0 is -1, so it
            // always differs from it and a Get that writes nothing fails.
            int v = ~c.value;
            ASSERT_EQ(GetPanelAttribute(panel, c.attribute, &v), 0);
            EXPECT_EQ(v, c.value) << "panel " << panel << ", attribute " << c.attribute;
        }
        // The title must read back as the same bytes and fit in the 16-byte buffer.
        ASSERT_EQ(SetPanelAttribute(panel, ATTR_TITLE, "Réglage"), 0);
        char title[16];
        ASSERT_EQ(GetPanelAttribute(panel, ATTR_TITLE, title), 0);
        EXPECT_STREQ(title, "Réglage");
        // A title strip on the child keeps its client area where it was.
        int left = 0, t = 0;
        GetPanelAttribute(panel, ATTR_LEFT, &left);
        GetPanelAttribute(panel, ATTR_TOP, &t);
        // After the title bar is shown again by the last case, left and top must still read 37 and
        // 41 on both panels.
        EXPECT_EQ(left, 37);
        EXPECT_EQ(t, 41);
        // A width of 0 and a number given as the title are both refused with UIE_BadValue.
        EXPECT_EQ(SetPanelAttribute(panel, ATTR_WIDTH, 0), UIE_BadValue);
        EXPECT_EQ(SetPanelAttribute(panel, ATTR_TITLE, 5), UIE_BadValue);
    }
    // SetPanelPos and SetPanelSize take top and height first.
    ASSERT_EQ(SetPanelPos(child, 12, 34), 0);
    ASSERT_EQ(SetPanelSize(child, 56, 78), 0);
    // v holds top, left, height and width, matching the order of the arguments given above, so 12,
    // 34, 56 and 78 come back in sequence.
    int v[4];
    GetPanelAttribute(child, ATTR_TOP, &v[0]);
    GetPanelAttribute(child, ATTR_LEFT, &v[1]);
    GetPanelAttribute(child, ATTR_HEIGHT, &v[2]);
    GetPanelAttribute(child, ATTR_WIDTH, &v[3]);
    EXPECT_EQ(v[0], 12);
    EXPECT_EQ(v[1], 34);
    EXPECT_EQ(v[2], 56);
    EXPECT_EQ(v[3], 78);
}

TEST_F(UiLoad, NewPanelIsAPlainPanelWithTheGivenGeometry) {
    // NewPanel takes parent, title, top, left, height and width: a panel 120 high and 200 wide at
    // the origin, as the reads below confirm.
    const int p = NewPanel(0, "", 0, 0, 120, 200);
    ASSERT_GT(p, 0);
    // The handle is added to the fixture's loaded_ list by hand, since it does not come from load.
    loaded_.push_back(p);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_BACKCOLOR, 0x336699), 0);
    ASSERT_EQ(SetPanelAttribute(p, ATTR_TITLEBAR_VISIBLE, 0), 0);
    ASSERT_EQ(DisplayPanel(p), 0);
    int v[5] = {0};
    GetPanelAttribute(p, ATTR_TOP, &v[0]);
    GetPanelAttribute(p, ATTR_LEFT, &v[1]);
    GetPanelAttribute(p, ATTR_HEIGHT, &v[2]);
    GetPanelAttribute(p, ATTR_WIDTH, &v[3]);
    GetPanelAttribute(p, ATTR_TITLEBAR_VISIBLE, &v[4]);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 120);
    EXPECT_EQ(v[3], 200);
    EXPECT_EQ(v[4], 0);
    // The point (100, 60) lies inside the 200 by 120 panel, so the printed image must show the
    // background colour set above.
    EXPECT_EQ(ScriptedUser::PrintedPixel(p, 100, 60), 0x336699);
}

}  // namespace
