#include "platform/posix/os_error.h"

#include <cerrno>

#include "failures/failures.h"
#include "messages/console_texts.h"

namespace {

// What an errno means: the Windows error whose message it takes (0: none,
// the message is "I/O ｴﾗｰ (n)" with the errno itself), and what it means
// for a file being written.
struct TErrnoMeaning {
  int Errno;
  int WindowsError;
  TFileFault Fault;
};

constexpr TErrnoMeaning Meanings[] = {
    // Creating a file fails so only when a folder on its path is missing.
    {ENOENT, 3, TFileFault::MissingFolder}, {ENOTDIR, 3, TFileFault::MissingFolder},
    {ENAMETOOLONG, 3, TFileFault::BadName}, {EMFILE, 4, TFileFault::Other},
    {ENFILE, 4, TFileFault::Other},         {EACCES, 5, TFileFault::AccessDenied},
    {EPERM, 5, TFileFault::AccessDenied},   {EROFS, 5, TFileFault::AccessDenied},
    {EISDIR, 5, TFileFault::AccessDenied},  {ETXTBSY, 5, TFileFault::AccessDenied},
    {ENOSPC, 0, TFileFault::NoSpace},       {EDQUOT, 0, TFileFault::NoSpace},
    {EFBIG, 0, TFileFault::TooLarge},
};

TErrnoMeaning MeaningOf(int error) {
  for (const TErrnoMeaning& meaning : Meanings) {
    if (meaning.Errno == error) return meaning;
  }
  return {error, 0, TFileFault::Other};
}

}  // namespace

std::string OsErrorMessage(int error) {
  const TErrnoMeaning meaning = MeaningOf(error);
  if (meaning.WindowsError != 0) return FileErrorMessage(meaning.WindowsError);
  return FormatText(TextId::IoError, {std::to_string(error)});
}

TFileFault OsFileFault(int error) { return MeaningOf(error).Fault; }
