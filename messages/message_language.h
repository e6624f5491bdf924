#pragma once
#include <string_view>

// The language of the messages of talvorin-prepare and talvorin-view.
enum class MessageLanguage { English, Japanese };

// Japanese texts come in UTF-8 or in CP932; English ones are ASCII.
struct MessageTexts {
  MessageLanguage Language = MessageLanguage::English;
  bool Utf8 = true;
};

// Japanese when the first non-empty of LC_ALL, LC_MESSAGES and LANG
// starts with "ja".
MessageLanguage LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

// One text of a program's two tables as make_texts.cmake makes them (an
// English one, and a Japanese one in UTF-8 and in CP932), by the texts'
// language and form.
std::string_view ChooseText(const MessageTexts& texts, std::string_view english, std::string_view japaneseUtf8,
                            std::string_view japaneseCp932);
