// What a person types into the acquisition settings (panel 7) and the filter
// dialog (panel 9), each followed by a click on OK with no Return: a frequency
// beyond the maximum of the axes chosen is taken at that maximum and the
// duration follows it; a cut-off typed with a decimal comma is that number.
// Typed by the scripted user and with real keys through the X server.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "interface/R6tAccueil.h"
#include "interface/R6tDyn.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "liaison.h"

namespace {

using aides::attribut;
using aides::attributPanneau;
using aides::sonde;

enum class Clavier { Scripte, Reel };
void PrintTo(Clavier c, std::ostream *os) { *os << (c == Clavier::Scripte ? "scripted user" : "real keys"); }

bool xdotool(const std::string &args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}
bool avecXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// Screen position of the middle of a control of a panel shown inside `parent`.
void milieu(int parent, int panel, int control, int *x, int *y) {
    *x = attributPanneau(parent, ATTR_LEFT) + attributPanneau(panel, ATTR_LEFT) +
         attribut(panel, control, ATTR_LEFT) + attribut(panel, control, ATTR_WIDTH) / 2;
    *y = attributPanneau(parent, ATTR_TOP) + attributPanneau(panel, ATTR_TOP) +
         attribut(panel, control, ATTR_TOP) + attribut(panel, control, ATTR_HEIGHT) / 2;
}

// The text typed into a field of dialog `numero` (a child of `parent`), then
// a click on the dialog's OK straight after, as a person would.
void saisirPuisOk(Clavier clavier, int parent, int numero, int champ, const char *texte, int ok) {
    if (clavier == Clavier::Scripte) {
        ScriptedUser::Type(R6T_FICHIER_UIR, numero, champ, texte);
        ScriptedUser::Click(R6T_FICHIER_UIR, numero, ok);
        return;
    }
    // From inside the dialog's loop: the X server holds the keys and clicks
    // until the loop's next polls take them.
    const std::string t = texte;
    sonde().puis([=] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, numero);
        ASSERT_GT(d, 0);
        int x = 0, y = 0;
        char buf[256];
        milieu(parent, d, champ, &x, &y);
        // The window takes the keys, as a window manager would give it them
        // at the click; the text already there is selected.
        char titre[256] = "";
        GetPanelAttribute(parent, ATTR_TITLE, titre);
        ASSERT_TRUE(xdotool(std::string("search --name '^") + titre + "$' windowfocus --sync")) << titre;
        std::snprintf(buf, sizeof buf, "mousemove %d %d click 1 key ctrl+a", x, y);
        ASSERT_TRUE(xdotool(buf)) << buf;
        ASSERT_TRUE(xdotool("type --delay 20 -- '" + t + "'"));
        milieu(parent, d, ok, &x, &y);
        std::snprintf(buf, sizeof buf, "mousemove %d %d click 1", x, y);
        ASSERT_TRUE(xdotool(buf)) << buf;
    });
}

class Saisie : public ::testing::TestWithParam<Clavier> {
protected:
    void SetUp() override {
        if (GetParam() == Clavier::Reel && !avecXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        sonde().vider();
        R6tQuitG = 0;
        R6tDeplanter();
        R6tEnregistrerRappels();
        config_ = R6tG;
        parent_ = aides::chargerParent();
        DisplayPanel(parent_);
    }
    void TearDown() override {
        if (parent_ <= 0)
            return;
        aides::finEtapes();
        DiscardPanel(parent_);
        R6tG = config_;
        R6tQuitG = 0;
        R6tDeplanter();
    }

    int parent_ = 0;
    R6tConfig config_{};
};

// With three axes the frequency's maximum is 190: "200" is 190 as soon as OK
// is clicked, and the duration is the count over 190.
TEST_P(Saisie, FrequenceAuDelaDuMaximumDesTroisAxes) {
    aides::choisirAcquisition("XYZ--", 2000, 100);
    saisirPuisOk(GetParam(), parent_, R6T_PANNEAU_ENV, ENV_FREQUENCE, "200", ENV_OK);
    ASSERT_EQ(R6tAcqEnvDialogue(parent_), 1);
    EXPECT_EQ(R6tG.acq.frequency, 190);
    EXPECT_EQ(R6tG.acq.count, 2000);
    EXPECT_DOUBLE_EQ(R6tG.acq.duration, 1.0 / 190 * 2000);
    EXPECT_EQ(R6tG.acq.nAxes, 3);
}

// A comma is the decimal separator of the cut-off; the filter's fields are
// taken on OK.
TEST_P(Saisie, CoupureAvecUneVirgule) {
    const struct {
        const char *tape;
        double fc;
    } cas[] = {{"2,5", 2.5}, {"12.75", 12.75}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.tape);
        R6tFiltre f{};
        R6tFiltreDefaut(&f, 190.0);
        f.on = 1;
        saisirPuisOk(GetParam(), parent_, R6T_PANNEAU_FILTRE, FILTRE_FC, c.tape, FILTRE_OK);
        R6tFiltreDialogue(parent_, 114, 142, &f);
        EXPECT_EQ(ScriptedUser::Pending(), 0);
        EXPECT_DOUBLE_EQ(f.fc, c.fc);
        EXPECT_EQ(f.order, 2);
        EXPECT_DOUBLE_EQ(f.fs, 190.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Clavier, Saisie, ::testing::Values(Clavier::Scripte, Clavier::Reel),
                         [](const ::testing::TestParamInfo<Clavier> &i) {
                             return std::string(i.param == Clavier::Scripte ? "Scripte" : "Reel");
                         });

}  // namespace
