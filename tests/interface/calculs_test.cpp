// Calculations of the measurement path and the pending-error store.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interface/R6tCom.h"
#include "interface/R6tGere.h"

namespace {

// Each axis reads a midpoint and G-width pair from calib and gives (raw - midpoint) / width: X
// gives (2458 - 2048) / 410 = 1.0, Y gives (1300 - 1000) / 200 = 1.5, Z gives 65535 / 100 =
// 655.35. Axis 3, -1 and 7 fall outside 0 to 2 and give 0.
TEST(Calculs, RawCountToG) {
    const int calib[6] = {2048, 410, 1000, 200, 0, 100};
    // The conversion reads the calibration from the global R6tG, so the test writes it there
    // before calling.
    std::copy(calib, calib + 6, R6tG.calib);
    struct Cas {
        int axe, brut;
        float g;
    };
    const Cas cas[] = {
        {0, 2458, 1.0f}, {0, 2048, 0.0f}, {0, 1638, -1.0f}, {1, 800, -1.0f}, {1, 1300, 1.5f},
        {2, 50, 0.5f},   {2, 65535, 655.35f}, {3, 2458, 0.0f}, {-1, 2458, 0.0f}, {7, 0, 0.0f},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axe << " raw " << c.brut);
        EXPECT_FLOAT_EQ(R6tCalculGravite(c.axe, c.brut), c.g);
    }
}

// A G-width of 0 gives 0.0 on every axis instead of an infinity or a NaN.
TEST(Calculs, UncalibratedAxisGivesZero) {
    // No calibration read yet: a G-width of 0 must not divide.
    const int calib[6] = {2048, 0, 0, 0, 100, 0};
    std::copy(calib, calib + 6, R6tG.calib);
    for (int axe = 0; axe < 3; ++axe) {
        float g = R6tCalculGravite(axe, 4000);
        EXPECT_EQ(g, 0.0f) << "axis " << axe;
        EXPECT_TRUE(std::isfinite(g));
    }
}

// The angle of one axis is atan2 of its acceleration over the length of the other two: for (1, 1,
// 1) on axis 1 that is atan(1 / sqrt 2) = 35.2644 degrees. An axis outside 0 to 2, or no
// acceleration at all, gives 0.
TEST(Calculs, TiltAngle) {
    struct Cas {
        float x, y, z;
        int axe;
        double degres;
    };
    const Cas cas[] = {
        {0, 0, 1, 2, 90.0},   {0, 0, -1, 2, -90.0},  {1, 0, 1, 0, 45.0},   {0, 0, 1, 0, 0.0},
        {0, 1, 0, 2, 0.0},    {0, -2, 0, 1, -90.0},  {3, 0, 0, 0, 90.0},   {1, 1, 1, 1, 35.2644},
        {0, 0, 1, 3, 0.0},    {0, 0, 1, -1, 0.0},
        // No acceleration at all: no tilt on any axis.
        {0, 0, 0, 0, 0.0},    {0, 0, 0, 1, 0.0},     {0, 0, 0, 2, 0.0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z << " axis " << c.axe);
        // R6tCalculAngle takes only the axis and reads X, Y and Z from the global R6tValG, so
        // these slots must be set before each call.
        R6tValG[R6T_SLOT_X] = c.x;
        R6tValG[R6T_SLOT_Y] = c.y;
        R6tValG[R6T_SLOT_Z] = c.z;
        double a = R6tCalculAngle(c.axe);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_NEAR(a, c.degres, 1e-4);
    }
}

// The modulus is sqrt(x² + y² + z²): (3, -4, 0) gives 5.
TEST(Calculs, Modulus) {
    EXPECT_NEAR(R6tCalculModule(2, 2, 2), 3.4641, 1e-4);
    EXPECT_DOUBLE_EQ(R6tCalculModule(2, 2, 2), std::sqrt(12.0));
    EXPECT_DOUBLE_EQ(R6tCalculModule(3, -4, 0), 5.0);
    EXPECT_DOUBLE_EQ(R6tCalculModule(0, 0, 0), 0.0);
    // Computed in double: no float overflow of the squares.
    EXPECT_NEAR(R6tCalculModule(3e30f, 4e30f, 0) / 5e30, 1.0, 1e-6);
}

// The pending error is global; clearing it before and after each test keeps one test's error from
// reaching the next.
class Store : public ::testing::Test {
protected:
    void SetUp() override { R6tDeplanter(); }
    void TearDown() override { R6tDeplanter(); }
};

// A recording made while an error is pending is ignored. R6tDeplanter clears the error code and
// the serial code but leaves the texts in place.
TEST_F(Store, FirstErrorWinsUntilCleared) {
    EXPECT_EQ(R6tErreur(), 0);
    R6tFormerErreur(3, "premier", "message 1");
    R6tFormerErreur(1, "second", "message 2");
    EXPECT_EQ(R6tErreur(), 3);
    EXPECT_STREQ(R6tErreurTitre(), "premier");
    EXPECT_STREQ(R6tErreurMessage(), "message 1");

    R6tErreurRsG = -99;
    R6tDeplanter();
    EXPECT_EQ(R6tErreur(), 0);
    EXPECT_EQ(R6tErreurRsG, 0);
    // The texts stay until the next recording replaces them.
    EXPECT_STREQ(R6tErreurTitre(), "premier");
    R6tFormerErreur(1, "second", "message 2");
    EXPECT_EQ(R6tErreur(), 1);
    EXPECT_STREQ(R6tErreurTitre(), "second");
}

// A null title or message keeps the stored text and replaces only the other one.
TEST_F(Store, TextsNotGivenKeepTheStoredOnes) {
    R6tFormerErreur(1, "titre", "message");
    R6tDeplanter();
    R6tFormerErreur(3, nullptr, "autre");
    EXPECT_STREQ(R6tErreurTitre(), "titre");
    EXPECT_STREQ(R6tErreurMessage(), "autre");
    R6tDeplanter();
    R6tFormerErreur(3, "neuf", nullptr);
    EXPECT_STREQ(R6tErreurTitre(), "neuf");
    EXPECT_STREQ(R6tErreurMessage(), "autre");
}

// Titles are cut to 199 characters and messages to 999: the 199 and 999 case fits exactly, while
// 200 and 1000 lose their last character.
TEST_F(Store, LongTextsAreCut) {
    struct Cas {
        size_t titre, message;
    };
    const Cas cas[] = {{199, 999}, {200, 1000}, {5000, 20000}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.titre);
        std::string t(c.titre, 'T'), m(c.message, 'M');
        R6tDeplanter();
        R6tFormerErreur(1, t.c_str(), m.c_str());
        EXPECT_EQ(std::string(R6tErreurTitre()), std::string(199, 'T'));
        EXPECT_EQ(std::string(R6tErreurMessage()), std::string(999, 'M'));
    }
}

// With no recorded error and a serial code of 0, R6tGererErreur shows nothing and returns 0.
TEST_F(Store, NothingPendingShowsNothing) {
    R6tErreurRsG = 0;
    EXPECT_EQ(R6tGererErreur(0), 0);
    EXPECT_EQ(R6tErreur(), 0);
}

}  // namespace
