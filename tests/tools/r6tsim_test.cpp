// The simulated unit, driven through the slave side of its pseudo-terminal
// the way the program drives a unit: one command byte at a time, the input
// flushed before each.

#include "tools/r6tsim/r6tsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using r6tsim::Options;

// Seconds on the steady clock, used to bracket the times the unit records for each byte.
double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The test's end of the unit's pseudo-terminal. Bytes read from the non-blocking descriptor
// collect in pending_, and line, bytes and drain each take their result from the front of it.
class Link {
public:
    explicit Link(const std::string &path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // errno is saved at once so a later failure message can show why the open failed.
        err_ = errno;
    }
    ~Link() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    int error() const { return err_; }

    // Discards what is waiting, then writes the bytes.
    void send(const std::string &bytes) {
        // Flushing first keeps replies to earlier bytes, and stream data, from being read as the
        // answer to these.
        flush();
        write(bytes);
    }
    void write(const std::string &bytes) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        (void)n;
    }
    void flush() {
        ::tcflush(fd_, TCIFLUSH);
        pending_.clear();
    }
    // One line without its CR, or nothing when none ends within the time
    // (by default a guard against a hang only).
    std::optional<std::string> line(double seconds = 30.0) {
        // One deadline covers the whole line, unlike Process::line, which waits per byte.
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            // Only CR ends a line; an LF stays in the text.
            size_t cr = pending_.find('\r');
            if (cr != std::string::npos) {
                std::string l = pending_.substr(0, cr);
                pending_.erase(0, cr + 1);
                return l;
            }
            // On a timeout, end-of-file or error it returns nothing. Partial text stays in
            // pending_ for the next call.
            if (!fill(deadline))
                return std::nullopt;
        }
    }
    std::vector<std::string> lines(int count, double seconds = 30.0) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            auto l = line(seconds);
            // Stops at the first missing line, so the size of the result tells how many arrived in
            // time.
            if (!l)
                break;
            out.push_back(*l);
        }
        return out;
    }
    // Exactly count bytes, or what came before the time ran out.
    std::string bytes(size_t count, double seconds = 30.0) {
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (pending_.size() < count && fill(deadline)) {
        }
        // substr stops at the end of pending_, so a timeout yields fewer than count bytes.
        std::string b = pending_.substr(0, count);
        pending_.erase(0, b.size());
        return b;
    }
    // Everything until nothing came for quietSeconds. Once the unit has
    // taken a byte (settle) what it answered is in the line: a poll that
    // finds nothing first takes in what the terminal still has on its way.
    std::string drain(double quietSeconds = 0.3) {
        for (;;) {
            auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quietSeconds));
            // Each successful fill restarts the quiet window. The result comes only after
            // quietSeconds with no input, so a stream that is still running keeps drain reading.
            if (!fill(deadline)) {
                std::string all = pending_;
                pending_.clear();
                return all;
            }
        }
    }
    // Waits for the unit to hang up, throwing away any data that comes meanwhile. POLLHUP,
    // POLLERR, end-of-file or a read error count as a hang-up. With 0 seconds it polls once
    // without waiting.
    bool hungUp(double seconds) {
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            // Clamped at 0, because a negative poll timeout would wait forever.
            if (::poll(&p, 1, std::max(0, left)) > 0) {
                if (p.revents & (POLLHUP | POLLERR))
                    return true;
                char buf[256];
                if (::read(fd_, buf, sizeof buf) <= 0)
                    return true;
            }
            if (Clock::now() >= deadline)
                return false;
        }
    }

private:
    bool fill(Clock::time_point deadline) {
        for (;;) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            // A deadline already past fails at once; one with 0 ms left still gets a poll that
            // does not wait.
            if (left < 0)
                return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0)
                return false;
            // A hang-up or error without readable data ends the fill.
            if (!(p.revents & POLLIN))
                return false;
            char buf[4096];
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                pending_.append(buf, static_cast<size_t>(n));
                return true;
            }
            // With O_NONBLOCK a read can still give EAGAIN after poll, and EINTR can interrupt it;
            // both retry. End-of-file and other errors fail.
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return false;
        }
    }

    int fd_ = -1;
    int err_ = 0;
    std::string pending_;
};

// Each test gets a Unit and a Link to its slave side from start(). Tests that loop over cases call
// TearDown() themselves before the next start() replaces both.
class SimTest : public ::testing::Test {
protected:
    void start(const Options &o = Options()) {
        unit = std::make_unique<r6tsim::Unit>(o);
        // An ASSERT here returns only from start(), not from the test that called it.
        ASSERT_TRUE(unit->start());
        link = std::make_unique<Link>(unit->slavePath());
        ASSERT_TRUE(link->ok());
    }
    void TearDown() override {
        // The link is closed before the unit stops.
        link.reset();
        if (unit)
            unit->stop();
    }
    std::vector<std::string> menu() {
        link->send("M");
        // The 11 lines are the echoed "M" and the ten that follow it.
        return link->lines(11);
    }
    // Starts the binary stream: '1' echoed and acknowledged, then 'S'
    // acknowledged; the frames follow.
    void startFrames() {
        link->send("1");
        ASSERT_EQ("1", link->line());
        // bytes(), not line(): the acknowledgement has no CR after it.
        ASSERT_EQ("#R$", link->bytes(3));
        link->send("S");
        ASSERT_EQ("#R$", link->bytes(3));
    }
    // Waits until the unit has taken the bytes sent so far and written what
    // it answered to them.
    void settle(size_t receivedCount) {
        auto t0 = Clock::now();
        // received() grows as the unit takes bytes. It is checked every 2 ms for up to 30 s.
        while (unit->received().size() < receivedCount && Clock::now() - t0 < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(receivedCount, unit->received().size());
    }
    std::unique_ptr<r6tsim::Unit> unit;
    std::unique_ptr<Link> link;
};

// ---------------------------------------------------------------------------

TEST_F(SimTest, MenuHasElevenLinesInTheProgramsPatterns) {
    struct Case {
        const char *what;
        void (*set)(Options &);
        const char *identity, *channels, *range, *mode, *frequency;
        float rangeValue;
    } cases[] = {
        {"defaults", [](Options &) {}, "KORVANEL R-6T v4.2", " [2] Set Active Channels (XYZB- Active)",
         " [4] Sensor Range (1.5g)", " [5] Display Mode (Gra)", " [7] Set Output Frequency (100Hz)", 1.5f},
        {"6 g range, binary, 20 Hz", [](Options &o) { o.calibre = 2, o.mode = 3, o.frequency = 20; },
         "KORVANEL R-6T v4.2", " [2] Set Active Channels (XYZB- Active)", " [4] Sensor Range (6g)",
         " [5] Display Mode (Bin)", " [7] Set Output Frequency (20Hz)", 6.0f},
        {"other range, raw", [](Options &o) { o.calibre = 0, o.mode = 2; }, "KORVANEL R-6T v4.2",
         " [2] Set Active Channels (XYZB- Active)", " [4] Sensor Range (2g)", " [5] Display Mode (Raw)",
         " [7] Set Output Frequency (100Hz)", 2.0f},
        {"degrees, three channels, 350 Hz", [](Options &o) { o.mode = 4, o.channels = "XYZ--", o.frequency = 350; },
         "KORVANEL R-6T v4.2", " [2] Set Active Channels (XYZ-- Active)", " [4] Sensor Range (1.5g)",
         " [5] Display Mode (Deg)", " [7] Set Output Frequency (350Hz)", 1.5f},
        {"another maker", [](Options &o) { o.makerWord = "Korvanel"; }, "Korvanel R-6T v4.2",
         " [2] Set Active Channels (XYZB- Active)", " [4] Sensor Range (1.5g)", " [5] Display Mode (Gra)",
         " [7] Set Output Frequency (100Hz)", 1.5f},
        {"old version", [](Options &o) { o.version = "3.9"; }, "KORVANEL R-6T v3.9",
         " [2] Set Active Channels (XYZB- Active)", " [4] Sensor Range (1.5g)", " [5] Display Mode (Gra)",
         " [7] Set Output Frequency (100Hz)", 1.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        c.set(o);
        start(o);
        std::vector<std::string> l = menu();
        ASSERT_EQ(11u, l.size());
        EXPECT_EQ("M", l[0]);
        EXPECT_EQ(c.identity, l[2]);
        EXPECT_EQ(c.channels, l[5]);
        EXPECT_EQ(c.range, l[7]);
        EXPECT_EQ(c.mode, l[8]);
        EXPECT_EQ(c.frequency, l[10]);
        // Only the indices checked above have fixed text; these lines must just be non-empty.
        for (int i : {1, 3, 4, 6, 9})
            EXPECT_FALSE(l[static_cast<size_t>(i)].empty()) << "line " << i + 1;
        // drain() returns only after 0.3 s of silence, so any 12th line would show up here.
        EXPECT_EQ("", link->drain()) << "nothing after the eleventh line";

        // The program's own patterns read them.
        char word[16] = {}, version[8] = {}, mask[8] = {}, modeText[4] = {};
        float range = 0;
        int frequency = 0;
        EXPECT_EQ(2, std::sscanf(l[2].c_str(), "%15s R-6T v%7s", word, version));
        EXPECT_EQ(o.makerWord, word);
        EXPECT_EQ(o.version, version);
        EXPECT_EQ(1, std::sscanf(l[5].c_str(), " [2] Set Active Channels (%7s Active)", mask));
        EXPECT_EQ(o.channels, mask);
        EXPECT_EQ(1, std::sscanf(l[7].c_str(), " [4] Sensor Range (%fg)", &range));
        // Comparing floats exactly is sound here: "1.5", "6" and "2" each scan to exactly 1.5f,
        // 6.0f and 2.0f.
        EXPECT_EQ(c.rangeValue, range);
        EXPECT_EQ(1, std::sscanf(l[8].c_str(), " [5] Display Mode (%3s)", modeText));
        EXPECT_EQ(1, std::sscanf(l[10].c_str(), " [7] Set Output Frequency (%dHz)", &frequency));
        EXPECT_EQ(o.frequency, frequency);
        // Stops this case's unit before the next start() replaces it.
        TearDown();
    }
}

TEST_F(SimTest, InvalidOptionsDoNotStart) {
    struct Case {
        const char *what;
        void (*set)(Options &);
    } cases[] = {
        {"frequency outside the table", [](Options &o) { o.frequency = 33; }},
        {"empty table", [](Options &o) { o.frequencies.clear(); }},
        {"mode 0", [](Options &o) { o.mode = 0; }},
        {"mode 5", [](Options &o) { o.mode = 5; }},
        {"short channel mask", [](Options &o) { o.channels = "XYZ"; }},
        {"negative step", [](Options &o) { o.thresholdStepMv = -1; }},
        {"skip beyond the counter's range", [](Options &o) { o.skipSamples = 65536; }},
        {"negative skip", [](Options &o) { o.skipSamples = -1; }},
        {"skip after -2 frames", [](Options &o) { o.skipAfterFrames = -2; }},
    };
    // start() must refuse each options set, so no link is opened.
    for (const Case &c : cases) {
        Options o;
        c.set(o);
        r6tsim::Unit u(o);
        EXPECT_FALSE(u.start()) << c.what;
    }
}

TEST_F(SimTest, ChannelAnswersSetTheMask) {
    struct Case {
        const char *answers;
        // One y/n answer per channel. The mask keeps the letters X, Y, Z, B, R for a y and puts
        // '-' for an n; for example, "ynyny" gives "X-Z-R".
        const char *mask;
    } cases[] = {{"yyyyn", "XYZB-"}, {"yyynn", "XYZ--"}, {"nnnnn", "-----"}, {"ynyny", "X-Z-R"}, {"yyyyy", "XYZBR"}};
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers);
        // Only the echo of '2' is read. Any replies to the answers are flushed by the next send.
        link->send("2");
        EXPECT_EQ("2", link->line());
        for (const char *a = c.answers; *a; ++a)
            link->send(std::string(1, *a));
        std::vector<std::string> l = menu();
        ASSERT_EQ(11u, l.size()) << "back at the main menu";
        EXPECT_EQ(std::string(" [2] Set Active Channels (") + c.mask + " Active)", l[5]);
        EXPECT_EQ(c.mask, unit->channels());
    }
}

TEST_F(SimTest, RangeAndModeDigits) {
    struct Case {
        const char *bytes;
        int line;              // index of the menu line that shows it
        const char *expected;
    } cases[] = {
        {"42", 7, " [4] Sensor Range (6g)"},   {"41", 7, " [4] Sensor Range (1.5g)"},
        {"53", 8, " [5] Display Mode (Bin)"},  {"52", 8, " [5] Display Mode (Raw)"},
        {"54", 8, " [5] Display Mode (Deg)"},  {"51", 8, " [5] Display Mode (Gra)"},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        link->send(std::string(1, c.bytes[0]));
        EXPECT_EQ(std::string(1, c.bytes[0]), link->line()) << "the echo";
        link->send(std::string(1, c.bytes[1]));
        std::vector<std::string> l = menu();
        ASSERT_EQ(11u, l.size());
        EXPECT_EQ(c.expected, l[static_cast<size_t>(c.line)]);
    }
    // The last range and mode cases sent '1', so both end at 1.
    EXPECT_EQ(1, unit->mode());
    EXPECT_EQ(1, unit->calibre());
}

TEST_F(SimTest, CalibrationDisplayThenLeave) {
    Options o;
    // Midpoint and g-width for X, Y and Z in turn.
    int calib[6] = {2000, 400, 2100, 420, 1900, 390};
    std::copy(calib, calib + 6, o.calib);
    start(o);
    link->send("3");
    // The echo, two lines not checked here, then one line per axis.
    std::vector<std::string> l = link->lines(6);
    ASSERT_EQ(6u, l.size());
    EXPECT_EQ("3", l[0]);
    EXPECT_EQ("X Midpoint: 2000 X G-Width: 400", l[3]);
    EXPECT_EQ("Y Midpoint: 2100 Y G-Width: 420", l[4]);
    EXPECT_EQ("Z Midpoint: 1900 Z G-Width: 390", l[5]);
    int mid = 0, width = 0;
    EXPECT_EQ(2, std::sscanf(l[4].c_str(), "Y Midpoint: %d Y G-Width: %d", &mid, &width));
    EXPECT_EQ(2100, mid);
    EXPECT_EQ(420, width);
    EXPECT_EQ("", link->drain());
    // 'x' leaves the display for the main menu.
    link->send("x");
    EXPECT_EQ(11u, menu().size());
    EXPECT_EQ(std::vector<int>(calib, calib + 6), unit->calib());
}

// A line is a value line when it reads as one integer; the spaces in the format skip the padding
// around it.
int valueOf(const std::string &line, bool *isNumber) {
    int v = 0;
    *isNumber = std::sscanf(line.c_str(), " %d ", &v) == 1;
    return v;
}

TEST_F(SimTest, CalibrationWizardStreamsValuesAndComputesTheCalibration) {
    Options o;
    int calib[6] = {2000, 400, 2100, 420, 1900, 390};
    std::copy(calib, calib + 6, o.calib);
    start(o);
    link->send("3");
    ASSERT_EQ(6u, link->lines(6).size());
    // The number of header lines before the first value line of steps 1 to 7. Index 0 is unused.
    const int headers[8] = {0, 3, 1, 2, 1, 2, 1, 0};
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        link->send(" ");
        // The step's header lines come first. A value line of the previous
        // step may slip in between the flush and the space.
        std::vector<std::string> l = link->lines(headers[step] + 1);
        ASSERT_EQ(static_cast<size_t>(headers[step] + 1), l.size());
        bool number;
        size_t first = 0;
        // The comma operator runs valueOf, then tests what it set. A value line left over from the
        // previous step shifts the headers by one, so one more line is read to keep the count.
        if (headers[step] > 0 && (valueOf(l[0], &number), number)) {
            first = 1;
            l.push_back(*link->line());
        }
        for (int i = 0; i < headers[step]; ++i) {
            valueOf(l[first + static_cast<size_t>(i)], &number);
            EXPECT_FALSE(number) << "header line " << l[first + static_cast<size_t>(i)];
        }
        valueOf(l.back(), &number);
        EXPECT_TRUE(number) << "value line " << l.back();
        // The user turns the axis to its maximum or minimum; values follow.
        int last = 0;
        // Eight value lines, each padded with a space at both ends; the last one is kept.
        for (int i = 0; i < 8; ++i) {
            auto v = link->line();
            ASSERT_TRUE(v);
            EXPECT_EQ(' ', (*v)[0]);
            EXPECT_EQ(' ', v->back());
            last = valueOf(*v, &number);
            EXPECT_TRUE(number);
        }
        if (step <= 6) {
            int axis = (step - 1) / 2;
            // Odd steps reach the axis maximum, midpoint plus width; even steps reach the minimum.
            // Step 3 is axis 1 at 2100 + 420 = 2520, and step 4 is 2100 − 420 = 1680. Step 7 has
            // no target.
            int target = calib[2 * axis] + (step % 2 == 1 ? 1 : -1) * calib[2 * axis + 1];
            EXPECT_NEAR(target, last, 15) << "axis " << axis;
        }
    }
    link->send(" ");
    std::vector<std::string> l = menu();
    ASSERT_EQ(11u, l.size()) << "back at the main menu after the last step";
    std::vector<int> got = unit->calib();
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(calib[i], got[static_cast<size_t>(i)], 10) << i;
}

TEST_F(SimTest, LeavingTheWizardKeepsTheCalibration) {
    start();
    link->send("3");
    ASSERT_EQ(6u, link->lines(6).size());
    link->send(" ");
    // Step 1 sends three header lines and its first value line.
    ASSERT_EQ(4u, link->lines(4).size());
    link->send("x");
    // The three bytes are '3', ' ' and 'x'.
    settle(3);
    // The first drain takes values already on the way; the second must find none.
    link->drain(0.3);
    EXPECT_EQ("", link->drain(0.3)) << "values stop";
    EXPECT_EQ(11u, menu().size());
    // The default calibration, left as it was.
    EXPECT_EQ(std::vector<int>({2048, 410, 2048, 410, 2048, 410}), unit->calib());
}

TEST_F(SimTest, ThresholdSubMenu) {
    struct Case {
        int start, step, raises;
    } cases[] = {{5000, 100, 3}, {6900, 100, 2}, {5000, 0, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        Options o;
        o.thresholdMv = c.start;
        o.thresholdStepMv = c.step;
        start(o);
        link->send("6");
        EXPECT_EQ("6", link->line());
        link->send("x");
        link->send("x");
        // After the two 'x', six lines come, the last showing the threshold.
        std::vector<std::string> l = link->lines(6);
        ASSERT_EQ(6u, l.size());
        EXPECT_EQ("Millivolts: " + std::to_string(c.start), l[5]);
        EXPECT_EQ("", link->drain()) << "six lines, no more";
        for (int i = 1; i <= c.raises; ++i) {
            link->send("i");
            // Each 'i' raises the threshold by one step. The reply ends with a space, which the
            // sixth line of the listing does not have.
            EXPECT_EQ("Millivolts: " + std::to_string(c.start + i * c.step) + " ", link->line());
        }
        EXPECT_EQ(c.start + c.raises * c.step, unit->thresholdMv());
        link->send("x");
        EXPECT_EQ(11u, menu().size()) << "left the sub-menu";
        TearDown();
    }
}

TEST_F(SimTest, FrequencyStepsThroughTheTableAndStopsAtItsEnds) {
    struct Case {
        int start;
        const char *steps;
        std::vector<int> reported;
    } cases[] = {
        {100, "dddd", {50, 25, 20, 10}},
        {2, "ddd", {1, 1, 1}},
        {300, "iii", {350, 350, 350}},
        {100, "iid", {150, 190, 150}},
        {1, "i", {2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        Options o;
        o.frequency = c.start;
        start(o);
        link->send("7");
        EXPECT_EQ("7", link->line());
        // Entering the sub-menu shows the current frequency.
        EXPECT_EQ(": = " + std::to_string(c.start) + "Hz", link->line());
        for (size_t i = 0; c.steps[i]; ++i) {
            link->send(std::string(1, c.steps[i]));
            auto l = link->line();
            ASSERT_TRUE(l);
            int f = 0;
            EXPECT_EQ(1, std::sscanf(l->c_str(), ": = %dHz", &f));
            EXPECT_EQ(c.reported[i], f);
        }
        link->send("x");
        // Leaving repeats the final value once more.
        EXPECT_EQ(": = " + std::to_string(c.reported.back()) + "Hz", link->line()) << "one more line on leaving";
        std::vector<std::string> l = menu();
        ASSERT_EQ(11u, l.size());
        EXPECT_EQ(" [7] Set Output Frequency (" + std::to_string(c.reported.back()) + "Hz)", l[10]);
        EXPECT_EQ(c.reported.back(), unit->frequency());
        TearDown();
    }
}

// The g form: two decimals per value, and no sign on B.
const std::regex kTextLine(R"(X=-?\d+\.\d\dY=-?\d+\.\d\dZ=-?\d+\.\d\dB=\d+\.\d\d)");

TEST_F(SimTest, TextMeasurementLinesAtTheOutputFrequency) {
    Options o;
    o.frequency = 50;
    start(o);
    link->send("1");
    EXPECT_EQ("1", link->line());
    for (int i = 0; i < 20; ++i) {
        auto l = link->line();
        ASSERT_TRUE(l);
        ASSERT_TRUE(std::regex_match(*l, kTextLine)) << *l;
        float x, y, z, b;
        ASSERT_EQ(4, std::sscanf(l->c_str(), "X=%fY=%fZ=%fB=%f\n", &x, &y, &z, &b));
        // Together, X, Y and Z must come to about 1 g.
        EXPECT_NEAR(1.0, std::sqrt(x * x + y * y + z * z), 0.06) << *l;
        EXPECT_NEAR(4.0, b, 0.15) << *l;
    }
    EXPECT_TRUE(unit->measuring());
    // 50 lines a second: 100 lines take about two seconds. A line is never
    // sent before its time, so only a reader far behind could see them faster.
    link->flush();
    ASSERT_TRUE(link->line());
    auto t0 = Clock::now();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(link->line()) << i;
    double span = std::chrono::duration<double>(Clock::now() - t0).count();
    EXPECT_GT(span, 1.4);
    EXPECT_LT(span, 30.0);

    link->send(" ");
    // The two bytes are '1' and ' '.
    settle(2);
    link->drain(0.2);
    EXPECT_EQ("", link->drain(0.3)) << "the space ends measuring";
    EXPECT_FALSE(unit->measuring());
    EXPECT_EQ(11u, menu().size());
}

TEST_F(SimTest, RawAndDegreeModesStreamTextToo) {
    // Modes 2 and 4 send the same X=, Y=, Z=, B= fields, with numbers that do not fit the
    // two-decimal g form.
    for (int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        Options o;
        o.mode = mode;
        start(o);
        link->send("1");
        EXPECT_EQ("1", link->line());
        auto l = link->line();
        ASSERT_TRUE(l);
        float x, y, z, b;
        EXPECT_EQ(4, std::sscanf(l->c_str(), "X=%fY=%fZ=%fB=%f", &x, &y, &z, &b)) << *l;
        EXPECT_FALSE(std::regex_match(*l, kTextLine)) << "not the g form: " << *l;
        TearDown();
    }
}

TEST_F(SimTest, BinaryFramesCarryTheActiveAxes) {
    struct Case {
        const char *channels;
        std::vector<int> axes;
    } cases[] = {{"XYZB-", {0, 1, 2}}, {"X----", {0}}, {"-Y---", {1}}, {"--Z--", {2}},
                 {"X-Z--", {0, 2}},    {"-YZB-", {1, 2}}, {"XY---", {0, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channels);
        Options o;
        o.mode = 3;
        o.frequency = 200;
        o.channels = c.channels;
        // Far-apart midpoints tell the axes apart.
        int calib[6] = {10000, 1000, 30000, 1000, 50000, 1000};
        std::copy(calib, calib + 6, o.calib);
        start(o);
        ASSERT_NO_FATAL_FAILURE(startFrames());
        // 2 header, 2 counter, 2 per axis and a trailing byte; three axes give 11.
        const size_t size = 2 * c.axes.size() + 5;
        for (int k = 0; k < 40; ++k) {
            std::string f = link->bytes(size);
            ASSERT_EQ(size, f.size());
            ASSERT_EQ('#', f[0]);
            ASSERT_EQ('@', f[1]);
            auto u = [&](size_t i) { return static_cast<unsigned char>(f[i]); };
            EXPECT_EQ(k, u(2) * 256 + u(3)) << "running counter, high byte first";
            double modulus = 0;
            for (size_t a = 0; a < c.axes.size(); ++a) {
                int raw = u(4 + 2 * a) * 256 + u(5 + 2 * a);
                int axis = c.axes[a];
                double g = (raw - calib[2 * axis]) / static_cast<double>(calib[2 * axis + 1]);
                EXPECT_LE(std::fabs(g), 1.1) << "slot " << a << " holds axis " << axis;
                modulus += g * g;
            }
            // The vector's length is known only when all three axes are present.
            if (c.axes.size() == 3) {
                EXPECT_NEAR(1.0, std::sqrt(modulus), 0.05);
            }
        }
        EXPECT_GE(unit->framesSent(), 40u);
        // 'A' stops the frames but leaves the unit measuring. The bytes taken so far are '1', 'S'
        // and 'A', then ' ' makes 4.
        link->send("A");
        settle(3);
        link->drain(0.2);
        EXPECT_EQ("", link->drain(0.3)) << "'A' stops the frames";
        EXPECT_TRUE(unit->measuring());
        link->send(" ");
        settle(4);
        EXPECT_FALSE(unit->measuring());
        EXPECT_EQ(11u, menu().size());
        TearDown();
    }
}

TEST_F(SimTest, FastFramesRunTheCounterAroundItsRange) {
    Options o;
    o.mode = 3;
    o.frequency = 1;
    // The frames are sent without the 1 Hz spacing.
    o.fastFrames = true;
    start(o);
    ASSERT_NO_FATAL_FAILURE(startFrames());
    // At 1 Hz this would take most of a day.
    int expected = 0;
    // 70000 frames pass 65536, so the counter must wrap from 65535 to 0.
    for (int k = 0; k < 70000; ++k) {
        std::string f = link->bytes(11);
        ASSERT_EQ(11u, f.size()) << k;
        ASSERT_EQ("#@", f.substr(0, 2)) << k;
        int counter = static_cast<unsigned char>(f[2]) * 256 + static_cast<unsigned char>(f[3]);
        ASSERT_EQ(expected, counter) << k;
        expected = (expected + 1) & 0xFFFF;
    }
    link->send(" ");
}

// The documented function, and every count in turn over the counter's range.
TEST_F(SimTest, SampleOfCounterIsTheDocumentedFunction) {
    struct Case {
        int axis, counter, raw;
    } cases[] = {{0, 0, 0},      {1, 0, 21845},   {2, 0, 43690},    {0, 1, 251},
                 {2, 1, 43941},  {0, 261, 65511}, {0, 262, 226},    {0, 65535, 65285},
                 {1, 65535, 21594}};
    for (const Case &c : cases)
        EXPECT_EQ(c.raw, r6tsim::sampleOfCounter(c.axis, c.counter)) << c.axis << ", " << c.counter;
    // 251 is odd, so multiplying by it modulo 65536 hits every value exactly once.
    std::vector<bool> seen(65536, false);
    for (int c = 0; c < 65536; ++c)
        seen[static_cast<size_t>(r6tsim::sampleOfCounter(1, c))] = true;
    EXPECT_EQ(65536, std::count(seen.begin(), seen.end(), true));
}

TEST_F(SimTest, CounterSamplesAreTheCountersFunction) {
    struct Case {
        const char *channels;
        std::vector<int> axes;
        int first;
    } cases[] = {{"X----", {0}, 0}, {"-YZ--", {1, 2}, 65500}, {"XYZB-", {0, 1, 2}, 300}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channels);
        Options o;
        o.mode = 3;
        o.channels = c.channels;
        o.fastFrames = true;
        o.counterSamples = true;
        o.firstCounter = c.first;
        start(o);
        ASSERT_NO_FATAL_FAILURE(startFrames());
        const size_t size = 2 * c.axes.size() + 5;
        for (int k = 0; k < 100; ++k) {
            std::string f = link->bytes(size);
            ASSERT_EQ(size, f.size()) << k;
            ASSERT_EQ("#@", f.substr(0, 2)) << k;
            auto u = [&](size_t i) { return static_cast<unsigned char>(f[i]); };
            const int counter = (c.first + k) & 0xFFFF;
            ASSERT_EQ(counter, u(2) * 256 + u(3)) << k;
            unsigned sum = 0;
            for (size_t a = 0; a < c.axes.size(); ++a)
                ASSERT_EQ(r6tsim::sampleOfCounter(c.axes[a], counter), u(4 + 2 * a) * 256 + u(5 + 2 * a)) << k;
            // The trailing byte is the low 8 bits of the sum of every earlier byte in the frame,
            // header included.
            for (size_t i = 0; i + 1 < size; ++i)
                sum += u(i);
            ASSERT_EQ(sum & 0xFF, u(size - 1)) << "the trailing byte, " << k;
        }
        link->send(" ");
        TearDown();
    }
}

// After N frames the counter jumps by M, once; the samples are those of
// the counter they carry.
TEST_F(SimTest, SkipJumpsTheCounterOnceAfterNFrames) {
    struct Case {
        int after, skip, first;
    } cases[] = {{3, 5000, 0}, {0, 2100, 0}, {5, 65000, 1000}, {4, 0, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.after << " frames, " << c.skip << " samples");
        Options o;
        o.mode = 3;
        o.channels = "X----";
        o.fastFrames = true;
        o.counterSamples = true;
        o.firstCounter = c.first;
        o.skipAfterFrames = c.after;
        o.skipSamples = c.skip;
        start(o);
        ASSERT_NO_FATAL_FAILURE(startFrames());
        for (int k = 0; k < 12; ++k) {
            std::string f = link->bytes(7);
            ASSERT_EQ(7u, f.size()) << k;
            ASSERT_EQ("#@", f.substr(0, 2)) << k;
            auto u = [&](size_t i) { return static_cast<unsigned char>(f[i]); };
            // The offset is added once and stays; counting goes on from there.
            const int counter = (c.first + k + (k >= c.after ? c.skip : 0)) & 0xFFFF;
            EXPECT_EQ(counter, u(2) * 256 + u(3)) << k;
            EXPECT_EQ(r6tsim::sampleOfCounter(0, counter), u(4) * 256 + u(5)) << k;
        }
        link->send(" ");
        TearDown();
    }
}

TEST_F(SimTest, StartingBinaryNeedsTheSecondAcknowledgement) {
    Options o;
    o.mode = 3;
    start(o);
    link->send("1");
    EXPECT_EQ("1", link->line());
    EXPECT_EQ("#R$", link->bytes(3));
    // After the first acknowledgement the unit is already measuring but sends no frame until 'S'.
    EXPECT_EQ("", link->drain(0.3)) << "no frame before 'S'";
    EXPECT_TRUE(unit->measuring());
    link->send(" ");
    settle(2);
    EXPECT_FALSE(unit->measuring());
    EXPECT_EQ(11u, menu().size());
}

TEST_F(SimTest, MenuCommandLeavesAnySubMenuOrStream) {
    struct Case {
        const char *what;
        int mode;
        const char *bytes;   // bring the unit somewhere, each sent on its own
        bool measuring;
    } cases[] = {
        {"channel answers", 1, "2y", false}, {"range", 1, "4", false},       {"mode", 1, "5", false},
        {"threshold", 1, "6xx", false},      {"frequency", 1, "7d", false},  {"calibration wizard", 1, "3 ", false},
        {"text stream", 1, "1", true},       {"binary stream", 3, "1S", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.mode = c.mode;
        start(o);
        for (const char *b = c.bytes; *b; ++b)
            link->send(std::string(1, *b));
        // All the bytes must be taken before measuring() is read.
        settle(std::strlen(c.bytes));
        EXPECT_EQ(c.measuring, unit->measuring());
        // A stream may still deliver a little before the menu: the menu is
        // what the output ends with.
        link->send("M");
        // Stream bytes queued before 'M' arrive ahead of the menu.
        settle(std::strlen(c.bytes) + 1);
        std::string all = link->drain();
        std::vector<std::string> parts;
        // Splits at each CR. Text after the last CR is left out, which is why the last byte is
        // checked.
        for (size_t at = 0, cr; (cr = all.find('\r', at)) != std::string::npos; at = cr + 1)
            parts.push_back(all.substr(at, cr - at));
        ASSERT_GE(parts.size(), 11u);
        EXPECT_EQ('\r', all.back()) << "nothing after the menu";
        std::vector<std::string> l(parts.end() - 11, parts.end());
        // A partial stream line can share the echo's line, so only its last byte is checked.
        EXPECT_EQ('M', l[0].back());
        EXPECT_EQ("KORVANEL R-6T v4.2", l[2]);
        // Compared with the unit's frequency because "7d" changed it.
        EXPECT_EQ(" [7] Set Output Frequency (" + std::to_string(unit->frequency()) + "Hz)", l[10]);
        EXPECT_EQ("", link->drain()) << "streams and value lines have stopped";
        EXPECT_FALSE(unit->measuring());
        TearDown();
    }
}

// ---------------------------------------------------------------------------
// Fault modes.

TEST_F(SimTest, SilentUnitAnswersNothingButRecordsEverything) {
    Options o;
    o.silent = true;
    start(o);
    link->send("M");
    link->send("1");
    EXPECT_EQ("", link->drain(0.5));
    settle(2);
    // The bytes are recorded in the order they were received, even though nothing is answered.
    EXPECT_EQ("M1", unit->receivedText());
}

TEST_F(SimTest, StopsAnsweringAfterSomeLines) {
    struct Case {
        int limit;
        size_t first, second;   // lines answered to two 'M'
    } cases[] = {{3, 3, 0}, {0, 0, 0}, {13, 11, 2}, {22, 11, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        Options o;
        o.stopAfterLines = c.limit;
        start(o);
        link->send("M");
        settle(1);
        // A short timeout, since missing lines are expected.
        EXPECT_EQ(c.first, link->lines(11, 0.5).size());
        link->send("M");
        settle(2);
        EXPECT_EQ(c.second, link->lines(11, 0.5).size());
        EXPECT_EQ("", link->drain(0.2));
        TearDown();
    }
}

TEST_F(SimTest, GarbledMeasurementLinesKeepTheirEnds) {
    Options o;
    o.garbleLines = true;
    o.frequency = 100;
    start(o);
    std::vector<std::string> l = menu();
    ASSERT_EQ(11u, l.size());
    EXPECT_EQ("KORVANEL R-6T v4.2", l[2]) << "the menu stays clean";
    link->send("1");
    EXPECT_EQ("1", link->line());
    for (int i = 0; i < 30; ++i) {
        auto m = link->line();
        ASSERT_TRUE(m) << "each garbled line still ends with CR";
        EXPECT_FALSE(std::regex_match(*m, kTextLine)) << *m;
        // Garbled lines stay longer than 15 characters.
        EXPECT_GT(m->size(), 15u);
    }
}

TEST_F(SimTest, BadFramesHaveAWrongHeaderAndTheRightLength) {
    Options o;
    o.mode = 3;
    o.frequency = 350;
    o.badFrameEvery = 3;
    start(o);
    ASSERT_NO_FATAL_FAILURE(startFrames());
    bool firstWrong = false, secondWrong = false;
    for (int k = 1; k <= 30; ++k) {
        std::string f = link->bytes(11);
        ASSERT_EQ(11u, f.size());
        bool good = f[0] == '#' && f[1] == '@';
        // With badFrameEvery 3 and k counted from 1, frames 3, 6, 9 and so on are bad. The counter
        // beside them still runs from 0.
        EXPECT_EQ(k % 3 != 0, good) << "frame " << k;
        if (!good) {
            EXPECT_TRUE((f[0] == '#') != (f[1] == '@')) << "one header byte wrong";
            firstWrong |= f[0] != '#';
            secondWrong |= f[1] != '@';
        }
        EXPECT_EQ(k - 1, static_cast<unsigned char>(f[2]) * 256 + static_cast<unsigned char>(f[3]));
    }
    EXPECT_TRUE(firstWrong);
    EXPECT_TRUE(secondWrong);
}

TEST_F(SimTest, DroppedBytesAreEveryNthOfTheCleanOutput) {
    start();
    link->send("M");
    settle(1);
    std::string clean = link->drain();
    ASSERT_GT(clean.size(), 200u);
    TearDown();
    for (int every : {5, 2, 1000}) {
        SCOPED_TRACE(every);
        Options o;
        o.dropByteEvery = every;
        start(o);
        link->send("M");
        settle(1);
        std::string expected;
        // The positions are counted from 1. With every = 5, clean[4], clean[9] and so on are
        // dropped.
        for (size_t i = 0; i < clean.size(); ++i)
            if ((i + 1) % static_cast<size_t>(every) != 0)
                expected.push_back(clean[i]);
        EXPECT_EQ(expected, link->drain());
        TearDown();
    }
}

// After the last line, or frame, the unit sends nothing more and hangs up
// once the reader has taken everything: never before.
TEST_F(SimTest, HangsUpOnceTheReaderTookItsLastLine) {
    Options o;
    // 11 lines for the first menu and 2 of the second.
    o.hangUpAfterLines = 13;
    start(o);
    link->send("M");
    EXPECT_EQ(11u, link->lines(11).size());
    link->send("M");
    // Lines the unit sent before it hung up would be lost with the line: the
    // two last ones are still there to read, and nothing after them.
    settle(2);
    // The 12th and 13th lines are the echo and the banner.
    EXPECT_EQ((std::vector<std::string>{"M", "==== 3-Axis Accelerometer ===="}), link->lines(2));
    EXPECT_TRUE(link->hungUp(30.0));
}

TEST_F(SimTest, HangsUpOnceTheReaderTookItsLastFrame) {
    Options o;
    o.mode = 3;
    o.channels = "X----";
    o.hangUpAfterFrames = 5;
    start(o);
    ASSERT_NO_FATAL_FAILURE(startFrames());
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        std::string f = link->bytes(7);
        ASSERT_EQ(7u, f.size());
        EXPECT_EQ('#', f[0]);
        EXPECT_EQ(k, static_cast<unsigned char>(f[2]) * 256 + static_cast<unsigned char>(f[3]));
    }
    EXPECT_TRUE(link->hungUp(30.0));
    EXPECT_EQ(5u, unit->framesSent());
}

TEST_F(SimTest, HangUpNow) {
    start();
    // A unit that is up does not hang up.
    EXPECT_FALSE(link->hungUp(0.1));
    unit->hangUp();
    EXPECT_TRUE(link->hungUp(5.0));
}

TEST_F(SimTest, StartsAgainAfterAHangUp) {
    Options o;
    o.hangUpAfterLines = 1;
    start(o);
    link->send("M");
    EXPECT_EQ("M", link->line());
    EXPECT_TRUE(link->hungUp(30.0));
    // Starting again gives a new pseudo-terminal, so the old link is replaced.
    ASSERT_TRUE(unit->start()) << "a new line";
    link = std::make_unique<Link>(unit->slavePath());
    ASSERT_TRUE(link->ok()) << unit->slavePath() << ": " << std::strerror(link->error());
    EXPECT_FALSE(link->hungUp(0.0));
    link->send("7");
    EXPECT_EQ("7", link->line());
    // The same limit of one line holds again: the echo of '7' is it.
    EXPECT_TRUE(link->hungUp(30.0)) << "the same options again";
    // The new start begins a new record.
    EXPECT_EQ("7", unit->receivedText()) << "a fresh record";
}

// ---------------------------------------------------------------------------

TEST_F(SimTest, RecordsEveryByteWithItsTime) {
    start();
    double before = now();
    link->send("M");
    settle(1);
    double between = now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Two bytes in one write, recorded as two entries.
    link->send("x7");
    settle(3);
    double after = now();
    std::vector<r6tsim::ReceivedByte> r = unit->received();
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ('M', r[0].byte);
    EXPECT_EQ('x', r[1].byte);
    EXPECT_EQ('7', r[2].byte);
    EXPECT_GE(r[0].time, before);
    EXPECT_LE(r[0].time, between);
    EXPECT_GE(r[1].time - r[0].time, 0.29) << "the pause shows";
    EXPECT_LE(r[1].time, r[2].time);
    EXPECT_LE(r[2].time, after);
    EXPECT_EQ("Mx7", unit->receivedText());
    // Clearing empties both the list and the text.
    unit->clearReceived();
    EXPECT_TRUE(unit->received().empty());
    EXPECT_EQ("", unit->receivedText());
}

TEST_F(SimTest, StaysUpAcrossTheProgramsOpensAndCloses) {
    start();
    for (int round = 0; round < 3; ++round) {
        // Each round opens a new slave descriptor and must get a full menu.
        link = std::make_unique<Link>(unit->slavePath());
        ASSERT_TRUE(link->ok());
        EXPECT_EQ(11u, menu().size()) << round;
        link.reset();
    }
    // Measuring goes on while nobody has the port open; the next opener flushes.
    link = std::make_unique<Link>(unit->slavePath());
    link->send("1");
    EXPECT_EQ("1", link->line());
    // The unit keeps streaming while the port is closed.
    link.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    link = std::make_unique<Link>(unit->slavePath());
    // send() flushes what the stream left queued. The space ends measuring; the bytes so far are
    // three 'M', '1' and ' ', which makes 5.
    link->send(" ");
    settle(5);
    EXPECT_EQ(11u, menu().size());
}

}  // namespace
