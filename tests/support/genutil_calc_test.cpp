// Calendar, time text, rounding, random numbers and seven-segment patterns.
#include "support/GenUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Days from 1 January 1970 of a civil date (proleptic Gregorian), an
// oracle independent of the module's month tables.
long daysFromCivil(long y, unsigned m, unsigned d) {
    // January and February count as months of the previous year, which puts the leap day at the
    // end of a March-based year.
    y -= m <= 2;
    // Takes floor division by 400 for negative years too, so each era spans 400 whole years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March. For example, m = 3, d = 1 gives (0 + 2) / 5 = 0, and m
    // = 1 gives (153 × 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

long dayNumber(long year, unsigned month, unsigned day) {
    // Only the difference of two results is used, so the origin cancels out and 1 January 2000 is
    // day 0. For example, 1 March 2000 gives 31 + 29 = 60.
    return daysFromCivil(year, month, day) - daysFromCivil(2000, 1, 1);
}

// 64 years of 365 days plus 16 leap days (2000 to 2060), minus 1, gives 23375.
const long LAST_DAY = dayNumber(2063, 12, 31);

}  // namespace

TEST(GenCalendar, DaysOfTheMonth) {
    // 2000 is divisible by 400 and is a leap year, while 1900 and 2100 are not. Months outside
    // 1..12 (0, 13, −4) are expected to give 31.
    struct Case { int month, year, days; } cases[] = {
        {2, 2000, 29}, {2, 1900, 28}, {2, 2004, 29}, {2, 2100, 28}, {2, 2001, 28},
        {12, 2001, 31}, {1, 2001, 31}, {4, 2001, 30}, {6, 2001, 30}, {9, 2001, 30},
        {11, 2001, 30}, {0, 2001, 31}, {13, 2001, 31}, {-4, 2001, 31},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GenGregorienDerJourMois(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(GenCalendar, DayNumberToDate) {
    ASSERT_EQ(LAST_DAY, 23375);
    // yearOffset counts years from 2000. Number −1 is expected to give day 0 of January, offset 0,
    // rather than 31 December 1999.
    struct Case { int number, day, month, yearOffset; } cases[] = {
        {0, 1, 1, 0}, {59, 29, 2, 0}, {60, 1, 3, 0}, {365, 31, 12, 0}, {366, 1, 1, 1},
        {static_cast<int>(LAST_DAY), 31, 12, 63}, {-1, 0, 1, 0},
    };
    for (const Case &c : cases) {
        // The outputs are preset so that a missing write shows up as −7.
        int d = -7, m = -7, y = -7;
        GenGregorienDate(c.number, &d, &m, &y);
        EXPECT_EQ(d, c.day) << c.number;
        EXPECT_EQ(m, c.month) << c.number;
        EXPECT_EQ(y, c.yearOffset) << c.number;
    }
}

TEST(GenCalendar, PastTheLastYearNothingIsWritten) {
    // Every number past LAST_DAY, up to 1 << 30, must leave all three outputs untouched.
    for (int n : {static_cast<int>(LAST_DAY) + 1, static_cast<int>(LAST_DAY) + 400, 1 << 30}) {
        int d = -7, m = -8, y = -9;
        GenGregorienDate(n, &d, &m, &y);
        EXPECT_EQ(d, -7) << n;
        EXPECT_EQ(m, -8) << n;
        EXPECT_EQ(y, -9) << n;
    }
}

TEST(GenCalendar, DateToDayNumber) {
    // Day 0 of January 2000 comes one before day 0. It is expected as 65535, which is 0 − 1 in 16
    // bits.
    struct Case { int day, month, yearOffset; unsigned expected; } cases[] = {
        {1, 1, 0, 0}, {1, 3, 0, 60}, {31, 12, 63, 23375}, {0, 1, 0, 65535},
        {29, 2, 4, static_cast<unsigned>(dayNumber(2004, 2, 29))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GenGregorienNbJours(c.day, c.month, c.yearOffset), c.expected)
            << c.day << "/" << c.month << "/" << c.yearOffset;
}

TEST(GenCalendar, BothWaysAgreeWithTheCivilCalendarOverTheWholeRange) {
    long number = 0;
    // Walks every day from 2000-01-01 to 2063-12-31. Each month length is checked against the
    // oracle, then each day is converted both ways with `number` as the running count.
    for (long year = 2000; year <= 2063; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            const int days = GenGregorienDerJourMois(static_cast<int>(month), static_cast<int>(year));
            ASSERT_EQ(dayNumber(year, month, 1) + days,
                      month == 12 ? dayNumber(year + 1, 1, 1) : dayNumber(year, month + 1, 1));
            for (int day = 1; day <= days; ++day, ++number) {
                ASSERT_EQ(dayNumber(year, month, static_cast<unsigned>(day)), number);
                int d = 0, m = 0, y = 0;
                GenGregorienDate(static_cast<int>(number), &d, &m, &y);
                ASSERT_EQ(d, day) << number;
                ASSERT_EQ(m, static_cast<int>(month)) << number;
                ASSERT_EQ(y, year - 2000) << number;
                ASSERT_EQ(GenGregorienNbJours(d, m, y), number);
            }
        }
    }
    // 23375 + 1 = 23376 days were visited.
    EXPECT_EQ(number, LAST_DAY + 1);
}

TEST(GenCalendar, LargeOffsetsWrapToSixteenBitsAndReturn) {
    // Offsets past 255 are out of the intended range; the count still ends
    // and wraps like the 16-bit sum.
    struct Case { int day, month, yearOffset; long year, m, d; } cases[] = {
        {1, 1, 300, 2300, 1, 1},
        {1, 1, 256, 2256, 1, 1},
    };
    // Offset 300 is 2300-01-01, which is 109500 + 73 leap days = 109573 days after 2000. Wrapped
    // to 16 bits this is 109573 − 65536 = 44037.
    for (const Case &c : cases)
        EXPECT_EQ(GenGregorienNbJours(c.day, c.month, c.yearOffset),
                  static_cast<uint16_t>(dayNumber(c.year, static_cast<unsigned>(c.m),
                                                  static_cast<unsigned>(c.d))))
            << c.yearOffset;
    // Months past 12 count 31 days each.
    EXPECT_EQ(GenGregorienNbJours(1, 300, 0), static_cast<uint16_t>(366 + 287 * 31));
}

TEST(GenTimeText, HoursMinutesSecondsBySpaces) {
    // Hours and minutes are width-2 fields padded with spaces. Decimals are capped at 3, and −1
    // also gives 3. In −59.5 only the seconds carry a sign. 45296 s = 12 × 3600 + 34 × 60 + 56.
    struct Case { double seconds; int decimals; const char *text; } cases[] = {
        {3725.4, 0, " 1: 2: 5"},
        {3725.4, 1, " 1: 2: 5.4"},
        {3725.4, 2, " 1: 2: 5.40"},
        {3725.4, 3, " 1: 2: 5.400"},
        {3725.4, 7, " 1: 2: 5.400"},
        {3725.4, -1, " 1: 2: 5.400"},
        {-3725.4, 0, "-1:-2:-5"},
        {-3725.4, 1, "-1:-2:-5.4"},
        {-3725.4, 3, "-1:-2:-5.400"},
        {0.0, 2, " 0: 0: 0.00"},
        {45296.0, 0, "12:34:56"},
        {-59.5, 1, " 0: 0:-59.5"},
    };
    for (const Case &c : cases) {
        // The buffer is prefilled so a partial write would leave "unchanged" text behind.
        char text[64] = "unchanged";
        GenSecondesHMS(c.seconds, text, c.decimals);
        EXPECT_STREQ(text, c.text) << c.seconds << " / " << c.decimals;
    }
}

TEST(GenRounding, HalvesGoTowardZero) {
    // Exact halves go toward zero (2.5 → 2, −2.5 → −2). Any other fraction goes to the nearest
    // integer (2.51 → 3, −2.7 → −3).
    struct Case { double x; int n; } cases[] = {
        {2.5, 2}, {2.51, 3}, {-2.5, -2}, {-2.7, -3}, {0.5, 0}, {-0.5, 0}, {0.0, 0},
        {3.0, 3}, {-0.4, 0}, {0.6, 1}, {-0.6, -1}, {1234.49, 1234}, {-1234.5001, -1235},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GenArrondir(c.x), c.n) << c.x;
}

namespace {

// Feeds the module's generator with chosen values.
std::vector<int> g_values;
// g_next wraps through g_values by modulo, so a single fed value is returned on every draw.
size_t g_next = 0;
int fed() { return g_values[g_next++ % g_values.size()]; }

class GenRandomFed : public ::testing::Test {
protected:
    // nullptr puts the module back on its own generator for later tests.
    void TearDown() override { GenSourceAleatoire(nullptr); }
    int integer(int value, int low, int high) {
        g_values = {value};
        g_next = 0;
        GenSourceAleatoire(fed);
        return GenEntierAleatoire(low, high);
    }
    int boolean(int value) {
        g_values = {value};
        g_next = 0;
        GenSourceAleatoire(fed);
        return GenBooleenAleatoire();
    }
};

}  // namespace

TEST_F(GenRandomFed, IntegerFromTheGeneratorsValue) {
    // Every expectation equals low + value / q, computed as a real and truncated toward zero, with
    // q = 32767 / (high − low) in integers. For example, 13103 in [−5, 5] gives q = 3276 and −5 +
    // 3.9997 = −1.0003, so −1.
    struct Case { int value, low, high, expected; } cases[] = {
        // span 1: q = 32767, only the top value reaches high
        {32767, 0, 1, 1}, {32766, 0, 1, 0}, {0, 0, 1, 0},
        // span 10: q = 3276
        {0, 10, 20, 10}, {3275, 10, 20, 10}, {3276, 10, 20, 11}, {32760, 10, 20, 20},
        {32767, 10, 20, 20},
        // span 193: q = 169, the top stays within high
        {32767, 0, 193, 193},
        // span 194: q = 168, the top passes high
        {32767, 0, 194, 195},
        // span 1000: q = 32, results up to low + 1023
        {32767, 0, 1000, 1023}, {32767, 5, 1005, 1028}, {31, 0, 1000, 0}, {32, 0, 1000, 1},
        // a negative low: truncation toward zero sends -1 < v < 1 to 0
        {3276, -5, 5, -4}, {13103, -5, 5, -1}, {16379, -5, 5, 0}, {16380, -5, 5, 0},
        {19655, -5, 5, 0}, {19656, -5, 5, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(integer(c.value, c.low, c.high), c.expected)
            << c.value << " in [" << c.low << ", " << c.high << "]";
}

TEST_F(GenRandomFed, SpansTheGeneratorCannotDivideStayDefined) {
    // No span: the only value. Wider than the generator: its whole range.
    EXPECT_EQ(integer(12345, 7, 7), 7);
    EXPECT_EQ(integer(32767, -3, -3), -3);
    EXPECT_EQ(integer(32767, 0, 40000), 32767);
    EXPECT_EQ(integer(100, 1000, 1000 + 70000), 1100);
}

TEST_F(GenRandomFed, BooleanSplitsAtHalf) {
    // Values up to 16382 give 0, and values from 16383 give 1.
    struct Case { int value, expected; } cases[] = {
        {0, 0}, {16382, 0}, {16383, 1}, {32767, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boolean(c.value), c.expected) << c.value;
}

TEST(GenRandomOwn, FifteenBitGeneratorCoversItsRange) {
    GenSourceAleatoire(nullptr);
    int low = 1 << 30, high = -1, ones = 0;
    std::vector<bool> seen(32768, false);
    int distinct = 0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        // A span of 32767 makes q 1, so each draw is the generator's value itself.
        const int v = GenEntierAleatoire(0, 32767);   // q = 1: the value itself
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        low = std::min(low, v);
        high = std::max(high, v);
        if (!seen[static_cast<size_t>(v)]) {
            seen[static_cast<size_t>(v)] = true;
            ++distinct;
        }
        ones += GenBooleenAleatoire();
    }
    // The bounds are loose: under 100 and above 32667, more than 30000 of the 32768 values seen,
    // and between 90000 and 110000 ones out of 200000 draws.
    EXPECT_LT(low, 100);
    EXPECT_GT(high, 32667);
    EXPECT_GT(distinct, 30000);
    EXPECT_GT(ones, draws * 45 / 100);
    EXPECT_LT(ones, draws * 55 / 100);
}

TEST(GenSevenSegments, PatternsLightTheRightSegments) {
    // Segments a..g are bits 0..6.
    auto lit = [](unsigned char p) {
        std::string s;
        for (int b = 0; b < 7; ++b)
            if (p & (1 << b))
                s += static_cast<char>('a' + b);
        return s;
    };
    // Entry 11 expects no segment lit.
    const char *expected[16] = {
        "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc",
        "abcdefg", "abcdfg", "abcefg", "", "adef", "abfg", "adefg", "aefg",
    };
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(lit(Gen7Segments[i]), expected[i]) << i;
        // Bit 7 must never be set.
        EXPECT_EQ(Gen7Segments[i] & 0x80, 0) << i;
    }
}
