// What a person types into the acquisition settings (panel 7) and the filter
// dialog (panel 9), each followed by a click on OK with no Return: a frequency
// beyond the maximum of the axes chosen is taken at that maximum and the
// duration follows it; a cut-off typed with a decimal comma is that number.
// A file name with accents typed into the save popup of the acquisition
// window; keys typed into the comment box (panel 11), which takes them only
// when a comment is asked for. Typed by the scripted user and with real keys
// through the X server.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include "interface/R6tAccueil.h"
#include "interface/R6tDyn.h"
#include "interface/R6tIhm.h"
#include "interface/R6tPanneaux.h"
#include "acq_fenetre.h"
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

// ---- a file name with accents typed into the file popup --------------------------------

// For the scope, é and è on keys of their own in the keyboard map of the
// display, as on a French keyboard. Without them xdotool binds a spare key
// for each such character while it types and unbinds it at once, and the
// program may read the keyboard map after the unbinding and miss the
// character.
class ToucheAccents {
public:
    ToucheAccents() {
        lib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (lib_ == nullptr)
            return;
        open_ = reinterpret_cast<void *(*)(const char *)>(dlsym(lib_, "XOpenDisplay"));
        codes_ = reinterpret_cast<int (*)(void *, int *, int *)>(dlsym(lib_, "XDisplayKeycodes"));
        get_ = reinterpret_cast<unsigned long *(*)(void *, unsigned char, int, int *)>(
            dlsym(lib_, "XGetKeyboardMapping"));
        change_ = reinterpret_cast<int (*)(void *, int, int, unsigned long *, int)>(
            dlsym(lib_, "XChangeKeyboardMapping"));
        free_ = reinterpret_cast<int (*)(void *)>(dlsym(lib_, "XFree"));
        sync_ = reinterpret_cast<int (*)(void *, int)>(dlsym(lib_, "XSync"));
        close_ = reinterpret_cast<int (*)(void *)>(dlsym(lib_, "XCloseDisplay"));
        if (!open_ || !codes_ || !get_ || !change_ || !free_ || !sync_ || !close_ || !(dpy_ = open_(nullptr)))
            return;
        int min = 0, max = 0, par = 0;
        codes_(dpy_, &min, &max);
        unsigned long *map = get_(dpy_, static_cast<unsigned char>(min), max - min + 1, &par);
        if (map == nullptr)
            return;
        // The highest keys that have no symbol.
        const unsigned long accents[] = {0xe9, 0xe8};   // eacute, egrave
        size_t n = 0;
        for (int k = max; k >= min && n < std::size(accents); --k) {
            bool libre = true;
            for (int j = 0; j < par; ++j)
                libre = libre && map[size_t(k - min) * size_t(par) + size_t(j)] == 0;
            if (libre) {
                unsigned long sym = accents[n++];
                change_(dpy_, k, 1, &sym, 1);
                liees_.push_back(k);
            }
        }
        free_(map);
        sync_(dpy_, 0);
        ok_ = n == std::size(accents);
    }
    ~ToucheAccents() {
        if (dpy_ == nullptr)
            return;
        for (int k : liees_) {
            unsigned long aucun = 0;
            change_(dpy_, k, 1, &aucun, 1);
        }
        sync_(dpy_, 0);
        close_(dpy_);
    }
    ToucheAccents(const ToucheAccents &) = delete;
    ToucheAccents &operator=(const ToucheAccents &) = delete;
    bool ok() const { return ok_; }

private:
    void *lib_ = nullptr;
    void *dpy_ = nullptr;
    void *(*open_)(const char *) = nullptr;
    int (*codes_)(void *, int *, int *) = nullptr;
    unsigned long *(*get_)(void *, unsigned char, int, int *) = nullptr;
    int (*change_)(void *, int, int, unsigned long *, int) = nullptr;
    int (*free_)(void *) = nullptr;
    int (*sync_)(void *, int) = nullptr;
    int (*close_)(void *) = nullptr;
    std::vector<int> liees_;
    bool ok_ = false;
};

// Real keys typed into the file popup titled `titre`, then Return: from
// beside the program, which waits in the popup's own loop meanwhile.
class FrappePopup {
public:
    FrappePopup(const std::string &titre, const std::string &texte)
        : t_([this, titre, texte] {
              ok_ = std::system(("LC_ALL=C.UTF-8 timeout 60 xdotool search --sync --onlyvisible --name '^" + titre +
                                 "$' windowfocus --sync type --delay 20 -- '" + texte +
                                 "' >/dev/null 2>&1 && xdotool key Return >/dev/null 2>&1")
                                    .c_str()) == 0;
          }) {}
    ~FrappePopup() { fin(); }
    bool fin() {
        if (t_.joinable())
            t_.join();
        return ok_;
    }

private:
    bool ok_ = false;
    std::thread t_;
};

class FichierTape : public acq::Fenetre, public ::testing::WithParamInterface<Clavier> {
protected:
    void SetUp() override {
        if (GetParam() == Clavier::Reel && !avecXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        acq::Fenetre::SetUp();
    }
    aides::DossierTemp dossier_;
};

// Saved under a name typed with accents (UTF-8 on disk, as the file system
// holds it), loaded back through the load popup: the record and its export
// are on disk under that name, the export's first line gives it in Latin-1
// as every other byte of the export, and the load brings the acquisition and
// its comment back.
TEST_P(FichierTape, NomAvecAccentsSauveEtRecharge) {
    acq::remplir(150, "XYZ--", 100);
    const auto sauvee = std::make_unique<R6tMesures>(R6tMesuresG);
    const std::string nom = "chute_\xc3\xa9l\xc3\xa8ve";   // UTF-8
    const std::string chemin = dossier_.fichier(nom + ".r6tcq");
    std::unique_ptr<ToucheAccents> clavier;
    std::unique_ptr<FrappePopup> frappe;
    if (GetParam() == Clavier::Reel) {
        clavier = std::make_unique<ToucheAccents>();
        ASSERT_TRUE(clavier->ok()) << "no spare keys for the accents in the display's keyboard map";
    }
    cliquer(ACQ_SAUVER);
    if (GetParam() == Clavier::Scripte)
        ScriptedUser::ChooseFile(chemin.c_str());
    else
        frappe = std::make_unique<FrappePopup>("SAUVER LES MESURES COURANTES", chemin);
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_TEXTE, "Bille lâchée de 1 m");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    // Another acquisition in memory before the load.
    puis([] { acq::remplir(20, "X----", 100); });
    cliquer(ACQ_CHARGER);
    ScriptedUser::ChooseFile(chemin.c_str());
    std::string vu;
    puis([&vu] {
        vu = aides::valeurTexte(ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE), COMMENTAIRE_TEXTE);
    });
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
    cliquer(ACQ_FERMER);
    ouvrir();
    if (frappe) {
        EXPECT_TRUE(frappe->fin()) << "xdotool did not find the popup or could not type";
    }

    EXPECT_EQ(dossier_.noms(), (std::vector<std::string>{nom + ".r6tcq", nom + ".txt"}));
    EXPECT_EQ(aides::lireFichier(chemin).size(), R6T_MESURES_SIZE);
    const std::vector<uint8_t> t = aides::lireFichier(dossier_.fichier(nom + ".txt"));
    const std::string texte(t.begin(), t.end());
    EXPECT_EQ(texte.substr(0, texte.find('\n') + 1),
              "FICHIER :\t" + dossier_.chemin() + "/chute_\xe9l\xe8ve.txt\r\n");
    EXPECT_NE(texte.find("COMMENTAIRE :\r\nBille l\xe2" "ch\xe9" "e de 1 m\r\n"), std::string::npos);
    EXPECT_EQ(vu, "Bille lâchée de 1 m") << "the comment shown after the load";
    EXPECT_STREQ(R6tMesuresG.comment, "Bille lâchée de 1 m");
    EXPECT_EQ(R6tMesuresG.acq.count, 150);
    EXPECT_EQ(std::memcmp(R6tMesuresG.val, sauvee->val, sizeof sauvee->val), 0);
}

INSTANTIATE_TEST_SUITE_P(Clavier, FichierTape, ::testing::Values(Clavier::Scripte, Clavier::Reel),
                         [](const ::testing::TestParamInfo<Clavier> &i) {
                             return std::string(i.param == Clavier::Scripte ? "Scripte" : "Reel");
                         });

// ---- keys typed into the comment box ------------------------------------------------

// The button of a panel of the test's own runs this in its callback: clicked
// through the X server after keys, it runs once the keys were handled.
std::function<void()> &temoinAppele() {
    static std::function<void()> f;
    return f;
}
int temoinCb(int, int, int event, void *, int, int) {
    if (event == EVENT_COMMIT && temoinAppele())
        temoinAppele()();
    return 0;
}

struct CasCommentaire {
    const char *nom;
    int edit;
    const char *attendu;   // in the box once the keys are handled
    int fond;              // its colour on the screen
};
void PrintTo(const CasCommentaire &c, std::ostream *os) { *os << c.nom; }

class CommentaireTape : public ::testing::TestWithParam<CasCommentaire> {
protected:
    void SetUp() override {
        if (!avecXdotool())
            GTEST_SKIP() << "xdotool is not installed";
        ScriptedUser::Reset();
        ScriptedUser::SetTimeout(60);
        sonde().vider();
        parent_ = aides::chargerParent();
        DisplayPanel(parent_);
    }
    void TearDown() override {
        temoinAppele() = nullptr;
        if (parent_ <= 0)
            return;
        aides::finEtapes();
        DiscardPanel(parent_);
    }
    int parent_ = 0;
};

// Real keys after a click into the box: the comment asked for takes them;
// the comment shown after a load, an indicator in the panel's colour, takes
// none (not even Backspace), and keeps its text.
TEST_P(CommentaireTape, ClicPuisFrappeDansLaBoite) {
    const CasCommentaire c = GetParam();
    const int parent = parent_;
    aides::DossierTemp dossier;
    const std::string fichier = dossier.fichier("FTemoin.uir");
    ASSERT_TRUE(aides::ecrireTexte(fichier, "{ \"panels\": [ { \"number\": 1, \"title\": \"Temoin\", \"width\": 160,\n"
                                            "  \"height\": 60, \"top\": 500, \"left\": 1100, \"controls\": [\n"
                                            "  { \"id\": 2, \"kind\": \"button\", \"label\": \"Temoin\", \"left\": 20,\n"
                                            "    \"top\": 15, \"width\": 120, \"height\": 30, \"callback\": \"SaisieTemoinCb\" } ] } ] }\n"));
    RegisterCtrlCallback("SaisieTemoinCb", temoinCb);
    const int temoin = LoadPanel(0, fichier.c_str(), 1);
    ASSERT_GT(temoin, 0) << GetUIErrorString(temoin);
    DisplayPanel(temoin);

    char com[R6T_COMMENTAIRE_SIZE] = "Pendule simple";
    int fond = -1;
    std::string vu = "(not read)";
    sonde().puis([&] {
        const int d = ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE);
        ASSERT_GT(d, 0);
        int x = 0, y = 0;
        milieu(parent, d, COMMENTAIRE_TEXTE, &x, &y);
        // Low in the box, below its text.
        fond = ScriptedUser::ScreenPixel(x, y + attribut(d, COMMENTAIRE_TEXTE, ATTR_HEIGHT) / 2 - 12);
        temoinAppele() = [&vu, d] {
            vu = aides::valeurTexte(d, COMMENTAIRE_TEXTE);
            ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_COMMENTAIRE, COMMENTAIRE_FERMER);
        };
        char titre[256] = "";
        GetPanelAttribute(parent, ATTR_TITLE, titre);
        ASSERT_TRUE(xdotool(std::string("search --name '^") + titre + "$' windowfocus --sync")) << titre;
        char buf[256];
        std::snprintf(buf, sizeof buf, "mousemove %d %d click 1", x, y);
        ASSERT_TRUE(xdotool(buf)) << buf;
        ASSERT_TRUE(xdotool("type --delay 20 -- 'ajout'"));
        ASSERT_TRUE(xdotool("key BackSpace"));
        std::snprintf(buf, sizeof buf, "mousemove %d %d click 1",
                      attributPanneau(temoin, ATTR_LEFT) + attribut(temoin, 2, ATTR_LEFT) + 60,
                      attributPanneau(temoin, ATTR_TOP) + attribut(temoin, 2, ATTR_TOP) + 15);
        ASSERT_TRUE(xdotool(buf)) << buf;
    });
    R6tAcqCommentaire(parent_, c.edit, com);
    temoinAppele() = nullptr;
    DiscardPanel(temoin);
    EXPECT_EQ(vu, c.attendu);
    EXPECT_EQ(fond, c.fond);
    EXPECT_STREQ(com, c.edit ? c.attendu : "Pendule simple");
}

const CasCommentaire CAS_COMMENTAIRE[] = {
    {"Asked", 1, "ajou", 0xFFFFFF},
    {"Shown", 0, "Pendule simple", 0xD4D0C8},
};

INSTANTIATE_TEST_SUITE_P(Clavier, CommentaireTape, ::testing::ValuesIn(CAS_COMMENTAIRE),
                         [](const ::testing::TestParamInfo<CasCommentaire> &i) { return std::string(i.param.nom); });

}  // namespace
