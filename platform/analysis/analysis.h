// Analysis library: the Butterworth low-pass filter.
#pragma once

// Results of the analysis calls.
enum {
    ANLYS_NoError = 0,
    ANLYS_SamplesErr = -20001,     // fewer than 2 samples, or no array
    ANLYS_FrequencyErr = -20002,   // fs or fc not above 0, or fc not below fs / 2
    ANLYS_OrderErr = -20003,       // order below 1 or above 10
};

// Butterworth low-pass of the given order, sampling frequency fs and cut-off
// fc (Hz), designed by the bilinear transform with the cut-off pre-warped and
// run as cascaded second-order sections (one first-order section for an odd
// order) in double precision. The filter starts in the steady state of the
// first sample, so a constant signal comes out unchanged. input and output may
// be the same array. On an error the output is left untouched.
int Bw_LPF(const double *input, int count, double fs, double fc, int order, double *output);

// The same design as one transfer function: b[0..order] and a[0..order] of
// H(z) = (b0 + b1 z^-1 + ...) / (1 + a1 z^-1 + ...), a[0] = 1.
int Bw_LPFCoefficients(double fs, double fc, int order, double *b, double *a);
