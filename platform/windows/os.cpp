#include "platform/internal/os.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "failures/failures.h"
#include "messages/console_texts.h"

namespace {

TFileFault FileFault(DWORD error) {
  switch (error) {
    case ERROR_PATH_NOT_FOUND:
      return TFileFault::MissingFolder;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return TFileFault::AccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return TFileFault::NoSpace;
    case ERROR_FILE_TOO_LARGE:
      return TFileFault::TooLarge;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return TFileFault::BadName;
    default:
      return TFileFault::Other;
  }
}

// Windows' own error number picks the message.
[[noreturn]] void RaiseInOutError(DWORD error, TSourceLocation where = TSourceLocation::current()) {
  throw EInOutError(FileErrorMessage(static_cast<int>(error)), {FileFault(error), static_cast<int>(error)}, where);
}

// Refused as a folder is: access denied, by no call that failed.
[[noreturn]] void RaiseNotAFile(TSourceLocation where = TSourceLocation::current()) {
  throw EInOutError(FileErrorMessage(ERROR_ACCESS_DENIED), {TFileFault::NotAFile, 0}, where);
}

HANDLE AsHandle(OsHandle file) { return reinterpret_cast<HANDLE>(file); }
OsHandle AsOsHandle(HANDLE file) { return reinterpret_cast<OsHandle>(file); }

// The one piece of a transfer that a DWORD count can carry.
DWORD Piece(std::size_t count) { return static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30)); }

bool Identify(const std::string& name, BY_HANDLE_FILE_INFORMATION& identity) {
  // No access asked for, so a file that another program holds can still be identified.
  const HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, &identity) != 0;
  CloseHandle(file);
  return known;
}

// Whether the name is in the device namespace (CON and the other reserved
// names come out as \\.\CON, pipes as \\.\pipe\...); nothing when the
// name has no full path that fits.
std::optional<bool> InDeviceNamespace(const std::string& name) {
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) return std::nullopt;
  return std::string_view(full, length).starts_with("\\\\.\\");
}

constexpr DWORD NotAFileAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

bool NamesNoDiskFile(const std::filesystem::path& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & NotAFileAttributes) != 0;
}

OsFileIdentity Identify(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION identity{};
  if (!GetFileInformationByHandle(file, &identity)) RaiseInOutError(GetLastError());
  return {identity.dwVolumeSerialNumber, std::uint64_t{identity.nFileIndexHigh} << 32 | identity.nFileIndexLow};
}

// The file a symbolic link leads to, or the name itself when it is no link
// or leads nowhere yet.
std::filesystem::path FollowLinks(const std::filesystem::path& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return name;
  const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return name;
  std::wstring target(32768, L'\0');
  const DWORD length =
      GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= target.size()) return name;
  target.resize(length);
  return target;
}

// Whether the file may be written, asked the way writing it in place would
// ask, so that a read-only file stays refused.
void CheckWritable(const std::filesystem::path& name) {
  const HANDLE file =
      CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Nothing there yet: creating it says whether it can be.
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    RaiseInOutError(error);
  }
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  if (!disk) RaiseNotAFile();
}

// A new file beside the target, under the target's name and a random suffix.
HANDLE CreateBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned value = random();
    std::wstring suffix = L".";
    for (int shift = 28; shift >= 0; shift -= 4) suffix += L"0123456789abcdef"[(value >> shift) & 15];
    temporary = target.native() + suffix;
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

// A device name, or one without ordinary file attributes, is no disk file.
bool OsIsRegularFile(const std::string& name) {
  if (InDeviceNamespace(name).value_or(true)) return false;
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & NotAFileAttributes) == 0;
}

OsOutput OsCreateOutput(const std::string& name) {
  // Only a disk file may be replaced: a folder or device in its place is
  // refused.
  const std::filesystem::path given = OsFileSystemPath(name);
  if (InDeviceNamespace(name).value_or(false) || NamesNoDiskFile(given)) RaiseNotAFile();
  // Opened as given, a link leads where the system's own open leads it, so
  // a link to a device is refused before anything is written.
  CheckWritable(given);
  const std::filesystem::path target = FollowLinks(given);
  if (NamesNoDiskFile(target)) RaiseNotAFile();
  if (target != given) CheckWritable(target);
  std::filesystem::path temporary;
  const HANDLE file = CreateBeside(target, temporary);
  if (file == INVALID_HANDLE_VALUE) RaiseInOutError(GetLastError());
  OsFileIdentity made;
  try {
    made = Identify(file);
  } catch (const Exception&) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    throw;
  }
  return {.Handle = AsOsHandle(file), .Temporary = temporary, .Target = target, .Made = made};
}

void OsReplaceOutput(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) RaiseInOutError(GetLastError());
}

void OsWrite(OsHandle file, const char* data, std::size_t count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(AsHandle(file), data, Piece(count), &written, nullptr)) RaiseInOutError(GetLastError());
    // A write that takes nothing would never end the loop.
    if (written == 0) RaiseInOutError(ERROR_WRITE_FAULT);
    data += written;
    count -= written;
  }
}

void OsClose(OsHandle file) {
  if (!CloseHandle(AsHandle(file))) RaiseInOutError(GetLastError());
}

OsHandle OsStandardOutput() { return AsOsHandle(GetStdHandle(STD_OUTPUT_HANDLE)); }

void OsRemoveFile(const std::filesystem::path& name, const OsFileIdentity& identity) {
  if (identity.Index == 0) return;
  // The name itself, not what a link points to, and checked on the open
  // handle that removes it.
  const HANDLE file =
      CreateFileW(name.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  BY_HANDLE_FILE_INFORMATION found{};
  const bool same = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &found) &&
                    (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
                    found.dwVolumeSerialNumber == identity.Device &&
                    (std::uint64_t{found.nFileIndexHigh} << 32 | found.nFileIndexLow) == identity.Index;
  FILE_DISPOSITION_INFO removal{TRUE};
  const bool removed = !same || SetFileInformationByHandle(file, FileDispositionInfo, &removal, sizeof removal);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!removed) RaiseInOutError(error);
}

OsHandle OsOpenInput(const std::string& name) {
  // Only disk files: the name is checked before opening, the file again
  // once it is open.
  const HANDLE file = OsIsRegularFile(name) ? CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                          FILE_ATTRIBUTE_NORMAL, nullptr)
                                            : INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    throw EFOpenError(FormatText(TextId::CannotOpenFile, {name}));
  }
  return AsOsHandle(file);
}

std::uint64_t OsRemaining(OsHandle file) {
  LARGE_INTEGER size{}, position{};
  if (!GetFileSizeEx(AsHandle(file), &size) ||
      !SetFilePointerEx(AsHandle(file), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    RaiseReadError();
  }
  return size.QuadPart > position.QuadPart ? static_cast<std::uint64_t>(size.QuadPart - position.QuadPart) : 0;
}

void OsRead(OsHandle file, void* to, std::size_t count) {
  auto* at = static_cast<char*>(to);
  while (count > 0) {
    DWORD got = 0;
    if (!ReadFile(AsHandle(file), at, Piece(count), &got, nullptr) || got == 0) RaiseReadError();
    at += got;
    count -= got;
  }
}

void OsSkip(OsHandle file, std::uint64_t count) {
  LARGE_INTEGER distance{};
  distance.QuadPart = static_cast<LONGLONG>(count);
  if (count > OsRemaining(file) || !SetFilePointerEx(AsHandle(file), distance, nullptr, FILE_CURRENT)) {
    RaiseReadError();
  }
}

void OsCloseInput(OsHandle file) { CloseHandle(AsHandle(file)); }

bool OsFileExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool OsSameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  return Identify(a, first) && Identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

void OsPrepareProcess() {
  // A drive without its disk fails like any other name instead of asking in a dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS);
}

OsConsoleForm OsConsoleTextForm() {
  DWORD mode = 0;
  const bool utf8 = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 && GetConsoleOutputCP() == CP_UTF8;
  return {.Utf8 = utf8, .CrLf = true};
}

std::filesystem::path OsFileSystemPath(const std::string& name) {
  const int size = static_cast<int>(name.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string OsNameOfPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  const int size = static_cast<int>(wide.size());
  std::string name(
      static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, name.data(), static_cast<int>(name.size()), nullptr, nullptr);
  return name;
}
