// The Butterworth low-pass filter: its design against the textbook one, its
// response against the transfer function evaluated directly, its start and
// its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "platform/analysis/analysis.h"

namespace {

using cplx = std::complex<double>;
const double PI = 3.14159265358979323846;

// Textbook design: the prototype's poles s_k = exp(j pi (2k + N + 1) / 2N)
// scaled by the pre-warped cut-off, mapped by z = (1 + s) / (1 - s), all the
// zeros at z = -1, unity gain at DC; expanded as polynomials in z^-1.
void reference(double fs, double fc, int n, std::vector<double> &b, std::vector<double> &a) {
    const double w = std::tan(PI * fc / fs);
    std::vector<cplx> den(1, cplx(1.0));
    for (int k = 0; k < n; ++k) {
        const cplx s = w * std::exp(cplx(0.0, PI * (2.0 * k + n + 1) / (2.0 * n)));
        const cplx z = (1.0 + s) / (1.0 - s);
        std::vector<cplx> next(den.size() + 1, cplx(0.0));
        for (size_t i = 0; i < den.size(); ++i) {
            next[i] += den[i];
            next[i + 1] -= den[i] * z;
        }
        den = next;
    }
    a.assign(size_t(n) + 1, 0.0);
    double somme = 0.0;
    for (int i = 0; i <= n; ++i) {
        a[size_t(i)] = den[size_t(i)].real();
        somme += a[size_t(i)];
    }
    b.assign(size_t(n) + 1, 0.0);
    double binome = 1.0;
    for (int i = 0; i <= n; ++i) {
        b[size_t(i)] = somme / std::pow(2.0, n) * binome;
        binome = binome * (n - i) / (i + 1);
    }
}

TEST(BwLpf, CoefficientsOfTheSecondOrderExample) {
    double b[3], a[3];
    ASSERT_EQ(Bw_LPFCoefficients(100.0, 5.0, 2, b, a), ANLYS_NoError);
    EXPECT_NEAR(b[0], 0.020083365564, 1e-9);
    EXPECT_NEAR(b[1], 0.040166731128, 1e-9);
    EXPECT_NEAR(b[2], 0.020083365564, 1e-9);
    EXPECT_NEAR(a[0], 1.0, 1e-12);
    EXPECT_NEAR(a[1], -1.5610180758, 1e-9);
    EXPECT_NEAR(a[2], 0.64135153806, 1e-9);
}

TEST(BwLpf, CoefficientsMatchTheTextbookDesignAtEveryOrder) {
    const double cas[][2] = {{100.0, 5.0}, {350.0, 5.0}, {190.0, 40.0}, {1000.0, 300.0}, {350.0, 174.0}};
    for (const auto &c : cas) {
        for (int n = 1; n <= 10; ++n) {
            std::vector<double> rb, ra;
            reference(c[0], c[1], n, rb, ra);
            double b[11], a[11];
            ASSERT_EQ(Bw_LPFCoefficients(c[0], c[1], n, b, a), ANLYS_NoError);
            for (int i = 0; i <= n; ++i) {
                const double tolb = 1e-9 * std::max(1.0, std::fabs(rb[size_t(i)]));
                const double tola = 1e-9 * std::max(1.0, std::fabs(ra[size_t(i)]));
                EXPECT_NEAR(b[i], rb[size_t(i)], tolb) << "fs " << c[0] << " fc " << c[1] << " order " << n << " b" << i;
                EXPECT_NEAR(a[i], ra[size_t(i)], tola) << "fs " << c[0] << " fc " << c[1] << " order " << n << " a" << i;
            }
        }
    }
}

// With a zero first sample the filter starts at rest, so the input 0, 1, 0,
// 0... gives the impulse response one sample late. Its transform at w must
// be the analog Butterworth response at the pre-warped frequency:
// H(j v) = 1 / prod (j v / wc - s_k), v = tan(w / 2), wc = tan(pi fc / fs).
TEST(BwLpf, ImpulseResponseMatchesTheTransferFunction) {
    const double fs = 100.0, fc = 5.0;
    const int N = 8192;
    std::vector<double> in(N, 0.0), h(N, 0.0);
    in[1] = 1.0;
    for (int n = 1; n <= 4; ++n) {
        ASSERT_EQ(Bw_LPF(in.data(), N, fs, fc, n, h.data()), ANLYS_NoError);
        EXPECT_EQ(h[0], 0.0) << "order " << n;
        const double wc = std::tan(PI * fc / fs);
        for (double f : {0.0, 1.0, 3.0, 5.0, 8.0, 15.0, 30.0, 49.0}) {
            const double w = 2.0 * PI * f / fs;
            cplx somme(0.0);
            for (int k = 1; k < N; ++k)
                somme += h[size_t(k)] * std::exp(cplx(0.0, -w * (k - 1)));
            cplx attendu(1.0);
            const cplx jv(0.0, std::tan(w / 2.0) / wc);
            for (int k = 0; k < n; ++k)
                attendu /= jv - std::exp(cplx(0.0, PI * (2.0 * k + n + 1) / (2.0 * n)));
            EXPECT_NEAR(somme.real(), attendu.real(), 1e-9) << "order " << n << " at " << f << " Hz";
            EXPECT_NEAR(somme.imag(), attendu.imag(), 1e-9) << "order " << n << " at " << f << " Hz";
        }
        // At the cut-off the gain is 1 / sqrt(2) whatever the order.
        cplx c(0.0);
        for (int k = 1; k < N; ++k)
            c += h[size_t(k)] * std::exp(cplx(0.0, -2.0 * PI * fc / fs * (k - 1)));
        EXPECT_NEAR(std::abs(c), std::sqrt(0.5), 1e-9) << "order " << n;
    }
}

TEST(BwLpf, StartsInTheSteadyStateOfTheFirstSample) {
    // A resting axis at 1 g stays at 1 g from the first sample on.
    std::vector<double> in(2000, 1.0), out(2000, 0.0);
    for (int n = 1; n <= 10; ++n) {
        ASSERT_EQ(Bw_LPF(in.data(), int(in.size()), 350.0, 5.0, n, out.data()), ANLYS_NoError);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], 1.0, 1e-12) << "order " << n << " sample " << i;
    }
    // A step from that level settles on the new one.
    std::vector<double> pas(4000, -0.5);
    for (size_t i = 100; i < pas.size(); ++i)
        pas[i] = 2.0;
    out.assign(pas.size(), 0.0);
    ASSERT_EQ(Bw_LPF(pas.data(), int(pas.size()), 350.0, 5.0, 4, out.data()), ANLYS_NoError);
    EXPECT_NEAR(out[50], -0.5, 1e-12);
    EXPECT_NEAR(out[3999], 2.0, 1e-9);
}

TEST(BwLpf, FiltersInPlace) {
    std::vector<double> in(500), copie;
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(0.3 * double(i)) + 0.01 * double(i);
    copie = in;
    std::vector<double> out(in.size());
    ASSERT_EQ(Bw_LPF(in.data(), int(in.size()), 100.0, 10.0, 5, out.data()), ANLYS_NoError);
    ASSERT_EQ(Bw_LPF(copie.data(), int(copie.size()), 100.0, 10.0, 5, copie.data()), ANLYS_NoError);
    EXPECT_EQ(copie, out);
}

struct Refus {
    const char *nom;
    int count;
    double fs, fc;
    int order;
    int code;
};

TEST(BwLpf, RefusalsLeaveTheOutputUntouched) {
    const Refus cas[] = {
        {"cut-off at half fs", 100, 100.0, 50.0, 2, ANLYS_FrequencyErr},
        {"cut-off above half fs", 100, 100.0, 60.0, 2, ANLYS_FrequencyErr},
        {"cut-off zero", 100, 100.0, 0.0, 2, ANLYS_FrequencyErr},
        {"cut-off negative", 100, 100.0, -5.0, 2, ANLYS_FrequencyErr},
        {"fs zero", 100, 0.0, 5.0, 2, ANLYS_FrequencyErr},
        {"fs negative", 100, -100.0, 5.0, 2, ANLYS_FrequencyErr},
        {"fc not a number", 100, 100.0, std::nan(""), 2, ANLYS_FrequencyErr},
        {"order zero", 100, 100.0, 5.0, 0, ANLYS_OrderErr},
        {"order eleven", 100, 100.0, 5.0, 11, ANLYS_OrderErr},
        {"one sample", 1, 100.0, 5.0, 2, ANLYS_SamplesErr},
        {"no sample", 0, 100.0, 5.0, 2, ANLYS_SamplesErr},
        {"negative count", -3, 100.0, 5.0, 2, ANLYS_SamplesErr},
    };
    std::vector<double> in(100, 1.0);
    for (const Refus &c : cas) {
        std::vector<double> out(100, 123.25);
        EXPECT_EQ(Bw_LPF(in.data(), c.count, c.fs, c.fc, c.order, out.data()), c.code) << c.nom;
        for (double v : out)
            ASSERT_EQ(v, 123.25) << c.nom;
        double b[12], a[12];
        if (c.count >= 2) {
            EXPECT_EQ(Bw_LPFCoefficients(c.fs, c.fc, c.order, b, a), c.code) << c.nom;
        }
    }
    std::vector<double> out(100, 7.0);
    EXPECT_EQ(Bw_LPF(nullptr, 100, 100.0, 5.0, 2, out.data()), ANLYS_SamplesErr);
    EXPECT_EQ(Bw_LPF(in.data(), 100, 100.0, 5.0, 2, nullptr), ANLYS_SamplesErr);
    EXPECT_EQ(out[0], 7.0);
}

}  // namespace
