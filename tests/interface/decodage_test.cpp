// Decoding of the unit's replies from the bytes alone: the lines of the main
// menu and of the sub-menus, the acknowledgement, the text measurement and
// the binary frame. The tables with numbers run in the C locale and again
// under a comma locale, as a desktop session may set.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "aides.h"
#include "interface/R6tCom.h"
#include "interface/R6tGere.h"

namespace {

// Runs the checks in the program's locale, then under a comma locale.
template <class Verifier>
void dansLesDeuxLocales(Verifier verifier) {
    {
        SCOPED_TRACE("C locale");
        verifier();
    }
    aides::LocaleNumerique fr("fr_FR.UTF-8");
    ASSERT_TRUE(fr.active()) << "the French locale is not installed";
    SCOPED_TRACE("comma locale");
    verifier();
}

// The global record, which the frame decoding reads its calibration from,
// as it was before each test.
class Decodage : public ::testing::Test {
protected:
    void SetUp() override { avant_ = R6tG; }
    void TearDown() override { R6tG = avant_; }

private:
    R6tConfig avant_{};
};

// ---- main menu ---------------------------------------------------------------------

struct Champs {
    const char *deviceName, *version, *channels;
    int calibre, mode, frequency;
};

// Before each line.
const Champs AVANT = {"avant", "old", "-----", 9, 9, 9};

R6tConfig configAvant() {
    R6tConfig cfg{};
    std::strcpy(cfg.deviceName, AVANT.deviceName);
    std::strcpy(cfg.version, AVANT.version);
    std::strcpy(cfg.channels, AVANT.channels);
    cfg.calibre = AVANT.calibre;
    cfg.mode = AVANT.mode;
    cfg.frequency = AVANT.frequency;
    return cfg;
}

Champs avec(Champs c, const char *deviceName, const char *version) {
    c.deviceName = deviceName;
    c.version = version;
    return c;
}
Champs canaux(const char *channels) {
    Champs c = AVANT;
    c.channels = channels;
    return c;
}
// The fields before the line with one number changed.
Champs apres(int Champs::*champ, int valeur) {
    Champs c = AVANT;
    c.*champ = valeur;
    return c;
}
Champs calibre(int code) { return apres(&Champs::calibre, code); }
Champs mode(int code) { return apres(&Champs::mode, code); }
Champs frequence(int hz) { return apres(&Champs::frequency, hz); }

TEST_F(Decodage, MenuLines) {
    struct Cas {
        const char *nom;
        int ligne;
        const char *texte;
        Champs apres;
    };
    const Cas cas[] = {
        {"identity", 3, "KORVANEL R-6T v4.2", avec(AVANT, "KORVANEL", "4.2")},
        // Words longer than their field are cut, and what follows them is still read.
        {"long maker word", 3, "ABCDEFGHIJKLMNOPQRST R-6T v4.2", avec(AVANT, "ABCDEFGHIJKLMNO", "4.2")},
        {"long version", 3, "KORVANEL R-6T v4.2.1-beta", avec(AVANT, "KORVANEL", "4.2.1-b")},
        // No " R-6T v" after the first word: the version keeps its old text.
        {"two-word maker", 3, "ONE TWO R-6T v4.2", avec(AVANT, "ONE", "old")},
        {"no version", 3, "KORVANEL R-6T v", avec(AVANT, "KORVANEL", "old")},
        {"identity of blanks", 3, "   ", AVANT},
        {"channels", 6, " [2] Set Active Channels (XYZB- Active)", canaux("XYZB-")},
        {"channels X, Z, R", 6, " [2] Set Active Channels (X-Z-R Active)", canaux("X-Z-R")},
        {"channels cut to the field", 6, " [2] Set Active Channels (XYZBRXYZBR Active)", canaux("XYZBRXY")},
        // A blank of the pattern matches none as well.
        {"channels without blanks", 6, "[2]Set Active Channels(XYZ-- Active)", canaux("XYZ--")},
        {"channels line that does not match", 6, " [2] Set Channels (XYZB- Active)", AVANT},
        {"range 1.5 g", 8, " [4] Sensor Range (1.5g)", calibre(1)},
        {"range 1.50 g", 8, " [4] Sensor Range (1.50g)", calibre(1)},
        {"range 6 g", 8, " [4] Sensor Range (6g)", calibre(2)},
        {"another range", 8, " [4] Sensor Range (2g)", calibre(0)},
        {"range line that does not match", 8, " [4] Range (1.5g)", calibre(0)},
        {"mode Gra", 9, " [5] Display Mode (Gra)", mode(1)},
        {"mode Raw", 9, " [5] Display Mode (Raw)", mode(2)},
        {"mode Bin", 9, " [5] Display Mode (Bin)", mode(3)},
        {"mode Deg", 9, " [5] Display Mode (Deg)", mode(4)},
        {"mode word Graph: its first three letters", 9, " [5] Display Mode (Graph)", mode(1)},
        {"mode word in lower case", 9, " [5] Display Mode (gra)", mode(0)},
        {"mode line that does not match", 9, " [5] Mode (Gra)", mode(0)},
        {"frequency", 11, " [7] Set Output Frequency (100Hz)", frequence(100)},
        {"frequency 350 Hz", 11, " [7] Set Output Frequency (350Hz)", frequence(350)},
        {"frequency line that does not match", 11, " [7] Frequency (20Hz)", AVANT},
        // Lines the program does not use change nothing, whatever they hold.
        {"echo", 1, "KORVANEL R-6T v9", AVANT},
        {"line 2", 2, " [7] Set Output Frequency (50Hz)", AVANT},
        {"line 7", 7, " [2] Set Active Channels (XYZBR Active)", AVANT},
        {"line 10", 10, " [4] Sensor Range (6g)", AVANT},
        {"line 12", 12, " [5] Display Mode (Bin)", AVANT},
    };
    dansLesDeuxLocales([&] {
        for (const Cas &c : cas) {
            SCOPED_TRACE(c.nom);
            R6tConfig cfg = configAvant();
            R6tComDecoderMenu(c.ligne, c.texte, &cfg);
            EXPECT_STREQ(cfg.deviceName, c.apres.deviceName);
            EXPECT_STREQ(cfg.version, c.apres.version);
            EXPECT_STREQ(cfg.channels, c.apres.channels);
            EXPECT_EQ(cfg.calibre, c.apres.calibre);
            EXPECT_EQ(cfg.mode, c.apres.mode);
            EXPECT_EQ(cfg.frequency, c.apres.frequency);
        }
    });
}

// ---- sub-menus ---------------------------------------------------------------------

TEST_F(Decodage, CalibrationLines) {
    struct Cas {
        const char *nom;
        int axe;
        const char *texte;
        int calib[6];
    };
    const Cas cas[] = {
        {"X", 0, "X Midpoint: 2048 X G-Width: 410", {2048, 410, 13, 14, 15, 16}},
        {"Y", 1, "Y Midpoint: 1000 Y G-Width: 200", {11, 12, 1000, 200, 15, 16}},
        {"Z", 2, "Z Midpoint: 32768 Z G-Width: 6554", {11, 12, 13, 14, 32768, 6554}},
        {"without blanks", 2, "Z Midpoint:-5 Z G-Width:0", {11, 12, 13, 14, -5, 0}},
        {"midpoint alone", 0, "X Midpoint: 2048", {2048, 12, 13, 14, 15, 16}},
        {"width of another axis", 0, "X Midpoint: 2048 Y G-Width: 410", {2048, 12, 13, 14, 15, 16}},
        {"line of another axis", 0, "Y Midpoint: 1000 Y G-Width: 200", {11, 12, 13, 14, 15, 16}},
        {"no axis 3", 3, "X Midpoint: 1 X G-Width: 2", {11, 12, 13, 14, 15, 16}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tConfig cfg{};
        const int avant[6] = {11, 12, 13, 14, 15, 16};
        std::copy(avant, avant + 6, cfg.calib);
        R6tComDecoderEtalon(c.axe, c.texte, &cfg);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(cfg.calib[i], c.calib[i]) << "word " << i;
    }
}

TEST_F(Decodage, FrequencyLines) {
    struct Cas {
        const char *texte;
        int frequence;
    };
    const Cas cas[] = {
        {": = 100Hz", 100}, {":=150Hz", 150}, {": = 20", 20}, {": = Hz", 9}, {"= 100Hz", 9}, {"", 9},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        R6tConfig cfg{};
        cfg.frequency = 9;
        R6tComDecoderFrequence(c.texte, &cfg);
        EXPECT_EQ(cfg.frequency, c.frequence);
    }
}

// The threshold lines and the value lines of the calibration: a number, or
// none (the value passed in unchanged).
TEST_F(Decodage, NumberLines) {
    struct Cas {
        const char *texte;
        bool nombre;
        int valeur;
    };
    const Cas seuils[] = {
        {"Millivolts: 5900 ", true, 5900}, {"Millivolts: 6000", true, 6000}, {"Millivolts:7000", true, 7000},
        {"Millivolts: none", false, -1},   {"millivolts: 5", false, -1},     {"", false, -1},
    };
    for (const Cas &c : seuils) {
        SCOPED_TRACE(c.texte);
        int v = -1;
        EXPECT_EQ(R6tComDecoderSeuil(c.texte, &v), c.nombre);
        EXPECT_EQ(v, c.valeur);
    }
    const Cas valeurs[] = {
        {" 123 ", true, 123}, {"-45", true, -45}, {"  7x", true, 7},
        {"abc", false, -1},   {"", false, -1},    {" \t ", false, -1},
    };
    for (const Cas &c : valeurs) {
        SCOPED_TRACE(c.texte);
        int v = -1;
        EXPECT_EQ(R6tComDecoderVal(c.texte, &v), c.nombre);
        EXPECT_EQ(v, c.valeur);
    }
}

TEST_F(Decodage, AcknowledgementWord) {
    struct Cas {
        const char *nom, *texte;
        char accepte;
        const char *ack;
    };
    const Cas cas[] = {
        {"accepted", "#R", 1, "#R"},
        {"leading blanks and lines", " \r\n#R extra", 1, "#R"},
        {"leading blank", " #R", 1, "#R"},
        {"another word", "#X", 0, "#X"},
        {"a longer word", "#Rx", 0, "#Rx"},
        {"word cut to its field", "#RRRRRRRRRRRRRRRRRRRR", 0, "#RRRRRRRRRRRRRR"},
        {"empty", "", 0, "avant"},
        {"blanks alone", " \r\n ", 0, "avant"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        R6tConfig cfg{};
        std::strcpy(cfg.ack, "avant");
        EXPECT_EQ(R6tComDecoderAck(c.texte, &cfg), c.accepte);
        EXPECT_STREQ(cfg.ack, c.ack);
    }
}

// ---- text measurement ----------------------------------------------------------------

TEST_F(Decodage, TextMeasurement) {
    struct Cas {
        const char *ligne;
        float x, y, z, b;
    };
    // Values before each line: 3, 4, 0, 3.5; the modulus is recomputed each
    // time; slots 4, 6 and 7 are never written.
    const Cas cas[] = {
        {"X=0.01Y=-0.02Z=1.00B=3.95", 0.01f, -0.02f, 1.00f, 3.95f},
        {"X=0.25Y=-0.5Z=1.75B=3.95", 0.25f, -0.5f, 1.75f, 3.95f},
        {"02Z=1.00B=3.95", 3, 4, 0, 3.5},   // begins in the middle of a measurement
        {"X=0.5Y=oops", 0.5f, 4, 0, 3.5},
        {"X=1Y=2Z=2", 1, 2, 2, 3.5},
        {"X=0.6Y=0.8Z=0B=4.01\n", 0.6f, 0.8f, 0, 4.01f},
        {"  X=1", 3, 4, 0, 3.5},
        {"\xFF\x01garbage", 3, 4, 0, 3.5},
        {"", 3, 4, 0, 3.5},
    };
    dansLesDeuxLocales([&] {
        for (const Cas &c : cas) {
            SCOPED_TRACE(c.ligne);
            float v[8] = {3, 4, 0, 3.5f, 7, 99, 7, 7};
            R6tComDecoderMesure(c.ligne, v);
            EXPECT_FLOAT_EQ(v[0], c.x);
            EXPECT_FLOAT_EQ(v[1], c.y);
            EXPECT_FLOAT_EQ(v[2], c.z);
            EXPECT_FLOAT_EQ(v[3], c.b);
            EXPECT_NEAR(v[5], std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z), 1e-5);
            EXPECT_EQ(v[4], 7.0f);
            EXPECT_EQ(v[6], 7.0f);
            EXPECT_EQ(v[7], 7.0f);
        }
    });
    // The example of the unit's documentation, to five decimals.
    float v[8] = {};
    R6tComDecoderMesure("X=0.01Y=-0.02Z=1.00B=3.95", v);
    EXPECT_NEAR(v[5], 1.00025, 5e-6);
}

// ---- binary frames -------------------------------------------------------------------

std::string octets(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s.push_back(char(b));
    return s;
}

std::string trame(int compteur, std::initializer_list<int> bruts) {
    std::string f = {'#', '@', char(compteur >> 8), char(compteur & 0xFF)};
    for (int b : bruts) {
        f.push_back(char(b >> 8));
        f.push_back(char(b & 0xFF));
    }
    f.push_back('\x5C');
    return f;
}

// Raw count to g as a float, for the given midpoint and width.
double g(int brut, int milieu, int largeur) { return double(float((double(brut) - milieu) / largeur)); }
double g12(int brut) { return g(brut, 2048, 410); }
double g16(int brut) { return g(brut, 32768, 6554); }

struct CasTrame {
    const char *nom;
    std::array<int, 6> calib;
    int nAxes;
    std::array<int, 3> axes;
    int frequence;
    int precedent;   // counter of the good frame before it, -1: the first of its stream
    std::string octets;
    bool bonne;
    double temps, x, y, z;   // slots 7, 0, 1, 2 after a good frame
};

void PrintTo(const CasTrame &c, std::ostream *os) { *os << c.nom; }

const std::array<int, 6> CALIB_DOC = {32358, 410, 1000, 100, 0, 1000};
const std::array<int, 6> CALIB_12 = {2048, 410, 2048, 410, 2048, 410};
const std::array<int, 6> CALIB_16 = {32768, 6554, 32768, 6554, 32768, 6554};
const std::array<int, 3> XYZ = {0, 1, 2};

// Slots before the frame: 0.5 for X, Y and Z, 9 elsewhere.
const CasTrame TRAMES[] = {
    // Raw counts to g, the counter to the time.
    {"OneAxis", CALIB_DOC, 1, {{0, 0, 0}}, 100, -1, octets({0x23, 0x40, 0x00, 0x0A, 0x80, 0x00, 0x55}), true, 0.1, 1.0,
     0.5, 0.5},
    // The same frame from a unit whose midpoint is 2048, as the simulated one's.
    {"OneAxisAtMidpoint2048", CALIB_12, 1, {{0, 0, 0}}, 100, -1,
     octets({0x23, 0x40, 0x00, 0x0A, 0x80, 0x00, 0x55}), true, 0.1, g12(32768), 0.5, 0.5},
    {"XAndZ", CALIB_DOC, 2, {{0, 2, 0}}, 256, -1, octets({0x23, 0x40, 0x01, 0x00, 0x7E, 0x66, 0x03, 0xE8, 0x00}), true,
     1.0, 0.0, 0.5, 1.0},
    {"ThreeAxes", CALIB_DOC, 3, XYZ, 65535, -1,
     octets({0x23, 0x40, 0xFF, 0xFF, 0x7E, 0x66, 0x03, 0x84, 0x07, 0xD0, 0xAA}), true, 1.0, 0.0, -1.0, 2.0},
    // An axis index outside X, Y, Z writes no slot; the modulus takes what the caller held.
    {"AxisIndexOutsideXYZ", CALIB_12, 1, {{7, 0, 0}}, 100, -1, octets({0x23, 0x40, 0, 5, 0, 0, 0}), true, 0.05, 0.5, 0.5,
     0.5},
    // Header, size and axis count.
    {"WrongFirstByte", CALIB_12, 1, XYZ, 100, -1, octets({0x24, 0x40, 0, 1, 0x08, 0x00, 0}), false, 0, 0, 0, 0},
    {"WrongSecondByte", CALIB_12, 1, XYZ, 100, -1, octets({0x23, 0x41, 0, 1, 0x08, 0x00, 0}), false, 0, 0, 0, 0},
    {"CutShort", CALIB_12, 1, XYZ, 100, -1, octets({0x23, 0x40, 0, 1}), false, 0, 0, 0, 0},
    {"NothingRead", CALIB_12, 1, XYZ, 100, -1, "", false, 0, 0, 0, 0},
    {"ByteTooMany", CALIB_12, 1, XYZ, 100, -1, octets({0x23, 0x40, 0, 1, 0x08, 0x00, 0, 0}), false, 0, 0, 0, 0},
    {"NoAxis", CALIB_12, 0, XYZ, 100, -1, octets({0x23, 0x40, 0, 9, 0}), false, 0, 0, 0, 0},
    {"NegativeAxisCount", CALIB_12, -3, XYZ, 100, -1, octets({0x23, 0x40, 0, 9, 0}), false, 0, 0, 0, 0},
    {"FourAxes", CALIB_12, 4, XYZ, 100, -1, octets({0x23, 0x40, 0, 9}) + std::string(9, '\0'), false, 0, 0, 0, 0},
    {"HugeAxisCount", CALIB_12, 100000, XYZ, 100, -1, trame(9, {0, 0, 0}), false, 0, 0, 0, 0},
    // Any raw count and any counter, after a good frame with counter 100:
    // the time never goes back (a counter below the last one is a wrap).
    {"RawCount4095", CALIB_12, 1, XYZ, 100, 100, trame(101, {4095}), true, 1.01, g12(4095), 0.5, 0.5},
    {"RawCount0", CALIB_12, 1, XYZ, 100, 100, trame(101, {0}), true, 1.01, g12(0), 0.5, 0.5},
    {"RawCount4096", CALIB_12, 1, XYZ, 100, 100, trame(101, {4096}), true, 1.01, g12(4096), 0.5, 0.5},
    {"RawCount65535", CALIB_12, 1, XYZ, 100, 100, trame(101, {65535}), true, 1.01, g12(65535), 0.5, 0.5},
    {"LowByteInAHighBytesPlace", CALIB_12, 1, XYZ, 100, 100, trame(101, {0x2308}), true, 1.01, g12(0x2308), 0.5,
     0.5},
    {"LastAxisF00A", CALIB_12, 3, XYZ, 100, 100, trame(101, {2048, 2048, 0xF00A}), true, 1.01, 0.0, 0.0,
     g12(0xF00A)},
    {"SamplesSkipped", CALIB_12, 1, XYZ, 100, 100, trame(140, {2048}), true, 1.40, 0.0, 0.5, 0.5},
    {"StepOfThousands", CALIB_12, 1, XYZ, 100, 100, trame(100 + 5000, {2048}), true, 51.0, 0.0, 0.5, 0.5},
    {"StepToTheTop", CALIB_12, 1, XYZ, 100, 100, trame(65535, {2048}), true, 655.35, 0.0, 0.5, 0.5},
    {"SameCounter", CALIB_12, 1, XYZ, 100, 100, trame(100, {2048}), true, 1.0, 0.0, 0.5, 0.5},
    {"CounterBack", CALIB_12, 1, XYZ, 100, 100, trame(99, {2048}), true, (65536 + 99) / 100.0, 0.0, 0.5, 0.5},
    {"CounterOfAShiftedFrame", CALIB_12, 1, XYZ, 100, 100, trame(0x2308, {2048}), true, 0x2308 / 100.0, 0.0, 0.5,
     0.5},
    {"CounterZero", CALIB_12, 1, XYZ, 100, 100, trame(0, {2048}), true, 655.36, 0.0, 0.5, 0.5},
    // A unit whose midpoint stands at 32768.
    {"SixteenBits4096", CALIB_16, 3, XYZ, 100, 0, trame(1, {4096, 0x8000, 4096}), true, 0.01, g16(4096), 0.0,
     g16(4096)},
    {"SixteenBits8000", CALIB_16, 3, XYZ, 100, 1, trame(2, {0x8000, 0x8000, 0x8000}), true, 0.02, 0.0, 0.0, 0.0},
    {"SixteenBitsF00A", CALIB_16, 3, XYZ, 100, 2, trame(3, {0xF00A, 0x8000, 0xF00A}), true, 0.03, g16(0xF00A), 0.0,
     g16(0xF00A)},
    {"SixteenBitsFFFF", CALIB_16, 3, XYZ, 100, 3, trame(4, {0xFFFF, 0x8000, 0xFFFF}), true, 0.04, g16(0xFFFF), 0.0,
     g16(0xFFFF)},
    {"SixteenBits0", CALIB_16, 3, XYZ, 100, 4, trame(5, {0, 0x8000, 0}), true, 0.05, g16(0), 0.0, g16(0)},
};

class DecodageTrame : public Decodage, public ::testing::WithParamInterface<CasTrame> {};

// A good frame writes the time, the acquired axes and the modulus, and moves
// the counter's sequence on; a bad one (header, size) leaves both as they were.
TEST_P(DecodageTrame, Frame) {
    const CasTrame &c = GetParam();
    std::copy(c.calib.begin(), c.calib.end(), R6tG.calib);
    R6tBlocAcq acq{};
    acq.nAxes = c.nAxes;
    std::copy(c.axes.begin(), c.axes.end(), acq.axisIndex);
    acq.frequency = c.frequence;
    R6tSuiteTrames suite;
    R6tComSuiteDebut(&suite);
    if (c.precedent >= 0) {
        ASSERT_EQ(R6tComSuiteRang(&suite, c.precedent), c.precedent);
    }
    const R6tSuiteTrames avant = suite;
    double out[8] = {0.5, 0.5, 0.5, 9, 9, 9, 9, 9};
    const bool bonne = R6tComDecoderTrame(reinterpret_cast<const unsigned char *>(c.octets.data()),
                                          int(c.octets.size()), &acq, &suite, out);
    ASSERT_EQ(bonne, c.bonne);
    if (!c.bonne) {
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[i], i < 3 ? 0.5 : 9.0) << "slot " << i;
        EXPECT_EQ(suite.precedent, avant.precedent);
        EXPECT_EQ(suite.tours, avant.tours);
        return;
    }
    EXPECT_DOUBLE_EQ(out[7], c.temps);
    EXPECT_EQ(out[0], c.x);
    EXPECT_EQ(out[1], c.y);
    EXPECT_EQ(out[2], c.z);
    EXPECT_NEAR(out[5], std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), 1e-9);
    EXPECT_EQ(out[3], 9.0);
    EXPECT_EQ(out[4], 9.0);
    EXPECT_EQ(out[6], 9.0);
    const int compteur = (static_cast<unsigned char>(c.octets[2]) << 8) | static_cast<unsigned char>(c.octets[3]);
    EXPECT_EQ(suite.precedent, compteur);
    EXPECT_EQ(suite.tours, c.precedent > compteur ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, DecodageTrame, ::testing::ValuesIn(TRAMES),
                         [](const ::testing::TestParamInfo<CasTrame> &i) { return std::string(i.param.nom); });

TEST(DecodageTailleTrame, TwoBytesAnAxisAndFive) {
    const struct {
        int nAxes, taille;
    } cas[] = {{1, 7}, {2, 9}, {3, 11}, {0, 0}, {-1, 0}, {4, 0}, {100000, 0}};
    for (const auto &c : cas) {
        R6tBlocAcq acq{};
        acq.nAxes = c.nAxes;
        EXPECT_EQ(R6tComTailleTrame(&acq), c.taille) << c.nAxes;
    }
}

// ---- any bytes -----------------------------------------------------------------------

// Random bytes, some after the beginning a pattern looks for, some longer than
// the reply buffer: every decoder returns, and every text field keeps its zero.
TEST_F(Decodage, RandomBytesLeaveEveryFieldEnded) {
    std::mt19937 alea(2024);
    const char *debuts[] = {"", " [2] Set Active Channels (", "KORVANEL R-6T v", "#R", "X=1Y=", "X Midpoint: ",
                            ": = ", "Millivolts: "};
    std::uniform_int_distribution<size_t> choix(0, sizeof debuts / sizeof *debuts - 1);
    std::uniform_int_distribution<size_t> longueur(0, 6000);
    std::uniform_int_distribution<int> octet(1, 255);
    R6tConfig cfg{};
    for (int tour = 0; tour < 300; ++tour) {
        std::string texte = debuts[choix(alea)];
        texte.resize(texte.size() + longueur(alea));
        for (char &b : texte)
            if (b == '\0')
                b = char(octet(alea));
        for (int ligne = 1; ligne <= 11; ++ligne)
            R6tComDecoderMenu(ligne, texte.c_str(), &cfg);
        for (int axe = 0; axe < 3; ++axe)
            R6tComDecoderEtalon(axe, texte.c_str(), &cfg);
        R6tComDecoderFrequence(texte.c_str(), &cfg);
        R6tComDecoderAck(texte.c_str(), &cfg);
        int v = 0;
        R6tComDecoderSeuil(texte.c_str(), &v);
        R6tComDecoderVal(texte.c_str(), &v);
        float mesure[8] = {};
        R6tComDecoderMesure(texte.c_str(), mesure);
        EXPECT_LT(strnlen(cfg.deviceName, sizeof cfg.deviceName), sizeof cfg.deviceName);
        EXPECT_LT(strnlen(cfg.version, sizeof cfg.version), sizeof cfg.version);
        EXPECT_LT(strnlen(cfg.channels, sizeof cfg.channels), sizeof cfg.channels);
        EXPECT_LT(strnlen(cfg.ack, sizeof cfg.ack), sizeof cfg.ack);
    }
}

}  // namespace
