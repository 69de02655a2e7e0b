// The look of a graph's cursor: drawn beneath the curves, so that a curve it
// crosses keeps its colour, and in a colour told from every trace colour, a
// trace in the cursor's own colour included; on the screen, in the panel image
// that printing draws, and in a PDF file.
#include "ui_test_support.h"

#include "platform/ui/graph_probe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace uitest;

namespace {

constexpr const char *kLookFile = "ui_graph_look.uir";
// Panel 1: graph 2 at (10, 20) 600 x 240, X 0..10 and Y -1..1 manual, dark
// blue plot area, no grid, cursor colour 0x0064D2.
constexpr int kGraph = 2, kGraphLeft = 10, kGraphTop = 20;
constexpr int kArea = 0x000040, kCursor = 0x0064D2, kWhite = 0xFFFFFF, kBlue = 0x0000FF;
// The display settings' default trace colours, and a trace in the cursor's own colour.
const int kTraceColours[] = {0xFFFF00, 0x00FF00, kBlue, kWhite, kCursor};

double distance(int a, int b) {
    const double dr = ((a >> 16) & 255) - ((b >> 16) & 255), dg = ((a >> 8) & 255) - ((b >> 8) & 255),
                 db = (a & 255) - (b & 255);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

bool isTraceColour(int c) {
    for (int t : kTraceColours)
        if (c == t)
            return true;
    return false;
}

// The curves: the cursor's plot, a diagonal in the cursor's colour through
// the cursor at (5, 0); a white vertical at x = 2 across the horizontal
// cursor line; a white horizontal at y = 0.6 and a thin blue one at -0.6
// across the vertical cursor line. Fat lines but the blue.
void drawScene(int p) {
    std::vector<double> x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(i);
        y.push_back(-0.8 + 0.16 * i);
    }
    const int diagonal = PlotXY(p, kGraph, x.data(), y.data(), 11, VAL_DOUBLE, VAL_DOUBLE, 5, 24, 0, 1, kCursor);
    ASSERT_GT(diagonal, 0);
    const double vx[] = {2, 2}, vy[] = {-1, 1}, hx[] = {0, 10}, white[] = {0.6, 0.6}, blue[] = {-0.6, -0.6};
    ASSERT_GT(PlotXY(p, kGraph, vx, vy, 2, VAL_DOUBLE, VAL_DOUBLE, 5, 24, 0, 1, kWhite), 0);
    ASSERT_GT(PlotXY(p, kGraph, hx, white, 2, VAL_DOUBLE, VAL_DOUBLE, 5, 24, 0, 1, kWhite), 0);
    ASSERT_GT(PlotXY(p, kGraph, hx, blue, 2, VAL_DOUBLE, VAL_DOUBLE, 0, 24, 0, 1, kBlue), 0);
    ASSERT_EQ(SetGraphCursorIndex(p, kGraph, 1, diagonal, 5), 0);
}

// Colour of pixel (x, y) of the graph control.
using Pixel = std::function<int(int x, int y)>;

// Checks the cursor of drawScene as `at` shows it, exactly: the cursor's
// one-pixel lines, and the curves where they cover a pixel whole (their
// smoothed edges are left out).
void checkCursor(const Pixel &at, const r6tui::probe::YAxisLayout &l, const char *where) {
    SCOPED_TRACE(where);
    const int left = l.plotArea[0], top = l.plotArea[1], width = l.plotArea[2], height = l.plotArea[3];
    ASSERT_GT(width, 300);
    ASSERT_GT(height, 150);
    const auto px = [&](double x) { return static_cast<int>(std::lround(left + x / 10.0 * width)); };
    const auto py = [&](double y) { return static_cast<int>(std::lround(top + (1.0 - (y + 1.0) / 2.0) * height)); };
    // The cursor's lines: the one column near x = 5 and the one row near y = 0
    // that show something over ten pixels away from every curve.
    const auto find = [&](int from, const std::function<int(int, int)> &pixel) {
        std::vector<int> hits;
        for (int c = from - 2; c <= from + 2; ++c)
            for (int k = 0; k < 10; ++k)
                if (pixel(c, k) != kArea) {
                    hits.push_back(c);
                    break;
                }
        return hits;
    };
    const std::vector<int> cols = find(px(5), [&](int c, int k) { return at(c, py(0.85) + k); });
    const std::vector<int> rows = find(py(0), [&](int r, int k) { return at(px(7.5) + k, r); });
    ASSERT_EQ(cols.size(), 1u) << "one thin vertical cursor line near column " << px(5);
    ASSERT_EQ(rows.size(), 1u) << "one thin horizontal cursor line near row " << py(0);
    const int cx = cols[0], cy = rows[0];
    EXPECT_EQ(at(cx, cy), kCursor) << "the diagonal through the cursor's point is drawn over it";

    // Down the vertical line: the curves it crosses keep their colour (as a
    // column beside the cursor shows them); elsewhere only the cursor shows,
    // in a colour of no trace.
    int cursor = 0, scanned = 0, whiteCrossed = 0;
    for (int r = top; r < top + height; ++r) {
        if (std::abs(r - cy) <= 6)
            continue;   // the diagonal
        const int beside = at(cx + 12, r), on = at(cx, r);
        if (beside == kWhite || beside == kBlue) {
            whiteCrossed += beside == kWhite;
            EXPECT_EQ(on, beside) << "row " << r << ": a curve under the vertical cursor line";
            continue;
        }
        if (beside != kArea)
            continue;   // a curve's smoothed edge
        ++scanned;
        if (on != kArea) {
            ++cursor;
            EXPECT_FALSE(isTraceColour(on)) << "row " << r << ": cursor pixel " << std::hex << on;
        }
    }
    EXPECT_GE(whiteCrossed, 2) << "the fat white horizontal trace";
    EXPECT_GT(cursor, scanned / 3) << "the vertical cursor line shows";
    // Along the horizontal line: the white vertical trace keeps its colour.
    cursor = scanned = whiteCrossed = 0;
    for (int c = left; c < left + width; ++c) {
        if (std::abs(c - cx) <= 14)
            continue;   // the diagonal
        const int above = at(c, cy - 12), on = at(c, cy);
        if (above == kWhite) {
            ++whiteCrossed;
            EXPECT_EQ(on, kWhite) << "column " << c << ": the white trace under the horizontal cursor line";
            continue;
        }
        if (above != kArea)
            continue;   // a curve's smoothed edge
        ++scanned;
        if (on != kArea) {
            ++cursor;
            EXPECT_FALSE(isTraceColour(on)) << "column " << c << ": cursor pixel " << std::hex << on;
        }
    }
    EXPECT_GE(whiteCrossed, 2) << "the fat white vertical trace";
    EXPECT_GT(cursor, scanned / 3) << "the horizontal cursor line shows";
}

// A PPM (P6) image read back from pdftoppm.
struct Page {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    int at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
    bool read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> width >> height >> maxval;
        in.get();
        if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
            return false;
        rgb.resize(static_cast<size_t>(width) * height * 3);
        in.read(reinterpret_cast<char *>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        return static_cast<bool>(in);
    }
};

class UiGraphLook : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        p = load(0, 1, kLookFile);
        ASSERT_GT(p, 0);
        ASSERT_EQ(SetPanelPos(p, 40, 40), 0);
        ASSERT_EQ(DisplayPanel(p), 0);
        drawScene(p);
        pollPasses(10);
        ASSERT_EQ(r6tui::probe::yAxisLayout(p, kGraph, &layout), 0);
    }
    int p = 0;
    r6tui::probe::YAxisLayout layout;
};

TEST_F(UiGraphLook, CursorOnTheScreenLiesUnderTheCurvesInAColourOfNoTrace) {
    ProcessDrawEvents();
    int left = 0, top = 0;
    ASSERT_EQ(GetPanelAttribute(p, ATTR_LEFT, &left), 0);
    ASSERT_EQ(GetPanelAttribute(p, ATTR_TOP, &top), 0);
    checkCursor([&](int x, int y) { return ScriptedUser::ScreenPixel(left + kGraphLeft + x, top + kGraphTop + y); },
                layout, "screen");
}

TEST_F(UiGraphLook, CursorInThePrintedImageLiesUnderTheCurvesInAColourOfNoTrace) {
    int w = 0, h = 0;
    ASSERT_EQ(GetCtrlAttribute(p, kGraph, ATTR_WIDTH, &w), 0);
    ASSERT_EQ(GetCtrlAttribute(p, kGraph, ATTR_HEIGHT, &h), 0);
    const std::vector<int> image = ScriptedUser::PrintedPixels(p, kGraphLeft, kGraphTop, w, h);
    ASSERT_EQ(image.size(), static_cast<size_t>(w) * h);
    checkCursor([&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h ? image[static_cast<size_t>(y) * w + x] : -1; },
                layout, "printed image");
}

// On paper the page is smoothed and scaled: the white curves stay white where
// the cursor crosses them, and the cursor's line is far from every trace colour.
TEST_F(UiGraphLook, CursorInAPdfFileLiesUnderTheCurvesInAColourOfNoTrace) {
    char tmpl[] = "/tmp/r6t-graph-look-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, pdf = dir + "/graph.pdf";
    ASSERT_EQ(PrintPanel(p, pdf.c_str(), 1, 1, 0), 0);
    ASSERT_EQ(std::system(("pdftoppm -r 150 -singlefile " + pdf + " " + dir + "/page").c_str()), 0);
    Page page;
    ASSERT_TRUE(page.read(dir + "/page.ppm"));
    std::remove(pdf.c_str());
    std::remove((dir + "/page.ppm").c_str());
    rmdir(dir.c_str());

    // The plot area: the bounds of its colour on the page.
    int x0 = page.width, x1 = -1, y0 = page.height, y1 = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (distance(page.at(x, y), kArea) < 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 500) << "plot area on the page";
    ASSERT_GT(y1 - y0, 200) << "plot area on the page";
    const auto px = [&](double x) { return static_cast<int>(std::lround(x0 + x / 10.0 * (x1 - x0 + 1))); };
    const auto py = [&](double y) { return static_cast<int>(std::lround(y0 + (1.0 - (y + 1.0) / 2.0) * (y1 - y0 + 1))); };
    const auto whiteish = [](int c) { return ((c >> 16) & 255) > 215 && ((c >> 8) & 255) > 215 && (c & 255) > 215; };

    // The vertical cursor line: the column near x = 5 most unlike the plot
    // area above the white trace.
    int cx = -1, best = -1;
    for (int c = px(5) - 6; c <= px(5) + 6; ++c) {
        int n = 0;
        for (int r = py(0.95); r < py(0.7); ++r)
            n += distance(page.at(c, r), kArea) > 100;
        if (n > best) {
            best = n;
            cx = c;
        }
    }
    ASSERT_GT(best, (py(0.7) - py(0.95)) / 3) << "the vertical cursor line on the page";
    // Its strongly drawn pixels away from the curves are far from every trace colour.
    int strong = 0;
    for (int r = y0 + 2; r < y1 - 2; ++r) {
        if (std::abs(r - py(0.6)) < 10 || std::abs(r - py(-0.6)) < 10 || std::abs(r - py(0)) < 16)
            continue;
        const int c = page.at(cx, r);
        if (distance(c, kArea) <= 100)
            continue;
        ++strong;
        for (int t : kTraceColours)
            EXPECT_GT(distance(c, t), 60) << "row " << r << ": cursor pixel " << std::hex << c << " near trace colour " << t;
    }
    EXPECT_GT(strong, (y1 - y0) / 4);
    // Where it crosses the white horizontal trace, the middle of the trace is white.
    int white = 0;
    for (int r = py(0.6) - 6; r <= py(0.6) + 6; ++r)
        white = std::max(white, whiteish(page.at(cx - 1, r)) && whiteish(page.at(cx, r)) && whiteish(page.at(cx + 1, r)) ? 1 : white);
    EXPECT_EQ(white, 1) << "the white trace crossed by the vertical cursor line";
    // The horizontal cursor line: under the white vertical trace at x = 2 the
    // trace stays white on the cursor's rows.
    int crossed = 0;
    for (int r = py(0) - 4; r <= py(0) + 4; ++r) {
        bool all = true;
        for (int c = px(2) - 1; c <= px(2) + 1; ++c)
            all = all && whiteish(page.at(c, r));
        crossed += all;
    }
    EXPECT_EQ(crossed, 9) << "the white vertical trace under the horizontal cursor line";
}

}  // namespace
