// Numbers typed into the display settings as a French user types them: a
// decimal comma is the decimal separator, the field shows the number with a
// point, the edit callback applies it to the strip charts at once and OK
// keeps it; a Y minimum beyond the field's limit is taken at the limit.
#include <string>
#include <vector>

#include "platform/ui/numeric_probe.h"
#include "reglages_affichage.h"

namespace {

using aides::sonde;
using reglages::GRAPHES;
using reglages::dialogue;

std::string affiche(int panel, int control) {
    std::string t;
    EXPECT_EQ(r6tui::probe::numericText(panel, control, &t), 0);
    return t;
}

void echelle(int chart, double *lo, double *hi) {
    int mode = -1;
    GetAxisScalingMode(FR6tG, chart, VAL_LEFT_YAXIS, &mode, lo, hi);
}

class SaisieAffichage : public reglages::PanneauEnDirect {};

TEST_F(SaisieAffichage, VirguleDecimaleEtLimites) {
    struct Cas {
        const char *nom;
        int champ;
        const char *tape;
        double R6tBlocAff::*valeur;
        double attendu;
        const char *montre;
    };
    const Cas cas[] = {
        {"Y min", AFF_YMIN, "-1,5", &R6tBlocAff::yMin, -1.5, "-1.50"},
        {"Y max", AFF_YMAX, "2,5", &R6tBlocAff::yMax, 2.5, "2.50"},
        {"factor", AFF_FACTEUR, "9,81", &R6tBlocAff::factor, 9.81, "9.81000"},
        {"Y min below the field's minimum", AFF_YMIN, "-250", &R6tBlocAff::yMin, -100.0, "-100.00"},
        {"Y min again", AFF_YMIN, "-1,25", &R6tBlocAff::yMin, -1.25, "-1.25"},
    };
    struct Vu {
        std::string montre;
        double bloc = 0, lo = 0, hi = 0;
    };
    std::vector<Vu> vus(sizeof cas / sizeof cas[0]);
    for (size_t i = 0; i < vus.size(); ++i) {
        const Cas &c = cas[i];
        Vu *v = &vus[i];
        ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, c.champ, c.tape);
        ScriptedUser::Key(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, ScriptedUser::KEY_TAB);
        sonde().puis([v, &c] {
            v->montre = affiche(dialogue(), c.champ);
            v->bloc = R6tG.aff.*c.valeur;
            echelle(GRAPHES[1], &v->lo, &v->hi);
        });
    }
    // Typed and OK clicked at once: the field is taken before OK reads the panel.
    ScriptedUser::Type(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_YMAX, "3,5");
    ScriptedUser::Click(R6T_FICHIER_UIR, R6T_PANNEAU_AFF, AFF_OK);
    R6tParamAff(FR6tG, 114, 12, 1, &R6tG);
    for (size_t i = 0; i < vus.size(); ++i) {
        const Cas &c = cas[i];
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(vus[i].montre, c.montre);
        EXPECT_DOUBLE_EQ(vus[i].bloc, c.attendu) << "the edit callback read the number typed";
        if (c.champ == AFF_YMIN) {
            EXPECT_DOUBLE_EQ(vus[i].lo, c.attendu) << "the charts' Y range follows at once";
        } else if (c.champ == AFF_YMAX) {
            EXPECT_DOUBLE_EQ(vus[i].hi, c.attendu) << "the charts' Y range follows at once";
        }
    }
    EXPECT_DOUBLE_EQ(R6tG.aff.yMin, -1.25);
    EXPECT_DOUBLE_EQ(R6tG.aff.yMax, 3.5);
    EXPECT_DOUBLE_EQ(R6tG.aff.factor, 9.81);
    for (int g : {GRAPHES[0], GRAPHES[1], GRAPHES[2]}) {
        double lo = 0, hi = 0;
        echelle(g, &lo, &hi);
        EXPECT_DOUBLE_EQ(lo, -1.25) << g;
        EXPECT_DOUBLE_EQ(hi, 3.5) << g;
    }
    EXPECT_EQ(dialogue(), 0);
}

}  // namespace
