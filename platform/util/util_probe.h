// Read-out of the run-time's waits for the layer's own tests and the device
// tests (no Qt in this header). While recording is on, one journal keeps, in
// the order the program made them: each pause asked of Delay (the seconds
// requested, whatever they are), each write to a COM port with its bytes, and each
// port read or write that ended by its time-out (the port's time-out, as
// SetComTime set it). Recording is off at start and changes nothing of what
// the calls do.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace r6tutil {
namespace probe {

struct Event {
    enum Kind { Pause, Write, TimeOut };
    Kind kind;
    double seconds;      // Pause: as requested; TimeOut: the port's time-out
    int port;            // Write, TimeOut: the COM port number
    std::string bytes;   // Write: the bytes, in order
};

void startJournal();   // empties the journal and records from now on
void stopJournal();    // stops recording and forgets the journal and the hook
void clearJournal();   // empties the journal; recording goes on as it was
std::vector<Event> journal();

// The journal as text, in order: each byte written as itself ("\xNN" when it is not
// printable or is one of \ ( ) { }), a pause as "(seconds)", a time-out as
// "{seconds}", the seconds in the shortest form that reads back as the same
// double ("(0.2)", "(0.05)", "(0)", "{1}").
std::string journalText();
// The bytes written, in order: to that port, or to every port with 0.
std::string journalBytes(int port = 0);
// Number of bytes written to that port (every port with 0).
size_t journalByteCount(int port = 0);

// While recording, f runs at each pause the program asks for, on the
// program's thread, after the pause is noted and before it is slept: a test
// looks there at what the program shows during that pause. Empty: none.
void onPause(std::function<void(double seconds)> f);

// Noted by the layer itself.
void notePause(double seconds);
void noteWrite(int port, const char *bytes, int count);
void noteTimeOut(int port, double seconds);

}  // namespace probe
}  // namespace r6tutil
