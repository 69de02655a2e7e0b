// The filter dialog of the acquisition window (panel 9) over a parent panel
// standing for the acquisition window, driven by the scripted user.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "interface/R6tDyn.h"
#include "interface/R6tIhm.h"
#include "acq_fenetre.h"
#include "platform/analysis/analysis.h"

namespace {

using aides::attribut;
using aides::attributPanneau;
using aides::valeurReel;
using aides::valeurInt;
using aides::valeurTexte;
using aides::sonde;

// Greyed while the filter is off.
const int CHAMPS[5] = {FILTRE_ORDRE, FILTRE_FS, FILTRE_UNITE_FS, FILTRE_FC, FILTRE_UNITE_FC};

// Panel handle of the filter dialog as the scripted user finds it: above 0 while the dialog is
// shown, and 0 once it is gone, as TearDown and the ending cases check.
int dialogue() { return ScriptedUser::FindPanel(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE); }

// Upper limit of control ACQ_SEP_X on the given panel, read on the dialog as the cut-off's
// maximum. The cases expect fs / 2 there, e.g. 175 for fs 350 and 95 for fs 190.
double maxFc(int panel) {
    double v = -1.0;
    GetCtrlAttribute(panel, ACQ_SEP_X, ATTR_MAX_VALUE, &v);
    return v;
}

// Builds a block whose other bytes all hold 0xA5, so attendre's byte compare of reserved12 and
// reserved32 catches any write the dialog makes to them. Two blocks built alike compare equal
// there.
R6tFiltre bloc(int on, int onCopy, int order, double fs, double fc) {
    R6tFiltre f;
    std::memset(&f, 0xA5, sizeof f);   // the reserved bytes hold a pattern
    f.on = on;
    f.onCopy = onCopy;
    f.order = order;
    f.fs = fs;
    f.fc = fc;
    return f;
}

// Checks the five fields, the doubles to within a few units in the last place, then both reserved
// arrays byte for byte.
void attendre(const R6tFiltre &vu, const R6tFiltre &attendu) {
    EXPECT_EQ(vu.on, attendu.on);
    EXPECT_EQ(vu.onCopy, attendu.onCopy);
    EXPECT_EQ(vu.order, attendu.order);
    EXPECT_DOUBLE_EQ(vu.fs, attendu.fs);
    EXPECT_DOUBLE_EQ(vu.fc, attendu.fc);
    EXPECT_EQ(std::memcmp(vu.reserved12, attendu.reserved12, sizeof vu.reserved12), 0);
    EXPECT_EQ(std::memcmp(vu.reserved32, attendu.reserved32, sizeof vu.reserved32), 0);
}

class Filtre : public ::testing::Test {
protected:
    // Each case starts with no queued user actions or probes and the quit flag clear. The
    // acquisition frequency is saved and held at 190 until TearDown, and the parent is shown
    // dimmed.
    void SetUp() override {
        ScriptedUser::Reset();
        sonde().vider();
        R6tQuitG = 0;
        R6tDeplanter();
        frequence_ = R6tMesuresG.acq.frequency;
        R6tMesuresG.acq.frequency = 190;
        parent_ = aides::chargerParent();
        DisplayPanel(parent_);
        // The acquisition window dims itself around the dialog.
        SetPanelAttribute(parent_, ATTR_DIMMED, 1);
    }
    // The dialog must be gone when the case ends; the frequency and the quit flag are put back so
    // the next case starts as this one did.
    void TearDown() override {
        EXPECT_EQ(dialogue(), 0) << "the dialog's panel is discarded";
        aides::finEtapes();
        DiscardPanel(parent_);
        R6tMesuresG.acq.frequency = frequence_;
        R6tQuitG = 0;
        R6tDeplanter();
    }

    // Runs the dialog at top 114, left 142 over the parent, on f, and returns once it ends.
    // Actions queued before the call are played inside its loop in the order they were queued.
    void lancer(R6tFiltre *f) { R6tFiltreDialogue(parent_, 114, 142, f); }
    static void ok() { ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_OK); }
    // Ends the dialog from inside its loop as the main window's close box does.
    static void quitter() { sonde().puis([] { R6tQuitG = 1; }); }

    // Parent panel loaded in SetUp and discarded in TearDown.
    int parent_ = 0;
    // Acquisition frequency found at SetUp and put back in TearDown.
    int frequence_ = 0;
};

// One probe reads the panel and sets the quit flag, so the dialog ends without OK and the block
// must come back unchanged. Last row: a stored 200 Hz at fs 350 shows as 175, the maximum fs / 2.
TEST_F(Filtre, ShowsTheBlockAtItsPlaceWithTheCutOffBelowHalfTheSampling) {
    struct Cas {
        const char *nom;
        R6tFiltre f;
        int onVu, ordreVu;
        double fsVu, maxVu, fcVu;
        int grise;
    } cas[] = {
        {"on at 350 Hz", bloc(1, 1, 4, 350.0, 12.25), 1, 4, 350.0, 175.0, 12.25, 0},
        {"off at 190 Hz", bloc(0, 1, 2, 190.0, 5.0), 0, 2, 190.0, 95.0, 5.0, 1},
        {"any non-zero flag is on", bloc(7, 0, 10, 280.0, 40.0), 1, 10, 280.0, 140.0, 40.0, 0},
        {"a stored cut-off above fs / 2 shows the maximum", bloc(1, 1, 3, 350.0, 200.0), 1, 3,
         350.0, 175.0, 175.0, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tFiltre f = c.f;
        // Each value starts at -1, so a probe that never ran fails every check.
        int top = -1, left = -1, on = -1, ordre = -1, parentGrise = -1, labels[2] = {-1, -1};
        double fs = -1, fc = -1, max = -1;
        std::vector<int> grises;
        sonde().puis([&] {
            const int d = dialogue();
            ASSERT_GT(d, 0);
            top = attributPanneau(d, ATTR_TOP);
            left = attributPanneau(d, ATTR_LEFT);
            on = valeurInt(d, FILTRE_MARCHE);
            ordre = valeurInt(d, FILTRE_ORDRE);
            fs = valeurReel(d, FILTRE_FS);
            fc = valeurReel(d, FILTRE_FC);
            max = maxFc(d);
            for (int k : CHAMPS)
                grises.push_back(attribut(d, k, ATTR_DIMMED));
            labels[0] = attribut(d, FILTRE_DEFAUT, ATTR_LABEL_VISIBLE);
            labels[1] = attribut(d, FILTRE_OK, ATTR_LABEL_VISIBLE);
            parentGrise = attributPanneau(parent_, ATTR_DIMMED);
            // The quit flag ends the dialog from inside its loop without reading the fields.
            R6tQuitG = 1;
        });
        lancer(&f);
        // Cleared before the next case, else that case's dialog would end at entry.
        R6tQuitG = 0;
        EXPECT_EQ(top, 114);
        EXPECT_EQ(left, 142);
        EXPECT_EQ(on, c.onVu);
        EXPECT_EQ(ordre, c.ordreVu);
        EXPECT_DOUBLE_EQ(fs, c.fsVu);
        EXPECT_DOUBLE_EQ(max, c.maxVu);
        EXPECT_DOUBLE_EQ(fc, c.fcVu);
        // The five fields are dimmed just when the filter is off: all 1 in the off row, all 0 in
        // the others.
        EXPECT_EQ(grises, std::vector<int>(5, c.grise));
        EXPECT_EQ(labels[0], 0) << "hover labels hidden at opening";
        EXPECT_EQ(labels[1], 0);
        EXPECT_EQ(parentGrise, 1);
        // The dialog returns with its parent still dimmed.
        EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 1) << "the caller undims its panel";
        attendre(f, c.f);
    }
}

// OK takes the three fields; the third field follows a flag that is on.
TEST_F(Filtre, OkReadsTheFields) {
    struct Saisie {
        int control;
        const char *texte;
    };
    struct Cas {
        const char *nom;
        R6tFiltre f;
        bool basculer;   // the on switch is clicked first
        std::vector<Saisie> saisies;
        R6tFiltre attendu;
    } cas[] = {
        {"on, all three typed", bloc(1, 0, 2, 350.0, 5.0), false,
         {{FILTRE_ORDRE, "4\n"}, {FILTRE_FS, "200\n"}, {FILTRE_FC, "20\n"}}, bloc(1, 1, 4, 200.0, 20.0)},
        {"on, nothing typed", bloc(5, 0, 3, 190.0, 12.5), false, {}, bloc(1, 1, 3, 190.0, 12.5)},
        {"switched on, then typed", bloc(0, 0, 2, 190.0, 5.0), true, {{FILTRE_FC, "30\n"}},
         bloc(1, 1, 2, 190.0, 30.0)},
        {"off: the third field is kept", bloc(0, 9, 6, 100.0, 10.0), false, {},
         bloc(0, 9, 6, 100.0, 10.0)},
        {"off: a stored cut-off above fs / 2 is read as shown", bloc(0, 1, 2, 350.0, 200.0), false, {},
         bloc(0, 1, 2, 350.0, 175.0)},
        {"switched off", bloc(1, 1, 2, 190.0, 5.0), true, {}, bloc(0, 1, 2, 190.0, 5.0)},
    };
    // OK turns any non-zero flag into 1 and sets onCopy to 1 when on. With the filter off, onCopy
    // stays as it was (9 in the fourth row), and a cut-off above fs / 2 is read as shown, 175 for
    // fs 350.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tFiltre f = c.f;
        // The switch comes before any typing because switching refills the panel from the block
        // and would drop what was typed.
        if (c.basculer)
            ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_MARCHE);
        for (const Saisie &s : c.saisies)
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, s.control, s.texte);
        // OK is queued last so that it reads the values typed before it.
        ok();
        lancer(&f);
        attendre(f, c.attendu);
        EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 1);
    }
}

// The switch goes into the block at once and the panel is filled again from
// the block, so what was typed and not confirmed is dropped.
TEST_F(Filtre, SwitchIsWrittenAtOnceAndRefillsThePanel) {
    struct Cas {
        const char *nom;
        R6tFiltre f;
        int onApres;
    } cas[] = {
        {"off to on", bloc(0, 0, 3, 350.0, 8.0), 1},
        {"on to off", bloc(1, 1, 3, 350.0, 8.0), 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tFiltre f = c.f;
        int on = -1;
        double fs = -1;
        std::vector<int> grises;
        // Only the on row types into the sampling field, since the off row shows it dimmed. The
        // switch's refill must then put back 350.
        if (c.f.on != 0)
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_FS, "123\n");
        ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_MARCHE);
        sonde().puis([&] {
            const int d = dialogue();
            // Read from the block itself while the dialog still runs: the switch has already
            // written it.
            on = f.on;
            fs = valeurReel(d, FILTRE_FS);
            for (int k : CHAMPS)
                grises.push_back(attribut(d, k, ATTR_DIMMED));
        });
        // Ends the dialog without OK, so only the switch's change reaches the block.
        quitter();
        lancer(&f);
        R6tQuitG = 0;
        EXPECT_EQ(on, c.onApres) << "in the block before the dialog ends";
        EXPECT_DOUBLE_EQ(fs, 350.0);
        EXPECT_EQ(grises, std::vector<int>(5, c.onApres == 0 ? 1 : 0));
        R6tFiltre attendu = c.f;
        attendu.on = c.onApres;
        attendre(f, attendu);
    }
}

// At frequency 350 the defaults give off, order 2, fs 350, fc 5 and onCopy 1. The order 8 typed
// first is overwritten.
TEST_F(Filtre, DefaultsAreWrittenAtOnceWithTheAcquisitionFrequency) {
    R6tMesuresG.acq.frequency = 350;
    R6tFiltre f = bloc(1, 0, 6, 100.0, 30.0);
    int on = -1, ordre = -1;
    double fs = -1, fc = -1, max = -1;
    std::vector<int> grises;
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_ORDRE, "8\n");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_DEFAUT);
    sonde().puis([&] {
        const int d = dialogue();
        on = valeurInt(d, FILTRE_MARCHE);
        ordre = valeurInt(d, FILTRE_ORDRE);
        fs = valeurReel(d, FILTRE_FS);
        fc = valeurReel(d, FILTRE_FC);
        max = maxFc(d);
        for (int k : CHAMPS)
            grises.push_back(attribut(d, k, ATTR_DIMMED));
        SCOPED_TRACE("in the block before the dialog ends");
        // Checked inside the loop: the defaults are in the block before the dialog ends, not only
        // at OK.
        attendre(f, bloc(0, 1, 2, 350.0, 5.0));
    });
    quitter();
    lancer(&f);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(ordre, 2);
    EXPECT_DOUBLE_EQ(fs, 350.0);
    // The cut-off's maximum follows the new fs: 350 / 2 = 175.
    EXPECT_DOUBLE_EQ(max, 175.0);
    EXPECT_DOUBLE_EQ(fc, 5.0);
    // The defaults switch the filter off, so all five fields are dimmed.
    EXPECT_EQ(grises, std::vector<int>(5, 1));
    attendre(f, bloc(0, 1, 2, 350.0, 5.0));
}

// A pending error or the quit flag ends the dialog, at entry or later,
// without reading what was typed.
TEST_F(Filtre, PendingErrorOrQuitFlagEndsWithoutReading) {
    struct Cas {
        const char *nom;
        bool aLEntree;
        std::function<void()> finir;
    } cas[] = {
        {"error at entry", true, [] { R6tFormerErreur(R6T_ERR_IHM, "titre", "message"); }},
        {"error while it runs", false, [] { R6tFormerErreur(R6T_ERR_COM, "titre", "message"); }},
        {"quit flag at entry", true, [] { R6tQuitG = 1; }},
        {"quit flag while it runs", false, [] { R6tQuitG = 1; }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const R6tFiltre avant = bloc(1, 1, 2, 190.0, 5.0);
        R6tFiltre f = avant;
        // At entry, the error or flag is set before lancer. Otherwise a probe sets it after two
        // values are typed, and those values must not reach the block.
        if (c.aLEntree) {
            c.finir();
        } else {
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_ORDRE, "7\n");
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_FC, "40\n");
            sonde().puis(c.finir);
        }
        lancer(&f);
        EXPECT_EQ(dialogue(), 0);
        attendre(f, avant);
        // Clears the flag and calls R6tDeplanter as SetUp does, so the next case does not end at
        // entry.
        R6tQuitG = 0;
        R6tDeplanter();
    }
}

// Settings the filter refuses are not stored: OK tells the user and the
// dialog stays open until the fields are set right.
TEST_F(Filtre, OkRefusesACutOffNotBelowHalfTheSampling) {
    // A cut-off equal to fs / 2 is refused too: 175 at fs 350 in the first row. In the second row,
    // lowering fs to 100 makes 60 too high, since 100 / 2 = 50.
    struct Cas {
        const char *nom;
        R6tFiltre f;
        std::vector<const char *> fs;   // typed into the sampling field
        const char *fcTape;             // typed into the cut-off field first
        const char *moitie;             // fs / 2 as the message gives it
    } cas[] = {
        {"the cut-off at its maximum", bloc(1, 1, 2, 350.0, 5.0), {}, "175\n", "175.00 Hz"},
        {"the sampling lowered under twice the cut-off", bloc(1, 1, 2, 350.0, 60.0), {"100\n"}, nullptr,
         "50.00 Hz"},
        {"a stored cut-off above fs / 2", bloc(1, 1, 2, 350.0, 200.0), {}, nullptr, "175.00 Hz"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tFiltre f = c.f;
        std::string message;
        int ouvert = -1;
        for (const char *s : c.fs)
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_FS, s);
        if (c.fcTape != nullptr)
            ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_FC, c.fcTape);
        // The refused OK opens a message popup; the next probe reads it and the scripted click
        // closes it.
        ok();
        sonde().puis([&] {
            const int boite = ScriptedUser::FindPanel(KOR_FICHIER, KOR_POPUP);
            ASSERT_GT(boite, 0) << "the refusal is shown";
            message = valeurTexte(boite, KOR_POPUP_MESSAGE);
        });
        ScriptedUser::Click(KOR_FICHIER, KOR_POPUP, KOR_POPUP_OK);
        // After the popup the dialog is still open and the block untouched.
        sonde().puis([&] {
            ouvert = dialogue() > 0 ? 1 : 0;
            SCOPED_TRACE("nothing read by the refused OK");
            attendre(f, c.f);
        });
        // A cut-off of 20 lies below every fs / 2 here (the lowest is 50), so this OK is taken.
        ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_FC, "20\n");
        ok();
        lancer(&f);
        EXPECT_NE(message.find(c.moitie), std::string::npos) << message;
        EXPECT_EQ(ouvert, 1);
        R6tFiltre attendu = c.f;
        // The typed sampling stays in its field through the refusal: 100 in the second row, the
        // stored fs in the others.
        attendu.fs = c.fs.empty() ? c.f.fs : 100.0;
        attendu.fc = 20.0;
        attendre(f, attendu);
    }
}

// Copies the panel file into a temporary folder with panel number 9 turned into 109, then works
// from that folder so the dialog loads the copy and finds no filter panel.
TEST_F(Filtre, PanelFileWithoutTheDialogChangesNothing) {
    aides::DossierTemp dossier;
    std::vector<uint8_t> octets = aides::lireFichier(R6T_FICHIER_UIR);
    std::string s(octets.begin(), octets.end());
    const std::string cle = "{\"number\": 9,";
    const size_t a = s.find(cle);
    ASSERT_NE(a, std::string::npos);
    s.replace(a, cle.size(), "{\"number\": 109,");
    ASSERT_TRUE(aides::ecrireTexte(dossier.fichier(R6T_FICHIER_UIR), s));
    // Working folder, kept to return to after the call.
    char avant[4096];
    ASSERT_NE(getcwd(avant, sizeof avant), nullptr);
    ASSERT_EQ(chdir(dossier.chemin().c_str()), 0);

    const R6tFiltre original = bloc(1, 1, 4, 350.0, 12.0);
    R6tFiltre f = original;
    const int popups = ScriptedUser::MessagePopupCount();
    // The scripted user answers one message popup. The count then shows the dialog raised exactly
    // one, and its text names the panel file.
    ScriptedUser::AnswerMessagePopup();
    lancer(&f);
    // Returns to the first folder before the checks, so later cases load the real panel file.
    EXPECT_EQ(chdir(avant), 0);
    EXPECT_EQ(ScriptedUser::MessagePopupCount(), popups + 1);
    EXPECT_NE(ScriptedUser::LastMessagePopupText().find(R6T_FICHIER_UIR), std::string::npos)
        << ScriptedUser::LastMessagePopupText();
    // Nothing is written to the block, and the parent stays dimmed.
    attendre(f, original);
    EXPECT_EQ(attributPanneau(parent_, ATTR_DIMMED), 1);
}

// From the acquisition window: the window dims itself around the dialog, and
// the filter switched on in the dialog shows on its graphs and readouts.
class FiltreFenetre : public acq::Fenetre {};

// 400 measures at 100 Hz on X, Y and Z. The expected X is the low-pass the defaults give: order 2
// and 5 Hz at fs 100.
TEST_F(FiltreFenetre, SwitchedOnInTheDialogTheWindowShowsTheFilteredAcquisition) {
    const int n = 400;
    acq::remplir(n, "XYZ--", 100);
    std::vector<double> attendu(n);
    ASSERT_EQ(Bw_LPF(R6tMesuresG.val[R6T_SLOT_X], n, 100.0, 5.0, 2, attendu.data()), ANLYS_NoError);
    const std::vector<double> brut(R6tMesuresG.val[R6T_SLOT_X], R6tMesuresG.val[R6T_SLOT_X] + n);
    int fenetreGrise = -1, commutateur = -1, fenetreApres = -1;
    double fs = -1, max = -1, ecartMax = -1, ecartBrut = 0;
    // Control 9 of the window opens the dialog. The probe finds the window dimmed, fs at the
    // acquisition's 100, and the cut-off's maximum at 50.
    cliquer(9);
    puis([&] {
        const int d = dialogue();
        ASSERT_GT(d, 0);
        fenetreGrise = attributPanneau(acq::fenetre(), ATTR_DIMMED);
        fs = valeurReel(d, FILTRE_FS);
        max = maxFc(d);
    });
    // Switch on, then OK, both played inside the dialog's loop.
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_MARCHE);
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_FILTRE, FILTRE_OK);
    quandLibre([&] {
        const int p = acq::fenetre();
        fenetreApres = attributPanneau(p, ATTR_DIMMED);
        commutateur = valeurInt(p, ACQ_FILTRE_ON);
        ecartMax = 0;
        for (int i = 0; i < n; ++i) {
            // The shown X must equal the expected low-pass exactly, yet differ from the raw values
            // by more than 0.05.
            ecartMax = std::max(ecartMax, std::fabs(R6tAcqAffichageG[R6T_SLOT_X][i] - attendu[i]));
            ecartBrut = std::max(ecartBrut, std::fabs(R6tAcqAffichageG[R6T_SLOT_X][i] - brut[i]));
        }
    });
    // The window closes after the checks; ouvrir runs it and plays everything queued above.
    cliquer(ACQ_FERMER);
    ouvrir();
    EXPECT_EQ(fenetreGrise, 1);
    EXPECT_DOUBLE_EQ(fs, 100.0);
    EXPECT_DOUBLE_EQ(max, 50.0);
    EXPECT_EQ(fenetreApres, 0);
    EXPECT_EQ(commutateur, 1);
    EXPECT_EQ(ecartMax, 0.0) << "X shown through the filter of the block";
    EXPECT_GT(ecartBrut, 0.05) << "the ripple is taken out";
    // OK wrote both the flag and its copy into the record's block.
    EXPECT_EQ(R6tMesuresG.filtre.on, 1);
    EXPECT_EQ(R6tMesuresG.filtre.onCopy, 1);
    // Only the display is filtered; the record's X array keeps its raw values.
    EXPECT_TRUE(std::equal(brut.begin(), brut.end(), R6tMesuresG.val[R6T_SLOT_X])) << "the record stays raw";
}

}  // namespace
