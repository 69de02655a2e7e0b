// A call that opens a named pipe where a file is expected can wait there for
// good. TubeBloquant frees such a call so that the test fails instead of
// hanging: past a generous cap it opens the pipe at both ends without
// waiting, drains it and closes it again, until the call has returned.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace testtube {

class TubeBloquant {
public:
    explicit TubeBloquant(std::string chemin, std::chrono::seconds cap = std::chrono::seconds(10))
        : chemin_(std::move(chemin)) {
        // A writer freed by the closed pipe gets an error, not the signal.
        signalAvant_ = std::signal(SIGPIPE, SIG_IGN);
        fil_ = std::thread([this, cap] { veiller(cap); });
    }
    ~TubeBloquant() { fin(); }
    TubeBloquant(const TubeBloquant &) = delete;
    TubeBloquant &operator=(const TubeBloquant &) = delete;

    // To call once the call under test has returned: true when it had to be
    // freed, that is, it waited on the pipe.
    bool fin() {
        if (fil_.joinable()) {
            {
                std::lock_guard<std::mutex> l(m_);
                fini_ = true;
            }
            cv_.notify_all();
            fil_.join();
            std::signal(SIGPIPE, signalAvant_);
        }
        return libere_;
    }

private:
    void veiller(std::chrono::seconds cap) {
        std::unique_lock<std::mutex> l(m_);
        if (cv_.wait_for(l, cap, [this] { return fini_; }))
            return;
        libere_ = true;
        while (!fini_) {
            // Both ends at once: frees an open waiting for a reader or for a
            // writer; closed, it ends a reader's wait for data.
            const int fd = open(chemin_.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                char tampon[1 << 16];
                while (read(fd, tampon, sizeof tampon) > 0) {
                }
                close(fd);
            }
            cv_.wait_for(l, std::chrono::milliseconds(5), [this] { return fini_; });
        }
    }

    std::string chemin_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fini_ = false;
    std::atomic<bool> libere_{false};
    void (*signalAvant_)(int) = SIG_DFL;
    std::thread fil_;
};

}  // namespace testtube
