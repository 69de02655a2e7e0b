// Utility functions of the run-time: directories, time, date, launched programs.
// (InitRunTime / CloseRunTime live in runtime.cpp.)
#include "platform/util/util.h"
#include "platform/util/util_probe.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

enum {
    UTIL_ERR_ARG = -1,        // null pointer, zero size
    UTIL_ERR_SYSTEM = -2,     // the system call failed
    UTIL_ERR_TOO_LONG = -3,   // the result does not fit the caller's buffer
    UTIL_ERR_NOT_FOUND = -4,  // no such file
    UTIL_ERR_NOT_EXEC = -5,   // not a regular, executable file
    UTIL_ERR_HANDLE = -6,     // unknown program handle
};

struct Launched {
    pid_t pid;
    bool ended;
};

// Programs started by LaunchExecutableEx, by handle.
std::map<int, Launched> launchedG;
// Released while still running: reaped later so they leave no zombie.
std::vector<pid_t> retiredG;
int nextHandleG = 1;

void reapRetired() {
    for (auto it = retiredG.begin(); it != retiredG.end();) {
        pid_t r = waitpid(*it, nullptr, WNOHANG);
        if (r == *it || (r < 0 && errno == ECHILD))
            it = retiredG.erase(it);
        else
            ++it;
    }
}

}  // namespace

int GetProjectDir(char *directory, int size) {
    if (directory == nullptr || size <= 0)
        return UTIL_ERR_ARG;
    directory[0] = '\0';
    std::vector<char> exe(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0)
        return UTIL_ERR_SYSTEM;
    if (static_cast<size_t>(n) >= exe.size() - 1)
        return UTIL_ERR_TOO_LONG;
    std::string path(exe.data(), static_cast<size_t>(n));
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return UTIL_ERR_SYSTEM;
    // The root directory keeps its one separator.
    std::string dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (dir.size() + 1 > static_cast<size_t>(size))
        return UTIL_ERR_TOO_LONG;
    std::memcpy(directory, dir.c_str(), dir.size() + 1);
    return 0;
}

int SetDir(const char *directory) {
    if (directory == nullptr || directory[0] == '\0')
        return UTIL_ERR_ARG;
    return chdir(directory) == 0 ? 0 : UTIL_ERR_SYSTEM;
}

double Timer(void) {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Delay(double seconds) {
    r6tutil::probe::notePause(seconds);
    if (!(seconds > 0.0))
        return;
    using namespace std::chrono;
    const auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
    for (;;) {
        auto now = steady_clock::now();
        if (now >= end)
            return;
        auto left = duration_cast<nanoseconds>(end - now).count();
        timespec ts;
        ts.tv_sec = static_cast<time_t>(left / 1000000000LL);
        ts.tv_nsec = static_cast<long>(left % 1000000000LL);
        nanosleep(&ts, nullptr);   // an interruption loops and sleeps what is left
    }
}

static bool localNow(std::tm *tm) {
    std::time_t t = std::time(nullptr);
    return localtime_r(&t, tm) != nullptr;
}

int GetSystemDate(int *month, int *day, int *year) {
    std::tm tm;
    if (!localNow(&tm))
        return UTIL_ERR_SYSTEM;
    if (month) *month = tm.tm_mon + 1;
    if (day) *day = tm.tm_mday;
    if (year) *year = tm.tm_year + 1900;
    return 0;
}

int GetSystemTime(int *hours, int *minutes, int *seconds) {
    std::tm tm;
    if (!localNow(&tm))
        return UTIL_ERR_SYSTEM;
    if (hours) *hours = tm.tm_hour;
    if (minutes) *minutes = tm.tm_min;
    if (seconds) *seconds = tm.tm_sec;
    return 0;
}

double TruncateRealNumber(double x) { return std::trunc(x); }

int LaunchExecutableEx(const char *path, int windowState, int *handle) {
    (void)windowState;   // every program gets its own normal window here
    reapRetired();
    if (path == nullptr || path[0] == '\0' || handle == nullptr)
        return UTIL_ERR_ARG;
    struct stat st;
    if (stat(path, &st) != 0)
        return UTIL_ERR_NOT_FOUND;
    if (!S_ISREG(st.st_mode) || access(path, X_OK) != 0)
        return UTIL_ERR_NOT_EXEC;

    // The path is run as it is: no shell, no search of PATH. posix_spawn
    // reports a failed exec (bad interpreter, unknown format) as an error.
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return UTIL_ERR_SYSTEM;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char *argv[] = {const_cast<char *>(path), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, path, nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0 || pid <= 0)
        return rc == ENOENT ? UTIL_ERR_NOT_FOUND : UTIL_ERR_NOT_EXEC;

    if (nextHandleG == INT_MAX)
        nextHandleG = 1;
    while (launchedG.count(nextHandleG))
        ++nextHandleG;
    int h = nextHandleG++;
    launchedG[h] = Launched{pid, false};
    *handle = h;
    return 0;
}

int ExecutableHasTerminated(int handle) {
    auto it = launchedG.find(handle);
    if (it == launchedG.end())
        return UTIL_ERR_HANDLE;
    Launched &p = it->second;
    if (p.ended)
        return 1;
    int status = 0;
    pid_t r = waitpid(p.pid, &status, WNOHANG);
    if (r == 0)
        return 0;
    if (r == p.pid || (r < 0 && errno == ECHILD)) {
        // Reaped now, or by someone else (SIGCHLD ignored): it is gone.
        p.ended = true;
        return 1;
    }
    return r < 0 && errno == EINTR ? 0 : UTIL_ERR_SYSTEM;
}

int RetireExecutableHandle(int handle) {
    auto it = launchedG.find(handle);
    if (it == launchedG.end())
        return UTIL_ERR_HANDLE;
    if (!it->second.ended && ExecutableHasTerminated(handle) == 0)
        retiredG.push_back(it->second.pid);   // still running: it goes on alone
    launchedG.erase(it);
    reapRetired();
    return 0;
}

void DisableBreakOnLibraryErrors(void) {}
void EnableBreakOnLibraryErrors(void) {}
