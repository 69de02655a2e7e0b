// Simulated R-6T unit: menu, sub-menus, measurement streams and fault modes,
// served on the master side of a pseudo-terminal by one thread.

#include "tools/r6tsim/r6tsim.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace r6tsim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPi = 3.14159265358979323846;
constexpr double kCalibLinePeriod = 0.1;     // value lines of the calibration wizard
constexpr size_t kBacklogLimit = 16384;      // output held off by the reader: samples are skipped
constexpr size_t kFastFill = 4096;           // fast frames: output kept this full
// Indexed by the wizard step after it has been advanced. Each entry is the number of header
// strings printed from that step's row; steps 0 and 7 print none.
constexpr int kHeaderLines[8] = {0, 3, 1, 2, 1, 2, 1, 0};  // lines after the space of each wizard step

// Timestamp of a received byte. The clock is steady, so only differences between timestamps mean
// anything.
double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// to_chars formats the same way under any locale. A negative value that rounds to zero loses its
// sign: for example, -0.001 with 2 decimals gives "0.00".
std::string fixed(double value, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s == "-0.00" || s == "-0.0" || s == "-0")
        s.erase(0, 1);
    return s;
}

// The sub-menu that interprets the next received byte.
enum class Menu { Main, Channels, Calibration, Range, Mode, Threshold, Frequency, Measuring };
// After '1' in Bin mode the stream is BinaryWaitStart until 'S' arrives. After 'A' it is
// BinaryStopped, which produces nothing until a space.
enum class Stream { None, Text, BinaryWaitStart, Binary, BinaryStopped };

}  // namespace

// The serving thread and every public getter lock m before touching the state below; only the two
// flags are atomics read without it.
struct Unit::Impl {
    Options opt;
    // master is the simulator's end of the line. slave is a descriptor on the program's side that
    // the unit keeps open itself.
    int master = -1;
    int slave = -1;
    // Self-pipe: stop and hangUp write one byte to it to wake the serving thread's poll.
    int wake[2] = {-1, -1};
    std::string path;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> hangUpRequested{false};

    mutable std::mutex m;
    // Unit state.
    Menu menu = Menu::Main;
    Stream stream = Stream::None;
    std::string channels;
    int calibre = 1;
    int mode = 1;
    int freqIndex = 0;
    int thresholdMv = 0;
    // Counts the 'x' bytes received in the threshold menu; the threshold screen appears on the
    // second one.
    int thresholdStage = 0;
    // Position (0 to 4) of the channel that the next 'y' or 'n' sets.
    int channelAnswer = 0;
    int calib[6] = {};
    int calibStep = 0;      // 0: calibration shown, 1..7: wizard step
    int extremes[6] = {};   // X max, X min, Y max, Y min, Z max, Z min
    bool measuring = false;
    uint16_t counter = 0;
    // frames counts only frames actually emitted; it drives hangUpAfterFrames and framesSent.
    // framesMade counts every frame built, sent or not.
    uint64_t frames = 0;
    // Output and faults.
    std::string out;
    // linesSent drives stopAfterLines and hangUpAfterLines. bytesOffered counts bytes before any
    // are dropped, so the drop period runs over offered bytes, not delivered ones.
    uint64_t linesSent = 0;
    uint64_t bytesOffered = 0;
    uint64_t framesMade = 0;
    Clock::time_point origin = Clock::now();
    Clock::time_point nextSample;
    Clock::time_point nextCalibLine;
    Clock::time_point stepStart;
    // The generator starts from the same fixed seed in every Unit.
    std::mt19937 rng{20240611u};
    std::normal_distribution<double> noise{0.0, 1.0};
    std::vector<ReceivedByte> received;

    // The table must be non-empty, sorted, start above zero (so every entry is positive) and
    // contain opt.frequency. A value of -1 in the hang-up and skip counts turns that fault off.
    bool validOptions() const {
        if (opt.frequencies.empty() ||
            std::find(opt.frequencies.begin(), opt.frequencies.end(), opt.frequency) == opt.frequencies.end())
            return false;
        if (!std::is_sorted(opt.frequencies.begin(), opt.frequencies.end()) || opt.frequencies.front() <= 0)
            return false;
        if (opt.mode < 1 || opt.mode > 4 || opt.channels.size() != 5)
            return false;
        return opt.thresholdStepMv >= 0 && opt.badFrameEvery >= 0 && opt.dropByteEvery >= 0 &&
               opt.firstCounter >= 0 && opt.firstCounter <= 65535 && opt.hangUpAfterLines >= -1 &&
               opt.hangUpAfterFrames >= -1 && opt.skipAfterFrames >= -1 && opt.skipSamples >= 0 &&
               opt.skipSamples <= 65535;
    }

    // Runs at construction and on every start, so a restart after a hang-up begins again from the
    // options, with an empty backlog and no received bytes.
    void reset() {
        menu = Menu::Main;
        stream = Stream::None;
        channels = opt.channels;
        calibre = opt.calibre;
        mode = opt.mode;
        // Position of opt.frequency in the table; validOptions has made sure it is there before
        // any start.
        freqIndex = static_cast<int>(std::find(opt.frequencies.begin(), opt.frequencies.end(), opt.frequency) -
                                     opt.frequencies.begin());
        thresholdMv = opt.thresholdMv;
        std::copy(opt.calib, opt.calib + 6, calib);
        measuring = false;
        counter = 0;
        frames = 0;
        out.clear();
        linesSent = bytesOffered = framesMade = 0;
        origin = Clock::now();
        received.clear();
    }

    int frequency() const {
        return freqIndex >= 0 && static_cast<size_t>(freqIndex) < opt.frequencies.size()
                   ? opt.frequencies[static_cast<size_t>(freqIndex)]
                   : opt.frequency;
    }

    // ---- Output, through the fault modes ----

    bool answering() const {
        // For example, stopAfterLines 0 means the unit never answers; a negative value means no
        // limit.
        return !opt.silent && (opt.stopAfterLines < 0 || linesSent < static_cast<uint64_t>(opt.stopAfterLines)) &&
               !hangUpDue();
    }

    // The last line or frame before the hang-up is sent.
    bool hangUpDue() const {
        // With hangUpAfterLines 3, the third line is still sent; once it is counted, answering
        // turns false.
        return (opt.hangUpAfterLines >= 0 && linesSent >= static_cast<uint64_t>(opt.hangUpAfterLines)) ||
               (opt.hangUpAfterFrames >= 0 && frames >= static_cast<uint64_t>(opt.hangUpAfterFrames));
    }

    // The reader has taken everything: nothing left to write, nothing in the
    // line's input. A poll that finds no input first lets the terminal hand
    // over what is still on its way, so "nothing" here is final.
    bool lineDrained() const {
        if (!out.empty())
            return false;
        pollfd p{slave, POLLIN, 0};
        // The slave descriptor is non-blocking and the timeout is 0, so this check never waits.
        return ::poll(&p, 1, 0) == 0;
    }

    // With dropByteEvery 3, offered bytes 3, 6, 9 and so on are discarded. The count runs across
    // lines and frames alike.
    void emit(const std::string &bytes) {
        for (char c : bytes) {
            ++bytesOffered;
            if (opt.dropByteEvery > 0 && bytesOffered % static_cast<uint64_t>(opt.dropByteEvery) == 0)
                continue;
            out.push_back(c);
        }
    }

    // Lines end with a carriage return only. A line counts toward linesSent even if some of its
    // bytes were dropped.
    void line(const std::string &text) {
        if (!answering())
            return;
        emit(text + '\r');
        ++linesSent;
    }

    // Sends bytes with no terminator, and they do not count as a line.
    void raw(const std::string &bytes) {
        if (answering())
            emit(bytes);
    }

    // ---- Simulated sensor ----

    double elapsed(Clock::time_point now) const { return std::chrono::duration<double>(now - origin).count(); }

    // Gravity on a unit tilting slowly, in g, with a little noise.
    void gravity(Clock::time_point now, double g[3]) {
        // Pitch swings ±0.5 rad every 20 s and roll ±0.4 rad every 27 s. The vector stays near 1
        // g, with noise of standard deviation 0.004 g on each axis.
        double t = elapsed(now);
        double pitch = 0.5 * std::sin(2 * kPi * t / 20.0);
        double roll = 0.4 * std::sin(2 * kPi * t / 27.0 + 1.0);
        g[0] = std::sin(pitch) + 0.004 * noise(rng);
        g[1] = -std::sin(roll) * std::cos(pitch) + 0.004 * noise(rng);
        g[2] = std::cos(roll) * std::cos(pitch) + 0.004 * noise(rng);
    }

    double battery(Clock::time_point now) {
        // Voltage about 3.98 V, varying by ±0.03 V over 60 s.
        return 3.98 + 0.03 * std::sin(2 * kPi * elapsed(now) / 60.0) + 0.002 * noise(rng);
    }

    // midpoint + g × counts-per-g, clamped to 0..65535 and rounded half away from zero. For
    // example, midpoint 32768, width 6553 and g 0.5 give 36044.5, which becomes 36045. It reads
    // opt.calib, not the wizard's calib.
    int rawCount(int axis, double g) const {
        double r = opt.calib[2 * axis] + g * opt.calib[2 * axis + 1];
        return static_cast<int>(std::lround(std::clamp(r, 0.0, 65535.0)));
    }

    // ---- Menus ----

    std::string rangeText() const { return calibre == 1 ? "1.5g" : calibre == 2 ? "6g" : "2g"; }

    std::string modeText() const {
        static const char *const names[] = {"Gra", "Raw", "Bin", "Deg"};
        return mode >= 1 && mode <= 4 ? names[mode - 1] : "Gra";
    }

    void mainMenu() {
        // Each menu line goes through line(), so it counts toward the stop and hang-up limits.
        line("M");
        line("==== 3-Axis Accelerometer ====");
        line(opt.makerWord + " R-6T v" + opt.version);
        line(" [M] Show This Menu");
        line(" [1] Start Measuring (space: stop)");
        line(" [2] Set Active Channels (" + channels + " Active)");
        line(" [3] Show Calibration");
        line(" [4] Sensor Range (" + rangeText() + ")");
        line(" [5] Display Mode (" + modeText() + ")");
        line(" [6] Set Thresholds");
        line(" [7] Set Output Frequency (" + std::to_string(frequency()) + "Hz)");
    }

    // Shows the current calib, which a finished wizard replaces.
    void calibrationLines() {
        static const char axes[] = "XYZ";
        for (int a = 0; a < 3; ++a)
            line(std::string(1, axes[a]) + " Midpoint: " + std::to_string(calib[2 * a]) + " " + axes[a] +
                 " G-Width: " + std::to_string(calib[2 * a + 1]));
    }

    void frequencyLine() { line(": = " + std::to_string(frequency()) + "Hz"); }

    // Sent with the echo, so the flush before the first answer discards it.
    void channelPrompt() { line("Channels X Y Z B R active (y/n)?"); }

    void startMeasuring(Clock::time_point now) {
        line("1");
        measuring = true;
        menu = Menu::Measuring;
        if (mode == 3) {
            raw("#R$");
            stream = Stream::BinaryWaitStart;
        } else {
            stream = Stream::Text;
            nextSample = now;
        }
    }

    void stopMeasuring() {
        measuring = false;
        stream = Stream::None;
        menu = Menu::Main;
    }

    void handle(uint8_t b, Clock::time_point now) {
        const char c = static_cast<char>(b);
        // No sub-menu takes 'M' as an answer: from anywhere it brings the main
        // menu back, so a program that left the unit mid-way can reconnect.
        if (c == 'M' && menu != Menu::Main) {
            // stopMeasuring sets the menu to Main, so the switch below shows the main menu.
            stopMeasuring();
            calibStep = 0;
        }
        switch (menu) {
        case Menu::Main:
            switch (c) {
            case 'M': mainMenu(); break;
            case '1': startMeasuring(now); break;
            case '2':
                line("2");
                menu = Menu::Channels;
                channelAnswer = 0;
                channelPrompt();
                break;
            case '3':
                line("3");
                line("Calibration Values");
                line("space: calibrate  x: leave");
                calibrationLines();
                menu = Menu::Calibration;
                calibStep = 0;
                break;
            case '4':
                line("4");
                line("Range: 1 = 1.5g  2 = 6g");
                menu = Menu::Range;
                break;
            case '5':
                line("5");
                line("Mode: 1 = Gra  2 = Raw  3 = Bin  4 = Deg");
                menu = Menu::Mode;
                break;
            case '6':
                line("6");
                menu = Menu::Threshold;
                thresholdStage = 0;
                break;
            case '7':
                line("7");
                frequencyLine();
                menu = Menu::Frequency;
                break;
            default: break;
            }
            break;
        case Menu::Channels:
            if (c == 'y' || c == 'n') {
                // Sets the channel's letter or '-'. For example, the answers "yynyn" give "XY-B-",
                // and the fifth answer returns to the main menu.
                channels[static_cast<size_t>(channelAnswer)] = c == 'y' ? "XYZBR"[channelAnswer] : '-';
                if (++channelAnswer == 5)
                    menu = Menu::Main;
            } else if (c == 'x') {
                menu = Menu::Main;
            }
            break;
        case Menu::Range:
            // Any digit or 'x' leaves the menu, but only '1' and '2' change the range; '3' leaves
            // it as it was.
            if (c == '1' || c == '2')
                calibre = c - '0';
            if ((c >= '0' && c <= '9') || c == 'x')
                menu = Menu::Main;
            break;
        case Menu::Mode:
            if (c >= '1' && c <= '4')
                mode = c - '0';
            if ((c >= '0' && c <= '9') || c == 'x')
                menu = Menu::Main;
            break;
        case Menu::Threshold:
            // Every byte other than 'x' is ignored until the screen has been shown; after that,
            // 'i' raises the threshold and 'x' leaves.
            if (thresholdStage < 2) {
                if (c == 'x' && ++thresholdStage == 2) {
                    line("Threshold Settings");
                    line("Channel: B");
                    line("Mode: Alarm");
                    line("Step: " + std::to_string(opt.thresholdStepMv) + " mV");
                    line("i: raise  x: leave");
                    line("Millivolts: " + std::to_string(thresholdMv));
                }
            } else if (c == 'i') {
                thresholdMv += opt.thresholdStepMv;
                line("Millivolts: " + std::to_string(thresholdMv) + " ");
            } else if (c == 'x') {
                menu = Menu::Main;
            }
            break;
        case Menu::Frequency:
            if (c == 'd' || c == 'i') {
                // Steps through the table and stops at the ends. For example, 'd' at the first
                // entry keeps it and prints the same frequency again.
                freqIndex = std::clamp(freqIndex + (c == 'i' ? 1 : -1), 0,
                                       static_cast<int>(opt.frequencies.size()) - 1);
                frequencyLine();
            } else if (c == 'x') {
                frequencyLine();
                menu = Menu::Main;
            }
            break;
        case Menu::Calibration: calibrationByte(c, now); break;
        case Menu::Measuring:
            if (c == ' ') {
                stopMeasuring();
            } else if (c == 'S' && stream == Stream::BinaryWaitStart) {
                raw("#R$");
                stream = Stream::Binary;
                counter = static_cast<uint16_t>(opt.firstCounter);
                nextSample = now;
            } else if (c == 'A' && stream == Stream::Binary) {
                stream = Stream::BinaryStopped;
            }
            break;
        }
    }

    // Calibration sub-menu: each space advances the wizard; after step 7 the
    // new calibration is computed from the extremes seen and the unit returns
    // to the main menu without a word (the program's next command follows at once).
    void calibrationByte(char c, Clock::time_point now) {
        if (c == 'x') {
            menu = Menu::Main;
            calibStep = 0;
            return;
        }
        if (c != ' ')
            return;
        if (calibStep == 7) {
            for (int a = 0; a < 3; ++a) {
                // For example, hi 39000 and lo 26000 give midpoint 32500 and width 6500. max(1, …)
                // keeps the width at 1 or more.
                int hi = extremes[2 * a], lo = extremes[2 * a + 1];
                calib[2 * a] = (hi + lo) / 2;
                calib[2 * a + 1] = std::max(1, (hi - lo) / 2);
            }
            calibStep = 0;
            menu = Menu::Main;
            return;
        }
        ++calibStep;
        static const char *const headers[8][3] = {
            {}, {"Calibration", "X axis", "Turn X to maximum"}, {"Turn X to minimum"},
            {"Y axis", "Turn Y to maximum"}, {"Turn Y to minimum"},
            {"Z axis", "Turn Z to maximum"}, {"Turn Z to minimum"}, {}};
        for (int i = 0; i < kHeaderLines[calibStep]; ++i)
            line(headers[calibStep][i]);
        // Maximum steps start from 0 and minimum steps from 65535, so the first value seen
        // replaces the seed.
        if (calibStep <= 6)
            extremes[calibStep - 1] = calibStep % 2 == 1 ? 0 : 65535;
        // Restarts the approach curve, and makes the first value line of the step come out on the
        // next produce call.
        stepStart = now;
        nextCalibLine = now;
    }

    // Raw count of the axis the wizard step works on: the user turns it to
    // +1 g (maximum steps) or -1 g (minimum steps) within a few tenths of a second.
    void calibrationValue(Clock::time_point now) {
        // In step 7 the clamp picks the Z axis, with a target of 0 g.
        int step = std::min(calibStep, 6);
        int axis = (step - 1) / 2;
        double target = calibStep == 7 ? 0.0 : (step % 2 == 1 ? 1.0 : -1.0);
        double t = std::chrono::duration<double>(now - stepStart).count();
        // Approaches the target with a 0.08 s time constant: after 0.24 s it is about 95% of the
        // way there.
        double g = target * (1.0 - std::exp(-t / 0.08)) + 0.003 * noise(rng);
        int rawValue = rawCount(axis, g);
        if (calibStep <= 6) {
            int &e = extremes[calibStep - 1];
            e = calibStep % 2 == 1 ? std::max(e, rawValue) : std::min(e, rawValue);
        }
        line(" " + std::to_string(rawValue) + " ");
    }

    // ---- Streams ----

    std::string garble(std::string text) {
        static const char junk[] = "#%&*?!~^|\xB0\xFF";
        // Changes 1 to 3 random positions to a junk character different from the one there. Text
        // passed in always starts with "X=", so it is never empty. sizeof junk - 2 leaves out the
        // terminating null.
        std::uniform_int_distribution<size_t> pos(0, text.size() - 1);
        std::uniform_int_distribution<size_t> pick(0, sizeof junk - 2);
        std::uniform_int_distribution<int> howMany(1, 3);
        for (int i = howMany(rng); i > 0; --i) {
            size_t at = pos(rng);
            char g;
            do
                g = junk[pick(rng)];
            while (g == text[at]);
            text[at] = g;
        }
        return text;
    }

    void textSample(Clock::time_point now) {
        double g[3];
        gravity(now, g);
        double b = battery(now);
        std::string text;
        // Mode 2 gives raw counts and the battery in mV (3.981 V gives B=3981), mode 4 gives
        // degrees from asin, and any other mode gives g with 2 decimals. The fields follow each
        // other with no separators.
        if (mode == 2) {
            text = "X=" + std::to_string(rawCount(0, g[0])) + "Y=" + std::to_string(rawCount(1, g[1])) +
                   "Z=" + std::to_string(rawCount(2, g[2])) + "B=" + std::to_string(std::lround(b * 1000));
        } else if (mode == 4) {
            auto deg = [](double v) { return std::asin(std::clamp(v, -1.0, 1.0)) * 180.0 / kPi; };
            text = "X=" + fixed(deg(g[0]), 1) + "Y=" + fixed(deg(g[1]), 1) + "Z=" + fixed(deg(g[2]), 1) +
                   "B=" + fixed(b, 2);
        } else {
            text = "X=" + fixed(g[0], 2) + "Y=" + fixed(g[1], 2) + "Z=" + fixed(g[2], 2) + "B=" + fixed(b, 2);
        }
        line(opt.garbleLines ? garble(text) : text);
    }

    void binaryFrame(Clock::time_point now) {
        // Before the chosen frame is built, the counter jumps by skipSamples, wrapping at 65536.
        if (opt.skipAfterFrames >= 0 && framesMade == static_cast<uint64_t>(opt.skipAfterFrames))
            counter = static_cast<uint16_t>(counter + opt.skipSamples);
        double g[3];
        gravity(now, g);
        std::string f;
        // Frame layout: '#', '@', the counter in two bytes high first, two bytes for each active
        // X, Y and Z axis, then the low byte of the sum of all earlier bytes. With all three axes
        // active, a frame is 11 bytes.
        f.push_back('#');
        f.push_back('@');
        f.push_back(static_cast<char>(counter >> 8));
        f.push_back(static_cast<char>(counter & 0xFF));
        for (int a = 0; a < 3; ++a) {
            if (channels[static_cast<size_t>(a)] == '-')
                continue;
            int r = opt.counterSamples ? sampleOfCounter(a, counter) : rawCount(a, g[a]);
            f.push_back(static_cast<char>(r >> 8));
            f.push_back(static_cast<char>(r & 0xFF));
        }
        unsigned sum = 0;
        for (char c : f)
            sum += static_cast<uint8_t>(c);
        f.push_back(static_cast<char>(sum & 0xFF));
        ++framesMade;
        // The header is changed after the checksum has been computed. With badFrameEvery 5, frame
        // 5 (quotient 1) gets '?', and frame 10 (quotient 2) gets '!'.
        if (opt.badFrameEvery > 0 && framesMade % static_cast<uint64_t>(opt.badFrameEvery) == 0) {
            // Alternately the first and the second header byte is wrong.
            if ((framesMade / static_cast<uint64_t>(opt.badFrameEvery)) % 2 == 1)
                f[0] = '?';
            else
                f[1] = '!';
        }
        // The counter advances even when the frame is not sent.
        ++counter;
        if (answering()) {
            emit(f);
            ++frames;
        }
    }

    void produce(Clock::time_point now) {
        if (stream == Stream::Text || stream == Stream::Binary) {
            if (stream == Stream::Binary && opt.fastFrames) {
                // Fast frames are all built with the same time and stop once kFastFill bytes are
                // waiting.
                while (out.size() < kFastFill && answering())
                    binaryFrame(now);
            } else {
                const auto period = std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(1.0 / frequency()));
                int catchUp = 0;
                // Runs once for each period that has passed. At most 64 samples are made per call,
                // and none while kBacklogLimit bytes are waiting. Beyond that, a binary counter
                // still advances, so the reader sees a gap, while text samples are simply lost.
                while (now >= nextSample) {
                    // A reader that holds the unit off loses samples; the counter runs on.
                    if (out.size() < kBacklogLimit && catchUp < 64) {
                        if (stream == Stream::Text)
                            textSample(now);
                        else
                            binaryFrame(now);
                    } else if (stream == Stream::Binary) {
                        ++counter;
                    }
                    ++catchUp;
                    nextSample += period;
                }
            }
        }
        // While a wizard step runs, a value line is due every 0.1 s.
        if (menu == Menu::Calibration && calibStep > 0) {
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(kCalibLinePeriod));
            while (now >= nextCalibLine) {
                if (out.size() < kBacklogLimit)
                    calibrationValue(now);
                nextCalibLine += period;
            }
        }
    }

    // Time until the next thing to produce, in ms for poll (-1: none).
    int waitMs(Clock::time_point now) const {
        Clock::time_point next = Clock::time_point::max();
        if (hangUpDue())
            return 1;   // looks again soon whether the reader took the rest
        if ((stream == Stream::Text || stream == Stream::Binary) && !(stream == Stream::Binary && opt.fastFrames))
            next = std::min(next, nextSample);
        if (menu == Menu::Calibration && calibStep > 0)
            next = std::min(next, nextCalibLine);
        if (next == Clock::time_point::max())
            return -1;
        auto ms = std::chrono::duration_cast<std::chrono::microseconds>(next - now).count();
        // Rounds microseconds up so that poll never wakes before the time is due; for example,
        // 2500 µs gives 3 ms.
        return ms <= 0 ? 0 : static_cast<int>((ms + 999) / 1000);
    }

    void closeLine() {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
        master = slave = -1;
    }

    // Under the lock it takes the timeout and whether to wait for writability, then polls without
    // the lock so stop and hangUp can get in. Under the lock again, it reads and handles input,
    // produces output and writes.
    void serve() {
        std::vector<uint8_t> buf(4096);
        while (running.load()) {
            int timeout;
            bool wantWrite;
            {
                std::lock_guard<std::mutex> lock(m);
                timeout = waitMs(Clock::now());
                wantWrite = !out.empty();
                // Fast frames ask for POLLOUT even with nothing waiting, so produce runs again
                // whenever the line can take more.
                if (stream == Stream::Binary && opt.fastFrames && answering())
                    wantWrite = true;
            }
            pollfd fds[2] = {{wake[0], POLLIN, 0}, {master, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0}};
            int n = ::poll(fds, 2, timeout);
            // EINTR just starts another round; any other poll error ends the thread without
            // closing the line.
            if (n < 0 && errno != EINTR)
                break;
            if (fds[0].revents & POLLIN) {
                char drain[64];
                while (::read(wake[0], drain, sizeof drain) > 0) {
                }
            }
            if (!running.load())
                break;
            std::lock_guard<std::mutex> lock(m);
            Clock::time_point now = Clock::now();
            // A hang-up is either requested or due once the reader has taken everything.
            if (hangUpRequested.load() || (hangUpDue() && lineDrained())) {
                // Not serving any more before the line goes: a start() that
                // sees this joins the thread and opens a new line.
                running = false;
                closeLine();
                break;
            }
            if (fds[1].revents & POLLIN) {
                // master is non-blocking: a read with nothing to return gives -1, and the loop
                // below does not run.
                ssize_t got = ::read(master, buf.data(), buf.size());
                now = Clock::now();
                for (ssize_t i = 0; i < got; ++i) {
                    received.push_back({buf[static_cast<size_t>(i)], seconds(now)});
                    handle(buf[static_cast<size_t>(i)], now);
                }
            }
            produce(now);
            // Writes until the line would block; whatever is left waits for the next POLLOUT.
            while (!out.empty()) {
                ssize_t w = ::write(master, out.data(), out.size());
                if (w <= 0)
                    break;
                out.erase(0, static_cast<size_t>(w));
            }
        }
    }
};

Unit::Unit(const Options &options) : impl_(std::make_unique<Impl>()) {
    impl_->opt = options;
    // After the constructor, the getters report the option values even before start.
    impl_->reset();
}

Unit::~Unit() { stop(); }

bool Unit::start() {
    Impl &d = *impl_;
    // Calling start while the unit is running does nothing and returns true.
    if (d.running.load())
        return true;
    stop();   // after a hang-up: the old line and thread go first
    if (!d.validOptions())
        return false;
    d.reset();
    // O_NOCTTY keeps the line from becoming the simulator's controlling terminal.
    d.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (d.master < 0)
        return false;
    char name[128];
    if (::grantpt(d.master) != 0 || ::unlockpt(d.master) != 0 || ::ptsname_r(d.master, name, sizeof name) != 0) {
        d.closeLine();
        return false;
    }
    d.path = name;
    // Our own slave descriptor keeps the line up between the program's opens;
    // it takes no lock and never reads.
    d.slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (d.slave < 0) {
        d.closeLine();
        return false;
    }
    termios tio;
    // Raw mode on the slave side hands the program the bytes as sent, with no echo or line
    // editing.
    if (::tcgetattr(d.slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B115200);
        ::cfsetospeed(&tio, B115200);
        tio.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(d.slave, TCSANOW, &tio);
    }
    ::fcntl(d.master, F_SETFL, ::fcntl(d.master, F_GETFL) | O_NONBLOCK);
    if (::pipe2(d.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        d.closeLine();
        return false;
    }
    d.hangUpRequested = false;
    d.running = true;
    // The thread refers to Impl, which unique_ptr owns. The destructor calls stop, which joins the
    // thread before Impl goes.
    d.thread = std::thread([&d] { d.serve(); });
    return true;
}

void Unit::stop() {
    Impl &d = *impl_;
    // The thread stays joinable after it has ended itself on a hang-up, so stop still joins it and
    // then closes everything.
    if (d.thread.joinable()) {
        d.running = false;
        char one = 1;
        ssize_t r = ::write(d.wake[1], &one, 1);
        (void)r;
        d.thread.join();
    }
    d.closeLine();
    for (int &fd : d.wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void Unit::hangUp() {
    Impl &d = *impl_;
    // Unlike stop, this leaves the wake pipe open; a later start calls stop, which closes it
    // before a new line opens.
    if (d.thread.joinable() && d.running.load()) {
        d.hangUpRequested = true;
        char one = 1;
        ssize_t r = ::write(d.wake[1], &one, 1);
        (void)r;
        d.thread.join();
    }
    // The line is closed under the lock, after the join.
    std::lock_guard<std::mutex> lock(d.m);
    d.closeLine();
}

std::string Unit::slavePath() const { return impl_->path; }

// Returns a copy taken under the lock, so the caller can use it while the thread keeps appending.
std::vector<ReceivedByte> Unit::received() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->received;
}

std::string Unit::receivedText() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    std::string s;
    for (const ReceivedByte &b : impl_->received)
        s.push_back(static_cast<char>(b.byte));
    return s;
}

void Unit::clearReceived() {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->received.clear();
}

int Unit::frequency() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->frequency();
}

int Unit::mode() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->mode;
}

int Unit::calibre() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->calibre;
}

std::string Unit::channels() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->channels;
}

int Unit::thresholdMv() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->thresholdMv;
}

bool Unit::measuring() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->measuring;
}

// Counts only frames that were actually emitted.
uint64_t Unit::framesSent() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->frames;
}

std::vector<int> Unit::calib() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return std::vector<int>(impl_->calib, impl_->calib + 6);
}

}  // namespace r6tsim
