// Simulated R-6T unit on the master side of a pseudo-terminal: a test fixture
// and the demo's unit, not part of the product. It speaks the unit's menu
// protocol (lines ended by CR), text measurement lines and binary frames.
//
// The signals are those of a unit tilting slowly under gravity, with a little
// noise, and a battery near 4 V; raw counts are midpoint + g * width from
// Options::calib. With Options::counterSamples the binary frames carry
// instead sampleOfCounter of each axis and the frame's counter. The
// calibration wizard ('3', then ' ' per step) streams a value line " %d "
// ten times a second: the raw count of the axis of the step, turned to +1 g
// or -1 g; after the eighth ' ' the unit computes its new calibration from
// the extremes seen and is back at the main menu. Binary
// frames end with the low byte of the sum of their other bytes. The unit
// keeps its own slave descriptor so that the line stays up while no program
// has it open; it takes no lock on it. A reader that holds the unit off makes
// it skip samples (the frame counter runs on), as a real unit does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace r6tsim {

struct Options {
    std::string makerWord = "KORVANEL";     // first word of the identity line
    std::string version = "4.2";            // after " R-6T v"
    std::vector<int> frequencies = {1, 2, 5, 10, 20, 25, 50, 100, 150, 190, 200, 250, 280, 300, 350};
    int frequency = 100;                    // must be one of frequencies (ascending)
    int calibre = 1;                        // 1: 1.5 g, 2: 6 g, other: another range shown
    int mode = 1;                           // 1 Gra, 2 Raw, 3 Bin, 4 Deg
    std::string channels = "XYZB-";
    int thresholdMv = 5000;
    int thresholdStepMv = 100;              // 0: 'i' leaves the threshold unchanged
    int calib[6] = {2048, 410, 2048, 410, 2048, 410};   // midpoint, counts per g per axis

    // Fault modes. The unit still takes and records every byte.
    bool silent = false;            // never answers
    int stopAfterLines = -1;        // after that many CR lines sends nothing at all (-1: never)
    bool garbleLines = false;       // text measurement lines: 1 to 3 bytes replaced by junk, CR kept
    int badFrameEvery = 0;          // every n-th binary frame: '#' or '@' wrong in turn (0: none)
    int dropByteEvery = 0;          // drops every n-th byte it sends, of any kind (0: none)
    // Hang-up: after that many CR lines, or binary frames, the unit sends
    // nothing more and closes its side once the reader has taken all it sent
    // (-1: never). It waits for a reader as long as it takes.
    int hangUpAfterLines = -1;
    int hangUpAfterFrames = -1;
    bool fastFrames = false;        // binary frames back to back, as fast as the line takes them
    int firstCounter = 0;           // frame counter at the start of the frames ('S'), 0 to 65535
    // Once that many binary frames are made, the unit skips skipSamples
    // samples at once: the next frame's counter is skipSamples further on, as
    // after a reader that held the unit off for longer than the line holds
    // (-1: never). skipSamples: 0 to 65535.
    int skipAfterFrames = -1;
    int skipSamples = 0;
    bool counterSamples = false;    // binary frames: raw counts from sampleOfCounter
};

// Raw count of axis 0 (X), 1 (Y) or 2 (Z) in the binary frame with counter c
// under Options::counterSamples: (251 c + 21845 axis) mod 65536. Every count
// 0 to 65535 comes in turn; consecutive counters differ in both bytes.
inline int sampleOfCounter(int axis, int counter) { return (251 * counter + 21845 * axis) & 0xFFFF; }

struct ReceivedByte {
    uint8_t byte;
    double time;   // seconds, std::chrono::steady_clock, the clock of Timer()
};

class Unit {
public:
    explicit Unit(const Options &options = Options());
    ~Unit();
    Unit(const Unit &) = delete;
    Unit &operator=(const Unit &) = delete;

    // Opens the pseudo-terminal and serves it on a thread, from the unit's
    // initial state; false when the options are inconsistent or no terminal.
    bool start();
    void stop();
    std::string slavePath() const;  // the device a program opens

    std::vector<ReceivedByte> received() const;  // every byte received, in order
    std::string receivedText() const;            // the same bytes as a string
    void clearReceived();

    // The unit's present state.
    int frequency() const;
    int mode() const;
    int calibre() const;
    std::string channels() const;
    int thresholdMv() const;
    bool measuring() const;
    uint64_t framesSent() const;
    std::vector<int> calib() const;  // X midpoint, X width, Y..., Z... as '3' shows them

    void hangUp();                  // closes the master side now

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace r6tsim
