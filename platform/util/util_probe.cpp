// The journal of pauses, written bytes and time-outs (util_probe.h).
#include "platform/util/util_probe.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace r6tutil {
namespace probe {

namespace {

std::atomic<bool> recordingG{false};

std::mutex &journalMutex() {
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

void add(const Event &e) {
    std::lock_guard<std::mutex> lock(journalMutex());
    if (recordingG.load())
        events().push_back(e);
}

// Shortest decimal form that reads back as the same double.
std::string shortest(double v) {
    char buf[40];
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
        case Event::Byte: {
            const unsigned char b = e.byte;
            if (b >= 0x20 && b < 0x7F && b != '\\' && b != '(' && b != ')' && b != '{' && b != '}') {
                s.push_back(static_cast<char>(b));
            } else {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\x%02X", b);
                s += esc;
            }
            break;
        }
        }
    }
    return s;
}

std::string journalBytes(int port) {
    std::string s;
    for (const Event &e : journal())
        if (e.kind == Event::Byte && (port == 0 || e.port == port))
            s.push_back(static_cast<char>(e.byte));
    return s;
}

size_t journalByteCount(int port) { return journalBytes(port).size(); }

void onPause(std::function<void(double)> f) {
    std::lock_guard<std::mutex> lock(journalMutex());
    hook() = std::move(f);
}

void notePause(double seconds) {
    if (!recordingG.load())
        return;
    add(Event{Event::Pause, seconds, 0, 0});
    std::function<void(double)> f;
    {
        std::lock_guard<std::mutex> lock(journalMutex());
        f = hook();
    }
    if (f)
        f(seconds);
}

void noteWrite(int port, const char *bytes, int count) {
    if (!recordingG.load() || bytes == nullptr)
        return;
    std::lock_guard<std::mutex> lock(journalMutex());
    if (!recordingG.load())
        return;
    for (int i = 0; i < count; ++i)
        events().push_back(Event{Event::Byte, 0.0, port, static_cast<unsigned char>(bytes[i])});
}

void noteTimeOut(int port, double seconds) {
    if (recordingG.load())
        add(Event{Event::TimeOut, seconds, port, 0});
}

}  // namespace probe
}  // namespace r6tutil
