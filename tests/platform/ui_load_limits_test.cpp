// Panel files with numbers outside what a window can hold and malformed
// colours: the load fails with a text naming the key, and the values at the
// edges of the range still load.
#include "ui_test_support.h"

#include <cstdio>
#include <string>

#include <stdlib.h>
#include <unistd.h>

using namespace uitest;

namespace {

// Checks that the panel loader refuses out-of-range numbers and malformed colours with an error
// text naming the offending key, and that values at the edges of the range still load. SetUp makes
// a fresh temporary directory, and each case writes a one-panel, one-control file into it through
// the load helper, then discards any panel that loaded. TearDown removes the file and then the
// directory. Because the helper overwrites the same file on every call, the cases must run one
// after another.
class UiLoadLimits : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // mkdtemp replaces the trailing X's in place, so the template has to be a writable array
        // rather than a string literal.
        char tmpl[] = "/tmp/r6t-limits-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The file goes before rmdir, which fails on a directory that is not empty.
        unlink(path_.c_str());
        rmdir(dir_.c_str());
        UiTest::TearDown();
    }
    // Writes a file with panel 1 made of the panel keys `panel` and one
    // control of kind `kind` with the keys `control`; loads it.
    int load(const std::string &panel, const std::string &kind, const std::string &control) {
        // The name is fixed, so each call replaces the file written by the one before.
        path_ = dir_ + "/limits.uir";
        FILE *f = std::fopen(path_.c_str(), "w");
        // Returning 0 makes the tests see a failed load, since they treat only handles above 0 as
        // success.
        if (!f)
            return 0;
        // The ", " separator is written only when a key string is non-empty, so the JSON stays
        // valid. For example, panel "\"height\": 0" with kind "button" and no control keys gives {
        // "panels": [ { "number": 1, "height": 0, "controls": [ { "id": 2, "kind": "button" } ] }
        // ] }.
        std::fprintf(f,
                     "{ \"panels\": [ { \"number\": 1%s%s, \"controls\": [\n"
                     "  { \"id\": 2, \"kind\": \"%s\"%s%s } ] } ] }\n",
                     panel.empty() ? "" : ", ", panel.c_str(), kind.c_str(), control.empty() ? "" : ", ",
                     control.c_str());
        std::fclose(f);
        return LoadPanel(0, path_.c_str(), 1);
    }
    std::string dir_, path_;
};

struct Refused {
    const char *name;
    const char *panel, *kind, *control;
    const char *key;   // the error text names it
};

TEST_F(UiLoadLimits, NumbersOutsideTheirRangeAndMalformedColoursAreRefused) {
    // The cases sit just outside the values that ValuesAtTheEdgesLoad accepts: positions beyond
    // -32768..32767, panel sizes below 1, negative control sizes, and int numeric limits outside
    // an int. Colours must be plain hex digits after "#".
    const Refused cases[] = {
        {"panel width near INT_MAX", "\"width\": 2147483600", "button", "", "\"width\""},
        {"panel height 0", "\"height\": 0", "button", "", "\"height\""},
        {"panel top near INT_MAX", "\"top\": 2147483647", "button", "", "\"top\""},
        {"panel left below the range", "\"left\": -40000", "button", "", "\"left\""},
        {"control left near INT_MAX", "", "button", "\"left\": 2147483640, \"width\": 100", "\"left\""},
        {"control top near INT_MIN", "", "button", "\"top\": -2147483648", "\"top\""},
        {"control width near INT_MAX", "", "button", "\"width\": 2147483647", "\"width\""},
        {"control height past the range", "", "textbox", "\"height\": 32768", "\"height\""},
        {"control negative width", "", "button", "\"width\": -5", "\"width\""},
        {"huge font size", "", "text", "\"fontSize\": 2147483647", "\"fontSize\""},
        {"int numeric max past INT_MAX", "", "numeric", "\"max\": 3000000000", "\"max\""},
        {"int numeric min below INT_MIN", "", "numeric", "\"min\": -3000000000", "\"min\""},
        {"colour with a minus sign", "", "text", "\"textColor\": \"#-12345\"", "\"textColor\""},
        {"colour with a plus sign", "", "text", "\"textColor\": \"#+12345\"", "\"textColor\""},
        {"colour with a blank", "", "text", "\"textColor\": \"# 12345\"", "\"textColor\""},
        {"colour with a 0x prefix", "", "text", "\"background\": \"#0x1234\"", "\"background\""},
        {"panel colour with a minus sign", "\"background\": \"#-00001\"", "button", "", "\"background\""},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.name);
        const int h = load(c.panel, c.kind, c.control);
        EXPECT_EQ(h, UIE_FileFormat);
        const std::string text = GetUIErrorString(h);
        // Only the quoted key is required in the text, not any particular wording.
        EXPECT_NE(text.find(c.key), std::string::npos) << "\"" << text << "\" does not name " << c.key;
        // A refused load returns an error code, so a handle here means a case loaded when it
        // should not have.
        if (h > 0)
            DiscardPanel(h);
    }
}

TEST_F(UiLoadLimits, ValuesAtTheEdgesLoad) {
    struct Case {
        const char *name, *panel, *kind, *control;
    } cases[] = {
        {"largest panel position", "\"top\": 32767, \"left\": -32768", "button", ""},
        {"smallest panel", "\"width\": 1, \"height\": 1", "button", ""},
        {"control at the range's ends", "", "button", "\"left\": -32768, \"top\": 32767, \"width\": 0, \"height\": 0"},
        {"int numeric over the whole int range", "", "numeric", "\"min\": -2147483648, \"max\": 2147483647"},
        {"colours in both cases", "\"background\": \"#AbCdEf\"", "text", "\"textColor\": \"#0a0B0c\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int h = load(c.panel, c.kind, c.control);
        EXPECT_GT(h, 0) << GetUIErrorString(h);
        if (h > 0)
            DiscardPanel(h);
    }
    // The colours read back as written.
    const int h = load("", "text", "\"textColor\": \"#0a0B0c\"");
    ASSERT_GT(h, 0);
    int colour = -1;
    // Control 2 is the only control the helper writes.
    GetCtrlAttribute(h, 2, ATTR_TEXT_COLOR, &colour);
    // The mixed-case digits "#0a0B0c" must read back as 0x0A0B0C.
    EXPECT_EQ(colour, 0x0A0B0C);
    DiscardPanel(h);
}

// An int numeric shows and returns the same value at the ends of its range,
// and its maximum cannot be set beyond an int.
TEST_F(UiLoadLimits, IntNumericKeepsItsValueWithinAnInt) {
    const int h = load("", "numeric", "\"min\": -2147483648, \"max\": 2147483647");
    ASSERT_GT(h, 0) << GetUIErrorString(h);
    // Writing -2147483647 - 1 gives INT_MIN as an int, because the literal 2147483648 does not fit
    // in an int.
    for (int v : {2147483647, -2147483647 - 1}) {
        ASSERT_EQ(SetCtrlVal(h, 2, v), 0);
        int back = 0;
        GetCtrlVal(h, 2, &back);
        EXPECT_EQ(back, v);
    }
    // 3.0e9 is beyond INT_MAX, so it is refused, while 100 is accepted.
    EXPECT_EQ(SetCtrlAttribute(h, 2, ATTR_MAX_VALUE, 3.0e9), UIE_BadValue);
    EXPECT_EQ(SetCtrlAttribute(h, 2, ATTR_MAX_VALUE, 100), 0);
    DiscardPanel(h);
}

}  // namespace
