// The programs' panel files as a person meets them, every control shown and
// undimmed: each control that takes input is the one a click reaches at the
// middle of each of its choices and at its centre, and every text stands out
// from what lies behind it (a contrast of at least 4.5 to 1).
#include "ui_test_support.h"

#include "platform/ui/panel_probe.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

using namespace uitest;

namespace {

struct PanelFile {
    const char *name;
    std::vector<int> panels;
};
const PanelFile kProductFiles[] = {{"FR6t_FR.uir", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}},
                                   {"FR6tMenuCD.uir", {1}},
                                   {"FKorGen.uir", {1, 2, 3, 4}},
                                   {"FenGen.uir", {3, 4}}};

void PrintTo(const PanelFile &f, std::ostream *os) { *os << f.name; }

// Callback names the panel files bind; the programs register them at start-up.
const char *const kCallbacks[] = {"FR6tGere",      "FR6tMesOn",    "FR6tBpVue3d",   "FR6tGestion3d",
                                  "FR6tAcqGere",   "FR6tAcqCb",    "FR6tAcqEnvSw",  "FR6tAcqEnv",
                                  "FR6tModifAff",  "FR6tModifVisu", "FR6tModifEch"};

int noCtrlCb(int, int, int, void *, int, int) { return 0; }
int noPanelCb(int, int, void *, int, int) { return 0; }

// Kinds a person clicks, types into or drags.
const std::set<std::string> kInputKinds = {"button", "toggle", "checkbox", "led",   "numeric",  "ring",
                                           "textbox", "color",  "selector", "graph", "stripchart", "splitter"};

double luminance(int rgb) {
    double l = 0.0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
        l += weight[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return l;
}

double contrast(int a, int b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(int rgb) {
    char b[16];
    std::snprintf(b, sizeof b, "#%06X", rgb & 0xFFFFFF);
    return b;
}

class ProductPanels : public UiTest, public ::testing::WithParamInterface<PanelFile> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_EQ(chdir(R6T_PANEL_DIR), 0) << R6T_PANEL_DIR;
        for (const char *name : kCallbacks) {
            RegisterCtrlCallback(name, noCtrlCb);
            RegisterPanelCallback(name, noPanelCb);
        }
    }
    // Each panel of the file, loaded and displayed with all its controls
    // shown, undimmed and labelled, as the program shows them at one time or
    // another; f runs on it, then it is discarded.
    void eachPanel(const std::function<void(int number, int panel)> &f) {
        const char *file = GetParam().name;
        for (int number : GetParam().panels) {
            const int p = LoadPanel(0, file, number);
            ASSERT_GT(p, 0) << file << " panel " << number << ": " << GetUIErrorString(p);
            std::vector<r6tui::probe::ControlInfo> controls;
            ASSERT_EQ(r6tui::probe::panelControls(p, &controls), 0);
            for (const auto &c : controls) {
                SetCtrlAttribute(p, c.id, ATTR_VISIBLE, 1);
                SetCtrlAttribute(p, c.id, ATTR_DIMMED, 0);
                SetCtrlAttribute(p, c.id, ATTR_LABEL_VISIBLE, 1);
            }
            ASSERT_EQ(DisplayPanel(p), 0);
            pollPasses(5);
            f(number, p);
            DiscardPanel(p);
        }
    }
};

TEST_P(ProductPanels, EveryControlThatTakesInputIsWhereAClickLands) {
    int checked = 0;
    eachPanel([&](int number, int p) {
        std::vector<r6tui::probe::ControlInfo> controls;
        ASSERT_EQ(r6tui::probe::panelControls(p, &controls), 0);
        std::map<int, std::string> kindOf;
        for (const auto &c : controls)
            kindOf[c.id] = c.kind;
        std::ostringstream faults;
        for (const auto &c : controls) {
            if (!kInputKinds.count(c.kind))
                continue;
            std::vector<std::pair<int, int>> points;
            ASSERT_EQ(r6tui::probe::clickPoints(p, c.id, &points), 0);
            for (size_t i = 0; i < points.size(); ++i) {
                const int x = points[i].first, y = points[i].second;
                const int hit = r6tui::probe::controlAt(p, x, y);
                ++checked;
                if (hit == c.id)
                    continue;
                faults << "\n  control " << c.id << " (" << c.kind << ") "
                       << (i + 1 < points.size() ? "choice " + std::to_string(i) : std::string("centre")) << " at ("
                       << x << ", " << y << "): a click reaches "
                       << (hit > 0 ? "control " + std::to_string(hit) + " (" + kindOf[hit] + ")"
                                   : hit == 0 ? std::string("the panel") : std::string("nothing (outside)"));
            }
        }
        EXPECT_EQ(faults.str(), "") << GetParam().name << " panel " << number;
    });
    EXPECT_GT(checked, 0) << GetParam().name;
}

TEST_P(ProductPanels, EveryTextStandsOutFromWhatLiesBehindIt) {
    eachPanel([&](int number, int p) {
        std::vector<r6tui::probe::TextSample> texts;
        ASSERT_EQ(r6tui::probe::panelTexts(p, &texts), 0);
        EXPECT_FALSE(texts.empty()) << GetParam().name << " panel " << number;
        std::ostringstream faults;
        for (const auto &t : texts) {
            ASSERT_GE(t.behind, 0) << "control " << t.control << " " << t.what << " lies outside the panel";
            const double ratio = contrast(t.text, t.behind);
            if (ratio < 4.5) {
                char r[16];
                std::snprintf(r, sizeof r, "%.2f", ratio);
                faults << "\n  control " << t.control << " " << t.what << ": " << hex(t.text) << " on "
                       << hex(t.behind) << ", " << r << " to 1";
            }
        }
        EXPECT_EQ(faults.str(), "") << GetParam().name << " panel " << number;
    });
}

INSTANTIATE_TEST_SUITE_P(Files, ProductPanels, ::testing::ValuesIn(kProductFiles),
                         [](const ::testing::TestParamInfo<PanelFile> &i) {
                             std::string n = i.param.name;
                             return n.substr(0, n.find('.'));
                         });

// The measure itself: the contrast ratios of known pairs.
TEST(ContrastRatio, OfKnownPairs) {
    EXPECT_NEAR(contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(contrast(0x1E3A6E, 0x000000), 1.89, 0.01);   // navy on black: unreadable
    EXPECT_NEAR(contrast(0x767676, 0xFFFFFF), 4.54, 0.01);   // the lightest grey readable on white
    EXPECT_NEAR(contrast(0x123456, 0x123456), 1.0, 1e-9);
}

}  // namespace
