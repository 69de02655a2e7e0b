// Configuration record and file, pending errors, calculations.
#include "interface/R6tGere.h"

#include <cmath>
#include <cstring>

#include "platform/toolbox/toolbox.h"
#include "platform/util/octets.h"
#include "platform/util/util.h"

// Holds the program-wide configuration record, the live values by slot and one pending error, and
// turns the configuration, its display block and its acquisition block into byte images at fixed
// offsets and back. R6tCharger reads the configuration file into such an image before decoding it,
// falls back to the defaults when nothing can be read, and rewrites a missing file with what it
// then holds. R6tFormerErreur keeps only the first error until R6tDeplanter clears the code. The
// calculations turn raw readings into values using the calibration pairs in R6tG, and derive tilt
// angles and a modulus from R6tValG.
R6tConfig R6tG;
int R6tQuitG = 0;
// Indexed by slot; R6tCalculAngle reads its X, Y and Z entries.
float R6tValG[8];

// ---- configuration record ---------------------------------------------------

namespace {

// Full scale in g by range code: R6T_CALIBRE_AUTRE, R6T_CALIBRE_1G5,
// R6T_CALIBRE_6G, and 3.
constexpr float ECHELLE_CALIBRE[4] = {0.0f, 1.5f, 6.0f, 0.0f};

// The display block takes 160 bytes: four ints, 16 reserved bytes, three arrays of eight ints at
// 32, 64 and 96, 8 reserved bytes, then three doubles from 136. affDepuisOctets must keep the same
// offsets, and the configuration image places the block at 416 with the next field at 576.
void affVersOctets(const R6tBlocAff *aff, uint8_t *p) {
    using namespace octets;
    putI32(p + 0, aff->pointsPerScreen);
    putI32(p + 4, aff->scrollMode);
    putI32(p + 8, aff->plotBg);
    putI32(p + 12, aff->grid);
    putBytes(p + 16, aff->reserved16, 16);
    for (int i = 0; i < 8; ++i) {
        putI32(p + 32 + 4 * i, aff->colour[i]);
        putI32(p + 64 + 4 * i, aff->lineStyle[i]);
        putI32(p + 96 + 4 * i, aff->plotStyle[i]);
    }
    putBytes(p + 128, aff->reserved128, 8);
    putF64(p + 136, aff->yMin);
    putF64(p + 144, aff->yMax);
    putF64(p + 152, aff->factor);
}

void affDepuisOctets(R6tBlocAff *aff, const uint8_t *p) {
    using namespace octets;
    aff->pointsPerScreen = getI32(p + 0);
    aff->scrollMode = getI32(p + 4);
    aff->plotBg = getI32(p + 8);
    aff->grid = getI32(p + 12);
    getBytes(p + 16, aff->reserved16, 16);
    for (int i = 0; i < 8; ++i) {
        aff->colour[i] = getI32(p + 32 + 4 * i);
        aff->lineStyle[i] = getI32(p + 64 + 4 * i);
        aff->plotStyle[i] = getI32(p + 96 + 4 * i);
    }
    getBytes(p + 128, aff->reserved128, 8);
    aff->yMin = getF64(p + 136);
    aff->yMax = getF64(p + 144);
    aff->factor = getF64(p + 152);
}

}  // namespace

// Copies at most size - 1 characters and always ends with a zero, so size must be at least 1. With
// size 8 and "ABCDEFGHIJ", dst gets "ABCDEFG" and the zero.
void R6tCopieBornee(char *dst, size_t size, const char *src) {
    size_t n = strnlen(src, size - 1);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// The acquisition block is 80 bytes, so the acquisition record's arrays start at offset 80. The
// eight channel bytes are copied as they are, with no zero assured; R6tAcqCharger adds one after a
// load.
void R6tBlocAcqVersOctets(const R6tBlocAcq *acq, uint8_t out[R6T_BLOC_ACQ_SIZE]) {
    using namespace octets;
    putBytes(out + 0, acq->channels, 8);
    putI32(out + 8, acq->reserved8);
    putI32(out + 12, acq->count);
    putI32(out + 16, acq->frequency);
    putI32(out + 20, acq->nAxes);
    for (int i = 0; i < 3; ++i)
        putI32(out + 24 + 4 * i, acq->axisIndex[i]);
    putBytes(out + 36, acq->reserved36, 36);
    putF64(out + 72, acq->duration);
}

void R6tBlocAcqDepuisOctets(R6tBlocAcq *acq, const uint8_t in[R6T_BLOC_ACQ_SIZE]) {
    using namespace octets;
    getBytes(in + 0, acq->channels, 8);
    acq->reserved8 = getI32(in + 8);
    acq->count = getI32(in + 12);
    acq->frequency = getI32(in + 16);
    acq->nAxes = getI32(in + 20);
    for (int i = 0; i < 3; ++i)
        acq->axisIndex[i] = getI32(in + 24 + 4 * i);
    getBytes(in + 36, acq->reserved36, 36);
    acq->duration = getF64(in + 72);
}

void R6tConfigVersOctets(const R6tConfig *cfg, uint8_t out[R6T_CONFIG_SIZE]) {
    using namespace octets;
    putI32(out + 0, cfg->port);
    putI32(out + 4, cfg->nPorts);
    putBytes(out + 8, cfg->reserved8, 24);
    for (int i = 0; i < 64; ++i)
        putI32(out + 32 + 4 * i, cfg->ports[i]);
    // The three flags are single bytes, so only the low byte of each field reaches the image.
    out[288] = cfg->connected;
    out[289] = cfg->autoConnect;
    out[290] = cfg->measuring;
    putBytes(out + 291, cfg->reserved291, 5);
    putBytes(out + 296, cfg->deviceName, 16);
    putBytes(out + 312, cfg->version, 8);
    putBytes(out + 320, cfg->channels, 8);
    putBytes(out + 328, cfg->ack, 16);
    putI32(out + 344, cfg->calibre);
    putI32(out + 348, cfg->calibratedCalibre);
    putI32(out + 352, cfg->mode);
    putI32(out + 356, cfg->frequency);
    putBytes(out + 360, cfg->reserved360, 20);
    for (int i = 0; i < 6; ++i)
        putI32(out + 380 + 4 * i, cfg->calib[i]);
    putBytes(out + 404, cfg->reserved404, 12);
    affVersOctets(&cfg->aff, out + 416);
    putBytes(out + 576, cfg->reserved576, 32);
    R6tBlocAcqVersOctets(&cfg->acq, out + 608);
}

void R6tConfigDepuisOctets(R6tConfig *cfg, const uint8_t in[R6T_CONFIG_SIZE]) {
    using namespace octets;
    cfg->port = getI32(in + 0);
    cfg->nPorts = getI32(in + 4);
    getBytes(in + 8, cfg->reserved8, 24);
    for (int i = 0; i < 64; ++i)
        cfg->ports[i] = getI32(in + 32 + 4 * i);
    cfg->connected = in[288];
    cfg->autoConnect = in[289];
    cfg->measuring = in[290];
    getBytes(in + 291, cfg->reserved291, 5);
    getBytes(in + 296, cfg->deviceName, 16);
    getBytes(in + 312, cfg->version, 8);
    getBytes(in + 320, cfg->channels, 8);
    getBytes(in + 328, cfg->ack, 16);
    cfg->calibre = getI32(in + 344);
    cfg->calibratedCalibre = getI32(in + 348);
    cfg->mode = getI32(in + 352);
    cfg->frequency = getI32(in + 356);
    getBytes(in + 360, cfg->reserved360, 20);
    for (int i = 0; i < 6; ++i)
        cfg->calib[i] = getI32(in + 380 + 4 * i);
    getBytes(in + 404, cfg->reserved404, 12);
    affDepuisOctets(&cfg->aff, in + 416);
    getBytes(in + 576, cfg->reserved576, 32);
    R6tBlocAcqDepuisOctets(&cfg->acq, in + 608);
}

// For example, code 2 gives 6.0 and code 7 gives the value of code 0.
float R6tEchelleCalibre(int calibre) {
    // A damaged file can hold any code: outside the table it counts as code 0.
    if (calibre < 0 || calibre > 3)
        return ECHELLE_CALIBRE[0];
    return ECHELLE_CALIBRE[calibre];
}

void R6tCharger(const char *path, R6tConfig *cfg) {
    // A short file replaces only the leading bytes of the record.
    uint8_t image[R6T_CONFIG_SIZE];
    R6tConfigVersOctets(cfg, image);
    const long lu = ReadFileStart(path, image, sizeof image);
    // A read of zero bytes also takes this branch, decodes the unchanged image, and so leaves cfg
    // as it was rather than applying the defaults.
    if (lu >= 0)
        R6tConfigDepuisOctets(cfg, image);
    else
        R6tConfigDefaut(cfg);
    // No port is open at start, whatever a program that was stopped short
    // left in the file.
    cfg->connected = 0;
    cfg->measuring = 0;
    // A file that is missing is made with the defaults; one that exists but
    // cannot be read (not a regular file, not allowed) is left as it is.
    if (lu == FILE_ERR_MISSING)
        R6tSauver(path, cfg);
}

void R6tSauver(const char *path, const R6tConfig *cfg) {
    uint8_t image[R6T_CONFIG_SIZE];
    R6tConfigVersOctets(cfg, image);
    // A file that cannot be written stays as it is; nothing is reported.
    (void)WriteFileWhole(path, image, sizeof image);
}

// The scale runs from minus to plus the full scale plus one, rounded down. Code R6T_CALIBRE_1G5
// gives floor(2.5) = 2, so -2 to 2; R6T_CALIBRE_6G gives -7 to 7; a code whose table entry is 0
// gives -1 to 1.
void R6tInitEchelle(R6tConfig *cfg) {
    cfg->aff.yMax = std::floor(double(R6tEchelleCalibre(cfg->calibre)) + 1.0);
    cfg->aff.yMin = -cfg->aff.yMax;
}

void R6tAffDefaut(R6tBlocAff *aff) {
    aff->pointsPerScreen = 200;
    aff->scrollMode = 1;
    aff->plotBg = 0x000000;
    aff->grid = 0x505050;
    for (int i = 0; i < 8; ++i) {
        aff->colour[i] = 0x1000000;
        aff->lineStyle[i] = 0;
        aff->plotStyle[i] = 0;
    }
    aff->colour[R6T_SLOT_X] = 0xFFFF00;
    aff->colour[R6T_SLOT_Y] = 0x00FF00;
    aff->colour[R6T_SLOT_Z] = 0x0000FF;
    aff->colour[R6T_SLOT_MODULE] = 0xFFFFFF;
    aff->colour[R6T_SLOT_TEMPS] = 0xFFFFFF;
    aff->colour[R6T_SLOT_BATTERIE] = aff->colour[R6T_SLOT_TEMPS];
    // 9.80665 is standard gravity in m/s² for one g.
    aff->factor = 9.80665;
}

// Sets only the channels, count and frequency. The copy takes six bytes, the five letters and
// their zero.
void R6tAcqParamDefaut(R6tBlocAcq *acq) {
    std::memcpy(acq->channels, "XYZ--", 6);
    acq->count = 200;
    acq->frequency = 190;
}

void R6tConfigDefaut(R6tConfig *cfg) {
    cfg->port = 1;
    cfg->nPorts = 20;
    for (int i = 0; i < 64; ++i)
        cfg->ports[i] = i + 1;
    cfg->autoConnect = 0;
    cfg->measuring = 0;
    cfg->mode = R6T_MODE_GRA;
    std::memcpy(cfg->channels, "XYZB-", 6);
    cfg->calibre = R6T_CALIBRE_1G5;
    cfg->calibratedCalibre = R6T_CALIBRE_AUTRE;
    cfg->frequency = 100;
    // This must follow the line that sets calibre, since the scale is computed from it. Fields not
    // named here, such as the reserved bytes, the version and the calibration, are left as they
    // were.
    R6tInitEchelle(cfg);
    R6tAffDefaut(&cfg->aff);
    R6tAcqParamDefaut(&cfg->acq);
}

// ---- pending errors -----------------------------------------------------------

int R6tErreurRsG = 0;
const char R6T_TITRE_DEFAUT_COM[] = "DEFAUT DE COMMUNICATION AVEC R-6T";

namespace {

int R6tErreurCodeG = R6T_ERR_AUCUNE;
char R6tErreurTitreG[200];
char R6tErreurMessageG[1000];

}  // namespace

int R6tErreur(void) { return R6tErreurCodeG; }

void R6tFormerErreur(int code, const char *title, const char *message) {
    if (R6tErreurCodeG != R6T_ERR_AUCUNE)
        return;   // the first error wins
    R6tErreurCodeG = code;
    // A null title or message keeps the text already stored, which may belong to an error cleared
    // earlier.
    if (title != nullptr)
        R6tCopieBornee(R6tErreurTitreG, sizeof R6tErreurTitreG, title);
    if (message != nullptr)
        R6tCopieBornee(R6tErreurMessageG, sizeof R6tErreurMessageG, message);
}

// Only the code and R6tErreurRsG are reset; the title and message texts stay until the next error
// replaces them.
void R6tDeplanter(void) {
    R6tErreurCodeG = R6T_ERR_AUCUNE;
    R6tErreurRsG = 0;
}

const char *R6tErreurTitre(void) { return R6tErreurTitreG; }
const char *R6tErreurMessage(void) { return R6tErreurMessageG; }

// ---- calculations ---------------------------------------------------------------

float R6tCalculGravite(int axis, int raw) {
    if (axis < 0 || axis > 2)
        return 0.0f;
    // calib holds an offset and a width for each axis: axis 1 uses calib[2] and calib[3]. With
    // offset 2048, width 400 and raw 2448, the result is (2448 - 2048) / 400 = 1.0.
    int width = R6tG.calib[2 * axis + 1];
    if (width == 0)
        return 0.0f;   // no calibration read yet
    return float((double(raw) - double(R6tG.calib[2 * axis])) / double(width));
}

double R6tCalculAngle(int axis) {
    if (axis < 0 || axis > 2)
        return 0.0;
    double v[3] = {R6tValG[R6T_SLOT_X], R6tValG[R6T_SLOT_Y], R6tValG[R6T_SLOT_Z]};
    double a = v[axis];
    // The other two axes, taken in turn: for axis 2 they are X then Y.
    double b = v[(axis + 1) % 3];
    double c = v[(axis + 2) % 3];
    double d = std::sqrt(b * b + c * c);
    if (a == 0.0 && d == 0.0)
        return 0.0;   // no acceleration at all: no tilt
    // d = 0 alone gives an infinite quotient and so +90 or -90.
    return RadToDeg(std::atan(a / d));
}

double R6tCalculModule(float a, float b, float c) {
    // The floats are widened first, so the squares and their sum are taken in double precision.
    double x = a, y = b, z = c;
    return std::sqrt(x * x + y * y + z * z);
}
