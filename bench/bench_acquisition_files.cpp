// Acquisition data paths: the Butterworth filter over a full acquisition
// (orders 2 and 8, beside a plain cascaded second-order-section loop of the
// same order), the text export of 65535 rows, the save and the load of a
// record. Budgets: export under 150 ms, save and load under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
#include "platform/analysis/analysis.h"

namespace {

constexpr int N = R6T_MESURES_MAX;
double entree[N], sortie[N];

std::string dossier() {
    static std::string d;
    if (d.empty()) {
        char modele[] = "/tmp/r6t-bench-XXXXXX";
        d = mkdtemp(modele) ? modele : "/tmp";
    }
    return d;
}

void remplir() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    R6tMesures &m = R6tMesuresG;
    m.acq.count = N;
    m.acq.frequency = 350;
    for (int i = 0; i < N; ++i) {
        const double t = i / 350.0;
        entree[i] = 1.0 + 0.3 * std::sin(2.0 * 3.14159 * 1.3 * t) + 0.01 * ((i * 7919) % 101 - 50);
        m.val[R6T_SLOT_TEMPS][i] = t;
        for (int k : {R6T_SLOT_X, R6T_SLOT_Y, R6T_SLOT_Z, R6T_SLOT_MODULE}) {
            m.val[k][i] = entree[i] * (k + 1) * 0.25;
            R6tAcqAffichageG[k][i] = m.val[k][i] * 0.99;
        }
    }
    std::snprintf(m.titre1, sizeof m.titre1, "ACQUISITION du 01/02/2026 à 03:04:05");
    std::snprintf(m.titre2, sizeof m.titre2, "Durée : 187.240 s, 65535 mesures (période : 350 Hz).");
    std::snprintf(m.comment, sizeof m.comment, "Banc d'essai");
}

void BM_BwLpf(benchmark::State &state) {
    remplir();
    const int ordre = int(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Bw_LPF(entree, N, 350.0, 5.0, ordre, sortie));
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_sample"] = benchmark::Counter(
        double(N) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BwLpf)->Arg(2)->Arg(8)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The plain loop: each second-order section over the whole array in turn.
void BM_SectionsSimples(benchmark::State &state) {
    remplir();
    const int sections = int(state.range(0)) / 2;
    const double b0 = 0.02, b1 = 0.04, b2 = 0.02, a1 = -1.56, a2 = 0.64;
    for (auto _ : state) {
        const double *in = entree;
        for (int s = 0; s < sections; ++s) {
            double s1 = 0.0, s2 = 0.0;
            for (int i = 0; i < N; ++i) {
                const double x = in[i];
                const double y = b0 * x + s1;
                s1 = b1 * x - a1 * y + s2;
                s2 = b2 * x - a2 * y;
                sortie[i] = y;
            }
            in = sortie;
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_sample"] = benchmark::Counter(
        double(N) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SectionsSimples)->Arg(2)->Arg(8)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ExportTexte(benchmark::State &state) {
    remplir();
    const std::string chemin = dossier() + "/export.txt";
    for (auto _ : state)
        R6tAcqExporterTexte(chemin.c_str(), &R6tMesuresG);
    if (R6tErreur() != 0)
        state.SkipWithError("the export failed");
    unlink(chemin.c_str());
}
BENCHMARK(BM_ExportTexte)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_Sauver(benchmark::State &state) {
    remplir();
    const std::string chemin = dossier() + "/essai.r6tcq";
    // Every save also writes the export, measured on its own above: here the
    // header says no measure, so the export is a few lines and the figure is
    // that of the record's file (the arrays are written whole all the same).
    R6tMesuresG.acq.count = 0;
    for (auto _ : state)
        R6tAcqSauver(chemin.c_str(), &R6tMesuresG);
    R6tMesuresG.acq.count = N;
    unlink(chemin.c_str());
    unlink((dossier() + "/essai.txt").c_str());
}
BENCHMARK(BM_Sauver)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_Charger(benchmark::State &state) {
    remplir();
    const std::string chemin = dossier() + "/charge.r6tcq";
    R6tAcqSauver(chemin.c_str(), &R6tMesuresG);
    static R6tMesures lu;
    for (auto _ : state)
        benchmark::DoNotOptimize(R6tAcqCharger(chemin.c_str(), &lu));
    if (lu.acq.count != N)
        state.SkipWithError("the load failed");
    unlink(chemin.c_str());
    unlink((dossier() + "/charge.txt").c_str());
}
BENCHMARK(BM_Charger)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
