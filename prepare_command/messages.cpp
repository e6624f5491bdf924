#include "prepare_command/messages.h"

#include <algorithm>
#include <iterator>

#include "messages/fill_pattern.h"
#include "messages/write_reasons.h"
#include "prepare_messages_ja.h"

namespace {

// The two files must list the same names in the same order, as the
// messages are looked up by one index in both.
static_assert(std::equal(std::begin(EnglishMessages::TextNames), std::end(EnglishMessages::TextNames),
                         std::begin(JapaneseMessages::TextNames), std::end(JapaneseMessages::TextNames)));

}  // namespace

std::string_view Message(const MessageTexts& texts, MessageId id) {
  const auto index = static_cast<std::size_t>(id);
  return ChooseText(texts, EnglishMessages::Utf8Texts[index], JapaneseMessages::Utf8Texts[index],
                    JapaneseMessages::Cp932Texts[index]);
}

std::string FormatMessage(const MessageTexts& texts, MessageId id, std::initializer_list<std::string_view> args) {
  return FillPattern(Message(texts, id), args);
}

std::string OutputFailure(const MessageTexts& texts, const std::string& name, const TFileError& error) {
  switch (error.Fault) {
    case TFileFault::IsTheInput:
      return FormatMessage(texts, MessageId::SameAsInput, {name});
    case TFileFault::NotAFile:
      return FormatMessage(texts, MessageId::OutputNotAFile, {name});
    default:
      return FormatMessage(texts, MessageId::CannotWrite, {name, WriteFailureReason(texts, error)});
  }
}
