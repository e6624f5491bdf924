#include "font_command/messages.h"

#include <algorithm>
#include <iterator>

#include "font_messages_ja.h"
#include "messages/fill_pattern.h"

// The two files must list the same names in the same order, as the
// messages are looked up by one index in both.
static_assert(std::equal(std::begin(EnglishFontMessages::TextNames), std::end(EnglishFontMessages::TextNames),
                         std::begin(JapaneseFontMessages::TextNames), std::end(JapaneseFontMessages::TextNames)));

std::string FontMessage(const MessageTexts& texts, FontMessageId id, std::initializer_list<std::string_view> args) {
  const auto index = static_cast<std::size_t>(id);
  return FillPattern(ChooseText(texts, EnglishFontMessages::Utf8Texts[index], JapaneseFontMessages::Utf8Texts[index],
                                JapaneseFontMessages::Cp932Texts[index]),
                     args);
}
