// What the process writes on its standard error while a capture lasts:
// file descriptor 2 goes to a scratch file (Qt's warnings, the program's own
// messages, anything written there), and back when the capture ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace testerr {

class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        char path[] = "/tmp/r6t-stderr-XXXXXX";
        file_ = mkstemp(path);
        if (file_ < 0)
            return;
        unlink(path);
        saved_ = dup(2);
        if (saved_ < 0 || dup2(file_, 2) < 0) {
            close(file_);
            file_ = -1;
        }
    }
    ~StderrCapture() { stop(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    bool active() const { return file_ >= 0; }

    // Ends the capture (once) and returns what was written meanwhile.
    std::string stop() {
        if (file_ < 0)
            return text_;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        char buf[4096];
        lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = read(file_, buf, sizeof buf)) > 0;)
            text_.append(buf, static_cast<size_t>(n));
        close(file_);
        file_ = -1;
        return text_;
    }

private:
    int file_ = -1, saved_ = -1;
    std::string text_;
};

}  // namespace testerr
