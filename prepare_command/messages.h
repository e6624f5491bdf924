#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "failures/failures.h"
#include "messages/message_language.h"
#include "prepare_messages_en.h"

// The messages, named as in messages_en.txt; messages_ja.txt has the same
// names in the same order.
using MessageId = EnglishMessages::TextId;

std::string_view Message(const MessageTexts& texts, MessageId id);

// The text with each %s replaced, in order, by the next argument.
std::string FormatMessage(const MessageTexts& texts, MessageId id, std::initializer_list<std::string_view> args);

// Why the named output was not written.
std::string OutputFailure(const MessageTexts& texts, const std::string& name, const TFileError& error);
