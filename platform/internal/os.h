#pragma once
// The few operating-system services the platform layer is built on. POSIX
// and Windows each implement them in their own folder; only platform/ and
// the runtime model in runtime/ include this header, and no public header
// of either does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/os_types.h"

// Output files and standard output. Every failure raises EInOutError with
// the message for the system's error number.
OsHandle OsStandardOutput();
void OsWrite(OsHandle file, const char* data, std::size_t count);
void OsClose(OsHandle file);

// An output is written into a temporary file beside the file it replaces,
// and moved over it once complete, so that a failed run leaves the
// previous output as it was.
struct OsOutput {
  OsHandle Handle = -1;
  std::filesystem::path Temporary, Target;
  OsFileIdentity Made;
};
// Refuses anything but a regular file in the name's place (NotAFile, as
// access denied) and a file that may not be written. A symbolic link stays:
// the file it leads to is the target. The temporary has the target's
// permissions, or those a new file gets.
OsOutput OsCreateOutput(const std::string& name);
// Moves the temporary over its target.
void OsReplaceOutput(const std::filesystem::path& temporary, const std::filesystem::path& target);
// Removes the named file, but only while the name itself (not a link to it)
// is still that regular file; raises EInOutError when the removal fails.
void OsRemoveFile(const std::filesystem::path& name, const OsFileIdentity& identity);

// Input files: opened for reading without sharing (EFOpenError when that
// fails); a read that fails or falls short raises EReadError.
OsHandle OsOpenInput(const std::string& name);
std::uint64_t OsRemaining(OsHandle file);
void OsRead(OsHandle file, void* to, std::size_t count);
void OsSkip(OsHandle file, std::uint64_t count);
void OsCloseInput(OsHandle file);

// True when a file of that name exists and is not a folder.
bool OsFileExists(const std::string& name);
// True when the name leads to a regular (disk) file: not a folder, FIFO,
// device or pipe, which could block, never end, or act on being opened.
bool OsIsRegularFile(const std::string& name);
// True when both names lead to one file that exists.
bool OsSameFile(const std::string& a, const std::string& b);
// The name as a path and back (see FileSystemPath).
std::filesystem::path OsFileSystemPath(const std::string& name);
std::string OsNameOfPath(const std::filesystem::path& path);

// Called once at start-up: failures come back as errors, never as a signal
// (a closed pipe, a file-size limit) or a dialog box (a drive without its disk).
void OsPrepareProcess();
// How standard output wants its text. POSIX: CP932 with CR LF when the
// locale's name says Shift_JIS, otherwise UTF-8 with LF. Windows: UTF-8 for
// a console in code page 65001, otherwise CP932; CR LF either way.
struct OsConsoleForm {
  bool Utf8 = false;
  bool CrLf = true;
};
OsConsoleForm OsConsoleTextForm();
