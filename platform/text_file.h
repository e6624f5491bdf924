#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/os_types.h"

// An output file: a text file, its lines ending in CR LF, or any bytes
// written as they are. What is written is gathered in memory and written
// in large pieces; every failure raises EInOutError, at
// the latest from CloseFile.
struct TTextFile {
  std::string Name;
  OsHandle Handle = -1;
  std::string Pending;
  // The file that Rewrite created or emptied, while the name leads there.
  std::optional<OsFileIdentity> Made;
};

void AssignFile(TTextFile& file, std::string name);
// Creates the file, or empties it when it exists; anything but a regular
// file in its place (a folder, a FIFO, a device) is refused as NotAFile.
void Rewrite(TTextFile& file);
// Adds text, whose lines the caller ends with "\r\n".
void Write(TTextFile& file, std::string_view text);
// Writes out what is pending and closes; the file is closed even when that fails.
void CloseFile(TTextFile& file);
bool IsOpen(const TTextFile& file);
// Removes the file that Rewrite made, unless its name now leads elsewhere
// (a link, a device, another file); does nothing when Rewrite was not reached.
void Erase(TTextFile& file);
// After a failure: closes the file if open and erases it, keeping quiet
// about any failure on the way, as the first one is the one to report.
void Discard(TTextFile& file);

// The rule for every command's output, written whole: it never takes the
// place of its input (IsTheInput) or of anything but a regular file, and a
// failed write leaves no file behind. Failures raise EInOutError.
void WriteOutputFile(const std::string& name, const std::string& input, std::string_view bytes);
