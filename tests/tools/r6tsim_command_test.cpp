// The r6t-sim command as a process: options, the device it prints, the
// program it runs with R6T_COM<n> set and the exit code it passes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so the child gets this process's environment.
extern char **environ;

namespace {

// The simulator binary, found under the build-time directory R6T_BIN_DIR.
const std::string kSim = std::string(R6T_BIN_DIR) + "/r6t-sim";

// Runs one command with its standard output piped back to the test and its standard error sent to
// /dev/null. The destructor kills and reaps a child that is still running.
class Process {
public:
    explicit Process(const std::vector<std::string> &args) {
        int out[2];
        // Both ends are close-on-exec. dup2 clears that flag on fd 1 only, so the child's stdout
        // is its one copy of the write end. If pipe2 fails, pid_ stays -1 and started() is false.
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawn does not search PATH, so args[0] must be a path, as kSim is.
        if (::posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        out_ = out[0];
    }
    ~Process() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0)
            ::close(out_);
    }
    bool started() const { return pid_ > 0; }
    // One line of its standard output, waiting up to seconds (a guard
    // against a hang only).
    std::string line(double seconds = 30.0) {
        std::string l;
        for (;;) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(seconds * 1000)) <= 0)
                return l;
            char c;
            // Reading one byte at a time never takes bytes of the next line out of the pipe.
            if (::read(out_, &c, 1) != 1 || c == '\n')
                return l;
            l.push_back(c);
        }
    }
    // Blocks until every writer has closed the pipe, then returns all that was written.
    std::string rest() {
        std::string all;
        char buf[256];
        ssize_t n;
        while ((n = ::read(out_, buf, sizeof buf)) > 0)
            all.append(buf, static_cast<size_t>(n));
        return all;
    }
    // The signal goes to the child only, not to a program it started.
    void signal(int sig) { ::kill(pid_, sig); }
    int wait() {
        int status = 0;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
            pid_ = -1;
            // A signalled child reports 128 plus the signal number, as a shell does; SIGTERM (15)
            // gives 143. The result is -1 when nothing was started or the child has already been
            // reaped.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(SimCommand, RunsTheProgramWithThePortSetAndPassesOnItsExitCode) {
    // The simulator prints its device first. The shell then echoes R6T_COM3, so the two lines must
    // match.
    Process p({kSim, "--port", "3", "--", "/bin/sh", "-c", "echo \"$R6T_COM3\"; exit 7"});
    ASSERT_TRUE(p.started());
    std::string printed = p.line();
    // find returns 0 only when the line begins with /dev/pts/.
    EXPECT_EQ(0u, printed.find("/dev/pts/")) << printed;
    EXPECT_EQ(printed, p.line()) << "the program sees the device in R6T_COM3";
    EXPECT_EQ(7, p.wait());
}

TEST(SimCommand, TheProgramTalksToTheUnitWithTheOptionsGiven) {
    // The shell opens the device read-write on fd 3, sends 'M' and reads 48 bytes: "M" (2 with its
    // CR), the banner (31) and "ACME R-6T v3.9" (15). tr turns each CR into a newline so line()
    // can split them.
    Process p({kSim, "--maker", "ACME", "--version", "3.9", "--port", "12", "--", "/bin/sh", "-c",
               "exec 3<>\"$R6T_COM12\"; printf M >&3; head -c 48 <&3 | tr '\\r' '\\n'"});
    ASSERT_TRUE(p.started());
    // The device path is skipped.
    p.line();
    EXPECT_EQ("M", p.line());
    EXPECT_EQ("==== 3-Axis Accelerometer ====", p.line());
    EXPECT_EQ("ACME R-6T v3.9", p.line());
    EXPECT_EQ(0, p.wait());
}

// The unit hangs up once the program has read its third line: the program
// reads those three, then the end of the line.
TEST(SimCommand, HangsUpAfterTheLinesGiven) {
    // After the third line, cat's read ends with the hang-up, and its error text goes to
    // /dev/null. "end" shows that the program carried on to its own end.
    Process p({kSim, "--hang-up-lines", "3", "--port", "12", "--", "/bin/sh", "-c",
               "exec 3<>\"$R6T_COM12\"; printf M >&3; cat <&3 2>/dev/null | tr '\\r' '\\n'; echo end"});
    ASSERT_TRUE(p.started());
    p.line();
    EXPECT_EQ("M", p.line());
    EXPECT_EQ("==== 3-Axis Accelerometer ====", p.line());
    // The default identity line, since no maker or version is given.
    EXPECT_EQ("KORVANEL R-6T v4.2", p.line());
    EXPECT_EQ("end", p.line());
    EXPECT_EQ(0, p.wait());
}

TEST(SimCommand, ServesUntilTerminated) {
    // No program is given, so the simulator serves the device until it is signalled.
    Process p({kSim, "--mode", "Bin", "--frequency", "20"});
    ASSERT_TRUE(p.started());
    std::string path = p.line();
    ASSERT_EQ(0u, path.find("/dev/pts/")) << path;
    // O_NOCTTY keeps the test from taking the terminal as its controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(1, ::write(fd, "M", 1));
    std::string reply;
    // The menu is 11 CR-ended lines, so reading stops at the 11th CR. Each wait is capped at 30 s.
    while (std::count(reply.begin(), reply.end(), '\r') < 11) {
        pollfd pf{fd, POLLIN, 0};
        ASSERT_GT(::poll(&pf, 1, 30000), 0) << reply;
        char buf[512];
        ssize_t n = ::read(fd, buf, sizeof buf);
        ASSERT_GT(n, 0);
        reply.append(buf, static_cast<size_t>(n));
    }
    EXPECT_NE(std::string::npos, reply.find("\r [5] Display Mode (Bin)\r"));
    EXPECT_NE(std::string::npos, reply.find("\r [7] Set Output Frequency (20Hz)\r"));
    ::close(fd);
    p.signal(SIGTERM);
    // SIGTERM ends the serving simulator with exit code 0, not 143.
    EXPECT_EQ(0, p.wait());
}

// The program starts the binary stream ('1', then 'S') and reads the two
// acknowledgements and four frames: counters 0, 1, then 1002, 1003, each
// frame with the sample of its counter.
TEST(SimCommand, CounterSamplesAndSkippedSamples) {
    // With one channel a frame is 7 bytes: 2 header, 2 counter, 2 for X and a trailing byte. The
    // 36 bytes are "1\r" (2), two "#R$" (6) and four frames (28). od prints each byte as an
    // unsigned decimal.
    Process p({kSim, "--mode", "Bin", "--channels", "X----", "--counter-samples", "--skip", "2,1000", "--port", "5",
               "--", "/bin/sh", "-c", "exec 3<>\"$R6T_COM5\"; printf 1S >&3; head -c 36 <&3 | od -An -v -tu1"});
    ASSERT_TRUE(p.started());
    p.line();
    std::istringstream od(p.rest());
    std::vector<int> b;
    for (int v; od >> v;)
        b.push_back(v);
    EXPECT_EQ(0, p.wait());
    ASSERT_EQ(36u, b.size());
    // The echoed "1", its CR and the two acknowledgements.
    EXPECT_EQ(std::string("1\r#R$#R$"), std::string(b.begin(), b.begin() + 8));
    const int counters[4] = {0, 1, 1002, 1003};
    for (int k = 0; k < 4; ++k) {
        const int *f = b.data() + 8 + 7 * k;
        EXPECT_EQ('#', f[0]) << k;
        EXPECT_EQ('@', f[1]) << k;
        // The counter is sent high byte first. "--skip 2,1000" puts 1000 between the second and
        // third frames.
        EXPECT_EQ(counters[k], f[2] * 256 + f[3]) << k;
        // The value is computed by hand for the check. For counter 1002: 251 × 1002 = 251502, and
        // 251502 − 3 × 65536 = 54894.
        const int raw = (251 * counters[k]) & 0xFFFF;   // the help's function for axis 0
        EXPECT_EQ(raw, f[4] * 256 + f[5]) << k;
    }
}

// Usage errors give 2. A frequency that parses but is not in the table gives 1. A program that
// cannot run gives 127, a program killed by a signal gives 128 plus that signal, and help or a
// full set of valid options gives 0.
TEST(SimCommand, ExitCodesForBadUse) {
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--bogus"}, 2},
        {{"--port", "3"}, 2},                       // no program
        {{"--", "/bin/true"}, 2},                   // no port
        {{"--port", "65", "--", "/bin/true"}, 2},
        {{"--calib", "1,2,3"}, 2},
        {{"--mode", "Graph"}, 2},
        {{"--channels", "XYZ"}, 2},
        {{"--stop-after"}, 2},
        {{"--hang-up-lines", "-1"}, 2},
        {{"--hang-up-frames", "2.5"}, 2},
        {{"--skip", "3"}, 2},
        {{"--skip", "3,65536"}, 2},
        {{"--skip", ",5"}, 2},
        {{"--frequency", "33", "--port", "1", "--", "/bin/true"}, 1},   // not in the unit's table
        {{"--port", "1", "--", "/nonexistent/program"}, 127},
        {{"--port", "1", "--", "/bin/sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
        {{"--help"}, 0},
        {{"--silent", "--garbled", "--fast", "--drop", "5", "--bad-frames", "3", "--stop-after", "4",
          "--hang-up-lines", "9", "--hang-up-frames", "0", "--calibre", "2", "--channels", "X-Z--", "--threshold", "4000",
          "--threshold-step", "50", "--calib", "1,2,3,4,5,6", "--skip", "3,7", "--counter-samples", "--port", "64",
          "--", "/bin/true"}, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args{kSim};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Process p(args);
        ASSERT_TRUE(p.started());
        // Reading to end-of-file before wait keeps a child that writes a lot from blocking on a
        // full pipe.
        p.rest();
        EXPECT_EQ(c.code, p.wait()) << testing::PrintToString(c.args);
    }
}

}  // namespace
