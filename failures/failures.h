#pragma once
#include <cstdint>
#include <string>
#include <utility>
#if __has_include(<source_location>)
#include <source_location>
#endif

#include "messages/file_fault.h"

// Where a failure was raised. Clang 14 with libstdc++ 12 and emscripten's
// libc++ have no std::source_location yet; the same two builtins stand in.
#if defined(__cpp_lib_source_location)
using TSourceLocation = std::source_location;
#else
struct TSourceLocation {
  static constexpr TSourceLocation current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
  }
  constexpr const char* file_name() const { return File; }
  constexpr std::uint_least32_t line() const { return static_cast<std::uint_least32_t>(Line); }
  const char* File;
  int Line;
};
#endif

// A failure: a kind name and a message in the console's character set. The
// location is where it was raised: a hash of the source file's name in the
// upper 16 bits and the line number in the lower 16.
class Exception {
 public:
  explicit Exception(std::string message, TSourceLocation where = TSourceLocation::current());
  virtual ~Exception() = default;
  virtual const char* Kind() const { return "Exception"; }
  const std::string& Message() const { return message_; }
  std::uint32_t Location() const { return location_; }

 private:
  std::string message_;
  std::uint32_t location_;
};

#define TALVORIN_FAILURE_KIND(Name)                     \
  class Name : public Exception {                       \
   public:                                              \
    using Exception::Exception;                         \
    const char* Kind() const override { return #Name; } \
  }

TALVORIN_FAILURE_KIND(EFOpenError);
TALVORIN_FAILURE_KIND(EReadError);
TALVORIN_FAILURE_KIND(EInvalidGraphic);
TALVORIN_FAILURE_KIND(EOutOfMemory);

#undef TALVORIN_FAILURE_KIND

// A failed open, write or close of a text file, or an output refused.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, TFileError error, TSourceLocation where = TSourceLocation::current())
      : Exception(std::move(message), where), error_(error) {}
  const char* Kind() const override { return "EInOutError"; }
  const TFileError& Error() const { return error_; }

 private:
  TFileError error_;
};

// A read that fails or runs past the end of the data.
[[noreturn]] void RaiseReadError(TSourceLocation where = TSourceLocation::current());

// The message of a failed file operation, by its Windows error number.
std::string FileErrorMessage(int windowsError);
