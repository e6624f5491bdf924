#include "command_options/option_messages.h"

#include <algorithm>
#include <iterator>

#include "messages/fill_pattern.h"
#include "option_messages_en.h"
#include "option_messages_ja.h"

namespace {

using Id = EnglishOptionMessages::TextId;

// Both files list the same names in the same order: one index finds a
// message in both.
static_assert(std::equal(std::begin(EnglishOptionMessages::TextNames), std::end(EnglishOptionMessages::TextNames),
                         std::begin(JapaneseOptionMessages::TextNames), std::end(JapaneseOptionMessages::TextNames)));

std::string Text(const MessageTexts& texts, Id id, std::string_view argument) {
  const auto index = static_cast<std::size_t>(id);
  return FillPattern(ChooseText(texts, EnglishOptionMessages::Utf8Texts[index],
                                JapaneseOptionMessages::Utf8Texts[index], JapaneseOptionMessages::Cp932Texts[index]),
                     {argument});
}

}  // namespace

std::string OptionProblemText(const MessageTexts& texts, const OptionProblem& problem) {
  switch (problem.Fault) {
    case OptionFault::Repeated:
      return Text(texts, Id::RepeatedOption, problem.Argument);
    case OptionFault::MissingValue:
      return Text(texts, Id::MissingValue, problem.Argument);
    case OptionFault::Unknown:
      break;
  }
  return Text(texts, Id::UnknownOption, problem.Argument);
}

std::string TryHelpText(const MessageTexts& texts, std::string_view program) {
  return Text(texts, Id::TryHelp, program);
}
