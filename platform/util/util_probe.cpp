// The journal of pauses, written bytes and time-outs (util_probe.h).
#include "platform/util/util_probe.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace r6tutil {
namespace probe {

namespace {

// The note functions read this without the lock, so a call made while recording is off adds
// nothing and takes no lock.
std::atomic<bool> recordingG{false};

std::mutex &journalMutex() {
    // The mutex, the events and the hook are created with new and never deleted, so they outlive
    // the destructors of other static objects.
    static std::mutex *m = new std::mutex;
    return *m;
}

// Guarded by journalMutex().
std::vector<Event> &events() {
    static auto *e = new std::vector<Event>;
    return *e;
}
std::function<void(double)> &hook() {
    static auto *h = new std::function<void(double)>;
    return *h;
}

// The flag is checked again under the lock, so an event noted while stopJournal runs is not left
// in the cleared journal.
void add(Event e) {
    std::lock_guard<std::mutex> lock(journalMutex());
    if (recordingG.load())
        events().push_back(std::move(e));
}

// Shortest decimal form that reads back as the same double.
std::string shortest(double v) {
    char buf[40];
    // Precisions 1 to 17 are tried in turn, and 17 significant digits read back as the same
    // double. For example, 0.5 gives "0.5" at precision 1.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v)
            break;
    }
    return buf;
}

}  // namespace

void startJournal() {
    std::lock_guard<std::mutex> lock(journalMutex());
    events().clear();
    recordingG = true;
}

// The pause hook is dropped as well, so a later journal starts with no hook.
void stopJournal() {
    std::lock_guard<std::mutex> lock(journalMutex());
    recordingG = false;
    events().clear();
    hook() = nullptr;
}

void clearJournal() {
    std::lock_guard<std::mutex> lock(journalMutex());
    events().clear();
}

std::vector<Event> journal() {
    std::lock_guard<std::mutex> lock(journalMutex());
    return events();
}

std::string journalText() {
    std::string s;
    for (const Event &e : journal()) {
        switch (e.kind) {
        case Event::Pause:
            s += "(" + shortest(e.seconds) + ")";
            break;
        case Event::TimeOut:
            s += "{" + shortest(e.seconds) + "}";
            break;
        case Event::Write:
            for (char c : e.bytes) {
                const unsigned char b = static_cast<unsigned char>(c);
                if (b >= 0x20 && b < 0x7F && b != '\\' && b != '(' && b != ')' && b != '{' && b != '}') {
                    s.push_back(c);
                } else {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\x%02X", b);
                    s += esc;
                }
            }
            break;
        }
    }
    return s;
}

// A port of 0 takes the writes of every port.
std::string journalBytes(int port) {
    std::lock_guard<std::mutex> lock(journalMutex());
    std::string s;
    for (const Event &e : events())
        if (e.kind == Event::Write && (port == 0 || e.port == port))
            s += e.bytes;
    return s;
}

size_t journalByteCount(int port) {
    std::lock_guard<std::mutex> lock(journalMutex());
    size_t n = 0;
    for (const Event &e : events())
        if (e.kind == Event::Write && (port == 0 || e.port == port))
            n += e.bytes.size();
    return n;
}

void onPause(std::function<void(double)> f) {
    std::lock_guard<std::mutex> lock(journalMutex());
    hook() = std::move(f);
}

void notePause(double seconds) {
    if (!recordingG.load())
        return;
    add(Event{Event::Pause, seconds, 0, {}});
    // The hook is copied under the lock and called after the lock is released, so the hook may
    // call the journal functions without a deadlock.
    std::function<void(double)> f;
    {
        std::lock_guard<std::mutex> lock(journalMutex());
        f = hook();
    }
    if (f)
        f(seconds);
}

void noteWrite(int port, const char *bytes, int count) {
    if (recordingG.load() && bytes != nullptr && count > 0)
        add(Event{Event::Write, 0.0, port, std::string(bytes, static_cast<size_t>(count))});
}

void noteTimeOut(int port, double seconds) {
    if (recordingG.load())
        add(Event{Event::TimeOut, seconds, port, {}});
}

}  // namespace probe
}  // namespace r6tutil
