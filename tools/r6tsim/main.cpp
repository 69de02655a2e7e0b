// r6t-sim: serves a simulated R-6T unit on a pseudo-terminal and prints the
// device path; with --port N -- program args..., runs the program with
// R6T_COM<N> set to that device and ends with the program's exit code.

#include "tools/r6tsim/r6tsim.h"

#include <cerrno>
#include <csignal>

#include <pthread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned program gets this environment, so it sees the R6T_COM variable that setenv adds just
// before the spawn.
extern char **environ;

namespace {

// Printed to stdout for --help, and to stderr after every error message from fail.
const char kUsage[] =
    "usage: r6t-sim [options] [--port N -- program [arguments...]]\n"
    "Serves a simulated R-6T unit on a pseudo-terminal and prints its device.\n"
    "  --maker WORD          first word of the identity line (KORVANEL)\n"
    "  --version TEXT        firmware version (4.2)\n"
    "  --frequency HZ        output frequency, one of the unit's table (100)\n"
    "  --calibre N           sensor range: 1 = 1.5 g, 2 = 6 g, other (1)\n"
    "  --mode M              display mode: 1 Gra, 2 Raw, 3 Bin, 4 Deg, or the name (1)\n"
    "  --channels MASK       active channels X, Y, Z, B, R, '-' when off (XYZB-)\n"
    "  --threshold MV        threshold in millivolts (5000)\n"
    "  --threshold-step MV   raise per 'i' (100; 0 leaves it unchanged)\n"
    "  --calib A,B,C,D,E,F   midpoint and counts per g of X, Y and Z\n"
    "  --silent              never answers\n"
    "  --stop-after N        stops answering after N lines\n"
    "  --garbled             text measurement lines come out garbled\n"
    "  --bad-frames N        every N-th binary frame has a wrong header\n"
    "  --drop N              drops every N-th byte it sends\n"
    "  --hang-up-lines N     hangs up once the reader has taken N lines\n"
    "  --hang-up-frames N    hangs up once the reader has taken N binary frames\n"
    "  --fast                binary frames as fast as the line takes them\n"
    "  --skip N,M            after N binary frames skips M samples (0 to 65535) at once:\n"
    "                        the counter jumps by M, as after a reader held up too long\n"
    "  --counter-samples     binary frames carry, for axis a (0 X, 1 Y, 2 Z) in the frame\n"
    "                        with counter c, the raw count (251 c + 21845 a) mod 65536\n"
    "  --port N              with a program after --: sets R6T_COM<N> for it\n"
    "  --help                this text\n";

// Parses the whole text as a decimal long. It rejects null, empty text, trailing characters (for
// example "12x", where *end is 'x'), overflow reported through errno, and values outside [lo, hi].
// On failure *out is left untouched.
bool toLong(const char *text, long lo, long hi, long *out) {
    if (!text || !*text)
        return false;
    char *end;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (errno || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Returns the exit code 2, so main can write return fail(...) in one step.
int fail(const std::string &message) {
    std::fprintf(stderr, "r6t-sim: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Set by onStop and read by the sigsuspend loop in main.
volatile sig_atomic_t g_stop = 0;
// Stays -1 until the program has been spawned, so forward does nothing for a signal that comes
// before the spawn.
volatile pid_t g_child = -1;

void onStop(int) { g_stop = 1; }
// Passes SIGTERM and SIGHUP on to the program; the simulator then learns that the program ended
// through waitpid.
void forward(int sig) {
    if (g_child > 0)
        ::kill(g_child, sig);
}

}  // namespace

int main(int argc, char *argv[]) {
    r6tsim::Options o;
    long port = 0;
    // Index in argv of the program's name, just after "--", or -1 when there is no "--".
    int programAt = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // v is the following argument or null. An option that takes a value advances i only after
        // the value has been accepted.
        const char *v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n;
        auto needs = [&](const char *what) { return fail(a + " needs " + what); };
        // Everything after "--" belongs to the program, including words that look like options.
        if (a == "--") {
            programAt = i + 1;
            break;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--silent") {
            o.silent = true;
        } else if (a == "--garbled") {
            o.garbleLines = true;
        } else if (a == "--fast") {
            o.fastFrames = true;
        } else if (a == "--counter-samples") {
            o.counterSamples = true;
        } else if (a == "--maker") {
            // The maker word must not be empty, but --version accepts an empty text.
            if (!v || !*v)
                return needs("a word");
            o.makerWord = v, ++i;
        } else if (a == "--version") {
            if (!v)
                return needs("a text");
            o.version = v, ++i;
        } else if (a == "--frequency") {
            if (!toLong(v, 1, 100000, &n))
                return needs("a frequency in Hz");
            o.frequency = static_cast<int>(n), ++i;
        } else if (a == "--calibre") {
            if (!toLong(v, 0, 9, &n))
                return needs("a range code");
            o.calibre = static_cast<int>(n), ++i;
        } else if (a == "--mode") {
            // A name is tried first, then a number from 1 to 4. The loop condition checks v so
            // that strcmp never gets a null pointer.
            static const char *const names[] = {"Gra", "Raw", "Bin", "Deg"};
            int m = 0;
            for (int k = 0; k < 4 && v; ++k)
                if (std::strcmp(v, names[k]) == 0)
                    m = k + 1;
            if (!m && toLong(v, 1, 4, &n))
                m = static_cast<int>(n);
            if (!m)
                return needs("1 to 4 or Gra, Raw, Bin, Deg");
            o.mode = m, ++i;
        } else if (a == "--channels") {
            // Only the length is checked here; the characters of the mask are taken as they are.
            if (!v || std::strlen(v) != 5)
                return needs("five characters");
            o.channels = v, ++i;
        } else if (a == "--threshold") {
            if (!toLong(v, 0, 1000000, &n))
                return needs("millivolts");
            o.thresholdMv = static_cast<int>(n), ++i;
        } else if (a == "--threshold-step") {
            if (!toLong(v, 0, 100000, &n))
                return needs("millivolts");
            o.thresholdStepMv = static_cast<int>(n), ++i;
        } else if (a == "--calib") {
            int values[6];
            int count = 0;
            // Parses six comma-separated counts. For "1,2,3,4,5,6" the sixth part has no comma
            // after it, so at becomes size+1. "1,2,3,4,5,6,7" stops with count 6 and at still
            // inside the text. "1,2,3,4,5," fails on the empty sixth part with count 5.
            std::string text = v ? v : "";
            size_t at = 0;
            while (count < 6 && at <= text.size()) {
                size_t comma = text.find(',', at);
                std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                if (!toLong(part.c_str(), 0, 65535, &n))
                    break;
                values[count++] = static_cast<int>(n);
                if (comma == std::string::npos) {
                    // size+1 marks that the last part reached the end of the text, which the check
                    // after the loop requires.
                    at = text.size() + 1;
                    break;
                }
                at = comma + 1;
            }
            if (count != 6 || at != text.size() + 1)
                return needs("six counts separated by commas");
            std::copy(values, values + 6, o.calib), ++i;
        } else if (a == "--stop-after") {
            if (!toLong(v, 0, 1L << 30, &n))
                return needs("a number of lines");
            o.stopAfterLines = static_cast<int>(n), ++i;
        } else if (a == "--bad-frames") {
            if (!toLong(v, 1, 1L << 30, &n))
                return needs("a positive number");
            o.badFrameEvery = static_cast<int>(n), ++i;
        } else if (a == "--drop") {
            if (!toLong(v, 1, 1L << 30, &n))
                return needs("a positive number");
            o.dropByteEvery = static_cast<int>(n), ++i;
        } else if (a == "--hang-up-lines") {
            if (!toLong(v, 0, 1L << 30, &n))
                return needs("a number of lines");
            o.hangUpAfterLines = static_cast<int>(n), ++i;
        } else if (a == "--hang-up-frames") {
            if (!toLong(v, 0, 1L << 30, &n))
                return needs("a number of frames");
            o.hangUpAfterFrames = static_cast<int>(n), ++i;
        } else if (a == "--skip") {
            const std::string text = v ? v : "";
            // Splits at the first comma only. The second part must parse as a whole number, so
            // "3,4,5" fails because "4,5" has a trailing comma.
            const size_t comma = text.find(',');
            long m;
            if (comma == std::string::npos || !toLong(text.substr(0, comma).c_str(), 0, 1L << 30, &n) ||
                !toLong(text.substr(comma + 1).c_str(), 0, 65535, &m))
                return needs("N,M: a number of frames and of samples (0 to 65535)");
            o.skipAfterFrames = static_cast<int>(n);
            o.skipSamples = static_cast<int>(m), ++i;
        } else if (a == "--port") {
            if (!toLong(v, 1, 64, &n))
                return needs("a port number from 1 to 64");
            port = n, ++i;
        } else {
            return fail("unknown option " + a);
        }
    }
    // A program is present only if at least one argument follows "--".
    bool hasProgram = programAt > 0 && programAt < argc;
    // --port and a program must come together. A bare "--" without --port passes this check and
    // serves alone.
    if (hasProgram != (port != 0))
        return fail(port ? "--port needs a program after --" : "a program needs --port N");

    // Serving alone, the unit stops on these signals. They are blocked from
    // here (the unit's threads inherit the mask) and taken only while the main
    // thread waits for them, so none is lost between a test and the wait.
    sigset_t stopSignals, before;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    if (!hasProgram) {
        // The handlers are installed before the signals are blocked; they run only inside
        // sigsuspend.
        std::signal(SIGINT, onStop);
        std::signal(SIGTERM, onStop);
        std::signal(SIGHUP, onStop);
        // before keeps the earlier mask. sigsuspend installs it, unblocking the three signals only
        // while the loop waits.
        pthread_sigmask(SIG_BLOCK, &stopSignals, &before);
    }
    // start fails if the options are invalid, for example when the chosen frequency is not in the
    // table.
    r6tsim::Unit unit(o);
    if (!unit.start()) {
        std::fprintf(stderr, "r6t-sim: cannot start the unit (is %d Hz in the frequency table?)\n", o.frequency);
        return 1;
    }
    // The path is printed and flushed at once, so a parent reading a pipe sees it before anything
    // else happens.
    std::printf("%s\n", unit.slavePath().c_str());
    std::fflush(stdout);

    if (!hasProgram) {
        // sigsuspend returns after any handled signal, so g_stop is tested again each time.
        while (!g_stop)
            sigsuspend(&before);
        unit.stop();
        return 0;
    }

    // For example, --port 3 sets R6T_COM3 to the pseudo-terminal's path.
    std::string name = "R6T_COM" + std::to_string(port);
    ::setenv(name.c_str(), unit.slavePath().c_str(), 1);
    pid_t pid;
    // posix_spawnp searches PATH. argv + programAt ends with the null pointer that argv always
    // carries at argv[argc].
    int err = ::posix_spawnp(&pid, argv[programAt], nullptr, nullptr, argv + programAt, environ);
    if (err != 0) {
        std::fprintf(stderr, "r6t-sim: cannot run %s: %s\n", argv[programAt], std::strerror(err));
        // 127 is what shells report for a command that cannot be run.
        return 127;
    }
    g_child = pid;
    // The terminal's interrupt reaches the program too; wait for it to end.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    // A SIGTERM or SIGHUP sent to the simulator goes to the program, and the simulator waits for
    // the program to end.
    std::signal(SIGTERM, forward);
    std::signal(SIGHUP, forward);
    int status = 0;
    // A forwarded signal can interrupt waitpid with EINTR, so the wait is retried.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The line stays open until the program has ended.
    unit.stop();
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A program killed by signal s gives 128 + s, as shells do; for example, SIGKILL (9) gives
    // 137.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}
