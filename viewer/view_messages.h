#pragma once
#include <string>
#include <vector>

#include "messages/message_language.h"
#include "view_messages_en.h"

// The viewer's messages, named as in view_messages_en.txt;
// view_messages_ja.txt has the same names in the same order.
using ViewMessageId = EnglishViewMessages::TextId;

// One message and the arguments that fill its %s.
struct ViewText {
  ViewMessageId Id;
  std::vector<std::string> Args;
};

std::string ViewMessage(const MessageTexts& texts, const ViewText& text);
