#include "viewer/view_messages.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "messages/fill_pattern.h"
#include "view_messages_ja.h"

namespace {

// Both files list the same names in the same order: one index finds a
// message in both.
static_assert(std::equal(std::begin(EnglishViewMessages::TextNames), std::end(EnglishViewMessages::TextNames),
                         std::begin(JapaneseViewMessages::TextNames), std::end(JapaneseViewMessages::TextNames)));

std::string_view Text(const MessageTexts& texts, ViewMessageId id) {
  const auto index = static_cast<std::size_t>(id);
  return ChooseText(texts, EnglishViewMessages::Utf8Texts[index], JapaneseViewMessages::Utf8Texts[index],
                    JapaneseViewMessages::Cp932Texts[index]);
}

}  // namespace

std::string ViewMessage(const MessageTexts& texts, const ViewText& text) {
  return FillPattern(Text(texts, text.Id), text.Args);
}
