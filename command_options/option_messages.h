#pragma once
#include <string>
#include <string_view>

#include "command_options/command_line_reader.h"
#include "messages/message_language.h"

// Why the command line was refused, in one line of the texts' language.
std::string OptionProblemText(const MessageTexts& texts, const OptionProblem& problem);

// The line after a refusal, pointing to the program's --help.
std::string TryHelpText(const MessageTexts& texts, std::string_view program);
