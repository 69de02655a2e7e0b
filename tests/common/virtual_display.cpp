#include "common/virtual_display.h"

#include "common/deadline.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testdisplay {

namespace {
pid_t g_server = -1;
constexpr const char *kOwnDisplay = "R6T_TEST_OWN_DISPLAY";
}  // namespace

void start() {
    if (g_server > 0 || std::getenv(kOwnDisplay))
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    // The server never outlives this program (it is killed when the program
    // ends, however it ends) and holds none of its output: a test runner
    // waiting for the end of the program's output is never kept waiting.
    const pid_t parent = getpid();
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        close(fds[0]);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp("Xvfb", const_cast<char **>(argv));
        _exit(127);
    }
    if (devnull >= 0)
        close(devnull);
    const int rc = pid > 0 ? 0 : -1;
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    if (rc == 0) {
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
    }
    close(fds[0]);
    if (rc != 0)
        return;
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return;
    }
    g_server = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv(kOwnDisplay, number.c_str(), 1);
}

void stop() {
    if (g_server > 0) {
        // Asked to end, then made to after a few seconds.
        kill(g_server, SIGTERM);
        const bool ended = testwait::sleepUntil([] { return waitpid(g_server, nullptr, WNOHANG) == g_server; },
                                                "the X server's end", std::chrono::seconds(5));
        if (!ended) {
            kill(g_server, SIGKILL);
            waitpid(g_server, nullptr, 0);
        }
        g_server = -1;
        unsetenv(kOwnDisplay);
    }
}

}  // namespace testdisplay
