#include "messages/message_language.h"

// Picks the message language from the locale variables, then one text from its three versions.
// Example: LC_ALL empty, LC_MESSAGES "C" and LANG "ja_JP" give English, because "C" is the first
// non-empty value.
MessageLanguage LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
  for (const std::string_view value : {lcAll, lcMessages, lang}) {
    if (!value.empty()) return value.starts_with("ja") ? MessageLanguage::Japanese : MessageLanguage::English;
  }
  return MessageLanguage::English;
}

std::string_view ChooseText(const MessageTexts& texts, std::string_view english, std::string_view japaneseUtf8,
                            std::string_view japaneseCp932) {
  if (texts.Language == MessageLanguage::English) return english;
  return texts.Utf8 ? japaneseUtf8 : japaneseCp932;
}
