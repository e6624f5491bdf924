#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "font_messages_en.h"
#include "messages/message_language.h"

// The messages, named as in messages_en.txt; messages_ja.txt has the same
// names in the same order.
using FontMessageId = EnglishFontMessages::TextId;

// The text in the texts' language, each %s replaced in order by the next
// argument.
std::string FontMessage(const MessageTexts& texts, FontMessageId id, std::initializer_list<std::string_view> args = {});
