// Acquisitions: the record, its settings dialog and the run.
#include "interface/R6tDyn.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "interface/R6tCom.h"
#include "interface/R6tPanneaux.h"
#include "platform/ui/ui.h"
#include "platform/util/octets.h"
#include "platform/util/util.h"
#include "support/GenUtil.h"

// The one acquisition record: the run fills it, and R6tMesuresVersOctets and
// R6tMesuresDepuisOctets convert it to and from bytes.
R6tMesures R6tMesuresG;
double R6tAcqAffichageG[R6T_MESURES_TABLEAUX][R6T_MESURES_MAX];

namespace {

// Switch controls of the X, Y and Z axes, indexed by axis 0 to 2.
const int ENV_AXES[3] = {ENV_AXE_X, ENV_AXE_Y, ENV_AXE_Z};
const int LISTE_ENV[] = {ENV_AXE_X, ENV_AXE_Y, ENV_AXE_Z, ENV_ANNULER, ENV_OK};

// The stop button is looked at once per this many stored measures.
constexpr int MESURES_PAR_SCRUTATION = 11;

// Byte image layout: the acquisition block at 0, then R6T_MESURES_TABLEAUX tables of
// R6T_MESURES_MAX 8-byte values from offset 80, then the comment, two titles and the filter. The
// static_asserts stop the build if a size constant would move these offsets.
constexpr size_t OFFSET_TABLEAUX = 80;
constexpr size_t TAILLE_TABLEAU = 8 * size_t(R6T_MESURES_MAX);
constexpr size_t OFFSET_COMMENTAIRE = OFFSET_TABLEAUX + R6T_MESURES_TABLEAUX * TAILLE_TABLEAU;
constexpr size_t OFFSET_TITRE1 = OFFSET_COMMENTAIRE + R6T_COMMENTAIRE_SIZE;
constexpr size_t OFFSET_TITRE2 = OFFSET_TITRE1 + R6T_TITRE_SIZE;
constexpr size_t OFFSET_FILTRE = OFFSET_TITRE2 + R6T_TITRE_SIZE;
static_assert(OFFSET_COMMENTAIRE == 4194320, "comment offset");
static_assert(OFFSET_FILTRE == 4195600, "filter offset");
static_assert(OFFSET_FILTRE + R6T_FILTRE_SIZE == R6T_MESURES_SIZE, "record size");

// Highest frequency the unit streams for a number of axes.
int frequenceMax(int nAxes) {
    // 3 axes stream up to 190 Hz and 2 up to 280 Hz; any other count, 1 included, gets 350.
    if (nAxes == 3)
        return 190;
    if (nAxes == 2)
        return 280;
    return 350;
}

}  // namespace

// ---- record -------------------------------------------------------------------------

void R6tMesuresVersOctets(const R6tMesures *m, uint8_t *out) {
    using namespace octets;
    R6tBlocAcqVersOctets(&m->acq, out);
    for (int k = 0; k < R6T_MESURES_TABLEAUX; ++k) {
        // Table k starts at 80 + k × TAILLE_TABLEAU, and value i sits 8 × i bytes further.
        uint8_t *p = out + OFFSET_TABLEAUX + size_t(k) * TAILLE_TABLEAU;
        const double *v = m->val[k];
        for (int i = 0; i < R6T_MESURES_MAX; ++i)
            putF64(p + 8 * size_t(i), v[i]);
    }
    putBytes(out + OFFSET_COMMENTAIRE, m->comment, R6T_COMMENTAIRE_SIZE);
    putBytes(out + OFFSET_TITRE1, m->titre1, R6T_TITRE_SIZE);
    putBytes(out + OFFSET_TITRE2, m->titre2, R6T_TITRE_SIZE);
    uint8_t *f = out + OFFSET_FILTRE;
    // Filter block: on, order and onCopy as 32-bit values at 0, 4 and 8; 4 reserved bytes; fs and
    // fc at 16 and 24; 16 reserved bytes up to 48.
    putI32(f + 0, m->filtre.on);
    putI32(f + 4, m->filtre.order);
    putI32(f + 8, m->filtre.onCopy);
    putBytes(f + 12, m->filtre.reserved12, 4);
    putF64(f + 16, m->filtre.fs);
    putF64(f + 24, m->filtre.fc);
    putBytes(f + 32, m->filtre.reserved32, 16);
}

// The exact inverse of R6tMesuresVersOctets, reserved bytes included, so a round trip keeps them.
void R6tMesuresDepuisOctets(R6tMesures *m, const uint8_t *in) {
    using namespace octets;
    R6tBlocAcqDepuisOctets(&m->acq, in);
    for (int k = 0; k < R6T_MESURES_TABLEAUX; ++k) {
        const uint8_t *p = in + OFFSET_TABLEAUX + size_t(k) * TAILLE_TABLEAU;
        double *v = m->val[k];
        for (int i = 0; i < R6T_MESURES_MAX; ++i)
            v[i] = getF64(p + 8 * size_t(i));
    }
    getBytes(in + OFFSET_COMMENTAIRE, m->comment, R6T_COMMENTAIRE_SIZE);
    getBytes(in + OFFSET_TITRE1, m->titre1, R6T_TITRE_SIZE);
    getBytes(in + OFFSET_TITRE2, m->titre2, R6T_TITRE_SIZE);
    const uint8_t *f = in + OFFSET_FILTRE;
    m->filtre.on = getI32(f + 0);
    m->filtre.order = getI32(f + 4);
    m->filtre.onCopy = getI32(f + 8);
    getBytes(f + 12, m->filtre.reserved12, 4);
    m->filtre.fs = getF64(f + 16);
    m->filtre.fc = getF64(f + 24);
    getBytes(f + 32, m->filtre.reserved32, 16);
}

// Filter off, order 2, cut-off 5 Hz at sample rate fs; the reserved bytes are not touched.
void R6tFiltreDefaut(R6tFiltre *filtre, double fs) {
    filtre->on = 0;
    filtre->onCopy = 1;
    filtre->order = 2;
    filtre->fs = fs;
    filtre->fc = 5.0;
}

// ---- settings dialog ------------------------------------------------------------------

void R6tAcqEnvEcrirePanneau(int panel) {
    R6tBlocAcq &acq = R6tG.acq;
    SetCtrlVal(panel, ENV_CALIBRE, R6tG.calibre);
    // nAxes is recounted from channels; axisIndex is not rebuilt here, only in
    // R6tAcqEnvLirePanneau.
    acq.nAxes = 0;
    for (int i = 0; i < 3; ++i) {
        if (acq.channels[i] == "XYZ"[i]) {
            SetCtrlVal(panel, ENV_AXES[i], 1);
            ++acq.nAxes;
        } else {
            SetCtrlVal(panel, ENV_AXES[i], 0);
        }
    }
    SetCtrlAttribute(panel, ENV_NOMBRE, ATTR_MAX_VALUE, R6T_MESURES_MAX);
    SetCtrlVal(panel, ENV_NOMBRE, acq.count);
    SetCtrlAttribute(panel, ENV_FREQUENCE, ATTR_MAX_VALUE, frequenceMax(acq.nAxes));
    SetCtrlVal(panel, ENV_FREQUENCE, acq.frequency);
    // Derived, and so it replaces any duration typed in: 100 measures at 20 Hz give 5 s.
    acq.duration = 1.0 / acq.frequency * acq.count;
    SetCtrlVal(panel, ENV_DUREE, acq.duration);
}

void R6tAcqEnvLirePanneau(int panel) {
    R6tBlocAcq &acq = R6tG.acq;
    acq.nAxes = 0;
    int k = 0;
    // Axes are taken in X, Y, Z order: X and Z ticked give channels "X-Z", axisIndex {0, 2} and
    // nAxes 2.
    for (int i = 0; i < 3; ++i) {
        int on = 0;
        GetCtrlVal(panel, ENV_AXES[i], &on);
        if (on) {
            acq.channels[i] = "XYZ"[i];
            ++acq.nAxes;
            acq.axisIndex[k++] = i;
        } else {
            acq.channels[i] = '-';
        }
    }
    // With no axis ticked, X alone is used; channels 1 and 2 are already '-'.
    if (acq.nAxes == 0) {
        acq.channels[0] = 'X';
        acq.nAxes = 1;
        acq.axisIndex[0] = 0;
    }
    GetCtrlVal(panel, ENV_NOMBRE, &acq.count);
    GetCtrlVal(panel, ENV_FREQUENCE, &acq.frequency);
    GetCtrlVal(panel, ENV_DUREE, &acq.duration);
}

int FR6tAcqEnvSw(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    R6tAcqEnvLirePanneau(panel);
    // A change of axes resets the frequency to the highest for the new count: ticking Z alongside
    // X and Y gives 190.
    R6tG.acq.frequency = frequenceMax(R6tG.acq.nAxes);
    R6tAcqEnvEcrirePanneau(panel);
    return 0;
}

int FR6tAcqEnv(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    R6tAcqEnvLirePanneau(panel);
    // Read, then written back, so that the duration follows count and frequency.
    R6tAcqEnvEcrirePanneau(panel);
    return 0;
}

char R6tAcqEnvDialogue(int parent) {
    SetPanelAttribute(parent, ATTR_DIMMED, 1);
    const int panel = LoadPanel(parent, R6T_FICHIER_UIR, R6T_PANNEAU_ENV);
    char ok = 0;
    if (panel > 0) {
        R6tAcqEnvEcrirePanneau(panel);
        DisplayPanel(panel);
        bool fin = false;
        // Runs until OK, Cancel, the quit flag or a pending error; commits on other panels are
        // ignored. Only OK reads the settings into R6tG.acq and returns 1.
        while (R6tQuitG == 0 && !fin && R6tErreur() == R6T_ERR_AUCUNE) {
            GenSurvolBp(panel, int(std::size(LISTE_ENV)), 0, LISTE_ENV);
            int p = 0, c = 0;
            if (GetUserEvent(0, &p, &c) != EVENT_COMMIT || p != panel)
                continue;
            if (c == ENV_OK) {
                R6tAcqEnvLirePanneau(panel);
                ok = 1;
                fin = true;
            } else if (c == ENV_ANNULER) {
                fin = true;
            }
        }
        DiscardPanel(panel);
    } else {
        R6tGerePanneauIllisible(panel);   // reported as the other dialogs do; no run follows
    }
    SetPanelAttribute(parent, ATTR_DIMMED, 0);
    return ok;
}

// ---- run ----------------------------------------------------------------------------------

void R6tAcqLancer(int panel) {
    // The wait panel first: without it the run could not be stopped, so none
    // starts and neither the record nor the unit is touched.
    const int attente = LoadPanel(panel, R6T_FICHIER_UIR, R6T_PANNEAU_ATTENTE);
    if (attente <= 0) {
        R6tGerePanneauIllisible(attente);
        return;
    }

    double valeurs[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    bool arret = false;
    int i = 0;
    int scrute = 0;

    R6tBlocAcq &entete = R6tMesuresG.acq;
    // The record's header copies the dialog's settings, and the unit is put in binary mode with
    // its channels and frequency.
    entete = R6tG.acq;
    R6tComEcrireParam(panel, R6T_MODE_BIN, entete.channels, entete.frequency);
    // The frequency the unit reached replaces the request in both the settings and the header, so
    // frame times (rank / frequency) use the real rate, and the filter gets the same rate.
    R6tG.acq.frequency = R6tG.frequency;
    entete.frequency = R6tG.frequency;
    R6tFiltreDefaut(&R6tMesuresG.filtre, entete.frequency);

    SetPanelAttribute(panel, ATTR_DIMMED, 1);
    char texte[300];
    std::snprintf(texte, sizeof texte,
                  "PATIENTEZ pendant l'acquisition (durée : %.1f s) ...\n"
                  "Tapez la touche ''ESC'' de votre clavier pour arrêter l'acquisition en cours.",
                  entete.duration);
    ResetTextBox(attente, ATTENTE_TEXTE, texte);
    SetWaitCursor(1);
    DisplayPanel(attente);

    // Starts the stream; measuring is set only when it is acknowledged, and otherwise the loop
    // never runs.
    R6tComGoTo('1');
    Delay(0.2);

    // Besides the count, an error and the stop button, the loop ends when the
    // unit does not measure (its stream was never acknowledged, or the link
    // is gone): no frame can come then. The last measure stored stands once
    // the next read has not withdrawn it (R6tComTrameRetiree): a run that
    // reaches its count, or is stopped, reads once more; a withdrawn measure
    // is replaced by the next good frame (after a stop it is only dropped).
    // A withdrawal looks at the stop button too: a stream whose every frame
    // is withdrawn can still be stopped.
    double *const x = R6tMesuresG.val[R6T_SLOT_X];
    double *const y = R6tMesuresG.val[R6T_SLOT_Y];
    double *const z = R6tMesuresG.val[R6T_SLOT_Z];
    double *const module = R6tMesuresG.val[R6T_SLOT_MODULE];
    double *const temps = R6tMesuresG.val[R6T_SLOT_TEMPS];
    // The target is capped at the table size.
    int but = entete.count < R6T_MESURES_MAX ? entete.count : R6T_MESURES_MAX;
    bool aConfirmer = false;
    while ((i < but || aConfirmer) && R6tErreur() == R6T_ERR_AUCUNE && R6tG.connected && R6tG.measuring) {
        const char lue = R6tLectureBinaire(&entete, valeurs);
        const bool retiree = R6tComTrameRetiree() != 0;
        // A withdrawal happens only on a failed read, so nothing is stored in that pass: with five
        // measures stored, i goes back to 4, and the next good frame overwrites index 4.
        if (retiree && i > 0)
            --i;
        aConfirmer = false;
        // i < but keeps the extra confirmation read from storing past the target.
        if (lue == 1 && i < but) {
            temps[i] = valeurs[R6T_SLOT_TEMPS];
            x[i] = valeurs[R6T_SLOT_X];
            y[i] = valeurs[R6T_SLOT_Y];
            z[i] = valeurs[R6T_SLOT_Z];
            module[i] = valeurs[R6T_SLOT_MODULE];
            ++i;
            aConfirmer = true;
        }
        // The stop button is polled when i has grown by 11 since the last poll, for example at 11,
        // 22 and 33.
        const bool scrutation = i - scrute >= MESURES_PAR_SCRUTATION;
        if (scrutation)
            scrute = i;
        if (!arret && (scrutation || retiree)) {
            int p = 0, c = 0;
            // GetUserEvent with 0 does not wait; any event other than the stop button taken here
            // is dropped.
            if (GetUserEvent(0, &p, &c) == EVENT_COMMIT && p == attente && c == ATTENTE_ARRET)
                arret = true;
        }
        if (arret)
            but = i;
    }

    R6tComQuitterMesure();
    // The header's count becomes the number of measures kept, which can be fewer than asked for.
    entete.count = i;

    DiscardPanel(attente);
    SetPanelAttribute(panel, ATTR_DIMMED, 0);
    SetWaitCursor(0);
}

void R6tDynEnregistrer(void) {
    // Registered by name so that the callback names in the panel file resolve to these functions.
    RegisterCtrlCallback("FR6tAcqEnvSw", FR6tAcqEnvSw);
    RegisterCtrlCallback("FR6tAcqEnv", FR6tAcqEnv);
    RegisterPanelCallback("FR6tAcqGere", FR6tAcqGere);
    RegisterCtrlCallback("FR6tAcqCb", FR6tAcqCb);
}
