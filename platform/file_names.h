#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The name with the extension after its last "." replaced by the new one;
// a "\", ":" or "/" after the last "." means there is no extension. The
// second byte of a Shift_JIS pair never counts as one of those characters.
std::string ChangeFileExt(std::string_view name, std::string_view extension);

// True when a file of that name exists and is not a folder.
bool FileExists(const std::string& name);

// True when the name leads to a regular (disk) file: not a folder, FIFO,
// device or pipe, which could block, never end, or act on being opened.
bool IsRegularFile(const std::string& name);

// True when both names lead to one existing file.
bool SameFile(const std::string& a, const std::string& b);

// The name as a path for the standard library's files and file system.
// On Windows the name's bytes are in the ANSI code page (CP932 on a
// Japanese Windows), as the command line gives them, which a path made
// straight from the bytes would not read so.
std::filesystem::path FileSystemPath(const std::string& name);
// And back: the path's name in those bytes.
std::string NameOfPath(const std::filesystem::path& path);
