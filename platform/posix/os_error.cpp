#include "platform/posix/os_error.h"

#include <cerrno>

#include "platform/console_texts.h"
#include "platform/failures.h"

std::string OsErrorMessage(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return FileErrorMessage(3);
    case EMFILE:
    case ENFILE:
      return FileErrorMessage(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return FileErrorMessage(5);
    default:
      return FormatText(TextId::IoError, {std::to_string(error)});
  }
}

TFileFault OsFileFault(int error) {
  switch (error) {
    // Creating a file fails so only when a folder on its path is missing.
    case ENOENT:
    case ENOTDIR:
      return TFileFault::MissingFolder;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return TFileFault::AccessDenied;
    case EISDIR:
      return TFileFault::NotAFile;
    case ENOSPC:
    case EDQUOT:
      return TFileFault::NoSpace;
    case EFBIG:
      return TFileFault::TooLarge;
    case ENAMETOOLONG:
    case EILSEQ:
      return TFileFault::BadName;
    default:
      return TFileFault::Other;
  }
}
