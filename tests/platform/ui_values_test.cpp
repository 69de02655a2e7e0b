// Values and attributes per control kind: types, conversions, texts in
// Latin-1, rings, numerics, labels of buttons; program calls raise no event.
#include "ui_test_support.h"

#include <cstring>
#include <ostream>
#include <string>

using namespace uitest;

namespace {

// Exercises values and attributes of the controls on panel 1 of the shared test file, which SetUp
// loads for each test and the fixture discards afterwards. Most tests call the set and get
// functions directly and compare what they return. The parameterised suites run one body over a
// table of cases, each case named by its first field. A few tests display the panel and drive it
// with scripted typing and keys, then poll until the script is spent or a commit arrives. One test
// compares printed pixel areas to see what shows on screen.
class UiValues : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1);
        ASSERT_GT(p, 0) << GetUIErrorString(p);
    }
    int p = 0;
};

TEST_F(UiValues, InitialValuesComeFromTheFile) {
    int i = -1;
    double d = -1;
    char text[32];
    EXPECT_EQ(GetCtrlVal(p, 4, &i), 0);
    EXPECT_EQ(i, 1);   // toggle
    EXPECT_EQ(GetCtrlVal(p, 5, &i), 0);
    EXPECT_EQ(i, 0);   // checkbox
    EXPECT_EQ(GetCtrlVal(p, 7, &i), 0);
    EXPECT_EQ(i, 5);   // int numeric
    EXPECT_EQ(GetCtrlVal(p, 8, &d), 0);
    EXPECT_DOUBLE_EQ(d, 1.25);
    EXPECT_EQ(GetCtrlVal(p, 9, &i), 0);
    EXPECT_EQ(i, 3);   // ring: the selected item's value
    EXPECT_EQ(GetCtrlVal(p, 10, text), 0);
    EXPECT_STREQ(text, "Message");
    EXPECT_EQ(GetCtrlVal(p, 12, &i), 0);
    EXPECT_EQ(i, 0x102030);   // colour
}

// One row of the integer table: `set` is what SetCtrlVal is given, and `expected` is what every
// read returns once the value is coerced to the control's kind and range.
struct IntCase {
    const char *name;
    int control;
    int set;
    int expected;
};
// Makes gtest print a case by its name, not its bytes, when a check fails.
void PrintTo(const IntCase &c, std::ostream *os) { *os << c.name; }

class UiIntValues : public UiValues, public ::testing::WithParamInterface<IntCase> {};

// Ints set and read back, through int, double and one-byte reads.
TEST_P(UiIntValues, SetAndReadBack) {
    const IntCase &c = GetParam();
    ASSERT_EQ(SetCtrlVal(p, c.control, c.set), 0);
    // Seeded with a value that no case expects, so a read that writes nothing cannot pass.
    int i = -12345;
    ASSERT_EQ(GetCtrlVal(p, c.control, &i), 0);
    EXPECT_EQ(i, c.expected);
    double d = -1;
    ASSERT_EQ(GetCtrlVal(p, c.control, &d), 0);
    EXPECT_DOUBLE_EQ(d, c.expected);
    // A one-byte read keeps only the low byte; every expected value in the table is under 256, so
    // the byte equals the value.
    unsigned char b = 0xAA;
    ASSERT_EQ(GetCtrlVal(p, c.control, &b), 0);
    EXPECT_EQ(b, static_cast<unsigned char>(c.expected));
}

// The cases show coercion: a toggle reads 1 for any nonzero value, the int numeric clamps -3 to 0
// and 1000 to 100, and the real numeric clamps 50 to 10. The lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UiIntValues,
    ::testing::Values(IntCase{"ToggleOff", 4, 0, 0}, IntCase{"ToggleOnFromNonZero", 4, 5, 1},
                      IntCase{"CheckboxOn", 5, 1, 1}, IntCase{"LedOn", 6, 1, 1}, IntCase{"LedOff", 6, 0, 0},
                      IntCase{"IntNumeric", 7, 42, 42}, IntCase{"IntNumericBelowMin", 7, -3, 0},
                      IntCase{"IntNumericAboveMax", 7, 1000, 100}, IntCase{"RealNumericFromInt", 8, 3, 3},
                      IntCase{"RealNumericCoerced", 8, 50, 10}, IntCase{"RingByItemValue", 9, 7, 7}),
    [](const ::testing::TestParamInfo<IntCase> &i) { return std::string(i.param.name); });

TEST_F(UiValues, RealNumericKeepsItsFullValueWhateverThePrecisionShown) {
    // The value is kept in full, while the int read rounds 1.23456 to 1.
    ASSERT_EQ(SetCtrlVal(p, 8, 1.23456), 0);
    double d = 0;
    ASSERT_EQ(GetCtrlVal(p, 8, &d), 0);
    EXPECT_DOUBLE_EQ(d, 1.23456);
    int i = 0;
    ASSERT_EQ(GetCtrlVal(p, 8, &i), 0);
    EXPECT_EQ(i, 1);
    ASSERT_EQ(SetCtrlVal(p, 8, -2.6), 0);
    ASSERT_EQ(GetCtrlVal(p, 8, &i), 0);
    EXPECT_EQ(i, -3);   // nearest
    // A double given to an int numeric is rounded.
    ASSERT_EQ(SetCtrlVal(p, 7, 41.6), 0);
    ASSERT_EQ(GetCtrlVal(p, 7, &i), 0);
    EXPECT_EQ(i, 42);
}

TEST_F(UiValues, MaximumSetBeforeTheValueBoundsItAndCoercesTheValueHeld) {
    // The value is set to 90 first, so lowering the maximum to 50 has to pull the value held down;
    // a later set of 70 is clamped to 50 as well.
    ASSERT_EQ(SetCtrlVal(p, 7, 90), 0);
    ASSERT_EQ(SetCtrlAttribute(p, 7, ATTR_MAX_VALUE, 50), 0);
    int i = 0;
    ASSERT_EQ(GetCtrlVal(p, 7, &i), 0);
    EXPECT_EQ(i, 50);   // the value held is coerced
    ASSERT_EQ(SetCtrlVal(p, 7, 70), 0);
    ASSERT_EQ(GetCtrlVal(p, 7, &i), 0);
    EXPECT_EQ(i, 50);
    int max = 0;
    ASSERT_EQ(GetCtrlAttribute(p, 7, ATTR_MAX_VALUE, &max), 0);
    EXPECT_EQ(max, 50);
    // The real numeric takes a double maximum.
    ASSERT_EQ(SetCtrlAttribute(p, 8, ATTR_MAX_VALUE, 2.5), 0);
    ASSERT_EQ(SetCtrlVal(p, 8, 9.0), 0);
    double d = 0, dmax = 0;
    ASSERT_EQ(GetCtrlVal(p, 8, &d), 0);
    EXPECT_DOUBLE_EQ(d, 2.5);
    ASSERT_EQ(GetCtrlAttribute(p, 8, ATTR_MAX_VALUE, &dmax), 0);
    EXPECT_DOUBLE_EQ(dmax, 2.5);
    ASSERT_EQ(SetCtrlAttribute(p, 8, ATTR_PRECISION, 1), 0);
    int prec = 0;
    ASSERT_EQ(GetCtrlAttribute(p, 8, ATTR_PRECISION, &prec), 0);
    EXPECT_EQ(prec, 1);
    EXPECT_EQ(SetCtrlAttribute(p, 8, ATTR_PRECISION, -1), UIE_BadValue);
}

TEST_F(UiValues, TextsAreLatin1BothWaysAndCutToTheBuffer) {
    // The read must match this literal byte for byte and hold 0xE9 at index 3, right after "Acc",
    // so the text passes through unchanged both ways.
    const char *accented = "Accéléromètre 3 Axes\nDurée";
    ASSERT_EQ(SetCtrlVal(p, 10, accented), 0);
    char text[64];
    ASSERT_EQ(GetCtrlVal(p, 10, text), 0);
    EXPECT_STREQ(text, accented);
    EXPECT_EQ(static_cast<unsigned char>(text[3]), 0xE9);   // é as one Latin-1 byte
    // Text box: replaced whole by ResetTextBox and by a value.
    ASSERT_EQ(ResetTextBox(p, 11, "première ligne\nseconde"), 0);
    ASSERT_EQ(GetCtrlVal(p, 11, text), 0);
    EXPECT_STREQ(text, "première ligne\nseconde");
    ASSERT_EQ(SetCtrlVal(p, 11, "ß"), 0);
    ASSERT_EQ(GetCtrlVal(p, 11, text), 0);
    EXPECT_STREQ(text, "ß");
    // A read is cut to size - 1 and always ended.
    ASSERT_EQ(SetCtrlVal(p, 10, "abcdefgh"), 0);
    // The buffer is filled with 'x' and has no terminator, so "abc" can only read back if the call
    // writes one: size 4 leaves three characters.
    char small[4] = {'x', 'x', 'x', 'x'};
    ASSERT_EQ(GetCtrlVal(p, 10, small, sizeof small), 0);
    EXPECT_STREQ(small, "abc");
    // A size of zero leaves no room even for the terminator and is refused.
    EXPECT_EQ(GetCtrlVal(p, 10, small, 0), UIE_BadValue);
    // Labels and titles are Latin-1 too.
    ASSERT_EQ(SetCtrlAttribute(p, 11, ATTR_LABEL_TEXT, "Réglage"), 0);
    ASSERT_EQ(GetCtrlAttribute(p, 11, ATTR_LABEL_TEXT, text), 0);
    EXPECT_STREQ(text, "Réglage");
}

TEST_F(UiValues, TypedTextThatLatin1CannotHoldReadsAsQuestionMarks) {
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(ResetTextBox(p, 11, ""), 0);
    // "é€x": é is Latin-1, the euro sign is not.
    ScriptedUser::TypeUtf8(kFile, 1, 11, "\xc3\xa9\xe2\x82\xac" "x");
    // Waits until the script has played every action, then three more passes drain the events the
    // typing queued, so the read sees the final text.
    ASSERT_TRUE(pollUntil([] { return ScriptedUser::Pending() == 0; }));
    pollPasses(3);
    char text[16];
    ASSERT_EQ(GetCtrlVal(p, 11, text), 0);
    EXPECT_STREQ(text, "é?x");
}

TEST_F(UiValues, TypedNumberIsCommittedOnReturnAndReadBack) {
    ASSERT_EQ(DisplayPanel(p), 0);
    // The typed digits are taken only when Return commits them; pollCommit waits for that commit
    // and fails the test if none comes before the deadline.
    ScriptedUser::Type(kFile, 1, 7, "77");
    ScriptedUser::Key(kFile, 1, ScriptedUser::KEY_RETURN);
    const Polled r = pollCommit();
    // On a timeout pollCommit returns an empty Polled, whose event is EVENT_NONE, so this check
    // fails too.
    EXPECT_EQ(r.event, EVENT_COMMIT);
    EXPECT_EQ(r.panel, p);
    EXPECT_EQ(r.control, 7);
    int i = 0;
    ASSERT_EQ(GetCtrlVal(p, 7, &i), 0);
    EXPECT_EQ(i, 77);
}

TEST_F(UiValues, RingListCalls) {
    int n = -1;
    ASSERT_EQ(GetNumListItems(p, 9, &n), 0);
    EXPECT_EQ(n, 3);
    // Setting a value not in the list leaves the selection and is an error.
    EXPECT_EQ(SetCtrlVal(p, 9, 5), UIE_BadValue);
    int v = 0;
    ASSERT_EQ(GetCtrlVal(p, 9, &v), 0);
    EXPECT_EQ(v, 3);
    // Emptying the ring; reading it then leaves the variable and is an error.
    ASSERT_EQ(DeleteListItem(p, 9, 0, -1), 0);
    ASSERT_EQ(GetNumListItems(p, 9, &n), 0);
    EXPECT_EQ(n, 0);
    v = 1234;
    EXPECT_LT(GetCtrlVal(p, 9, &v), 0);
    EXPECT_EQ(v, 1234);
    unsigned char b = 99;
    EXPECT_LT(GetCtrlVal(p, 9, &b), 0);
    EXPECT_EQ(b, 99);
    EXPECT_EQ(DeleteListItem(p, 9, 0, -1), 0);   // emptying an empty ring is fine
    // -1 appends, in order; an index inserts.
    ASSERT_EQ(InsertListItem(p, 9, -1, "COM2", 2), 0);
    ASSERT_EQ(InsertListItem(p, 9, -1, "COM9", 9), 0);
    // Appending COM2 and then COM9, then inserting COM5 at index 1, gives the order COM2, COM5,
    // COM9 with values 2, 5 and 9.
    ASSERT_EQ(InsertListItem(p, 9, 1, "COM5", 5), 0);
    ASSERT_EQ(GetNumListItems(p, 9, &n), 0);
    EXPECT_EQ(n, 3);
    // With three items, an insert at index 7 is out of range; so are a delete from index 2 with
    // count 5 and a delete from index -2.
    EXPECT_EQ(InsertListItem(p, 9, 7, "bad", 1), UIE_BadIndex);
    EXPECT_EQ(DeleteListItem(p, 9, 2, 5), UIE_BadIndex);
    EXPECT_EQ(DeleteListItem(p, 9, -2, 1), UIE_BadIndex);
    for (int value : {2, 5, 9}) {
        ASSERT_EQ(SetCtrlVal(p, 9, value), 0);
        ASSERT_EQ(GetCtrlVal(p, 9, &v), 0);
        EXPECT_EQ(v, value);
    }
    // Items read back by index, in list order; a label is cut to its buffer.
    const char *const labels[] = {"COM2", "COM5", "COM9"};
    const int values[] = {2, 5, 9};
    for (int i = 0; i < 3; ++i) {
        // An 8-byte buffer holds each four-letter label with its terminator.
        char label[8] = "";
        ASSERT_EQ(GetLabelFromIndex(p, 9, i, label), 0);
        EXPECT_STREQ(label, labels[i]);
        ASSERT_EQ(GetValueFromIndex(p, 9, i, &v), 0);
        EXPECT_EQ(v, values[i]);
    }
    // A 4-byte buffer takes three characters and the terminator, so COM2 reads as COM.
    char cut[4] = "xyz";
    ASSERT_EQ(GetLabelFromIndex(p, 9, 0, cut), 0);
    EXPECT_STREQ(cut, "COM");
    v = 1234;
    // Valid indices are 0 to 2, and v keeps its seed after both refusals.
    EXPECT_EQ(GetValueFromIndex(p, 9, 3, &v), UIE_BadIndex);
    EXPECT_EQ(GetValueFromIndex(p, 9, -1, &v), UIE_BadIndex);
    EXPECT_EQ(v, 1234);
    // Removing from index 1 to the end keeps the first.
    ASSERT_EQ(DeleteListItem(p, 9, 1, -1), 0);
    ASSERT_EQ(GetNumListItems(p, 9, &n), 0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(GetCtrlVal(p, 9, &v), 0);
    EXPECT_EQ(v, 2);
}

struct AttrCase {
    const char *name;
    int control;
    int attribute;
    int value;
};
void PrintTo(const AttrCase &c, std::ostream *os) { *os << c.name; }

class UiIntAttributes : public UiValues, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(UiIntAttributes, SetAndReadBack) {
    const AttrCase &c = GetParam();
    ASSERT_EQ(SetCtrlAttribute(p, c.control, c.attribute, c.value), 0);
    // Seeded with the bitwise complement of the value expected, so the seed always differs from it
    // and a read that writes nothing fails.
    int v = ~c.value;
    ASSERT_EQ(GetCtrlAttribute(p, c.control, c.attribute, &v), 0);
    EXPECT_EQ(v, c.value);
    double d = -1;
    ASSERT_EQ(GetCtrlAttribute(p, c.control, c.attribute, &d), 0);
    EXPECT_DOUBLE_EQ(d, c.value);
}

// Each case is set once, then read both as an int and as a double; the table includes
// VAL_TRANSPARENT, a precision on the int numeric and a maximum of 65535.
INSTANTIATE_TEST_SUITE_P(
    Common, UiIntAttributes,
    ::testing::Values(AttrCase{"ButtonDimmed", 2, ATTR_DIMMED, 1}, AttrCase{"ToggleHidden", 4, ATTR_VISIBLE, 0},
                      AttrCase{"NumericLeft", 7, ATTR_LEFT, 33}, AttrCase{"RingTop", 9, ATTR_TOP, 44},
                      AttrCase{"ButtonWidth", 3, ATTR_WIDTH, 120}, AttrCase{"TextHeight", 10, ATTR_HEIGHT, 50},
                      AttrCase{"PictureFrameColour", 13, ATTR_FRAME_COLOR, 0x123456},
                      AttrCase{"TextBoxIndicator", 11, ATTR_CTRL_MODE, VAL_INDICATOR},
                      AttrCase{"TextHot", 10, ATTR_CTRL_MODE, VAL_HOT},
                      AttrCase{"LabelHidden", 7, ATTR_LABEL_VISIBLE, 0},
                      AttrCase{"NumericTextColour", 8, ATTR_TEXT_COLOR, 0xFF0000},
                      AttrCase{"NumericTextBackground", 8, ATTR_TEXT_BGCOLOR, 0x00FF00},
                      AttrCase{"TransparentBackground", 10, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT},
                      AttrCase{"ButtonColour", 2, ATTR_CMD_BUTTON_COLOR, 0x0000FF},
                      AttrCase{"NumericPrecision", 8, ATTR_PRECISION, 3},
                      AttrCase{"IntNumericPrecisionKept", 7, ATTR_PRECISION, 2},
                      AttrCase{"IntMaximum", 7, ATTR_MAX_VALUE, 65535}),
    [](const ::testing::TestParamInfo<AttrCase> &i) { return std::string(i.param.name); });

TEST_F(UiValues, ModesOfTheKindsByDefault) {
    // Expected default mode per control: button 2, toggle 4, numeric 7, ring 9 and text box 11 are
    // hot; message 10, LED 6 and controls 13 to 15 are indicators.
    const struct {
        int control, mode;
    } cases[] = {{2, VAL_HOT},        {4, VAL_HOT},        {7, VAL_HOT},        {9, VAL_HOT},
                 {10, VAL_INDICATOR}, {6, VAL_INDICATOR},  {13, VAL_INDICATOR}, {14, VAL_INDICATOR},
                 {15, VAL_INDICATOR}, {11, VAL_HOT}};
    for (const auto &c : cases) {
        int mode = -1;
        ASSERT_EQ(GetCtrlAttribute(p, c.control, ATTR_CTRL_MODE, &mode), 0);
        // The control number is streamed so that a failure names the row that broke.
        EXPECT_EQ(mode, c.mode) << "control " << c.control;
    }
}

TEST_F(UiValues, GeometryAttributesMeanTheBody) {
    int v[4];
    GetCtrlAttribute(p, 16, ATTR_LEFT, &v[0]);
    GetCtrlAttribute(p, 16, ATTR_TOP, &v[1]);
    GetCtrlAttribute(p, 16, ATTR_WIDTH, &v[2]);
    GetCtrlAttribute(p, 16, ATTR_HEIGHT, &v[3]);
    // Button 16 has its label below: 531-540 are still the body of the file.
    EXPECT_EQ(v[0], 180);
    EXPECT_EQ(v[1], 200);
    EXPECT_EQ(v[2], 40);
    EXPECT_EQ(v[3], 30);
}

// A button with its label outside shows and hides the label alone; the body
// stays. Seen in the rendering: the label's area changes, the body's does not.
TEST_F(UiValues, OutsideLabelOfAButtonShowsAndHidesAlone) {
    ASSERT_EQ(DisplayPanel(p), 0);
    // Returns the printed pixels of the rectangle from (x0, y0) to (x1, y1), so an area can be
    // compared before and after a change.
    auto area = [&](int x0, int y0, int x1, int y1) {
        return ScriptedUser::PrintedPixels(p, x0, y0, x1 - x0, y1 - y0);
    };
    // Label "Hover label" is centred below the body (180..220 x 200..230).
    const auto labelShown = area(160, 232, 240, 248);
    const auto bodyShown = area(182, 202, 218, 228);
    ASSERT_EQ(SetCtrlAttribute(p, 16, ATTR_LABEL_VISIBLE, 0), 0);
    const auto labelHidden = area(160, 232, 240, 248);
    const auto bodyWithoutLabel = area(182, 202, 218, 228);
    EXPECT_NE(labelShown, labelHidden);
    EXPECT_EQ(bodyShown, bodyWithoutLabel);
    int visible = -1;
    // Hiding the outside label must leave the control itself visible.
    ASSERT_EQ(GetCtrlAttribute(p, 16, ATTR_VISIBLE, &visible), 0);
    EXPECT_EQ(visible, 1);
    ASSERT_EQ(SetCtrlAttribute(p, 16, ATTR_LABEL_VISIBLE, 1), 0);
    // Showing the label again brings back exactly the pixels it had before.
    EXPECT_EQ(area(160, 232, 240, 248), labelShown);
    // The label text of such a button is its label, the body keeps its caption.
    ASSERT_EQ(SetCtrlAttribute(p, 16, ATTR_LABEL_TEXT, "Autre"), 0);
    EXPECT_NE(area(160, 232, 240, 248), labelShown);
    EXPECT_EQ(area(182, 202, 218, 228), bodyShown);
}

TEST_F(UiValues, ProgramCallsRaiseNoEvents) {
    // A child panel inside p, so hiding and showing it below count as program calls too.
    const int child = load(p, 2);
    ASSERT_EQ(DisplayPanel(p), 0);
    ASSERT_EQ(DisplayPanel(child), 0);
    SetCtrlVal(p, 4, 0);
    SetCtrlVal(p, 5, 1);
    SetCtrlVal(p, 6, 1);
    SetCtrlVal(p, 7, 12);
    SetCtrlVal(p, 8, 2.5);
    SetCtrlVal(p, 9, 7);
    SetCtrlVal(p, 10, "x");
    SetCtrlVal(p, 12, 0x00FF00);
    ResetTextBox(p, 11, "y");
    DeleteListItem(p, 9, 0, -1);
    InsertListItem(p, 9, -1, "COM4", 4);
    SetCtrlAttribute(p, 7, ATTR_MAX_VALUE, 3);
    SetCtrlAttribute(p, 2, ATTR_DIMMED, 1);
    SetCtrlAttribute(p, 2, ATTR_DIMMED, 0);
    SetCtrlAttribute(p, 3, ATTR_VISIBLE, 0);
    SetPanelSize(p, 320, 440);
    SetPanelPos(p, 20, 20);
    SetPanelAttribute(p, ATTR_DIMMED, 1);
    SetPanelAttribute(p, ATTR_DIMMED, 0);
    SetPanelAttribute(p, ATTR_TITLE, "t");
    SetActiveCtrl(p, 7);
    HidePanel(child);
    DisplayPanel(child);
    ProcessDrawEvents();
    // After all these program calls, a quiet poll must take no commit, and the fixture's
    // callbacks, which record each call they get, must have recorded none.
    EXPECT_TRUE(pollQuiet().empty());
    EXPECT_TRUE(calls().empty()) << "a callback ran: event " << calls()[0].event;
}

}  // namespace
