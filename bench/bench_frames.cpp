// The binary frame path of an acquisition (read, decode into the eight
// values, the withdrawal query, store into the measure arrays) against the
// simulated unit streaming three-axis frames as fast as the pseudo-terminal
// carries them.
// Reported as frames per second beside the serial line's own limit and the
// unit's 350 frames/s; every frame's counter is checked for gaps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interface/R6tCom.h"
#include "interface/R6tGere.h"
#include "platform/serial/serial.h"
#include "platform/util/util.h"
#include "tools/r6tsim/r6tsim.h"

namespace {

constexpr int PORT = 9;
constexpr int MESURES = 65535;
constexpr double FREQUENCE_UNITE = 350.0;             // the unit's fastest frames
constexpr double FREQUENCE_LIGNE = 11520.0 / 11.0;    // 115200 baud 8N1, 11-byte frames

// The acquisition's arrays: X, Y, Z, modulus and time by measure.
double mesures[8][MESURES];

std::vector<double> debits;   // frames per second of each repetition
long lacunesTotales = 0;

struct Unite {
    r6tsim::Unit unite;
    bool prete = false;

    static r6tsim::Options options() {
        r6tsim::Options o;
        o.mode = 3;
        o.channels = "XYZ--";
        o.frequency = 350;
        o.fastFrames = true;
        return o;
    }

    Unite() : unite(options()) {
        if (!unite.start())
            return;
        setenv(("R6T_COM" + std::to_string(PORT)).c_str(), unite.slavePath().c_str(), 1);
        R6tConfig vide{};
        R6tG = vide;
        R6tConfigDefaut(&R6tG);
        R6tG.port = PORT;
        if (R6tComOuvrirPort() != 0)
            return;
        R6tComLireEtalon(1);
        R6tComGoTo('1');
        prete = R6tG.measuring == 1 && R6tErreur() == 0;
    }
    ~Unite() {
        CloseCom(PORT);
        unite.stop();
    }
};

void BM_TramesBinaires(benchmark::State &state) {
    Unite u;
    if (!u.prete) {
        state.SkipWithError("the simulated unit did not start its binary stream");
        return;
    }
    R6tBlocAcq acq{};
    acq.nAxes = 3;
    acq.axisIndex[0] = 0;
    acq.axisIndex[1] = 1;
    acq.axisIndex[2] = 2;
    acq.frequency = 350;
    double valeurs[8] = {};
    long i = 0;
    long lacunes = 0;
    long ratees = 0;
    long precedent = -1;

    double t0 = Timer();
    for (auto _ : state) {
        const char lue = R6tLectureBinaire(&acq, valeurs);
        if (R6tComTrameRetiree() && i > 0)
            --i;   // as the run does: the frame before is not kept
        if (lue != 1) {
            ++ratees;
            continue;
        }
        const long k = i % MESURES;
        mesures[7][k] = valeurs[7];
        mesures[0][k] = valeurs[0];
        mesures[1][k] = valeurs[1];
        mesures[2][k] = valeurs[2];
        mesures[5][k] = valeurs[5];
        ++i;
        // The unit's counter runs on by one per frame, its wraps counted.
        const long compteur = std::lround(valeurs[7] * acq.frequency);
        if (precedent >= 0 && compteur != precedent + 1)
            ++lacunes;
        precedent = compteur;
    }
    const double duree = Timer() - t0;
    benchmark::DoNotOptimize(mesures);

    const double debit = double(i) / duree;
    debits.push_back(debit);
    lacunesTotales += lacunes + ratees;
    state.counters["frames_per_s"] = debit;
    state.counters["x_unit_350"] = debit / FREQUENCE_UNITE;
    state.counters["line_limit_fps"] = FREQUENCE_LIGNE;
    state.counters["gaps"] = double(lacunes);
    state.counters["failed_reads"] = double(ratees);
    if (lacunes + ratees > 0)
        state.SkipWithError("frames were lost");
}

BENCHMARK(BM_TramesBinaires)->Iterations(500000)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (debits.empty())
        return 1;
    std::vector<double> tries = debits;
    std::sort(tries.begin(), tries.end());
    const double mediane = tries[tries.size() / 2];
    const double seuil = 100.0 * FREQUENCE_UNITE;
    std::printf("\nframe path, median of %zu runs: %.0f frames/s\n", tries.size(), mediane);
    std::printf("  serial line limit (115200 baud 8N1, 11-byte frames): %.0f frames/s (x%.0f)\n",
                FREQUENCE_LIGNE, mediane / FREQUENCE_LIGNE);
    std::printf("  unit at 350 frames/s: x%.0f (needed: x100 = %.0f frames/s) %s\n",
                mediane / FREQUENCE_UNITE, seuil, mediane >= seuil ? "OK" : "TOO SLOW");
    std::printf("  frames lost: %ld %s\n", lacunesTotales, lacunesTotales == 0 ? "OK" : "LOST");
    return mediane >= seuil && lacunesTotales == 0 ? 0 : 1;
}
