// COM ports against a bare pseudo-terminal held by the test and against the
// simulated unit.

#include "platform/serial/serial.h"
#include "platform/util/util.h"
#include "platform/util/util_probe.h"
#include "tools/r6tsim/r6tsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Longest wait for something expected to happen: only a guard against a
// hang, never reached by a loaded machine.
constexpr double kPatience = 30.0;

namespace probe = r6tutil::probe;

// Time-outs the journal holds, as their seconds.
std::vector<double> timeOuts() {
    std::vector<double> t;
    for (const probe::Event &e : probe::journal())
        if (e.kind == probe::Event::TimeOut)
            t.push_back(e.seconds);
    return t;
}

// Records the journal for the scope.
struct Journal {
    Journal() { probe::startJournal(); }
    ~Journal() { probe::stopJournal(); }
};

// The test program doubles as "another program" using a port: started with
// R6T_SERIAL_CHILD=try:<n> it opens port n, prints the result and closes it;
// with hold:<n> it opens port n, prints the result and keeps the port until
// its standard input closes. This runs before main and ends the process.
struct ChildRole {
    ChildRole() {
        const char *role = std::getenv("R6T_SERIAL_CHILD");
        if (!role)
            return;
        int port = std::atoi(std::strchr(role, ':') ? std::strchr(role, ':') + 1 : "0");
        int r = OpenCom(port, "");
        std::printf("%d\n", r);
        std::fflush(stdout);
        if (std::strncmp(role, "hold:", 5) == 0) {
            char c;
            while (::read(0, &c, 1) > 0) {
            }
        }
        if (r == 0)
            CloseCom(port);
        std::_Exit(0);
    }
} childRole;

// A program of ours running beside the test, in the given role on a port.
class Child {
public:
    Child(const std::string &role) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        ::setenv("R6T_SERIAL_CHILD", role.c_str(), 1);
        char name[] = "serial-child";
        char *argv[] = {name, nullptr};
        if (::posix_spawn(&pid_, "/proc/self/exe", &fa, nullptr, argv, environ) != 0)
            pid_ = -1;
        ::unsetenv("R6T_SERIAL_CHILD");
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Child() { finish(); }

    // The open result the child printed, or 1 when it printed nothing.
    int result() {
        std::string text;
        char c;
        while (::read(stdout_, &c, 1) == 1 && c != '\n')
            text.push_back(c);
        return text.empty() ? 1 : std::atoi(text.c_str());
    }
    void finish() {
        if (stdin_ >= 0)
            ::close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            int status;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (stdout_ >= 0)
            ::close(stdout_);
        stdout_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
};

class EnvVar {
public:
    EnvVar(const std::string &name, const std::string &value) : name_(name) { ::setenv(name.c_str(), value.c_str(), 1); }
    ~EnvVar() { ::unsetenv(name_.c_str()); }

private:
    std::string name_;
};

std::string comVar(int port) { return "R6T_COM" + std::to_string(port); }

// A pseudo-terminal whose master side the test plays; the test keeps a slave
// descriptor of its own so that the line stays up between opens.
class BarePty {
public:
    BarePty() {
        termios tio;
        ::cfmakeraw(&tio);
        char name[128];
        if (::openpty(&master_, &slave_, name, &tio, nullptr) == 0)
            path_ = name;
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    }
    ~BarePty() { hangUp(); }

    const std::string &path() const { return path_; }
    int master() const { return master_; }

    void send(const std::string &bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }
    // What the port wrote: at least count bytes (waiting for them at most
    // kPatience), and whatever else is already in the line. A poll that finds
    // nothing first takes in what the terminal still has on its way, so what
    // is in the line when this returns is all the port wrote so far.
    std::string receive(size_t count) {
        std::string got;
        char buf[4096];
        const auto t0 = Clock::now();
        for (;;) {
            const bool more = got.size() < count;
            const int wait = more ? std::max(0, static_cast<int>((kPatience - since(t0)) * 1000)) : 0;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN))
                return got;
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                return got;
            got.append(buf, static_cast<size_t>(n));
        }
    }
    // True once the line holds off the writer: nothing more fits in it.
    bool full() const {
        pollfd p{master_, POLLOUT, 0};
        return ::poll(&p, 1, 0) == 0;
    }
    void hangUp() {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        master_ = slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Waits until the port's input queue holds at least count bytes.
bool waitForQueue(int port, int count, double seconds = kPatience) {
    auto t0 = Clock::now();
    while (GetInQLen(port) < count) {
        if (since(t0) > seconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string pattern(size_t n) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return s;
}

const int kAllCodes[] = {RS232_NoError, RS232_UnknownSystemError, RS232_InvalidPortNumber, RS232_PortNotOpen,
                         RS232_CannotOpenPort, RS232_BadBaudRate, RS232_BadParity, RS232_BadDataBits,
                         RS232_BadStopBits, RS232_BadQueueSize, RS232_PortAlreadyOpen, RS232_WriteFailed,
                         RS232_ReadFailed, RS232_PortLost, RS232_InvalidParameter, RS232_Timeout};

// ---------------------------------------------------------------------------

TEST(SerialDevices, FixedTableWithoutEnvironment) {
    struct Case {
        int port;
        const char *device;
    } cases[] = {{1, "/dev/ttyS0"},     {16, "/dev/ttyS15"},    {17, "/dev/ttyUSB0"}, {32, "/dev/ttyUSB15"},
                 {33, "/dev/ttyACM0"},  {48, "/dev/ttyACM15"},  {49, "/dev/rfcomm0"}, {64, "/dev/rfcomm15"},
                 {0, ""},               {65, ""},               {-1, ""}};
    for (const Case &c : cases) {
        if (c.port >= 1 && c.port <= 64)
            ::unsetenv(comVar(c.port).c_str());
        EXPECT_STREQ(c.device, ComPortDevice(c.port)) << "port " << c.port;
    }
}

TEST(SerialDevices, EnvironmentNamesThePortDevice) {
    EnvVar v(comVar(5), "/tmp/some-device");
    EXPECT_STREQ("/tmp/some-device", ComPortDevice(5));
    EXPECT_STREQ("/dev/ttyS5", ComPortDevice(6));
    EnvVar empty(comVar(20), "");
    EXPECT_STREQ("/dev/ttyUSB3", ComPortDevice(20)) << "an empty value is no value";
}

TEST(SerialErrors, PortNumbersOutsideTheRangeFailWithTheirCode) {
    char buf[8];
    for (int port : {0, -1, 65, 1000}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(RS232_InvalidPortNumber, OpenCom(port, ""));
        EXPECT_EQ(RS232_InvalidPortNumber, ReturnRS232Err());
        EXPECT_EQ(RS232_InvalidPortNumber, OpenComConfig(port, "", 115200, 0, 8, 1, 40000, 512));
        EXPECT_EQ(RS232_InvalidPortNumber, CloseCom(port));
        EXPECT_EQ(RS232_InvalidPortNumber, ComRd(port, buf, 1));
        EXPECT_EQ(RS232_InvalidPortNumber, ComWrtByte(port, 'M'));
        EXPECT_EQ(RS232_InvalidPortNumber, GetComStat(port));
    }
}

TEST(SerialErrors, CallsOnAPortNeverOpenedFailHarmlessly) {
    char buf[8];
    EXPECT_EQ(RS232_PortNotOpen, CloseCom(9));
    EXPECT_EQ(RS232_PortNotOpen, CloseCom(9));
    EXPECT_EQ(RS232_PortNotOpen, ComRd(9, buf, 1));
    EXPECT_EQ(RS232_PortNotOpen, ComRdTerm(9, buf, 8, 13));
    EXPECT_EQ(RS232_PortNotOpen, ComWrt(9, "ab", 2));
    EXPECT_EQ(RS232_PortNotOpen, FlushInQ(9));
    EXPECT_EQ(RS232_PortNotOpen, GetInQLen(9));
    EXPECT_EQ(RS232_PortNotOpen, SetComTime(9, 1.0));
    EXPECT_EQ(RS232_PortNotOpen, SetCTSMode(9, 1));
    EXPECT_EQ(RS232_PortNotOpen, ReturnRS232Err());
}

TEST(SerialErrors, MissingDevicesFailFastForTheWholeScan) {
    std::vector<std::unique_ptr<EnvVar>> vars;
    for (int port = 1; port <= 64; ++port)
        vars.push_back(std::make_unique<EnvVar>(comVar(port), "/nonexistent/tty" + std::to_string(port)));
    auto t0 = Clock::now();
    for (int port = 1; port <= 64; ++port)
        EXPECT_EQ(RS232_CannotOpenPort, OpenCom(port, "")) << port;
    EXPECT_LT(since(t0), kPatience) << "no open waits for a device";
    EXPECT_EQ(RS232_CannotOpenPort, ReturnRS232Err());
    // A path that is not a device does not open either.
    EnvVar file(comVar(3), "/etc/passwd");
    EXPECT_EQ(RS232_CannotOpenPort, OpenCom(3, ""));
}

TEST(SerialErrors, BadSettingsAreRefusedWithTheirCode) {
    BarePty pty;
    EnvVar v(comVar(40), pty.path());
    struct Case {
        long baud;
        int parity, dataBits, stopBits, inQ, outQ;
        int code;
    } cases[] = {
        {0, 0, 8, 1, 40000, 512, RS232_BadBaudRate},     {-9600, 0, 8, 1, 40000, 512, RS232_BadBaudRate},
        {115200, 3, 8, 1, 40000, 512, RS232_BadParity},  {115200, -1, 8, 1, 40000, 512, RS232_BadParity},
        {115200, 0, 9, 1, 40000, 512, RS232_BadDataBits}, {115200, 0, 4, 1, 40000, 512, RS232_BadDataBits},
        {115200, 0, 8, 0, 40000, 512, RS232_BadStopBits}, {115200, 0, 8, 3, 40000, 512, RS232_BadStopBits},
        {115200, 0, 8, 1, -1, 512, RS232_BadQueueSize},   {115200, 0, 8, 1, 40000, -1, RS232_BadQueueSize},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.code, OpenComConfig(40, "", c.baud, c.parity, c.dataBits, c.stopBits, c.inQ, c.outQ))
            << c.baud << " " << c.parity << " " << c.dataBits << " " << c.stopBits << " " << c.inQ;
        EXPECT_EQ(c.code, ReturnRS232Err());
    }
    // None of them left the port open.
    ASSERT_EQ(0, OpenComConfig(40, "", 115200, 0, 8, 1, 40000, 512));
    EXPECT_EQ(RS232_InvalidParameter, SetComTime(40, -1.0));
    EXPECT_EQ(0, CloseCom(40));
}

TEST(SerialErrors, LastErrorIsResetByALaterSuccessfulCall) {
    BarePty pty;
    EnvVar v(comVar(41), pty.path());
    ASSERT_EQ(0, OpenComConfig(41, "", 115200, 0, 8, 1, 40000, 512));
    ASSERT_EQ(0, SetComTime(41, 0.1));
    char buf[4];
    EXPECT_EQ(0, ComRd(41, buf, 1));
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err()) << "reading the code does not clear it";
    EXPECT_EQ(0, SetXMode(41, 0));
    EXPECT_EQ(0, ReturnRS232Err());
    EXPECT_EQ(RS232_PortAlreadyOpen, OpenCom(41, ""));
    EXPECT_EQ(1, ComWrtByte(41, 'M'));
    EXPECT_EQ(0, ReturnRS232Err());
    EXPECT_EQ(0, CloseCom(41));
}

TEST(SerialErrors, EveryCodeHasItsOwnLatin1Text) {
    const std::string generic = GetRS232ErrorString(12345);
    EXPECT_FALSE(generic.empty());
    std::set<std::string> seen;
    for (int code : kAllCodes) {
        std::string text = GetRS232ErrorString(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(generic, text) << code;
        EXPECT_LT(text.size(), 999u) << code;
        EXPECT_TRUE(seen.insert(text).second) << "text shared by code " << code;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
            EXPECT_FALSE(a >= 0xC2 && a <= 0xC3 && b >= 0x80 && b <= 0xBF) << "UTF-8 in the text of " << code;
        }
    }
    for (int unknown : {1, -4, -98, -100, 99})
        EXPECT_EQ(generic, GetRS232ErrorString(unknown)) << unknown;
    EXPECT_NE(std::string::npos, std::string(GetRS232ErrorString(RS232_Timeout)).find("lai"))
        << "the time-out text names the time-out (délai)";
}

// ---------------------------------------------------------------------------

class SerialPortTest : public ::testing::Test {
protected:
    static constexpr int kPort = 42;
    void SetUp() override {
        ASSERT_FALSE(pty.path().empty());
        ::setenv(comVar(kPort).c_str(), pty.path().c_str(), 1);
    }
    void TearDown() override {
        CloseCom(kPort);
        ::unsetenv(comVar(kPort).c_str());
    }
    void open(double timeout, int cts = 1, int inQ = 40000) {
        ASSERT_EQ(0, OpenComConfig(kPort, "", 115200, 0, 8, 1, inQ, 512));
        ASSERT_EQ(0, SetComTime(kPort, timeout));
        ASSERT_EQ(0, SetXMode(kPort, 0));
        ASSERT_EQ(0, SetCTSMode(kPort, cts));
        ASSERT_EQ(0, ReturnRS232Err());
    }
    BarePty pty;
};

TEST_F(SerialPortTest, OpensClosesAndReopens) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(0, OpenCom(kPort, "")) << round;
        EXPECT_EQ(0, GetComStat(kPort)) << "an idle port with nothing attached is clean";
        EXPECT_EQ(0, CloseCom(kPort));
    }
    EXPECT_EQ(RS232_PortNotOpen, CloseCom(kPort));
}

TEST_F(SerialPortTest, ASecondOpenFromThisProgramFails) {
    open(0.5);
    EXPECT_EQ(RS232_PortAlreadyOpen, OpenCom(kPort, ""));
    EnvVar other(comVar(43), pty.path());
    EXPECT_EQ(RS232_CannotOpenPort, OpenCom(43, "")) << "the same device under another number";
    EXPECT_EQ(RS232_CannotOpenPort, OpenComConfig(44, pty.path().c_str(), 115200, 0, 8, 1, 512, 512))
        << "the same device by name";
    EXPECT_EQ(0, CloseCom(kPort));
    EXPECT_EQ(0, OpenCom(43, ""));
    EXPECT_EQ(0, CloseCom(43));
}

TEST_F(SerialPortTest, APortHeldByAnotherProgramDoesNotOpen) {
    Child holder("hold:" + std::to_string(kPort));
    ASSERT_EQ(0, holder.result()) << "the other program opens the port";
    EXPECT_EQ(RS232_CannotOpenPort, OpenCom(kPort, ""));
    holder.finish();
    EXPECT_EQ(0, OpenCom(kPort, "")) << "free again once the other program closed it";
}

TEST_F(SerialPortTest, AnotherProgramCannotOpenAPortWeHold) {
    open(0.5);
    Child trier("try:" + std::to_string(kPort));
    EXPECT_EQ(RS232_CannotOpenPort, trier.result());
    ASSERT_EQ(0, CloseCom(kPort));
    Child again("try:" + std::to_string(kPort));
    EXPECT_EQ(0, again.result());
}

// Each read waits at least the port's time-out, and ends by it once: the
// journal shows one time-out of the port's own seconds per read.
TEST_F(SerialPortTest, ReadOnASilentPortWaitsForTheTimeOut) {
    open(0.4);
    Journal j;
    char buf[16];
    auto t0 = Clock::now();
    EXPECT_EQ(0, ComRdTerm(kPort, buf, 15, 13));
    EXPECT_GE(since(t0), 0.4);
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_EQ("{0.4}", probe::journalText());
    t0 = Clock::now();
    EXPECT_EQ(0, ComRd(kPort, buf, 7));
    EXPECT_GE(since(t0), 0.4);
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_EQ("{0.4}{0.4}", probe::journalText());
}

// The journal keeps, in the caller's order, the bytes written to each port,
// the pauses asked between them and the reads that ended by the time-out;
// nothing of a call that wrote nothing.
TEST_F(SerialPortTest, JournalOfWritesPausesAndTimeOuts) {
    open(0.25);
    Journal j;
    EXPECT_EQ(2, ComWrt(kPort, "ab", 2));
    Delay(0.05);
    EXPECT_EQ(1, ComWrtByte(kPort, 0));
    char buf[8];
    EXPECT_EQ(0, ComRdTerm(kPort, buf, 7, 13));
    pty.send("xy");
    EXPECT_EQ(2, ComRd(kPort, buf, 2));   // complete: no time-out
    EXPECT_EQ(0, ComWrt(kPort, "", 0));
    EXPECT_EQ(RS232_PortNotOpen, ComWrt(kPort + 1, "zz", 2));
    EXPECT_EQ(1, ComWrtByte(kPort, '('));
    EXPECT_EQ("ab(0.05)\\x00{0.25}\\x28", probe::journalText());
    EXPECT_EQ(std::string("ab\0(", 4), probe::journalBytes(kPort));
    EXPECT_EQ(std::string("ab\0(", 4), probe::journalBytes());
    EXPECT_EQ("", probe::journalBytes(kPort + 1));
    EXPECT_EQ(std::string("ab\0(", 4), pty.receive(4));
}

TEST_F(SerialPortTest, TimedOutReadsKeepThePartialData) {
    open(0.2);
    char buf[16] = {};
    pty.send("abc");
    EXPECT_EQ(3, ComRd(kPort, buf, 7));
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_EQ("abc", std::string(buf, 3));

    std::memset(buf, 0, sizeof buf);
    pty.send("12");
    EXPECT_EQ(2, ComRdTerm(kPort, buf, 15, 13));
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_EQ("12", std::string(buf, 2));
    EXPECT_EQ(0, GetInQLen(kPort)) << "what was stored is no longer queued";
}

// A read is never left short by bytes that came in time but that the port's
// thread has not queued yet: when its deadline passes, the read first has
// that thread take what the device holds. Here the port's thread is kept
// from queueing by a write that the line holds back, made from a second
// thread: it stands for the port's thread held off past the read's deadline
// by a busy machine.
TEST_F(SerialPortTest, AReadAtItsDeadlineTakesWhatTheDeviceHolds) {
    const std::string envoi = "0123456789ABCDE\r";
    const std::string retenue = pattern(4 << 20);
    for (bool ligne : {false, true}) {
        SCOPED_TRACE(ligne ? "line" : "count");
        open(1.0);
        std::thread ecrit([&] { ComWrt(kPort, retenue.data(), static_cast<int>(retenue.size())); });
        // The write has begun once the line carries its first bytes.
        pollfd pf{pty.master(), POLLIN, 0};
        ASSERT_EQ(1, ::poll(&pf, 1, 10000));
        ASSERT_EQ(0, SetComTime(kPort, 0.2));
        pty.send(envoi);
        char buf[32] = {};
        const int n = ligne ? ComRdTerm(kPort, buf, 31, 13) : ComRd(kPort, buf, 16);
        ecrit.join();
        EXPECT_EQ(ligne ? 15 : 16, n);
        EXPECT_EQ(envoi.substr(0, size_t(std::max(n, 0))), std::string(buf, size_t(std::max(n, 0))));
        ASSERT_EQ(0, CloseCom(kPort));
        pty.receive(0.3);   // what the write left in the line
    }
}

TEST_F(SerialPortTest, FixedCountReadTakesExactlyCountBytes) {
    open(1.0);
    const std::string frames = std::string("#@\x00\x0A\x80\x00\x11", 7) + std::string("#@\x00\x0B\x80\x01\x12", 7);
    pty.send(frames);
    char buf[8];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(7, ComRd(kPort, buf, 7));
        EXPECT_EQ(0, ReturnRS232Err());
        EXPECT_EQ(frames.substr(7 * static_cast<size_t>(k), 7), std::string(buf, 7));
    }
}

TEST_F(SerialPortTest, EveryByteValuePassesUnchanged) {
    open(1.0);
    std::string all(256, 0);
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<char>(i);
    pty.send(all);
    std::string got(256, 0);
    ASSERT_EQ(256, ComRd(kPort, &got[0], 256));
    EXPECT_EQ(all, got);
    // And the other way.
    EXPECT_EQ(256, ComWrt(kPort, all.data(), 256));
    EXPECT_EQ(all, pty.receive(256));
}

TEST_F(SerialPortTest, LineReadsStopAtTheTerminator) {
    open(0.2);
    struct Case {
        std::string sent;
        int maxCount;
        int terminator;
        std::vector<std::string> lines;   // successive reads, each without error
        std::string left;                 // what stays queued
    } cases[] = {
        {"hello\rworld\r", 4095, 13, {"hello", "world"}, ""},
        {"\r", 4095, 13, {""}, ""},                                  // empty line, no error
        {"\r\rx\r", 4095, 13, {"", "", "x"}, ""},
        {"a\nb\r", 4095, 13, {"a\nb"}, ""},                          // a line feed is an ordinary byte
        {std::string("X=0.01\0Y\r", 9), 4095, 13, {std::string("X=0.01\0Y", 8)}, ""},
        {" #R$rest", 4095, '$', {" #R"}, "rest"},
        {"abcdefgh\r", 5, 13, {"abcde", "fgh"}, ""},                 // the maximum, then the remainder
        {"abcde\r", 5, 13, {"abcde", ""}, ""},                       // the terminator stays with the remainder
        {"abc\rdef", 0, 13, {""}, "abc\rdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.sent));
        ASSERT_EQ(0, FlushInQ(kPort));
        pty.send(c.sent);
        ASSERT_TRUE(waitForQueue(kPort, static_cast<int>(c.sent.size())));
        for (const std::string &expected : c.lines) {
            char buf[4096];
            std::memset(buf, 0x55, sizeof buf);
            int n = ComRdTerm(kPort, buf, c.maxCount, c.terminator);
            EXPECT_EQ(0, ReturnRS232Err());
            ASSERT_EQ(static_cast<int>(expected.size()), n);
            EXPECT_EQ(expected, std::string(buf, static_cast<size_t>(n)));
            EXPECT_EQ(0x55, buf[n]) << "nothing stored past the bytes returned";
        }
        EXPECT_EQ(static_cast<int>(c.left.size()), GetInQLen(kPort));
        std::string left(c.left.size(), 0);
        if (!left.empty()) {
            EXPECT_EQ(static_cast<int>(left.size()), ComRd(kPort, &left[0], static_cast<int>(left.size())));
        }
        EXPECT_EQ(c.left, left);
    }
}

TEST_F(SerialPortTest, LongLineFillsTheMaximumAndLeavesTheRest) {
    open(0.5);
    std::string line(5000, 'a');
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 26);
    pty.send(line + "\r");
    std::vector<char> buf(4096, 0);
    ASSERT_EQ(4095, ComRdTerm(kPort, buf.data(), 4095, 13));
    EXPECT_EQ(0, ReturnRS232Err());
    EXPECT_EQ(line.substr(0, 4095), std::string(buf.data(), 4095));
    ASSERT_EQ(905, ComRdTerm(kPort, buf.data(), 4095, 13));
    EXPECT_EQ(line.substr(4095), std::string(buf.data(), 905));
}

TEST_F(SerialPortTest, FlushDiscardsEverythingWaiting) {
    open(0.2);
    pty.send("stale reply\rmore");
    ASSERT_TRUE(waitForQueue(kPort, 16));
    EXPECT_EQ(0, FlushInQ(kPort));
    EXPECT_EQ(0, GetInQLen(kPort));
    char buf[32];
    EXPECT_EQ(0, ComRdTerm(kPort, buf, 31, 13));
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    pty.send("fresh\r");
    EXPECT_EQ(5, ComRdTerm(kPort, buf, 31, 13));
    EXPECT_EQ("fresh", std::string(buf, 5));
}

TEST_F(SerialPortTest, BytesWaitingBeforeTheOpenAreNotDelivered) {
    pty.send("from before\r");
    open(0.2);
    char buf[32];
    EXPECT_EQ(0, ComRdTerm(kPort, buf, 31, 13));
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
}

TEST_F(SerialPortTest, InputQueueHoldsItsSizeWhileNobodyReads) {
    open(2.0, 1, 40000);
    const std::string data = pattern(40000);
    std::thread writer([&] { pty.send(data); });
    EXPECT_TRUE(waitForQueue(kPort, 40000)) << GetInQLen(kPort);
    writer.join();
    EXPECT_EQ(40000, GetInQLen(kPort));
    EXPECT_EQ(0, GetComStat(kPort));
    std::string got(40000, 0);
    ASSERT_EQ(40000, ComRd(kPort, &got[0], 40000));
    EXPECT_EQ(data, got);
}

TEST_F(SerialPortTest, WithHandshakeTheSenderIsHeldOffAndNothingIsLost) {
    open(5.0, 1, 40000);
    const std::string data = pattern(150000);
    std::atomic<bool> sent{false};
    std::thread writer([&] {
        pty.send(data);
        sent = true;
    });
    EXPECT_TRUE(waitForQueue(kPort, 40000));
    // The sender stops once the line is full; it never gets to the end.
    auto t0 = Clock::now();
    while (!sent.load() && !pty.full() && since(t0) < kPatience)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(pty.full()) << "the line holds the sender off while the queue is full";
    EXPECT_FALSE(sent.load()) << "the line holds the sender off while the queue is full";
    EXPECT_LE(GetInQLen(kPort), 40000);
    std::string got(data.size(), 0);
    int n = ComRd(kPort, &got[0], static_cast<int>(got.size()));
    writer.join();
    ASSERT_EQ(static_cast<int>(data.size()), n);
    EXPECT_EQ(data, got);
    EXPECT_EQ(0, GetComStat(kPort));
}

TEST_F(SerialPortTest, WithoutHandshakeAFullQueueReportsOverflowOnce) {
    open(2.0, 0, 40000);
    const std::string data = pattern(50000);
    pty.send(data);
    ASSERT_TRUE(waitForQueue(kPort, 40000));
    // Give the rest time to arrive and be dropped.
    auto t0 = Clock::now();
    int stat = 0;
    while ((stat = GetComStat(kPort)) == 0 && since(t0) < kPatience)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(RS232_STAT_INQ_OVERFLOW, stat);
    EXPECT_EQ(0, GetComStat(kPort)) << "reported since the last query only";
    EXPECT_EQ(40000, GetInQLen(kPort));
    std::string got(40000, 0);
    ASSERT_EQ(40000, ComRd(kPort, &got[0], 40000));
    EXPECT_EQ(data.substr(0, 40000), got);
}

TEST_F(SerialPortTest, WritesReachTheLine) {
    open(1.0);
    EXPECT_EQ(1, ComWrtByte(kPort, 'M'));
    EXPECT_EQ(1, ComWrtByte(kPort, 0x100 + 'x')) << "the low byte is sent";
    EXPECT_EQ(5, ComWrt(kPort, "hello", 5));
    EXPECT_EQ(0, ComWrt(kPort, "", 0));
    EXPECT_EQ(0, ReturnRS232Err());
    EXPECT_EQ("Mxhello", pty.receive(7));
    EXPECT_EQ(RS232_InvalidParameter, ComWrt(kPort, "abc", -1));
    EXPECT_EQ(RS232_InvalidParameter, ComRd(kPort, nullptr, 3));
    EXPECT_EQ(RS232_InvalidParameter, ComRdTerm(kPort, nullptr, 3, 13));
    EXPECT_EQ(RS232_InvalidParameter, ComRdTerm(kPort, nullptr, 3, 256));
}

// A write is always offered to the line once, however late it starts: with a
// time-out already spent (0 here; a busy machine gives the same), bytes the
// line can take go out and are counted, and no time-out is reported.
TEST_F(SerialPortTest, AWriteIsOfferedToTheLineEvenWithNoTimeLeft) {
    open(0.0);
    EXPECT_EQ(1, ComWrtByte(kPort, 'M'));
    EXPECT_EQ(0, ReturnRS232Err());
    EXPECT_EQ(5, ComWrt(kPort, "hello", 5));
    EXPECT_EQ(0, ReturnRS232Err());
    EXPECT_EQ("Mhello", pty.receive(6));
}

TEST_F(SerialPortTest, WriteHeldByTheLineTimesOutAndCloseDiscardsIt) {
    open(0.3);
    // Nobody reads the master side: the line fills up and holds the rest.
    const std::string data = pattern(4 << 20);
    Journal j;
    auto t0 = Clock::now();
    int n = ComWrt(kPort, data.data(), static_cast<int>(data.size()));
    EXPECT_GE(since(t0), 0.3);
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_GE(n, 0);
    EXPECT_LT(n, static_cast<int>(data.size()));
    EXPECT_EQ(std::vector<double>{0.3}, timeOuts()) << "one time-out, the port's";
    // A close that waited for the held output would wait for ever (nobody
    // reads) or the driver's closing wait, 30 s by default.
    t0 = Clock::now();
    EXPECT_EQ(0, CloseCom(kPort));
    EXPECT_LT(since(t0), 20.0) << "the close does not wait for the held output";
    std::string drained = pty.receive(0);
    EXPECT_LE(drained.size(), static_cast<size_t>(n)) << "bytes not written were discarded";
    EXPECT_EQ(data.substr(0, drained.size()), drained);
}

// The reads below have a time-out far longer than the guard: one that waited
// for it instead of seeing the loss would fail, whatever the load.
TEST_F(SerialPortTest, HangUpGivesPortLostWithoutWaiting) {
    open(4 * kPatience);
    Journal j;
    pty.hangUp();
    char buf[8];
    auto t0 = Clock::now();
    EXPECT_EQ(RS232_PortLost, ComRdTerm(kPort, buf, 7, 13));
    EXPECT_LT(since(t0), kPatience);
    EXPECT_TRUE(timeOuts().empty());
    EXPECT_EQ(RS232_PortLost, ReturnRS232Err());
    EXPECT_EQ(RS232_PortLost, ComWrtByte(kPort, 'M'));
    EXPECT_NE(0, GetComStat(kPort));
    EXPECT_EQ(RS232_PortLost, FlushInQ(kPort));
    EXPECT_EQ(0, CloseCom(kPort));
    EXPECT_EQ(RS232_PortNotOpen, CloseCom(kPort));
}

// Bytes that arrived before the line hung up stay readable once the loss is
// known; only then do reads report it.
TEST_F(SerialPortTest, BytesReceivedBeforeAHangUpAreStillRead) {
    open(4 * kPatience);
    pty.send("#@abc\rline\rtail");
    ASSERT_TRUE(waitForQueue(kPort, 15));
    pty.hangUp();
    auto t0 = Clock::now();
    while (GetComStat(kPort) == 0 && since(t0) < kPatience)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(RS232_PortLost, GetComStat(kPort)) << "the loss is known";
    char buf[16] = {};
    EXPECT_EQ(2, ComRd(kPort, buf, 2));
    EXPECT_EQ(RS232_NoError, ReturnRS232Err());
    EXPECT_EQ("#@", std::string(buf, 2));
    EXPECT_EQ(3, ComRdTerm(kPort, buf, 15, 13));
    EXPECT_EQ("abc", std::string(buf, 3));
    EXPECT_EQ(4, ComRdTerm(kPort, buf, 15, 13));
    EXPECT_EQ("line", std::string(buf, 4));
    // What is left holds no terminator, and is fewer bytes than asked.
    EXPECT_EQ(RS232_PortLost, ComRd(kPort, buf, 8));
    EXPECT_EQ(RS232_PortLost, ReturnRS232Err());
    EXPECT_EQ("tail", std::string(buf, 4));
    EXPECT_EQ(RS232_PortLost, ComRdTerm(kPort, buf, 15, 13));
}

TEST_F(SerialPortTest, HangUpDuringAReadEndsItEarly) {
    open(4 * kPatience);
    Journal j;
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pty.hangUp();
    });
    char buf[16];
    auto t0 = Clock::now();
    int n = ComRd(kPort, buf, 11);
    double waited = since(t0);
    later.join();
    EXPECT_EQ(RS232_PortLost, n);
    EXPECT_EQ(RS232_PortLost, ReturnRS232Err());
    EXPECT_LT(waited, kPatience);
    EXPECT_TRUE(timeOuts().empty());
}

// ---------------------------------------------------------------------------
// Against the simulated unit, with the program's sequences.

class SerialUnitTest : public ::testing::Test {
protected:
    static constexpr int kPort = 45;
    void start(const r6tsim::Options &o = r6tsim::Options()) {
        unit = std::make_unique<r6tsim::Unit>(o);
        ASSERT_TRUE(unit->start());
        ::setenv(comVar(kPort).c_str(), unit->slavePath().c_str(), 1);
    }
    void TearDown() override {
        CloseCom(kPort);
        ::unsetenv(comVar(kPort).c_str());
        if (unit)
            unit->stop();
    }
    void open() {
        ASSERT_EQ(0, OpenComConfig(kPort, "", 115200, 0, 8, 1, 40000, 512));
        ASSERT_EQ(0, SetComTime(kPort, 1.0));
        ASSERT_EQ(0, SetXMode(kPort, 0));
        ASSERT_EQ(0, SetCTSMode(kPort, 1));
        ASSERT_EQ(0, ReturnRS232Err());
    }
    // Flush, wait for a clean port, write: the program's way of sending a command.
    void send(char c) {
        ASSERT_EQ(0, FlushInQ(kPort));
        ASSERT_EQ(0, GetComStat(kPort));
        ASSERT_EQ(1, ComWrtByte(kPort, c));
        ASSERT_EQ(0, ReturnRS232Err());
    }
    std::string line(int terminator = 13) {
        char buf[4096] = {};
        int n = ComRdTerm(kPort, buf, 4095, terminator);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
    std::unique_ptr<r6tsim::Unit> unit;
};

TEST_F(SerialUnitTest, MenuReadThroughTheLayer) {
    start();
    open();
    send('M');
    EXPECT_EQ("M", line());
    line();
    EXPECT_EQ("KORVANEL R-6T v4.2", line());
    for (int i = 4; i <= 11; ++i) {
        EXPECT_FALSE(line().empty()) << "line " << i;
        EXPECT_EQ(0, ReturnRS232Err()) << "line " << i;
    }
    EXPECT_EQ("M", unit->receivedText());
}

TEST_F(SerialUnitTest, TheLineStaysUsableAcrossOpensAndCloses) {
    start();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        open();
        send('M');
        EXPECT_EQ("M", line());
        ASSERT_EQ(0, CloseCom(kPort));
    }
    EXPECT_EQ("MMM", unit->receivedText());
}

TEST_F(SerialUnitTest, SilentUnitCostsOneTimeOutPerRead) {
    r6tsim::Options o;
    o.silent = true;
    start(o);
    open();
    send('M');
    Journal j;
    auto t0 = Clock::now();
    EXPECT_EQ("", line());
    EXPECT_GE(since(t0), 1.0);
    EXPECT_EQ(RS232_Timeout, ReturnRS232Err());
    EXPECT_EQ("{1}", probe::journalText()) << "one time-out, the port's";
}

TEST_F(SerialUnitTest, BinaryFramesArriveInOrderWithoutFlushes) {
    r6tsim::Options o;
    o.mode = 3;
    o.frequency = 350;
    start(o);
    open();
    send('1');
    ASSERT_EQ("1", line());
    ASSERT_EQ("#R", line('$'));
    send('S');
    ASSERT_EQ("#R", line('$'));
    int previous = -1;
    for (int i = 0; i < 300; ++i) {
        unsigned char f[11];
        ASSERT_EQ(11, ComRd(kPort, reinterpret_cast<char *>(f), 11)) << i;
        ASSERT_EQ('#', f[0]);
        ASSERT_EQ('@', f[1]);
        int counter = f[2] * 256 + f[3];
        if (previous >= 0) {
            ASSERT_EQ((previous + 1) & 0xFFFF, counter) << "frame " << i << " lost or repeated";
        }
        previous = counter;
    }
    send('A');
    send(' ');
    auto t0 = Clock::now();
    while (unit->measuring() && since(t0) < kPatience)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(unit->measuring());
}

TEST_F(SerialUnitTest, UnitHangUpGivesPortLost) {
    start();
    open();
    send('M');
    EXPECT_EQ("M", line());
    unit->hangUp();
    Journal j;
    char buf[4096];
    int n = 0;
    // The rest of the menu may still be read; then the loss shows, and no
    // read waits for its time-out.
    for (int i = 0; i < 20 && n >= 0; ++i)
        n = ComRdTerm(kPort, buf, 4095, 13);
    EXPECT_EQ(RS232_PortLost, n);
    EXPECT_TRUE(timeOuts().empty());
    EXPECT_EQ(0, CloseCom(kPort));
}

}  // namespace
