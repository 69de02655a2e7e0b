#include "common/virtual_display.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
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
        kill(g_server, SIGTERM);
        waitpid(g_server, nullptr, 0);
        g_server = -1;
        unsetenv(kOwnDisplay);
    }
}

}  // namespace testdisplay
