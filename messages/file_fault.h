#pragma once

// Why a file could not be written, in terms that every system shares, so
// that each command can say it in its own words.
enum class TFileFault { IsTheInput, NotAFile, MissingFolder, AccessDenied, NoSpace, TooLarge, BadName, Other };

struct TFileError {
  TFileFault Fault = TFileFault::Other;
  // The system's own number, from the call that failed: errno on POSIX,
  // GetLastError() on Windows; 0 for a refusal that no call made.
  int OsError = 0;
};
