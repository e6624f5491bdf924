/*
 * Turns a file write failure into a sentence in the chosen language and form. The fault is mapped
 * to a reason id, the id indexes the English or Japanese tables, and the system's error number
 * fills the text's pattern.
 */
#include "messages/write_reasons.h"

#include <algorithm>
#include <iterator>

#include "messages/fill_pattern.h"
#include "write_reasons_en.h"
#include "write_reasons_ja.h"

namespace {

// Both tables must list the same text names in the same order, so that one index picks the same
// reason in either language.
static_assert(std::equal(std::begin(EnglishWriteReasons::TextNames), std::end(EnglishWriteReasons::TextNames),
                         std::begin(JapaneseWriteReasons::TextNames), std::end(JapaneseWriteReasons::TextNames)));

using ReasonId = EnglishWriteReasons::TextId;

// TFileFault::Other ends in the generic system error text.
ReasonId ReasonOf(TFileFault fault) {
  switch (fault) {
    case TFileFault::IsTheInput:
      return ReasonId::IsTheInput;
    case TFileFault::NotAFile:
      return ReasonId::NotAFile;
    case TFileFault::MissingFolder:
      return ReasonId::NoSuchFolder;
    case TFileFault::AccessDenied:
      return ReasonId::AccessDenied;
    case TFileFault::NoSpace:
      return ReasonId::DiskFull;
    case TFileFault::TooLarge:
      return ReasonId::FileTooLarge;
    case TFileFault::BadName:
      return ReasonId::BadFileName;
    case TFileFault::Other:
      break;
  }
  return ReasonId::SystemError;
}

}  // namespace

std::string WriteFailureReason(const MessageTexts& texts, const TFileError& error) {
  const auto index = static_cast<std::size_t>(ReasonOf(error.Fault));
  const std::string_view text =
      ChooseText(texts, EnglishWriteReasons::Utf8Texts[index], JapaneseWriteReasons::Utf8Texts[index],
                 JapaneseWriteReasons::Cp932Texts[index]);
  // The error number goes in as the only argument, so it replaces the first % pattern in the text,
  // if there is one.
  return FillPattern(text, {std::to_string(error.OsError)});
}
