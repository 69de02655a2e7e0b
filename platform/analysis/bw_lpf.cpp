// Butterworth low-pass filter: analog prototype poles, bilinear transform
// with pre-warping, cascaded second-order sections in direct form II
// transposed, started in the steady state of the first sample.
#include "platform/analysis/analysis.h"

#include <cmath>

namespace {

constexpr int ORDRE_MAX = 10;
constexpr int SECTIONS_MAX = (ORDRE_MAX + 1) / 2;

// y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y.
struct Section {
    double b0, b1, b2, a1, a2;
    double s1, s2;
};

int verifier(double fs, double fc, int order) {
    if (!(fs > 0.0) || !(fc > 0.0) || !(fc < fs / 2.0) || !std::isfinite(fs))
        return ANLYS_FrequencyErr;
    if (order < 1 || order > ORDRE_MAX)
        return ANLYS_OrderErr;
    return ANLYS_NoError;
}

// Sections of the design; returns their number, or the error (negative) of
// invalid parameters. With s = (1 - z^-1) / (1 + z^-1) the analog cut-off is
// w = tan(pi fc / fs). The prototype's pole pair k has the real part
// -sin(phi), phi = pi (2k + 1) / 2N, and gives w^2 / (s^2 + 2 sin(phi) w s + w^2);
// the real pole of an odd order w / (s + w).
int concevoir(double fs, double fc, int order, Section *sec) {
    const int r = verifier(fs, fc, order);
    if (r != ANLYS_NoError)
        return r;
    const double pi = 3.14159265358979323846;
    const double w = std::tan(pi * fc / fs);
    const double w2 = w * w;
    int n = 0;
    for (int k = 0; k < order / 2; ++k) {
        const double phi = pi * (2.0 * k + 1.0) / (2.0 * order);
        const double c = 2.0 * std::sin(phi) * w;
        const double a0 = 1.0 + c + w2;
        Section &s = sec[n++];
        s.b0 = w2 / a0;
        s.b1 = 2.0 * w2 / a0;
        s.b2 = w2 / a0;
        s.a1 = (2.0 * w2 - 2.0) / a0;
        s.a2 = (1.0 - c + w2) / a0;
    }
    if (order % 2 == 1) {
        const double a0 = 1.0 + w;
        Section &s = sec[n++];
        s.b0 = w / a0;
        s.b1 = w / a0;
        s.b2 = 0.0;
        s.a1 = (w - 1.0) / a0;
        s.a2 = 0.0;
    }
    return n;
}

// The state that a constant input x has held the section in for ever; its
// output is then gain x (1 for these sections, up to rounding).
void regimePermanent(Section &s, double x) {
    const double gain = (s.b0 + s.b1 + s.b2) / (1.0 + s.a1 + s.a2);
    const double y = gain * x;
    s.s2 = s.b2 * x - s.a2 * y;
    s.s1 = y - s.b0 * x;
}

template <int N>
void filtrer(const double *in, int count, Section *sec, double *out) {
    Section s[N];
    for (int k = 0; k < N; ++k)
        s[k] = sec[k];
    for (int i = 0; i < count; ++i) {
        double v = in[i];
        for (int k = 0; k < N; ++k) {
            const double y = s[k].b0 * v + s[k].s1;
            s[k].s1 = s[k].b1 * v - s[k].a1 * y + s[k].s2;
            s[k].s2 = s[k].b2 * v - s[k].a2 * y;
            v = y;
        }
        out[i] = v;
    }
}

}  // namespace

int Bw_LPF(const double *input, int count, double fs, double fc, int order, double *output) {
    if (input == nullptr || output == nullptr || count < 2)
        return ANLYS_SamplesErr;
    Section sec[SECTIONS_MAX];
    const int n = concevoir(fs, fc, order, sec);
    if (n < 0)
        return n;
    double x = input[0];
    for (int k = 0; k < n; ++k) {
        regimePermanent(sec[k], x);
        x = sec[k].s1 + sec[k].b0 * x;
    }
    switch (n) {
    case 1: filtrer<1>(input, count, sec, output); break;
    case 2: filtrer<2>(input, count, sec, output); break;
    case 3: filtrer<3>(input, count, sec, output); break;
    case 4: filtrer<4>(input, count, sec, output); break;
    default: filtrer<5>(input, count, sec, output); break;
    }
    return ANLYS_NoError;
}

int Bw_LPFCoefficients(double fs, double fc, int order, double *b, double *a) {
    if (b == nullptr || a == nullptr)
        return ANLYS_SamplesErr;
    Section sec[SECTIONS_MAX];
    const int n = concevoir(fs, fc, order, sec);
    if (n < 0)
        return n;
    double nb[ORDRE_MAX + 1] = {1.0}, na[ORDRE_MAX + 1] = {1.0};
    int degre = 0;
    for (int k = 0; k < n; ++k) {
        const double sb[3] = {sec[k].b0, sec[k].b1, sec[k].b2};
        const double sa[3] = {1.0, sec[k].a1, sec[k].a2};
        const int d = sec[k].b2 == 0.0 && sec[k].a2 == 0.0 ? 1 : 2;
        double pb[ORDRE_MAX + 1] = {}, pa[ORDRE_MAX + 1] = {};
        for (int i = 0; i <= degre; ++i)
            for (int j = 0; j <= d; ++j) {
                pb[i + j] += nb[i] * sb[j];
                pa[i + j] += na[i] * sa[j];
            }
        degre += d;
        for (int i = 0; i <= degre; ++i) {
            nb[i] = pb[i];
            na[i] = pa[i];
        }
    }
    for (int i = 0; i <= order; ++i) {
        b[i] = nb[i];
        a[i] = na[i];
    }
    return ANLYS_NoError;
}
