// Utility functions of the run-time: start-up, directories, time, programs.
#pragma once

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
