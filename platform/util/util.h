// Utility functions of the run-time: start-up, directories, time, programs.
#pragma once

#include <cstddef>

// Opens the window system and creates the application. Returns 1 on success,
// 0 when the window system cannot be opened. The numeric locale stays "C".
int InitRunTime(int argc, char *argv[]);
// Closes the window system again (tests); InitRunTime may be called again.
void CloseRunTime(void);

// Directory of the running executable, without trailing separator, in a
// buffer of size bytes (260 in the programs). 0 on success, negative on error.
int GetProjectDir(char *directory, int size = 260);
template <int N>
inline int GetProjectDir(char (&directory)[N]) { return GetProjectDir(directory, N); }
int SetDir(const char *directory);   // 0 on success, negative on error

double Timer(void);            // seconds from a steady clock
void Delay(double seconds);    // blocks; processes no event

// System date and time, local.
int GetSystemDate(int *month, int *day, int *year);
int GetSystemTime(int *hours, int *minutes, int *seconds);

double TruncateRealNumber(double x);   // integral part toward zero

// Programs. windowState: 1 normal window (the others are shown the same here).
// Returns 0 and gives a handle (> 0) when the program started; on failure a
// negative code and *handle is left as it was. No shell lies between.
int LaunchExecutableEx(const char *path, int windowState, int *handle);
int ExecutableHasTerminated(int handle);   // 1 ended, 0 running, negative on error
int RetireExecutableHandle(int handle);    // 0, or negative for an unknown handle

// No-ops kept for the callers' sequences.
void DisableBreakOnLibraryErrors(void);
void EnableBreakOnLibraryErrors(void);

// ---- whole files ----------------------------------------------------------------
// Results of ReadFileStart and WriteFileWhole: 0 (or the bytes read), else one
// of these codes.
enum {
    FILE_ERR_ARG = -1,              // null or empty path, no data
    FILE_ERR_MISSING = -2,          // no such file, or its folder does not exist
    FILE_ERR_DIRECTORY = -3,        // a directory is in the way
    FILE_ERR_NOT_REGULAR = -4,      // a pipe or a socket (for reading, a device too): never opened
    FILE_ERR_DENIED = -5,           // not allowed to read or to write the file
    FILE_ERR_READ_ONLY = -6,        // read-only file system
    FILE_ERR_OPEN = -7,             // any other failure to open or to create the file
    FILE_ERR_WRITE = -8,            // the write failed (disk full...): the file is as it was
    FILE_ERR_WRITE_IN_PLACE = -9,   // the write over the file itself failed: it holds part of the data
};

// Reads at most size bytes from the start of a regular file. Never waits: a
// pipe, a device or a directory named like the file is not read. Returns the
// number of bytes read (a read error ends the reading there), or a negative
// FILE_ERR_ code.
long ReadFileStart(const char *path, void *buffer, size_t size);

// Writes size bytes as the whole content of path. A regular file is replaced
// only once the new content is written whole: it goes to a temporary file in
// the same folder, synced, then renamed over the old one, whose mode and owner
// it takes. When the folder takes no new file (a shared install) or the owner
// cannot be kept, a writable file is written over in place; so is a device. A
// file that nobody may write is refused, whoever writes. Symbolic links are
// followed as an open for writing follows them: the links stay, and the last
// one's target is written, or made when it does not exist (a loop is an
// error). A pipe, a socket or a directory is never opened, and nothing waits.
// Returns 0 or a FILE_ERR_ code.
int WriteFileWhole(const char *path, const void *data, size_t size);
