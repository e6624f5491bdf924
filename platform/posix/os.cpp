#include "platform/internal/os.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <system_error>

#include "failures/failures.h"
#include "messages/console_texts.h"
#include "platform/posix/os_error.h"

namespace {

[[noreturn]] void RaiseInOutError(int error = errno, TSourceLocation where = TSourceLocation::current()) {
  throw EInOutError(OsErrorMessage(error), {OsFileFault(error), error}, where);
}

// Refused as a folder is: access denied, by no call that failed.
[[noreturn]] void RaiseNotAFile(TSourceLocation where = TSourceLocation::current()) {
  throw EInOutError(FileErrorMessage(5), {TFileFault::NotAFile, 0}, where);
}

OsFileIdentity Identify(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) RaiseInOutError();
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// The name with its symbolic links followed to the name they end at, which
// need not exist yet; a link's relative target counts from the link's folder.
std::string FollowLinks(std::string name) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    std::error_code error;
    const std::string link = std::filesystem::read_symlink(name, error).string();
    if (error) RaiseInOutError(error.value());
    const std::size_t slash = name.rfind('/');
    name = link.starts_with('/') || slash == std::string::npos ? link : name.substr(0, slash + 1) + link;
  }
  RaiseInOutError(ELOOP);
}

// Whether the name's file may be written, asked the way writing it in place
// would ask, so that a read-only file stays refused though the folder would
// let it be replaced. Non-blocking, so that a FIFO put there meanwhile fails
// instead of hanging.
void CheckWritable(const std::string& name) {
  const int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RaiseInOutError();
  struct stat status {};
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  close(fd);
  if (!regular) RaiseNotAFile();
}

// A new file beside the target, under a name of its own: the target's name
// (shortened, so that the name stays within the system's limit) and a
// random suffix.
int CreateBeside(const std::string& target, std::string& temporary) {
  const std::size_t slash = target.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::string stem = target.substr(0, start + std::min<std::size_t>(target.size() - start, 200));
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    temporary = stem + suffix;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The code set of a locale name such as ja_JP.SJIS@user: after the ".",
// up to any "@".
std::string CodeSetOf(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view codeSet = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  std::string upper;
  for (const char c : codeSet) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return upper;
}

// The first locale variable that is set and not empty decides, as for
// setlocale; only its name is read, so the locale need not be installed.
bool LocaleNamesShiftJis() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string codeSet = CodeSetOf(value);
    for (const char* name : {"SJIS", "SHIFT_JIS", "SHIFT-JIS", "CP932", "MS932", "WINDOWS-31J", "PCK"}) {
      if (codeSet == name) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

OsOutput OsCreateOutput(const std::string& name) {
  const std::string target = FollowLinks(name);
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) RaiseInOutError();
  if (exists && !S_ISREG(existing.st_mode)) RaiseNotAFile();
  if (exists) CheckWritable(target);
  std::string temporary;
  const int fd = CreateBeside(target, temporary);
  if (fd < 0) RaiseInOutError();
  OsFileIdentity made;
  try {
    // The replaced file's owner and permissions, as far as this process may
    // give them (the set-id bits stay with the old file); otherwise the new
    // file keeps what it has.
    if (exists) {
      static_cast<void>(fchown(fd, existing.st_uid, existing.st_gid) == 0);
      static_cast<void>(fchmod(fd, existing.st_mode & 0777) == 0);
    }
    made = Identify(fd);
  } catch (const Exception&) {
    close(fd);
    unlink(temporary.c_str());
    throw;
  }
  return {.Handle = fd, .Temporary = temporary, .Target = target, .Made = made};
}

void OsReplaceOutput(const std::filesystem::path& temporary, const std::filesystem::path& target) {
  if (rename(temporary.c_str(), target.c_str()) != 0) RaiseInOutError();
}

void OsWrite(OsHandle file, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(static_cast<int>(file), data, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseInOutError();
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
}

void OsClose(OsHandle file) {
  if (close(static_cast<int>(file)) != 0 && errno != EINTR) RaiseInOutError();
}

OsHandle OsStandardOutput() { return STDOUT_FILENO; }

void OsRemoveFile(const std::filesystem::path& name, const OsFileIdentity& identity) {
  struct stat status {};
  if (lstat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::uint64_t>(status.st_dev) != identity.Device ||
      static_cast<std::uint64_t>(status.st_ino) != identity.Index) {
    return;
  }
  if (unlink(name.c_str()) != 0) RaiseInOutError();
}

OsHandle OsOpenInput(const std::string& name) {
  // Only regular files (a FIFO's waiting writer would be let through by the
  // open alone): the name is checked before opening, the file again once
  // it is open.
  struct stat status {};
  const int fd = OsIsRegularFile(name) ? open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (fd >= 0) close(fd);
    throw EFOpenError(FormatText(TextId::CannotOpenFile, {name}));
  }
  return fd;
}

std::uint64_t OsRemaining(OsHandle file) {
  struct stat status {};
  const off_t position = lseek(static_cast<int>(file), 0, SEEK_CUR);
  if (fstat(static_cast<int>(file), &status) != 0 || position < 0) RaiseReadError();
  return status.st_size > position ? static_cast<std::uint64_t>(status.st_size - position) : 0;
}

void OsRead(OsHandle file, void* to, std::size_t count) {
  auto* at = static_cast<char*>(to);
  while (count > 0) {
    const ssize_t got = read(static_cast<int>(file), at, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) RaiseReadError();
    at += got;
    count -= static_cast<std::size_t>(got);
  }
}

void OsSkip(OsHandle file, std::uint64_t count) {
  if (count > OsRemaining(file) || lseek(static_cast<int>(file), static_cast<off_t>(count), SEEK_CUR) < 0) {
    RaiseReadError();
  }
}

void OsCloseInput(OsHandle file) { close(static_cast<int>(file)); }

bool OsFileExists(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool OsIsRegularFile(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool OsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

void OsPrepareProcess() {
  // A closed pipe, or a file grown past the file-size limit, must come back
  // as a failed write (EPIPE, EFBIG), not end the process.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

// Wherever the text goes, a terminal, a pipe to less or grep, or a log
// file, it is read in the locale's code set. CP932 only when the locale
// says so: a C locale, or none at all, is most often read as UTF-8 today.
OsConsoleForm OsConsoleTextForm() {
  const bool shiftJis = LocaleNamesShiftJis();
  return {.Utf8 = !shiftJis, .CrLf = shiftJis};
}

std::filesystem::path OsFileSystemPath(const std::string& name) { return name; }

std::string OsNameOfPath(const std::filesystem::path& path) { return path.string(); }
