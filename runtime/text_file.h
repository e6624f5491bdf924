#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os_types.h"

// An output file: a text file, its lines ending in CR LF, or any bytes
// written as they are. What is written is gathered in memory and written
// in large pieces into a temporary file beside the named one, which
// CloseFile puts in its place; every failure raises EInOutError, at the
// latest from CloseFile.
struct TTextFile {
  std::string Name;
  OsHandle Handle = -1;
  std::string Pending;
  // The temporary that Rewrite made and the file it is to replace, until
  // CloseFile has put it there.
  std::filesystem::path Temporary, Target;
  std::optional<OsFileIdentity> Made;
};

void AssignFile(TTextFile& file, std::string name);
// Starts the file anew. Anything but a regular file in its place (a
// folder, a FIFO, a device) is refused as NotAFile, a file that may not be
// written as access denied; a symbolic link stays, and the file it leads
// to is the one replaced.
void Rewrite(TTextFile& file);
// Adds text, whose lines the caller ends with "\r\n".
void Write(TTextFile& file, std::string_view text);
// Writes out what is pending, closes, and puts the complete file in the
// place of the named one; the file is closed even when that fails.
void CloseFile(TTextFile& file);
bool IsOpen(const TTextFile& file);
// Removes the temporary that Rewrite made and CloseFile did not put in
// place, unless its name now leads elsewhere; the named file stays as it
// was. Does nothing when Rewrite was not reached.
void Erase(TTextFile& file);
// After a failure: closes the file if open, without putting it in place,
// and erases it, keeping quiet about any failure on the way, as the first
// one is the one to report.
void Discard(TTextFile& file);

// The rule for every command's output, written whole: it never takes the
// place of one of its inputs (IsTheInput) or of anything but a regular
// file, and a failed write leaves the previous output as it was and
// nothing beside it. Failures raise EInOutError.
void WriteOutputFile(const std::string& name, const std::vector<std::string>& inputs, std::string_view bytes);
