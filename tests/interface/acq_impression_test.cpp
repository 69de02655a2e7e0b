// Printing the acquisition window through the print dialog: the page shows
// the graphs, the filter switch, the readouts and the titles, and none of the
// fifteen controls masked for the print, which are back on the screen after
// it, whether the dialog printed or was cancelled; its curves are stroked at
// least as wide as the grid.
#include "acq_fenetre.h"

#include "common/pdf_strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace acq;

const int MASQUES[15] = {ACQ_FILET_TITRE, ACQ_COMMENTAIRE, ACQ_AIDE, ACQ_CADRE_BOUTONS, ACQ_CADRE_GRAPHES,
                         ACQ_LIBELLE_GRAPHES, ACQ_LANCER, ACQ_AFFICHAGE, ACQ_FILTRE, ACQ_SAUVER, ACQ_CHARGER,
                         ACQ_IMPRIMER, ACQ_FERMER, ACQ_AUTO_ECHELLE, ACQ_ZOOM};
// What the page keeps: graphs, filter switch, readouts, titles and headings.
const int GARDES[] = {ACQ_GRAPHE_X, ACQ_GRAPHE_Y, ACQ_GRAPHE_Z, ACQ_GRAPHE_MODULE, ACQ_FILTRE_ON, ACQ_INDEX, ACQ_TEMPS,
                      ACQ_VAL_G_X, ACQ_VAL_G_Y, ACQ_VAL_G_Z, ACQ_VAL_G_MODULE, ACQ_VAL_M_X, ACQ_VAL_M_Y, ACQ_VAL_M_Z,
                      ACQ_VAL_M_MODULE, ACQ_RESERVE, ACQ_TITRE_LIGNE_1, ACQ_TITRE_LIGNE_2, ACQ_TXT_TITRE,
                      ACQ_TXT_SOUS_TITRE};

// A page rendered by pdftoppm (P6).
struct Page {
    int largeur = 0, hauteur = 0;
    std::vector<unsigned char> rgb;
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= largeur || y >= hauteur)
            return -1;
        const size_t i = (size_t(y) * largeur + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    }
};

bool lirePpm(const std::string &chemin, Page *p) {
    std::ifstream in(chemin, std::ios::binary);
    std::string magique;
    int max = 0;
    in >> magique >> p->largeur >> p->hauteur >> max;
    in.get();
    if (magique != "P6" || max != 255 || p->largeur <= 0 || p->hauteur <= 0)
        return false;
    p->rgb.resize(size_t(p->largeur) * p->hauteur * 3);
    in.read(reinterpret_cast<char *>(p->rgb.data()), std::streamsize(p->rgb.size()));
    return bool(in);
}

int ecart(int a, int b) {
    if (a < 0 || b < 0)
        return 256;
    int e = 0;
    for (int s = 0; s < 24; s += 8)
        e = std::max(e, std::abs(((a >> s) & 255) - ((b >> s) & 255)));
    return e;
}

long taille(const std::string &chemin) {
    struct stat st;
    return stat(chemin.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// The printed rendering of the whole panel.
struct Image {
    int largeur = 0, hauteur = 0;
    std::vector<int> px;
    int at(int x, int y) const { return px[size_t(y) * largeur + x]; }
};

Image rendu(int panel) {
    Image i;
    i.largeur = attributPanneau(panel, ATTR_WIDTH);
    i.hauteur = attributPanneau(panel, ATTR_HEIGHT);
    i.px = ScriptedUser::PrintedPixels(panel, 0, 0, i.largeur, i.hauteur);
    return i;
}

void montrer(int panel, int control, int visible) { SetCtrlAttribute(panel, control, ATTR_VISIBLE, visible); }

// The panel as the page should show it (the fifteen masked controls absent),
// and for each control the panel with that one control the other way round:
// a masked one shown, a kept one hidden.
struct References {
    Image attendue;
    std::map<int, Image> inverse;
};

References references(int panel) {
    References r;
    for (int c : MASQUES)
        montrer(panel, c, 0);
    r.attendue = rendu(panel);
    for (int c : MASQUES) {
        montrer(panel, c, 1);
        r.inverse[c] = rendu(panel);
        montrer(panel, c, 0);
    }
    for (int c : GARDES) {
        montrer(panel, c, 0);
        r.inverse[c] = rendu(panel);
        montrer(panel, c, 1);
    }
    for (int c : MASQUES)
        montrer(panel, c, 1);
    return r;
}

// Where the panel lies on the page: the box of what is not white paper.
struct Placement {
    double x0 = 0, y0 = 0, echelle = 0;
};

bool placer(const Page &page, const Image &panneau, Placement *pl) {
    int gauche = page.largeur, haut = page.hauteur, droite = -1, bas = -1;
    for (int y = 0; y < page.hauteur; ++y)
        for (int x = 0; x < page.largeur; ++x)
            if (ecart(page.at(x, y), 0xFFFFFF) > 10) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
                haut = std::min(haut, y);
                bas = std::max(bas, y);
            }
    if (droite < 0)
        return false;
    const double ex = double(droite - gauche + 1) / panneau.largeur;
    const double ey = double(bas - haut + 1) / panneau.hauteur;
    EXPECT_NEAR(ex, ey, 0.01) << "the panel is printed in its own proportions";
    pl->x0 = gauche;
    pl->y0 = haut;
    pl->echelle = (ex + ey) / 2.0;
    return true;
}

// Of the panel pixels where a control's presence shows (the two renderings
// differ), the share where the page has, close by, the colour without the
// control and nowhere the colour with it: 1 for a control left out of the
// page, near 0 for a printed one. *n gets the number of such pixels.
double partAbsente(const Page &page, const Placement &pl, const Image &avec, const Image &sans, int *n) {
    const int rayon = int(std::ceil(pl.echelle));
    int compte = 0, absents = 0;
    for (int y = 0; y < avec.hauteur; ++y)
        for (int x = 0; x < avec.largeur; ++x) {
            const int a = avec.at(x, y), s = sans.at(x, y);
            const int d = ecart(a, s);
            if (d <= 30)
                continue;
            // Close: within half the difference, so that no colour is close to both.
            const int tolerance = std::min(48, d / 2);
            ++compte;
            const int px = int(pl.x0 + (x + 0.5) * pl.echelle), py = int(pl.y0 + (y + 0.5) * pl.echelle);
            bool vuAvec = false, vuSans = false;
            for (int dy = -rayon; dy <= rayon; ++dy)
                for (int dx = -rayon; dx <= rayon; ++dx) {
                    const int v = page.at(px + dx, py + dy);
                    vuAvec = vuAvec || ecart(v, a) < tolerance;
                    vuSans = vuSans || ecart(v, s) < tolerance;
                }
            absents += vuSans && !vuAvec;
        }
    *n = compte;
    return compte > 0 ? double(absents) / compte : 0.0;
}

class Impression : public Fenetre {
protected:
    void SetUp() override {
        Fenetre::SetUp();
        remplir(200, "XYZ--", 100);
    }
    // Every masked control is shown again.
    static void masquesVisibles(int panel) {
        for (int c : MASQUES)
            EXPECT_EQ(attribut(panel, c, ATTR_VISIBLE), 1) << "control " << c << " after the print";
    }
    aides::DossierTemp dossier_;
};

TEST_F(Impression, PageLeavesOutTheMaskedControlsWhichComeBackAfterIt) {
    const std::string pdf = dossier_.fichier("fenetre.pdf");
    References refs;
    cliquer(ACQ_IMPRIMER);
    ScriptedUser::ChooseFile(pdf.c_str());
    puis([&] {
        const int p = fenetre();
        ASSERT_GT(p, 0);
        masquesVisibles(p);
        EXPECT_EQ(attributPanneau(p, ATTR_DIMMED), 0);
        EXPECT_GT(taille(pdf), 0) << "the page was printed before the window went on";
        refs = references(p);
    });
    cliquer(ACQ_FERMER);
    ouvrir();

    const std::string base = dossier_.fichier("page");
    const std::string cmd = "pdftoppm -r 150 -singlefile " + pdf + " " + base;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Page page;
    ASSERT_TRUE(lirePpm(base + ".ppm", &page));
    ASSERT_FALSE(refs.attendue.px.empty());
    Placement pl;
    ASSERT_TRUE(placer(page, refs.attendue, &pl)) << "blank page";
    EXPECT_GT(pl.echelle, 1.0);
    for (int c : MASQUES) {
        int n = 0;
        const double part = partAbsente(page, pl, refs.inverse[c], refs.attendue, &n);
        EXPECT_GT(n, 20) << "control " << c << " shows too little to be told apart";
        EXPECT_GT(part, 0.8) << "masked control " << c << " is on the page (" << n << " pixels)";
    }
    for (int c : GARDES) {
        int n = 0;
        const double part = partAbsente(page, pl, refs.attendue, refs.inverse[c], &n);
        EXPECT_GT(n, 20) << "control " << c << " shows too little to be told apart";
        EXPECT_LT(part, 0.2) << "control " << c << " is missing from the page (" << n << " pixels)";
    }
}

TEST_F(Impression, CancelledPrintDialogShowsTheMaskedControlsAgain) {
    cliquer(ACQ_IMPRIMER);
    ScriptedUser::ChooseFile("");
    puis([] {
        const int p = fenetre();
        ASSERT_GT(p, 0);
        masquesVisibles(p);
        EXPECT_EQ(attributPanneau(p, ATTR_DIMMED), 0);
    });
    cliquer(ACQ_FERMER);
    ouvrir();
}

// The curves of the four graphs in the page's content, thin and fat in turn:
// a thin one as wide as the grid at least, a fat one wider than the thin.
TEST_F(Impression, CurvesArePrintedAtLeastAsWideAsTheGridAndFatOnesWider) {
    constexpr int FIN = 0, GRAS = 5;   // plot styles
    // Trace colours told from every other line of the page (the default
    // modulus white is the colour of the frames' light edges too).
    const int COULEURS[4] = {0xFFFF00, 0x00FF00, 0x0000FF, 0xFF8000};
    const int STYLES[2][4] = {{FIN, GRAS, FIN, GRAS}, {GRAS, FIN, GRAS, FIN}};
    for (const auto &styles : STYLES) {
        for (int k = 0; k < 4; ++k) {
            R6tG.aff.colour[SLOTS[k]] = COULEURS[k];
            R6tG.aff.plotStyle[SLOTS[k]] = styles[k];
        }
        SCOPED_TRACE(testing::Message() << "X graph's style " << styles[0]);
        const std::string pdf = dossier_.fichier("traits.pdf");
        cliquer(ACQ_IMPRIMER);
        ScriptedUser::ChooseFile(pdf.c_str());
        cliquer(ACQ_FERMER);
        ouvrir();

        std::vector<pdftest::Stroke> traits;
        std::string erreur;
        ASSERT_TRUE(pdftest::pageStrokes(pdf, &traits, &erreur)) << erreur;
        std::remove(pdf.c_str());
        const std::vector<double> grille = pdftest::widthsOf(traits, R6tG.aff.grid);
        ASSERT_FALSE(grille.empty()) << "the grids' lines";
        const double g = *std::max_element(grille.begin(), grille.end());
        EXPECT_GT(*std::min_element(grille.begin(), grille.end()), 0.0);
        double fin = 0.0;
        for (int k = 0; k < 4; ++k)
            if (styles[k] == FIN)
                for (double w : pdftest::widthsOf(traits, COULEURS[k]))
                    fin = std::max(fin, w);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "curve of graph " << ACQ_GRAPHES[k]);
            const std::vector<double> w = pdftest::widthsOf(traits, COULEURS[k]);
            ASSERT_FALSE(w.empty());
            for (double l : w) {
                EXPECT_GE(l, g) << "against the grid's " << g;
                if (styles[k] == GRAS) {
                    EXPECT_GT(l, fin) << "a fat curve against the thin ones";
                }
            }
        }
    }
}

}  // namespace
